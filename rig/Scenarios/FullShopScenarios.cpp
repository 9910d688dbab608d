// A day's busy hour: the terminal and all four drive cabinets of a shop, a player at each drive. Three players choose
// the versus race and wait to be challenged; the fourth challenges them all. The four agree on the course and race
// each other; in the race the power of one drive is cut. The race is broken for the others: each leaves it for its
// choice of a mode without an error, and the terminal serves on. The three meet again, race to the goal and agree on
// their places.
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Protobuf/message.pb.h"
#include "rig/Scenarios/VersusSteps.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

namespace pb = k529::protobuf;

constexpr int kMenuEntranceFrames = 60;
constexpr int kTurnFrames = 20;   ///< Between two turns of the wheel, so that the menu sees each.
constexpr int kWaitTurns = 1;     ///< In the battle select: from racing those who wait to waiting too.
constexpr int kHoldFrames = 600;  ///< That a challenger holds the mode select for the others, well within its time.
constexpr std::chrono::seconds kMeetingPatience{600};
constexpr std::chrono::seconds kMenuPatience{300};
constexpr float kCutSeconds = 30.0f;  ///< Into the race, on the drive whose power is cut.
constexpr int kCutDrive = 2;          ///< The third drive of the shop.

bool IsShown(const std::string& screen) {
    return !screen.empty() && !screen.ends_with('~');
}

/// A player who comes to a drive, plays without a card and chooses the versus race: to wait there to be challenged,
/// or to challenge those who wait. Once a frame, from what the drive shows. A wait that runs out brings the player
/// back to the choice of a mode, where the versus race is chosen again.
class VersusArrival {
public:
    enum class Role { Waits, Challenges };

    VersusArrival(Visit& visit, Cabinet& drive, Role role)
        : m_visit(visit), m_drive(drive), m_role(role), m_impatience(drive) {}

    /// `mayStart`: the player may pay and begin; `mayChallenge`: all who are to be challenged wait.
    void Attend(bool mayStart, bool mayChallenge) {
        const std::string screen = m_drive.CurrentScreen();
        const int frame = m_drive.Report().frame;
        if (screen != m_screen) {
            m_screen = screen;
            m_since = frame;
            m_niTurns = 0;
            m_done = false;
        }
        if (screen.starts_with("Attract") && IsShown(screen)) {
            if (!m_isPaid && mayStart) {
                InsertGameCoins(m_drive);
                m_isPaid = true;
            }
            if (m_isPaid && m_impatience.IsTimeToPress()) {
                PressAccelerator(m_drive);
            }
            return;
        }
        if (!IsShown(screen) || m_done || frame < m_since + kMenuEntranceFrames) {
            return;
        }
        if (screen == "EntryCHECK_CARD") {
            Decide("guest", true);
        } else if (screen == "ModeSelect" && (m_role == Role::Waits || mayChallenge || frame > m_since + kHoldFrames)) {
            // A challenger who came to the battle select while another player chooses there would wait instead.
            TurnThenDecide(kVersusTurns, "versus");
        } else if (screen == "VersusBattleSelect" && m_role == Role::Waits) {
            TurnThenDecide(kWaitTurns, "wait");
        } else if (screen == "VersusBattleSelect" && mayChallenge) {
            Decide("challenge", true);
        } else if (screen == "VersusChallengeWait") {
            Decide("waiting", false);
        }
    }

    /// The play has been paid for already, as after a broken race.
    void SetPaid() { m_isPaid = true; }

private:
    void TurnThenDecide(int turns, const std::string& title) {
        if (m_niTurns < turns) {
            TurnWheel(m_drive, 1.0);
            ++m_niTurns;
            m_since = m_drive.Report().frame + kTurnFrames - kMenuEntranceFrames;
            return;
        }
        Decide(title, true);
    }

    /// Photographs the screen, the first time that it comes, and presses the accelerator if asked to.
    void Decide(const std::string& title, bool presses) {
        if (m_photographed.insert(m_screen).second) {
            m_visit.PhotographInTurn(m_drive, m_screen, title);
            m_visit.shop.WaitFor("the photograph of " + m_screen, [&] { return !m_drive.OwesPhotographs(); });
        }
        if (presses) {
            PressAccelerator(m_drive);
        }
        m_done = true;
    }

