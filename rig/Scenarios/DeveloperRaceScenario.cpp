// The developer program's ways into a race and a course, and its layout viewer, as a developer walks them.
#include <string>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/DeveloperSteps.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

// Where the tools stand in the debug menu.
constexpr std::pair<int, int> kConfirmEntry{1, 0};        ///< DEBUG_CONFIRM, the race set-up test.
constexpr std::pair<int, int> kDemoEntry{1, 1};           ///< DEBUG_DEMO_SEL.
constexpr std::pair<int, int> kMapSelectorEntry{1, 6};    ///< DEBUG_MAP_VIEWER_SELECTOR.
constexpr std::pair<int, int> kLayoutViewerEntry{2, 10};  ///< DEBUG_FLASH_VIEWER.
constexpr std::pair<int, int> kBenchEntry{4, 2};          ///< DEBUG_SELK_T, the competition pictures' bench.
constexpr std::pair<int, int> kSetUpEntry{1, 2};          ///< DEBUG_DEVMODE, the development race set-up.
constexpr int kDemoSelection = 19;
constexpr int kConfirm = 46;
constexpr int kCourseSelection = 27;
constexpr int kLayoutViewer = 57;
constexpr int kBench = 59;
constexpr int kSetUp = 60;
constexpr const char* kBenchRunning = "DebugSelkT/8";
constexpr int kDemoLevels = 5;        ///< From the cars to the start.
constexpr int kConfirmPages = 3;      ///< From the cars to the confirmation.
constexpr int kCustomColourItem = 5;  ///< Of the car page; the aero kit follows it.
// Where the probe reports the race car's parts, from its custom colour on.
constexpr int kReportedCustomColour = 0;
constexpr int kReportedAero = 3;
constexpr std::chrono::seconds kStartUp{240};
constexpr std::chrono::seconds kCourseLoad{180};
constexpr std::chrono::seconds kLeaving{60};
constexpr int kFadeFrames = 60;
constexpr DevelopmentPad::Key kSceneOptionKey =
    DevelopmentPad::kButton7;  ///< The course selection's full or reduced scene.

class RaceToolsVisit {
public:
    RaceToolsVisit(Visit& visit, Cabinet& drive, DevelopmentPad& pad) : m_visit(visit), m_drive(drive), m_pad(pad) {}

    void Enter(std::pair<int, int> entry, int mode) {
        EnterTool(m_visit.shop, m_drive, m_pad, entry.first, entry.second, mode);
    }
    void Tap(DevelopmentPad::Key key, int times = 1) {
        for (int time = 0; time < times; ++time) {
            TapFor(m_visit.shop, m_drive, m_pad, key);
        }
    }
    void WaitFor(const std::string& screen, std::chrono::seconds patience = Shop::kPatience) {
        m_visit.shop.WaitFor(
            "the " + m_drive.Name() + " to show " + screen, [&] { return m_drive.CurrentScreen() == screen; },
            patience);
    }
    /// A screen whose name begins so, whatever its rows.
    void WaitForPage(const std::string& page) {
        m_visit.shop.WaitFor("the " + m_drive.Name() + " to show " + page,
                             [&] { return m_drive.CurrentScreen().starts_with(page); });
    }
    void Photograph(const std::string& screen, const std::string& title) {
        m_visit.PhotographInTurn(m_drive, screen, title);
        m_visit.shop.WaitFor("the photograph " + title, [&] { return !m_drive.OwesPhotographs(); });
    }
    /// The race mode that a set-up has started, once its race is under way.
    void WaitForRace(int mode, const std::string& title) {
        WaitForMode(m_visit.shop, m_drive, mode, kCourseLoad);
        m_visit.WaitForScreen(m_drive, "RaceCountDown");
        Photograph("RaceCountDown", title);
    }
    /// A course view fades out on the chord: the chord is pressed again only after the fade.
    void Leave() { LeaveTool(m_visit.shop, m_drive, m_pad, kFadeFrames, kLeaving); }

private:
    Visit& m_visit;
    Cabinet& m_drive;
    DevelopmentPad& m_pad;
};

}  // namespace

