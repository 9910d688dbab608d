// The race picture at night, as a player gets it: a story race with three rivals and traffic on the generated course,
// with the effects on and the race's HUD, drawn at 1360 x 768 with software GL and driven by the scripted driver, in
// turns in the driver's view, with its mirror, and from behind the car. Reports the main thread's own work per frame
// (the 99th percentile of the thread's CPU time, section streaming included; time spent waiting or preempted by other
// processes is not its work), the same frames' wall time less the present's wait for the draw thread, the frames drawn
// per second over a steady stretch of the race, the raster threads' CPU time and the draw threads' CPU time for each
// picture drawn in that stretch, which a loaded machine leaves as they are, and how many times any thread of the
// process allocated memory in that stretch (with operator new or with malloc and its kin), which comes after the race's
// first seconds, and how many of those the game made, not the software GL driver. The blanks come at the screen's real
// rate and, as in any race, a frame that finds the draw thread still busy is dropped.
//
// With RACE_PICTURES naming a folder, it also races by day and by night and saves the screen there in each of the
// race's views: the start's count-down, the chase view, the driver's view with its mirror and the camera that sweeps
// round the car at the goal, as day-start.png, day-chase.png, day-driver.png, day-goal.png, and the same for the night.
//
// With RACE_DAY set, the measured race and what the switches below report are by day instead of by night.
//
// With RACE_SCENE_COSTS set, it then switches the night race's render scenes off one at a time and writes to standard
// error how much raster CPU and draw-thread CPU each picture saves without each: what a scene costs. The passes that
// read a scene switched off still run, on its last picture. Then the same for the cars, the effects, the course, the
// HUD and the race's picture on the screen, each left out in turn, what the cars' lean programs save against their full
// ones, and what the views save by the tunnel cuts of their surroundings and skies, against drawing them whole. The
// race stands still while the costs are measured. With RACE_SCENE_COSTS_AT set to a frame of the stretch, it measures
// the same there as well, such as on the open road, where the stretch's end, in a tunnel, is not; the stretch stands
// still for it, so that such a run's figures are not the bench's.
//
// The stretch changes its view every 75 frames, from the driver's to behind the car and back, so that each view has
// half of it, on the open road and in the tunnel alike, and ends behind the car, where what follows it is drawn. With
// RACE_DRIVER_VIEW set, the stretch and everything after it is in the driver's view, and with RACE_CHASE_VIEW set, the
// stretch is behind the car throughout, without the mirror.
//
// With RACE_ALLOCATION_SITES set, it writes to standard error the call stacks that the stretch's allocations were made
// from, each with its count, whether it is the game's or the driver's, the thread, and the smallest, the largest and
// the mean size asked for, which tell the driver's kinds of memory apart where its functions have no names.
//
// With RACE_THREAD_TIMES set, it writes to standard error where each thread's wall time went in the stretch, for each
// picture drawn: on a CPU, ready but waiting for one (taken by other work on the machine), and asleep, waiting for
// another thread, the rasteriser or a blank; and of the time on a CPU the kernel's share, and how often the thread went
// to sleep, was taken off a CPU that it could have gone on using, moved to another CPU, and touched a page for the
// first time (a minor fault: memory that the allocator took from the system afresh comes so). The raster threads are
// counted together, as one line.
//
// With RACE_DRIVER_CALLS set, in a build configured with RACE_COUNT_DRIVER_CALLS on, it writes to standard error the GL
// calls that the draw threads made in the stretch for each picture (DriverCalls.h), and with RACE_DRIVER_DRAWS naming a
// file, one line there for each draw. Counting costs the draw threads time of their own, so that build's figures are
// not the bench's.
//
// With RACE_TUNNEL_PICTURES naming a folder, it then draws the night race's picture standing still, over a race view,
// a mirror and a picture of what the cars mirror cleared to magenta, once with the surroundings and the sky drawn whole
// and once cut to a tunnel's ends as the race draws them, and once more whole, saves them there as paused-whole.png,
// paused-cut.png and paused-whole-again.png, and writes to standard error the rectangle of each view's cut and how many
// pixels of the screen differ from the first: a pixel that a cut lost shows the magenta, through the passes after the
// race view or on the cars. What differs between the two whole pictures moves by itself.
//
// With RACE_FRAGMENTS set, it then draws the night race's picture three times more, standing still, and writes to
// standard error, for each program and texture that the models of the race view are drawn with, the draws, the
// primitives, the fragments that passed the depth test, the fragments rasterised and the fragments seen: the rasteriser
// pays for the coverage and the depth test of a fragment that the test rejects, too, and a fragment that passed is
// shaded even where a later draw covers it. The seen ones are those that the picture keeps: the last picture is
// drawn over the depth that the one before it left, each mesh passing only where its depth is the one kept. A mesh that
// writes no depth, as a blended one, is seen nowhere by that count. A program is named by its template and switches.
// Whatever is drawn between two of the models' meshes, such as a sprite, counts with the mesh before it. With
// RACE_FRAGMENT_DRAWS naming a file, it writes there the same for each mesh draw, in the order of the draws: its
// number, primitives, fragments rasterised, passed and seen, texture and program. It fails where the pictures' draws do
// not agree: in their number, or where a draw passes more fragments than it rasterises or keeps more than it passes.
// With RACE_FRAGMENTS_EVERY set to a number of frames, it does the same that often in the stretch, at the middle of
// each so many, and says whether the race view was cut to a tunnel's ends there, the file holding the last count's
// draws; the stretch stands still for them, so that such a run's figures are not the bench's.
#include <execinfo.h>
#include <link.h>
#include <png.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Effect/Race/RaceEffects.h"
#include "APP/Game/PlayState/Records/StoryPlayInfo.h"
#include "APP/Game/PlayState/Tables/TableRows.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Race/RaceDisplay.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/Interface/rkNames.h"
#include "bench/Race/DriverCalls.h"
#include "bench/Support/Figure.h"
#include "platform/Gl/Gl.h"
#include "platform/Gl/RasterSwitch.h"
#include "rig/Host/RasterThreads.h"
#include "tests/APP/Game/Race/RaceFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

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
constexpr int kViewFrames = 75;              ///< Of the stretch in one view before it changes to the other.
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
    double rasterCpuMs = 0;           ///< Of the raster threads together, for each picture drawn.
    double drawThreadMs = 0;          ///< Of the threads that send the frames' commands to GL, for each picture drawn.
    std::size_t allocations = 0;      ///< By every thread, over the stretch.
    std::size_t gameAllocations = 0;  ///< Of those, the ones that the GL driver did not make.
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

