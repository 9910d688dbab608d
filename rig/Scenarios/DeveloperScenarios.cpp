#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "APP/Mode/Debug/Network/DebugNetManager.h"
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"
#include "APP/System/Protobuf/message.pb.h"
#include "rig/Scenarios/DeveloperSteps.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

using Mode::DebugMenu;

/// A mode that the menu has chosen comes in within a frame or two.
constexpr int kChoiceFrames = 30;
/// The frames that a tool runs before it is left.
constexpr int kToolFrames = 40;
/// The frames after which a tool that has been entered is photographed: well within its first three seconds.
constexpr int kShownFrames = 20;
constexpr std::chrono::seconds kStartUp{240};
constexpr std::chrono::seconds kLeaving{60};

std::string Describe(const Mode::DebugMenuEntry& entry) {
    return std::string(entry.name) + " (" + std::to_string(entry.id) + ")";
}

/// The menu's place of a mode, which the scenarios enter by the menu as a developer does.
std::pair<int, int> PlaceOf(Mode::ModeId id) {
    for (int page = 0; page < DebugMenu::kPageCount; ++page) {
        for (int row = 0; DebugMenu::kPages[page][row].id != Mode::kModeNone; ++row) {
            if (DebugMenu::kPages[page][row].id == id) {
                return {page, row};
            }
        }
    }
    Visit::Expect(false, "the menu offers mode " + std::to_string(id));
    return {0, 0};
}

void Enter(Shop& shop, Cabinet& cabinet, DevelopmentPad& pad, Mode::ModeId id) {
    const auto [page, row] = PlaceOf(id);
    EnterTool(shop, cabinet, pad, page, row, id);
}

/// The folders of the cabinet's data/pr_movie, in the car copy's order.
std::vector<std::string> ListMovieFolders(const Cabinet& cabinet) {
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(cabinet.Directory() / "data/pr_movie")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !name.starts_with(".")) {
            folders.push_back(name);
        }
    }
    std::ranges::sort(folders);
    return folders;
}

/// The editor's screens as the probe names them: its working mode, then the step's title number.
std::string EditorScreen(int mode, int title) {
    return "EventEditor/" + std::to_string(mode) + "/" + std::to_string(title);
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

bool ScreenStartsWith(const Cabinet& cabinet, const std::string& start) {
    return cabinet.CurrentScreen().rfind(start, 0) == 0;
}

void WaitForScreenStart(Shop& shop, Cabinet& cabinet, const std::string& start,
                        std::chrono::seconds patience = Shop::kPatience) {
    shop.WaitFor(
        start + " on the " + cabinet.Name(), [&] { return ScreenStartsWith(cabinet, start); }, patience);
}

/// A file that the editor saved: a file of its own in the cabinet's tree, no longer the link into the build's.
bool IsSavedFile(const std::filesystem::path& file) {
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(file));
}

// The editor's working modes and titles, as EventScene2Editor numbers them.
constexpr int kTitleMode = 2;
constexpr int kSceneListMode = 3;
constexpr int kCourseSelectMode = 4;
constexpr int kEventMenuMode = 5;
constexpr int kCameraSelectMode = 6;
constexpr int kCameraEditMode = 7;
constexpr int kCarRunMode = 8;
constexpr int kEpisodeOneFront = 3;
constexpr int kCourseItem = 1;       ///< "コース選択" of the scene settings,
constexpr int kCourseTitle = 1;      ///< whose list
constexpr int kTokyoByDay = 1;       ///< offers "東京エリア 朝", the map of episode 1's race by day.
constexpr int kStoryStartArea = 23;  ///< "KgYokohama_In", where episode 1's race starts.
constexpr int kPreviewSlot = 7;
constexpr int kCarCopySlot = 9;
constexpr int kCameraKeysItem = 4;        ///< "カメラエディット" of the event menu.
constexpr int kCameraTypeTitle = 8;       ///< The camera key editor's type list,
constexpr int kLookAtCameraItem = 2;      ///< and its "注視カメラ".
constexpr int kLookAtTitle = 44;          ///< The look-at camera's parameter menu,
constexpr int kEndFrameItem = 6;          ///< and its "終点フレーム＆カメラ",
constexpr int kEndFrameTitle = 26;        ///< whose step moves the key's end.
constexpr int kStretchFrames = 100;       ///< That the key's end is moved on by, about.
constexpr float kSoonAfterStart = 30.0f;  ///< Frames of the timeline.
constexpr int kRecordFrames = 240;
constexpr float kNewKeyFrames = 10.0f;  ///< The length of a key that the camera type list makes.
constexpr std::chrono::seconds kRaceReady{120};
/// Of the scene's race until its menu has been photographed: the set-up, and the menu's first start from its area.
constexpr int kRaceSetUpPrints = 3;

}  // namespace

