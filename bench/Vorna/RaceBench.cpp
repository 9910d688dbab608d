// A story race with three rivals in the densest traffic, replayed from its recorded controls.
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/Support/Figure.h"
#include "rig/Driver/Driver.h"
#include "rig/Driver/RaceSetups.h"
#include "rig/Host/Paths.h"

namespace {

constexpr double kFramesPerSecond = 60.0;
constexpr int kDenseTrafficLap = 2;

std::size_t g_allocations = 0;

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

    double Seconds() const { return static_cast<double>(m_inputs.size()) / kFramesPerSecond; }

    /// Returns how often its frames allocated.
    std::size_t Replay() const {
        rkSeqInit(&m_config);
        const std::size_t before = g_allocations;
        for (const rk::SSeqInput& input : m_inputs) {
            rkSeqExecNoInput(&input);
        }
        const std::size_t allocations = g_allocations - before;
        rkSeqEnd();
        return allocations;
    }

private:
    rk::SConfig m_config;
    std::vector<rk::SSeqInput> m_inputs;
};

}  // namespace

// Out of line, or the compiler takes the matching free for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    void* memory = std::malloc(size);
    return memory != nullptr ? memory : throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void bench::ReportFigures() {
    ReportFigure("race_realtime_factor", "x", [] {
        const RecordedRace race;
        return race.Seconds() / SecondsPerCall([&] { race.Replay(); });
    });
    ReportFigure("race_frame_allocations", "allocations", [] { return static_cast<double>(RecordedRace().Replay()); });
}
