// The shop's network fails in the middle of a play. The game server goes away during a race: the play goes on, the
// terminal's relay keeps the result, the drive goes offline between plays, and once the server is back the result
// reaches it, once. Then the terminal goes away: the drive says that it has lost the network, and is online again
// once the terminal is back and the operator has started the drive anew.
#include <chrono>
#include <vector>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Network/Error/NetworkCategory.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kCardNumber = 31;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr std::chrono::seconds kNetworkPatience{240};  ///< For a cabinet to notice a change and act on it.
constexpr int kTimeAttackTurns = 2;                    ///< From the story, past the ghost battle, with a card.
constexpr int kOwnCarTurns = 1;                        ///< From the new car to the first of the card's own.
constexpr float kOutageRaceSeconds = 10.0f;            ///< Into the race, when the network fails.
constexpr char kSavePath[] = "/method/save_game_result";
constexpr int kDisconnection = static_cast<int>(Sys::Net::Error::NetworkError::Disconnected);
constexpr int kFramesToStayFailed = 60 * 60;  ///< Far longer than the drive's checks take to see a terminal.
/// Longer than the terminal takes to ask again for the crowns and rankings, which its relay always answers itself.
constexpr std::chrono::seconds kServerAwayWatch{15};

size_t CountServerRequests(Shop& shop, const std::string& path) {
    const std::string log = shop.ReadServerLog();
    const std::string line = " " + path + " ";
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

/// Waits for the drive to be back in its attract, whatever it shows there.
void WaitForAttract(Visit& visit, Cabinet& drive, const std::string& what) {
    visit.shop.WaitFor(
        what,
        [&] {
            drive.Attend();
            return drive.Report().mode == Mode::kModeAttract || drive.Report().mode == Mode::kModeAttractMovie;
        },
        kMenuPatience);
}

/// Photographs whatever the attract shows next, once it has come in or, with `isComingInEnough`, once it has stood for
/// a moment: an error window is drawn over a screen that is still coming in.
void PhotographAttract(Visit& visit, Cabinet& drive, const std::string& title, bool isComingInEnough = false) {
    constexpr int kEntranceFrames = 60;
    std::string screen;
    int since = 0;
    visit.shop.WaitFor("a screen of the " + drive.Name() + " to come in", [&] {
        if (drive.CurrentScreen() != screen) {
            screen = drive.CurrentScreen();
            since = drive.Report().frame;
        }
        const bool hasComeIn = !screen.ends_with('~') || isComingInEnough;
        return !screen.empty() && hasComeIn && drive.Report().frame > since + kEntranceFrames;
    });
    visit.PhotographInTurn(drive, screen, title);
    visit.shop.WaitFor("the photograph of " + screen, [&] { return !drive.OwesPhotographs(); });
}

/// Watches the cabinets for a while and expects that none of them is online meanwhile.
void ExpectOfflineThroughout(Visit& visit, const std::vector<Cabinet*>& cabinets, std::chrono::seconds span,
                             const std::string& what) {
    const auto end = std::chrono::steady_clock::now() + span;
    bool wasOnline = false;
    visit.shop.WaitFor(
        what,
        [&] {
            for (Cabinet* cabinet : cabinets) {
                wasOnline = wasOnline || cabinet->Report().isOnline;
            }
            return std::chrono::steady_clock::now() >= end;
        },
        span + kNetworkPatience);
    Visit::Expect(!wasOnline, what);
}

void WaitForOnline(Visit& visit, Cabinet& cabinet, bool isOnline, const std::string& what) {
    visit.shop.WaitFor(
        what, [&] { return cabinet.Report().isOnline == isOnline && (!isOnline || cabinet.Report().error == 0); },
        kNetworkPatience);
}

/// Drives a time-attack race to its goal; `fail` runs once the race has gone on for a while. Then the result is closed
/// and the rest of the play is left alone until the attract, as a player who walks away would.
void RaceThroughOutage(Visit& visit, Cabinet& drive, const std::function<void()>& fail) {
    WalkMenus(
        visit, drive, "the time-attack race", [&] { return drive.Report().mode == Mode::kModeTimeAttackRace; },
        kMenuPatience);
    bool hasFailed = false;
    DriveRace(visit, drive, [&] {
        if (!hasFailed && drive.Report().race.raceTime > kOutageRaceSeconds) {
            hasFailed = true;
            fail();
        }
    });
    Visit::Expect(hasFailed, "the network failed during the race");
    CloseResult(visit, drive);
    // The player walks away. The menus on the way have their pictures in other scenarios.
    WaitForAttract(visit, drive, "the game over");
}

/// A new card's play during which the server goes away; its result arrives once the server is back.
void PlayThroughServerOutage(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    WaitForOnline(visit, drive, true, "the drive to be online");
    // The terminal goes on to its attract, whose checks follow the server.
    ReleaseTerminal(shop);
    shop.WaitFor("the terminal's attract", [&] {
        const int mode = shop.Terminal().Report().mode;
        return mode == Mode::kModeTerminalAttract || mode == Mode::kModeTerminalAttractMovie;
    });
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kCardNumber));
    BuyNewCar(visit, drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, "time-attack");
    RaceThroughOutage(visit, drive, [&] { shop.TakeServerAway(); });
    Visit::Expect(CountServerRequests(shop, kSavePath) == 0, "no result reaches a server that is away");

    // Between plays the drive follows the terminal, which finds the server gone at its next check.
    WaitForOnline(visit, shop.Terminal(), false, "the terminal to go offline");
    WaitForOnline(visit, drive, false, "the drive to follow the terminal offline");
    PhotographAttract(visit, drive, "offline");
    // Meanwhile the terminal's relay answers some requests from its own store, which tells nothing of the server.
    ExpectOfflineThroughout(visit, {&shop.Terminal(), &drive}, kServerAwayWatch,
                            "the terminal and the drive stay offline while the server is away");
    Visit::Expect(drive.Report().error == 0, "a server that is away is no error of the drive");

    shop.BringServerBack();
    shop.WaitFor(
        "the relay to deliver the result", [&] { return CountServerRequests(shop, kSavePath) > 0; }, kNetworkPatience);
    WaitForOnline(visit, drive, true, "the drive to be online again");
    PhotographAttract(visit, drive, "online-again");
    Visit::Expect(CountServerRequests(shop, kSavePath) == 1, "the result reaches the server once");
}

