/*
 * Runs the network test menu, the Wi-Fi check and the network status page on a terminal joined to
 * a rig network whose server and command-line tools are simulated. The fixture writes the site's
 * settings, starts the network and waits for the cabinet's registration, so each test begins
 * registered. PumpNetwork carries the network's state into the play state, where the screens can
 * see it. The tests script tool results or stop the server, then judge by the screen's state and
 * by the requests and commands recorded.
 */
#include <algorithm>
#include <filesystem>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Mode/TestMode/Devices/NetworkTest.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/Mode/TestMode/Devices/DeviceScreenFixture.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"

namespace test {
namespace {

using Mode::ESystemState_OK;
using Mode::NetService;
using Mode::TestModeNetworkStatus;
using Mode::TestModeNetworkTest;
using Mode::TestModeWiFiTest;

// Text id of the Wi-Fi row, and below it the position where FindItem reports it while shown; a
// hidden row gives -1.
constexpr int kWiFiItem = 229;
constexpr int kWiFiRow = 6;
// The constructor writes these two values into the site's settings, and the cases below are built
// from the same constants, so both change together.
constexpr int kPresses = 3;
constexpr int kWindowFrames = 40;

/// The shop's network is made first, while the process has a single thread.
struct NetworkFirst {
    NetworkedCabinet network;
};

/// A terminal in its shop, whose site names the Wi-Fi test's access code and the address that its check pings.
class NetworkScreens : public NetworkFirst, public DeviceScreenTest<Role::Terminal> {
protected:
    NetworkScreens() {
        Mode::TestModeNetwork::Finalize();
        network.authority.EquipCabinet(std::filesystem::current_path());
        network.Start(kTerminalSerial, {},
                      "network.wifi_address = 192.168.10.77\n"
                      "test_mode.wifi_presses = " +
                          std::to_string(kPresses) + "\ntest_mode.wifi_window = " + std::to_string(kWindowFrames) +
                          "\n");
        Mode::TestModeNetwork::Initialize();
        // The registration must be through before a test starts: the status page is expected to
        // open in Idle, and later registrations are counted against those already made.
        NetService::GetInstance()->RegisterSystemInfo();
        EXPECT_TRUE(RunUntil([] {
            PumpNetwork();
            return NetService::GetInstance()->IsSystemInfoRequested() == ESystemState_OK;
        }));
    }

    ~NetworkScreens() override {
        Mode::TestModeNetwork::Finalize();
        NetService::Finalize();
        // The locale lives in a process-wide object, so a test that left it English would affect
        // the ones after it.
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    }

    /// What the cabinet does with its network once a frame before the modes run.
    static void PumpNetwork() {
        // CheckNetwork fills one word for each stage, and each is copied as that stage's state
        // before NetService updates.
        Sys::Network::StatusWords words{};
        Sys::Network::CheckNetwork(words);
        Mode::NetworkStatus& status = Mode::GameInfo::GetInstance().GetNetworkStatus();
        for (unsigned stage = 0; stage < Mode::NetworkStatus::kStageCount; ++stage) {
            status.SetStatus(stage, static_cast<Mode::ESystemState>(words[stage]));
        }
        NetService::GetInstance()->Update();
    }

    // The network is pumped after the screen's step and before the condition, so the screen meets
    // new states in the following pass.
    [[nodiscard]] bool RunWithNetworkUntil(Mode::TestModeStdMenu& screen, const std::function<bool()>& condition) {
        return RunScreenUntil(screen, [&] {
            PumpNetwork();
            return condition();
        });
    }

    // Counts recorded commands by their first word, the program's path. The count only has meaning
    // as a difference, taken before and after an action.
    std::size_t Renewals() const {
        return std::ranges::count_if(network.tools->GetCommands(), [](const platform::ToolCommand& command) {
            return command.front() == "/sbin/dhclient";
        });
    }

