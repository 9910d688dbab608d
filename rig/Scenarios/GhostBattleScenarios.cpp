// A ghost battle between two new players of one shop. The first, at one drive, finds a ghost by level, drives a slow
// and careful race against it to the goal, and the server keeps the run. The second, at the other drive, finds that
// run by level in the same area, races it, beats it, and fits the dress-up part that the win brings. The short form
// ends where the second player's race begins, and its first player drives at an ordinary pace, as nobody has to beat
// the run.
#include <optional>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

constexpr std::uint32_t kFirstCard = 31;
constexpr std::uint32_t kSecondCard = 32;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr int kGhostBattleTurns = 1;  ///< From the story to the ghost battle, in the mode select with a card.
constexpr int kByLevelTurns = 1;      ///< From the challenge map to the ghosts by level, in the target menu.

/// Slower on the straights and in the bends than the second player, yet well within the race's five minutes.
constexpr DrivingStyle kCarefulDriver{.pace = 0.8f, .topSpeed = 180.0f};

/// The area choice of the ghosts by level: the wheel turns on until the cursor stands on `area`.
void ChooseArea(Visit& visit, Cabinet& drive, int area) {
    constexpr int kAreaCount = 10;
    WaitForScreenToComeIn(visit, drive, "TargetByLevelAreas");
    for (int turn = 0; drive.Report().target.menuArea != area; ++turn) {
        Visit::Expect(turn < kAreaCount, "the area choice offers area " + std::to_string(area));
        TurnWheel(drive, 1.0);
        WaitForScreenToComeIn(visit, drive, "TargetByLevelAreas");
    }
    ChooseAtTheWheel(visit, drive, "TargetByLevelAreas", 0, "area");
}

/// A new player at a drive: the card, the car, the ghost battle, and a ghost by level: the player's own level, the
/// area given or else the first, and the first ghost of the list. Where the server knows no ghost there, the menus
/// say so and a default ghost is raced. Ends as the target race begins.
void FindGhostByLevel(Visit& visit, Cabinet& drive, std::uint32_t card, std::optional<int> area) {
    visit.shop.WaitFor("the " + drive.Name() + " to show the attract", [&] {
        const std::string screen = drive.CurrentScreen();
        return screen.starts_with("Attract") && !screen.ends_with('~');
    });
    StartPlayWithCard(visit, drive, drive.CurrentScreen(), MakeIcCard(card));
    BuyNewCar(visit, drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kGhostBattleTurns, "ghost-battle");
    WalkMenus(
        visit, drive, "the target menu", [&] { return drive.CurrentScreen() == "TargetMenu"; }, kMenuPatience);
    ChooseAtTheWheel(visit, drive, "TargetMenu", kByLevelTurns, "by-level");
    if (area) {
        WalkMenus(
            visit, drive, "the area choice", [&] { return drive.CurrentScreen() == "TargetByLevelAreas"; },
            kMenuPatience);
        ChooseArea(visit, drive, *area);
    }
    WalkMenus(
        visit, drive, "the target race", [&] { return drive.Report().mode == Mode::kModeTargetRace; }, kMenuPatience);
    Visit::Expect(drive.HasShown("TargetByLevelAreas"), "the " + drive.Name() + "'s player chooses an area");
}

/// After the race: the result, the battle's rewards and the rest of the play, until the game is over.
void FinishPlay(Visit& visit, Cabinet& drive, const std::function<void()>& eachFrame = {}) {
    WalkMenus(
        visit, drive, "the game over",
        [&] {
            if (eachFrame) {
                eachFrame();
            }
            return drive.Report().mode == Mode::kModeAttract;
        },
        kMenuPatience);
}

}  // namespace

void PlayGhostBattle(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    SeatSecondDrive(second);
    OpenShop(visit);

    // The first player meets an empty server and races a default ghost; the run goes to the server as a ghost.
    FindGhostByLevel(visit, first, kFirstCard, std::nullopt);
    Visit::Expect(!first.HasShown("TargetByLevelGhosts"), "an empty server lists no ghosts");
    DriveRace(visit, first, {}, visit.IsLong() ? kCarefulDriver : DrivingStyle{});
    const std::uint32_t firstCar = first.Report().target.carId;
    const int firstArea = first.Report().target.raceArea;
    Visit::Expect(firstCar != 0, "the first player's car is registered");
    FinishPlay(visit, first);
    Visit::Expect(shop.ReadServerLog().find("register_ghost_trail") != std::string::npos,
                  "the first player's run is uploaded as a ghost");
    ExpectNoLinksInPlay(first);

    // The second player finds it among the ghosts of the same level in the area that it was driven in, and beats it.
    FindGhostByLevel(visit, second, kSecondCard, firstArea);
    Visit::Expect(second.HasShown("TargetByLevelGhosts"), "the server lists the first player's ghost");
    Visit::Expect(second.Report().target.opponentCarId == firstCar, "the second player races the first player's ghost");
    if (!visit.IsLong()) {
        visit.CheckPhotographs();
        return;
    }
    DriveRace(visit, second);

    // The win brings a dress-up part, which the player fits: race slot 0's car wears it afterwards.
    using DressUp = decltype(TargetReport::dressUp);
    std::optional<int> rank;
    int addedParts = 0;
    std::optional<DressUp> before;
    std::optional<DressUp> after;
    FinishPlay(visit, second, [&] {
        const ProbeReport& report = second.Report();
        if (report.mode != Mode::kModeTargetRace && !rank) {
            rank = report.raceRank;
        }
        const bool isDressingUp = second.CurrentScreen().starts_with("TargetDressUp");
        if (isDressingUp && !before) {
            before = report.target.dressUp;
            addedParts = report.target.addedDressUpParts;
        }
        if (!isDressingUp && before && !after) {
            after = report.target.dressUp;
        }
    });
    Visit::Expect(rank == 0, "the second player beats the ghost");
    Visit::Expect(addedParts > 0, "the win adds a dress-up part");
    Visit::Expect(second.HasShown("TargetDressUpChoose") && second.HasShown("TargetDressUpFit"),
                  "the player chooses the part and sees it fitted");
    const auto describe = [](const std::optional<DressUp>& dressUp) {
        std::string text;
        for (const std::uint32_t value : dressUp.value_or(DressUp{})) {
            text += " " + std::to_string(value);
        }
        return text;
    };
    ExpectNoLinksInPlay(second);
    Visit::Expect(before && after && *before != *after, "race slot 0's car wears the fitted part: its dress-up was" +
                                                            describe(before) + " and is" + describe(after));
    visit.CheckPhotographs();
}

}  // namespace rig