/// Ends the bench, saying why on standard error: standard output is silenced while the figures are measured.
[[noreturn, gnu::format(printf, 1, 2)]] void Fail(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::_Exit(EXIT_FAILURE);
}

/// Of the threads of one name, in nanoseconds, from the kernel's scheduling statistics.
struct ThreadTimes {
    double onCpu = 0;
    double ready = 0;   ///< Runnable but not running.
    double kernel = 0;  ///< Of the time on a CPU, in the kernel: clock ticks, as the kernel counts them.
    double user = 0;
    double sleeps = 0;       ///< Times the thread gave up its CPU to wait.
    double preemptions = 0;  ///< Times it was taken off its CPU while it could have run on.
    double migrations = 0;   ///< Times it moved to another CPU.
    double faults = 0;  ///< Minor page faults: pages that the thread touched first, the allocator's fresh ones too.
    int count = 0;
};

/// A field of the kernel's scheduling record of a thread, as "name : value" lines; 0 where it is not kept.
double SchedField(const std::string& record, std::string_view field) {
    const std::size_t at = record.find(field);
    const std::size_t colon = at == record.npos ? at : record.find(':', at);
    return colon == record.npos ? 0 : std::strtod(record.c_str() + colon + 1, nullptr);
}

/// Every thread of the process by name; the raster threads, which share a prefix, under that prefix.
std::map<std::string, ThreadTimes> ReadThreadTimes() {
    constexpr std::string_view kRasterPrefix = "llvmpipe-";
    std::map<std::string, ThreadTimes> times;
    std::error_code missing;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", missing)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.starts_with(kRasterPrefix)) {
            name = kRasterPrefix;
        }
        ThreadTimes read;
        if (std::ifstream(task.path() / "schedstat") >> read.onCpu >> read.ready) {
            // The minor faults are the 10th field, the user and kernel ticks the 14th and 15th, after the name in
            // brackets.
            std::string stat;
            std::getline(std::ifstream(task.path() / "stat"), stat);
            std::istringstream fields(stat.substr(std::min(stat.rfind(')') + 2, stat.size())));
            std::string skipped;
            for (int field = 3; field < 14 && fields >> skipped; ++field) {
                if (field == 10) {
                    read.faults = std::strtod(skipped.c_str(), nullptr);
                }
            }
            fields >> read.user >> read.kernel;
            const std::string sched{std::istreambuf_iterator<char>(std::ifstream(task.path() / "sched").rdbuf()), {}};
            read.sleeps = SchedField(sched, "nr_voluntary_switches");
            read.preemptions = SchedField(sched, "nr_involuntary_switches");
            read.migrations = SchedField(sched, "se.nr_migrations");
            ThreadTimes& sum = times[name];
            sum.onCpu += read.onCpu;
            sum.ready += read.ready;
            sum.user += read.user;
            sum.kernel += read.kernel;
            sum.sleeps += read.sleeps;
            sum.preemptions += read.preemptions;
            sum.migrations += read.migrations;
            sum.faults += read.faults;
            ++sum.count;
        }
    }
    return times;
}

/// For each picture drawn over `seconds`: what each thread that lived throughout did with its wall time.
void ReportThreadTimes(const std::map<std::string, ThreadTimes>& before,
                       const std::map<std::string, ThreadTimes>& after, double seconds, int drawn) {
    const double wallMs = seconds * 1e3 / std::max(drawn, 1);
    std::fprintf(
        stderr,
        "thread times for each of %d pictures, %.2f ms of wall time each (on a CPU / ready / asleep; of the "
        "time on a CPU, the kernel's share; sleeps, preemptions, moves to another CPU and minor page faults):\n",
        drawn, wallMs);
    for (const auto& [name, end] : after) {
        const auto start = before.find(name);
        if (start == before.end() || start->second.count != end.count) {
            continue;
        }
        const double onCpu = (end.onCpu - start->second.onCpu) / 1e6 / std::max(drawn, 1);
        const double ready = (end.ready - start->second.ready) / 1e6 / std::max(drawn, 1);
        const double user = end.user - start->second.user;
        const double kernel = end.kernel - start->second.kernel;
        const auto each = [&](double ThreadTimes::*field) {
            return (end.*field - start->second.*field) / std::max(drawn, 1);
        };
        std::fprintf(stderr, "  %-16s x%-2d %7.2f %7.2f %7.2f  %3.0f%%  %6.1f %6.1f %6.1f %7.1f\n", name.c_str(),
                     end.count, onCpu, ready, wallMs * end.count - onCpu - ready,
                     100 * kernel / std::max(user + kernel, 1.0), each(&ThreadTimes::sleeps),
                     each(&ThreadTimes::preemptions), each(&ThreadTimes::migrations), each(&ThreadTimes::faults));
    }
}

/// The threads that play the recorded frames on GL: the draw thread, and the end thread that finishes a frame.
double DrawThreadsCpuMs() {
    return rig::ThreadsCpuMs({"RequestManager", "EndThread"});
}

// Every allocation of the process passes here while counting is on: the allocator's own entry points are replaced by
// ones that count and go on to the C library's. A sanitizer's run brings its own allocator: there the bench counts
// nothing, and reports no count.
//
// The software GL driver allocates in its every draw call and on its own threads, and nothing the game does avoids
// that; an allocation whose call stack passes through one of the driver's libraries is the driver's, any other is the
// game's, whatever library made it for the game. The driver's libraries are told by the segments that they were
// loaded into, taken once before the stretch, so that telling an allocation apart costs a look at its return
// addresses and takes no lock.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_gameAllocations{0};
constexpr int kSiteDepth = 16;     ///< Calls of a site's stack that tell it apart.
constexpr int kMostSites = 512;    ///< Sites told apart; the allocations of any others count as the last's.
constexpr int kSitesShown = 300;   ///< Of the driver's; every one of the game's is shown.
constexpr int kWalkDepth = 256;    ///< Calls looked at for the driver's code before a stack counts as the game's.
constexpr int kMostSegments = 64;  ///< Of the driver's libraries.

