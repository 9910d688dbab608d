#include "rig/Scenarios/DeveloperSteps.h"

#include <cstdio>
#include <string>

#include "APP/Game/PlayState/Records/ModeId.h"

namespace rig {
namespace {

/// The developer program's start-up, generous for a busy machine.
constexpr std::chrono::seconds kDeveloperStartUp{240};

}  // namespace

void StartDevelopers(Shop& shop, std::initializer_list<Cabinet*> drives, int settleFrames) {
    for (Cabinet* drive : drives) {
        shop.SwitchOn(*drive, Program::ProbedDeveloper);
    }
    for (Cabinet* drive : drives) {
        WaitForMode(shop, *drive, Mode::kModeDebugMenu, kDeveloperStartUp);
        WaitFrames(shop, *drive, settleFrames);
    }
}

void WaitFrames(Shop& shop, Cabinet& cabinet, int frames) {
    const int until = cabinet.Report().frame + frames;
    shop.WaitFor(std::to_string(frames) + " frames of the " + cabinet.Name(),
                 [&] { return cabinet.Report().frame >= until; });
}

void WaitForMode(Shop& shop, Cabinet& cabinet, int mode, std::chrono::seconds patience) {
    shop.WaitFor(
        "mode " + std::to_string(mode) + " on the " + cabinet.Name(), [&] { return cabinet.Report().mode == mode; },
        patience);
}

std::optional<std::pair<int, int>> MenuPlace(const Cabinet& cabinet) {
    int page = 0;
    int row = 0;
    if (std::sscanf(cabinet.CurrentScreen().c_str(), "DebugMenu/%d/%d", &page, &row) != 2) {
        return std::nullopt;
    }
    return std::pair(page, row);
}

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

void LeaveTool(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int framesBetween, std::chrono::seconds patience) {
    constexpr int kMostChords = 10;
    constexpr int kMenuFrames = 30;
    for (int chord = 0; chord < kMostChords && cabinet.Report().mode != Mode::kModeDebugMenu; ++chord) {
        pad.Chord();
        WaitFrames(shop, cabinet, framesBetween);
    }
    WaitForMode(shop, cabinet, Mode::kModeDebugMenu, patience);
    WaitFrames(shop, cabinet, kMenuFrames);
}

}  // namespace rig