void PlayEventEditor(Visit& visit) {
    namespace fs = std::filesystem;
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    shop.SwitchOn(shop.Terminal(), Program::Plain);
    shop.SwitchOn(drive, Program::ProbedDeveloper);
    WaitForMode(shop, drive, Mode::kModeDebugMenu, kStartUp);
    WaitFrames(shop, drive, kChoiceFrames);
    DevelopmentPad pad(drive.PrivateDisplayName());
    const fs::path scene = drive.Directory() / "data/Scene/ESeries_001/FrontEvent";
    const auto press = [&](DevelopmentPad::Key key, const std::string& screen) {
        TapUntil(
            shop, drive, pad, key, [&] { return ScreenStartsWith(drive, screen); },
            "the " + drive.Name() + " shows " + screen);
    };
    // Down, one row at a time, until a list whose screen ends in its cursor stands on a row.
    const auto downTo = [&](const std::string& list, int row, int from = 0) {
        for (int next = from + 1; next <= row; ++next) {
            const std::string screen = list + std::to_string(next);
            TapUntil(
                shop, drive, pad, DevelopmentPad::kDown, [&] { return drive.CurrentScreen() == screen; },
                "the " + drive.Name() + " shows " + screen);
        }
    };
    const auto leave = [&](const std::string& screen) {
        ChordUntil(
            shop, drive, pad, [&] { return ScreenStartsWith(drive, screen); }, "the exit chord leads to " + screen);
    };
    // The picture is taken before the next key, which would change the screen in the frame photographed.
    const auto photograph = [&](const std::string& title) {
        WaitFrames(shop, drive, kChoiceFrames);
        visit.Photograph(drive, drive.CurrentScreen(), title);
        shop.WaitFor("the picture " + title, [&] { return !drive.OwesPhotographs(); });
    };

    // The car copy: out of its list by the chord, past a folder without parameters, and staging a shot.
    Enter(shop, drive, pad, static_cast<Mode::ModeId>(23));
    WaitFrames(shop, drive, kChoiceFrames);

    // The movie preview: a movie's cars as wire boxes over the grid, and back to the root by cancel.
    downTo("SceneTools/", kPreviewSlot);
    // Its list, like the editor's title, is too sparse a picture to count as shown: only the preview is photographed.
    press(DevelopmentPad::kDecide, "MoviePreview/1");
    WaitFrames(shop, drive, kChoiceFrames);
    press(DevelopmentPad::kDecide, "MoviePreview/3");
    photograph("movie-preview");
    press(DevelopmentPad::kCancel, "SceneTools/" + std::to_string(kPreviewSlot));
    WaitFrames(shop, drive, kChoiceFrames);

    downTo("SceneTools/", kCarCopySlot, kPreviewSlot);
    press(DevelopmentPad::kDecide, "CarCopy/90");
    leave("SceneTools/" + std::to_string(kCarCopySlot));
    press(DevelopmentPad::kDecide, "CarCopy/90");
    // The first folder has no parameter file; a later one has.
    const std::vector<std::string> folders = ListMovieFolders(drive);
    const auto shot = std::ranges::find_if(folders, [&](const std::string& folder) {
        return fs::exists(drive.Directory() / "data/pr_movie" / folder / "MovieParam.xmlt");
    });
    Visit::Expect(!folders.empty() && shot != folders.begin() && shot != folders.end(),
                  "the first movie folder has no parameter file, and a later one has");
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide,
        [&] { return drive.ReadLog().find(folders.front() + " has no movie parameter file") != std::string::npos; },
        "the car copy finds no parameter file in " + folders.front());
    WaitFrames(shop, drive, kChoiceFrames);
    Visit::Expect(drive.CurrentScreen() == "CarCopy/90/0", "a folder without a parameter file leads back to the list");
    photograph("car-copy-folders");
    downTo("CarCopy/90/", static_cast<int>(shot - folders.begin()));
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide, [&] { return !ScreenStartsWith(drive, "CarCopy/90"); },
        *shot + " loads");
    WaitForScreenStart(shop, drive, "CarCopy/105", kRaceReady);
    photograph("car-copy-shot");
    leave("SceneTools/" + std::to_string(kCarCopySlot));
    leave("DebugMenu/");
    WaitFrames(shop, drive, kChoiceFrames);

    Enter(shop, drive, pad, static_cast<Mode::ModeId>(20));
    // The title is not photographed: its few lines light fewer pixels than a picture must to count as shown.
    WaitForScreenStart(shop, drive, EditorScreen(kTitleMode, -1));
    press(DevelopmentPad::kDecide, "EventEditor/" + std::to_string(kSceneListMode));
    WaitFrames(shop, drive, kChoiceFrames);
    downTo(EditorScreen(kSceneListMode, -1) + "/", kEpisodeOneFront);
    photograph("editor-scene-list");
    press(DevelopmentPad::kDecide, EditorScreen(kCourseSelectMode, 0));
    photograph("editor-scene-settings");
    // The scene has no script of its own, so it comes with the first course. Its run is recorded where the story race
    // starts: the race's view waits for the course around its camera.
    downTo(EditorScreen(kCourseSelectMode, 0) + "/", kCourseItem);
    press(DevelopmentPad::kDecide, EditorScreen(kCourseSelectMode, kCourseTitle));
    downTo(EditorScreen(kCourseSelectMode, kCourseTitle) + "/", kTokyoByDay);
    press(DevelopmentPad::kDecide, EditorScreen(kCourseSelectMode, 0));
    TapUntil(
        shop, drive, pad, DevelopmentPad::kUp,
        [&] { return drive.CurrentScreen() == EditorScreen(kCourseSelectMode, 0) + "/0"; },
        "the " + drive.Name() + " stands on the scene's edit");

    // The race of the scene: the menu once it has loaded.
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide,
        [&] { return !ScreenStartsWith(drive, EditorScreen(kCourseSelectMode, 0)); }, "the race is set up");
    WaitForScreenStart(shop, drive, EditorScreen(kEventMenuMode, 4), kRaceReady);
    photograph("editor-event-menu");
    // The menu starts the race again in every frame, and the log has its set-up once: the race's own and the menu's.
    Visit::Expect(CountOf(drive.ReadLog(), "CSeq internal RaceField") <= kRaceSetUpPrints,
                  "the event menu prints the race's set-up only when it has changed");
    Visit::Expect(drive.Report().scene.number == kEpisodeOneFront,
                  "the editor edits scene " + std::to_string(kEpisodeOneFront));
    const float sceneRun = drive.Report().scene.carFrames;

    // Car 0's run, recorded and saved.
    press(DevelopmentPad::kDecide, EditorScreen(kEventMenuMode, 5));
    downTo(EditorScreen(kEventMenuMode, 5) + "/", kStoryStartArea);
    press(DevelopmentPad::kDecide, "EventEditor/" + std::to_string(kCarRunMode));
    WaitFrames(shop, drive, kChoiceFrames);
    press(DevelopmentPad::kMenu, "EventEditor/8/5/record");
    press(DevelopmentPad::kDecide, "EventEditor/8/5/record/ask");
    photograph("editor-record-question");
    press(DevelopmentPad::kDecide, "EventEditor/8/5/recording");
    WaitFrames(shop, drive, kRecordFrames);
    press(DevelopmentPad::kMenu, "EventEditor/8/5/save");
    photograph("editor-save-menu");
    press(DevelopmentPad::kDecide, "EventEditor/8/5/save/ask");
    press(DevelopmentPad::kDecide, EditorScreen(kEventMenuMode, 4));
    Visit::Expect(IsSavedFile(scene / "CarData0.EES"), "car 0's run is saved into the scene's own file");
    const float recordedRun = drive.Report().scene.carFrames;
    Visit::Expect(recordedRun > 0.0f && recordedRun != sceneRun, "car 0 runs the recording, not the scene's run");

    // A camera key from the current frame, saved with the channel.
    WaitFrames(shop, drive, kChoiceFrames);
    downTo(EditorScreen(kEventMenuMode, 4) + "/", kCameraKeysItem);
    press(DevelopmentPad::kDecide, "EventEditor/" + std::to_string(kCameraSelectMode));
    photograph("editor-camera-keys");
    // The key goes near the start of car 0's run, which the timeline plays on from its first frame: past the run's
    // last frame the car stands at no place on the course.
    TapUntil(
        shop, drive, pad, DevelopmentPad::kPreviousKey,
        [&] { return drive.Report().scene.cameraFrame < kSoonAfterStart; },
        "the timeline goes back to its first frame, with no key before");
    press(DevelopmentPad::kKeyMenu, "EventEditor/6/7/menu");
    press(DevelopmentPad::kDecide, "EventEditor/" + std::to_string(kCameraEditMode));
    downTo(EditorScreen(kCameraEditMode, kCameraTypeTitle) + "/", kLookAtCameraItem);
    press(DevelopmentPad::kDecide, EditorScreen(kCameraEditMode, kLookAtTitle));
    photograph("editor-camera-key");
    // The key's end moved on while the timeline steps, so that a race shows the key for a few seconds.
    downTo(EditorScreen(kCameraEditMode, kLookAtTitle) + "/", kEndFrameItem);
    press(DevelopmentPad::kDecide, EditorScreen(kCameraEditMode, kEndFrameTitle));
    pad.Set(DevelopmentPad::kStepOn, true);
    WaitFrames(shop, drive, kStretchFrames);
    pad.Set(DevelopmentPad::kStepOn, false);
    press(DevelopmentPad::kDecide, EditorScreen(kCameraEditMode, kLookAtTitle));
    const SceneReport key = drive.Report().scene;
    Visit::Expect(key.keyType == kLookAtCameraItem && key.keyLength > kNewKeyFrames,
                  "the look-at key is longer than a new key's " + std::to_string(kNewKeyFrames) + " frames");
    Visit::Expect(static_cast<float>(key.keyStart) + key.keyLength < recordedRun, "the key lies within car 0's run");
    press(DevelopmentPad::kCancel, "EventEditor/" + std::to_string(kCameraSelectMode));
    WaitFrames(shop, drive, kChoiceFrames);
    press(DevelopmentPad::kMenu, "EventEditor/6/7/menu");
    press(DevelopmentPad::kDecide, "EventEditor/6/7/menu/ask");
    photograph("editor-save-question");
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide, [&] { return IsSavedFile(scene / "CamData.EES"); },
        "the camera files are saved");
    Visit::Expect(IsSavedFile(scene / "CamData0.EES"), "the editing channels are saved with the played one");

    // Leaving without saving, and coming back.
    leave("DebugMenu/");
    WaitFrames(shop, drive, kChoiceFrames);
    Enter(shop, drive, pad, static_cast<Mode::ModeId>(20));
    WaitForScreenStart(shop, drive, EditorScreen(kTitleMode, -1));
    leave("DebugMenu/");
    WaitFrames(shop, drive, kChoiceFrames);

    // The story race of episode 1, set up by the development race set-up, opens with the saved key and run.
    Enter(shop, drive, pad, Mode::DebugDevMode::kId);
    press(DevelopmentPad::kDecide, "DebugDevMode/1/0/0");
    press(DevelopmentPad::kDecide, "DebugDevMode/8/");
    TapUntil(
        shop, drive, pad, DevelopmentPad::kDecide, [&] { return drive.Report().mode == Mode::kModeStoryRace; },
        "the story race starts");
    shop.WaitFor(
        "the story race's view in the saved key",
        [&] {
            const SceneReport& played = drive.Report().scene;
            return played.number == kEpisodeOneFront && played.isCameraShown && played.keyStart == key.keyStart;
        },
        kRaceReady);
    const SceneReport played = drive.Report().scene;
    Visit::Expect(played.keyType == key.keyType && played.keyLength == key.keyLength,
                  "the race plays the key as the editor saved it");
    Visit::Expect(played.carFrames == recordedRun, "and car 0's recorded run");
    // The picture from the key's second half, once the race's opening has faded in.
    const float halfway = static_cast<float>(key.keyStart) + key.keyLength / 2.0f;
    shop.WaitFor(
        "the key's second half", [&] { return drive.Report().scene.cameraFrame >= halfway; }, kRaceReady);
    visit.Photograph(drive, drive.CurrentScreen(), "story-race-saved-key");
    shop.WaitFor("the picture story-race-saved-key", [&] { return !drive.OwesPhotographs(); });
    Visit::Expect(drive.Report().scene.keyStart == key.keyStart, "the picture is of the saved key");

    visit.CheckPhotographs();
}

