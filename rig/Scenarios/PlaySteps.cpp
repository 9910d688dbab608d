#include "rig/Scenarios/PlaySteps.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/Records/CreditRecord.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

/// A play that is one time-attack race, and after it back to the attract.
constexpr const char* kTimeAttackFlowScript =
    "# A play that is one time-attack race.\n"
    "label,lbl_start\n"
    "setNextMode,GAME_MODE_RACETIMEATTACK,lbl_start,lbl_after_race\n"
    "label,lbl_after_race\n"
    "label,lbl_noinitnextmode_end\n"
    "endScript\n";

constexpr std::chrono::seconds kPurchasePatience{240};
constexpr std::chrono::seconds kRacePatience{900};
constexpr std::chrono::milliseconds kPressLength{150};
constexpr int kPressFrames = 9;  ///< Of the game's that a press is held at least: kPressLength at 60 Hz.
constexpr std::chrono::milliseconds kHoldLook{2};    ///< Between two looks at the frames of a press.
constexpr float kCountDownPhotographSeconds = 2.0f;  ///< Left of the count-down.
constexpr float kRunPhotographSeconds = 25.0f;       ///< Into the race.
constexpr int kResultEntranceFrames = 90;            ///< The result's movie has come in.
constexpr int kPurchaseEntranceFrames = 90;          ///< Textures unchanged this long: a purchase screen is in.
constexpr int kMenuEntranceFrames = 60;              ///< A menu screen has come in, or answered a press.
constexpr int kTapFrames = 10;                       ///< A press of the accelerator, and then a release.
constexpr float kVersusRunPhotographSeconds = 20.0f;
constexpr float kMovedMillimetres = 50.0f * 1000.0f;  ///< Further than a car creeps at the start.

bool IsRacer(float restDistance) {
    return restDistance < std::numeric_limits<float>::max() / 2;
}

/// The racers that a drive's race holds.
int CountRacers(const RaceReport& race) {
    return static_cast<int>(std::ranges::count_if(race.restDistance, IsRacer));
}

void LetGo(Cabinet& drive) {
    const auto io = drive.Hardware().Io();
    io->Move(Sys::Device::kAnalogWheel, 0.0);
    io->Move(Sys::Device::kAnalogAccel, 0.0);
    io->Move(Sys::Device::kAnalogBrake, 0.0);
}

}  // namespace

void OpenShop(Visit& visit, const std::string& extraSettings) {
    Shop& shop = visit.shop;
    HoldTerminal(shop);
    shop.SwitchOn(shop.Terminal(), Program::Probed);
    for (int drive = 0; drive < shop.CountDrives(); ++drive) {
        shop.SwitchOn(shop.Drive(drive), Program::Probed, extraSettings);
    }
}

void SeatSecondDrive(Cabinet& second) {
    Sys::Setting::SettingData seat;
    seat.mPcbId = 1;
    Visit::Expect(tools::WriteSavedSettings(second.Directory(), seat), "the second drive's settings can be saved");
}

