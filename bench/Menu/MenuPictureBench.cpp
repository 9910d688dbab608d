// The screens of the time-attack road, as a new player meets them in a shop of the rig: the title, the card, the car
// choice, the course, and after the race its result and the offer to continue. The drive rasterises every frame of
// each of these screens, over its whole stay, with eight raster threads, and its probe logs their picture rate and what
// their pictures cost the raster threads (time that the rig holds the cabinet still for a photograph left out). Other
// frames are left unrasterised, so that the screens that wait for the player's time run at the rate of the blanks.
//
// menu_fps is the lowest picture rate of those screens: a screen counts its seconds in frames, so one that falls
// below the display's rate runs its timers slow. menu_raster_cpu_ms is the highest raster CPU time of a picture of
// theirs, which a loaded machine leaves as it is.
//
// With MENU_PICTURES naming a folder, the walk through the menus photographs each screen too, and the photographs of
// the whole road are saved there.
//
// With MENU_SCENE_COSTS naming the beginning of a screen's name, such as RaceResult, the drive switches each render
// scene and each part of the race's picture off in turn on that screen, in every other frame, and the bench writes to
// standard error what a picture costs the raster threads there and what each saves of it (medians of pairs of
// pictures, each drawn on its own); the race's result, which a player closes at once, is then held for 1200 frames,
// long enough for each to be left out some forty times. The figures of such a run are not the bench's: the screen
// shows pictures with something missing, at a lower rate, and the result stays longer.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "bench/Support/Figure.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Probe/ProbeWire.h"
#include "rig/Scenarios/PlaySteps.h"

namespace {

constexpr int kRasterThreads = 8;
constexpr std::uint32_t kCardNumber = 12;
constexpr int kTimeAttackTurns = 2;  ///< From the story, past the ghost battle, in the mode select with a card.
constexpr std::chrono::seconds kMenuPatience{300};
/// Of a screen, for its rate. In time, not pictures: the race's result screen closes after a number of frames, and on
/// a slow machine shows fewer pictures in them.
constexpr double kLeastSeconds = 1.0;

/// The screens of the road, each by the beginnings of its screens' names.
struct RoadScreen {
    const char* name;
    std::initializer_list<const char*> screens;
};

const RoadScreen kRoad[] = {
    {"title", {"AttractTitle"}},  {"card", {"DriveMenuScreen", "EntryCHECK_CARD"}},
    {"car choice", {"EntryBuy"}}, {"course", {"MenuTimeAttack"}},
    {"result", {"RaceResult"}},   {"continue", {"MenuContinue"}},
};

struct Stretch {
    int pictures = 0;
    double seconds = 0;
    double rasterMs = 0;
};

struct Figures {
    double lowestFps = 0;
    double highestRasterMs = 0;
};

/// The first half of the time-attack scenario's play: a new card, a new car, a race, and the game over.
void PlayTheRoad(const std::filesystem::path& directory, const std::filesystem::path& log) {
    const rig::MenuPictures pictures =
        std::getenv("MENU_PICTURES") != nullptr ? rig::MenuPictures::Taken : rig::MenuPictures::None;
    {
        rig::Shop shop(directory / "shop");
        rig::Visit visit(shop, directory / "shots");
        rig::Cabinet& drive = shop.Drive();
        std::string screens;
        for (const RoadScreen& road : kRoad) {
            for (const char* screen : road.screens) {
                screens += std::string(screens.empty() ? "" : ",") + screen;
            }
        }
        std::map<std::string, std::string> environment = {{rig::kProbePictureLogVariable, log.string()},
                                                          {rig::kProbePictureScreensVariable, screens}};
        if (const char* screen = std::getenv("MENU_SCENE_COSTS")) {
            environment.emplace(rig::kProbeSceneCostsVariable, (directory / "scene-costs.txt").string());
            environment.emplace(rig::kProbeSceneCostsScreenVariable, screen);
        }
        drive.SetEnvironment(environment);
        rig::OpenShop(visit);
        visit.WaitForScreen(drive, "AttractTitle");
        rig::StartPlayWithCard(visit, drive, "AttractTitle", rig::MakeIcCard(kCardNumber));
        rig::BuyNewCar(visit, drive);
        rig::ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, "time-attack");
        rig::WalkMenus(
            visit, drive, "the time-attack race", [&] { return drive.Report().mode == Mode::kModeTimeAttackRace; },
            kMenuPatience, rig::MenuPlayer::Presses, pictures);
        rig::DriveRace(visit, drive);
        if (std::getenv("MENU_SCENE_COSTS") != nullptr) {
            // Long enough for every scene and part to be left out a few times.
            constexpr int kSceneCostFrames = 1200;
            visit.WaitForScreen(drive, "RaceResult");
            const int first = drive.Report().frame;
            shop.WaitFor("the result's scene costs", [&] {
                return drive.Report().frame > first + kSceneCostFrames ||
                       !std::string_view(drive.Report().screen.data()).starts_with("RaceResult");
            });
        }
        rig::CloseResult(visit, drive);
        rig::WalkMenus(
            visit, drive, "the game over", [&] { return drive.Report().mode == Mode::kModeAttract; }, kMenuPatience,
            rig::MenuPlayer::LeavesAlone, pictures);
        drive.AskToEnd();
        shop.WaitFor("the drive to end", [&] { return !drive.IsOn(); });
    }
    if (std::ifstream costs(directory / "scene-costs.txt"); costs) {
        std::cerr << "what a picture costs the raster threads, and what each scene and part saves of it:\n"
                  << costs.rdbuf();
    }
    if (const char* folder = std::getenv("MENU_PICTURES")) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy(
            directory / "shots", folder,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
}

const RoadScreen* FindRoadScreen(const std::string& screen) {
    for (const RoadScreen& road : kRoad) {
        if (std::ranges::any_of(road.screens, [&](const char* start) { return screen.starts_with(start); })) {
            return &road;
        }
    }
    return nullptr;
}

Figures Measure() {
    setenv("LP_NUM_THREADS", std::to_string(kRasterThreads).c_str(), 0);
    std::string directory = std::filesystem::temp_directory_path() / "menu-bench-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), directory);
    }
    const std::filesystem::path log = std::filesystem::path(directory) / "pictures.txt";
    PlayTheRoad(directory, log);

