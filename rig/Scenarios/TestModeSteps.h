// What scenarios do in the operator's test mode, through a cabinet's panel and its probe's report.
#pragma once

#include <string>

#include "APP/Device/Wire/Wiring.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {

inline constexpr int kTextExit = 15;

/// Held long enough for the game's debounce, then released as long; then a few frames, so that the report tells what
/// the press did.
void PressPanel(Visit& visit, Cabinet& cabinet, Sys::Device::SwitchBit bit);

/// A photographed cabinet stands still until its picture is taken: a press meanwhile would be lost.
void TakePhotograph(Visit& visit, Cabinet& cabinet, const std::string& screen, const std::string& title);

void WaitOnScreen(Visit& visit, Cabinet& cabinet, const std::string& screen);
/// Answers the screen shown next, which is one of the test mode's.
std::string WaitForAnotherScreen(Visit& visit, Cabinet& cabinet, const std::string& screen);

/// Down until the cursor is on the row of `text`.
void MoveCursorTo(Visit& visit, Cabinet& cabinet, int text);
/// The cursor to the row of `text`, and decide.
void ChooseRow(Visit& visit, Cabinet& cabinet, int text);

/// The test switch on, until the main menu shows; both photographed.
void SwitchTestModeOn(Visit& visit, Cabinet& cabinet);

/// Every row of the main menu in turn: opened, photographed and left by its exit row. On a drive the sound test's
/// game volume is set to `gameVolume`.
void VisitEveryScreen(Visit& visit, Cabinet& cabinet, int gameVolume);

void WaitForStartUp(Visit& visit, Cabinet& cabinet);

}  // namespace rig
