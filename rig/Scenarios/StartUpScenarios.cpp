/*
 * Plays the start-up of a shop's drive and terminal, from a normal boot to a jammed coin chute, a
 * late terminal or damaged records. Each scenario sets up the hardware, files or server answers
 * before the switch-on that has to meet them, then follows the cabinets by their screens, logs and
 * reports. Visit::Expect judges a value that is read once, so the waits come first and bring the
 * cabinet to the point where the value holds. The server log is counted from its beginning, so its
 * counts grow with each boot of a scenario.
 */
#include <algorithm>
#include <fstream>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/MakerService/FrontServer.h"
#include "rig/Scenarios/SavedRecords.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TestModeSteps.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

using Sys::Device::CoinCondition;

// Saved for the terminal alone, so a drive that reports 5 must have got it from there.
constexpr int kShopGameCost = 5;  ///< Not the factory's.

/// The states that a cabinet reaches only by really checking the thing, and not by skipping it.
constexpr const char* kDriveChecks[] = {
    "DriveWaitJvio",     "DriveCheckCamera", "DriveCheckFfb",    "DriveCheckIcCard",   "DriveCheckVender",
    "DriveCheckIcCard2", "DriveCheckClock",  "DriveCheckOnline", "DriveFinishSetTime", "DriveWaitGameServer",
};
// The order of the names doesn't matter, as each is looked up on its own among the screens shown.
constexpr const char* kTerminalChecks[] = {
    "TerminalWaitJvio",       "TerminalCheckClock",  "TerminalCheckOnline",
    "TerminalWaitGameServer", "TerminalCheckDrives", "TerminalCheckTouch",
    "TerminalCheckIcCard",    "TerminalCheckVender", "TerminalCheckCardPrinter",
};

// Writes to the terminal's directory only, with every other setting at its default. Call it before
// the terminal is switched on, so that the terminal starts with this cost.
void SetShopGameCost(Shop& shop) {
    Sys::Setting::SettingData settings;
    settings.mGameCost = kShopGameCost;
    Visit::Expect(tools::WriteSavedSettings(shop.Terminal().Directory(), settings), "the settings can be saved");
}

// Counts the mentions in the whole log, whichever cabinet caused them. A caller that boots the
// shop twice must therefore expect the sum of both boots.
int CountRegistrations(const Shop& shop) {
    const std::string log = shop.ReadServerLog();
    constexpr std::string_view kMethod = "/method/register_system_info";
    int count = 0;
    for (size_t at = log.find(kMethod); at != std::string::npos; at = log.find(kMethod, at + 1)) {
        ++count;
    }
    return count;
}

// Waits for nothing: call it once the cabinet has reached the end of its start-up, or a check
// still to come counts as missing.
void ExpectStartedOnline(Cabinet& cabinet, std::span<const char* const> checks) {
    for (const char* check : checks) {
        Visit::Expect(cabinet.HasShown(check), "the " + cabinet.Name() + " passes through " + check);
    }
    Visit::Expect(cabinet.Report().isOnline, "the " + cabinet.Name() + " is online");
}

// Looks through all that was logged so far. False may only mean "not yet", so wait on it for a
// line that must come, and ask for an absent line only after the step that would have written it.
bool HasLogged(const Cabinet& cabinet, std::string_view line) {
    return cabinet.ReadLog().find(line) != std::string::npos;
}

}  // namespace

