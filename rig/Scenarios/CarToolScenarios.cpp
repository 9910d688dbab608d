// The car viewer of the developer program saves a car's colours, and the game then races the car in its new paint.
#include <png.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "APP/Game/Car/Color/BodyColor.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "rig/Host/Paths.h"
#include "rig/Scenarios/DeveloperSteps.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

namespace fs = std::filesystem;

constexpr int kCarMenuPage = 1;
constexpr int kCarMenuRow = 3;    ///< "DEBUG_CAR", the car selection.
constexpr int kDataCheckRow = 4;  ///< "DEBUG_CAR_DATA_CHECK".
constexpr int kDataCheckMode = 70;
constexpr int kMenuCarRow = 5;  ///< "DEBUG_MENUCAR".
constexpr int kMenuCarMode = 58;
constexpr int kMenuMovies = 4;
constexpr int kArtMenuPage = 2;
constexpr int kMotionRow = 5;  ///< "DEBUG_MOTION", the motion viewer.
constexpr int kMotionMode = 35;
constexpr int kMotionFrames = 90;  ///< For the figure to sway a little.
constexpr int kDebugTestRow = 21;  ///< Of the check's menu: the aero kits alone.
constexpr std::chrono::seconds kCheckRun{180};
constexpr int kCarSelection = 31;
constexpr int kCarViewer = 32;
constexpr int kShownCar = 0;  ///< The first maker's first car, which a guest's race drives too.
constexpr int kPartsPage = 1;
constexpr int kPlatePage = 2;
constexpr int kEffectPage = 3;
constexpr int kDefaultColorPage = 7;
// The default colour page's items: the red, green and blue of body colour 1, then those of body colour 2.
constexpr int kBody1Red = 0;
constexpr int kBody1Blue = 2;
constexpr int kBody2Red = 3;
constexpr int kBody2Blue = 5;
/// The effect page's switches photographed one at a time, from the last item up. The halo, the tail lamps and the aura
/// show in the photographs from round the car with every switch on.
struct SingleEffect {
    int item;
    const char* name;
    int photographs;  ///< A few frames apart: the test sparks fly in one frame of thirty, and soon die.
};
constexpr SingleEffect kSingleEffects[] = {
    {7, "sparks", 8}, {3, "smoke", 1}, {1, "after-fire", 1}, {0, "spot-light", 1}};
constexpr int kSparkPhotographFrames = 4;
// The light parts of the parts page, whose lamps the effects light: the head lights and the brake lights.
constexpr int kHeadLightCategory = 44;
constexpr int kBrakeLightCategory = 48;
/// Frames of the camera circling the car between two photographs, which go round it.
constexpr int kTurnFrames = 170;
constexpr int kTurnPhotographs = 4;
constexpr int kEffectFrames = 45;  ///< For the particles to gather.
constexpr int kDriveFrames = 15;   ///< Of the car rolling along, on the parts page.
constexpr int kLibraryPage = 9;
constexpr int kPageCount = 10;
/// Frames that a held key edits for: at ten times the step, 0.025 a frame, far enough to turn blue to red.
constexpr int kEditFrames = 60;
constexpr int kTapFrames = 20;  ///< For a tap to show.
constexpr std::chrono::seconds kStartUp{240};
constexpr std::chrono::seconds kViewerLoad{180};
constexpr const char* kBrokenScript = "COLOR_MAX = 3\nfunction ColorMax( )\n\treturn COLOR_MAX\n";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string ColorPath(BodyColorKind kind) {
    return getBodyColorPath(kind, getCarColorFileName(kShownCar));
}

/// Every custom colour file of the drive, with whether it is still the tree's link, and its bytes.
std::map<fs::path, std::pair<bool, std::string>> ReadCustomFiles(const Cabinet& drive) {
    std::map<fs::path, std::pair<bool, std::string>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(drive.Directory() / "data/Car/color")) {
        if (entry.path().filename().string().ends_with("_CustomColor.lua")) {
            files[entry.path()] = {fs::is_symlink(fs::symlink_status(entry.path())), ReadBytes(entry.path())};
        }
    }
    return files;
}

