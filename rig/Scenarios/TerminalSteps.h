// The steps of a visit at the terminal that its scenarios share: its attract touched, a page photographed once it
// stands, and touches on its screen.
#pragma once

#include <string>

#include "rig/Scenarios/Scenario.h"

namespace rig {

/// A place on the terminal's screen.
struct Point {
    int x;
    int y;
};
inline constexpr Point kNoticeButton = {680, 494};  ///< The OK of a notice's one button.
inline constexpr Point kBackButton = {150, 705};    ///< The common buttons.
inline constexpr Point kFinishButton = {1210, 705};

/// Until the terminal's attract stands, then touches it in its middle until the UI runs. The visit's pages are new
/// again.
void TouchAttract(Visit& visit, Cabinet& terminal);
/// Photographs a page once it has stood for `frames`, when its windows have come in.
void PhotographSettled(Visit& visit, Cabinet& terminal, const std::string& screen, const std::string& title,
                       int frames);
/// Touches the screen until the terminal shows `next`.
void Tap(Visit& visit, Cabinet& terminal, Point point, const std::string& next);
void WaitForAttractAgain(Visit& visit, Cabinet& terminal);

}  // namespace rig