    Visit& m_visit;
    Cabinet& m_drive;
    const Role m_role;
    bool m_isPaid = false;
    Impatience m_impatience;
    std::set<std::string> m_photographed;
    std::string m_screen;
    int m_since = 0;  ///< The frame from which the screen counts as come in.
    int m_niTurns = 0;
    bool m_done = false;  ///< The screen has been decided.
};

bool IsInMatch(const Cabinet& drive) {
    const int state = drive.Report().versus.state;
    return state >= pb::ModeState_Vs_Join && state <= pb::ModeState_Vs_RaceEnd;
}

/// The drives' players come one after another and meet for a versus race: all but the last wait, and the last, once
/// they all wait, challenges them. The players then answer every versus menu until each drive loads the race. Answers
/// what each drive had agreed when it came to the race's settings.
std::vector<VersusReport> MeetForVersus(Visit& visit, const std::vector<Cabinet*>& drives, bool arePaid) {
    using Role = VersusArrival::Role;
    std::vector<VersusArrival> arrivals;
    for (Cabinet* drive : drives) {
        arrivals.emplace_back(visit, *drive, drive == drives.back() ? Role::Challenges : Role::Waits);
        if (arePaid) {
            arrivals.back().SetPaid();
        }
    }
    const auto IsWaiting = [](const Cabinet* drive) {
        return drive->CurrentScreen() == "VersusChallengeWait" &&
               drive->Report().versus.state == pb::ModeState_Vs_Allow;
    };
    visit.shop.WaitFor(
        "the drives' players to meet for a versus race",
        [&] {
            const bool allWait = std::all_of(drives.begin(), drives.end() - 1, IsWaiting);
            for (size_t seat = 0; seat < drives.size(); ++seat) {
                // Each player comes once the one before has chosen a mode, so that the waits overlap.
                const bool mayStart = seat == 0 || drives[seat - 1]->HasShown("ModeSelect");
                arrivals[seat].Attend(mayStart, allWait);
            }
            return std::ranges::all_of(drives, [](const Cabinet* drive) { return IsInMatch(*drive); });
        },
        kMeetingPatience);

    std::vector<MenuPlayerAt> players;
    std::vector<VersusReport> agreed(drives.size());
    for (Cabinet* drive : drives) {
        players.emplace_back(visit, *drive);
    }
    visit.shop.WaitFor(
        "every drive to load the versus race",
        [&] {
            for (size_t seat = 0; seat < drives.size(); ++seat) {
                players[seat].Attend();
                if (drives[seat]->Report().versus.state == pb::ModeState_Vs_Setting) {
                    agreed[seat] = drives[seat]->Report().versus;
                }
            }
            return std::ranges::all_of(drives, [](const Cabinet* drive) { return IsInVersusRace(*drive); });
        },
        kMenuPatience);
    return agreed;
}

/// Every drive counts all in its match, and all race from the same start at the same time of day with the same seed.
void ExpectOneMatch(const std::vector<Cabinet*>& drives, const std::vector<VersusReport>& agreed) {
    const int count = static_cast<int>(drives.size());
    for (size_t seat = 0; seat < drives.size(); ++seat) {
        const std::string name = drives[seat]->Name();
        for (const char* screen : {"VersusEntry", "VersusRunArea", "VersusStart", "VersusTimeOfDay", "VersusLineUp"}) {
            Visit::Expect(drives[seat]->HasShown(screen), "the " + name + " shows " + screen);
        }
        const VersusReport& own = agreed[seat];
        Visit::Expect(own.joined == count, "the " + name + " counts " + std::to_string(count) + " in its match, not " +
                                               std::to_string(own.joined));
        Visit::Expect(own.startRamp >= 0 && own.startRamp == agreed[0].startRamp && own.runArea == agreed[0].runArea,
                      "the " + name + " starts from ramp " + std::to_string(agreed[0].startRamp) + ", not " +
                          std::to_string(own.startRamp));
        Visit::Expect(own.timezone == agreed[0].timezone && own.randomSeed == agreed[0].randomSeed,
                      "the " + name + " races at the time of day and with the seed of the others");
    }
}

}  // namespace

