// Two drives of one shop race each other. The first player comes with a new card, buys a car, chooses the versus race
// and waits for a challenger; the second plays without a card, which keeps the visit short, and challenges it. Both
// choose the course together, race, see each other's car, come out of the race with the same winner and see the stars
// of the race: the card's counted, the guest's not.
#include <algorithm>
#include <array>
#include <limits>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Protobuf/message.pb.h"
#include "rig/Scenarios/PlaySteps.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

namespace pb = k529::protobuf;

constexpr int kVersusTurns = 2;          ///< From the story, in the mode select without a card.
constexpr int kVersusTurnsWithCard = 3;  ///< From the story, past the ghost battle and time attack.
constexpr std::uint32_t kCardNumber = 31;
constexpr int kFirstPlayerTurns = 2;  ///< In the run areas: from "any area" past the first to the second.
constexpr int kFirstPlayerArea = 1;   ///< The second of the play state's run areas.
constexpr int kTurnFrames = 20;       ///< Between two turns of the wheel, so that the menu sees each.
constexpr int kMenuEntranceFrames = 60;
constexpr int kStartEntranceFrames = 240;  ///< The start's lamp runs along the area's starts before it stops.
constexpr std::chrono::seconds kMenuPatience{300};

bool IsInVersusRace(const Cabinet& drive) {
    return drive.Report().mode == Mode::kModeVersusRace;
}

/// A player at the screen: the photograph once it has come in, then the accelerator, or the wheel first.
class MenuPlayerAt {
public:
    MenuPlayerAt(Visit& visit, Cabinet& drive) : m_visit(visit), m_drive(drive) {}

    /// Once a frame. Turns the wheel `turns` times on the screen before deciding it.
    void Attend(const std::string& screenToTurn = {}, int turns = 0) {
        const std::string screen = m_drive.CurrentScreen();
        const int frame = m_drive.Report().frame;
        if (screen != m_screen) {
            m_screen = screen;
            m_since = frame;
            m_niTurns = 0;
            m_done = false;
        }
        const bool isShown = screen.starts_with("Versus") && !screen.ends_with('~');
        const int entrance = screen == "VersusStart" ? kStartEntranceFrames : kMenuEntranceFrames;
        if (!isShown || m_done || frame < m_since + entrance) {
            return;
        }
        if (screen == screenToTurn && m_niTurns < turns) {
            TurnWheel(m_drive, 1.0);
            ++m_niTurns;
            m_since = frame + kTurnFrames - kMenuEntranceFrames;
            return;
        }
        m_visit.PhotographInTurn(m_drive, screen, screen);
        m_visit.shop.WaitFor("the photograph of " + screen, [&] { return !m_drive.OwesPhotographs(); });
        if (screen != "VersusEntry" && screen != "VersusChallengeWait") {
            PressAccelerator(m_drive);
        }
        m_done = true;
    }

private:
    Visit& m_visit;
    Cabinet& m_drive;
    std::string m_screen;
    int m_since = 0;      ///< The frame from which the screen counts as come in.
    int m_niTurns = 0;    ///< Of the wheel, on this screen.
    bool m_done = false;  ///< Photographed, and decided.
};

/// A coin during the attract, and the accelerator where the attract and the card's screen ask for it.
void StartPlayWithoutCard(Visit& visit, Cabinet& drive) {
    visit.shop.WaitFor("the " + drive.Name() + " to show its attract", [&] {
        return drive.CurrentScreen().starts_with("Attract") && !drive.CurrentScreen().ends_with('~');
    });
    InsertGameCoins(drive);
    Impatience impatience;
    visit.shop.WaitFor("the " + drive.Name() + " to ask for a card", [&] {
        if (drive.CurrentScreen().starts_with("Attract") && impatience.IsTimeToPress()) {
            PressAccelerator(drive);
        }
        return drive.HasShown("EntryCHECK_CARD");
    });
    WaitForScreenToComeIn(visit, drive, "EntryCHECK_CARD");
    visit.PhotographInTurn(drive, "EntryCHECK_CARD", "card");
    visit.shop.WaitFor("the photograph of the card's screen", [&] { return !drive.OwesPhotographs(); });
    PressAccelerator(drive);
}

}  // namespace