    std::map<std::string, Stretch> byRoadScreen;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string screen;
        Stretch stretch;
        fields >> screen >> stretch.pictures >> stretch.seconds >> stretch.rasterMs;
        const RoadScreen* road = FindRoadScreen(screen);
        std::cerr << "menu_fps: " << line << (road != nullptr ? std::string(" -> ") + road->name : "") << '\n';
        if (road != nullptr && stretch.rasterMs > 0) {
            Stretch& sum = byRoadScreen[road->name];
            sum.pictures += stretch.pictures;
            sum.seconds += stretch.seconds;
            sum.rasterMs += stretch.rasterMs;
        }
    }
    std::filesystem::remove_all(directory);
    Figures figures{.lowestFps = 1e9};
    for (const RoadScreen& road : kRoad) {
        const auto found = byRoadScreen.find(road.name);
        if (found == byRoadScreen.end()) {
            throw std::runtime_error(std::string("the road showed no ") + road.name + " screen");
        }
        const Stretch& sum = found->second;
        if (sum.seconds < kLeastSeconds || sum.pictures == 0) {
            throw std::runtime_error(std::string("the road showed the ") + road.name + " screen too briefly");
        }
        const double fps = sum.pictures / sum.seconds;
        const double rasterMs = sum.rasterMs / sum.pictures;
        std::cerr << "menu_fps: " << road.name << ": " << fps << " fps, " << rasterMs
                  << " ms of raster CPU a picture\n";
        figures.lowestFps = std::min(figures.lowestFps, fps);
        figures.highestRasterMs = std::max(figures.highestRasterMs, rasterMs);
    }
    return figures;
}

const Figures& Measured() {
    static const Figures figures = Measure();
    return figures;
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("menu_fps", "fps", [] { return Measured().lowestFps; });
    ReportFigure("menu_raster_cpu_ms", "ms", [] { return Measured().highestRasterMs; });
}