void PlayDeveloperRaces(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    shop.SwitchOn(shop.Terminal(), Program::Plain);
    shop.SwitchOn(drive, Program::ProbedDeveloper);
    WaitForMode(shop, drive, Mode::kModeDebugMenu, kStartUp);
    WaitFrames(shop, drive, 30);
    DevelopmentPad pad(drive.PrivateDisplayName());
    RaceToolsVisit tools(visit, drive, pad);

    // Four cars: the second to the fourth slot each take the first car too.
    tools.Enter(kDemoEntry, kDemoSelection);
    for (int slot = 1; slot < 4; ++slot) {
        tools.Tap(DevelopmentPad::kDown);
        tools.Tap(DevelopmentPad::kRight);
    }
    tools.Photograph("DebugDemoSelect/0", "demo-selection");
    tools.Tap(DevelopmentPad::kDecide, kDemoLevels + 1);
    WaitForMode(shop, drive, Mode::kModeDebugCourse);
    tools.WaitFor("DebugCourse", kCourseLoad);
    WaitFrames(shop, drive, 120);
    tools.Photograph("DebugCourse", "course-view-four-cars");
    // The first car's view shows the road ahead; the next debug camera shows the cars.
    tools.Tap(DevelopmentPad::kChordHold);
    WaitFrames(shop, drive, 30);
    tools.Photograph("DebugCourse", "course-view-debug-camera");
    tools.Leave();

    // The course selection goes from the map straight to the time, and starts the map viewer: by day with the full
    // scene, then at night with the reduced one, whose picture comes through the post effect's passes.
    for (const bool reduced : {false, true}) {
        tools.Enter(kMapSelectorEntry, kCourseSelection);
        tools.Tap(DevelopmentPad::kDecide, 2);
        tools.WaitFor("DebugCourseSelect/3");
        if (reduced) {
            tools.Tap(DevelopmentPad::kDown);
        }
        tools.Tap(DevelopmentPad::kDecide);
        if (reduced) {
            tools.Tap(kSceneOptionKey);
            tools.Photograph("DebugCourseSelect/4", "course-selection-night-reduced");
        }
        tools.Tap(DevelopmentPad::kDecide);
        WaitForMode(shop, drive, Mode::kModeDebugMapViewer, kCourseLoad);
        tools.WaitFor("DebugMapViewer", kCourseLoad);
        WaitFrames(shop, drive, 120);
        tools.Photograph("DebugMapViewer", reduced ? "map-viewer-night-post-effect" : "map-viewer");
        tools.Leave();
    }

    // The race set-up test refuses a start with every slot empty, and starts with the car and the parts chosen.
    tools.Enter(kConfirmEntry, kConfirm);
    tools.WaitFor("DebugConfirm/0");
    tools.Tap(DevelopmentPad::kDecide);
    tools.Tap(DevelopmentPad::kLeft);
    tools.Tap(DevelopmentPad::kDecide, kConfirmPages);
    tools.WaitFor("DebugConfirm/4");
    tools.Tap(DevelopmentPad::kDecide);
    WaitFrames(shop, drive, 30);
    Visit::Expect(drive.Report().mode == kConfirm && drive.CurrentScreen() == "DebugConfirm/4",
                  "with every slot empty the race set-up does not start");
    tools.Photograph("DebugConfirm/4", "race-setup-refused");
    tools.Leave();
    tools.Enter(kConfirmEntry, kConfirm);
    tools.WaitFor("DebugConfirm/0");
    tools.Tap(DevelopmentPad::kDecide);
    tools.WaitFor("DebugConfirm/1");
    tools.Tap(DevelopmentPad::kRight);  // The second car.
    tools.Tap(DevelopmentPad::kDown, kCustomColourItem);
    tools.Tap(DevelopmentPad::kRight);
    tools.Tap(DevelopmentPad::kDown);  // The aero kit.
    tools.Tap(DevelopmentPad::kRight);
    tools.Tap(DevelopmentPad::kDecide, kConfirmPages + 1);
    WaitForMode(shop, drive, Mode::kModeDebugCourse);
    tools.WaitFor("DebugCourse", kCourseLoad);
    WaitFrames(shop, drive, 120);
    const TargetReport& race = drive.Report().target;
    Visit::Expect(race.dressUp[kReportedCustomColour] == 1 && race.dressUp[kReportedAero] == 1,
                  "the course view's car has the custom colour and the aero kit chosen");
    tools.Photograph("DebugCourse", "race-setup-course-view");
    tools.Leave();

    // The layout viewer plays the script of three layers to its end.
    tools.Enter(kLayoutViewerEntry, kLayoutViewer);
    tools.WaitFor("DebugLayoutViewer/0/0/0");
    WaitFrames(shop, drive, 30);
    tools.Photograph("DebugLayoutViewer/0/0/0", "layout-viewer-list");
    // The viewer reads no key while shaders load, which on a busy host can outlast the list's first second.
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDown, [&] { return drive.CurrentScreen() == "DebugLayoutViewer/0/0/1"; },
        "the viewer's cursor stands on the second script");
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide,
        [&] { return !drive.CurrentScreen().starts_with("DebugLayoutViewer/0/"); }, "the viewer starts the script");
    constexpr const char* kAtSelect = "DebugLayoutViewer/3/7/1";
    tools.WaitFor(kAtSelect);
    WaitFrames(shop, drive, 20);
    tools.Photograph(kAtSelect, "layout-viewer-three-layers");
    tools.Tap(DevelopmentPad::kRight);
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide, [&] { return drive.CurrentScreen() != kAtSelect; },
        "the script's select ends");
    tools.WaitFor("DebugLayoutViewer/0/0/1");
    tools.Leave();

    // The competition pictures' bench shows its values and keys over the advantage display.
    tools.Enter(kBenchEntry, kBench);
    tools.WaitFor(kBenchRunning, kCourseLoad);
    WaitFrames(shop, drive, 10);  // The bench takes a few frames to start.
    tools.Tap(DevelopmentPad::kDown);
    tools.Tap(DevelopmentPad::kRight, 2);
    WaitFrames(shop, drive, 10);
    tools.Photograph(kBenchRunning, "resource-bench");
    tools.Leave();
    visit.CheckPhotographs();
}

