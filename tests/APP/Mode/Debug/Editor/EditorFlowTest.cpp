/*
 * Steps the event scene editor with made-up pad words and checks the mode it lands in, the files
 * it writes and what a story race later reads back. The fixture enters the editor through the
 * EventSceneManager singleton, and its Reach helpers form a ladder (title, scene list, course
 * select, event menu) in which each calls the rung below and asserts the mode. Saving depends on
 * the scene folder, which the fixture does not make, so a test decides by creating it whether a
 * save can succeed. Leaving by request runs ModeCtrl, then EndMode, and SetMode starts the editor
 * afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "APP/Game/Event/Scene/CameraKeys.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Mode/Debug/Editor/EventScene2Editor.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace EditorKeys;

// Used as the list cursor to reach, as the sceneNumber expected after the load and as the second
// argument of ReserveScene, so those three must share one numbering.
constexpr int kEpisodeOneFront = 3;  ///< "ESeries_001/FrontEvent", whose story race plays it first.
const fs::path kSceneFolder = "data/Scene/ESeries_001/FrontEvent";

Mode::PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

class EditorFlow : public test::SystemFixture {
protected:
    void SetUp() override {
        fs::create_directories("data/Scene/func");
        for (const char* script : {"Func_Scene.Lua", "Func_Environment.Lua"}) {
            // copy_file without options fails when the target exists, so each test needs a working
            // directory that does not hold these scripts yet.
            fs::copy_file(test::SourcePath("content/verbatim/data/Scene/func") / script,
                          fs::path("data/Scene/func") / script);
        }
        // The editor is installed before the manager enters editor mode, because GetEditor must
        // then yield the EventScene2Editor that the cast below asks for.
        InstallEventSceneEditor();
        EventSceneManager::Initialize();
        manager = EventSceneManager::GetInstance();
        manager->SetMode(EventSceneManager::kEditorMode);
        editor = dynamic_cast<EventScene2Editor*>(manager->GetEditor());
        ASSERT_NE(editor, nullptr);
        // The hook counts its calls and builds no race. ReachEventMenu expects the count to be
        // exactly 1 when it has picked the course.
        editor->SetRaceSetup([this](const EventSceneInfo&) { ++raceSetups; });
    }
    void TearDown() override {
        // A test may already have ended editor mode itself, as the story race test does, so
        // EndMode runs here just while that mode still stands.
        if (manager->GetMode() == EventSceneManager::kEditorMode) {
            manager->EndMode();
        }
        EventSceneManager::Finalize();
        EventSceneManager::InstallEditor(nullptr);
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            editor->StepWith({});
        }
    }
    /// A press, then a frame without one, as a finger gives it.
    void Tap(std::uint32_t bits) {
        editor->StepWith(Press(bits));
        editor->StepWith({});
    }
    // A tap costs two editor frames, the press and the release, so three taps also let six frames
    // of any running wait pass.
    void TapTimes(std::uint32_t bits, int times) {
        for (int time = 0; time < times; ++time) {
            Tap(bits);
        }
    }
    /// Answers the open question of a part with yes: its first frame reads nothing.
    void AnswerYes() {
        Frames(1);
        Tap(kDecide);
    }

    void ReachTitle() {
        // Two frames lead from kStarting to kTitle, as the first test pins down; the third is
        // spare.
        Frames(3);
        ASSERT_EQ(editor->GetMode(), EventScene2Editor::kTitle);
    }
    void ReachSceneList() {
        ReachTitle();
        Tap(kDecide);
        Frames(EventScene2Editor::kStartWait + 4);
        ASSERT_EQ(editor->GetMode(), EventScene2Editor::kSceneList);
    }
    void ReachCourseSelect() {
        ReachSceneList();
        // The list keeps its cursor from an earlier visit.
        for (int press = 0; press < 10 && editor->GetSceneList().GetList().GetCursor() != kEpisodeOneFront; ++press) {
            Tap(kDown);
        }
        Tap(kDecide);
        Frames(4);
        ASSERT_EQ(editor->GetMode(), EventScene2Editor::kCourseCarSelect);
        // Also catches a cursor loop that gave up after its ten presses, since decide would then
        // have loaded some other scene.
        ASSERT_EQ(editor->GetScene().Info().sceneNumber, kEpisodeOneFront);
    }
    void ReachEventMenu() {
        ReachCourseSelect();
        Tap(kDecide);
        // The count is not reset here, so a test that walks to the event menu a second time must
        // first set raceSetups back to 0.
        ASSERT_EQ(raceSetups, 1);
        Frames(EventScene2Editor::kRaceWait + 4);
        ASSERT_EQ(editor->GetMode(), EventScene2Editor::kEventSelect);
    }
    /// Records car 0 from the event menu and opens the recorder's save question.
    void RecordCarZero() {
        // No cursor key is sent, so this needs the event menu's cursor on its first row. The menu
        // keeps its cursor between visits.
        Tap(kDecide);  // "走行データ１作成": the start area list.
        Tap(kDecide);
        Frames(2);
        ASSERT_EQ(editor->GetMode(), EventScene2Editor::kCarRun);
        Frames(3);
        Tap(kMenu);
        Tap(kDecide);  // "記録".
        AnswerYes();
        ASSERT_TRUE(editor->GetCarRunEditor().IsRecording());
        // These frames are the recording itself; tests later require more than 10 of them in the
        // saved run.
        Frames(20);
        Tap(kMenu);
        ASSERT_TRUE(editor->GetCarRunEditor().IsSaveMenuShown());
        Tap(kDecide);  // "セーブして終了".
        // The outcome of the save is left to the caller: with kSceneFolder present the run is
        // written, without it the recorder stays in its save menu.
        AnswerYes();
    }

    EventSceneManager* manager = nullptr;
    EventScene2Editor* editor = nullptr;
    int raceSetups = 0;
};

TEST_F(EditorFlow, TheFirstFramesRunNoModeAndHideTheMenus) {
    EXPECT_EQ(editor->GetMode(), EventScene2Editor::kStarting);
    Frames(1);
    EXPECT_FALSE(editor->IsActive());
    Frames(1);
    EXPECT_EQ(editor->GetMode(), EventScene2Editor::kTitle);
    EXPECT_TRUE(editor->IsActive());
    EXPECT_GT(editor->GetWait(), 0) << "the title's menu waits for the ten frames";
    EXPECT_EQ(manager->GetCurrentScene(), &editor->GetScene()) << "the race sees the scene being edited";
}

TEST_F(EditorFlow, ASceneWithoutScriptLoadsDefaults) {
    ReachSceneList();
    // From the first row one press up wraps to the last scene. SetUp copies in just the two shared
    // scripts, so stage and channel are expected to read 0.
    TapTimes(kUp, 1);
    Tap(kDecide);
    Frames(2);
    const EventSceneInfo& info = editor->GetScene().Info();
    EXPECT_EQ(info.sceneNumber, EventSceneManager::kSceneCount - 1) << "the list wraps to its last scene";
    EXPECT_EQ(info.stage, 0);
    EXPECT_EQ(info.channel, 0);
}

// Each step back is checked after the press frame and two empty ones: Tap ends with the first of
// them and Frames(1) adds the second.
TEST_F(EditorFlow, BackLeadsFromTheEventMenuToTheSceneList) {
    ReachEventMenu();
    Tap(kBack);
    Frames(1);
    EXPECT_EQ(editor->GetMode(), EventScene2Editor::kCourseCarSelect);
    Frames(3);
    Tap(kBack);
    Frames(1);
    EXPECT_EQ(editor->GetMode(), EventScene2Editor::kSceneList);
}

TEST_F(EditorFlow, ARunThatCannotBeWrittenStaysInTheSaveMenu) {
    ReachEventMenu();
    RecordCarZero();
    ASSERT_FALSE(fs::exists(kSceneFolder));
    EXPECT_EQ(editor->GetMode(), EventScene2Editor::kCarRun);
    EXPECT_FALSE(editor->GetCarRunEditor().IsLastSaveGood());
    EXPECT_TRUE(editor->GetCarRunEditor().IsSaveMenuShown());
    EventSceneCarData* recorded = editor->GetScene().CarDataController().GetCarData(0);
    ASSERT_NE(recorded, nullptr);
    // Copied by value before the second save, so the file is compared with the length first
    // recorded, whatever the controller holds by then.
    const float recordedFrames = recorded->header.m_Frame;
    EXPECT_GT(recordedFrames, 10.0f) << "the recording is kept";

    fs::create_directories(kSceneFolder);
    // The failed save left the menu open on the same row, so one decide asks the question again.
    Tap(kDecide);
    AnswerYes();
    EXPECT_TRUE(editor->GetCarRunEditor().IsLastSaveGood());
    EXPECT_TRUE(fs::exists(kSceneFolder / "CarData0.EES"));
    Frames(1);
    EXPECT_EQ(editor->GetMode(), EventScene2Editor::kEventSelect);
    EventSceneCarData reread;
    ASSERT_TRUE(loadEventSceneCarData("sim:" + (kSceneFolder / "CarData0.EES").string(), reread));
    // Compared exactly: the length has to come through the file unchanged.
    EXPECT_EQ(reread.header.m_Frame, recordedFrames);
}

TEST_F(EditorFlow, ASavedCameraKeyIsWhatTheStoryRacePlays) {
    fs::create_directories(kSceneFolder);
    ReachEventMenu();
    RecordCarZero();
    Frames(1);
    ASSERT_EQ(editor->GetMode(), EventScene2Editor::kEventSelect);
    Frames(3);
    // The recording was started from row 0 and the cursor stays there, so four presses reach the
    // camera row.
    TapTimes(kDown, 4);
    Tap(kDecide);  // "カメラエディット".
    Frames(1);
    ASSERT_EQ(editor->GetMode(), EventScene2Editor::kCamSelect);
    Frames(4);
    Tap(kKeyMenu);
    Tap(kDecide);  // "カメラ新規".
    Frames(1);
    ASSERT_EQ(editor->GetMode(), EventScene2Editor::kCamEdit);
    TapTimes(kDown, 2);
    Tap(kDecide);  // "注視カメラ": a new key from frame 0.
    const EventScene2InfoCamera key = editor->GetCamEditor().GetKey();
    EXPECT_EQ(key.m_CamType, ES2E_CamEditor::kLookAt);
    EXPECT_EQ(key.m_StratFrame, 0);
    EXPECT_EQ(key.m_ActFrame, ES2E_CamEditor::kNewKeyLength) << "no key follows, and the run is longer";
    Tap(kBack);
    Frames(1);
    ASSERT_EQ(editor->GetMode(), EventScene2Editor::kCamSelect);
    Frames(4);
    Tap(kMenu);
    Tap(kDecide);  // "セーブ".
    AnswerYes();
    ASSERT_TRUE(editor->GetCamSelect().IsLastSaveGood());
    ASSERT_TRUE(fs::exists(kSceneFolder / "CamData.EES"));
    manager->EndMode();

    // A story race of episode 1 reads the scene as it plays it.
    manager->ReserveScene(0, kEpisodeOneFront);
    manager->StartLoad();
    // The predicate does the work as well as the asking: it steps the load and then reports
    // whether it is done, so the load moves on with each poll.
    ASSERT_TRUE(RunFramesUntil([this] {
        manager->StepLoad();
        return !manager->IsLoading();
    }));
    manager->EventInit(0);
    EventSceneData& played = manager->GetSlotScene(0);
    const EventSceneCamData& set = played.CameraTimeline().GetSet(kPlayChannel);
    // Frame 5 has to fall inside the key that was saved from frame 0. A negative result means that
    // no key was found, so it is checked before the cast to an unsigned index.
    const int found = findCameraKey(set, 5.0f);
    ASSERT_GE(found, 0);
    EXPECT_EQ(set.keys[static_cast<std::size_t>(found)].m_CamType, ES2E_CamEditor::kLookAt);
    EXPECT_EQ(played.CameraTimeline().GetCameraFrame(), 0.0f) << "the scene starts at the key";
    EXPECT_GT(played.CarDataController().GetMaxFrame(), 10) << "and its car 0 runs the recorded frames";
}

TEST_F(EditorFlow, TheEndRequestLeavesEveryModeAndTheEditorStartsAgain) {
    // Ordered from the shallowest mode to the deepest; each round begins in kStarting, because the
    // round before ended with SetMode.
    const std::function<void()> reaches[] = {[this] { ReachTitle(); }, [this] { ReachSceneList(); },
                                             [this] { ReachCourseSelect(); }, [this] { ReachEventMenu(); }};
    for (const auto& reach : reaches) {
        reach();
        manager->ModeCtrl();
        EXPECT_TRUE(editor->IsEndRequested());
        EXPECT_TRUE(manager->IsModeReady());
        manager->EndMode();
        manager->SetMode(EventSceneManager::kEditorMode);
        EXPECT_FALSE(editor->IsEndRequested());
        EXPECT_EQ(editor->GetMode(), EventScene2Editor::kStarting);
        // The last reach asserts a count of exactly 1, so a restart begins again from 0.
        raceSetups = 0;
    }
}

TEST_F(EditorFlow, TheEndRequestLeavesTheWorkingModesWithoutSaving) {
    // With the folder in place a save could succeed, so finding it empty at the end shows that
    // leaving wrote nothing.
    fs::create_directories(kSceneFolder);
    // Ends the editor where it stands, starts it again and comes back to the event menu, whose cursor stays.
    const auto leaveAndReturn = [this](EventScene2Editor::EditorMode left) {
        ASSERT_EQ(editor->GetMode(), left);
        manager->ModeCtrl();
        ASSERT_TRUE(manager->IsModeReady());
        manager->EndMode();
        manager->SetMode(EventSceneManager::kEditorMode);
        raceSetups = 0;
        ReachEventMenu();
        Frames(3);
    };
    ReachEventMenu();
    Frames(3);

    Tap(kDecide);  // "走行データ１作成", while it records.
    Tap(kDecide);
    Frames(5);
    Tap(kMenu);
    Tap(kDecide);
    AnswerYes();
    ASSERT_TRUE(editor->GetCarRunEditor().IsRecording());
    Frames(10);
    leaveAndReturn(EventScene2Editor::kCarRun);
    EXPECT_FALSE(fs::exists(kSceneFolder / "CarData0.EES")) << "a recording is saved only by its menu";

    // The cursor goes from row 0 to row 4 here and survives the restart. The next visit therefore
    // decides without moving, and the one after it needs a single press down to reach row 5.
    TapTimes(kDown, 4);
    Tap(kDecide);  // "カメラエディット".
    Frames(5);
    leaveAndReturn(EventScene2Editor::kCamSelect);

    Tap(kDecide);
    Frames(5);
    Tap(kKeyMenu);
    Tap(kDecide);  // "カメラ新規".
    Frames(1);
    TapTimes(kDown, 2);
    Tap(kDecide);  // A key that reaches the channel, not its files.
    leaveAndReturn(EventScene2Editor::kCamEdit);
    EXPECT_FALSE(fs::exists(kSceneFolder / "CamData.EES"));

    Tap(kDown);
    Tap(kDecide);  // "エフェクトビュアー".
    Frames(5);
    leaveAndReturn(EventScene2Editor::kEffectViewer);

    // Capture is entered by a direct call, not through the event menu.
    editor->SetCaptureMode(0);
    Frames(5);
    leaveAndReturn(EventScene2Editor::kCapture);
    EXPECT_TRUE(fs::is_empty(kSceneFolder));
}

}  // namespace

namespace {

// Static storage lets the sink, a lambda without captures, reach the list. It keeps its contents
// between draws, so it is cleared before each one that is checked.
std::vector<std::string>& SeenPanels() {
    static std::vector<std::string> panels;
    return panels;
}

TEST_F(EditorFlow, EachScreenShowsItsPanels) {
    SetDebugPanelSink([](const DebugTextPanel& panel) { SeenPanels().push_back(panel.GetText()); });
    ReachTitle();
    Frames(EventScene2Editor::kStartWait);
    SeenPanels().clear();
    editor->DrawMenus();
    ASSERT_FALSE(SeenPanels().empty());
    EXPECT_NE(SeenPanels()[0].find("EventSceneEditor2"), std::string::npos);
    Tap(kDecide);
    Frames(EventScene2Editor::kStartWait + 4);
    SeenPanels().clear();
    editor->DrawMenus();
    ASSERT_FALSE(SeenPanels().empty());
    // The cursor's row 0 is shown as 1, padded to three places.
    EXPECT_NE(SeenPanels()[0].find("SCENE_LIST [  1/222]"), std::string::npos);
    SetDebugPanelSink(nullptr);
}

}  // namespace