    std::size_t Registrations() const { return network.server->GetReceived("/method/register_system_info").size(); }
};

TEST_F(NetworkScreens, TheServiceKeyPressedOftenEnoughWithinItsWindowShowsTheWiFiTestOnAJapaneseCabinetOnly) {
    struct Case {
        Sys::VersionInfo::LocaleKind locale;
        int presses;
        int framesBetween;
        bool shows;
    };
    // A press takes two frames, one held and one released. With 2 frames between, the third press
    // comes 8 frames after the first, well inside the window of 40. With 20 between, it comes 44
    // frames after, when the window has closed.
    const Case cases[] = {
        {Sys::VersionInfo::KIND_JP, kPresses, 2, true},
        {Sys::VersionInfo::KIND_JP, kPresses - 1, 2, false},
        {Sys::VersionInfo::KIND_JP, kPresses, kWindowFrames / 2, false},  // The window closes before the last.
        {Sys::VersionInfo::KIND_EN, kPresses, 2, false},
    };
    TestModeNetworkTest menu;
    for (const Case& test : cases) {
        Sys::VersionInfo::GetInstance().SetLocaleKind(test.locale);
        // Entering again hides the item and starts each case afresh, so presses do not add up
        // across cases.
        menu.OnEnter(settings);
        for (int press = 0; press < test.presses; ++press) {
            Press(menu, Sys::Device::kSwitchService);
            for (int frame = 0; frame < test.framesBetween; ++frame) {
                Step(menu);
            }
        }
        const bool shown = menu.GetWiFiItem() == TestModeNetworkTest::WiFiItem::Shown;
        EXPECT_EQ(shown, test.shows) << test.presses << " presses, " << test.framesBetween << " frames apart";
        EXPECT_EQ(menu.FindItem(kWiFiItem), test.shows ? kWiFiRow : -1);
    }

    // The last case left the cabinet English, where the item would not appear.
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    menu.OnEnter(settings);
    for (int press = 0; press < kPresses; ++press) {
        Press(menu, Sys::Device::kSwitchService);
    }
    Choose(menu, kWiFiItem);
    EXPECT_EQ(menu.GetWiFiItem(), TestModeNetworkTest::WiFiItem::Entered);
    EXPECT_STREQ(menu.GetShownSubScreen()->GetName(), "TestModeWiFiTest");
    menu.OnEnter(settings);
    EXPECT_EQ(menu.FindItem(kWiFiItem), -1) << "hidden again on the next visit";
}

TEST_F(NetworkScreens, TheWiFiCheckPassesOnAnAnswerAndFailsWithE0901OnSilence) {
    TestModeWiFiTest test;
    test.OnEnter(settings);
    for (const bool answers : {true, false}) {
        const platform::ToolResult answered = {
            {"4 packets transmitted, 4 received, 0% packet loss", "rtt min/avg/max/mdev = 1.0/1.5/2.0/0.5 ms"},
            EXIT_SUCCESS};
        const platform::ToolResult silent = {{"4 packets transmitted, 0 received, 100% packet loss"}, EXIT_FAILURE};
        // The rig's tool answers in place of a real ping. In both results the text and the exit
        // status agree, so the test does not tell which of them the check goes by.
        network.tools->SetResult("/bin/ping", answers ? answered : silent);
        Choose(test, 204);
        // Checking also shows that the first pass's verdict is gone, so the wait below cannot be
        // met by an old result.
        ASSERT_EQ(test.GetDisplay(), TestModeWiFiTest::Display::Checking);
        const auto verdict = answers ? TestModeWiFiTest::Display::Passed : TestModeWiFiTest::Display::Failed;
        EXPECT_TRUE(RunWithNetworkUntil(test, [&] { return test.GetDisplay() == verdict; })) << answers;
    }
    // The silent pass runs last, so this is its error.
    EXPECT_EQ(test.GetError(), make_error_code(Sys::Error::WiFiError::Connect));
}

TEST_F(NetworkScreens, ARenewalRegistersAgainOnlyWhenTheServerIsReachedAndTheSettingsAreOnline) {
    struct Case {
        const char* name;
        bool offlineSetting;
        bool serverUp;
        bool registers;
        bool offlineAfter;
    };
    // The server is stopped for the last case and not started again, so a case that needs it must
    // come before.
    const Case cases[] = {
        {"offline by the settings", true, true, false, true},
        {"server reached", false, true, true, false},
        {"server away", false, false, false, true},
    };
    TestModeNetworkStatus page;
    page.OnEnter(settings);
    ASSERT_EQ(page.GetState(), TestModeNetworkStatus::State::Idle) << "registered already";
    Mode::NetworkStatus& status = Mode::GameInfo::GetInstance().GetNetworkStatus();
    for (const Case& test : cases) {
        Sys::Setting::SettingData stored = Sys::Setting::GameSetting::GetInstance().Get();
        stored.mOfflineMode = test.offlineSetting;
        Sys::Setting::GameSetting::GetInstance().Set(stored);
        // Each case starts offline, so an online state afterwards must come from the renewal.
        status.SetOfflineMode(true);
        if (!test.serverUp) {
            network.server->Stop();
        }
        // Both counts keep growing over the cases, hence the values taken before each renewal.
        const std::size_t registrationsBefore = Registrations();
        const std::size_t renewalsBefore = Renewals();

        Choose(page, 231);
        ASSERT_EQ(page.GetState(), TestModeNetworkStatus::State::Renewing) << test.name;
        ASSERT_TRUE(RunWithNetworkUntil(page, [&] { return page.GetState() == TestModeNetworkStatus::State::Shown; }))
            << test.name;
        int shownFrames = 0;
        // Counts the frames from the one that first showed the result until the page leaves it.
        // The bound of 1000 ends the loop if the page never does.
        for (; page.GetState() == TestModeNetworkStatus::State::Shown && shownFrames < 1000; ++shownFrames) {
            Step(page);
        }
        EXPECT_EQ(shownFrames, TestModeNetworkStatus::kShownFrames) << test.name;
        EXPECT_EQ(Registrations() > registrationsBefore, test.registers) << test.name;
        EXPECT_EQ(status.GetOfflineMode(), test.offlineAfter) << test.name;
        // The address is renewed in all three cases, even where no registration follows.
        EXPECT_GT(Renewals(), renewalsBefore) << test.name;
    }
}

}  // namespace
}  // namespace test