void PlayDeveloperMenu(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    shop.SwitchOn(shop.Terminal(), Program::Plain);
    shop.SwitchOn(drive, Program::ProbedDeveloper);
    WaitForMode(shop, drive, Mode::kModeDebugMenu, kStartUp);
    WaitFrames(shop, drive, kChoiceFrames);
    DevelopmentPad pad(drive.PrivateDisplayName());
    TextureReport menuTextures = drive.Report().textures;

    // A tool is photographed as it has opened, with its caption, once its screen has stood for a while: a tool that
    // is still loading names another screen when it is ready. Only a screen of the mode that was entered is taken,
    // never the menu that a tool has gone back to by itself. A picture of one colour, the clear colour alone, fails
    // the play.
    const auto photograph = [&](const std::string& title, int mode) {
        visit.PhotographSettled(drive, title, kShownFrames, [&] { return drive.Report().mode == mode; });
    };
    for (int page = 0; page < DebugMenu::kPageCount; ++page) {
        MoveTo(shop, drive, pad, page, 0);
        photograph("menu-page-" + std::to_string(page), Mode::kModeDebugMenu);
    }

    // The whole play enters each tool a second time, to see that it starts again after it has been left.
    const int visits = visit.IsLong() ? 2 : 1;
    int entered = 0;
    int ignored = 0;
    for (int page = 0; page < DebugMenu::kPageCount; ++page) {
        for (int row = 0; DebugMenu::kPages[page][row].id != Mode::kModeNone; ++row) {
            const Mode::DebugMenuEntry& entry = DebugMenu::kPages[page][row];
            // The game's own modes leave by their own ways, not by the exit chord.
            if (entry.id < Mode::kModeDebugMenu) {
                continue;
            }
            for (int time = 0; time < visits; ++time) {
                MoveTo(shop, drive, pad, page, row);
                // Only a tap, and no more: an entry without a mode leaves the menu as it was.
                TapFor(shop, drive, pad, DevelopmentPad::kDecide);
                WaitFrames(shop, drive, kChoiceFrames);
                if (drive.Report().mode == Mode::kModeDebugMenu) {
                    ++ignored;
                    break;
                }
                Visit::Expect(drive.Report().mode == entry.id, Describe(entry) + " is entered");
                if (time == 0) {
                    photograph(entry.name, entry.id);
                }
                WaitFrames(shop, drive, kToolFrames);
                LeaveTool(shop, drive, pad, kChoiceFrames, kLeaving);
                if (time == 0 && entry.id == Mode::DebugDevMode::kId) {
                    // The race set-up leaves its road picture in the global bank for the races that follow it.
                    menuTextures = drive.Report().textures;
                }
                Visit::Expect(drive.Report().textures == menuTextures,
                              Describe(entry) + " leaves the textures as the menu had them");
                ++entered;
            }
        }
    }
    Visit::Expect(entered > 0 && ignored > 0, "some entries are tools, and some have no mode");
    std::cout << "Entered " << entered / visits << " tools " << (visits == 1 ? "once" : "twice") << " each; " << ignored
              << " entries have no mode.\n";
    visit.CheckPhotographs();
    ChordUntil(
        shop, drive, pad, [&] { return !drive.IsOn(); }, "the developer program ends");
    Visit::Expect(drive.ExitStatus() == 0, "the quit chord ends the developer program with status 0");
}

