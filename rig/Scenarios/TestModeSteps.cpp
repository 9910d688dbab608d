/*
 * Drives a cabinet's test mode through its switches, as an operator at the panel would, and reads
 * the outcome back from the cabinet's report and current screen. PressPanel is the base: it
 * returns only after the cabinet has run on a few frames, so the loops built on it can decide the
 * next press from a fresh report. Cursor moves, row choices and the tour of the main menu are made
 * of such presses, with waits for a named screen between them. The press loops are bounded by a
 * count that is checked before each further press.
 */
#include "rig/Scenarios/TestModeSteps.h"

#include <thread>

#include "APP/Game/PlayState/Records/ModeId.h"

namespace rig {
namespace {

using Sys::Device::SwitchBit;

constexpr std::chrono::milliseconds kPanelPress{150};
// More presses than a round of a menu needs; reaching it means that the cursor does not come to
// the wanted row.
constexpr int kMostRows = 40;
constexpr int kTextGameVolume = 149;
constexpr int kMostVolumeSteps = 16;
constexpr int kDialogClosed = 0;
constexpr int kDialogRefused = 2;
constexpr int kDialogCompleted = 5;
constexpr int kDialogAcknowledged = 6;

/// In the sound test: the game volume's row, edited down or up to `volume`.
void SetGameVolume(Visit& visit, Cabinet& drive, int volume) {
    MoveCursorTo(visit, drive, kTextGameVolume);
    PressPanel(visit, drive, Sys::Device::kSwitchEnter);
    // The report is read again before each press, so the direction follows the present volume:
    // from 10 to 7 it takes three presses down, and none if the volume is already 7.
    for (int press = 0; drive.Report().testMode.gameVolume != volume; ++press) {
        Visit::Expect(press < kMostVolumeSteps, "the game volume reaches " + std::to_string(volume));
        PressPanel(visit, drive,
                   drive.Report().testMode.gameVolume > volume ? Sys::Device::kSwitchDown : Sys::Device::kSwitchUp);
    }
    // Ends the editing, so that the switches move the cursor again when the caller goes to the
    // exit row.
    PressPanel(visit, drive, Sys::Device::kSwitchEnter);
}

}  // namespace

// The pause after the release keeps two presses of the same switch apart; without it they could
// run together into one.
void PressPanel(Visit& visit, Cabinet& cabinet, SwitchBit bit) {
    cabinet.Hardware().Io()->SetSwitch(bit, true);
    std::this_thread::sleep_for(kPanelPress);
    cabinet.Hardware().Io()->SetSwitch(bit, false);
    std::this_thread::sleep_for(kPanelPress);
    // A few frames, so that the report tells what the press did.
    const int frame = cabinet.Report().frame;
    visit.shop.WaitFor("the " + cabinet.Name() + "'s frames", [&] { return cabinet.Report().frame >= frame + 3; });
}

// Blocks until the cabinet owes no photograph, so the caller may leave the screen straight
// afterwards.
void TakePhotograph(Visit& visit, Cabinet& cabinet, const std::string& screen, const std::string& title) {
    visit.PhotographInTurn(cabinet, screen, title);
    visit.shop.WaitFor("the photograph of " + screen, [&] { return !cabinet.OwesPhotographs(); });
}

void WaitOnScreen(Visit& visit, Cabinet& cabinet, const std::string& screen) {
    visit.shop.WaitFor("the " + cabinet.Name() + " to show " + screen,
                       [&] { return cabinet.CurrentScreen() == screen; });
}

// Screens outside the test mode do not end the wait.
std::string WaitForAnotherScreen(Visit& visit, Cabinet& cabinet, const std::string& screen) {
    visit.shop.WaitFor("the " + cabinet.Name() + " to leave " + screen, [&] {
        return cabinet.CurrentScreen() != screen && cabinet.CurrentScreen().starts_with("TestMode/");
    });
    return cabinet.CurrentScreen();
}

// Presses only down, so a row above the cursor is reached by coming round the menu's end.
void MoveCursorTo(Visit& visit, Cabinet& cabinet, int text) {
    for (int press = 0; cabinet.Report().testMode.cursorText != text; ++press) {
        Visit::Expect(press < kMostRows, "the " + cabinet.Name() + "'s cursor reaches row " + std::to_string(text));
        PressPanel(visit, cabinet, Sys::Device::kSwitchDown);
    }
}

// Leaves the test switch on; the caller releases it.
void SwitchTestModeOn(Visit& visit, Cabinet& cabinet) {
    cabinet.Hardware().Io()->SetTestSwitch(true);
    visit.shop.WaitFor("the " + cabinet.Name() + " to show its test mode's wait", [&] {
        return cabinet.CurrentScreen() == "TestModeWait" || cabinet.CurrentScreen() == "TestMode/Main";
    });
    if (cabinet.CurrentScreen() == "TestModeWait") {
        TakePhotograph(visit, cabinet, "TestModeWait", "wait");
    }
    WaitOnScreen(visit, cabinet, "TestMode/Main");
    TakePhotograph(visit, cabinet, "TestMode/Main", "main-menu");
}

// A negative `gameVolume` leaves the volume alone. The tour ends when the cursor is back on the
// row it started from.
void VisitEveryScreen(Visit& visit, Cabinet& cabinet, int gameVolume) {
    const int first = cabinet.Report().testMode.cursorText;
    int rows = 0;
    do {
        Visit::Expect(++rows < kMostRows, "the main menu's cursor comes round");
        PressPanel(visit, cabinet, Sys::Device::kSwitchEnter);
        if (const int open = cabinet.Report().testMode.dialog; open != kDialogClosed && open != kDialogAcknowledged) {
            // The terminal's batch setting asks the drive cabinets first; only a completed dialog opens the screen.
            int dialog = open;
            visit.shop.WaitFor("the batch dialog to end", [&] {
                dialog = cabinet.Report().testMode.dialog;
                return dialog == kDialogCompleted || dialog == kDialogRefused;
            });
            TakePhotograph(visit, cabinet, "TestMode/Main", "batch-dialog");
            PressPanel(visit, cabinet, Sys::Device::kSwitchEnter);
            if (dialog == kDialogRefused) {
                PressPanel(visit, cabinet, Sys::Device::kSwitchDown);
                // Goes to the loop's condition, not to its top, so a refusal on the last row still
                // ends the tour.
                continue;
            }
        }
        const std::string screen = WaitForAnotherScreen(visit, cabinet, "TestMode/Main");
        // The title is the part after the slash: "TestMode/SoundTest" gives "SoundTest".
        TakePhotograph(visit, cabinet, screen, screen.substr(screen.find('/') + 1));
        if (screen == "TestMode/SoundTest" && gameVolume >= 0) {
            SetGameVolume(visit, cabinet, gameVolume);
        }
        MoveCursorTo(visit, cabinet, kTextExit);
        PressPanel(visit, cabinet, Sys::Device::kSwitchEnter);
        WaitOnScreen(visit, cabinet, "TestMode/Main");
        PressPanel(visit, cabinet, Sys::Device::kSwitchDown);
    } while (cabinet.Report().testMode.cursorText != first);
}

void ChooseRow(Visit& visit, Cabinet& cabinet, int text) {
    MoveCursorTo(visit, cabinet, text);
    PressPanel(visit, cabinet, Sys::Device::kSwitchEnter);
}

// Returns once the start-up mode is reported, not when it is over.
void WaitForStartUp(Visit& visit, Cabinet& cabinet) {
    visit.shop.WaitFor("the " + cabinet.Name() + " to start again",
                       [&] { return cabinet.Report().mode == Mode::kModeStartUp; });
}

}  // namespace rig
