// The shop's network fails in the middle of a play. The game server goes away during a race: the play goes on, the
// terminal's relay keeps the result, the drive goes offline between plays, and once the server is back the result
// reaches it, once. Then the terminal goes away: the drive says that it has lost the network, and is online again
// once the terminal is back and the operator has started the drive anew.
#include <chrono>
#include <optional>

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
constexpr int kFramesToStayFailed = 30 * 60;          ///< Far longer than the drive's checks take to see a terminal.
constexpr std::chrono::seconds kHeartBeatPassage{3};  ///< For the terminal's heart beat to turn the drive's checks.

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

/// Watches the shop until its terminal has had the crowns or rankings from its relay, which always answers them itself,
/// and its heart beat has had time to reach the drive: the terminal's heart beat and the drive stay offline meanwhile.
void ExpectOfflineWhileTheRelayAnswers(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& drive = shop.Drive();
    const auto since = std::chrono::system_clock::now();
    const auto HasHadStandings = [&] {
        for (const EndedRequest& request : terminal.ReadRequests()) {
            if (request.end > since && request.status == 200 &&
                (request.name.ends_with("/crown_list") || request.name.ends_with("/ranking"))) {
                return true;
            }
        }
        return false;
    };
    std::string online;
    std::optional<std::chrono::steady_clock::time_point> end;
    shop.WaitFor(
        "the terminal to have the standings from its relay",
        [&] {
            if (online.empty() && terminal.Report().serverComm) {
                online = "the terminal's heart beat";
            } else if (online.empty() && drive.Report().isOnline) {
                online = "the drive";
            }
            if (!end && HasHadStandings()) {
                end = std::chrono::steady_clock::now() + kHeartBeatPassage;
            }
            return end && std::chrono::steady_clock::now() >= *end;
        },
        kNetworkPatience);
    Visit::Expect(online.empty(), "the shop stays offline while the server is away, where " + online + " went online");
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
    ExpectOfflineWhileTheRelayAnswers(visit);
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