/// The share of a photograph's pixels that the predicate takes, from their red, green and blue.
template <typename Predicate>
double ShareOfPixels(const fs::path& file, Predicate takes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, file.c_str()) == 0) {
        return 0.0;
    }
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
        return 0.0;
    }
    int taken = 0;
    for (std::size_t at = 0; at + 2 < pixels.size(); at += 3) {
        taken += takes(pixels[at], pixels[at + 1], pixels[at + 2]);
    }
    return static_cast<double>(taken) / static_cast<double>(png.width * png.height);
}

double ShareOfRed(const fs::path& file) {
    return ShareOfPixels(file, [](int r, int g, int b) { return r > 80 && r > 2 * g && r > 2 * b; });
}

/// Both cabinets on, the drive in the developer program's menu.
void StartDeveloperProgram(Shop& shop, Cabinet& drive) {
    shop.SwitchOn(shop.Terminal(), Program::Plain);
    shop.SwitchOn(drive, Program::ProbedDeveloper);
    WaitForMode(shop, drive, Mode::kModeDebugMenu, kStartUp);
    WaitFrames(shop, drive, 30);
}

class CarViewerVisit {
public:
    CarViewerVisit(Visit& visit, Cabinet& drive, DevelopmentPad& pad) : m_visit(visit), m_drive(drive), m_pad(pad) {}

    /// From the debug menu through the car selection of the first maker's first car into the viewer.
    void Enter() {
        Shop& shop = m_visit.shop;
        EnterTool(shop, m_drive, m_pad, kCarMenuPage, kCarMenuRow, kCarSelection);
        // The first Enter takes the maker and the second its first car; neither shows on the selection's screen.
        TapUntil(
            shop, m_drive, m_pad, DevelopmentPad::kDecide, [&] { return m_drive.Report().mode == kCarViewer; },
            "the car selection opens the viewer");
        shop.WaitFor(
            "the viewer to show its car", [&] { return Page() == 0; }, kViewerLoad);
    }

    /// Q steps the pages back and E forward, whichever is the shorter way. A page that loads parts holds its frame
    /// until they are in.
    void GoToPage(int page) {
        constexpr int kMostTaps = 40;
        const bool isForward = (page - Page() + kPageCount) % kPageCount <= kPageCount / 2;
        const DevelopmentPad::Key key = isForward ? DevelopmentPad::kChordHold : DevelopmentPad::kChordPress;
        for (int tap = 0; tap < kMostTaps && Page() != page; ++tap) {
            TapUntil(
                m_visit.shop, m_drive, m_pad, key, [&, before = Page()] { return Page() != before; },
                "the viewer steps a page");
        }
        Visit::Expect(Page() == page, "the viewer reaches page " + std::to_string(page));
    }

    /// Up, a step at a time, until the cursor stands on the item.
    void CursorUpTo(int item) { CursorTo(item, DevelopmentPad::kUp); }

    /// Down likewise. The cursor's list goes round, so a tap that the viewer took for two, as its repeat does with a
    /// key held half a second on a busy machine, only makes the way longer.
    void CursorDownTo(int item) { CursorTo(item, DevelopmentPad::kDown); }

    /// The viewer as it is now.
    void Photograph(const std::string& title) {
        m_visit.Photograph(m_drive, m_drive.CurrentScreen(), title);
        m_visit.shop.WaitFor("the photograph of the viewer", [&] { return !m_drive.OwesPhotographs(); });
    }

    void Tap(DevelopmentPad::Key key) {
        TapFor(m_visit.shop, m_drive, m_pad, key);
        WaitFrames(m_visit.shop, m_drive, kTapFrames);
    }

    /// Held for that many frames of the viewer.
    void Hold(DevelopmentPad::Key key, int frames) {
        m_pad.Set(key, true);
        WaitFrames(m_visit.shop, m_drive, frames);
        m_pad.Set(key, false);
    }

