// The steps of a visit at the terminal that its scenarios share: its attract touched, a page photographed once it
// stands, and touches on its screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rig/Scenarios/Scenario.h"

namespace k529::protobuf {
class Place;
}  // namespace k529::protobuf

namespace rig {

/// A place on the terminal's screen.
struct Point {
    int x;
    int y;
};
inline constexpr Point kNoticeButton = {680, 494};  ///< The OK of a notice's one button.
inline constexpr Point kBackButton = {150, 705};    ///< The common buttons.
inline constexpr Point kFinishButton = {1210, 705};

/// Frames of the mode's fade over its first page, and of a window coming in.
inline constexpr int kFadeFrames = 90;
inline constexpr int kWindowInFrames = 40;

/// Until the terminal's attract stands, then touches it in its middle until the UI runs. The visit's pages are new
/// again.
void TouchAttract(Visit& visit, Cabinet& terminal);
/// Until a page has stood for `frames`, so that its windows have come in and the touches that led to it are over.
void WaitSettled(Visit& visit, Cabinet& terminal, const std::string& screen, int frames = kWindowInFrames);
/// Photographs a page once it has settled.
void PhotographSettled(Visit& visit, Cabinet& terminal, const std::string& screen, const std::string& title,
                       int frames = kWindowInFrames);
/// One touch and its release, at once.
void TouchOnce(Cabinet& terminal, Point point);
/// Frames in which a touch must have had its effect before the same screen is touched again. The cabinet takes one
/// change of the panel a frame, so touches repeated faster than it answers queue up, and press whatever comes under
/// that point long after.
inline constexpr int kRetouchFrames = 60;
/// Touches `point` until `done`: once on each screen that stands (a screen ending in "~" is on its way), and again
/// after kRetouchFrames.
void TouchUntil(Visit& visit, Cabinet& terminal, Point point, const std::string& what,
                const std::function<bool()>& done);
/// Until the terminal shows `screen` now, where Visit::WaitForScreen is content with its having shown it once.
void WaitUntilShowing(Visit& visit, Cabinet& terminal, const std::string& screen);
/// Touches the screen until the terminal shows `next`.
void Tap(Visit& visit, Cabinet& terminal, Point point, const std::string& next);
/// Touches the screen until the terminal no longer shows `screen`: for a page that leads on through pages too brief to
/// be seen, or to one on whose buttons a further touch would act.
void TapAway(Visit& visit, Cabinet& terminal, Point point, const std::string& screen);
void WaitForAttractAgain(Visit& visit, Cabinet& terminal);
/// Fails, naming them, when the terminal's log holds an error line other than those that it prints in every visit: the
/// trace of its modules and requests, and the shop's stores that nothing has been saved in yet.
void ExpectNoErrorLines(const Cabinet& terminal);

/// The place of the shop that the game server is set up for, as a team's home.
k529::protobuf::Place ShopPlace();
/// One car of the first model, played now.
std::vector<Shop::GivenCar> OneCar(const std::string& name);

}  // namespace rig
