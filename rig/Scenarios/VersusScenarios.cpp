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
constexpr std::chrono::seconds kRacePatience{900};
constexpr float kRunPhotographSeconds = 20.0f;
constexpr float kMovedMetres = 50.0f;  ///< Further than a car creeps at the start.
constexpr std::chrono::seconds kMenuPatience{300};

bool IsInVersusRace(const Cabinet& drive) {
    return drive.Report().mode == Mode::kModeVersusRace;
}

bool IsRacer(float restDistance) {
    return restDistance < std::numeric_limits<float>::max() / 2;
}

/// The racers that a drive's race holds.
int CountRacers(const RaceReport& race) {
    return static_cast<int>(std::ranges::count_if(race.restDistance, IsRacer));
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

/// Both drivers at their wheels from the loading to the end of the race, each from what its own cabinet shows. Each
/// must see both cars drive on, and the two drives must give the race one winner.
void DriveBothRaces(Visit& visit, Cabinet& first, Cabinet& second) {
    struct Seat {
        explicit Seat(Cabinet& cabinet) : drive(cabinet) {}

        Cabinet& drive;
        Driver driver;
        bool countDownPhotographed = false;
        bool runPhotographed = false;
        bool sawRival = false;
        std::array<float, 4> startDistance{};  ///< Of each racer, at the first frame of the run.
        int moved = 0;                         ///< Racers that have driven on, as this drive shows them.
        int rank = -1;                         ///< As the race left it.
    };
    Seat seats[] = {Seat(first), Seat(second)};
    visit.shop.WaitFor(
        "the versus race to end on both drives",
        [&] {
            bool racing = false;
            for (Seat& seat : seats) {
                const ProbeReport& report = seat.drive.Report();
                const auto io = seat.drive.Hardware().Io();
                if (!IsInVersusRace(seat.drive)) {
                    io->Move(Sys::Device::kAnalogAccel, 0.0);
                    if (seat.rank < 0) {
                        seat.rank = report.raceRank;
                    }
                    continue;
                }
                racing = true;
                if (report.race.isRacing) {
                    const rk::SSeqInput controls = seat.driver.Drive(report.race.view, report.frame);
                    io->Move(Sys::Device::kAnalogWheel, controls.fSteer);
                    io->Move(Sys::Device::kAnalogAccel, controls.fAccel);
                    io->Move(Sys::Device::kAnalogBrake, controls.fBrake);
                } else {
                    // Past the goal, a tap of the accelerator now and then closes what the race shows.
                    io->Move(Sys::Device::kAnalogAccel, report.frame / 10 % 2 == 1 ? 1.0 : 0.0);
                }
                const std::string screen = seat.drive.CurrentScreen();
                if (!seat.countDownPhotographed && screen == "RaceCountDown" && report.race.countDown < 2.0f) {
                    visit.PhotographInTurn(seat.drive, "RaceCountDown", "count-down");
                    seat.countDownPhotographed = true;
                }
                if (screen == "RaceRun") {
                    const std::array<float, 4>& distances = report.race.restDistance;
                    seat.sawRival = seat.sawRival || CountRacers(report.race) >= 2;
                    if (seat.startDistance[0] == 0.0f) {
                        seat.startDistance = distances;
                    }
                    int moved = 0;
                    for (size_t car = 0; car < distances.size(); ++car) {
                        moved += IsRacer(distances[car]) && seat.startDistance[car] - distances[car] > kMovedMetres;
                    }
                    seat.moved = std::max(seat.moved, moved);
                    if (!seat.runPhotographed && report.race.raceTime > kRunPhotographSeconds) {
                        visit.PhotographInTurn(seat.drive, "RaceRun", "race");
                        seat.runPhotographed = true;
                    }
                }
                if (const int error = report.error; error != 0) {
                    throw std::runtime_error("error " + std::to_string(error) + " came during the race on the " +
                                             seat.drive.Name());
                }
            }
            return !racing;
        },
        kRacePatience);
    for (const Seat& seat : seats) {
        Visit::Expect(seat.runPhotographed, "the " + seat.drive.Name() + " ran the race");
        Visit::Expect(seat.sawRival, "the " + seat.drive.Name() + "'s race holds the other player's car");
        Visit::Expect(seat.moved >= 2, "both cars drive on as the " + seat.drive.Name() + " shows them");
    }
    const int firstRank = seats[0].rank;
    const int secondRank = seats[1].rank;
    Visit::Expect(
        (firstRank == 0) != (secondRank == 0) && firstRank + secondRank == 1,
        "one winner: the drives hold the places " + std::to_string(firstRank) + " and " + std::to_string(secondRank));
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

    DriveBothRaces(visit, first, second);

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