    /// Raises (Enter) or lowers (X) the item under the cursor in coarse steps.
    void Edit(bool raises) {
        const DevelopmentPad::Key key = raises ? DevelopmentPad::kDecide : DevelopmentPad::kButton3;
        m_pad.Set(DevelopmentPad::kRight, true);
        m_pad.Set(key, true);
        WaitFrames(m_visit.shop, m_drive, kEditFrames);
        m_pad.Set(key, false);
        m_pad.Set(DevelopmentPad::kRight, false);
    }

    void Save() {
        TapFor(m_visit.shop, m_drive, m_pad, DevelopmentPad::kButton0);
        WaitFrames(m_visit.shop, m_drive, 10);
    }

    /// The viewer refuses the chord while its car loads, and E alone steps a page, which may start a load.
    void Leave() { LeaveTool(m_visit.shop, m_drive, m_pad); }

private:
    void CursorTo(int item, DevelopmentPad::Key key) {
        constexpr int kMostTaps = 60;
        for (int tap = 0; tap < kMostTaps && Cursor() != item; ++tap) {
            TapUntil(
                m_visit.shop, m_drive, m_pad, key, [&, before = Cursor()] { return Cursor() != before; },
                "the viewer's cursor steps");
        }
        Visit::Expect(Cursor() == item, "the viewer's cursor reaches item " + std::to_string(item));
    }

    int Page() const {
        int page = -1;
        return std::sscanf(m_drive.CurrentScreen().c_str(), "DebugCarDisp/%d", &page) == 1 ? page : -1;
    }

    int Cursor() const {
        int page = -1;
        int cursor = -1;
        return std::sscanf(m_drive.CurrentScreen().c_str(), "DebugCarDisp/%d/%d", &page, &cursor) == 2 ? cursor : -1;
    }

    Visit& m_visit;
    Cabinet& m_drive;
    DevelopmentPad& m_pad;
};

/// The fields of each line of a file of quoted fields.
std::vector<std::vector<std::string>> ReadQuotedFields(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(ReadBytes(file))) {
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> fields;
        for (std::size_t at = 0; at + 1 < line.size();) {
            const std::size_t end = line.find('"', at + 1);
            if (line[at] != '"' || end == std::string::npos) {
                return {};
            }
            fields.push_back(line.substr(at + 1, end - at - 1));
            at = end + 2;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

}  // namespace

void PlayCarDataCheck(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    StartDeveloperProgram(shop, drive);
    DevelopmentPad pad(drive.PrivateDisplayName());
    EnterTool(shop, drive, pad, kCarMenuPage, kDataCheckRow, kDataCheckMode);
    // The root shows its menu from the frame it is made, before it reads its pad.
    constexpr const char* kRoot = "DebugRootCarDataCheck/0";
    visit.WaitForScreen(drive, kRoot);
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide, [&] { return drive.CurrentScreen() != kRoot; },
        "the root starts the check");
    shop.WaitFor(
        "the check to show its first car", [&] { return drive.CurrentScreen() == "CarDataCheck/menu/0"; }, kViewerLoad);
    WaitFrames(shop, drive, 60);
    visit.Photograph(drive, "CarDataCheck/menu/0", "car-data-check");
    // The cursor's first step would change the screen before the frame photographed.
    shop.WaitFor("the photograph of the check's menu", [&] { return !drive.OwesPhotographs(); });

    // The aero kits alone, so that a car's check ends within the scenario.
    const std::string onDebugTest = "CarDataCheck/menu/" + std::to_string(kDebugTestRow);
    constexpr int kMostPresses = 3 * kDebugTestRow;
    for (int press = 0; press < kMostPresses && drive.CurrentScreen() != onDebugTest; ++press) {
        TapFor(shop, drive, pad, DevelopmentPad::kDown);
    }
    Visit::Expect(drive.CurrentScreen() == onDebugTest, "the cursor reaches the option");
    TapFor(shop, drive, pad, DevelopmentPad::kRight);  // A switch: a second tap would turn it off again.
    TapUntil(
        shop, drive, pad, DevelopmentPad::kButton0,
        [&] { return !drive.CurrentScreen().starts_with("CarDataCheck/menu"); }, "the check leaves its menu");
    shop.WaitFor("the check to start", [&] { return drive.CurrentScreen().starts_with("CarDataCheck/running"); });
    WaitFrames(shop, drive, 120);
    visit.Photograph(drive, drive.CurrentScreen(), "car-data-check-running");
    shop.WaitFor(
        "the check to end by itself", [&] { return drive.CurrentScreen().starts_with("CarDataCheck/menu"); },
        kCheckRun);

    std::vector<fs::path> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator(drive.Directory())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("CADI_PLC_BNR34_") && name.ends_with(".csv")) {
            logs.push_back(entry.path());
        }
    }
    Visit::Expect(logs.size() == 1, "the check writes one log of its car in the working directory");
    const auto rows = ReadQuotedFields(logs.front());
    Visit::Expect(rows.size() >= 2, "the log has its header and the start line");
    Visit::Expect(rows.front().size() == 28, "the header has 28 fields");
    for (std::size_t row = 1; row < rows.size(); ++row) {
        Visit::Expect(rows[row].size() == 17, "a line has 17 fields: " + rows[row].front());
        Visit::Expect(rows[row][2] == "0", "no loop error: " + rows[row].front());
    }
    // The check's chord back to its root, the root's to the menu, and the menu's to the end.
    ChordUntil(
        shop, drive, pad, [&] { return drive.CurrentScreen() == kRoot; }, "the chord leads back to the root");
    LeaveTool(shop, drive, pad);
    ChordUntil(
        shop, drive, pad, [&] { return !drive.IsOn(); }, "the developer program ends");
}

