// The steps of the versus scenarios before their race: a play without a card, and a player who answers the versus
// menus.
#pragma once

#include "rig/Scenarios/PlaySteps.h"

namespace rig {

inline constexpr int kVersusTurns = 2;  ///< From the story, in the mode select without a card.

bool IsInVersusRace(const Cabinet& drive);

/// A coin during the attract, and the accelerator where the attract and the card's screen ask for it.
void StartPlayWithoutCard(Visit& visit, Cabinet& drive);

/// A player at the screen of a versus menu: the photograph once it has come in, then the accelerator, or the wheel
/// first.
class MenuPlayerAt {
public:
    MenuPlayerAt(Visit& visit, Cabinet& drive) : m_visit(visit), m_drive(drive) {}

    /// Once a frame. Turns the wheel `turns` times on the screen before deciding it.
    void Attend(const std::string& screenToTurn = {}, int turns = 0);

private:
    Visit& m_visit;
    Cabinet& m_drive;
    std::string m_screen;
    int m_since = 0;      ///< The frame from which the screen counts as come in.
    int m_niTurns = 0;    ///< Of the wheel, on this screen.
    bool m_done = false;  ///< Photographed, and decided.
};

}  // namespace rig