namespace {

namespace pb = k529::protobuf;

/// The longest countdown of the versus walk, with room for busy frames.
constexpr std::chrono::seconds kVersusStep{60};

void WaitForVersusState(Shop& shop, Cabinet& drive, int state) {
    shop.WaitFor(
        drive.Name() + " in versus state " + pb::ModeState_Name(static_cast<pb::ModeState>(state)),
        [&] { return drive.Report().versus.state == state; }, kVersusStep);
}

/// Taps until the drive's versus state is another than it was.
void TapOn(Shop& shop, Cabinet& drive, DevelopmentPad& pad, DevelopmentPad::Key key) {
    const int state = drive.Report().versus.state;
    TapUntil(
        shop, drive, pad, key, [&] { return drive.Report().versus.state != state; },
        drive.Name() + " leaves versus state " + std::to_string(state));
}

}  // namespace

void PlayLinkStates(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    SeatSecondDrive(second);
    shop.SwitchOn(shop.Terminal(), Program::Plain);
    StartDevelopers(shop, {&first, &second}, kChoiceFrames);
    DevelopmentPad firstPad(first.PrivateDisplayName());
    DevelopmentPad secondPad(second.PrivateDisplayName());
    Enter(shop, first, firstPad, Mode::DebugNetManager::kId);
    Enter(shop, second, secondPad, Mode::DebugNetManager::kId);
    WaitForVersusState(shop, first, pb::ModeState_None);
    WaitForVersusState(shop, second, pb::ModeState_None);

    // The first drive denies its battle choice and then allows: it waits for a challenger.
    TapOn(shop, first, firstPad, DevelopmentPad::kCancel);
    WaitForVersusState(shop, first, pb::ModeState_Vs_SelectBattle);
    TapOn(shop, first, firstPad, DevelopmentPad::kCancel);
    WaitForVersusState(shop, first, pb::ModeState_Vs_Deny);
    TapOn(shop, first, firstPad, DevelopmentPad::kDecide);
    WaitForVersusState(shop, first, pb::ModeState_Vs_Allow);

    // The second accepts a battle, which joins the one who allows; the first sees its new challenger.
    TapOn(shop, second, secondPad, DevelopmentPad::kCancel);
    WaitForVersusState(shop, second, pb::ModeState_Vs_SelectBattle);
    // The choice stops at accepting, so a tap too many does no harm.
    for (int tap = 0; tap < 3; ++tap) {
        TapFor(shop, second, secondPad, DevelopmentPad::kRight);
    }
    TapOn(shop, second, secondPad, DevelopmentPad::kCancel);
    // The two choose the run area together, and then every countdown runs out on both.
    for (const int state : {pb::ModeState_Vs_SelectRunArea, pb::ModeState_Vs_SelectRamp,
                            pb::ModeState_Vs_SelectTimezone, pb::ModeState_Vs_Setting, pb::ModeState_Vs_Loading,
                            pb::ModeState_Vs_Introduction, pb::ModeState_Vs_Race, pb::ModeState_Vs_Continue}) {
        WaitForVersusState(shop, first, state);
        WaitForVersusState(shop, second, state);
        if (state == pb::ModeState_Vs_SelectRunArea) {
            Visit::Expect(first.Report().versus.joined == 2 && second.Report().versus.joined == 2,
                          "the two drives are in one match");
        }
    }
    // Continuing, both are in the entry of another battle.
    WaitForVersusState(shop, first, pb::ModeState_Vs_SyncEntry);
    WaitForVersusState(shop, second, pb::ModeState_Vs_SyncEntry);
    for (Cabinet* drive : {&first, &second}) {
        LeaveTool(shop, *drive, drive == &first ? firstPad : secondPad, kChoiceFrames, kLeaving);
    }
}

}  // namespace rig
