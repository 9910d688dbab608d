// A story race with three rivals in the densest traffic, replayed from its recorded controls.
#include <cstdlib>
#include <vector>

#include "bench/Support/Figure.h"
#include "rig/Driver/Driver.h"
#include "rig/Driver/RaceSetups.h"
#include "rig/Host/Paths.h"

namespace {

constexpr double kFramesPerSecond = 60.0;
constexpr int kDenseTrafficLap = 2;

class RecordedRace {
public:
    RecordedRace() {
        std::filesystem::current_path(rig::BuildPath("tree"));
        m_config = rig::StorySetup(rkFindEpisode("005"));
        m_config.story.nLap = kDenseTrafficLap;
        m_config.nTunePower = 16;
        m_config.nTuneHandling = 16;

        rkSeqInit(&m_config);
        rig::Driver driver;
        for (rk::SSeqState state; !rk::IsRaceOver(state.eState); rkGetState(&state)) {
            rkSeqExecNoInput(&m_inputs.emplace_back(driver.Drive()));
        }
        rkSeqEnd();
    }

    // One input is stored for each frame, so 7200 of them stand for 120 seconds of race.
    double Seconds() const { return static_cast<double>(m_inputs.size()) / kFramesPerSecond; }

    // Runs the whole sequence again, from init to end, with the same config and the stored inputs.
    // No driver runs here, so the cost of choosing the controls stays out of the measured time.
    void Replay() const {
        rkSeqInit(&m_config);
        for (const rk::SSeqInput& input : m_inputs) {
            rkSeqExecNoInput(&input);
        }
        rkSeqEnd();
    }

private:
    rk::SConfig m_config;
    std::vector<rk::SSeqInput> m_inputs;
};

}  // namespace

void bench::ReportFigures() {
    ReportFigure("race_realtime_factor", "x", [] {
        // The recording is made once, before the timing starts. A race of 120 seconds that replays
        // in 2 gives a factor of 60.
        const RecordedRace race;
        return race.Seconds() / SecondsPerCall([&] { race.Replay(); });
    });
}