// Starts the drive first but lets it finish only when the terminal stands waiting, then lets the
// terminal finish too. Each cabinet is thus seen at its early screens and at its end.
void PlayBoot(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    Cabinet& terminal = shop.Terminal();
    SetShopGameCost(shop);
    HoldTerminal(shop);

    // A busy coin chute keeps the drive at an early check: the terminal finds it, and is ready before it is asked.
    drive.Hardware().Io()->SetCoinCondition(CoinCondition::Busy);
    shop.SwitchOn(drive, Program::Probed);
    visit.Photograph(drive, "DriveCheckFfb", "1-wheel");
    // The busy chute keeps the drive from this screen until further down, so the photograph is
    // asked for ahead of time, not taken here.
    visit.Photograph(drive, "Finish", "2-ready");
    visit.WaitForScreen(drive, "DriveCheckCoin");

    shop.SwitchOn(terminal, Program::Probed);
    visit.Photograph(terminal, "TerminalWaitCardRemoved", "1-card-left");
    visit.Photograph(terminal, "Finish", "2-ready");
    visit.WaitForScreen(terminal, "TerminalWaitCardRemoved");

    // Only now, with the terminal at its waiting screen, may the drive go on.
    drive.Hardware().Io()->SetCoinCondition(CoinCondition::Normal);
    visit.WaitForScreen(drive, "End");
    visit.WaitForScreen(drive, "Warning");
    ExpectStartedOnline(drive, kDriveChecks);
    Visit::Expect(drive.Report().gameCost == kShopGameCost, "the drive takes the terminal's game cost");

    // The drive has come through to its warning while the terminal was still held, so its start
    // doesn't depend on the terminal finishing.
    ReleaseTerminal(shop);
    visit.WaitForScreen(terminal, "End");
    visit.WaitForScreen(terminal, "Warning");
    ExpectStartedOnline(terminal, kTerminalChecks);
    // Exactly two: a cabinet that registers twice fails this as surely as one that never does.
    Visit::Expect(CountRegistrations(shop) == 2, "both cabinets register with the game server");
    for (Cabinet* cabinet : {&drive, &terminal}) {
        Visit::Expect(cabinet->ReadLog().find("VANTU_board_get_auth_result") == std::string::npos,
                      "the " + cabinet->Name() + "'s board is accepted by the maker's service");
    }
    Visit::Expect(shop.MakerFront().CountPosts("boardauth.do") >= 2,
                  "both boards authenticate with the maker's service");
}

// Lets the terminal's board be accepted first, then drops the drive's request. The drive must
// start without the service, report the failure, and be accepted when it asks again.
void PlayMakerUnreachable(Visit& visit) {
    constexpr int kServiceUnreached = 532;
    constexpr int kFailed = 2;
    constexpr int kAccepted = 3;
    // The line break belongs to the text, so only a line that ends right after "comm" matches.
    constexpr std::string_view kUnreachedLine = " vantu: comm\n";
    constexpr char kBoardAuthentication[] = "boardauth.do";
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    Cabinet& terminal = shop.Terminal();
    FrontServer& front = shop.MakerFront();

    // The terminal's board is accepted before its last check.
    HoldTerminal(shop);
    shop.SwitchOn(terminal, Program::Probed);
    visit.WaitForScreen(terminal, "TerminalWaitCardRemoved");
    // Without this wait the dropped answer set below could hit the terminal's request instead of
    // the drive's.
    shop.WaitFor("the terminal's board to be accepted",
                 [&] { return terminal.Report().makerAuthentication == kAccepted; });
    // The base for counting the drive's requests: if it is 1, the wait below is for 3, the dropped
    // request and the repeated one.
    const int postsBefore = front.CountPosts(kBoardAuthentication);

    // The service closes the drive's first connection unanswered, as one that cannot be reached.
    front.SetAnswer(kBoardAuthentication, FrontServer::Answer::Drop);
    shop.SwitchOn(drive, Program::Probed);
    visit.Photograph(drive, "Finish", "unreached");
    shop.WaitFor("the drive to say that the maker's service is not reached",
                 [&] { return HasLogged(drive, kUnreachedLine); });
    // It starts all the same: the update check is skipped, and the game server is reached as ever.
    visit.WaitForScreen(drive, "Warning");
    Visit::Expect(drive.HasShown("DriveCheckUpdate") && !drive.HasShown("DriveWaitDownload"),
                  "the drive skips the update that it could not ask for");
    Visit::Expect(drive.Report().isOnline, "the drive is online without the maker's service");
    Visit::Expect(!HasLogged(drive, "VANTU_board_get_auth_result"),
                  "the failure is the connection's, not the result's");
    const ErrorListReport& sent = drive.Report().records.errors[1];
    // Only the first count entries belong to the list. With a count of 0 the range is empty and
    // the check fails.
    Visit::Expect(std::any_of(sent.entries.begin(), sent.entries.begin() + sent.count,
                              [](const ErrorReport& entry) { return entry.number == kServiceUnreached; }),
                  "the game server's error list holds E0532");
    // Has to be read before the drive asks again, as the acceptance then replaces this value.
    Visit::Expect(drive.Report().makerAuthentication == kFailed, "the drive holds its authentication failed");
    visit.CheckPhotographs();

    // About a minute after it first asked, the drive asks again, and this time it is accepted.
    shop.WaitFor(
        "the drive to ask the maker's service again",
        [&] { return front.CountPosts(kBoardAuthentication) >= postsBefore + 2; }, 2 * Shop::kPatience);
    shop.WaitFor("the drive to take the service's acceptance",
                 [&] { return drive.Report().makerAuthentication == kAccepted; });
    const std::string log = drive.ReadLog();
    // The first and the last match are the same place only if there is a single one. No match at
    // all would pass too, but the wait above has already seen the line.
    Visit::Expect(log.find(kUnreachedLine) == log.rfind(kUnreachedLine), "the drive says it only once");
}

