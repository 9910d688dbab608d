// A new player's entry: a coin, a new card at the seat's reader, a new car bought on the four purchase screens and
// named by the time, and the car registered with the game server; then the play goes on.
#include "rig/Scenarios/PlaySteps.h"

namespace rig {

void PlayEntry(Visit& visit) {
    Cabinet& drive = visit.shop.Drive();
    OpenShop(visit);
    // Coins start a play in the attract's second round, as a player would find it.
    visit.WaitForScreen(drive, "AttractLogo");
    StartPlayWithCard(visit, drive, "AttractMovie", MakeIcCard(7));
    BuyNewCar(visit, drive);
    visit.CheckPhotographs();
}

}  // namespace rig
