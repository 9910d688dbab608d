#include <cstdio>
#include <iostream>
#include <optional>

#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"
#include "rig/Scenarios/DevelopmentPad.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

using Mode::DebugMenu;

/// A mode that the menu has chosen comes in within a frame or two.
constexpr int kChoiceFrames = 30;
/// The frames that a tool runs before it is left.
constexpr int kToolFrames = 40;
constexpr std::chrono::seconds kStartUp{240};
constexpr std::chrono::seconds kLeaving{60};

void WaitFrames(Shop& shop, Cabinet& cabinet, int frames) {
    const int until = cabinet.Report().frame + frames;
    shop.WaitFor(std::to_string(frames) + " frames of the " + cabinet.Name(),
                 [&] { return cabinet.Report().frame >= until; });
}

void WaitForMode(Shop& shop, Cabinet& cabinet, int mode, std::chrono::seconds patience = Shop::kPatience) {
    shop.WaitFor(
        "mode " + std::to_string(mode) + " on the " + cabinet.Name(), [&] { return cabinet.Report().mode == mode; },
        patience);
}

/// The menu's page and row, as the probe names its screen "DebugMenu/PAGE/ROW"; none outside the menu.
std::optional<std::pair<int, int>> MenuPlace(const Cabinet& cabinet) {
    int page = 0;
    int row = 0;
    if (std::sscanf(cabinet.CurrentScreen().c_str(), "DebugMenu/%d/%d", &page, &row) != 2) {
        return std::nullopt;
    }
    return std::pair(page, row);
}

/// Presses until the cursor stands on the entry: the pages and the rows wrap.
void MoveTo(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int page, int row) {
    constexpr int kMostPresses = 60;
    for (int press = 0; press < kMostPresses; ++press) {
        const auto place = MenuPlace(cabinet);
        Visit::Expect(place.has_value(), "the menu is shown");
        if (place->first != page) {
            pad.Tap(DevelopmentPad::kRight);
        } else if (place->second != row) {
            pad.Tap(place->second < row ? DevelopmentPad::kDown : DevelopmentPad::kUp);
        } else {
            return;
        }
        WaitFrames(shop, cabinet, 2);
    }
    Visit::Expect(false, "the cursor reaches page " + std::to_string(page) + ", row " + std::to_string(row));
}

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
                pad.Chord();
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