void PlayMenuCar(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    StartDeveloperProgram(shop, drive);
    DevelopmentPad pad(drive.PrivateDisplayName());
    EnterTool(shop, drive, pad, kCarMenuPage, kMenuCarRow, kMenuCarMode);
    visit.WaitForScreen(drive, "DebugMenuCar/1/0/0");
    WaitFrames(shop, drive, 30);
    // A car of the list is made in the free mode; each movie then poses it and its camera.
    TapUntil(
        shop, drive, pad, DevelopmentPad::kButton0, [&] { return drive.CurrentScreen() == "DebugMenuCar/0/0/0"; },
        "the free mode");
    TapFor(shop, drive, pad, DevelopmentPad::kButton4);  // Each tap makes the list's next car.
    WaitFrames(shop, drive, 120);
    TapUntil(
        shop, drive, pad, DevelopmentPad::kButton0,
        [&] { return drive.CurrentScreen().starts_with("DebugMenuCar/1/"); }, "the movie mode");
    for (int movie = 0; movie < kMenuMovies; ++movie) {
        const std::string screen = "DebugMenuCar/1/" + std::to_string(movie) + "/0";
        shop.WaitFor(
            "the car posed by movie " + std::to_string(movie), [&] { return drive.CurrentScreen() == screen; },
            kViewerLoad);
        WaitFrames(shop, drive, 60);
        visit.Photograph(drive, screen, "menu-car-movie-" + std::to_string(movie));
        shop.WaitFor("the photograph of the posed car", [&] { return !drive.OwesPhotographs(); });
        TapUntil(
            shop, drive, pad, DevelopmentPad::kDecide, [&] { return drive.CurrentScreen() != screen; },
            "the next movie");
    }
    // The next dress-up part.
    shop.WaitFor("the first movie again", [&] { return drive.CurrentScreen() == "DebugMenuCar/1/0/0"; });
    // The tool takes the part only once the car has loaded.
    TapUntil(
        shop, drive, pad, DevelopmentPad::kRight, [&] { return drive.CurrentScreen() == "DebugMenuCar/1/0/1"; },
        "the next part");
    WaitFrames(shop, drive, 90);
    visit.Photograph(drive, "DebugMenuCar/1/0/1", "menu-car-part");
    shop.WaitFor("the photograph of the new part", [&] { return !drive.OwesPhotographs(); });
    LeaveTool(shop, drive, pad);

    // A movie that does not load poses nothing, and the chord still leaves.
    ReplaceData(drive, "data/Flash/MOTION/B091_8.MED", "not a movie");
    EnterTool(shop, drive, pad, kCarMenuPage, kMenuCarRow, kMenuCarMode);
    visit.WaitForScreen(drive, "DebugMenuCar/1/0/0");
    WaitFrames(shop, drive, 30);
    LeaveTool(shop, drive, pad);
    ChordUntil(
        shop, drive, pad, [&] { return !drive.IsOn(); }, "the developer program ends");
}

