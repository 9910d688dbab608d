// A new player's story: the attract, a coin, a new card and car, the story and its first episode chosen at the wheel,
// the episode's race, the tuning that the won race gives, the title and the save. Then every process of the shop
// starts again, and the same card finds the episode cleared and the car tuned.
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

constexpr std::uint32_t kCardNumber = 21;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr int kStoryTurns = 0;              ///< The story is the mode select's first entry.
constexpr int kOwnCarTurns = 1;             ///< From the new car to the first of the card's own.
constexpr std::uint32_t kFirstEpisode = 1;  ///< Its bit among the cleared episodes.

}  // namespace

void PlayStory(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractTitle");
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kCardNumber));
    // This player leaves the name alone, so that the tests also see it stand after its minute.
    BuyNewCar(visit, drive, NamePlayer::LeavesAlone);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kStoryTurns, "story");
    ChooseAtTheWheel(visit, drive, "StorySelect", 0, "story-select");
    ChooseAtTheWheel(visit, drive, "EpisodeSelect", 0, "episode-select");
    WalkMenus(
        visit, drive, "the story race", [&] { return drive.Report().mode == Mode::kModeStoryRace; }, kMenuPatience);
    DriveRace(visit, drive);

    // The won race leads to the tuning, its effect and the title; the player presses on and takes no continue.
    WalkMenus(
        visit, drive, "the game over", [&] { return drive.Report().mode == Mode::kModeAttract; }, kMenuPatience);
    Visit::Expect(drive.HasShown("StoryTuning"), "the won race offers a tuning step");
    Visit::Expect(shop.ReadServerLog().find("save_game_result") != std::string::npos,
                  "the server receives the play's result");
    ExpectNoLinksInPlay(drive);

    // The next day the same card brings back the cleared episode and the tuned car.
    shop.Restart();
    OpenShop(visit);
    StartPlayWithCard(visit, drive, "AttractMovie", MakeIcCard(kCardNumber));
    ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", kOwnCarTurns, "own-car");
    LeaveCarInformation(visit, drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kStoryTurns, "story-again");
    WalkMenus(
        visit, drive, "the episode select", [&] { return drive.CurrentScreen() == "EpisodeSelect"; }, kMenuPatience);
    visit.PhotographInTurn(drive, "EpisodeSelect", "episode-select-again");
    visit.CheckPhotographs();
    Visit::Expect((drive.Report().storyClearBits & kFirstEpisode) != 0,
                  "the card's story has its first episode cleared");
    Visit::Expect(drive.Report().tuningSteps > 0, "the card's car keeps its tuning step");
}

}  // namespace rig