// Boots the shop twice with the plain program, going by the server's log and the drive's saved
// file instead of screens.
void PlayPlainBoot(Visit& visit) {
    Shop& shop = visit.shop;
    SetShopGameCost(shop);
    for (const int boot : {1, 2}) {
        HoldTerminal(shop);
        shop.SwitchOn(shop.Terminal(), Program::Plain);
        // The log runs on over both boots, so the terminal brings the count to 1 and then 3, the
        // drive to 2 and then 4. Starting the drive before this wait would blur whose registration
        // was counted.
        shop.WaitFor("the terminal to register", [&] { return CountRegistrations(shop) == 2 * boot - 1; });
        shop.SwitchOn(shop.Drive(), Program::Plain);
        // Without a probe the cabinets say little: they have started once they have registered and saved.
        shop.WaitFor("the drive to register", [&] { return CountRegistrations(shop) == 2 * boot; });
        const std::filesystem::path saves = shop.Drive().Directory() / "save/setting00/Setting.lua";
        const std::string cost = "mGameCost = " + std::to_string(kShopGameCost);
        shop.WaitFor("the drive to save the terminal's game cost",
                     [&] { return ReadText(saves).find(cost) != std::string::npos; });
        ReleaseTerminal(shop);
        Visit::Expect(shop.Drive().IsOn() && shop.Terminal().IsOn(), "both cabinets go on after their start-up");
        shop.Drive().SwitchOff();
        shop.Terminal().SwitchOff();
    }
}

