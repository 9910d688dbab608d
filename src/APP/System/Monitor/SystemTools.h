// The monitor's jobs: which arguments each accepts, which tool it runs, and what that tool's output means.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "APP/System/Protobuf/system.pb.h"
#include "platform/Tools/ToolRunner.h"

namespace Sys::Monitor {

inline constexpr char kServerLogName[] = "monitor.server";

bool IsValidDate(std::uint32_t secondsSince1970);
bool IsSafeArgument(const std::string& text);  ///< A path or an NTP action that no tool can take for an option.
bool IsInterface(const std::string& text);     ///< "eth0", or an alias such as "eth0:1".
bool IsInterfaceOrEmpty(const std::string& text);
bool IsHost(const std::string& text);
bool IsRebootArguments(const std::string& text);

/// Each job blocks while its tool runs. It answers State_OK, State_NG, or State_None when the tool gave no verdict.
class SystemTools {
public:
    using State = protobuf::State;

    struct PacketTest {
        State state = protobuf::State_NG;
        int loss = 100;       ///< Percent.
        int averageTime = 0;  ///< Milliseconds.
    };

    SystemTools(platform::ToolRunner& runner, std::stop_token stop) : m_runner(runner), m_stop(std::move(stop)) {}

    /// Learns how the hardware clock is kept, and registers the key that signs update packages.
    void init(const std::filesystem::path& bootSettingsFile);

    State SetDate(std::uint32_t secondsSince1970);
    State SyncDate(const std::string& host);
    State ControlNtp(const std::string& actionOrConfiguration);
    State CheckCable(const std::string& interface);
    State RenewDhcp(const std::string& interface);
    State Ping(std::uint32_t address);
    int TraceRoute(std::uint32_t address);  ///< The hop count, or -1.
    PacketTest CheckPacket(const std::string& host);
    State Reboot(const std::string& arguments);
    State CheckPackage(const std::string& path);

private:
    enum class HardwareClock { Local, Utc, Unknown };

    void ReadHardwareClockMode(const std::filesystem::path& bootSettingsFile);
    void RegisterPackageKey();
    State WriteHardwareClock();
    platform::ToolResult Run(const platform::ToolCommand& command, platform::ToolOutput output);
    State RunForExitCode(const platform::ToolCommand& command);

    platform::ToolRunner& m_runner;
    std::stop_token m_stop;
    HardwareClock m_eHardwareClock = HardwareClock::Unknown;
};

}  // namespace Sys::Monitor