/// The file names of the libraries of the software GL driver: its core, its loaders and its shader compiler.
constexpr std::string_view kDriverLibraries[] = {"libgallium", "_dri.so", "libGLX_mesa", "libEGL_mesa",
                                                 "libglapi",   "libgbm",  "libLLVM"};

struct Segment {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

Segment g_driverSegments[kMostSegments];
int g_niDriverSegments = 0;

int NoteDriverSegments(dl_phdr_info* library, std::size_t, void*) {
    const std::string_view path = library->dlpi_name != nullptr ? library->dlpi_name : "";
    const std::string_view file = path.substr(path.find_last_of('/') + 1);
    if (std::ranges::none_of(kDriverLibraries, [&](std::string_view name) { return file.find(name) != file.npos; })) {
        return 0;
    }
    for (int header = 0; header < library->dlpi_phnum && g_niDriverSegments < kMostSegments; ++header) {
        const ElfW(Phdr)& segment = library->dlpi_phdr[header];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            const std::uintptr_t start = library->dlpi_addr + segment.p_vaddr;
            g_driverSegments[g_niDriverSegments++] = {start, start + segment.p_memsz};
        }
    }
    return 0;
}

bool IsDriverCode(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return std::any_of(g_driverSegments, g_driverSegments + g_niDriverSegments,
                       [at](const Segment& segment) { return at >= segment.start && at < segment.end; });
}

/// Whether a call of the driver's is on the calling thread's stack.
bool IsDriverStack() {
    struct Walk {
        int depth = 0;
        bool isDriver = false;
    } walk;
    _Unwind_Backtrace(
        [](_Unwind_Context* context, void* state) {
            Walk& walk = *static_cast<Walk*>(state);
            walk.isDriver = IsDriverCode(reinterpret_cast<const void*>(_Unwind_GetIP(context)));
            return walk.isDriver || ++walk.depth == kWalkDepth ? _URC_END_OF_STACK : _URC_NO_REASON;
        },
        &walk);
    return walk.isDriver;
}

/// Where allocations were made from, and how often.
struct Site {
    void* stack[kSiteDepth];
    int depth = 0;
    std::size_t count = 0;
    bool isGame = false;
    char thread[16] = {};             ///< The name of the first thread that allocated there.
    std::size_t smallest = SIZE_MAX;  ///< Bytes.
    std::size_t largest = 0;
    std::size_t total = 0;
};

Site g_sites[kMostSites];
int g_niSites = 0;
bool g_bSites = false;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kCountsAllocations = false;
#else
constexpr bool kCountsAllocations = true;

std::atomic_flag g_siteLock;
thread_local bool t_inSite = false;

void NoteSite(bool isGame, std::size_t size) {
    Site site;
    site.depth = backtrace(site.stack, kSiteDepth);
    site.isGame = isGame;
    pthread_getname_np(pthread_self(), site.thread, sizeof site.thread);
    while (g_siteLock.test_and_set(std::memory_order_acquire)) {
    }
    int found = 0;
    while (found < g_niSites && (g_sites[found].depth != site.depth ||
                                 !std::equal(site.stack, site.stack + site.depth, g_sites[found].stack))) {
        ++found;
    }
    if (found == g_niSites && g_niSites < kMostSites) {
        g_sites[g_niSites++] = site;
    }
    Site& noted = g_sites[std::min(found, kMostSites - 1)];
    ++noted.count;
    noted.smallest = std::min(noted.smallest, size);
    noted.largest = std::max(noted.largest, size);
    noted.total += size;
    g_siteLock.clear(std::memory_order_release);
}

/// `caller` is the allocator's return address: most of the driver's allocations are told by it alone.
void CountAllocation(const void* caller, std::size_t size) {
    if (!g_counting.load(std::memory_order_relaxed)) {
        return;
    }
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_inSite) {
        return;
    }
    t_inSite = true;
    const bool isGame = !IsDriverCode(caller) && !IsDriverStack();
    if (isGame) {
        g_gameAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (g_bSites) {
        NoteSite(isGame, size);
    }
    t_inSite = false;
}
#endif

void StartCountingAllocations() {
    g_bSites = std::getenv("RACE_ALLOCATION_SITES") != nullptr;
    g_niDriverSegments = 0;
    dl_iterate_phdr(NoteDriverSegments, nullptr);
    // The first walk of a stack loads the unwinder, which allocates.
    IsDriverStack();
    void* warm[1];
    backtrace(warm, 1);
    g_allocations = 0;
    g_gameAllocations = 0;
    g_counting = true;
}

struct Allocations {
    std::size_t all = 0;
    std::size_t game = 0;
};

Allocations StopCountingAllocations() {
    g_counting = false;
    const Allocations count{.all = g_allocations, .game = g_gameAllocations};
    std::sort(g_sites, g_sites + g_niSites, [](const Site& a, const Site& b) { return a.count > b.count; });
    int driverSitesShown = 0;
    for (int site = 0; site < g_niSites; ++site) {
        if (!g_sites[site].isGame && driverSitesShown++ >= kSitesShown) {
            continue;
        }
        std::cerr << "allocations: " << g_sites[site].count
                  << (g_sites[site].isGame ? ", the game's" : ", the driver's") << ", thread " << g_sites[site].thread
                  << ", bytes " << g_sites[site].smallest << " to " << g_sites[site].largest << ", "
                  << g_sites[site].total / g_sites[site].count << " on average\n";
        backtrace_symbols_fd(g_sites[site].stack, g_sites[site].depth, STDERR_FILENO);
    }
    return count;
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
        Fail("%s: %s\n", file.c_str(), png.message);
    }
}

// The fragments of the race view's meshes, counted with queries that each mesh draw begins on the draw thread and the
// next one, or the end of the view's draws, ends.
struct MeshQueries {
    GLuint passed = 0;  ///< Of the samples that passed the depth test.
    GLuint primitives = 0;
    GLint program = 0;
    GLint texture = 0;  ///< On unit 0.
    GLint textureWidth = 0;
    GLint textureHeight = 0;
    const void* layer = nullptr;
};

