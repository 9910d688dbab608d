// Two drives of one shop race each other. The first player comes with a new card, buys a car, chooses the versus race
// and waits for a challenger; the second plays without a card, which keeps the visit short, and challenges it. Both
// choose the course together, race, see each other's car, come out of the race with the same winner and see the stars
// of the race: the card's counted, the guest's not.
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Protobuf/message.pb.h"
#include "rig/Scenarios/VersusSteps.h"

namespace rig {
namespace {

namespace pb = k529::protobuf;

constexpr int kVersusTurnsWithCard = 3;  ///< From the story, past the ghost battle and time attack.
constexpr std::uint32_t kCardNumber = 31;
constexpr int kFirstPlayerTurns = 2;  ///< In the run areas: from "any area" past the first to the second.
constexpr int kFirstPlayerArea = 1;   ///< The second of the play state's run areas.
constexpr int kMenuEntranceFrames = 60;
constexpr std::chrono::seconds kMenuPatience{300};

}  // namespace

void PlayVersus(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    SeatSecondDrive(second);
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
    ExpectNoLinksInPlay(first);
    ExpectNoLinksInPlay(second);
    visit.CheckPhotographs();
}

}  // namespace rig
