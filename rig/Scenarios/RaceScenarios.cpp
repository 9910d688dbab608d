#include <cmath>
#include <cstring>
#include <fstream>

#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/Records/CreditRecord.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

namespace fs = std::filesystem;
using Sys::Device::AnalogInput;

/// The play's flow on this cabinet: straight to a time-attack race, and after it back to the attract.
constexpr const char* kGameFlowScript =
    "# A play that is one time-attack race.\n"
    "label,lbl_start\n"
    "setNextMode,GAME_MODE_RACETIMEATTACK,lbl_start,lbl_after_race\n"
    "label,lbl_after_race\n"
    "label,lbl_noinitnextmode_end\n"
    "endScript\n";

constexpr std::chrono::seconds kRacePatience{900};
constexpr float kCountDownPhotographSeconds = 2.0f;  ///< Left of the count-down.
constexpr float kRunPhotographSeconds = 25.0f;       ///< Into the race.
constexpr int kLoudSample = 1000;                    ///< Of 32767: well above any rounding noise.
constexpr int kResultEntranceFrames = 90;            ///< The result's movie has come in.
constexpr int kTapFrames = 10;                       ///< A press of the accelerator, and then a release.

/// Puts a file of the scenario's own in place of the data tree's.
void ReplaceData(Cabinet& cabinet, const std::string& path, const std::string& text) {
    const fs::path file = cabinet.Directory() / path;
    fs::remove(file);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// The largest sample of a 16-bit WAV file's data from `from` bytes on.
int FindLoudestSample(const fs::path& file, std::uintmax_t from) {
    constexpr std::uintmax_t kHeader = 44;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(std::max(from, kHeader)));
    int loudest = 0;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof(sample))) {
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

std::uintmax_t GetSize(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

}  // namespace

void PlayRace(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    Cabinet& terminal = shop.Terminal();
    ReplaceData(drive, "data/MENU/Script/game_flow.txt", kGameFlowScript);
    const fs::path recording = drive.Directory() / "race.wav";
    fs::remove(recording);

    HoldTerminal(shop);
    shop.SwitchOn(terminal, Program::Probed);
    shop.SwitchOn(drive, Program::Probed, "sound.recording = " + recording.string() + "\n");
    // A game's price in coins during the attract's movie starts a play.
    shop.WaitFor("the drive to show its attract movie", [&] { return drive.CurrentScreen() == "AttractMovie"; });
    const Mode::CreditRecord prices;
    for (int coin = 0; coin < prices.gameCost; ++coin) {
        Visit::Expect(drive.Hardware().Io()->InsertCoin(), "the coin acceptor takes a coin");
    }
    visit.Photograph(drive, "RaceLoading", "1-loading");
    visit.WaitForScreen(drive, "RaceLoading");
    Visit::Expect(drive.Report().mode == Mode::kModeTimeAttackRace, "the flow names the time-attack race");

    // The driver works the wheel and the pedals from what the probe shows of the race.
    Driver driver;
    std::uintmax_t soundAtStart = 0;
    int forceCommands = 0;
    bool runPhotographed = false;
    const auto DriveOneFrame = [&] {
        const ProbeReport& report = drive.Report();
        if (report.race.isRacing) {
            const rk::SSeqInput controls = driver.Drive(report.race.view);
            const auto io = drive.Hardware().Io();
            io->Move(Sys::Device::kAnalogWheel, controls.fSteer);
            io->Move(Sys::Device::kAnalogAccel, controls.fAccel);
            io->Move(Sys::Device::kAnalogBrake, controls.fBrake);
        }
        const auto command = drive.Hardware().Wheel()->GetLastCommand();
        forceCommands += command.strengthA != 0 || command.strengthB != 0 || command.torque != 0;
    };
    bool countDownPhotographed = false;
    shop.WaitFor("the race to start", [&] {
        DriveOneFrame();
        if (!countDownPhotographed && drive.CurrentScreen() == "RaceCountDown" &&
            drive.Report().race.countDown < kCountDownPhotographSeconds) {
            visit.Photograph(drive, "RaceCountDown", "2-count-down");
            countDownPhotographed = true;
        }
        return drive.HasShown("RaceRun");
    });
    soundAtStart = GetSize(recording);
    shop.WaitFor(
        "the race to reach the goal",
        [&] {
            DriveOneFrame();
            if (!runPhotographed && drive.Report().race.raceTime > kRunPhotographSeconds) {
                visit.Photograph(drive, "RaceRun", "3-race");
                runPhotographed = true;
            }
            if (const int error = drive.Report().error; error != 0) {
                throw std::runtime_error("error " + std::to_string(error) + " came during the race");
            }
            return drive.HasShown("RaceGoal");
        },
        kRacePatience);
    const float goalTime = drive.Report().race.raceTime;
    visit.Photograph(drive, "RaceGoal", "4-goal");
    // A recording that stopped is the driver's fault, and would otherwise read as a silent engine.
    Visit::Expect(GetSize(recording) > soundAtStart, "the sound driver goes on recording during the race");
    const int loudest = FindLoudestSample(recording, soundAtStart);
    Visit::Expect(loudest > kLoudSample,
                  "the engine is heard during the race (loudest sample " + std::to_string(loudest) + ")");
    Visit::Expect(forceCommands > 0, "the wheel board receives force commands during the race");

    // The driver lets go of the wheel and the pedals, and the result comes with the run's times.
    {
        const auto io = drive.Hardware().Io();
        io->Move(Sys::Device::kAnalogWheel, 0.0);
        io->Move(Sys::Device::kAnalogAccel, 0.0);
        io->Move(Sys::Device::kAnalogBrake, 0.0);
    }
    visit.WaitForScreen(drive, "RaceResult");
    const int resultFrame = drive.Report().frame;
    const int recorded = drive.Report().timeAttackTime;
    Visit::Expect(std::abs(recorded - goalTime * 1000.0f) < 20.0f,
                  "the play state's time-attack record holds the race's " + std::to_string(goalTime) + " s, not " +
                      std::to_string(recorded) + " ms");
    shop.WaitFor("the result's entrance", [&] { return drive.Report().frame > resultFrame + kResultEntranceFrames; });
    visit.Photograph(drive, "RaceResult", "5-result");

    // A tap of the accelerator closes the result: pressed and released by turns, until the race has been left.
    shop.WaitFor("the result to close at the accelerator", [&] {
        const bool pressed = drive.Report().frame / kTapFrames % 2 == 1;
        drive.Hardware().Io()->Move(Sys::Device::kAnalogAccel, pressed ? 1.0 : 0.0);
        return drive.Report().mode != Mode::kModeTimeAttackRace && drive.Report().clearTime > 0.0f;
    });
    const float clearTime = drive.Report().clearTime;
    Visit::Expect(std::abs(clearTime - goalTime) < 0.1f, "the play state holds the race's time of " +
                                                             std::to_string(goalTime) + " s, not " +
                                                             std::to_string(clearTime) + " s");
    const int after = drive.Report().mode;
    Visit::Expect(after == Mode::kModeDriveMenu || after == Mode::kModeAttract, "the race hands over to the menus");
}

}  // namespace rig
