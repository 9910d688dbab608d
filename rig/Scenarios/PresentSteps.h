// A player's present of a ready-tuned car to a friend's IC card at the terminal: what the terminal-present scenario
// plays in full and the entry scenario plays to give its new card the car that it takes.
#pragma once

#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TerminalSteps.h"

namespace rig {

/// The places of the present's buttons on the terminal's screen.
namespace present {
inline constexpr Point kGiveACar = {270, 415};       ///< The top menu's door.
inline constexpr Point kExplanationOk = {680, 588};  ///< The explanation's window.
inline constexpr Point kAgreeFirst = {970, 305};     ///< The confirmation's two points.
inline constexpr Point kAgreeSecond = {970, 435};
inline constexpr Point kWindowLeft = {475, 570};    ///< The shared window's buttons: go on, register, touch another.
inline constexpr Point kWindowRight = {845, 570};   ///< Stop, or finish.
inline constexpr Point kToGrant = {680, 552};       ///< The registration notice's button.
inline constexpr Point kOwnCardTaken = {475, 450};  ///< The thanks' two buttons.
inline constexpr Point kFriendCardTaken = {885, 450};
}  // namespace present

/// Whether the steps photograph the present's pages.
enum class Pictures { Taken, None };

/// Logs in with `card` at the terminal, whose attract stands, and waits for the top menu.
void LogInAtTerminal(Visit& visit, Cabinet& terminal, const IcCard& card);
/// From the top menu through the explanation, the confirmation and the guidance to the touch of the friend's card.
void OpenPresent(Visit& visit, Cabinet& terminal, Pictures pictures);
/// At the touch: `friendCard` is touched and, when it is blank, registered; the grant's notices pass and both cards
/// are taken, which ends the visit.
void GivePresent(Visit& visit, Cabinet& terminal, const IcCard& friendCard, Pictures pictures);
/// The whole visit of the player of `giver`, whose plays have earned the right, for `friendCard`; the terminal is back
/// in its attract afterwards.
void GiveReadyTunedCarAtTerminal(Visit& visit, const IcCard& giver, const IcCard& friendCard, Pictures pictures);

}  // namespace rig
