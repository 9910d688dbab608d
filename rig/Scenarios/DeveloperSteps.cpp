#include "rig/Scenarios/DeveloperSteps.h"

#include <cstdio>
#include <string>

#include "APP/Game/PlayState/Records/ModeId.h"

namespace rig {
namespace {

/// The developer program's start-up, generous for a busy machine.
constexpr std::chrono::seconds kDeveloperStartUp{240};
/// Of a key down or up: the frame under way when it changed may have read the pad already, the next one reads it.
constexpr int kHeldFrames = 2;
/// Taps of one key before its answer counts as missing.
constexpr int kMostTaps = 5;
/// Frames of the debug menu from a choice until the chosen mode is the current one, with room.
constexpr int kChoiceFrames = 30;
/// From the frame that names a new mode to its first step: its release of the old one, make, start and first wait.
constexpr int kSwitchFrames = 5;

/// Frames of the drive, or fewer if the program ends meanwhile, as the exit chord ends it.
void WaitHeldFrames(Shop& shop, Cabinet& cabinet) {
    const int until = cabinet.Report().frame + kHeldFrames;
    shop.WaitFor("the " + cabinet.Name() + " to read its pad",
                 [&] { return cabinet.Report().frame >= until || !cabinet.IsOn(); });
}

void Hold(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, DevelopmentPad::Key key, bool down) {
    pad.Set(key, down);
    WaitHeldFrames(shop, cabinet);
}

void PressUntil(Shop& shop, Cabinet& cabinet, const std::function<void()>& press, const std::function<bool()>& done,
                const std::string& what, int framesBetween) {
    for (int tap = 0; tap < kMostTaps && !done(); ++tap) {
        press();
        const int until = cabinet.Report().frame + framesBetween;
        shop.WaitFor("the " + cabinet.Name() + " to answer a key",
                     [&] { return done() || cabinet.Report().frame >= until; });
    }
    Visit::Expect(done(), what);
}

}  // namespace

void TapFor(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, DevelopmentPad::Key key) {
    Hold(shop, cabinet, pad, key, true);
    Hold(shop, cabinet, pad, key, false);
}

void ChordFor(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad) {
    Hold(shop, cabinet, pad, DevelopmentPad::kChordHold, true);
    TapFor(shop, cabinet, pad, DevelopmentPad::kChordPress);
    Hold(shop, cabinet, pad, DevelopmentPad::kChordHold, false);
}

void TapUntil(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, DevelopmentPad::Key key,
              const std::function<bool()>& done, const std::string& what, int framesBetween) {
    PressUntil(
        shop, cabinet, [&] { TapFor(shop, cabinet, pad, key); }, done, what, framesBetween);
}

void ChordUntil(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, const std::function<bool()>& done,
                const std::string& what, int framesBetween) {
    PressUntil(
        shop, cabinet, [&] { ChordFor(shop, cabinet, pad); }, done, what, framesBetween);
}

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
            TapFor(shop, cabinet, pad, DevelopmentPad::kRight);
        } else if (place->second != row) {
            TapFor(shop, cabinet, pad, place->second < row ? DevelopmentPad::kDown : DevelopmentPad::kUp);
        } else {
            return;
        }
    }
    Visit::Expect(false, "the cursor reaches page " + std::to_string(page) + ", row " + std::to_string(row));
}

void EnterTool(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int page, int row, int mode) {
    MoveTo(shop, cabinet, pad, page, row);
    // The menu stays the current mode for a few frames after a choice, but no longer reads its pad.
    TapUntil(
        shop, cabinet, pad, DevelopmentPad::kDecide, [&] { return cabinet.Report().mode != Mode::kModeDebugMenu; },
        "the debug menu takes the choice of page " + std::to_string(page) + ", row " + std::to_string(row),
        kChoiceFrames);
    WaitForMode(shop, cabinet, mode);
    // The switch names the mode a few frames before it has made and started it, and only then does the mode read its
    // pad; a mode that loads for longer shows it on its screen.
    WaitFrames(shop, cabinet, kSwitchFrames);
}

void LeaveTool(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int framesBetween, std::chrono::seconds patience) {
    constexpr int kMostChords = 20;
    constexpr int kMenuFrames = 30;
    for (int chord = 0; chord < kMostChords && cabinet.Report().mode != Mode::kModeDebugMenu; ++chord) {
        ChordFor(shop, cabinet, pad);
        WaitFrames(shop, cabinet, framesBetween);
    }
    WaitForMode(shop, cabinet, Mode::kModeDebugMenu, patience);
    WaitFrames(shop, cabinet, kMenuFrames);
}

}  // namespace rig
