// A new player's entry: a coin, a new card at the seat's reader, a new car bought on the four purchase screens and
// named by the time, and the car registered with the game server; then the play goes on. A friend has just given the
// blank card a ready-tuned car at the terminal, which the player takes: the new car comes with its first twenty tuning
// steps.
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/PresentSteps.h"

namespace rig {
namespace {

constexpr std::uint32_t kCardNumber = 7;
constexpr std::uint32_t kFriendsCard = 8;
constexpr int kReadyTunedSteps = 20;  ///< Ten of power and ten of handling.

}  // namespace

void PlayEntry(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    const IcCard card = MakeIcCard(kCardNumber);
    const IcCard friendsCard = MakeIcCard(kFriendsCard);
    shop.GiveCarRights(friendsCard, 1);
    shop.SwitchOn(shop.Terminal(), Program::Probed);
    shop.SwitchOn(drive, Program::Probed);
    GiveReadyTunedCarAtTerminal(visit, friendsCard, card, Pictures::None);
    // Coins start a play in the attract's second round, as a player would find it.
    visit.WaitForScreen(drive, "AttractLogo");
    StartPlayWithCard(visit, drive, "AttractMovie", card);
    WaitForScreenToComeIn(visit, drive, "EntryReadyTunedCar");
    visit.PhotographInTurn(drive, "EntryReadyTunedCar", "ready-tuned-car");
    visit.shop.WaitFor("the photograph of the ready-tuned car", [&] { return !drive.OwesPhotographs(); });
    PressAccelerator(drive);
    BuyNewCar(visit, drive, NamePlayer::LeavesAlone);
    Visit::Expect(drive.Report().tuningSteps == kReadyTunedSteps,
                  "the new car is the ready-tuned one, with " + std::to_string(kReadyTunedSteps) +
                      " tuning steps, not " + std::to_string(drive.Report().tuningSteps));
    visit.CheckPhotographs();
}

}  // namespace rig