void PlayCarColors(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    const fs::path tree = drive.Directory();
    const fs::path defaults = tree / ColorPath(kDefaultColors);
    const fs::path customs = tree / ColorPath(kCustomColors);
    const fs::path library = tree / getBodyColorPath(kLibraryColors, "");
    const std::string originalDefaults = ReadBytes(defaults);
    const std::string originalCustoms = ReadBytes(customs);
    const std::string originalLibrary = ReadBytes(library);
    ReplaceData(drive, ColorPath(kCustomColors), kBrokenScript);

    StartDeveloperProgram(shop, drive);
    DevelopmentPad pad(drive.PrivateDisplayName());
    CarViewerVisit viewer(visit, drive, pad);

    // The motion viewer poses the first figure of the motion folder.
    EnterTool(shop, drive, pad, kArtMenuPage, kMotionRow, kMotionMode);
    visit.WaitForScreen(drive, "DebugMotion/1");
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide, [&] { return drive.CurrentScreen() != "DebugMotion/1"; },
        "the motion viewer loads the figure");
    visit.WaitForScreen(drive, "DebugMotion/3");
    WaitFrames(shop, drive, kMotionFrames);
    visit.Photograph(drive, "DebugMotion/3", "motion-viewer");
    shop.WaitFor("the photograph of the figure", [&] { return !drive.OwesPhotographs(); });
    TapUntil(
        shop, drive, pad, DevelopmentPad::kCancel, [&] { return drive.CurrentScreen() != "DebugMotion/3"; },
        "the motion viewer lets the figure go");
    visit.WaitForScreen(drive, "DebugMotion/1");
    LeaveTool(shop, drive, pad);

    // The custom page rebuilds the car's custom colours from the library, but not over a file that does not load.
    viewer.Enter();
    viewer.Photograph("car-viewer");

    // Every effect of the effect page on, with the car's head and brake lights: from before the car and behind it.
    viewer.GoToPage(kPartsPage);
    viewer.CursorUpTo(kBrakeLightCategory);
    viewer.Tap(DevelopmentPad::kDecide);
    viewer.CursorUpTo(kHeadLightCategory);
    viewer.Tap(DevelopmentPad::kDecide);
    viewer.GoToPage(kEffectPage);
    for (const SingleEffect& effect : kSingleEffects) {
        viewer.CursorUpTo(effect.item);
        viewer.Tap(DevelopmentPad::kDecide);
        WaitFrames(shop, drive, kEffectFrames);
        for (int photograph = 1; photograph <= effect.photographs; ++photograph) {
            const std::string turn = effect.photographs > 1 ? "-" + std::to_string(photograph) : "";
            viewer.Photograph(std::string("car-viewer-effect-") + effect.name + turn);
            WaitFrames(shop, drive, kSparkPhotographFrames);
        }
        viewer.Tap(DevelopmentPad::kDecide);
    }
    viewer.Tap(DevelopmentPad::kButton0);
    // The aura comes with the car's next set-up, which Z makes on the plate page.
    viewer.GoToPage(kPlatePage);
    viewer.Tap(DevelopmentPad::kButton0);
    WaitFrames(shop, drive, kEffectFrames);
    viewer.Photograph("car-viewer-effects-front");
    viewer.GoToPage(kEffectPage);
    for (int turn = 1; turn <= kTurnPhotographs; ++turn) {
        viewer.Hold(DevelopmentPad::kLeft, kTurnFrames);
        WaitFrames(shop, drive, kEffectFrames);
        viewer.Photograph("car-viewer-effects-round-" + std::to_string(turn));
    }
    // The parts page rolls the car along, and its tyres leave tracks.
    viewer.GoToPage(kPartsPage);
    viewer.Hold(DevelopmentPad::kLeft, kDriveFrames);
    viewer.Photograph("car-viewer-effects-rolled");
    viewer.Leave();
    viewer.Enter();
    viewer.GoToPage(kDefaultColorPage);
    Visit::Expect(ReadBytes(customs) == kBrokenScript, "a custom colour file that does not load is left as it was");

    // The first default colour turns from blue to red, both of its tones, and is saved.
    viewer.CursorDownTo(kBody1Red);
    viewer.Edit(true);
    viewer.CursorDownTo(kBody1Blue);
    viewer.Edit(false);
    viewer.CursorDownTo(kBody2Red);
    viewer.Edit(true);
    viewer.CursorDownTo(kBody2Blue);
    viewer.Edit(false);
    viewer.Save();
    viewer.Photograph("car-viewer-red");
    const std::vector<std::string> before = Lines(originalDefaults);
    const std::vector<std::string> after = Lines(ReadBytes(defaults));
    Visit::Expect(before.size() == after.size(), "the saved file has as many lines as before");
    const auto blockStart = std::ranges::find_if(
        before, [](const std::string& line) { return line.find("name\t= \"type0\"") != std::string::npos; });
    const auto blockEnd = std::ranges::find_if(
        before, [](const std::string& line) { return line.find("end type0") != std::string::npos; });
    int changed = 0;
    for (std::size_t line = 0; line < std::min(before.size(), after.size()); ++line) {
        if (before[line] != after[line]) {
            ++changed;
            const auto at = before.begin() + static_cast<std::ptrdiff_t>(line);
            Visit::Expect(at > blockStart && at < blockEnd,
                          "line " + std::to_string(line + 1) + " lies in the first colour's block: " + after[line]);
        }
    }
    Visit::Expect(changed == 2, "the two body colours of the first colour change, not " + std::to_string(changed));
    viewer.Leave();

    // With a library that does not load, saving it rebuilds no car's custom colours.
    ReplaceData(drive, getBodyColorPath(kLibraryColors, ""), kBrokenScript);
    ReplaceData(drive, ColorPath(kCustomColors), originalCustoms);
    const auto customFiles = ReadCustomFiles(drive);
    viewer.Enter();
    viewer.GoToPage(kLibraryPage);
    viewer.Save();
    Visit::Expect(ReadBytes(library) == kBrokenScript, "the broken library stays as it was");
    Visit::Expect(ReadCustomFiles(drive) == customFiles, "no custom colour file is written");
    viewer.Leave();
    ReplaceData(drive, getBodyColorPath(kLibraryColors, ""), originalLibrary);
    ChordUntil(
        shop, drive, pad, [&] { return !drive.IsOn(); }, "the developer program ends");

    // A guest's time attack drives the same car, now red.
    PlayOnlyTimeAttack(drive);
    OpenShop(visit);
    shop.WaitFor(
        "the drive to show its attract movie", [&] { return drive.CurrentScreen() == "AttractMovie"; }, kStartUp);
    InsertGameCoins(drive);
    visit.WaitForScreen(drive, "RaceRun");
    const fs::path race = visit.ShotPath(drive, "race-red");
    drive.PhotographAt("RaceRun", race);
    shop.WaitFor("the photograph of the race", [&] { return !drive.OwesPhotographs(); });
    const double red = ShareOfRed(race);
    Visit::Expect(red > 0.02, "the race shows the car in its new paint: " + std::to_string(100 * red) + "% red");
    visit.CheckPhotographs();
}

}  // namespace rig