void PlayDeveloperSetUps(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    SeatSecondDrive(second);
    shop.SwitchOn(shop.Terminal(), Program::Plain);
    constexpr int kMenuFrames = 30;
    StartDevelopers(shop, {&first, &second}, kMenuFrames);
    DevelopmentPad firstPad(first.PrivateDisplayName());
    DevelopmentPad secondPad(second.PrivateDisplayName());
    RaceToolsVisit firstTools(visit, first, firstPad);
    RaceToolsVisit secondTools(visit, second, secondPad);

    // A time attack on the third course; the second visit opens where the first one ended.
    firstTools.Enter(kSetUpEntry, kSetUp);
    firstTools.WaitFor("DebugDevMode/0/0/0,0,0");
    firstTools.Tap(DevelopmentPad::kRight, 2);
    firstTools.Tap(DevelopmentPad::kDecide);
    firstTools.WaitFor("DebugDevMode/3/2/0,0,0");
    firstTools.Tap(DevelopmentPad::kRight, 2);
    firstTools.Tap(DevelopmentPad::kDecide);
    firstTools.WaitFor("DebugDevMode/8/2/0,0,0");
    firstTools.Tap(DevelopmentPad::kCancel);
    firstTools.WaitFor("DebugDevMode/3/2/2,0,0");
    firstTools.Leave();
    firstTools.Enter(kSetUpEntry, kSetUp);
    firstTools.WaitFor("DebugDevMode/0/0/2,0,0");
    firstTools.Tap(DevelopmentPad::kDecide);
    firstTools.WaitFor("DebugDevMode/3/2/2,0,0");
    firstTools.Photograph("DebugDevMode/3/2/2,0,0", "time-attack-remembered");
    firstTools.Tap(DevelopmentPad::kDecide, 2);
    firstTools.WaitForRace(Mode::kModeTimeAttackRace, "time-attack-race");

    // A story race of the third episode, on the other drive.
    secondTools.Enter(kSetUpEntry, kSetUp);
    secondTools.WaitFor("DebugDevMode/0/0/0,0,0");
    secondTools.Tap(DevelopmentPad::kDecide);
    secondTools.WaitFor("DebugDevMode/1/0/0,0,0");
    secondTools.Tap(DevelopmentPad::kRight, 2);
    secondTools.WaitFor("DebugDevMode/1/0/2,0,0");
    secondTools.Tap(DevelopmentPad::kDecide, 2);
    secondTools.WaitForRace(Mode::kModeStoryRace, "story-race");

    // The two drives, started anew, race each other in the versus kind: each waits until the other has decided.
    for (Cabinet* drive : {&first, &second}) {
        drive->SwitchOff();
    }
    StartDevelopers(shop, {&first, &second}, kMenuFrames);
    for (RaceToolsVisit* tools : {&firstTools, &secondTools}) {
        // The set-up reads the pad only once it shows its first page.
        tools->Enter(kSetUpEntry, kSetUp);
        tools->WaitFor("DebugDevMode/0/0/0,0,0");
        tools->Tap(DevelopmentPad::kRight, 3);
        tools->WaitFor("DebugDevMode/0/0/3,0,0");
        tools->Tap(DevelopmentPad::kDecide);
        tools->WaitForPage("DebugDevMode/4/3/");
        tools->Tap(DevelopmentPad::kDecide);
    }
    constexpr const char* kVersusSettings = "DebugDevMode/8/3/0,0,0";
    firstTools.WaitFor(kVersusSettings);
    secondTools.WaitFor(kVersusSettings);
    firstTools.Tap(DevelopmentPad::kDecide);
    WaitFrames(shop, first, 30);
    Visit::Expect(first.Report().mode == kSetUp, "the first drive waits for the second to decide");
    firstTools.Photograph(kVersusSettings, "versus-waiting");
    secondTools.Tap(DevelopmentPad::kDecide);
    bool firstRaces = false;
    bool secondRaces = false;
    shop.WaitFor(
        "both drives in the versus race",
        [&] {
            firstRaces = firstRaces || first.Report().mode == Mode::kModeVersusRace;
            secondRaces = secondRaces || second.Report().mode == Mode::kModeVersusRace;
            return firstRaces && secondRaces;
        },
        kCourseLoad);
    // Both races run some seconds into the race rather than leaving for the drive menu as they load.
    constexpr float kRaceSeconds = 3.0f;
    shop.WaitFor(
        "both versus races some seconds in",
        [&] {
            const auto runs = [&](const Cabinet& drive) {
                const ProbeReport& report = drive.Report();
                return report.mode == Mode::kModeVersusRace && report.race.isRacing &&
                       report.race.raceTime > kRaceSeconds;
            };
            return runs(first) && runs(second);
        },
        kCourseLoad);
    visit.CheckPhotographs();
}

}  // namespace rig
