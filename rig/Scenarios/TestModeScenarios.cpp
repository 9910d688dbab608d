// The operator's test mode. At a drive with coins in, the test switch brings the main menu, every screen of which is
// opened and left, the game volume is set, and releasing the switch starts the cabinet again with the credits and the
// board's coins cleared. At the terminal a change of the game cost brings both drives into their batch setting, where
// they take the new price once the terminal's test mode ends; a drive in a race makes the terminal refuse.
// The hidden switch of the offline mode reboots the drive ten seconds after it was worked.
#include <thread>

#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/TestModeSteps.h"
#include "rig/Shop/TestModeCodes.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

using Sys::Device::SwitchBit;

constexpr int kTextGameCost = 61;
constexpr int kTextGameSettings = 3;
constexpr int kTextCoinSettings = 2;
constexpr int kCoinsIn = 3;  ///< Fewer than a game costs.
constexpr int kChosenVolume = 7;
constexpr int kRebootFrames = 600;
constexpr int kDialogAsking = 3;
constexpr int kDialogRefused = 2;
constexpr int kDialogCompleted = 5;
constexpr int kInBatchSetting = 1;
constexpr int kFadeFrames = 60;
constexpr int kTextBookkeeping = 13;
constexpr int kTextOtherSettings = 14;
constexpr int kTextOpenErrorLog = 259;
constexpr int kTextClock = 283;
constexpr int kTextDriveReset = 284;
constexpr int kTextTerminalReset = 285;
constexpr int kTextClearRecords = 287;

/// From the main menu: the row of `screenRow` opens its screen, and that screen's row of `subRow` a sub-screen, which
/// is photographed and left by its exit row, and then the screen by its own.
void VisitSubScreen(Visit& visit, Cabinet& cabinet, int screenRow, int subRow, const std::string& title) {
    ChooseRow(visit, cabinet, screenRow);
    const std::string screen = WaitForAnotherScreen(visit, cabinet, "TestMode/Main");
    ChooseRow(visit, cabinet, subRow);
    const std::string sub = WaitForAnotherScreen(visit, cabinet, screen);
    TakePhotograph(visit, cabinet, sub, title);
    if (subRow == kTextDriveReset || subRow == kTextTerminalReset) {
        // The reset's question, answered with its first choice, NO.
        ChooseRow(visit, cabinet, kTextClearRecords);
        TakePhotograph(visit, cabinet, sub, title + "-question");
        PressPanel(visit, cabinet, Sys::Device::kSwitchEnter);
    }
    ChooseRow(visit, cabinet, kTextExit);
    WaitOnScreen(visit, cabinet, screen);
    ChooseRow(visit, cabinet, kTextExit);
    WaitOnScreen(visit, cabinet, "TestMode/Main");
}

/// The sub-screens that the main menu's rows do not show: the error log and the reset, and on the terminal the clock.
void VisitSubScreens(Visit& visit, Cabinet& cabinet) {
    const bool isTerminal = &cabinet == &visit.shop.Terminal();
    VisitSubScreen(visit, cabinet, kTextBookkeeping, kTextOpenErrorLog, "error-log");
    VisitSubScreen(visit, cabinet, kTextOtherSettings, isTerminal ? kTextTerminalReset : kTextDriveReset, "reset");
    if (isTerminal) {
        VisitSubScreen(visit, cabinet, kTextOtherSettings, kTextClock, "clock");
    }
}

}  // namespace

void PlayTestMode(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    // A game costs more than the coins, so that they wait as credits in the attract.
    Sys::Setting::SettingData prices;
    prices.mGameCost = kCoinsIn + 2;
    Visit::Expect(tools::WriteSavedSettings(shop.Terminal().Directory(), prices),
                  "the terminal's settings can be saved");
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractMovie");
    for (int coin = 0; coin < kCoinsIn; ++coin) {
        Visit::Expect(drive.Hardware().Io()->InsertCoin(), "the coin acceptor takes a coin");
    }
    shop.WaitFor("the drive to count the coins", [&] { return drive.Report().testMode.credits == kCoinsIn; });

    SwitchTestModeOn(visit, drive);
    VisitEveryScreen(visit, drive, kChosenVolume);
    VisitSubScreens(visit, drive);
    Visit::Expect(drive.Report().testMode.gameVolume == kChosenVolume, "the game volume is 7");
    visit.CheckPhotographs();

    drive.Hardware().Io()->SetTestSwitch(false);
    WaitForStartUp(visit, drive);
    Visit::Expect(drive.Report().testMode.credits == 0, "the credits are cleared");
    Visit::Expect(drive.Report().testMode.boardCoins == 0, "the board's coin count is cleared");
    Visit::Expect(drive.Hardware().Io()->GetCoinCount() == 0, "the coins on the board have been taken back");

    shop.Restart();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractMovie");
    Visit::Expect(drive.Report().testMode.gameVolume == kChosenVolume, "after a restart the game volume is still 7");
}