// Follows one jam from the halted start-up through the test mode's main menu to the error log,
// then clears it. The terminal stays off throughout.
void PlayCoinJam(Visit& visit) {
    constexpr int kCoinJammed = 101;
    Cabinet& drive = visit.shop.Drive();
    drive.Hardware().Io()->SetCoinCondition(CoinCondition::Jammed);
    visit.shop.SwitchOn(drive, Program::Probed);
    visit.shop.WaitFor("the drive to halt", [&] { return drive.HasShown("Halt"); });
    Visit::Expect(drive.Report().error == kCoinJammed, "the error window shows E0101");
    visit.Photograph(drive, "Halt", "coin-jam");
    visit.CheckPhotographs();

    drive.Hardware().Io()->SetTestSwitch(true);
    // The error window stays: the main menu lists the error too.
    visit.shop.WaitFor("the drive to show its test mode's main menu", [&] {
        drive.Attend();
        return drive.HasShown("TestMode/Main");
    });
    Visit::Expect(drive.Report().testMode.errors[0] == kCoinJammed,
                  "the main menu shows E0101 in its top right corner");
    visit.Photograph(drive, "TestMode/Main", "coin-jam-main-menu");
    visit.CheckPhotographs();

    // The error log keeps the jam with its time, until the reset clears the bookkeeping and the log.
    constexpr int kTextBookkeeping = 13;
    constexpr int kTextOtherSettings = 14;
    constexpr int kTextOpenErrorLog = 259;
    constexpr int kTextDriveReset = 284;
    constexpr int kTextClearRecords = 287;
    Visit::Expect(drive.Report().testMode.newestLogged == kCoinJammed, "the error log holds E0101");
    ChooseRow(visit, drive, kTextBookkeeping);
    // The opened screen's name is taken from the cabinet and kept, to tell when the next screen
    // replaces it and when the exit leads back to it.
    const std::string bookkeeping = WaitForAnotherScreen(visit, drive, "TestMode/Main");
    ChooseRow(visit, drive, kTextOpenErrorLog);
    const std::string errorLog = WaitForAnotherScreen(visit, drive, bookkeeping);
    TakePhotograph(visit, drive, errorLog, "coin-jam-error-log");
    ChooseRow(visit, drive, kTextExit);
    WaitOnScreen(visit, drive, bookkeeping);
    ChooseRow(visit, drive, kTextExit);
    WaitOnScreen(visit, drive, "TestMode/Main");
    ChooseRow(visit, drive, kTextOtherSettings);
    const std::string other = WaitForAnotherScreen(visit, drive, "TestMode/Main");
    ChooseRow(visit, drive, kTextDriveReset);
    const std::string reset = WaitForAnotherScreen(visit, drive, other);
    ChooseRow(visit, drive, kTextClearRecords);
    PressPanel(visit, drive, Sys::Device::kSwitchDown);  // from NO to YES
    PressPanel(visit, drive, Sys::Device::kSwitchEnter);
    // The log was seen to hold the jam earlier, so zero here is the work of the reset.
    Visit::Expect(drive.Report().testMode.loggedErrors == 0, "the reset empties the error log");
    TakePhotograph(visit, drive, reset, "coin-jam-reset");
    visit.CheckPhotographs();
}

// The drive starts alone and must say in its log that it waits, then go on once the terminal
// appears.
void PlayLateTerminal(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    shop.SwitchOn(drive, Program::Probed);
    visit.WaitForScreen(drive, "DriveSyncEventMode");
    shop.WaitFor(
        "the drive to say what it waits for",
        [&] { return drive.ReadLog().find("still waiting") != std::string::npos; }, 2 * Shop::kPatience);
    visit.Photograph(drive, "DriveSyncEventMode", "waiting");
    visit.CheckPhotographs();

    HoldTerminal(shop);
    shop.SwitchOn(shop.Terminal(), Program::Probed);
    visit.WaitForScreen(drive, "Warning");
}

void PlayDamagedRecords(Visit& visit) {
    constexpr int kSaveDataLost = 2406;
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    // What a failing disk leaves of the operator's error list: both copies there, neither of them whole.
    for (const char* copy : {"save/errorlog00", "save/errorlog01"}) {
        std::filesystem::create_directories(drive.Directory() / copy);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the drive starts. It can't create directories, hence the line above.
        std::ofstream(drive.Directory() / copy / "error_log_disp.bin", std::ios::binary) << "damaged";
    }
    shop.SwitchOn(drive, Program::Probed);
    visit.WaitForScreen(drive, "DriveSyncEventMode");
    visit.Photograph(drive, "DriveSyncEventMode", "damaged-records");
    visit.CheckPhotographs();
    Visit::Expect(HasLogged(drive, "error_log_disp.bin is lost: every copy is damaged"),
                  "the drive's log names the lost record");
    shop.WaitFor("the drive to enter E2406 into its error log", [&] {
        const std::vector<ErrorLogRecord>& list = ReadSavedRecords(drive.Directory()).errorLists[Sys::ErrorLog::kDisp];
        // The empty list is ruled out first, as front() needs an element.
        return !list.empty() && list.front().number == kSaveDataLost;
    });
}

}  // namespace rig
