#include "APP/Game/PlayState/Records/CreditRecord.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

/// For a screen that comes round again: what the cabinet shows now, and not what it has ever shown.
void WaitForCurrentScreen(Visit& visit, Cabinet& cabinet, const std::string& screen) {
    visit.shop.WaitFor("the " + cabinet.Name() + " to show " + screen + " again", [&] {
        cabinet.Attend();
        return cabinet.CurrentScreen() == screen;
    });
}

}  // namespace

void PlayAttract(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    HoldTerminal(shop);
    shop.SwitchOn(shop.Terminal(), Program::Probed);
    shop.SwitchOn(drive, Program::Probed);

    visit.Photograph(drive, "Warning", "1-warning");
    visit.WaitForScreen(drive, "Warning");
    // The starter content has no promotion pictures, so the promotion passes without showing anything.
    visit.WaitForScreen(drive, "AttractPromotion");
    visit.Photograph(drive, "AttractMovie", "3-movie");
    visit.WaitForScreen(drive, "AttractMovie");
    visit.Photograph(drive, "AttractTitle", "4-title");
    visit.WaitForScreen(drive, "AttractTitle");
    visit.Photograph(drive, "AttractRanking", "5-ranking");
    visit.WaitForScreen(drive, "AttractRanking");
    visit.Photograph(drive, "AttractShopCrown", "6-crown");
    visit.WaitForScreen(drive, "AttractShopCrown");
    visit.Photograph(drive, "AttractLogo", "7-logo");
    visit.WaitForScreen(drive, "AttractLogo");

    // In the next round's movie, a game's price in coins at the factory's prices starts the play at once.
    WaitForCurrentScreen(visit, drive, "AttractMovie");
    const Mode::CreditRecord prices;
    for (int coin = 0; coin < prices.gameCost; ++coin) {
        Visit::Expect(drive.Hardware().Io()->InsertCoin(), "the coin acceptor takes a coin");
    }
    visit.WaitForScreen(drive, "AttractMovieStart~");
    visit.Photograph(drive, "DriveMenuScreen", "8-game-start");
    visit.WaitForScreen(drive, "DriveMenuScreen");
    Visit::Expect(drive.Report().mode == Mode::kModeDriveMenu, "the coins lead to the drive menu");

    // Left alone, the first mode and whatever its screens show are taken when their time is up, and a race follows.
    shop.WaitFor("the drive to start a race", [&] {
        drive.Attend();
        return drive.Report().mode == Mode::kModeStoryRace || drive.Report().mode == Mode::kModeTimeAttackRace;
    });
    visit.CheckPhotographs();
}

}  // namespace rig
