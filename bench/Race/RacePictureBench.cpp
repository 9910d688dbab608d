// The race picture at night: a story race with three rivals and traffic on the generated course, with the effects
// on, drawn at 1360 x 768 with software GL and driven by the scripted driver. Reports the main thread's own work per
// frame (the 99th percentile, section streaming included, the wait for the draw thread in the present left out) and
// the frames drawn per second over a steady stretch of the race. The blanks come at the screen's real rate and, as in
// any race, a frame that finds the draw thread still busy is dropped.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "APP/Game/Effect/Race/RaceEffects.h"
#include "APP/Game/PlayState/Records/StoryPlayInfo.h"
#include "APP/Game/PlayState/Tables/TableRows.h"
#include "APP/System/Render/Performance.h"
#include "Vorna/Interface/rkNames.h"
#include "bench/Support/Figure.h"
#include "platform/Gl/RasterSwitch.h"
#include "tests/APP/Game/Race/RaceFixture.h"

namespace {

namespace RasterSwitch = platform::Gl::RasterSwitch;
using Clock = std::chrono::steady_clock;

constexpr const char* kEpisodeName = "005";  ///< Three rivals in the densest traffic.
constexpr int kWarmUpFrames = 120;           ///< Racing frames left out before the stretch, while the pack settles.
constexpr int kMeasuredFrames = 900;         ///< The steady stretch: fifteen seconds of racing.
constexpr int kRasterThreads = 8;            ///< Of the software rasteriser.
constexpr int kRaceFrameLimit = 6000;        ///< Before the racing starts.

struct Figures {
    double mainThreadMs = 0;  ///< 99th percentile.
    double framesPerSecond = 0;
};

/// The race fixture of the tests, driven by hand instead of by the test runner.
class NightRace final : public test::RaceTest {
public:
    NightRace() { m_blankSpeed = 1.0; }

    Figures Run() {
        SetUp();
        Figures figures = Race();
        TearDown();
        return figures;
    }

private:
    void TestBody() override {}

    /// The story episode with kEpisodeName's race, its rivals in race slots 1 to 3.
    void ChooseEpisode() {
        const int series = rkFindEpisode(kEpisodeName);
        for (int episode = 0; episode < Mode::kStoryEpisodeCount; ++episode) {
            const Mode::StoryEpisodeEntry& entry = Mode::GameInfo::GetStoryEpisodeEntry(episode);
            if (entry.series == series) {
                game.SetEpisodeID(episode);
                for (int rival = 0; rival < static_cast<int>(entry.rivalCarId.size()); ++rival) {
                    game.SetCarID(rival + 1, entry.rivalCarId[rival]);
                }
                return;
            }
        }
        qoFatal("the story has no episode %s\n", kEpisodeName);
    }

    /// The present's wait for the blank and the draw thread, in milliseconds, of the last frame.
    static double PresentWaitMs() {
        for (std::uint32_t index = 0; index < Sys::Performance::kSectionCount; ++index) {
            const Sys::Performance::Section* section = Sys::Performance::GetPerformance(index);
            if (section != nullptr && section->name == "VSync2") {
                return section->last / 1000.0;
            }
        }
        return 0;
    }

    Figures Race() {
        ChooseEpisode();
        game.SetNight(true);
        // Loading and the count-down are not measured, so they are not rasterised either.
        RasterSwitch::SetOnDemand(true);
        Start(Mode::kModeStoryRace);
        Load();
        int frame = 0;
        for (; frame < kRaceFrameLimit && GetState() != rk::ERaceState::Run; ++frame) {
            Frame();
        }
        if (GetState() != rk::ERaceState::Run || !Game::RaceManager::IsDisp()) {
            qoFatal("the race did not start\n");
        }
        RasterSwitch::SetOnDemand(false);
        for (int each = 0; each < kWarmUpFrames; ++each) {
            Frame();
        }

        std::vector<double> work;
        work.reserve(kMeasuredFrames);
        int drawn = 0;
        const Clock::time_point start = Clock::now();
        for (int each = 0; each < kMeasuredFrames && GetState() == rk::ERaceState::Run; ++each) {
            const Clock::time_point before = Clock::now();
            Frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            work.push_back(ms - PresentWaitMs());
            drawn += Sys::Performance::GetLastSync() == 0;
        }
        qoDrawWaitIdle();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (work.size() < kMeasuredFrames / 2) {
            qoFatal("the race ended after %zu frames of the stretch\n", work.size());
        }
        std::ranges::sort(work);
        return {.mainThreadMs = work[work.size() * 99 / 100], .framesPerSecond = drawn / seconds};
    }
};

/// Keeps the race's log out of the figures.
class Silence {
public:
    Silence() : m_output(dup(STDOUT_FILENO)) { Redirect(open("/dev/null", O_WRONLY)); }
    ~Silence() { Redirect(m_output); }

private:
    static void Redirect(int descriptor) {
        std::fflush(stdout);
        dup2(descriptor, STDOUT_FILENO);
        close(descriptor);
    }

    int m_output;
};

std::optional<Figures> g_figures;

const Figures& Measure() {
    if (!g_figures) {
        setenv("LP_NUM_THREADS", std::to_string(kRasterThreads).c_str(), 0);
        RaceEffects::Install();
        const Silence silence;
        g_figures = NightRace().Run();
    }
    return *g_figures;
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("race_main_thread_ms", "ms", [] { return Measure().mainThreadMs; });
    ReportFigure("race_fps", "fps", [] { return Measure().framesPerSecond; });
}
