#include "platform/Tools/SimulatedRunner.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Site/SiteSettings.h"

namespace platform {
namespace {

/// An interface that this machine lacks counts as plugged in.
bool HasCarrier(const std::string& interfaceName) {
    ifreq request{};
    interfaceName.copy(request.ifr_name, IFNAMSIZ - 1);
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const bool isKnown = ioctl(probe, SIOCGIFFLAGS, &request) == 0;
    close(probe);
    return !isKnown || (request.ifr_flags & IFF_RUNNING) != 0;
}

std::vector<std::string> TypicalOutput(const std::string& tool, const std::string& subject) {
    const std::map<std::string, std::vector<std::string>> outputs = {
        {"date", {"Fri Jul  1 00:00:00 UTC 2011"}},
        {"traceroute", {" 1  " + subject + "  0.412 ms  0.380 ms  0.371 ms"}},
        {"dhclient", {"bound to 192.0.2.1 -- renewal in 3600 seconds."}},
        {"ntpdate", {"ntpdate: step time server " + subject + " offset 0.000000 sec"}},
        {"ping",
         {"4 packets transmitted, 4 received, 0% packet loss, time 3000ms",
          "rtt min/avg/max/mdev = 1.000/1.000/1.000/0.000 ms"}},
    };
    if (tool == "ethtool") {
        return {HasCarrier(subject) ? "\tLink detected: yes" : "\tLink detected: no"};
    }
    if (tool == "ntp" && subject == "status") {
        return {"NTP server is running.."};
    }
    if (tool == "ntp") {
        return {subject == "stop" ? "Stopping NTP server: ntpd." : "Starting NTP server: ntpd."};
    }
    const auto found = outputs.find(tool);
    return found != outputs.end() ? found->second : std::vector<std::string>{};
}

}  // namespace

ToolResult SimulatedRunner::Run(const ToolCommand& command, ToolOutput /*output*/, std::stop_token /*stop*/) {
    const std::lock_guard lock(m_mutex);
    m_commands.push_back(command);
    if (m_commands.size() > kRememberedCommands) {
        m_commands.pop_front();
    }
    if (const auto found = m_results.find(command.at(0)); found != m_results.end()) {
        return found->second;
    }
    const std::string program = std::filesystem::path(command.front()).filename();
    const std::string tool = program == "busybox" ? command.at(1) : program;
    if (tool == "arcadepkgmount") {
        // No signature is looked at, so a package passes only where the site says that it should.
        const bool isGood = SiteSetting("simulated.package_check") == "good";
        return {{}, isGood ? EXIT_SUCCESS : EXIT_FAILURE};
    }
    return {TypicalOutput(tool, command.back()), EXIT_SUCCESS};
}

void SimulatedRunner::SetResult(const std::string& tool, ToolResult result) {
    const std::lock_guard lock(m_mutex);
    m_results[tool] = std::move(result);
}

std::vector<ToolCommand> SimulatedRunner::GetCommands() const {
    const std::lock_guard lock(m_mutex);
    return {m_commands.begin(), m_commands.end()};
}

}  // namespace platform
