// A play without a card that takes the story: the mode select, the story select and the episode select, each decided
// at the wheel, and the story race that follows.
#include <chrono>
#include <thread>

#include "APP/Game/PlayState/Records/CreditRecord.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

void PressAccelerator(Cabinet& drive) {
    drive.Hardware().Io()->Move(Sys::Device::kAnalogAccel, 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    drive.Hardware().Io()->Move(Sys::Device::kAnalogAccel, 0.0);
}

/// Waits until the screen has settled, then decides it.
void Decide(Visit& visit, Cabinet& drive, const std::string& screen) {
    visit.WaitForScreen(drive, screen);
    PressAccelerator(drive);
    visit.shop.WaitFor("the drive to leave " + screen, [&] {
        drive.Attend();
        return drive.CurrentScreen() != screen;
    });
}

}  // namespace

void PlayStory(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    HoldTerminal(shop);
    shop.SwitchOn(shop.Terminal(), Program::Probed);
    shop.SwitchOn(drive, Program::Probed);

    visit.WaitForScreen(drive, "AttractLogo");
    shop.WaitFor("the drive to show the attract movie again", [&] {
        drive.Attend();
        return drive.CurrentScreen() == "AttractMovie";
    });
    const Mode::CreditRecord prices;
    for (int coin = 0; coin < prices.gameCost; ++coin) {
        Visit::Expect(drive.Hardware().Io()->InsertCoin(), "the coin acceptor takes a coin");
    }
    // No card is presented: after its count the play goes on with the standard car, to the choice of a mode.
    visit.Photograph(drive, "ModeSelect", "1-mode-select");
    Decide(visit, drive, "ModeSelect");
    visit.Photograph(drive, "StorySelect", "2-story-select");
    Decide(visit, drive, "StorySelect");
    visit.Photograph(drive, "EpisodeSelect", "3-episode-select");
    Decide(visit, drive, "EpisodeSelect");
    shop.WaitFor("the drive to start the story race", [&] {
        drive.Attend();
        return drive.Report().mode == Mode::kModeStoryRace;
    });
    visit.CheckPhotographs();
}

}  // namespace rig