void PlayVersus(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    // Each drive of a shop has its seat, set in its test mode: the second is the shop's second drive.
    Sys::Setting::SettingData seat;
    seat.mPcbId = 1;
    Visit::Expect(tools::WriteSavedSettings(second.Directory(), seat), "the second drive's settings can be saved");
    OpenShop(visit);

    // The first player buys a car for a new card, chooses the versus race and, with nobody to challenge, waits to be
    // challenged.
    StartPlayWithCard(visit, first, "AttractTitle", MakeIcCard(kCardNumber));
    BuyNewCar(visit, first);
    ChooseAtTheWheel(visit, first, "ModeSelect", kVersusTurnsWithCard, "versus");
    WaitForScreenToComeIn(visit, first, "VersusBattleSelect");
    visit.PhotographInTurn(first, "VersusBattleSelect", "nobody-to-challenge");
    shop.WaitFor("the photograph of the empty battle select", [&] { return !first.OwesPhotographs(); });
    PressAccelerator(first);
    WaitForScreenToComeIn(visit, first, "VersusChallengeWait");
    visit.PhotographInTurn(first, "VersusChallengeWait", "waiting");

    // The second player chooses the versus race too, and finds the first.
    StartPlayWithoutCard(visit, second);
    ChooseAtTheWheel(visit, second, "ModeSelect", kVersusTurns, "versus");
    WaitForScreenToComeIn(visit, second, "VersusBattleSelect");
    visit.PhotographInTurn(second, "VersusBattleSelect", "challenger");
    shop.WaitFor("the photograph of the battle select", [&] { return !second.OwesPhotographs(); });
    Visit::Expect(first.CurrentScreen().starts_with("VersusChallengeWait"), "the first player still waits");
    PressAccelerator(second);

    // The challenge interrupts the first player's wait.
    visit.PhotographInTurn(first, "VersusChallenger", "challenger-comes");
    visit.WaitForScreen(first, "VersusChallenger");

    // Both choose the course: the first player one area, the second any; each decides every screen.
    MenuPlayerAt firstPlayer(visit, first);
    MenuPlayerAt secondPlayer(visit, second);
    VersusReport agreedFirst;
    VersusReport agreedSecond;
    shop.WaitFor(
        "both drives to load the versus race",
        [&] {
            firstPlayer.Attend("VersusRunArea", kFirstPlayerTurns);
            secondPlayer.Attend();
            for (auto [drive, agreed] : {std::pair{&first, &agreedFirst}, std::pair{&second, &agreedSecond}}) {
                if (drive->Report().versus.state == pb::ModeState_Vs_Setting) {
                    *agreed = drive->Report().versus;
                }
            }
            return IsInVersusRace(first) && IsInVersusRace(second);
        },
        kMenuPatience);
    for (const char* screen : {"VersusEntry", "VersusRunArea", "VersusStart", "VersusTimeOfDay", "VersusLineUp"}) {
        Visit::Expect(first.HasShown(screen) && second.HasShown(screen), std::string("both drives show ") + screen);
    }
    Visit::Expect(agreedFirst.startRamp >= 0 && agreedFirst.startRamp == agreedSecond.startRamp,
                  "both drives start from ramp " + std::to_string(agreedFirst.startRamp) + ", not " +
                      std::to_string(agreedSecond.startRamp));
    Visit::Expect(agreedFirst.runArea == kFirstPlayerArea && agreedSecond.runArea == kFirstPlayerArea,
                  "the area that one player chose, and the other left open, is raced");
    Visit::Expect(agreedFirst.timezone == agreedSecond.timezone && agreedFirst.randomSeed == agreedSecond.randomSeed,
                  "both drives race at the same time of day with the same seed");
    Visit::Expect(agreedFirst.joined == 2 && agreedSecond.joined == 2, "both drives count two in their match");

    DriveVersusRace(visit, first, second);

    // Left alone, each play comes out of the versus race: the winner may stay on to a new mode select, and a play that
    // does not go on ends at the game over.
    struct Seat {
        Cabinet* drive;
        std::string screen;
        int since = 0;  ///< The frame in which the screen came.
        bool isPhotographed = true;
        bool isOut = false;
    };
    Seat seats[] = {{&first}, {&second}};
    shop.WaitFor(
        "both plays to come out of the versus race",
        [&] {
            for (Seat& seat : seats) {
                const std::string screen = seat.drive->CurrentScreen();
                const int frame = seat.drive->Report().frame;
                if (screen != seat.screen) {
                    seat = {seat.drive, screen, frame, false, seat.isOut};
                }
                seat.isOut =
                    seat.isOut || seat.drive->Report().mode == Mode::kModeAttract || screen.starts_with("ModeSelect");
                // The race's own last screens can pass before a photograph of them is taken.
                const bool isShown =
                    !screen.empty() && !screen.ends_with('~') && seat.drive->Report().mode == Mode::kModeDriveMenu;
                if (!seat.isOut && isShown && !seat.isPhotographed && frame > seat.since + kMenuEntranceFrames) {
                    visit.PhotographInTurn(*seat.drive, screen, screen);
                    seat.isPhotographed = true;
                }
            }
            return seats[0].isOut && seats[1].isOut;
        },
        kMenuPatience);
    Visit::Expect(first.HasShown("VersusStars") && second.HasShown("VersusStars"), "both drives show the race's stars");
    visit.CheckPhotographs();
}

}  // namespace rig
