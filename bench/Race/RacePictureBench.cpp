// The race picture at night: a story race with three rivals and traffic on the generated course, with the effects
// on, drawn at 1360 x 768 with software GL and driven by the scripted driver. Reports the main thread's own work per
// frame (the 99th percentile of the thread's CPU time, section streaming included; time spent waiting or preempted by
// other processes is not its work), the same frames' wall time less the present's wait for the draw thread, the
// frames drawn per second over a steady stretch of the race, and the raster threads' CPU time for each picture drawn
// in that stretch, which a loaded machine leaves as it is. The blanks come at the screen's real rate and, as in any
// race, a frame that finds the draw thread still busy is dropped.
//
// With RACE_PICTURES naming a folder, it also races by day and by night and saves the screen there in each of the
// race's views: the start's count-down, the chase view, the driver's view with its mirror and the camera that sweeps
// round the car at the goal, as day-start.png, day-chase.png, day-driver.png, day-goal.png, and the same for the night.
//
// With RACE_SCENE_COSTS set, it then switches the night race's render scenes off one at a time and writes to standard
// error how much raster CPU each picture saves without each: what a scene costs. The passes that read a scene switched
// off still run, on its last picture. Then the same for the cars, the effects and the course, each left out of every
// scene in turn. The race stands still while the costs are measured.
#include <png.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Effect/Race/RaceEffects.h"
#include "APP/Game/PlayState/Records/StoryPlayInfo.h"
#include "APP/Game/PlayState/Tables/TableRows.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/Interface/rkNames.h"
#include "bench/Support/Figure.h"
#include "platform/Gl/RasterSwitch.h"
#include "rig/Host/RasterThreads.h"
#include "tests/APP/Game/Race/RaceFixture.h"

namespace {

namespace RasterSwitch = platform::Gl::RasterSwitch;
using Clock = std::chrono::steady_clock;

constexpr const char* kEpisodeName = "005";  ///< Three rivals in the densest traffic.
constexpr int kWarmUpFrames = 120;           ///< Racing frames left out before the stretch, while the pack settles.
constexpr int kMeasuredFrames = 900;         ///< The steady stretch: fifteen seconds of racing.
constexpr int kSceneCostFrames = 40;         ///< Pairs of pictures, with and without, for each scene's cost.
constexpr int kRasterThreads = 8;            ///< Of the software rasteriser.
constexpr int kRaceFrameLimit = 6000;        ///< Before the racing starts.
constexpr int kViewPressFrames = 3;          ///< That the view button is held for.
constexpr int kViewSettleFrames = 30;        ///< After a change of view, before the picture.
constexpr int kStartPictureFrame = 60;       ///< Of the count-down.
constexpr int kGoalFrameLimit = 60000;       ///< Of racing, before the goal.
constexpr int kGoalLoadFrameLimit = 600;     ///< For the course round the goal to load.
constexpr int kGoalPictureFrame = 8;         ///< After the goal, as the camera left behind turns after the car.
constexpr float kSubViewTop = 24.0f;         ///< Pixels between the mirror's picture and the top of the screen.
constexpr float kOverlayDepth = 10.0f;

struct Figures {
    double mainThreadMs = 0;      ///< 99th percentile of the thread's CPU time.
    double mainThreadWallMs = 0;  ///< 99th percentile of the wall time, the present's wait left out.
    double framesPerSecond = 0;
    double rasterCpuMs = 0;  ///< Of the raster threads together, for each picture drawn.
};

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double Percentile99(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() * 99 / 100];
}

/// The whole screen, as the X server shows it.
void SavePicture(const std::filesystem::path& file) {
    qoDrawWaitIdle();
    const test::Picture picture = test::TakeScreenshot();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(picture.width);
    png.height = static_cast<png_uint_32>(picture.height);
    png.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&png, file.c_str(), 0, picture.pixels.data(), 0, nullptr) == 0) {
        qoFatal("%s: %s\n", file.c_str(), png.message);
    }
}

/// The race fixture of the tests, driven by hand instead of by the test runner.
class StoryRace final : public test::RaceTest {
public:
    StoryRace() { m_blankSpeed = 1.0; }

    Figures Run() {
        SetUp();
        Figures figures = Race();
        TearDown();
        return figures;
    }