void PlayFullShop(Visit& visit) {
    Shop& shop = visit.shop;
    std::vector<Cabinet*> drives;
    for (int index = 0; index < shop.CountDrives(); ++index) {
        drives.push_back(&shop.Drive(index));
        // Each drive of a shop has its own seat, set in its test mode.
        Sys::Setting::SettingData seat;
        seat.mPcbId = index;
        Visit::Expect(tools::WriteSavedSettings(drives.back()->Directory(), seat),
                      "the " + drives.back()->Name() + "'s settings can be saved");
    }
    OpenShop(visit);

    // Four meet and race; the power of one is cut in the race.
    ExpectOneMatch(drives, MeetForVersus(visit, drives, false));
    std::vector<VersusSeat> seats;
    for (Cabinet* drive : drives) {
        seats.emplace_back(*drive);
    }
    VersusSeat& cut = seats[kCutDrive];
    std::optional<std::chrono::steady_clock::time_point> cutAt;
    std::optional<int> terminalFrameAtCut;
    DriveVersusSeats(visit, seats, [&] {
        if (cutAt || cut.raceTime < kCutSeconds) {
            return;
        }
        for (const VersusSeat& seat : seats) {
            const std::string name = seat.drive.Name();
            Visit::Expect(seat.mostRacers == std::ssize(seats), "the " + name + "'s race holds every player's car");
            Visit::Expect(seat.moved == std::ssize(seats), "every car drives on as the " + name + " shows them");
        }
        cut.drive.CutPower();
        cutAt = std::chrono::steady_clock::now();
        terminalFrameAtCut = shop.Terminal().Report().frame;
        for (VersusSeat& seat : seats) {
            seat.drive.ForgetShownScreens();
        }
    });
    Visit::Expect(cutAt.has_value(), "the power of the " + cut.drive.Name() + " is cut in the race");
    const auto leftAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - *cutAt).count();
    std::cout << "The others left the broken race " << static_cast<int>(leftAfter) << " s after the cut.\n";

    // The others come back to their choice of a mode, as from a race whose link has broken, with no error shown.
    std::vector<Cabinet*> others;
    for (Cabinet* drive : drives) {
        if (drive != &cut.drive) {
            others.push_back(drive);
        }
    }
    for (Cabinet* drive : others) {
        visit.WaitForScreen(*drive, "ModeSelect");
        Visit::Expect(!drive->HasShown("RaceGoal") && !drive->HasShown("VersusStars"),
                      "the " + drive->Name() + " leaves the broken race without a goal or stars");
    }
    Cabinet& terminal = shop.Terminal();
    Visit::Expect(terminal.IsOn() && terminal.Report().error == 0 && terminal.Report().frame > *terminalFrameAtCut,
                  "the terminal serves on, without an error");

    // The three meet again and race to the goal: one winner, and a place for each.
    ExpectOneMatch(others, MeetForVersus(visit, others, true));
    std::vector<VersusSeat> rematch;
    for (Cabinet* drive : others) {
        rematch.emplace_back(*drive);
    }
    DriveVersusSeats(visit, rematch);
    std::set<int> places;
    for (const VersusSeat& seat : rematch) {
        const std::string name = seat.drive.Name();
        Visit::Expect(seat.drive.HasShown("RaceGoal"), "the " + name + " reaches the goal");
        Visit::Expect(seat.mostRacers == std::ssize(rematch), "the " + name + "'s race holds the three cars");
        places.insert(seat.rank);
    }
    Visit::Expect(places == std::set<int>{0, 1, 2}, "the drives give the three places 0, 1 and 2 among themselves");
    // Each sees the race's stars, photographed once they have come in.
    std::map<const Cabinet*, int> starsSince;  ///< The frame in which the stars came.
    std::set<const Cabinet*> starsShown;
    visit.shop.WaitFor(
        "the race's stars on the three drives",
        [&] {
            for (Cabinet* drive : others) {
                if (drive->CurrentScreen() != "VersusStars") {
                    continue;
                }
                const int frame = drive->Report().frame;
                const int since = starsSince.try_emplace(drive, frame).first->second;
                if (frame > since + kMenuEntranceFrames && starsShown.insert(drive).second) {
                    visit.PhotographInTurn(*drive, "VersusStars", "stars");
                }
            }
            return starsShown.size() == others.size();
        },
        kMenuPatience);
    Visit::Expect(terminal.IsOn() && terminal.Report().error == 0, "the terminal is still there");
    visit.CheckPhotographs();
}

}  // namespace rig
