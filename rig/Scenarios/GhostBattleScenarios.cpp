// A ghost battle as a new player finds it: a new card and car, the ghost battle in the mode select, the target menus
// walked with the accelerator, the race against the chosen ghost left to its time-up, and the results after it.
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

constexpr std::uint32_t kCardNumber = 31;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr std::chrono::seconds kRacePatience{900};  ///< The race's five minutes, and the menus after it.
constexpr int kGhostBattleTurns = 1;  ///< From the story to the ghost battle, in the mode select with a card.

}  // namespace

void PlayTargetBattle(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractTitle");
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kCardNumber));
    BuyNewCar(visit, drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kGhostBattleTurns, "ghost-battle");

    // The player takes what each target menu offers first: the challenge map's first block and course.
    WalkMenus(
        visit, drive, "the target race", [&] { return drive.Report().mode == Mode::kModeTargetRace; }, kMenuPatience);
    Visit::Expect(shop.ReadServerLog().find("load_ghost_battle_info") != std::string::npos,
                  "the menus ask the server for the player's battle info");
    // Left alone, the car stands until the race's time is up; then the result, the battle's rewards, the titles and
    // the offer to continue pass.
    WalkMenus(
        visit, drive, "the game over", [&] { return drive.Report().mode == Mode::kModeAttract; }, kRacePatience,
        MenuPlayer::LeavesAlone);
    Visit::Expect(shop.ReadServerLog().find("save_game_result") != std::string::npos,
                  "the server receives the battle's result");
}

}  // namespace rig
