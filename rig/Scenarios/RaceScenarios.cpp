#include <cmath>
#include <cstring>
#include <fstream>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

namespace fs = std::filesystem;

constexpr int kLoudSample = 1000;  ///< Of 32767: well above any rounding noise.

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
    PlayOnlyTimeAttack(drive);
    const fs::path recording = drive.Directory() / "race.wav";
    fs::remove(recording);
    OpenShop(visit, "sound.recording = " + recording.string() + "\n");

    // A game's price in coins during the attract's movie starts a play.
    shop.WaitFor("the drive to show its attract movie", [&] { return drive.CurrentScreen() == "AttractMovie"; });
    InsertGameCoins(drive);
    visit.PhotographInTurn(drive, "RaceLoading", "loading");
    visit.WaitForScreen(drive, "RaceLoading");
    Visit::Expect(drive.Report().mode == Mode::kModeTimeAttackRace, "the flow names the time-attack race");

    // The driver works the wheel and the pedals from what the probe shows of the race.
    std::uintmax_t soundAtStart = 0;
    const RaceRun run = DriveRace(visit, drive, [&] {
        if (soundAtStart == 0 && drive.HasShown("RaceRun")) {
            soundAtStart = GetSize(recording);
        }
    });
    // A recording that stopped is the driver's fault, and would otherwise read as a silent engine.
    Visit::Expect(GetSize(recording) > soundAtStart, "the sound driver goes on recording during the race");
    const int loudest = FindLoudestSample(recording, soundAtStart);
    Visit::Expect(loudest > kLoudSample,
                  "the engine is heard during the race (loudest sample " + std::to_string(loudest) + ")");
    Visit::Expect(run.forceCommands > 0, "the wheel board receives force commands during the race");

    // The result comes with the run's times.
    visit.WaitForScreen(drive, "RaceResult");
    const int recorded = drive.Report().timeAttackTime;
    Visit::Expect(std::abs(recorded - run.goalTime * 1000.0f) < 20.0f,
                  "the play state's time-attack record holds the race's " + std::to_string(run.goalTime) + " s, not " +
                      std::to_string(recorded) + " ms");
    const float clearTime = CloseResult(visit, drive);
    Visit::Expect(std::abs(clearTime - run.goalTime) < 0.1f, "the play state holds the race's time of " +
                                                                 std::to_string(run.goalTime) + " s, not " +
                                                                 std::to_string(clearTime) + " s");
    const int after = drive.Report().mode;
    Visit::Expect(after == Mode::kModeDriveMenu || after == Mode::kModeAttract, "the race hands over to the menus");
    ExpectNoLinksInPlay(drive);
}

}  // namespace rig