    /// A race by day or by night, photographed at the start, in the chase view, in the driver's view and at the goal.
    void Photograph(bool night, const std::filesystem::path& folder) {
        SetUp();
        const std::string prefix = night ? "night-" : "day-";
        StartRacing(night, folder / (prefix + "start.png"));
        for (int each = 0; each < kWarmUpFrames; ++each) {
            Frame(Step);
        }
        SavePicture(folder / (prefix + "chase.png"));
        SwitchView();
        SavePicture(folder / (prefix + "driver.png"));
        // Back behind the car, which the driver's view does not show.
        SwitchView();
        PhotographGoal(folder / (prefix + "goal.png"));
        TearDown();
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

    /// As a race mode steps the race and puts its picture on the screen, with the mirror in the driver's view.
    static void Step() {
        namespace Race = Game::RaceManager;
        Race::Update();
        Race::Draw(true);
        if (!Race::IsDisp()) {
            return;
        }
        if (const std::uint32_t picture = Race::GetMainCamera().texture; picture != Game::kNoSceneTexture) {
            Sys::Util::SysTextureDrawScreen(picture, Game::kSceneScreen, true, false);
        }
        const Game::SceneCamera& sub = Race::GetSubCamera();
        if (!Game::SceneManager::IsSceneActive(Game::kSceneMirror) || sub.texture == Game::kNoSceneTexture) {
            return;
        }
        Sys::Util::SpriteParam sprite;
        sprite.texture = sub.texture;
        sprite.width = static_cast<float>(sub.width);
        sprite.height = static_cast<float>(sub.height);
        const float half = static_cast<float>(Sys::Render::GetInstance()->GetWidth()) / 2;
        sprite.position = {half, static_cast<float>(sub.height) + kSubViewTop, kOverlayDepth};
        sprite.scaleX = -1.0f;
        sprite.scaleY = -1.0f;
        Sys::Util::SysSpriteDraw(sprite, Game::kSceneScreen);
    }

    /// Rasterises the frames that the post effects need to settle, and saves the last.
    void PhotographNow(const std::filesystem::path& file) {
        RasterSwitch::Look(kViewSettleFrames);
        for (int each = 0; each < kViewSettleFrames || !RasterSwitch::IsPictureReady(); ++each) {
            Frame(Step);
        }
        SavePicture(file);
    }

    /// Presses the view button, and lets the picture settle.
    void SwitchView() {
        switches = Sys::Device::kSwitchView;
        for (int each = 0; each < kViewPressFrames; ++each) {
            Frame(Step);
        }
        switches = 0;
        for (int each = 0; each < kViewSettleFrames; ++each) {
            Frame(Step);
        }
    }

    /// Races on unseen to the goal, and photographs the camera that sweeps round the car there.
    void PhotographGoal(const std::filesystem::path& file) {
        RasterSwitch::SetOnDemand(true);
        for (int frame = 0; frame < kGoalFrameLimit && GetState() != rk::ERaceState::Goal; ++frame) {
            Frame(Step);
        }
        if (GetState() != rk::ERaceState::Goal) {
            qoFatal("the race did not reach the goal: its state is %s\n", rkGetStateName(GetState()));
        }
        // The camera stands still from the goal on; the course round it may still be coming in.
        for (int frame = 0; frame < kGoalLoadFrameLimit && !LoadManager::GetInstance()->IsLoaded(); ++frame) {
            Frame(Step);
        }
        RasterSwitch::SetOnDemand(false);
        for (int each = 0; each < kGoalPictureFrame; ++each) {
            Frame(Step);
        }
        SavePicture(file);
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

    /// Loads the race and runs it until the racing has started; with a file named, photographs the count-down there.
    void StartRacing(bool night, const std::optional<std::filesystem::path>& startPicture = {}) {
        ChooseEpisode();
        game.SetNight(night);
        // Loading and the count-down are not measured, so they are not rasterised either.
        RasterSwitch::SetOnDemand(true);
        Start(Mode::kModeStoryRace);
        if (Load() < 0) {
            qoFatal("the race did not load\n");
        }
        int frame = 0;
        int countDown = 0;
        for (; frame < kRaceFrameLimit && GetState() != rk::ERaceState::Run; ++frame) {
            Frame(Step);
            countDown += GetState() == rk::ERaceState::CountDown;
            if (startPicture && countDown == kStartPictureFrame) {
                PhotographNow(*startPicture);
            }
        }
        if (GetState() != rk::ERaceState::Run || !Game::RaceManager::IsDisp()) {
            qoFatal("the race did not start\n");
        }
        RasterSwitch::SetOnDemand(false);
    }

    /// The raster threads' CPU time for the picture of one frame, drawn on its own.
    double RasterCpuMsOfFrame() {
        qoDrawWaitIdle();
        const double before = rig::RasterThreadsCpuMs();
        Frame(Step);
        qoDrawWaitIdle();
        return rig::RasterThreadsCpuMs() - before;
    }

    /// The race is paused meanwhile, so that every scene is measured on the same picture, and frames with and without
    /// the scene alternate, so that a change in the machine's load falls on both alike.
    void ReportSceneCosts() {
        Sys::Render& render = *Sys::Render::GetInstance();
        Game::RaceManager::SetPause(true);
        std::vector<double> whole;
        for (int each = 0; each < kSceneCostFrames; ++each) {
            whole.push_back(RasterCpuMsOfFrame());
        }
        std::cerr << "raster CPU per picture with every scene: " << Median(whole) << " ms\n";
        for (int scene = 0; scene < render.GetSceneCount(); ++scene) {
            if (!render.IsSceneEnabled(scene)) {
                continue;
            }
            std::vector<double> saved;
            for (int each = 0; each < kSceneCostFrames; ++each) {
                const double with = RasterCpuMsOfFrame();
                render.SetSceneEnable(scene, false);
                saved.push_back(with - RasterCpuMsOfFrame());
                render.SetSceneEnable(scene, true);
            }
            std::cerr << "scene " << scene << ": " << Median(saved) << " ms\n";
        }
        struct Kind {
            const char* name;
            std::uint32_t flag;
        };
        constexpr Kind kKinds[] = {{"cars", ::RaceManager::kDrawCars},
                                   {"effects", ::RaceManager::kDrawEffects},
                                   {"course", ::RaceManager::kDrawCourse}};
        for (const Kind& kind : kKinds) {
            std::vector<double> saved;
            for (int each = 0; each < kSceneCostFrames; ++each) {
                const double with = RasterCpuMsOfFrame();
                Game::RaceManager::SetDrawFlags(::RaceManager::kDrawAll & ~kind.flag);
                saved.push_back(with - RasterCpuMsOfFrame());
                Game::RaceManager::SetDrawFlags(::RaceManager::kDrawAll);
            }
            std::cerr << kind.name << ": " << Median(saved) << " ms\n";
        }
        Game::RaceManager::SetPause(false);
    }

    Figures Race() {
        StartRacing(true);
        for (int each = 0; each < kWarmUpFrames; ++each) {
            Frame(Step);
        }

        std::vector<double> work;
        std::vector<double> wall;
        work.reserve(kMeasuredFrames);
        wall.reserve(kMeasuredFrames);
        int drawn = 0;
        const double rasterBefore = rig::RasterThreadsCpuMs();
        const Clock::time_point start = Clock::now();
        for (int each = 0; each < kMeasuredFrames && GetState() == rk::ERaceState::Run; ++each) {
            const Clock::time_point before = Clock::now();
            const double cpuBefore = ThreadCpuMs();
            Frame(Step);
            work.push_back(ThreadCpuMs() - cpuBefore);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            wall.push_back(ms - PresentWaitMs());
            drawn += Sys::Performance::GetLastSync() == 0;
        }
        qoDrawWaitIdle();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double rasterMs = rig::RasterThreadsCpuMs() - rasterBefore;
        if (work.size() < kMeasuredFrames / 2) {
            qoFatal("the race ended after %zu frames of the stretch\n", work.size());
        }
        if (std::getenv("RACE_SCENE_COSTS") != nullptr) {
            ReportSceneCosts();
        }
        return {.mainThreadMs = Percentile99(work),
                .mainThreadWallMs = Percentile99(wall),
                .framesPerSecond = drawn / seconds,
                .rasterCpuMs = rasterMs / std::max(drawn, 1)};
    }
};

std::optional<Figures> g_figures;

const Figures& Measure() {
    if (!g_figures) {
        setenv("LP_NUM_THREADS", std::to_string(kRasterThreads).c_str(), 0);
        RaceEffects::Install();
        g_figures = StoryRace().Run();
        if (const char* folder = std::getenv("RACE_PICTURES")) {
            std::filesystem::create_directories(folder);
            for (const bool night : {false, true}) {
                StoryRace().Photograph(night, folder);
            }
        }
    }
    return *g_figures;
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("race_main_thread_ms", "ms", [] {
        std::cerr << "race_main_thread_ms: 99th percentile of the main thread's CPU time in a frame; "
                     "race_main_thread_wall_ms: the same frames' wall time, which counts preemption\n";
        return Measure().mainThreadMs;
    });
    ReportFigure("race_main_thread_wall_ms", "ms", [] { return Measure().mainThreadWallMs; });
    ReportFigure("race_fps", "fps", [] { return Measure().framesPerSecond; });
    ReportFigure("race_raster_cpu_ms", "ms", [] { return Measure().rasterCpuMs; });
}
