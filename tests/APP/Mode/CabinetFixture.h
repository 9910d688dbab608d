// The test's process as a cabinet without a picture: the real services, drivers and network, in a shop with a game
// server, simulated hardware and whatever other cabinets the test lets speak on the link.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <list>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Mode/Framework/GameServices.h"
#include "APP/Mode/StartUp/StartUp.h"
#include "APP/Network/Link/Local.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/Protobuf/message.pb.h"
#include "rig/Hardware/CabinetHardware.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"

namespace test {

using State = Mode::StartUpState;
using Status = Mode::StartUpStatus;

/// Its clock runs, and can be set forward or to any date.
class TestClock final : public common::Clock {
public:
    TimePoint Now() const override { return System().Now() + skipped; }
    UtcTime Utc() const override { return date.value_or(System().Utc()); }
    void SleepFor(Duration duration) override { System().SleepFor(duration); }

    Duration skipped{};
    std::optional<UtcTime> date;
};

class FakeUpdateClient final : public Mode::UpdateClient {
public:
    Info PeekInfo() const override { return info; }
    bool IsStarted() const override { return true; }
    void StartUpdate() override { calls += "update "; }
    void Stop() override { calls += "stop "; }
    void Finalize() override { calls += "finalize "; }

    Info info;
    Mode::VantuStatus status;
    std::string calls;
};

class CabinetFixture : public testing::Test {
protected:
    enum class Kind { Drive, Terminal };
    static constexpr int kTerminalId = 4;

    explicit CabinetFixture(Kind kind);
    ~CabinetFixture() override;

    /// With `settings`, `serial` and `parts` as they stand. The first frame of the start-up comes next.
    void PowerOn();

    /// Ends the start-up that has run, and begins another.
    void StartAgain();

    /// Ends the start-up, the services, the peers and the network, as the end of the process does. `PowerOn` starts
    /// them again.
    void PowerOff();

    /// Switches off every device that can be, so that a test of the network is quick.
    void UseNoDevices();

    /// Another machine, which sends this message in every frame.
    k529::protobuf::Message& AddPeer(int pcbId);

    /// One that reports as a terminal of this version does, with a clock that moves on every tenth frame.
    k529::protobuf::Message& AddTerminal();

    void RemovePeers() { m_peers.clear(); }

    void Frame();

    /// Frames at the cabinet's own pace, since the hardware runs in real time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition);
    [[nodiscard]] bool RunTo(State state);
    Mode::ModeId RunToEnd();

    /// The E-number that the start-up halts with; 0 when it ends instead.
    int RunToHalt();

    /// Frames without a pause, for the long counts.
    void Rush(int frames);
    void Touch(int x, int y);

    const Status& status() const { return mode->GetStatus(); }
    static Mode::GameInfo& info() { return Mode::GameInfo::GetInstance(); }
    static bool IsOffline() { return info().GetNetworkStatus().GetOfflineMode(); }

    /// Oldest first.
    static std::vector<int> LoggedErrors(Sys::ErrorLog::Lists list = Sys::ErrorLog::kDisp);

    /// The system tools that have been run, one to a line.
    std::string ToolLines() const;

    NetworkedCabinet network;
    rig::CabinetHardware hardware;
    TestClock clock;
    Sys::Setting::SettingData settings;
    std::string serial;
    std::string siteSettings;
    Sys::Net::Parts parts;
    std::shared_ptr<FakeUpdateClient> updates = std::make_shared<FakeUpdateClient>();
    std::optional<Mode::GameServices> services;
    std::optional<Mode::StartUp> mode;
    Mode::ModeId answer = Mode::kModeNone;  ///< The start-up's; it is not run any further once it has one.
    bool isStartUpPaused = false;
    bool isTerminalClockRunning = true;
    std::chrono::milliseconds skipPerFrame{};  ///< Lets `clock` run fast.

private:
    struct Peer {
        Sys::Net::Local link{Sys::Network::GetIoService(), k529::protobuf::Message(), kTerminalId,
                             Sys::Net::kLinkGroupAddress, Sys::Net::kLinkPort};
        k529::protobuf::Message message;
    };

    std::list<Peer> m_peers;
    int m_niFrames = 0;
};

class DriveFixture : public CabinetFixture {
protected:
    DriveFixture() : CabinetFixture(Kind::Drive) {}
};

class TerminalFixture : public CabinetFixture {
protected:
    TerminalFixture() : CabinetFixture(Kind::Terminal) {}
};

}  // namespace test
