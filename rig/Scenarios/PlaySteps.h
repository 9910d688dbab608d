// The steps of a play that several scenarios take: a shop switched on, coins, the accelerator, a new player's card and
// car, and a time-attack race driven from its loading to its closed result.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <span>

#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {

/// The terminal held at its last check, and every drive probed. `extraSettings` go into each drive's site.conf.
void OpenShop(Visit& visit, const std::string& extraSettings = {});

/// The shop's second drive takes the second seat, as its test mode would set it: each drive of a shop has its own.
void SeatSecondDrive(Cabinet& second);

/// Puts a file of the scenario's own in place of the data tree's `path`.
void ReplaceData(Cabinet& cabinet, const std::string& path, const std::string& text);

/// The drive's play flow made one time-attack race, after which it goes back to the attract; before the shop opens.
void PlayOnlyTimeAttack(Cabinet& drive);

/// A game's price at the factory's prices.
void InsertGameCoins(Cabinet& drive);

/// A press of the accelerator that the game's menus take as a new one.
void PressAccelerator(Cabinet& drive);

/// A turn of the wheel to one side and back, which the menus take as one step of their cursor: -1 left, 1 right.
void TurnWheel(Cabinet& drive, double side);

/// Lets a scenario press the accelerator now and then, as a player who wants to get on would; the interval is that of
/// a display's 60 Hz, and as many frames at the drive's speed.
class Impatience {
public:
    explicit Impatience(const Cabinet& drive, std::chrono::milliseconds interval = std::chrono::seconds(3))
        : m_interval(drive.InFrames(interval)) {}

    /// True at most once an interval.
    bool IsTimeToPress();

private:
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

/// From the attract's `coinScreen` on: the coins, and the accelerator where the attract asks for it, until the drive
/// asks for a card.
void ComeToTheCardScreen(Visit& visit, Cabinet& drive, const std::string& coinScreen);

/// ComeToTheCardScreen, and then the card at the seat's reader.
void StartPlayWithCard(Visit& visit, Cabinet& drive, const std::string& coinScreen, const IcCard& card);

/// How a player leaves the name keyboard without typing: with its END key, or by letting its minute run out.
enum class NamePlayer { ChoosesEnd, LeavesAlone };

/// A card that the server does not know: the player buys a car on the four purchase screens, pressing the
/// accelerator as each comes, takes the standard name and sees the new car. Unless told, the player of a short form
/// chooses END, and that of a long form leaves the name alone.
void BuyNewCar(Visit& visit, Cabinet& drive, std::optional<NamePlayer> namePlayer = std::nullopt);

/// On the first page of the car's information, which a card's own car shows: the player goes on with the
/// accelerator.
void LeaveCarInformation(Visit& visit, Cabinet& drive);

/// Waits until the cabinet has shown the screen for about a second.
void WaitForScreenToComeIn(Visit& visit, Cabinet& drive, const std::string& screen);

/// On a screen with a cursor: once it has come in, the player turns the wheel `turns` steps to the right, is
/// photographed, presses the accelerator, and waits for the screen to go.
void ChooseAtTheWheel(Visit& visit, Cabinet& drive, const std::string& screen, int turns, const std::string& title);

/// Whether the player answers each menu screen or lets its time run out.
enum class MenuPlayer { Presses, LeavesAlone };

/// Whether the walk through the menus photographs them.
enum class MenuPictures { Taken, None };

/// Photographs each screen that comes, as it comes, until `done` holds; a player who presses the accelerator does so
/// every few seconds, on a screen that has come in.
void WalkMenus(Visit& visit, Cabinet& drive, const std::string& what, const std::function<bool()>& done,
               std::chrono::seconds patience, MenuPlayer player = MenuPlayer::Presses,
               MenuPictures pictures = MenuPictures::Taken);

/// What a time-attack race showed on its way.
struct RaceRun {
    float goalTime = 0.0f;  ///< Seconds.
    int forceCommands = 0;  ///< Frames in which the wheel board had a force to apply.
};

/// Works the wheel and the pedals from the race's loading to its goal, as a driver of that style would, and
/// photographs the count-down, the race and the goal. `eachFrame` runs in every frame.
RaceRun DriveRace(Visit& visit, Cabinet& drive, const std::function<void()>& eachFrame = {},
                  const DrivingStyle& style = {});

/// Lets go of the controls, waits for the time-attack result, photographs it, and taps the accelerator until the race
/// has been left. Answers the play state's time of the race, in seconds.
float CloseResult(Visit& visit, Cabinet& drive);

/// One driver of a versus race, and what the race showed at that driver's cabinet.
struct VersusSeat {
    explicit VersusSeat(Cabinet& cabinet) : drive(cabinet) {}

    Cabinet& drive;
    Driver driver;
    bool countDownPhotographed = false;
    bool runPhotographed = false;
    bool goalPhotographed = false;
    int mostRacers = 0;                    ///< Cars in the race at once, as this drive shows them.
    std::array<float, 4> startDistance{};  ///< Of each racer, at the first frame of the run.
    int moved = 0;                         ///< Racers that have driven on, as this drive shows them.
    float raceTime = 0.0f;                 ///< Seconds, as the race left it.
    int rank = -1;                         ///< As the race left it.
};

/// Works every seat's wheel and pedals, from what its own cabinet shows, from the loading until no drive that is still
/// on runs the versus race any more, and photographs the count-down, the race and the goal. `eachFrame` runs after
/// every round of the seats. A seat whose cabinet is off is passed over.
void DriveVersusSeats(Visit& visit, std::span<VersusSeat> seats, const std::function<void()>& eachFrame = {});

/// Both drivers at their wheels from the loading to the end of a versus race between two drives, each from what its
/// own cabinet shows. Expects that each drive's race holds the other player's car, that both cars drive on as each
/// drive shows them, and that the two drives give the race one winner.
void DriveVersusRace(Visit& visit, Cabinet& first, Cabinet& second);

/// Expects that no draw of a race, nor of the drive's menus once their first screen is shown, has had to wait for a
/// shader program to be linked since the drive was switched on: the loads link what their play draws, ahead.
void ExpectNoLinksInPlay(const Cabinet& drive);

}  // namespace rig
