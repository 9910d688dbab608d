/*
 * Screens are told apart by name here: waits and button presses depend on beginnings such as
 * "Attract" or "Versus", and a name that ends in '~' does not yet count as ready.
 * StartPlayWithoutCard runs through its waits in one call, while Attend keeps its progress between
 * frames and decides each screen once.
 */
#include "rig/Scenarios/VersusSteps.h"

#include "APP/Game/PlayState/Records/ModeId.h"

namespace rig {
namespace {

constexpr int kTurnFrames = 20;  ///< Between two turns of the wheel, so that the menu sees each.
constexpr int kMenuEntranceFrames = 60;
constexpr int kStartEntranceFrames = 240;  ///< The start's lamp runs along the area's starts before it stops.

}  // namespace

bool IsInVersusRace(const Cabinet& drive) {
    return drive.Report().mode == Mode::kModeVersusRace;
}

void StartPlayWithoutCard(Visit& visit, Cabinet& drive) {
    visit.shop.WaitFor("the " + drive.Name() + " to show its attract", [&] {
        return drive.CurrentScreen().starts_with("Attract") && !drive.CurrentScreen().ends_with('~');
    });
    InsertGameCoins(drive);
    Impatience impatience(drive);
    visit.shop.WaitFor("the " + drive.Name() + " to ask for a card", [&] {
        // Presses only while the attract is still up, so that none of these repeated presses is
        // aimed at the card's screen.
        if (drive.CurrentScreen().starts_with("Attract") && impatience.IsTimeToPress()) {
            PressAccelerator(drive);
        }
        return drive.HasShown("EntryCHECK_CARD");
    });
    WaitForScreenToComeIn(visit, drive, "EntryCHECK_CARD");
    visit.PhotographInTurn(drive, "EntryCHECK_CARD", "card");
    visit.shop.WaitFor("the photograph of the card's screen", [&] { return !drive.OwesPhotographs(); });
    PressAccelerator(drive);
}

void MenuPlayerAt::Attend(const std::string& screenToTurn, int turns) {
    const std::string screen = m_drive.CurrentScreen();
    const int frame = m_drive.Report().frame;
    // A change of screen restarts the entrance and the turns. Without it, m_done from the last
    // menu would keep this one from being answered.
    if (screen != m_screen) {
        m_screen = screen;
        m_since = frame;
        m_niTurns = 0;
        m_done = false;
    }
    const bool isShown = screen.starts_with("Versus") && !screen.ends_with('~');
    const int entrance = screen == "VersusStart" ? kStartEntranceFrames : kMenuEntranceFrames;
    if (!isShown || m_done || frame < m_since + entrance) {
        return;
    }
    if (screen == screenToTurn && m_niTurns < turns) {
        TurnWheel(m_drive, 1.0);
        ++m_niTurns;
        // Set back by 40 frames, because the check above adds the entrance of 60 again: a turn at
        // frame 500 stores 460, so the next step comes at frame 520.
        m_since = frame + kTurnFrames - kMenuEntranceFrames;
        return;
    }
    m_visit.PhotographInTurn(m_drive, screen, screen);
    m_visit.shop.WaitFor("the photograph of " + screen, [&] { return !m_drive.OwesPhotographs(); });
    // These two screens are photographed but not pressed. They still count as done, or each later
    // frame would photograph them again.
    if (screen != "VersusEntry" && screen != "VersusChallengeWait") {
        PressAccelerator(m_drive);
    }
    m_done = true;
}

}  // namespace rig
