// The terminal's team pages as a player walks them: what the team scenarios play in full and the cuts scenario plays to
// found and join teams.
#pragma once

#include <string>

#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TerminalSteps.h"

namespace rig {

/// The places of the team pages' buttons on the terminal's screen.
namespace team {
inline constexpr Point kTeamDoor = {1090, 245};  ///< The top menu's door.
inline constexpr Point kGuideOk = {680, 556};
inline constexpr Point kFoundTeam = {920, 215};
inline constexpr Point kJoinTeam = {920, 415};
inline constexpr Point kKeyboardOk = {1191, 561};
inline constexpr Point kConfirmYes = {540, 536};
inline constexpr Point kShopTeams = {680, 445};
inline constexpr Point kFirstTeam = {680, 171};
inline constexpr Point kApply = {980, 296};
}  // namespace team

/// From the attract to the team's first page, `first`.
void ToTeam(Visit& visit, Cabinet& terminal, const IcCard& card, const std::string& first);
/// Types a name of capitals on the team pages' keyboard, one key after another, and presses OK.
void TypeName(Visit& visit, Cabinet& terminal, const std::string& name);
/// The same name in the keyboard's full-width capitals.
std::string FullWidth(const std::string& name);

}  // namespace rig
