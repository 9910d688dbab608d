#include <iostream>

#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"
#include "rig/Scenarios/DeveloperSteps.h"

namespace rig {
namespace {

using Mode::DebugMenu;

/// A mode that the menu has chosen comes in within a frame or two.
constexpr int kChoiceFrames = 30;
/// The frames that a tool runs before it is left.
constexpr int kToolFrames = 40;
constexpr int kMostChords = 20;
constexpr std::chrono::seconds kStartUp{240};
constexpr std::chrono::seconds kLeaving{60};

std::string Describe(const Mode::DebugMenuEntry& entry) {
    return std::string(entry.name) + " (" + std::to_string(entry.id) + ")";
}

}  // namespace

void PlayDeveloperMenu(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    shop.SwitchOn(shop.Terminal(), Program::Plain);
    shop.SwitchOn(drive, Program::ProbedDeveloper);
    WaitForMode(shop, drive, Mode::kModeDebugMenu, kStartUp);
    WaitFrames(shop, drive, kChoiceFrames);
    DevelopmentPad pad(drive.PrivateDisplayName());
    TextureReport menuTextures = drive.Report().textures;

    int entered = 0;
    int ignored = 0;
    for (int page = 0; page < DebugMenu::kPageCount; ++page) {
        for (int row = 0; DebugMenu::kPages[page][row].id != Mode::kModeNone; ++row) {
            const Mode::DebugMenuEntry& entry = DebugMenu::kPages[page][row];
            // The game's own modes leave by their own ways, not by the exit chord.
            if (entry.id < Mode::kModeDebugMenu) {
                continue;
            }
            for (int time = 0; time < 2; ++time) {
                MoveTo(shop, drive, pad, page, row);
                pad.Tap(DevelopmentPad::kDecide);
                WaitFrames(shop, drive, kChoiceFrames);
                if (drive.Report().mode == Mode::kModeDebugMenu) {
                    ++ignored;
                    break;
                }
                Visit::Expect(drive.Report().mode == entry.id, Describe(entry) + " is entered");
                WaitFrames(shop, drive, kToolFrames);
                // A tool that is still loading does not read the chord yet: it is pressed again.
                for (int chord = 0; chord < kMostChords && drive.Report().mode != Mode::kModeDebugMenu; ++chord) {
                    pad.Chord();
                    WaitFrames(shop, drive, kChoiceFrames);
                }
                WaitForMode(shop, drive, Mode::kModeDebugMenu, kLeaving);
                WaitFrames(shop, drive, kChoiceFrames);
                if (time == 0 && entry.id == Mode::DebugDevMode::kId) {
                    // The race set-up leaves its road picture in the global bank for the races that follow it.
                    menuTextures = drive.Report().textures;
                }
                Visit::Expect(drive.Report().textures == menuTextures,
                              Describe(entry) + " leaves the textures as the menu had them");
                ++entered;
            }
        }
    }
    Visit::Expect(entered > 0 && ignored > 0, "some entries are tools, and some have no mode");
    std::cout << "Entered " << entered / 2 << " tools twice each; " << ignored << " entries have no mode.\n";
    pad.Chord();
    shop.WaitFor(
        "the developer program to end", [&] { return !drive.IsOn(); }, kLeaving);
    Visit::Expect(drive.ExitStatus() == 0, "the quit chord ends the developer program with status 0");
}

}  // namespace rig
