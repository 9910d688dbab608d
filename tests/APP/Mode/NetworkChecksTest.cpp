/*
 * Runs a drive or a terminal cabinet through its start-up network checks on a simulated shop, then
 * through the attract menu's continuing checks. A test sets the clock, serial, settings, peers or
 * server faults, powers the cabinet on and runs frames until a state, a halt with an error number,
 * or the next mode. It then reads the outcome from the status, the error log, the recorded tool
 * commands and the requests that the server received. What the start-up reads must be set before
 * PowerOn, while peers' messages and server faults may change as it runs.
 */
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/Mode/CabinetFixture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {
namespace {

using namespace std::chrono;
using Sys::Device::kSwitchService;
using Sys::Device::kSwitchVs;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// At 60 frames a second: 60 * 60 = 3600. The waits below are counted in frames too, so 1200 of
// them are twenty seconds.
constexpr int kMinute = 3600;  // Frames.
// Added to the date before and after a correction alike, since a correction replaces the date and
// keeps the time of day.
constexpr auto kTimeOfDay = 12h + 34min + 56s;

/// A maker's service that starts, so that the start-up asks its client for updates.
class StartedMakerService final : public Sys::Net::MakerServicePart {
    bool SetBoardInfo(const BoardInfo&) override { return true; }
    bool SetAuthInfo(const AuthInfo&) override { return true; }
    void Start() override {}
    void Stop() override {}
    void Poll() override {}
    Sys::Net::CheckState GetAuthState() override { return Sys::Net::CheckState::Passed; }
    // Authentication passes, yet there is no grant to hand out.
    std::optional<Sys::Arcauth::Grant> GetIdent() override { return std::nullopt; }
};

// The base depends on the template's argument, so its members are reached through `this->`; a bare
// name would not be looked up there.
template <class Fixture>
class NetworkTest : public Fixture {
protected:
    NetworkTest() { this->UseNoDevices(); }

    // Starts with the clock at `from` and expects a halt with 207, a log entry that already bears
    // the corrected time, and the tool command that sets it. A failed ASSERT leaves only this
    // helper, not the test that called it, so a test should have nothing after the call that
    // relies on it.
    void ExpectClockCorrected(sys_days from, sys_days to, const std::string& toText) {
        this->clock.date = from + kTimeOfDay;
        this->PowerOn();
        ASSERT_EQ(this->RunToHalt(), 207);
        const ErrorLogRecord record = Sys::ErrorLog::Manager::GetInstance()->GetEntry(0, Sys::ErrorLog::kDisp);
        EXPECT_EQ(record.number, 207u);
        EXPECT_EQ(record.time, system_clock::to_time_t(to + kTimeOfDay));
        // The halt can come while the network part is still at work, so the tool's lines are read
        // only once it has finished.
        EXPECT_TRUE(this->RunUntil([] { return !Sys::Network::IsChecking(); }));
        EXPECT_THAT(this->ToolLines(), HasSubstr("date -u -s " + toText + "-12:34:56"));
    }

    // Powers on with an update on offer, its download in the given state. The service and the
    // status are in place before PowerOn, and the calls noted during power-on are cleared after
    // it, so that a test compares only those that follow.
    void OfferUpdate(Mode::ESystemState download) {
        this->parts.makerService = std::make_shared<StartedMakerService>();
        this->updates->status = {
            .authentication = Mode::ESystemState_OK, .download = download, .updateAvailable = true};
        this->PowerOn();
        this->updates->calls.clear();
    }
};

using DriveNetwork = NetworkTest<DriveFixture>;
using TerminalNetwork = NetworkTest<TerminalFixture>;

TEST_F(DriveNetwork, WaitsForATerminalAndTakesItsSettingsAndClock) {
    PowerOn();
    ASSERT_TRUE(RunTo(State::DriveSyncEventMode));
    // One frame short of the minute: after 3599 frames nothing shows, and the single Frame below,
    // the 3600th, brings both the log line and the notice.
    Rush(kMinute - 1);
    EXPECT_FALSE(status().showsTerminalWait);
    EXPECT_THAT(CaptureLog([this] { Frame(); }), HasSubstr("still waiting after a minute: DriveSyncEventMode"));
    EXPECT_TRUE(status().showsTerminalWait);

    // The reference is to the message that the simulated terminal goes on reporting, so later
    // changes through it reach the drive without adding the peer again.
    k529::protobuf::Message& terminal = AddTerminal();
    terminal.mutable_batch_setting()->set_game_cost(7);
    terminal.mutable_batch_setting()->set_wins_and_remains(0);
    // Out of range: brought into it, as the settings of those names are.
    terminal.mutable_batch_setting()->set_event_mode_count(9);
    terminal.mutable_batch_setting()->set_event_mode_dist(3);
    // With its clock stopped the terminal repeats one time. The drive takes the settings but stays
    // in DriveWaitTerminalTime, as it sets its own clock only from a report whose time has moved
    // on.
    isTerminalClockRunning = false;
    ASSERT_TRUE(RunTo(State::DriveWaitTerminalTime));
    Rush(100);
    EXPECT_THAT(ToolLines(), Not(HasSubstr("date -u -s"))) << "the first report's time is stale";

    isTerminalClockRunning = true;
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_THAT(ToolLines(), HasSubstr("date -u -s 2020.09.13"));
    EXPECT_FALSE(status().showsTerminalWait);
    EXPECT_EQ(info().GetEventSetting().gameCost, 7);
    EXPECT_FALSE(info().GetPlaceInfo().winsAndRemains);
    // The reported 9 is brought down to 4, and the 3 below to 1.
    EXPECT_EQ(Sys::Setting::GameSetting::GetInstance().Get().mEventModeCount, 4);
    EXPECT_EQ(Sys::Setting::GameSetting::GetInstance().Get().mEventModeDist, 1);
    EXPECT_EQ(status().gameServer, Status::GameServer::Reached);
    EXPECT_FALSE(IsOffline());
}

// While the terminal reports GID_BATCH_SETTING the drive waits as if there were none: the notice
// appears and the game cost of 7 is not taken. The change to GID_BATCH_ATTRACT alone lets the
// start-up finish.
TEST_F(DriveNetwork, LeavesATerminalAloneWhoseSettingsAreBeingChanged) {
    PowerOn();
    k529::protobuf::Message& terminal = AddTerminal();
    terminal.set_batch_setting_state(Mode::GID_BATCH_SETTING);
    terminal.mutable_batch_setting()->set_game_cost(7);
    ASSERT_TRUE(RunUntil([this] { return status().showsTerminalWait; }));
    EXPECT_EQ(Sys::Setting::GameSetting::GetInstance().Get().mGameCost, settings.mGameCost);
    terminal.set_batch_setting_state(Mode::GID_BATCH_ATTRACT);
    EXPECT_EQ(RunToEnd(), Mode::kModeWarning);
}

TEST_F(DriveNetwork, RefusesATerminalOfAnotherVersion) {
    PowerOn();
    AddTerminal().mutable_batch_setting()->set_software_revision(11018);
    EXPECT_EQ(RunToHalt(), 2401);
    EXPECT_EQ(status().eventSync, Status::EventSync::RevisionMismatch);
}

TEST_F(DriveNetwork, RefusesAnImpossibleTimeInEitherReport) {
    // Seconds since 1970: 640,000,000 / 86,400 is about 7407 days, which falls in April 1990.
    constexpr uint32_t kIn1990 = 640'000'000;
    PowerOn();
    isTerminalClockRunning = false;
    auto& report = *AddTerminal().mutable_batch_setting();
    ASSERT_TRUE(RunTo(State::DriveWaitTerminalTime));
    report.set_sync_time(kIn1990);
    EXPECT_EQ(RunToHalt(), 207);

    // The report still holds the time from 1990, so this time it is the first one that the drive
    // sees. Stopping at whatever state follows DriveSyncEventMode shows that the drive goes
    // straight to the error, without waiting for a second report.
    StartAgain();
    ASSERT_TRUE(RunTo(State::DriveSyncEventMode));
    ASSERT_TRUE(RunUntil([this] { return mode->GetState() != State::DriveSyncEventMode; }));
    EXPECT_EQ(mode->GetState(), State::DriveError);
    EXPECT_EQ(status().error, Sys::Error::PcbError::Clock2);
    EXPECT_THAT(ToolLines(), Not(HasSubstr("date -u -s")));
}

TEST_F(DriveNetwork, HaltsWhenAnotherDriveHasItsNumber) {
    PowerOn();
    AddPeer(0);
    EXPECT_EQ(RunToHalt(), 2403);
}

// Unlike a second drive with the same number, two terminals are first waited out: the state is
// unchanged after 3599 frames, and only then comes the halt.
TEST_F(DriveNetwork, GivesTwoTerminalsAMinuteToSortThemselvesOut) {
    PowerOn();
    AddPeer(kTerminalId);
    AddPeer(kTerminalId);
    ASSERT_TRUE(RunTo(State::DriveSyncEventMode));
    Rush(kMinute - 1);
    EXPECT_EQ(mode->GetState(), State::DriveSyncEventMode);
    EXPECT_EQ(RunToHalt(), 2402);
}

TEST_F(DriveNetwork, CorrectsALateClockToTheLatestDate) {
    ExpectClockCorrected(2040y / May / 5, 2038y / January / 1, "2038.01.01");
}

// The same late date as in the drive's test, but a terminal falls back to the start of the range
// where a drive stops at its end.
TEST_F(TerminalNetwork, CorrectsALateClockToTheEarliestDate) {
    ExpectClockCorrected(2040y / May / 5, 2011y / July / 1, "2011.07.01");
}

TEST_F(TerminalNetwork, FindsItsDrivesAndChecksTheRouterInJapan) {
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    PowerOn();
    // Peer 2 is the third drive, hence Present in the third of the four places below.
    AddPeer(2);
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    using enum Status::Drive;
    EXPECT_THAT(status().drives, testing::ElementsAre(Absent, Absent, Present, Absent));
    EXPECT_EQ(status().router, Status::Check::Failed);
    // The router's failure goes into the log of errors to send, not into the one that LoggedErrors
    // reads by default, and it neither halts the start-up nor takes the cabinet offline.
    EXPECT_THAT(LoggedErrors(Sys::ErrorLog::kSend), Contains(901));
    EXPECT_THAT(LoggedErrors(), Not(Contains(901)));
    EXPECT_EQ(network.server->GetReceived("/resource/place_list").size(), 1u);
    EXPECT_FALSE(IsOffline());
}

TEST_F(TerminalNetwork, HaltsBesideASecondTerminal) {
    PowerOn();
    AddPeer(kTerminalId);
    EXPECT_EQ(RunToHalt(), 2402);
}

TEST_F(TerminalNetwork, HaltsWithoutACable) {
    network.shop.SetCable(network.host, false);
    PowerOn();
    EXPECT_EQ(RunToHalt(), 505);
    EXPECT_EQ(status().clock, Status::Check::Failed);
}

TEST_F(TerminalNetwork, AsksNoServerWhenSetOffline) {
    settings.mOfflineMode = 1;
    PowerOn();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(status().online, Status::Online::Skipped);
    EXPECT_EQ(status().update, Status::Update::Skipped);
    EXPECT_EQ(status().gameServer, Status::GameServer::Off);
    EXPECT_TRUE(IsOffline());
    EXPECT_TRUE(network.server->GetReceived().empty());
}

TEST_F(TerminalNetwork, GoesOnOfflineWithoutTheArcadeNetwork) {
    // A fault without a path hits every request, so the arcade network's check fails and the game
    // server's with it. The next test limits the fault to "/method/", which leaves the first check
    // good.
    network.server->AddFault({});
    PowerOn();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(status().online, Status::Online::Failed);
    EXPECT_EQ(status().gameServer, Status::GameServer::Failed);
    EXPECT_THAT(LoggedErrors(Sys::ErrorLog::kSend), Contains(testing::AllOf(testing::Ge(510), testing::Lt(520))));
    EXPECT_TRUE(IsOffline());
}

TEST_F(TerminalNetwork, GoesOnOfflineWithoutTheGameServer) {
    network.server->AddFault({.pathPrefix = "/method/"});
    PowerOn();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(status().online, Status::Online::Good);
    EXPECT_EQ(status().gameServer, Status::GameServer::Failed);
    EXPECT_TRUE(IsOffline());
}

TEST_F(TerminalNetwork, ARelaySerialChecksNoDevice) {
    serial = kRelaySerial;
    // An unplugged line would show if the devices were checked; the start-up reaches its end
    // regardless.
    hardware.Io()->SetLineFault(rig::LineFault::Unplugged);
    PowerOn();
    EXPECT_EQ(RunToEnd(), Mode::kModeNetworkDummy);
    EXPECT_EQ(status().jvs, Status::Jvs::Hidden);
}

TEST_F(TerminalNetwork, ASerialWithoutARoleIsARealError) {
    serial = "280815000001";
    PowerOn();
    EXPECT_THAT(CaptureLog([this] { EXPECT_EQ(RunToHalt(), 1); }), HasSubstr("board.serial \"280815000001\""));
    EXPECT_EQ(status().role, Status::Role::Invalid);
}

TEST_F(DriveNetwork, InstallsAnUpdateOnConsentAndRebootsAfterTwentySeconds) {
    OfferUpdate(Mode::ESystemState_OK);
    ASSERT_TRUE(RunTo(State::DriveConfirmUpdate));
    // Without a press nothing is installed, however many frames go by; the VS switch gives the
    // consent.
    Rush(10);
    EXPECT_EQ(updates->calls, "");
    hardware.Io()->Tap(kSwitchVs);
    ASSERT_TRUE(RunTo(State::DriveWaitUpdate));
    updates->status.update = Mode::ESystemState_OK;
    // Twenty seconds at 60 frames each: the finished update is still on show at the end of them,
    // and the reboot comes after.
    Rush(1200);
    EXPECT_EQ(mode->GetState(), State::DriveWaitUpdate);

    hardware.Io()->SetTestSwitch(true);
    ASSERT_TRUE(RunTo(State::DriveIdle));
    EXPECT_EQ(updates->calls, "update stop finalize ");
    EXPECT_TRUE(RunUntil([this] { return network.hasMonitorEnded.load(); }));
    EXPECT_THAT(ToolLines(), HasSubstr("reboot"));
    EXPECT_EQ(answer, Mode::kModeNone) << "the test switch is locked";
}

TEST_F(DriveNetwork, HaltsOnAFailedDownload) {
    OfferUpdate(Mode::ESystemState_Checking);
    updates->status.downloadPercent = 42;
    ASSERT_TRUE(RunTo(State::DriveWaitDownload));
    // More than half a minute at an unchanged 42 percent: a slow download does not time out, and
    // only the NG status below halts the start-up.
    Rush(2000);
    EXPECT_EQ(status().downloadPercent, 42);
    updates->info.error = Sys::Error::VersionUpError::Failed;
    updates->status.download = Mode::ESystemState_NG;
    EXPECT_EQ(RunToHalt(), 2001);
}

TEST_F(TerminalNetwork, DecliningAnUpdateLeavesItOffline) {
    OfferUpdate(Mode::ESystemState_OK);
    ASSERT_TRUE(RunTo(State::TerminalConfirmUpdate));
    // The service switch declines, where the VS switch consents. No call is made on the updater,
    // and the cabinet goes on, but offline.
    hardware.Io()->Tap(kSwitchService);
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(updates->calls, "");
    EXPECT_TRUE(IsOffline());
}

template <class Fixture>
class AttractTest : public NetworkTest<Fixture> {
protected:
    // Skips time in each frame, so that the long pauses between the attract menu's checks pass in
    // few frames.
    AttractTest() { this->skipPerFrame = 200ms; }

    // Steps the attract menu's network before each look at the condition, because the start-up
    // mode that ran the checks until then has ended.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& condition) {
        return this->RunUntil([&] {
            Mode::AttractMenuNetwork().Step();
            return condition();
        });
    }
};

using DriveAttract = AttractTest<DriveFixture>;
using TerminalAttract = AttractTest<TerminalFixture>;

TEST_F(TerminalAttract, FollowsTheGameServerOfflineAndBack) {
    PowerOn();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    network.server->AddFault({.pathPrefix = "/method/ping"});
    // The second ping shows that a check has begun and is being retried, which is when Restart
    // must refuse.
    ASSERT_TRUE(StepUntil([this] { return network.server->GetReceived("/method/ping").size() >= 2; }));
    EXPECT_FALSE(Mode::AttractMenuNetwork().Restart()) << "a check is under way";
    ASSERT_TRUE(StepUntil(IsOffline));
    EXPECT_FALSE(IsErrorMessageDisp());

    // A terminal comes back by itself once the server answers, with no Restart and no error
    // message on the way.
    network.server->ClearFaults();
    EXPECT_TRUE(StepUntil([] { return !IsOffline(); }));
}

TEST_F(DriveAttract, FollowsTheTerminalsHeartBeatAndFailsWithoutIt) {
    PowerOn();
    k529::protobuf::Message& terminal = AddTerminal();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    terminal.mutable_heart_beat()->set_server_comm(false);
    ASSERT_TRUE(StepUntil(IsOffline));
    terminal.mutable_heart_beat()->set_server_comm(true);
    ASSERT_TRUE(StepUntil([] { return !IsOffline(); }));

    // Messages already received would still count as a heart beat, so they are cleared along with
    // the peers.
    RemovePeers();
    Sys::Network::ClearLanMessages();
    ASSERT_TRUE(StepUntil([] { return IsErrorMessageDisp() && IsOffline(); }));
    EXPECT_EQ(GetErrorMessageCode().value(), 505);
    EXPECT_TRUE(Mode::AttractMenuNetwork().Restart());
}

TEST_F(DriveAttract, AfterItsTerminalsReturnStaysOfflineUntilTheChecksAreRestarted) {
    PowerOn();
    AddTerminal().mutable_heart_beat()->set_server_comm(true);
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    RemovePeers();
    Sys::Network::ClearLanMessages();
    ASSERT_TRUE(StepUntil([] { return IsErrorMessageDisp() && IsOffline(); }));

    AddTerminal().mutable_heart_beat()->set_server_comm(true);
    int steps = 0;
    // Over 300 steps at 200 ms each, about a minute, give the returned terminal ample time to be
    // noticed.
    ASSERT_TRUE(StepUntil([&] { return ++steps > 300; }));
    EXPECT_TRUE(IsOffline()) << "the failure stands without a restart";
    EXPECT_TRUE(IsErrorMessageDisp());

    EXPECT_TRUE(Mode::AttractMenuNetwork().Restart());
    ASSERT_TRUE(StepUntil([] { return !IsOffline(); }));
    // The code of the last error can still be read after the cabinet is online again.
    EXPECT_EQ(GetErrorMessageCode().value(), 505);
}

/// The menu scripts' view of the shop: whether a versus race is forming, and what each cabinet reports.
TEST_F(DriveAttract, ShowsTheMenuScriptsTheOtherCabinetsStates) {
    namespace pb = k529::protobuf;
    PowerOn();
    AddTerminal();
    pb::Message& peer = AddPeer(2);
    peer.mutable_information()->set_mode_state(pb::ModeState_Vs_Allow);
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);

    const ScriptLinks& links = ScriptLinks::Get();
    ASSERT_TRUE(RunUntil([&] { return links.getCabinetModeState(2) == pb::ModeState_Vs_Allow; }));
    EXPECT_EQ(links.getModeStateCount(pb::ModeState_Vs_Allow), 1);
    EXPECT_TRUE(links.isBattleSign());
    // No peer was added as cabinet 1, and -1 is no cabinet at all; both give an empty answer
    // rather than a default state.
    EXPECT_EQ(links.getCabinetModeState(1), std::nullopt);
    EXPECT_EQ(links.getCabinetModeState(-1), std::nullopt);

    // The cabinet still reports a versus state, but one past the forming of a race, so the battle
    // sign goes out.
    peer.mutable_information()->set_mode_state(pb::ModeState_Vs_RaceEnd);
    ASSERT_TRUE(RunUntil([&] { return links.getCabinetModeState(2) == pb::ModeState_Vs_RaceEnd; }));
    EXPECT_FALSE(links.isBattleSign());
}

}  // namespace
}  // namespace test