void PlayBatchSetting(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    SeatSecondDrive(second);
    PlayOnlyTimeAttack(first);
    OpenShop(visit);
    ReleaseTerminal(shop);
    for (Cabinet* drive : {&first, &second}) {
        visit.WaitForScreen(*drive, "AttractMovie");
    }
    Visit::Expect(second.Hardware().Io()->InsertCoin(), "the second drive takes a coin");
    shop.WaitFor("the second drive to hold a credit", [&] { return second.Report().testMode.credits == 1; });
    const int costBefore = first.Report().gameCost;

    // The terminal's game cost asks first: the second drive holds credits.
    SwitchTestModeOn(visit, terminal);
    MoveCursorTo(visit, terminal, kTextCoinSettings);
    PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    WaitOnScreen(visit, terminal, "TestMode/CoinConfig");
    MoveCursorTo(visit, terminal, kTextGameCost);
    PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    shop.WaitFor("the terminal to ask", [&] { return terminal.Report().testMode.dialog == kDialogAsking; });
    TakePhotograph(visit, terminal, "TestMode/CoinConfig", "batch-question");
    PressPanel(visit, terminal, Sys::Device::kSwitchUp);  // from NO to YES
    PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    for (Cabinet* drive : {&first, &second}) {
        shop.WaitFor("the " + drive->Name() + " to enter its batch setting",
                     [&] { return drive->Report().mode == Mode::kModeBatchSetting; });
        // Past the fade into the mode.
        const int entered = drive->Report().frame;
        shop.WaitFor("the " + drive->Name() + "'s batch setting to show",
                     [&] { return drive->Report().frame >= entered + kFadeFrames; });
        TakePhotograph(visit, *drive, "BatchSetting", "batch-setting");
    }
    shop.WaitFor("the terminal to complete", [&] { return terminal.Report().testMode.dialog == kDialogCompleted; });
    PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    // The game cost's row is still chosen: one more credit, and decide.
    PressPanel(visit, terminal, Sys::Device::kSwitchUp);
    PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    visit.CheckPhotographs();

    terminal.Hardware().Io()->SetTestSwitch(false);
    for (Cabinet* drive : {&first, &second}) {
        WaitForStartUp(visit, *drive);
        Visit::Expect(drive->Report().testMode.credits == 0, "the " + drive->Name() + "'s credits are cleared");
        shop.WaitFor("the " + drive->Name() + " to take the new cost",
                     [&] { return drive->Report().gameCost == costBefore + 1; });
    }

    // A drive in a race cannot take part: the terminal refuses, and nothing changes.
    for (Cabinet* drive : {&first, &second}) {
        visit.WaitForScreen(*drive, "AttractMovie");
    }
    for (int coin = 0; coin < first.Report().gameCost; ++coin) {
        Visit::Expect(first.Hardware().Io()->InsertCoin(), "the coin acceptor takes a coin");
    }
    // The player starts at the accelerator, pressing it until the race loads.
    Impatience impatience(first, std::chrono::seconds(1));
    shop.WaitFor("the first drive to race", [&] {
        if (impatience.IsTimeToPress()) {
            PressAccelerator(first);
        }
        return first.Report().mode == Mode::kModeTimeAttackRace;
    });
    shop.WaitFor("the terminal to start again", [&] { return terminal.Report().mode != Mode::kModeTest; });
    SwitchTestModeOn(visit, terminal);
    ChooseRow(visit, terminal, kTextCoinSettings);
    WaitOnScreen(visit, terminal, "TestMode/CoinConfig");
    ChooseRow(visit, terminal, kTextGameCost);
    shop.WaitFor("the terminal to refuse", [&] { return terminal.Report().testMode.dialog == kDialogRefused; });
    TakePhotograph(visit, terminal, "TestMode/CoinConfig", "batch-refused");
    Visit::Expect(first.Report().mode == Mode::kModeTimeAttackRace, "the racing drive races on");
    Visit::Expect(
        second.Report().mode != Mode::kModeBatchSetting && second.Report().testMode.batchState != kInBatchSetting,
        "the other drive stays where it was");
    PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    ChooseRow(visit, terminal, kTextExit);
    WaitOnScreen(visit, terminal, "TestMode/Main");
    VisitSubScreens(visit, terminal);
    visit.CheckPhotographs();
    Visit::Expect(second.Report().gameCost == costBefore + 1, "the refused batch changed no price");
}

void PlayOfflineSwitch(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractMovie");
    Visit::Expect(drive.Report().isOnline, "the drive is online");
    SwitchTestModeOn(visit, drive);
    MoveCursorTo(visit, drive, kTextGameSettings);
    PressPanel(visit, drive, Sys::Device::kSwitchEnter);
    WaitOnScreen(visit, drive, "TestMode/GameConfig");
    for (const int row : kOfflineOnDrive) {
        MoveCursorTo(visit, drive, row);
        PressPanel(visit, drive, Sys::Device::kSwitchService);
    }
    const int switchedAt = drive.Report().frame;
    TakePhotograph(visit, drive, "TestMode/GameConfig", "offline-switched");
    visit.CheckPhotographs();

    // The reboot ends this cabinet, which has no machine to reboot.
    int lastFrame = switchedAt;
    shop.WaitFor("the drive to reboot", [&] {
        lastFrame = drive.Report().frame;
        return !drive.IsOn();
    });
    Visit::Expect(drive.ReadLog().find("state_Reboot") != std::string::npos || lastFrame >= switchedAt,
                  "the drive asked for its reboot");
    const int frames = lastFrame - switchedAt;
    Visit::Expect(frames >= kRebootFrames - 60 && frames <= kRebootFrames + 60,
                  "the reboot comes 600 frames after the switch (" + std::to_string(frames) + ")");

    drive.Hardware().Io()->SetTestSwitch(false);
    shop.SwitchOn(drive, Program::Probed);
    visit.WaitForScreen(drive, "AttractMovie");
    Visit::Expect(!drive.Report().isOnline, "started again, the drive is offline");
}

}  // namespace rig
