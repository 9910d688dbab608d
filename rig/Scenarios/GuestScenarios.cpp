// Plays that a card does not start: the card screen refuses what is held at it, and the player goes on as a guest.
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

constexpr std::uint32_t kPhoneNumber = 41;
constexpr int kGuestTimeAttackTurns = 1;  ///< The guest's mode select: the story, then time attack.

}  // namespace

void PlayPhoneCard(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractTitle");
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kPhoneNumber, IcCard::kPhone));
    // The guest's mode select takes the wheel and the accelerator, and leads to the time attack's course.
    ChooseAtTheWheel(visit, drive, "ModeSelect", kGuestTimeAttackTurns, "guest-mode-select");
    WaitForScreenToComeIn(visit, drive, "MenuTimeAttack");
    visit.PhotographInTurn(drive, "MenuTimeAttack", "time-attack-course");
    visit.CheckPhotographs();
}

}  // namespace rig
