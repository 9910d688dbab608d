#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Mode/TestMode/Main/TestModeMain.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "APP/Mode/TestMode/TestMode.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/DeviceCategories.h"
#include "tests/APP/Mode/CabinetFixture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {
namespace {

using namespace Sys::Device;

/// A drive whose start-up waits for a terminal; the test mode then runs in its place, a frame of the services each.
class TestModeRoot : public DriveFixture {
protected:
    /// A test mode that a test leaves running is ended as a change of mode would end it: what it keeps for its visit
    /// lives until then.
    ~TestModeRoot() override {
        if (testMode) {
            LeaveTestMode();
        }
    }

    /// With `offlineChanged`, the settings' offline mode has changed by the time the screens run, as the game settings'
    /// hidden switch would change it.
    void StartTestMode(bool offlineChanged = false) {
        UseNoDevices();
        PowerOn();
        ASSERT_TRUE(RunTo(State::DriveSyncEventMode));
        isStartUpPaused = true;
        info().SetTestModeRequestLock(false);
        hardware.Io()->SetTestSwitch(true);
        ASSERT_TRUE(RunUntil([] { return info().IsTestModeRequested(); }));
        EnterTestMode(offlineChanged);
    }

    /// Once the start-up has given way to the test mode, until its main menu shows.
    void EnterTestMode(bool offlineChanged = false) {
        testMode.emplace(makerClient);
        testMode->init();
        if (offlineChanged) {
            Sys::Setting::GameSetting stored = Sys::Setting::GameSetting::GetInstance();
            Sys::Setting::SettingData changed = stored.Get();
            changed.mOfflineMode = 1;
            ASSERT_TRUE(stored.Set(changed));
        }
        ASSERT_TRUE(RunUntil([&] { return testMode->wait(); }));
        ASSERT_TRUE(Step([&] { return testMode->GetShownScreen() != nullptr; }));
    }

    void LeaveTestMode() {
        testMode->term();
        testMode.reset();
    }

    /// Chooses the current screen's row with this text id, with the panel's decide switch.
    void Choose(int id) {
        testMode->GetCurrentScreen()->MoveCursorTo(id);
        hardware.Io()->SetSwitch(kSwitchEnter, true);
        const int screen = testMode->GetScreen();
        ASSERT_TRUE(Step([&] { return testMode->GetScreen() != screen; }));
        hardware.Io()->SetSwitch(kSwitchEnter, false);
    }

    /// Frames with the test mode's ctrl until the condition holds.
    [[nodiscard]] bool Step(const std::function<bool()>& condition) {
        return RunUntil([&] {
            if (next == Mode::kModeNone) {
                next = testMode->ctrl();
            }
            return condition();
        });
    }

    std::shared_ptr<FakeUpdateClient> makerClient = std::make_shared<FakeUpdateClient>();  ///< The test mode's own.
    std::optional<Mode::TestMode> testMode;
    Mode::ModeId next = Mode::kModeNone;
};

TEST_F(TestModeRoot, ReleasingTheSwitchLeavesForTheStartUpWithTheVisitsCoinsAndCreditsTakenBack) {
    StartTestMode();
    EXPECT_STREQ(testMode->GetShownScreen()->GetName(), "TestModeMain");
    EXPECT_FALSE(info().GetEventSetting().countCoins) << "coins wait on the board";
    for (int coin = 0; coin < 2; ++coin) {
        ASSERT_TRUE(hardware.Io()->InsertCoin());
    }
    ASSERT_TRUE(Step([] { return JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot) == 2; }));

    hardware.Io()->SetTestSwitch(false);
    ASSERT_TRUE(Step([&] { return next != Mode::kModeNone; }));
    EXPECT_EQ(next, Mode::kModeStartUp);
    LeaveTestMode();
    EXPECT_EQ(JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot), 0);
    EXPECT_EQ(info().GetCredit(), 0);
    EXPECT_TRUE(info().GetEventSetting().countCoins);
    EXPECT_EQ(info().GetPlaceInfo().mBatchSettingState, Mode::GID_BATCH_GAME) << "a drive publishes 3 until it starts";
}