/// The terminal is switched off and, once the drive has said that it misses it, on again.
void BringTerminalBack(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    WaitForAttract(visit, drive, "the drive's attract");
    shop.WaitFor(
        "the drive to report the lost network", [&] { return drive.Report().error == kDisconnection; },
        kNetworkPatience);
    PhotographAttract(visit, drive, "disconnected", true);
    Visit::Expect(!drive.Report().isOnline, "the drive is offline without its terminal");

    HoldTerminal(shop);
    shop.SwitchOn(shop.Terminal(), Program::Probed);
    // Held, it stays at the last check of its start-up, which it reaches once it has found the drive on the link.
    visit.WaitForScreen(shop.Terminal(), "TerminalWaitCardRemoved");
    // A lost network stands, with its window, until the drive starts anew: the operator switches it off and on.
    const int since = drive.Report().frame;
    shop.WaitFor("the drive to go on for a while with the terminal back",
                 [&] { return drive.Report().frame > since + kFramesToStayFailed; });
    Visit::Expect(!drive.Report().isOnline && drive.Report().error == kDisconnection,
                  "the drive stays offline with its window until it is started anew");
    drive.SwitchOff();
    shop.SwitchOn(drive, Program::Probed);
    WaitForOnline(visit, drive, true, "the drive to be online once started anew with the terminal back");
    PhotographAttract(visit, drive, "terminal-back");
}

}  // namespace

void PlayOutage(Visit& visit) {
    PlayThroughServerOutage(visit);
    if (!visit.IsLong()) {
        // The terminal goes away between plays instead.
        visit.shop.Terminal().SwitchOff();
        BringTerminalBack(visit);
        return;
    }

    // The same card plays again, and the terminal goes away during the race. Its result has no relay to take it.
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    drive.ForgetShownScreens();
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kCardNumber));
    ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", kOwnCarTurns, "own-car");
    ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, "time-attack-again");
    RaceThroughOutage(visit, drive, [&] { shop.Terminal().SwitchOff(); });
    BringTerminalBack(visit);
    Visit::Expect(CountServerRequests(shop, kSavePath) == 1, "the result that no relay took never arrives");

    // And the cabinet plays on as before.
    drive.ForgetShownScreens();
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kCardNumber));
    ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", kOwnCarTurns, "own-car-after");
}

}  // namespace rig