void ReplaceData(Cabinet& cabinet, const std::string& path, const std::string& text) {
    const std::filesystem::path file = cabinet.Directory() / path;
    std::filesystem::remove(file);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void PlayOnlyTimeAttack(Cabinet& drive) {
    ReplaceData(drive, "data/MENU/Script/game_flow.txt", kTimeAttackFlowScript);
}

void InsertGameCoins(Cabinet& drive) {
    const Mode::CreditRecord prices;
    for (int coin = 0; coin < prices.gameCost; ++coin) {
        Visit::Expect(drive.Hardware().Io()->InsertCoin(), "the coin acceptor takes a coin");
    }
}

namespace {

/// Holds the axis at `value` for a player's press, and on a probed cabinet also until the game has begun kPressFrames
/// frames with it: on a busy machine a frame can take longer than the press, and a press that begins and ends between
/// two of the game's looks at its controls is never seen. A game that begins no more frames is reported once the
/// shop's patience has run out, with the axis let go.
void HoldAxis(Cabinet& drive, Sys::Device::AnalogInput axis, double value) {
    drive.Attend();
    int frame = drive.Report().frame;
    int framesHeld = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto pressEnd = start + drive.InFrames(kPressLength);
    drive.Hardware().Io()->Move(axis, value);
    while (std::chrono::steady_clock::now() < pressEnd ||
           (framesHeld < kPressFrames && drive.IsProbed() && drive.IsOn())) {
        if (std::chrono::steady_clock::now() - start > Shop::kPatience) {
            drive.Hardware().Io()->Move(axis, 0.0);
            throw std::runtime_error("the " + drive.Name() + " began " + std::to_string(framesHeld) + " of the " +
                                     std::to_string(kPressFrames) + " frames of a press in " +
                                     std::to_string(Shop::kPatience.count()) + " s");
        }
        std::this_thread::sleep_for(kHoldLook);
        drive.Attend();
        // A game that was started again counts its frames from nought.
        framesHeld += std::max(drive.Report().frame - frame, 0);
        frame = drive.Report().frame;
    }
    drive.Hardware().Io()->Move(axis, 0.0);
}

}  // namespace

void PressAccelerator(Cabinet& drive) {
    HoldAxis(drive, Sys::Device::kAnalogAccel, 1.0);
}

void TurnWheel(Cabinet& drive, double side) {
    HoldAxis(drive, Sys::Device::kAnalogWheel, side);
}

bool Impatience::IsTimeToPress() {
    const auto now = std::chrono::steady_clock::now();
    if (now - m_last < m_interval) {
        return false;
    }
    m_last = now;
    return true;
}

void ComeToTheCardScreen(Visit& visit, Cabinet& drive, const std::string& coinScreen) {
    visit.shop.WaitFor("the " + drive.Name() + " to show " + coinScreen, [&] {
        drive.Attend();
        return drive.CurrentScreen() == coinScreen;
    });
    InsertGameCoins(drive);
    visit.PhotographInTurn(drive, "EntryCHECK_CARD", "card");
    // Where the attract asks for the accelerator to start, the player presses it.
    Impatience impatience(drive);
    visit.shop.WaitFor("the " + drive.Name() + " to ask for a card", [&] {
        drive.Attend();
        if (drive.CurrentScreen().starts_with("Attract") && impatience.IsTimeToPress()) {
            PressAccelerator(drive);
        }
        return drive.HasShown("EntryCHECK_CARD");
    });
}

void StartPlayWithCard(Visit& visit, Cabinet& drive, const std::string& coinScreen, const IcCard& card) {
    ComeToTheCardScreen(visit, drive, coinScreen);
    drive.Hardware().Reader()->Present(card);
}

namespace {

/// On the name keyboard: the wheel one key to the left, from the first key round to the last of the top row's
/// line, the lever down to END below it, and the accelerator on END. With nothing typed, END takes the standard name.
void ChooseNameEnd(Visit& visit, Cabinet& drive) {
    constexpr const char* kNameScreen = "EntrySEL_CARNAME";
    WaitForScreenToComeIn(visit, drive, kNameScreen);
    visit.shop.WaitFor("the photograph of the name", [&] { return !drive.OwesPhotographs(); });
    TurnWheel(drive, -1.0);
    WaitForScreenToComeIn(visit, drive, kNameScreen);
    drive.Hardware().Io()->Tap(Sys::Device::kSwitchLeverDown);
    WaitForScreenToComeIn(visit, drive, kNameScreen);
    PressAccelerator(drive);
}

}  // namespace

void BuyNewCar(Visit& visit, Cabinet& drive, std::optional<NamePlayer> namePlayer) {
    // A card that the server does not know has no cars: the purchase follows. The player decides each screen once it
    // has come in. Its movies, and the car model screen's ring of cars, load a few textures a frame for as long as the
    // machine takes, and then fade in: a screen counts as in once its textures have stood still for a while.
    constexpr std::pair<const char*, const char*> kScreens[] = {
        {"EntryBuyMaker", "maker"},
        {"EntryBuyType", "type"},
        {"EntryBuyColor", "colour"},
        {"EntryBuyTransmission", "transmission"},
    };
    visit.WaitForScreen(drive, "EntryBuyMaker");
    std::string screen;
    TextureReport textures;
    int stillSince = 0;
    std::set<std::string> photographed;
    Impatience impatience(drive);
    visit.shop.WaitFor(
        "the purchase to reach the name",
        [&] {
            drive.Attend();
            if (drive.CurrentScreen() != screen || drive.Report().textures != textures) {
                screen = drive.CurrentScreen();
                textures = drive.Report().textures;
                stillSince = drive.Report().frame;
            }
            const bool hasComeIn = drive.Report().frame > stillSince + kPurchaseEntranceFrames;
            for (const auto& [name, title] : kScreens) {
                if (hasComeIn && screen == name && photographed.insert(screen).second) {
                    visit.PhotographInTurn(drive, screen, title);
                }
            }
            if (photographed.contains(screen) && impatience.IsTimeToPress()) {
                PressAccelerator(drive);
            }
            return screen == "EntrySEL_CARNAME";
        },
        kPurchasePatience);
    for (const auto& [name, title] : kScreens) {
        Visit::Expect(drive.HasShown(name), std::string("the purchase shows ") + name);
    }

    // Left alone, or ended at once, the name becomes the standard one, and the new car is registered and shown.
    visit.PhotographInTurn(drive, "EntrySEL_CARNAME", "name");
    if (namePlayer.value_or(visit.IsLong() ? NamePlayer::LeavesAlone : NamePlayer::ChoosesEnd) ==
        NamePlayer::ChoosesEnd) {
        ChooseNameEnd(visit, drive);
    }
    visit.PhotographInTurn(drive, "EntryADDCAR_END", "new-car");
    visit.WaitForScreen(drive, "EntryADDCAR_END");
    visit.shop.WaitFor("the play to go on past the entry", [&] {
        drive.Attend();
        return !drive.CurrentScreen().starts_with("Entry");
    });
}

void LeaveCarInformation(Visit& visit, Cabinet& drive) {
    constexpr const char* kFirstPage = "EntryINF_PAGE01";
    WaitForScreenToComeIn(visit, drive, kFirstPage);
    PressAccelerator(drive);
    visit.shop.WaitFor("the " + drive.Name() + " to leave the car's information", [&] {
        drive.Attend();
        return !drive.CurrentScreen().starts_with("EntryINF_");
    });
}

void WaitForScreenToComeIn(Visit& visit, Cabinet& drive, const std::string& screen) {
    visit.WaitForScreen(drive, screen);
    const int since = drive.Report().frame;
    visit.shop.WaitFor("the " + screen + " to come in on the " + drive.Name(), [&] {
        if (drive.CurrentScreen() != screen) {
            throw std::runtime_error("the " + drive.Name() + " left " + screen + " for " + drive.CurrentScreen());
        }
        return drive.Report().frame > since + kMenuEntranceFrames;
    });
}

void ChooseAtTheWheel(Visit& visit, Cabinet& drive, const std::string& screen, int turns, const std::string& title) {
    WaitForScreenToComeIn(visit, drive, screen);
    for (int turn = 0; turn < turns; ++turn) {
        TurnWheel(drive, 1.0);
        WaitForScreenToComeIn(visit, drive, screen);
    }
    visit.PhotographInTurn(drive, screen, title);
    visit.shop.WaitFor("the photograph of " + screen, [&] { return !drive.OwesPhotographs(); });
    PressAccelerator(drive);
    visit.shop.WaitFor("the " + drive.Name() + " to leave " + screen, [&] {
        drive.Attend();
        return drive.CurrentScreen() != screen;
    });
}

void WalkMenus(Visit& visit, Cabinet& drive, const std::string& what, const std::function<bool()>& done,
               std::chrono::seconds patience, MenuPlayer player, MenuPictures pictures) {
    // Each screen once it has come in, and again after each press, since one sub-menu shows several screens.
    constexpr int kMostPhotographs = 4;  ///< Of one screen.
    std::map<std::string, int> photographs;
    std::string screen;
    std::string photographed;  ///< The screen whose photograph was asked for last.
    int steadySince = 0;
    bool isSeen = true;  ///< Photographed, or without pictures come in, since the screen began or was last pressed.
    Impatience impatience(drive);
    visit.shop.WaitFor(
        what + " on the " + drive.Name(),
        [&] {
            drive.Attend();
            const int frame = drive.Report().frame;
            if (drive.CurrentScreen() != screen) {
                // A screen that ends by itself can go before the probe has taken the photograph asked for it.
                if (screen == photographed) {
                    drive.WithdrawPhotograph(screen);
                }
                screen = drive.CurrentScreen();
                steadySince = frame;
                isSeen = false;
            }
            // A screen that is still coming in has a "~" after its name.
            const bool isShown = !screen.empty() && !screen.ends_with('~');
            if (isShown && !isSeen && frame > steadySince + kMenuEntranceFrames) {
                if (pictures == MenuPictures::None) {
                    isSeen = true;
                } else if (photographs[screen]++ < kMostPhotographs) {
                    visit.PhotographInTurn(drive, screen, screen);
                    photographed = screen;
                    isSeen = true;
                }
            }
            if (player == MenuPlayer::Presses && isSeen && impatience.IsTimeToPress()) {
                PressAccelerator(drive);
                steadySince = drive.Report().frame;
                isSeen = false;
            }
            return done();
        },
        patience);
}

RaceRun DriveRace(Visit& visit, Cabinet& drive, const std::function<void()>& eachFrame, const DrivingStyle& style) {
    Driver driver(style);
    RaceRun run;
    const auto DriveOneFrame = [&] {
        const ProbeReport& report = drive.Report();
        if (report.race.isRacing) {
            const rk::SSeqInput controls = driver.Drive(report.race.view, report.frame);
            const auto io = drive.Hardware().Io();
            io->Steer(controls.fSteer);
            io->Move(Sys::Device::kAnalogAccel, controls.fAccel);
            io->Move(Sys::Device::kAnalogBrake, controls.fBrake);
        }
        const auto command = drive.Hardware().Wheel()->GetLastCommand();
        run.forceCommands += command.strengthA != 0 || command.strengthB != 0 || command.torque != 0;
        if (eachFrame) {
            eachFrame();
        }
    };
    bool countDownPhotographed = false;
    visit.shop.WaitFor("the race to start on the " + drive.Name(), [&] {
        DriveOneFrame();
        if (!countDownPhotographed && drive.CurrentScreen() == "RaceCountDown" &&
            drive.Report().race.countDown < kCountDownPhotographSeconds) {
            visit.PhotographInTurn(drive, "RaceCountDown", "count-down");
            countDownPhotographed = true;
        }
        return drive.HasShown("RaceRun");
    });
    bool runPhotographed = false;
    visit.shop.WaitFor(
        "the race to reach the goal on the " + drive.Name(),
        [&] {
            DriveOneFrame();
            if (!runPhotographed && drive.Report().race.raceTime > kRunPhotographSeconds) {
                visit.PhotographInTurn(drive, "RaceRun", "race");
                runPhotographed = true;
            }
            if (const int error = drive.Report().error; error != 0) {
                throw std::runtime_error("error " + std::to_string(error) + " came during the race");
            }
            // A race that is over without its goal will not reach it any more.
            const auto state = static_cast<rk::ERaceState>(drive.Report().race.state);
            if (drive.Report().race.isRacing && (state == rk::ERaceState::TimeUp || state == rk::ERaceState::Retire ||
                                                 state == rk::ERaceState::Defeat)) {
                constexpr float kMillimetresPerMetre = 1000.0f;
                const int metres = static_cast<int>(drive.Report().race.restDistance[0] / kMillimetresPerMetre);
                throw std::runtime_error("the race on the " + drive.Name() + " ended " + std::to_string(metres) +
                                         " m short of its goal");
            }
            return drive.HasShown("RaceGoal");
        },
        kRacePatience);
    run.goalTime = drive.Report().race.raceTime;
    visit.PhotographInTurn(drive, "RaceGoal", "goal");
    LetGo(drive);
    return run;
}

float CloseResult(Visit& visit, Cabinet& drive) {
    LetGo(drive);
    visit.WaitForScreen(drive, "RaceResult");
    const int resultFrame = drive.Report().frame;
    visit.shop.WaitFor("the result's entrance",
                       [&] { return drive.Report().frame > resultFrame + kResultEntranceFrames; });
    visit.PhotographInTurn(drive, "RaceResult", "result");

    // A tap of the accelerator closes the result: pressed and released by turns, until the race has been left.
    const int raceMode = drive.Report().mode;
    visit.shop.WaitFor("the result to close at the accelerator", [&] {
        const bool pressed = drive.Report().frame / kTapFrames % 2 == 1;
        drive.Hardware().Io()->Move(Sys::Device::kAnalogAccel, pressed ? 1.0 : 0.0);
        return drive.Report().mode != raceMode && drive.Report().clearTime > 0.0f;
    });
    drive.Hardware().Io()->Move(Sys::Device::kAnalogAccel, 0.0);
    return drive.Report().clearTime;
}

void DriveVersusSeats(Visit& visit, std::span<VersusSeat> seats, const std::function<void()>& eachFrame) {
    visit.shop.WaitFor(
        "the versus race to end on every drive",
        [&] {
            bool racing = false;
            for (VersusSeat& seat : seats) {
                if (!seat.drive.IsOn()) {
                    continue;
                }
                const ProbeReport& report = seat.drive.Report();
                const auto io = seat.drive.Hardware().Io();
                if (report.mode != Mode::kModeVersusRace) {
                    io->Move(Sys::Device::kAnalogAccel, 0.0);
                    if (seat.rank < 0) {
                        seat.rank = report.raceRank;
                    }
                    continue;
                }
                racing = true;
                if (report.race.isRacing) {
                    const rk::SSeqInput controls = seat.driver.Drive(report.race.view, report.frame);
                    io->Steer(controls.fSteer);
                    io->Move(Sys::Device::kAnalogAccel, controls.fAccel);
                    io->Move(Sys::Device::kAnalogBrake, controls.fBrake);
                } else {
                    // Past the goal, a tap of the accelerator now and then closes what the race shows.
                    io->Move(Sys::Device::kAnalogAccel, report.frame / kTapFrames % 2 == 1 ? 1.0 : 0.0);
                }
                const std::string screen = seat.drive.CurrentScreen();
                if (!seat.countDownPhotographed && screen == "RaceCountDown" && report.race.countDown < 2.0f) {
                    visit.PhotographInTurn(seat.drive, "RaceCountDown", "count-down");
                    seat.countDownPhotographed = true;
                }
                if (screen == "RaceRun") {
                    const std::array<float, 4>& distances = report.race.restDistance;
                    seat.mostRacers = std::max(seat.mostRacers, CountRacers(report.race));
                    if (seat.startDistance[0] == 0.0f) {
                        seat.startDistance = distances;
                    }
                    int moved = 0;
                    for (size_t car = 0; car < distances.size(); ++car) {
                        moved +=
                            IsRacer(distances[car]) && seat.startDistance[car] - distances[car] > kMovedMillimetres;
                    }
                    seat.moved = std::max(seat.moved, moved);
                    seat.raceTime = report.race.raceTime;
                    if (!seat.runPhotographed && report.race.raceTime > kVersusRunPhotographSeconds) {
                        visit.PhotographInTurn(seat.drive, "RaceRun", "race");
                        seat.runPhotographed = true;
                    }
                }
                if (!seat.goalPhotographed && screen == "RaceGoal") {
                    visit.PhotographInTurn(seat.drive, "RaceGoal", "goal");
                    seat.goalPhotographed = true;
                }
                if (const int error = report.error; error != 0) {
                    throw std::runtime_error("error " + std::to_string(error) + " came during the race on the " +
                                             seat.drive.Name());
                }
            }
            if (eachFrame) {
                eachFrame();
            }
            return !racing;
        },
        kRacePatience);
}

void DriveVersusRace(Visit& visit, Cabinet& first, Cabinet& second) {
    VersusSeat seats[] = {VersusSeat(first), VersusSeat(second)};
    DriveVersusSeats(visit, seats);
    for (const VersusSeat& seat : seats) {
        Visit::Expect(seat.runPhotographed, "the " + seat.drive.Name() + " ran the race");
        Visit::Expect(seat.mostRacers >= 2, "the " + seat.drive.Name() + "'s race holds the other player's car");
        Visit::Expect(seat.moved >= 2, "both cars drive on as the " + seat.drive.Name() + " shows them");
    }
    const int firstRank = seats[0].rank;
    const int secondRank = seats[1].rank;
    Visit::Expect(
        (firstRank == 0) != (secondRank == 0) && firstRank + secondRank == 1,
        "one winner: the drives hold the places " + std::to_string(firstRank) + " and " + std::to_string(secondRank));
}

void ExpectNoLinksInPlay(const Cabinet& drive) {
    const auto isInPlay = [](const LinkedProgram& link) {
        switch (link.mode) {
        case Mode::kModeStoryRace:
        case Mode::kModeTargetRace:
        case Mode::kModeTimeAttackRace:
        case Mode::kModeVersusRace:
            return true;
        case Mode::kModeDriveMenu:
            return link.screen != "-" && !link.screen.ends_with('~');
        default:
            return false;
        }
    };
    std::string linked;
    int count = 0;
    for (const LinkedProgram& link : drive.ReadLinks()) {
        if (!link.isAhead && isInPlay(link)) {
            ++count;
            char index[16];
            std::snprintf(index, sizeof(index), "%08x", link.index);
            linked += std::string(linked.empty() ? "" : ", ") + index + " in mode " + std::to_string(link.mode) +
                      " on " + link.screen;
        }
    }
    Visit::Expect(count == 0, "no draw of the " + drive.Name() + "'s races and menus links a program, but " +
                                  std::to_string(count) + " did: " + linked);
}

}  // namespace rig