TEST_F(TestModeRoot, AChangedOfflineModeRebootsSixHundredFramesLaterAndLogsEachStepOnce) {
    StartTestMode(true);
    ASSERT_TRUE(Step([&] { return testMode->IsRebootPending(); }));
    int frames = 0;
    const std::string log = CaptureEveryLevel([&] {
        for (int frame = 1; frame < 1000 && makerClient->calls.empty(); ++frame) {
            Frame();
            EXPECT_EQ(testMode->ctrl(), Mode::kModeNone);
            if (frames == 0 && testMode->GetShownScreen() == nullptr) {
                frames = frame;
            }
        }
    });
    EXPECT_EQ(frames, 600) << "until the wait banner shows again";
    EXPECT_EQ(makerClient->calls, "stop finalize ");
    std::string steps;
    for (std::size_t at = log.find("[TestMode]"); at != std::string::npos; at = log.find("[TestMode]", at + 1)) {
        steps += log.substr(at, log.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(steps,
              "[TestMode]state_RebootInit()\n"
              "[TestMode]Sys::Vantu::Manager::Stop()\n"
              "[TestMode]Sys::Network::Stop()\n"
              "[TestMode]Sys::Network::Reboot()\n"
              "[TestMode]state_Reboot() finish\n");
    ASSERT_TRUE(RunUntil([&] { return ToolLines().find("reboot") != std::string::npos; }));
    EXPECT_EQ(testMode->ctrl(), Mode::kModeNone) << "the machine goes down with the mode still on";
}

TEST_F(TestModeRoot, AJammedDispensersErrorShowsInTheCornerAndGreysItsTests) {
    hardware.Vendor()->SetJammed(true);
    PowerOn();
    const int jam = RunToHalt();
    ASSERT_NE(jam, 0);
    hardware.Io()->SetTestSwitch(true);
    ASSERT_EQ(RunToEnd(), Mode::kModeTest);
    EnterTestMode();

    const auto* menu = dynamic_cast<const Mode::TestModeMain*>(testMode->GetShownScreen());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetShownErrors().size(), 1u);
    EXPECT_EQ(menu->GetShownErrors()[0].value(), jam);
    EXPECT_EQ(menu->GetShownErrors()[0].category(), Sys::Error::GetVenderCategory());
    EXPECT_TRUE(Mode::TestModeNetwork::GetInstance()->GetFlags().venderUnusable);

    constexpr int kTextIcCardTest = 10;
    Choose(kTextIcCardTest);
    ASSERT_EQ(testMode->GetScreen(), Mode::kScreenIcCardTest);
    const Mode::TestModeStdMenu& cards = *testMode->GetCurrentScreen();
    for (const int vendorTest : {176, 177}) {
        EXPECT_FALSE(cards.GetItems()[cards.FindItem(vendorTest)].enabled) << vendorTest;
    }
    EXPECT_TRUE(cards.GetItems()[cards.FindItem(173)].enabled) << "the reader's own test stays";
}

TEST_F(TestModeRoot, FollowsALinkedCabinetsBatchStateUntilItsLinkDrops) {
    StartTestMode();
    const Mode::TestModeNetwork& status = *Mode::TestModeNetwork::GetInstance();
    constexpr int kSlot = 1;
    k529::protobuf::Message& peer = AddPeer(kSlot);
    peer.set_batch_setting_state(Mode::GID_BATCH_CREDIT);
    ASSERT_TRUE(Step([&] { return status.GetBatchState(kSlot) == Mode::GID_BATCH_CREDIT; }));
    EXPECT_GE(status.GetLinkedDriveCount(), 1);

    peer.clear_batch_setting_state();
    int frames = 0;
    ASSERT_TRUE(Step([&] { return ++frames == 30; }));
    EXPECT_EQ(status.GetBatchState(kSlot), Mode::GID_BATCH_CREDIT) << "a message without the state keeps the last";

    RemovePeers();
    Sys::Network::ClearLanMessages();
    ASSERT_TRUE(Step([&] { return status.GetBatchState(kSlot) == Mode::TestModeNetwork::kNotLinked; }));
}

}  // namespace
}  // namespace test
