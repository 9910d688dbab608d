// A whole play on the main road, as a new player finds it: the attract, a coin, a new card, a new car and its name,
// the mode, the course, the race, the result, the save and the game over. Then every process of the shop starts
// again, and the same card brings back the car and its record.
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

constexpr std::uint32_t kCardNumber = 12;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr int kTimeAttackTurns = 2;   ///< From the story, past the ghost battle, in the mode select with a card.
constexpr int kOwnCarTurns = 1;       ///< From the new car to the first of the card's own.
constexpr int kInformationPages = 8;  ///< Of the card's own car, before the mode select.

}  // namespace

void PlayTimeAttack(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.PhotographInTurn(drive, "AttractTitle", "title");
    visit.WaitForScreen(drive, "AttractTitle");
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kCardNumber));
    BuyNewCar(visit, drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, "time-attack");

    // The player takes the course and the time of day as they come.
    WalkMenus(
        visit, drive, "the time-attack race", [&] { return drive.Report().mode == Mode::kModeTimeAttackRace; },
        kMenuPatience);
    const RaceRun run = DriveRace(visit, drive);
    CloseResult(visit, drive);

    // Left alone, the titles and the offer to continue pass, the result is saved and the game is over.
    WalkMenus(
        visit, drive, "the game over", [&] { return drive.Report().mode == Mode::kModeAttract; }, kMenuPatience,
        MenuPlayer::LeavesAlone);
    Visit::Expect(shop.ReadServerLog().find("save_game_result") != std::string::npos,
                  "the server receives the play's result");
    ExpectNoLinksInPlay(drive);

    // The next day: everything starts afresh, and the same card finds its car with the time of the race.
    shop.Restart();
    OpenShop(visit);
    StartPlayWithCard(visit, drive, "AttractMovie", MakeIcCard(kCardNumber));
    ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", kOwnCarTurns, "own-car");
    // The player reads the car's information, and turns each page with VIEW.
    for (int page = 1; page <= kInformationPages; ++page) {
        const std::string screen = "EntryINF_PAGE0" + std::to_string(page);
        WaitForScreenToComeIn(visit, drive, screen);
        visit.PhotographInTurn(drive, screen, "car-information-" + std::to_string(page));
        visit.shop.WaitFor("the photograph of " + screen, [&] { return !drive.OwesPhotographs(); });
        drive.Hardware().Io()->Tap(Sys::Device::kSwitchView);
        visit.shop.WaitFor("the " + drive.Name() + " to leave " + screen, [&] {
            drive.Attend();
            return drive.CurrentScreen() != screen;
        });
    }
    ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, "time-attack-again");
    WalkMenus(
        visit, drive, "the car's record", [&] { return drive.Report().personalBest > 0; }, kMenuPatience);
    const int best = drive.Report().personalBest;
    const int expected = static_cast<int>(run.goalTime * 1000.0f);
    Visit::Expect(!drive.HasShown("EntryBuyMaker"), "the card's own car is taken, and no new one bought");
    Visit::Expect(std::abs(best - expected) < 20, "the car's best time is the race's " + std::to_string(expected) +
                                                      " ms, not " + std::to_string(best) + " ms");
}

}  // namespace rig