struct MeshCount {
    std::string program;  ///< Its switches.
    std::string texture;  ///< Its size.
    int draws = 0;
    std::uint64_t primitives = 0;
    std::uint64_t passed = 0;
    std::uint64_t rasterised = 0;
    std::uint64_t seen = 0;
};

/// What the picture being drawn counts.
enum class ProbeMode { Passed, Rasterised, Seen };

/// One mesh draw's counts, in the order of the view's draws.
struct DrawCount {
    GLint program = 0;
    GLint texture = 0;
    std::uint64_t primitives = 0;
    std::uint64_t passed = 0;
    std::uint64_t rasterised = 0;
    std::uint64_t seen = 0;
};

/// Written on the draw thread while its hook is set, read once the draw thread is idle.
struct FragmentProbe {
    int width = 0;  ///< Of the race view: draws into a target of another size are not counted.
    int height = 0;
    ProbeMode mode = ProbeMode::Passed;
    bool open = false;
    GLint depthFunction = GL_LEQUAL;  ///< Of the draw being counted, as it was before the probe made it pass.
    std::vector<MeshQueries> queries;
    std::map<std::pair<GLint, GLint>, MeshCount> counts;     ///< By program and texture.
    std::map<std::pair<const void*, int>, DrawCount> draws;  ///< By layer and how many of its draws came before.
    std::map<const void*, int> drawsOfLayer;                 ///< In the picture being counted.
    std::vector<std::pair<const void*, int>> order;          ///< Of the draws in the picture whose passes count.
    int drawsIn[3] = {};                                     ///< Each picture's mesh draws, by its mode.
} g_probe;

/// The template that a fragment stage was made from, by a declaration that only it has.
std::string_view TemplateOf(std::string_view source) {
    constexpr std::pair<std::string_view, std::string_view> kMarks[] = {
        {"sampler2D second;", "Course"}, {"sampler2D finish;", "Car"}, {"uVSShadowDensity", "Flat"}};
    for (const auto& [mark, name] : kMarks) {
        if (source.find(mark) != source.npos) {
            return name;
        }
    }
    return "?";
}

/// The template and the switches that a program's fragment stage was made with.
std::string ProgramSwitches(GLint program) {
    GLuint shaders[4];
    GLsizei count = 0;
    glGetAttachedShaders(static_cast<GLuint>(program), 4, &count, shaders);
    std::string switches;
    for (int each = 0; each < count; ++each) {
        GLint type = 0;
        glGetShaderiv(shaders[each], GL_SHADER_TYPE, &type);
        GLint length = 0;
        glGetShaderiv(shaders[each], GL_SHADER_SOURCE_LENGTH, &length);
        if (type != GL_FRAGMENT_SHADER || length <= 0) {
            continue;
        }
        std::string source(static_cast<std::size_t>(length), '\0');
        glGetShaderSource(shaders[each], length, nullptr, source.data());
        switches = TemplateOf(source);
        std::istringstream lines(source);
        std::string line;
        std::string name;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string directive;
            if (words >> directive >> name && directive == "#define") {
                switches += " " + name;
            }
        }
    }
    return switches;
}

void EndMeshQueries() {
    if (g_probe.open) {
        glEndQuery(GL_SAMPLES_PASSED);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        glDepthFunc(static_cast<GLenum>(g_probe.depthFunction));
        g_probe.open = false;
    }
}

/// Hook 2: just before a mesh is drawn, with its program and textures bound.
void BeginMeshQueries(const void* layer, void*) {
    EndMeshQueries();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] != g_probe.width || viewport[3] != g_probe.height) {
        return;
    }
    MeshQueries& queries = g_probe.queries.emplace_back();
    queries.layer = layer;
    glGetIntegerv(GL_CURRENT_PROGRAM, &queries.program);
    GLint unit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &queries.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &queries.textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &queries.textureHeight);
    glActiveTexture(static_cast<GLenum>(unit));
    glGetIntegerv(GL_DEPTH_FUNC, &g_probe.depthFunction);
    if (g_probe.mode == ProbeMode::Rasterised) {
        glDepthFunc(GL_ALWAYS);
    } else if (g_probe.mode == ProbeMode::Seen) {
        glDepthFunc(GL_EQUAL);
    }
    glGenQueries(1, &queries.passed);
    glBeginQuery(GL_SAMPLES_PASSED, queries.passed);
    glGenQueries(1, &queries.primitives);
    glBeginQuery(GL_PRIMITIVES_GENERATED, queries.primitives);
    g_probe.open = true;
}

