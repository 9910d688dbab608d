// Steps of the plays in the developer program: frames and modes to wait for, and the debug menu's cursor.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "rig/Scenarios/DevelopmentPad.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {

void WaitFrames(Shop& shop, Cabinet& cabinet, int frames);
void WaitForMode(Shop& shop, Cabinet& cabinet, int mode, std::chrono::seconds patience = Shop::kPatience);

/// Frames that a tap waits for what its key leads to before it is tapped again.
constexpr int kAnswerFrames = 20;

/// Down until the drive has read it in a frame of its own, then up for as long. A frame on a busy host can outlast the
/// pad's own settling time, and a key that goes down and up again within one frame goes unseen.
void TapFor(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, DevelopmentPad::Key key);

/// The exit chord so: E held while Q is tapped, each change held for frames of the drive's own.
void ChordFor(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad);

/// Taps the key, and again every `framesBetween` frames until what it leads to has come, a few times at most, and
/// expects it to come: a screen can show before it reads its pad. Only for a key whose answer shows within those
/// frames, for a tap after it would be read by what the key led to.
void TapUntil(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, DevelopmentPad::Key key,
              const std::function<bool()>& done, const std::string& what, int framesBetween = kAnswerFrames);

/// The same with the exit chord.
void ChordUntil(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, const std::function<bool()>& done,
                const std::string& what, int framesBetween = kAnswerFrames);

/// Switches the drives on in the developer program with its probe, and waits until each shows the debug menu and
/// then `settleFrames` frames of it.
void StartDevelopers(Shop& shop, std::initializer_list<Cabinet*> drives, int settleFrames);

/// The menu's page and row, as the probe names its screen "DebugMenu/PAGE/ROW"; none outside the menu.
std::optional<std::pair<int, int>> MenuPlace(const Cabinet& cabinet);

/// Presses until the cursor stands on the entry: the pages and the rows wrap.
void MoveTo(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int page, int row);

/// From the debug menu into the tool of the page's row, whose mode then comes.
void EnterTool(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int page, int row, int mode);

/// The exit chord, again every `framesBetween` frames while the tool still loads and refuses it, until the debug menu
/// is back; then a few frames of the menu.
void LeaveTool(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int framesBetween = 30,
               std::chrono::seconds patience = Shop::kPatience);

}  // namespace rig
