// The device tests of the test mode. At the terminal: every row of its main menu, and in each device test every
// sub-screen. The magnetic card reader/writer checks a card of the previous title and one whose car was taken over,
// passes its read and write test and fails it when the unit hands back a changed byte, and shows the printer's failure;
// the card dispenser's eject test meets an empty stacker; the touch panel is calibrated at its two targets. At a drive:
// the calibration of the controls with its motor, the switch and lamp tests, the camera test behind its presses of the
// service switch, and the dispenser's carry, read and eject.
#include <span>
#include <thread>

#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/TestModeSteps.h"
#include "rig/Shop/TestModeCodes.h"

namespace rig {
namespace {

using Sys::Device::SwitchBit;

// One touch takes twice this in real time, 200 ms down and 200 ms up.
constexpr std::chrono::milliseconds kTouchLength{200};

// Rows of the main menu and of the tests, by their text ids.
constexpr int kTextMonitorTest = 8;
constexpr int kTextWhiteScreen = 147;
// PlayMonitorTest goes through these in order and tells the white screen apart by its id, because
// its picture is asked for in another way.
constexpr int kMonitorPatterns[] = {145, 146, kTextWhiteScreen};
constexpr int kTextIoTest = 7;
constexpr int kTextTouchTest = 102;
constexpr int kTextCalibration = 137;
constexpr int kTextCalibrationStart = 141;
constexpr int kTextSwitchTest = 100;
constexpr int kTextLampTest = 101;
constexpr int kTextIcCardTest = 10;
constexpr int kTextCardCheck = 172;
constexpr int kTextReaderTest = 173;
constexpr int kTextDispenserReset = 176;
constexpr int kTextDispenserEject = 178;
constexpr int kTextStart = 204;
constexpr int kTextMgCardTest = 11;
constexpr int kTextDataCheck = 331;
constexpr int kTextCleaning = 332;
constexpr int kTextInitialize = 333;
constexpr int kTextReadWrite = 334;
constexpr int kTextReadWriteStart = 354;
constexpr int kTextPrint = 335;
constexpr int kTextPrintStart = 364;
constexpr int kTextNetworkTest = 12;
constexpr int kTextNetworkStatus = 226;
constexpr int kTextLocalCheck = 227;
constexpr int kTextOnlineCheck = 228;
constexpr int kTextCheckStart = 247;
constexpr int kTextCabinetCheck = 16;
constexpr int kTextNextPage = 260;

// What the magnetic card and dispenser tests show.
constexpr int kCanBeTakenOver = 3;
constexpr int kTakenOver = 4;
// These numbers are read from the same field, deviceDisplay, and mean something only on their own
// screen: 4 is a pass here but "taken over" in the card check, and 2 is a failure both here and in
// the print test.
constexpr int kReadWriteFailed = 2;
constexpr int kReadWritePassed = 4;
constexpr int kPrinting = 3;
constexpr int kPrintFailed = 2;
constexpr int kStackerEmpty = 5;
// This one and the printer's are compared with deviceError, not with deviceDisplay; 604 is what
// the operator reads as E0604.
constexpr int kReadError = 604;
constexpr int kPrinterError = 613;

/// Twice, half a blink apart: texts that blink show in one of the two.
void TakeBlinkingPhotograph(Visit& visit, Cabinet& cabinet, const std::string& screen, const std::string& title) {
    // Counted in the cabinet's own frames, not in time, so a slow cabinet still gets its half
    // blink.
    constexpr int kHalfBlink = 16;
    TakePhotograph(visit, cabinet, screen, title);
    // Read after the first picture is done, as the cabinet stands still until then. If that is
    // frame 1000, the second picture is asked for from frame 1016 on.
    const int frame = cabinet.Report().frame;
    visit.shop.WaitFor("half a blink", [&] { return cabinet.Report().frame >= frame + kHalfBlink; });
    TakePhotograph(visit, cabinet, screen, title);
}

/// A row of `parent` that opens `screen`, which is photographed.
void Open(Visit& visit, Cabinet& terminal, int row, const std::string& screen, const std::string& title) {
    // The cabinet must already be on the menu that holds the row, since the cursor is moved on
    // whatever screen is up. The wait that follows keeps the picture from showing that menu
    // instead.
    ChooseRow(visit, terminal, row);
    WaitOnScreen(visit, terminal, screen);
    TakePhotograph(visit, terminal, screen, title);
}

// The exit row has the same text id on the screens left this way, so only the parent's name is
// needed. Waiting for the parent matters: the next ChooseRow would otherwise look for its row on
// the screen being left.
void Leave(Visit& visit, Cabinet& terminal, const std::string& parent) {
    ChooseRow(visit, terminal, kTextExit);
    WaitOnScreen(visit, terminal, parent);
}

// Compares the number alone and not the screen, so the caller must already be in the test that
// gives the number its meaning. Where a number may be left from an earlier round, wait for another
// one first, as the read and write test does with 0.
void WaitForDisplay(Visit& visit, Cabinet& terminal, int display, const std::string& what) {
    visit.shop.WaitFor(what, [&] { return terminal.Report().testMode.deviceDisplay == display; });
}

// The two cards differ in nothing but the taken-over mark, so a different verdict can come from
// that mark alone.
rig::MagneticCard MakePreviousCard(bool takenOver) {
    clK527CardData record;
    record.setName(u"ＣＡＲ");
    record.carCode = 20;
    record.niId1 = 1;
    record.niId2 = 7;
    record.setDtor(takenOver);
    // Encoded last, so that the image holds the fields set above.
    return {record.encode(), ""};
}

// The card is moved into the unit and comes back only through TakeCard. A test has to be at the
// point of asking for a card, or the wait does not end.
void InsertWhenAsked(Visit& visit, Cabinet& terminal, rig::MagneticCard card) {
    visit.shop.WaitFor("the card reader to wait for a card",
                       [&] { return terminal.Hardware().Magnetic()->IsWaitingForCard(); });
    Visit::Expect(terminal.Hardware().Magnetic()->Insert(std::move(card)), "the card reader takes the card");
}

rig::MagneticCard TakeCard(Visit& visit, Cabinet& terminal) {
    std::optional<rig::MagneticCard> card;
    // The poll that succeeds also keeps the card, because the assignment is part of the condition;
    // a second Take would find the slot empty. The dereference below relies on WaitFor returning
    // only once the condition held.
    visit.shop.WaitFor("the card to come out",
                       [&] { return (card = terminal.Hardware().Magnetic()->Take()).has_value(); });
    return *card;
}

// Blocks the scenario while it sleeps, so no photograph should be owed when it is called. The
// pause after the release keeps two touches in a row apart.
void TouchAt(Cabinet& terminal, int x, int y) {
    terminal.Hardware().Panel()->Touch(x, y);
    std::this_thread::sleep_for(kTouchLength);
    terminal.Hardware().Panel()->Release();
    std::this_thread::sleep_for(kTouchLength);
}

// Starts on the main menu and ends there, as the other Play functions for single rows do. Screen
// names are paths, so a sub-screen is its menu's name with a suffix.
void PlayIoTest(Visit& visit, Cabinet& terminal) {
    const std::string menu = "TestMode/IoTest";
    Open(visit, terminal, kTextIoTest, menu, "io-test");
    Open(visit, terminal, kTextTouchTest, menu + "/TouchTest", "touch-test");
    Open(visit, terminal, kTextCalibration, menu + "/TouchTest/TouchInit", "touch-calibration");
    ChooseRow(visit, terminal, kTextCalibrationStart);
    // Taken before the touch, because the touch brings up the second target.
    TakePhotograph(visit, terminal, menu + "/TouchTest/TouchInit", "touch-first-target");
    TouchAt(terminal, 170, 96);
    TakePhotograph(visit, terminal, menu + "/TouchTest/TouchInit", "touch-second-target");
    // The targets mirror each other about the point 680, 384: 170 + 1190 = 1360 and 96 + 672 =
    // 768.
    TouchAt(terminal, 1190, 672);
    // The screen's name stays the same through the calibration, so its end is told by where the
    // cursor lands.
    visit.shop.WaitFor("the calibration to end on the exit row",
                       [&] { return terminal.Report().testMode.cursorText == kTextExit; });
    TakeBlinkingPhotograph(visit, terminal, menu + "/TouchTest/TouchInit", "touch-calibrated");
    Leave(visit, terminal, menu + "/TouchTest");
    Leave(visit, terminal, menu);

    Open(visit, terminal, kTextSwitchTest, menu + "/SwitchTest", "switch-test");
    // Decide held while up is pressed leaves it.
    terminal.Hardware().Io()->SetSwitch(Sys::Device::kSwitchEnter, true);
    PressPanel(visit, terminal, Sys::Device::kSwitchUp);
    // Released before the menu is used again, as ChooseRow needs a fresh press of decide.
    terminal.Hardware().Io()->SetSwitch(Sys::Device::kSwitchEnter, false);
    WaitOnScreen(visit, terminal, menu);
    Open(visit, terminal, kTextLampTest, menu + "/LampTest", "lamp-test");
    Leave(visit, terminal, menu);
    Leave(visit, terminal, "TestMode/Main");
}

void PlayMonitorTest(Visit& visit, Cabinet& terminal) {
    const std::string screen = "TestMode/MonitorTest";
    ChooseRow(visit, terminal, kTextMonitorTest);
    WaitOnScreen(visit, terminal, screen);
    for (const int pattern : kMonitorPatterns) {
        ChooseRow(visit, terminal, pattern);
        if (pattern == kTextWhiteScreen) {
            visit.PhotographWhite(terminal, screen, "monitor-white");
            // PhotographWhite is followed by its own wait: until the picture is taken the cabinet
            // stands still, and the press below would be lost.
            visit.shop.WaitFor("the photograph of the white screen", [&] { return !terminal.OwesPhotographs(); });
        } else {
            TakePhotograph(visit, terminal, screen, "monitor-pattern");
        }
        // Decide closes the pattern, which brings back the rows for the next turn of the loop and
        // for Leave.
        PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    }
    Leave(visit, terminal, "TestMode/Main");
}

void PlayIcCardTest(Visit& visit, Cabinet& terminal) {
    const std::string menu = "TestMode/IcCardTest";
    Open(visit, terminal, kTextIcCardTest, menu, "ic-card-test");
    const std::pair<int, const char*> tests[] = {
        {kTextCardCheck, "/IcCardDataCheck"}, {kTextReaderTest, "/IcCardHwTest"}, {kTextDispenserReset, "/VenderTest"}};
    for (const auto& [row, screen] : tests) {
        // The title is the suffix without its slash: "/VenderTest" gives "VenderTest".
        Open(visit, terminal, row, menu + screen, screen + 1);
        Leave(visit, terminal, menu);
    }
    // Emptied before the test starts, so that its first attempt to eject meets no card.
    terminal.Hardware().Vendor()->SetStock(0);
    Open(visit, terminal, kTextDispenserEject, menu + "/VenderEjectTest", "dispenser-eject");
    ChooseRow(visit, terminal, kTextStart);
    WaitForDisplay(visit, terminal, kStackerEmpty, "the eject test to find the stacker empty");
    // Looks at the dispenser itself too, so the message on the screen is not the only evidence.
    Visit::Expect(!terminal.Hardware().Vendor()->TakeCard().has_value(), "no card comes out of an empty stacker");
    TakeBlinkingPhotograph(visit, terminal, menu + "/VenderEjectTest", "dispenser-empty");
    Leave(visit, terminal, menu);
    Leave(visit, terminal, "TestMode/Main");
}

void PlayMgCardTest(Visit& visit, Cabinet& terminal) {
    const std::string menu = "TestMode/MgCardTest";
    Open(visit, terminal, kTextMgCardTest, menu, "magnetic-card-test");

    const std::string check = menu + "/MgCardDataCheck";
    Open(visit, terminal, kTextDataCheck, check, "card-check");
    // The verdicts differ, 3 and then 4, so the first card's number cannot end the wait for the
    // second.
    for (const bool takenOver : {false, true}) {
        InsertWhenAsked(visit, terminal, MakePreviousCard(takenOver));
        WaitForDisplay(visit, terminal, takenOver ? kTakenOver : kCanBeTakenOver, "the card check's verdict");
        TakeBlinkingPhotograph(visit, terminal, check, takenOver ? "card-taken-over" : "card-can-be-taken-over");
        // The card itself is of no interest here, but the slot must be free for the next one.
        TakeCard(visit, terminal);
    }
    Leave(visit, terminal, menu);
    // The first pair is spelled out because the list's type is deduced from it; the second can
    // then do with bare braces. Both screens are only opened and left, and neither operation is
    // started.
    for (const auto& [row, screen] :
         {std::pair{kTextCleaning, "/MgCardCleaning"}, {kTextInitialize, "/MgCardInitialize"}}) {
        Open(visit, terminal, row, menu + screen, screen + 1);
        Leave(visit, terminal, menu);
    }

    const std::string readWrite = menu + "/MgCardRWTest";
    Open(visit, terminal, kTextReadWrite, readWrite, "read-write-test");
    for (const bool spoilt : {false, true}) {
        // The first round ends on 4. Waiting for 0 makes sure that the test is ready to start
        // again and that the next number belongs to the new round.
        WaitForDisplay(visit, terminal, 0, "the read and write test to be idle");
        ChooseRow(visit, terminal, kTextReadWriteStart);
        InsertWhenAsked(visit, terminal, {});
        if (spoilt) {
            // Set only in the second round: the first shows that the same steps pass when the byte
            // is left alone.
            terminal.Hardware().Magnetic()->SpoilNextRead(100);
        }
        WaitForDisplay(visit, terminal, spoilt ? kReadWriteFailed : kReadWritePassed, "the read and write test's end");
        // The first round passes this without a look at the error, since only the spoilt one must
        // show it.
        Visit::Expect(!spoilt || terminal.Report().testMode.deviceError == kReadError, "a changed byte shows E0604");
        TakeBlinkingPhotograph(visit, terminal, readWrite, spoilt ? "read-write-e0604" : "read-write-passed");
        // Checked after the failed round as well: the byte is changed in what the unit hands back,
        // so the card itself must still hold a valid record. value() throws if the card came out
        // without an image.
        const clK527CardData written(TakeCard(visit, terminal).image.value());
        Visit::Expect(written.isValid() && written.isDtor(), "the test record, marked taken over, is on the card");
    }
    Leave(visit, terminal, menu);

    const std::string print = menu + "/MgCardPrintTest";
    Open(visit, terminal, kTextPrint, print, "print-test");
    ChooseRow(visit, terminal, kTextPrintStart);
    InsertWhenAsked(visit, terminal, {});
    WaitForDisplay(visit, terminal, kPrinting, "the print test to print");
    // Asked for only once the test shows that it prints, so that the refusal falls on the print
    // and not on a step before it.
    terminal.Hardware().Magnetic()->RefuseNext();
    WaitForDisplay(visit, terminal, kPrintFailed, "the print test to fail");
    Visit::Expect(terminal.Report().testMode.deviceError == kPrinterError,
                  "a print that is not carried out shows E0613");
    TakeBlinkingPhotograph(visit, terminal, print, "print-e0613");
    // The card comes out after a failed print too, and is taken before the screen is left.
    TakeCard(visit, terminal);
    Leave(visit, terminal, menu);
    Leave(visit, terminal, "TestMode/Main");
}

// Serves both kinds of cabinet, so `terminal` may be a drive here.
void PlayNetworkTest(Visit& visit, Cabinet& terminal) {
    const std::string menu = "TestMode/NetworkTest";
    Open(visit, terminal, kTextNetworkTest, menu, "network-test");
    Open(visit, terminal, kTextNetworkStatus, menu + "/NetworkStatus", "network-status");
    Leave(visit, terminal, menu);
    const std::pair<int, const char*> checks[] = {{kTextLocalCheck, "/LocalNetworkCheck"},
                                                  {kTextOnlineCheck, "/OnlineNetworkCheck"}};
    // Compares addresses to tell which cabinet this is: the shop's terminal runs both checks, a
    // drive only the first, the local one. The order of the array therefore matters.
    for (const auto& [row, screen] : std::span(checks).first(&terminal == &visit.shop.Terminal() ? 2 : 1)) {
        // Open is not used, because the picture is wanted after the check has been started. No
        // result is waited for.
        ChooseRow(visit, terminal, row);
        WaitOnScreen(visit, terminal, menu + screen);
        ChooseRow(visit, terminal, kTextCheckStart);
        TakePhotograph(visit, terminal, menu + screen, screen + 1);
        Leave(visit, terminal, menu);
    }
    Leave(visit, terminal, "TestMode/Main");
}

void PlayCabinetCheck(Visit& visit, Cabinet& terminal) {
    const std::string screen = "TestMode/CabinetCheck";
    Open(visit, terminal, kTextCabinetCheck, screen, "cabinet-check");
    // Both pages have the same screen name, so there is no change of screen to wait for.
    ChooseRow(visit, terminal, kTextNextPage);
    TakePhotograph(visit, terminal, screen, "cabinet-check");
    Leave(visit, terminal, "TestMode/Main");
}

void PlayDriveIoTest(Visit& visit, Cabinet& drive) {
    // A drive's row has its own text id, 6 where the terminal has 7, though both open the same
    // screen.
    constexpr int kTextDriveIoTest = 6;
    constexpr int kTextControls = 99;
    constexpr int kTextGoToSwitches = 105;
    constexpr int kTextCamera = 103;
    const std::string menu = "TestMode/IoTest";
    Open(visit, drive, kTextDriveIoTest, menu, "io-test");
    Open(visit, drive, kTextControls, menu + "/IfInit", "controls-calibration");
    // Pressed without moving the cursor first, so this counts on the screen opening with the
    // cursor on the row that starts the calibration.
    PressPanel(visit, drive, Sys::Device::kSwitchEnter);
    visit.shop.WaitFor("the calibration to end",
                       [&] { return drive.Report().testMode.cursorText == kTextGoToSwitches; });
    TakeBlinkingPhotograph(visit, drive, menu + "/IfInit", "controls-calibrated");
    // The cursor is already on the row that leads to the switches, so this goes straight to the
    // switch test. Leaving that test ends on the I/O menu, not back in the calibration.
    PressPanel(visit, drive, Sys::Device::kSwitchEnter);
    WaitOnScreen(visit, drive, menu + "/SwitchTest");
    TakePhotograph(visit, drive, menu + "/SwitchTest", "switch-test");
    drive.Hardware().Io()->SetSwitch(Sys::Device::kSwitchEnter, true);
    PressPanel(visit, drive, Sys::Device::kSwitchUp);
    drive.Hardware().Io()->SetSwitch(Sys::Device::kSwitchEnter, false);
    WaitOnScreen(visit, drive, menu);
    Open(visit, drive, kTextLampTest, menu + "/LampTest", "lamp-test");
    Leave(visit, drive, menu);

    // The access code of the site shows the camera test.
    for (int press = 0; press < kCameraPresses; ++press) {
        // PressPanel holds and releases the switch for the game's debounce, so that the presses
        // are counted one by one.
        PressPanel(visit, drive, Sys::Device::kSwitchService);
    }
    TakePhotograph(visit, drive, menu, "camera-unlocked");
    Open(visit, drive, kTextCamera, menu + "/CameraTest", "camera-test");
    Leave(visit, drive, menu);
    Leave(visit, drive, "TestMode/Main");
}

void PlayDriveCardTests(Visit& visit, Cabinet& drive) {
    constexpr int kTextDispenserRead = 177;
    // The same number as kStackerEmpty, which belongs to the eject test; here it means success.
    constexpr int kDispenserDone = 5;
    const std::string menu = "TestMode/IcCardTest";
    Open(visit, drive, kTextIcCardTest, menu, "ic-card-test");
    Open(visit, drive, kTextDispenserRead, menu + "/VenderEjectReadTest", "dispenser-read");
    ChooseRow(visit, drive, kTextStart);
    WaitForDisplay(visit, drive, kDispenserDone, "the dispenser to carry, read and eject a card");
    // The stock is not set in this scenario, so the drive's dispenser must come with a card in it.
    Visit::Expect(drive.Hardware().Vendor()->TakeCard().has_value(), "the card comes out of the dispenser");
    TakeBlinkingPhotograph(visit, drive, menu + "/VenderEjectReadTest", "dispenser-read-done");
    Leave(visit, drive, menu);
    Leave(visit, drive, "TestMode/Main");
}

}  // namespace

void PlayTestModeDrive(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    ReleaseTerminal(shop);
    visit.WaitForScreen(drive, "AttractMovie");
    // The attract has to be up first, as the wait above makes sure.
    SwitchTestModeOn(visit, drive);
    PlayDriveIoTest(visit, drive);
    PlayDriveCardTests(visit, drive);
    PlayNetworkTest(visit, drive);
    visit.CheckPhotographs();
    // Turning the switch off makes the cabinet start up again, so the photographs are checked
    // before it.
    drive.Hardware().Io()->SetTestSwitch(false);
    WaitForStartUp(visit, drive);
}

void PlayTestModeTerminal(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    shop.SwitchOn(terminal, Program::Probed);
    // Waits for the mode and not for a screen, as the drive's scenario does.
    shop.WaitFor("the terminal to start", [&] { return terminal.Report().mode == Mode::kModeTerminalAttract; });

    SwitchTestModeOn(visit, terminal);
    // The volume is used on a drive only, so -1 merely fills the place.
    VisitEveryScreen(visit, terminal, -1);
    // Each of these calls begins and ends on the main menu, which is what lets them follow one
    // another.
    PlayIoTest(visit, terminal);
    PlayMonitorTest(visit, terminal);
    PlayIcCardTest(visit, terminal);
    PlayMgCardTest(visit, terminal);
    PlayNetworkTest(visit, terminal);
    PlayCabinetCheck(visit, terminal);
    visit.CheckPhotographs();

    terminal.Hardware().Io()->SetTestSwitch(false);
    WaitForStartUp(visit, terminal);
}

}  // namespace rig
