// Steps of the plays in the developer program: frames and modes to wait for, and the debug menu's cursor.
#pragma once

#include <initializer_list>
#include <optional>
#include <utility>

#include "rig/Scenarios/DevelopmentPad.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {

void WaitFrames(Shop& shop, Cabinet& cabinet, int frames);
void WaitForMode(Shop& shop, Cabinet& cabinet, int mode, std::chrono::seconds patience = Shop::kPatience);

/// Switches the drives on in the developer program with its probe, and waits until each shows the debug menu and
/// then `settleFrames` frames of it.
void StartDevelopers(Shop& shop, std::initializer_list<Cabinet*> drives, int settleFrames);

/// The menu's page and row, as the probe names its screen "DebugMenu/PAGE/ROW"; none outside the menu.
std::optional<std::pair<int, int>> MenuPlace(const Cabinet& cabinet);

/// Presses until the cursor stands on the entry: the pages and the rows wrap.
void MoveTo(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int page, int row);

/// The exit chord, again every `framesBetween` frames while the tool still loads and refuses it, until the debug menu
/// is back; then a few frames of the menu.
void LeaveTool(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, int framesBetween = 30,
               std::chrono::seconds patience = Shop::kPatience);

}  // namespace rig