/// After the race view's last draw: adds up the picture's queries.
void CollectMeshQueries(void*) {
    EndMeshQueries();
    for (const MeshQueries& queries : g_probe.queries) {
        GLuint64 passed = 0;
        GLuint64 primitives = 0;
        glGetQueryObjectui64v(queries.passed, GL_QUERY_RESULT, &passed);
        glGetQueryObjectui64v(queries.primitives, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &queries.passed);
        glDeleteQueries(1, &queries.primitives);
        MeshCount& count = g_probe.counts[{queries.program, queries.texture}];
        if (count.program.empty()) {
            count.program = ProgramSwitches(queries.program);
            count.texture = std::to_string(queries.textureWidth) + " x " + std::to_string(queries.textureHeight);
        }
        const std::pair<const void*, int> key = {queries.layer, g_probe.drawsOfLayer[queries.layer]++};
        ++g_probe.drawsIn[static_cast<int>(g_probe.mode)];
        DrawCount& draw = g_probe.draws[key];
        draw.program = queries.program;
        draw.texture = queries.texture;
        if (g_probe.mode == ProbeMode::Passed) {
            g_probe.order.push_back(key);
        }
        if (g_probe.mode == ProbeMode::Rasterised) {
            count.rasterised += passed;
            draw.rasterised = passed;
        } else if (g_probe.mode == ProbeMode::Seen) {
            count.seen += passed;
            draw.seen = passed;
        } else {
            count.passed += passed;
            count.primitives += primitives;
            ++count.draws;
            draw.passed = passed;
            draw.primitives = primitives;
        }
    }
    g_probe.queries.clear();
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
            RaceFrame();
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
        Fail("the story has no episode %s\n", kEpisodeName);
    }

    /// The movies' services and messages, which the HUD draws with, over the race fixture's.
    void SetUp() override {
        RaceTest::SetUp();
        for (const char* folder : {"data/Font", "data/MsgDB", "data/Flash", "data/MENU"}) {
            if (std::filesystem::exists(test::BuildPath("tree") / folder)) {
                LinkData(folder);
            }
        }
        Sys::Font::Initialize(Sys::Shader::GetFontPainter());
        Sys::Flash::Initialize();
        Sys::Flash::SetTextResolver(IsRaceLayoutTextKey, GetRaceLayoutText);
        auto& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(messages.kResidentTablePath, nullptr);
        const bool ready = test::WaitUntil([&] {
            Sys::Utility::UpdateManager::Update();
            messages.Update();
            return messages.IsReady();
        });
        if (!ready) {
            Fail("the messages did not load\n");
        }
    }

    void TearDown() override {
        qoDrawWaitIdle();
        if (m_display.console) {
            m_display.console->Terminate();
            m_display = {};
        }
        if (Game::RaceManager::GetInstance() != nullptr) {
            EndRace();
        }
        LayoutLayerMgr::GetInstance().Clear();
        Sys::MessageDBManager::Finalize();
        Sys::Flash::SetTextResolver(nullptr, nullptr);
        Sys::Flash::Finalize();
        Sys::Font::Finalize();
        RaceTest::TearDown();
    }

    void RaceFrame() {
        Frame([this] { Step(); });
    }

    /// As the story race mode steps the race and its HUD, and puts them on the screen: the race's picture, the mirror
    /// in the driver's view and the HUD over them.
    void Step() {
        namespace Race = Game::RaceManager;
        Sys::Font::Update();
        Sys::Flash::Update();
        Sys::MessageDBManager::GetInstance().Update();
        Race::Update();
        if (Race::IsDisp()) {
            m_display.console->Update();
            if (GetState() == rk::ERaceState::Run) {
                m_display.console->DeleteBeforeRaceLayoutInfo();
            }
        }
        Race::Draw(true);
        if (!Race::IsDisp()) {
            return;
        }
        if (const std::uint32_t picture = Race::GetMainCamera().texture;
            picture != Game::kNoSceneTexture && m_bPicture) {
            Sys::Util::SysTextureDrawScreen(picture, Game::kSceneScreen, true, false);
        }
        if (m_display.console->IsSubViewVisible()) {
            Race::DrawSubView();
        }
        if (!m_bHud) {
            return;
        }
        if (Game::SceneManager::GetCameraMode() == Game::SceneManager::kEventCamera) {
            if (GetState() <= rk::ERaceState::Run) {
                m_display.console->SetStartScene(true);
            }
        } else if (Game::SceneManager::GetCameraMode() == Game::SceneManager::kRaceCamera) {
            m_display.console->SetStartScene(false);
        }
        m_display.console->QueueHud();
    }

    /// Rasterises the frames that the post effects need to settle, and saves the last.
    void PhotographNow(const std::filesystem::path& file) {
        RasterSwitch::Look(kViewSettleFrames);
        for (int each = 0; each < kViewSettleFrames || !RasterSwitch::IsPictureReady(); ++each) {
            RaceFrame();
        }
        SavePicture(file);
    }

    static bool IsDriverView() {
        rk::SMeterInfo meter;
        return rkGetMeterInfo(&meter) && meter.eView == rk::EView::First;
    }

    /// Presses the view button, and lets the picture settle.
    void SwitchView() {
        switches = Sys::Device::kSwitchView;
        for (int each = 0; each < kViewPressFrames; ++each) {
            RaceFrame();
        }
        switches = 0;
        for (int each = 0; each < kViewSettleFrames; ++each) {
            RaceFrame();
        }
    }

    /// Races on unseen to the goal, and photographs the camera that sweeps round the car there.
    void PhotographGoal(const std::filesystem::path& file) {
        RasterSwitch::SetOnDemand(true);
        for (int frame = 0; frame < kGoalFrameLimit && GetState() != rk::ERaceState::Goal; ++frame) {
            RaceFrame();
        }
        if (GetState() != rk::ERaceState::Goal) {
            Fail("the race did not reach the goal: its state is %s\n", rkGetStateName(GetState()));
        }
        // The camera stands still from the goal on; the course round it may still be coming in.
        for (int frame = 0; frame < kGoalLoadFrameLimit && !LoadManager::GetInstance()->IsLoaded(); ++frame) {
            RaceFrame();
        }
        RasterSwitch::SetOnDemand(false);
        for (int each = 0; each < kGoalPictureFrame; ++each) {
            RaceFrame();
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
        m_display = Mode::MakeRaceDisplay(Mode::kRaceConsoleStory);
        m_display.console->Start();
        m_display.console->ApplyRaceStartType();
        // Both are asked every frame, as the race mode asks them: each steps its own loading.
        const bool loaded = test::WaitUntil([&] {
            bool loading = true;
            Frame([&] {
                Sys::Flash::Update();
                const bool raceLoading = Game::RaceManager::IsLoading();
                const bool consoleLoading = m_display.console->IsLoading();
                loading = raceLoading || consoleLoading;
            });
            return !loading;
        });
        if (!loaded) {
            Fail("the race did not load\n");
        }
        m_display.console->GetReadyLayout();
        // The race has no event scenes here, so nothing hands the race over to its own camera but this, as the story
        // mode does in a race without them.
        if (Game::RaceManager::GetSceneType() == ::RaceManager::kSceneWaiting ||
            Game::RaceManager::GetSceneType() == ::RaceManager::kSceneEvent) {
            Game::RaceManager::SetSceneType(::RaceManager::kSceneRace);
        }
        int frame = 0;
        int countDown = 0;
        for (; frame < kRaceFrameLimit && GetState() != rk::ERaceState::Run; ++frame) {
            RaceFrame();
            countDown += GetState() == rk::ERaceState::CountDown;
            if (startPicture && countDown == kStartPictureFrame) {
                PhotographNow(*startPicture);
            }
        }
        if (GetState() != rk::ERaceState::Run || !Game::RaceManager::IsDisp()) {
            Fail("the race did not start: %s, %d\n", rkGetStateName(GetState()), int(Game::RaceManager::IsDisp()));
        }
        RasterSwitch::SetOnDemand(false);
    }

    /// What the picture of one frame, drawn on its own, costs the raster threads and the draw threads.
    struct FrameCost {
        double rasterMs = 0;
        double drawMs = 0;
    };

    FrameCost CpuMsOfFrame() {
        qoDrawWaitIdle();
        const double raster = rig::RasterThreadsCpuMs();
        const double draw = DrawThreadsCpuMs();
        RaceFrame();
        qoDrawWaitIdle();
        return {rig::RasterThreadsCpuMs() - raster, DrawThreadsCpuMs() - draw};
    }

    /// What each picture saves without a part, which `leaveOut` leaves out and `putBack` puts back: the medians of
    /// the raster threads' and the draw threads' CPU time.
    template <typename LeaveOut, typename PutBack>
    void ReportSaving(const std::string& part, LeaveOut leaveOut, PutBack putBack) {
        std::vector<double> raster;
        std::vector<double> draw;
        for (int each = 0; each < kSceneCostFrames; ++each) {
            const FrameCost with = CpuMsOfFrame();
            leaveOut();
            const FrameCost without = CpuMsOfFrame();
            putBack();
            raster.push_back(with.rasterMs - without.rasterMs);
            draw.push_back(with.drawMs - without.drawMs);
        }
        std::cerr << part << ": " << Median(raster) << " ms raster, " << Median(draw) << " ms draw threads\n";
    }

    /// The race is paused meanwhile, so that every scene is measured on the same picture, and frames with and without
    /// the scene alternate, so that a change in the machine's load falls on both alike.
    void ReportSceneCosts() {
        Sys::Render& render = *Sys::Render::GetInstance();
        Game::RaceManager::SetPause(true);
        std::vector<double> raster;
        std::vector<double> draw;
        for (int each = 0; each < kSceneCostFrames; ++each) {
            const FrameCost whole = CpuMsOfFrame();
            raster.push_back(whole.rasterMs);
            draw.push_back(whole.drawMs);
        }
        std::cerr << "CPU per picture with every scene: " << Median(raster) << " ms raster, " << Median(draw)
                  << " ms draw threads; what each picture saves without:\n";
        for (int scene = 0; scene < render.GetSceneCount(); ++scene) {
            if (render.IsSceneEnabled(scene)) {
                ReportSaving(
                    "scene " + std::to_string(scene), [&] { render.SetSceneEnable(scene, false); },
                    [&] { render.SetSceneEnable(scene, true); });
            }
        }
        struct Kind {
            const char* name;
            std::uint32_t flag;
        };
        constexpr Kind kKinds[] = {{"cars", ::RaceManager::kDrawCars},
                                   {"effects", ::RaceManager::kDrawEffects},
                                   {"course", ::RaceManager::kDrawCourse}};
        for (const Kind& kind : kKinds) {
            ReportSaving(
                kind.name, [&] { Game::RaceManager::SetDrawFlags(::RaceManager::kDrawAll & ~kind.flag); },
                [] { Game::RaceManager::SetDrawFlags(::RaceManager::kDrawAll); });
        }
        for (bool* const part : {&m_bHud, &m_bPicture}) {
            ReportSaving(
                part == &m_bHud ? "HUD" : "the race picture on the screen", [part] { *part = false; },
                [part] { *part = true; });
        }
        // Drawn with the full programs, then with the lean ones where they draw the same: what the cars' lean programs
        // save.
        Sys::Shader::SetCarLeanForms(false);
        ReportSaving(
            "the cars' lean programs", [] { Sys::Shader::SetCarLeanForms(true); },
            [] { Sys::Shader::SetCarLeanForms(false); });
        Sys::Shader::SetCarLeanForms(true);
        // Drawn whole, then cut: what the cuts save.
        Game::CourseManager::SetTunnelCut(false);
        ReportSaving(
            "the surroundings and skies outside the tunnel cuts", [] { Game::CourseManager::SetTunnelCut(true); },
            [] { Game::CourseManager::SetTunnelCut(false); });
        Game::CourseManager::SetTunnelCut(true);
        Game::RaceManager::SetPause(false);
    }

    /// The race is paused meanwhile, so that both pictures are of the same moment.
    void CompareTunnelCut(const std::filesystem::path& folder) {
        constexpr int kFramesPerPicture = 3;  ///< So that the picture on the screen is that of its own settings.
        constexpr qoColor kLost = {1.0f, 0.0f, 1.0f, 1.0f};
        constexpr std::pair<Game::Scene, const char*> kViews[] = {{Game::kSceneRace, "the race view"},
                                                                  {Game::kSceneMirror, "the mirror"},
                                                                  {Game::kSceneReflection, "what the cars mirror"}};
        struct Clear {
            std::uint32_t flags;
            qoColor colour;
            float depth;
        };
        std::filesystem::create_directories(folder);
        Sys::Render& render = *Sys::Render::GetInstance();
        std::vector<Clear> clears;
        for (const auto& [view, name] : kViews) {
            const Sys::RenderScene& scene = *render.GetScene(view);
            clears.push_back({scene.clearFlags, scene.clearColor, scene.clearDepth});
            render.SetSceneClear(view, scene.clearFlags | qoClearColor, &kLost, scene.clearDepth);
        }
        Game::RaceManager::SetPause(true);
        std::vector<test::Picture> pictures;
        std::vector<std::optional<Game::ScreenRect>> rects;  ///< Of the cut picture, by view.
        // The whole picture twice, before and after the cut one: what differs between those two moves by itself.
        constexpr const char* kNames[] = {"paused-whole.png", "paused-cut.png", "paused-whole-again.png"};
        for (const char* name : kNames) {
            const bool cuts = name == kNames[1];
            Game::CourseManager::SetTunnelCut(cuts);
            for (int each = 0; each < kFramesPerPicture; ++each) {
                RaceFrame();
            }
            for (const auto& [view, viewName] : kViews) {
                if (cuts) {
                    rects.push_back(Game::CourseManager::GetSurroundingsCut(view));
                }
            }
            SavePicture(folder / name);
            pictures.push_back(test::TakeScreenshot());
        }
        Game::CourseManager::SetTunnelCut(true);
        const auto countDiffering = [&](const test::Picture& a, const test::Picture& b) {
            long count = 0;
            for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
                count += a.pixels[i] != b.pixels[i];
            }
            return count;
        };
        const long differing = countDiffering(pictures[0], pictures[1]);
        const long moving = countDiffering(pictures[0], pictures[2]);
        std::fprintf(stderr, "tunnel cut:");
        for (std::size_t view = 0; view < rects.size(); ++view) {
            const std::optional<Game::ScreenRect>& cut = rects[view];
            if (cut) {
                std::fprintf(stderr, " %d, %d, %d x %d pixels of %s;", cut->x, cut->y, cut->width, cut->height,
                             kViews[view].second);
            } else {
                std::fprintf(stderr, " none, %s drawn whole;", kViews[view].second);
            }
        }
        std::fprintf(stderr, " %ld pixels differ from the whole picture, which differs from itself in %ld\n", differing,
                     moving);
        for (std::size_t view = 0; view < clears.size(); ++view) {
            render.SetSceneClear(kViews[view].first, clears[view].flags, &clears[view].colour, clears[view].depth);
        }
        Game::RaceManager::SetPause(false);
    }

    /// The race is paused meanwhile, so that both pictures are the same.
    void ReportFragments() {
        Game::RaceManager::SetPause(true);
        const Game::SceneCamera& view = Game::SceneManager::GetCamera(Game::kSceneRace);
        g_probe = {.width = view.width, .height = view.height};
        Sys::Render& render = *Sys::Render::GetInstance();
        const Sys::RenderScene& race = *render.GetScene(Game::kSceneRace);
        const std::uint32_t clearFlags = race.clearFlags;
        const qoColor clearColour = race.clearColor;
        const float clearDepth = race.clearDepth;
        // The seen ones last, over the depth that the picture before them left.
        for (const ProbeMode mode : {ProbeMode::Rasterised, ProbeMode::Passed, ProbeMode::Seen}) {
            qoDrawWaitIdle();
            g_probe.mode = mode;
            g_probe.drawsOfLayer.clear();
            if (mode == ProbeMode::Seen) {
                render.SetSceneClear(Game::kSceneRace, clearFlags & ~qoClearDepth, &clearColour, clearDepth);
            }
            qoDrawSetHook2(BeginMeshQueries, nullptr);
            Frame([this] {
                Step();
                // Last in the race view's packet, which runs its largest keys first, and so last on its late list:
                // after every draw of the view.
                constexpr float kLast = -std::numeric_limits<float>::infinity();
                Sys::Render::PushDrawCallback(
                    Game::kSceneRace, [] { qoDrawCallbackLate(CollectMeshQueries, nullptr); }, kLast);
            });
            qoDrawWaitIdle();
            qoDrawSetHook2(nullptr, nullptr);
        }
        render.SetSceneClear(Game::kSceneRace, clearFlags, &clearColour, clearDepth);
        // The pictures are the same, and a draw passes no more fragments than it rasterises, nor keeps more than it
        // passes: counts that say otherwise were taken from draws that are not the same in each picture.
        const auto drawsIn = [](ProbeMode mode) { return g_probe.drawsIn[static_cast<int>(mode)]; };
        const int passedDraws = drawsIn(ProbeMode::Passed);
        if (drawsIn(ProbeMode::Rasterised) != passedDraws || drawsIn(ProbeMode::Seen) != passedDraws) {
            Fail("the fragment count's pictures differ: %d mesh draws rasterised, %d passed, %d seen\n",
                 drawsIn(ProbeMode::Rasterised), passedDraws, drawsIn(ProbeMode::Seen));
        }
        for (std::size_t at = 0; at < g_probe.order.size(); ++at) {
            const DrawCount& draw = g_probe.draws[g_probe.order[at]];
            if (draw.passed > draw.rasterised || draw.seen > draw.passed) {
                Fail("mesh draw %zu of the fragment count: %llu rasterised, %llu passed, %llu seen\n", at,
                     static_cast<unsigned long long>(draw.rasterised), static_cast<unsigned long long>(draw.passed),
                     static_cast<unsigned long long>(draw.seen));
            }
        }
        if (const char* file = std::getenv("RACE_FRAGMENT_DRAWS")) {
            if (FILE* out = std::fopen(file, "w")) {
                for (std::size_t at = 0; at < g_probe.order.size(); ++at) {
                    const DrawCount& draw = g_probe.draws[g_probe.order[at]];
                    const MeshCount& count = g_probe.counts[{draw.program, draw.texture}];
                    std::fprintf(
                        out, "%4zu %6llu %8llu %8llu %8llu  %-11s %s\n", at,
                        static_cast<unsigned long long>(draw.primitives),
                        static_cast<unsigned long long>(draw.rasterised), static_cast<unsigned long long>(draw.passed),
                        static_cast<unsigned long long>(draw.seen), count.texture.c_str(), count.program.c_str());
                }
                std::fclose(out);
            }
        }
        std::vector<const MeshCount*> counts;
        MeshCount total;
        for (const auto& [key, count] : g_probe.counts) {
            counts.push_back(&count);
            total.draws += count.draws;
            total.primitives += count.primitives;
            total.passed += count.passed;
            total.rasterised += count.rasterised;
            total.seen += count.seen;
        }
        std::ranges::sort(counts, std::greater{}, &MeshCount::rasterised);
        std::fprintf(stderr,
                     "fragments of the race view's meshes, %d x %d pixels (draws, primitives, passed the depth "
                     "test, rasterised, seen; texture on unit 0, program):\n",
                     g_probe.width, g_probe.height);
        for (const MeshCount* count : counts) {
            std::fprintf(stderr, "  %4d %7llu %9llu %9llu %9llu  %-11s %s\n", count->draws,
                         static_cast<unsigned long long>(count->primitives),
                         static_cast<unsigned long long>(count->passed),
                         static_cast<unsigned long long>(count->rasterised),
                         static_cast<unsigned long long>(count->seen), count->texture.c_str(), count->program.c_str());
        }
        std::fprintf(stderr, "  %4d %7llu %9llu %9llu %9llu  in all\n", total.draws,
                     static_cast<unsigned long long>(total.primitives), static_cast<unsigned long long>(total.passed),
                     static_cast<unsigned long long>(total.rasterised), static_cast<unsigned long long>(total.seen));
        g_probe = {};
        Game::RaceManager::SetPause(false);
    }

    /// Where the stretch stands, for what is reported there.
    void ReportMoment(int frame) const {
        std::fprintf(stderr, "at frame %d of the stretch, %s, the race view %s:\n", frame,
                     IsDriverView() ? "in the driver's view" : "behind the car",
                     Game::CourseManager::GetSurroundingsCut().has_value() ? "cut to a tunnel's ends" : "whole");
    }

    Figures Race() {
        StartRacing(std::getenv("RACE_DAY") == nullptr);
        const bool driverOnly = std::getenv("RACE_DRIVER_VIEW") != nullptr;
        const bool alternates = !driverOnly && std::getenv("RACE_CHASE_VIEW") == nullptr;
        if (driverOnly || alternates) {
            SwitchView();
        }
        for (int each = 0; each < kWarmUpFrames; ++each) {
            RaceFrame();
        }

        std::vector<double> work;
        std::vector<double> wall;
        work.reserve(kMeasuredFrames);
        wall.reserve(kMeasuredFrames);
        int drawn = 0;
        const double rasterBefore = rig::RasterThreadsCpuMs();
        const double drawBefore = DrawThreadsCpuMs();
        const bool threadTimes = std::getenv("RACE_THREAD_TIMES") != nullptr;
        const std::map<std::string, ThreadTimes> timesBefore =
            threadTimes ? ReadThreadTimes() : decltype(timesBefore){};
        const bool driverCalls = std::getenv("RACE_DRIVER_CALLS") != nullptr;
        const char* const every = std::getenv("RACE_FRAGMENTS_EVERY");
        const int fragmentsEvery = every != nullptr ? std::atoi(every) : 0;
        const char* const costsAtText = std::getenv("RACE_SCENE_COSTS_AT");
        const int costsAt = costsAtText != nullptr ? std::atoi(costsAtText) : -1;
        const Clock::time_point start = Clock::now();
        StartCountingAllocations();
        if (driverCalls) {
            bench::DriverCalls::Start();
        }
        int inDriverView = 0;
        for (int each = 0; each < kMeasuredFrames && GetState() == rk::ERaceState::Run; ++each) {
            if (alternates) {
                const bool presses = each >= kViewFrames && each % kViewFrames < kViewPressFrames;
                switches = presses ? Sys::Device::kSwitchView : 0;
            }
            const Clock::time_point before = Clock::now();
            const double cpuBefore = ThreadCpuMs();
            RaceFrame();
            work.push_back(ThreadCpuMs() - cpuBefore);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            wall.push_back(ms - PresentWaitMs());
            drawn += Sys::Performance::GetLastSync() == 0;
            inDriverView += IsDriverView();
            if (fragmentsEvery > 0 && each % fragmentsEvery == fragmentsEvery / 2) {
                ReportMoment(each);
                ReportFragments();
            }
            if (each == costsAt) {
                ReportMoment(each);
                ReportSceneCosts();
            }
        }
        switches = 0;
        qoDrawWaitIdle();
        if (driverCalls) {
            bench::DriverCalls::Stop(drawn, std::getenv("RACE_DRIVER_DRAWS"));
        }
        const Allocations allocations = StopCountingAllocations();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double rasterMs = rig::RasterThreadsCpuMs() - rasterBefore;
        const double drawMs = DrawThreadsCpuMs() - drawBefore;
        if (threadTimes) {
            ReportThreadTimes(timesBefore, ReadThreadTimes(), seconds, drawn);
        }
        if (work.size() < kMeasuredFrames / 2) {
            Fail("the race ended after %zu frames of the stretch\n", work.size());
        }
        std::fprintf(stderr, "the stretch: %d of its %zu frames in the driver's view, with its mirror\n", inDriverView,
                     work.size());
        if (alternates && work.size() == kMeasuredFrames && IsDriverView()) {
            Fail("the stretch ended in the driver's view, where what follows it is drawn behind the car\n");
        }
        if (std::getenv("RACE_SCENE_COSTS") != nullptr) {
            ReportSceneCosts();
        }
        if (std::getenv("RACE_FRAGMENTS") != nullptr) {
            ReportFragments();
        }
        if (const char* folder = std::getenv("RACE_TUNNEL_PICTURES")) {
            CompareTunnelCut(folder);
        }
        return {.mainThreadMs = Percentile99(work),
                .mainThreadWallMs = Percentile99(wall),
                .framesPerSecond = drawn / seconds,
                .rasterCpuMs = rasterMs / std::max(drawn, 1),
                .drawThreadMs = drawMs / std::max(drawn, 1),
                .allocations = allocations.all,
                .gameAllocations = allocations.game};
    }

    Mode::RaceDisplayParts m_display;
    bool m_bHud = true;      ///< Cleared, the HUD is left out, for its cost.
    bool m_bPicture = true;  ///< Cleared, the race's picture is not put on the screen, for its cost.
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

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
    CountAllocation(__builtin_return_address(0), size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    CountAllocation(__builtin_return_address(0), count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
    CountAllocation(__builtin_return_address(0), size);
    return __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    CountAllocation(__builtin_return_address(0), size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    CountAllocation(__builtin_return_address(0), size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
    CountAllocation(__builtin_return_address(0), size);
    void* const block = __libc_memalign(alignment, size);
    if (block == nullptr) {
        return ENOMEM;
    }
    *memory = block;
    return 0;
}

void free(void* memory) {
    __libc_free(memory);
}
}
#endif

void bench::ReportFigures() {
    ReportFigure("race_main_thread_ms", "ms", [] {
        std::cerr << "race_main_thread_ms: 99th percentile of the main thread's CPU time in a frame; "
                     "race_main_thread_wall_ms: the same frames' wall time, which counts preemption\n";
        return Measure().mainThreadMs;
    });
    ReportFigure("race_main_thread_wall_ms", "ms", [] { return Measure().mainThreadWallMs; });
    ReportFigure("race_fps", "fps", [] { return Measure().framesPerSecond; });
    ReportFigure("race_raster_cpu_ms", "ms", [] { return Measure().rasterCpuMs; });
    ReportFigure("race_draw_thread_ms", "ms", [] { return Measure().drawThreadMs; });
    if (kCountsAllocations) {
        ReportFigure("race_frame_allocations", "allocations",
                     [] { return static_cast<double>(Measure().allocations); });
        ReportFigure("race_frame_allocations_game", "allocations",
                     [] { return static_cast<double>(Measure().gameAllocations); });
    }
}
