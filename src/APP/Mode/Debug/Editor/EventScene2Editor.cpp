/*
 * Runs the event scene editor as a state machine over one shared scene object. StepWith calls the
 * current state function, and Enter leads from the title through the scene list and the course and
 * car selection to the event menu, and from there to camera keys, car recording, effect viewer or
 * capture and back. The working states step a part and read its done, accepted and back flags to
 * choose the next state, so a part's old answer must be cleared before it is entered again.
 * CommonUpdate moves the camera timeline, the cars and the race; DrawScene and DrawMenus show the
 * result once the wait has passed.
 */
#include "APP/Mode/Debug/Editor/EventScene2Editor.h"

#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/vorna.h"

namespace {

constexpr int kRaceScene = 0;   ///< The race manager's scene types: the race itself,
constexpr int kEventScene = 2;  ///< and the event scene's view.
constexpr std::uint32_t kRecordDrawFlags = 7;
constexpr int kAfterFireSwitch = 1;
constexpr float kFirstEventFrame = 1.0f;
constexpr int kStartAreaMapKinds[] = {3, 0, 1, 2, 4};  ///< By stage; any other stage is kind 0.
constexpr int kLastCityArea = 8;                       ///< Areas 0 to 8 lie on maps of kind 3,
constexpr int kLastHighwayArea = 83;                   ///< 9 to 83 on maps of kind 0.

int MapKindOfStage(int stage) {
    return stage >= 0 && stage < static_cast<int>(std::size(kStartAreaMapKinds)) ? kStartAreaMapKinds[stage] : 0;
}

}  // namespace

EventScene2Editor::EventScene2Editor() {
    m_title.Init();
    m_scene.CameraTimeline().Init();
}

EventScene2Editor::~EventScene2Editor() = default;

std::string EventScene2Editor::GetSceneFolder() const {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    return manager != nullptr ? manager->GetSceneDirName(m_scene.Info().sceneNumber) : std::string();
}

// The path is made of the mode, the step title's number and, in some modes, a cursor or
// sub-screen; a mode numbered 2 without a title begins EventEditor/2/-1. The first matching branch
// wins, so in camera editing the type list's cursor is preferred to a parameter cursor.
std::string EventScene2Editor::DescribeScreen() const {
    std::string name =
        "EventEditor/" + std::to_string(static_cast<int>(m_eMode)) + "/" + std::to_string(GetStepTitle());
    // The lists' cursors, so that a developer's script can tell where its keys have led.
    if (m_eMode == kSceneList) {
        name += "/" + std::to_string(m_sceneList.GetList().GetCursor());
    } else if (m_eMode == kCourseCarSelect) {
        name += "/" + std::to_string(m_courseCarSelect.GetCursor());
    } else if (m_eMode == kEventSelect) {
        const bool withMovie = m_scene.MovieData().IsLoaded();
        const int cursor =
            m_eventSelect.IsStartListShown() ? m_eventSelect.GetStartArea() : m_eventSelect.GetMenuCursor(withMovie);
        name += "/" + std::to_string(cursor);
    } else if (m_eMode == kCamEdit && GetStepTitle() == ES2E_CamEditor::kTypeTitle) {
        name += "/" + std::to_string(m_camEditor.GetTypeCursor());
    } else if (m_eMode == kCamEdit && m_camEditor.GetParameterCursor() >= 0) {
        name += "/" + std::to_string(m_camEditor.GetParameterCursor());
    } else if (m_eMode == kCarRun) {
        name += m_carRunEditor.IsSaveMenuShown() ? "/save"
                : m_carRunEditor.IsRecording()   ? "/recording"
                : m_carRunEditor.IsMenuShown()   ? "/record"
                                                 : "/preview";
        name += m_carRunEditor.GetWindow().IsActive() ? "/ask" : "";
    } else if (m_eMode == kCamSelect) {
        name += m_camSelect.IsMenuShown() ? "/menu" : "/browse";
        name += m_camSelect.GetWindow().IsActive() ? "/ask" : "";
    }
    return name;
}

// The mode decides what DrawMenus and DescribeScreen show, the state which function runs; setting
// them together keeps them in agreement. The new state first runs in the next StepWith, as the
// caller still finishes its own step.
void EventScene2Editor::Enter(EditorMode mode, StateFn state) {
    m_eMode = mode;
    m_state = state;
}

void EventScene2Editor::Start() {
    m_bEndRequest = false;
    m_bActive = false;
    m_niWait = kStartWait;
    m_bSceneHidden = true;
    m_bRaceFrozen = true;
    m_bFlip = true;
    Enter(kStarting, &EventScene2Editor::StateStart);
}

void EventScene2Editor::Term() {
    if (HasRace()) {
        Game::RaceManager::Finalize(true);
        m_bRaceSetUp = false;
    }
    Enter(kIdle, &EventScene2Editor::StateIdle);
}

void EventScene2Editor::StepWith(const Mode::PadWords& pad) {
    // Counted before the state runs: a wait of 3 set in one step reads 2 in the next.
    if (m_niWait > 0) {
        --m_niWait;
    }
    (this->*m_state)(pad);
}

void EventScene2Editor::StateIdle(const Mode::PadWords&) {}

void EventScene2Editor::StateStart(const Mode::PadWords&) {
    m_state = &EventScene2Editor::ModeInit;
}

void EventScene2Editor::ModeInit(const Mode::PadWords&) {
    m_bActive = true;
    m_title.Reset();
    SetStepTitle(kNoStepTitle);
    Enter(kTitle, &EventScene2Editor::ModeUpdateTitle);
    Sys::Printf(Sys::kLogInfo, "EventSceneEditor::ModeInit \n");
}

void EventScene2Editor::ModeUpdateTitle(const Mode::PadWords& pad) {
    m_bManualCamera = true;
    if (!m_title.IsStarted()) {
        m_title.Step(pad);
        CommonUpdate();
        return;
    }
    // Without the clear the list would still report its last answer and be left at once.
    m_sceneList.Clear();
    m_niWait = kStartWait;
    m_bSceneHidden = true;
    Enter(kSceneList, &EventScene2Editor::ModeUpdateSceneList);
}

void EventScene2Editor::ModeUpdateSceneList(const Mode::PadWords& pad) {
    m_bManualCamera = true;
    // The part is tested before it is stepped, so an answer is acted on in the step after it was
    // given. The course selection and the event menu work the same way.
    if (!m_sceneList.IsDone()) {
        m_sceneList.Step(pad, m_scene);
    } else if (m_sceneList.IsAccepted()) {
        m_courseCarSelect.Clear();
        m_niWait = kStartWait;
        m_bSceneHidden = true;
        Enter(kCourseCarSelect, &EventScene2Editor::ModeUpdateCourseCarSel);
    } else {
        m_title.Reset();
        Enter(kTitle, &EventScene2Editor::ModeUpdateTitle);
    }
    CommonUpdate();
}

void EventScene2Editor::ModeUpdateCourseCarSel(const Mode::PadWords& pad) {
    m_bManualCamera = true;
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (!m_courseCarSelect.IsDone()) {
        m_courseCarSelect.Step(pad, m_scene);
        // Set in the very step in which the selection is accepted, and kept if an earlier one had
        // set it. From then on HasRace can be true, and CommonUpdate below may already act.
        m_bRaceSetUp = m_bRaceSetUp || m_courseCarSelect.IsAccepted();
    } else if (m_courseCarSelect.IsAccepted()) {
        m_eventSelect.Clear();
        if (manager != nullptr) {
            manager->PrepareEditorScene(m_scene);
        }
        m_niWait = kRaceWait;
        m_bSceneHidden = true;
        m_bRaceFrozen = true;
        Enter(kEventSelect, &EventScene2Editor::ModeUpdateEventSel);
    } else {
        m_sceneList.Clear();
        if (manager != nullptr) {
            manager->ReleaseCutIns();
        }
        Enter(kSceneList, &EventScene2Editor::ModeUpdateSceneList);
    }
    CommonUpdate();
}

// Runs before the race configuration is read, so that the chosen area goes into the restart. Stage
// 0 is of kind 3 and takes area 5 but not 20; stage 1 is of kind 0 and takes 20 but not 5.
void EventScene2Editor::ApplyStartArea() {
    const int area = m_eventSelect.GetStartArea();
    const int kind = MapKindOfStage(m_scene.Info().stage);
    Mode::GameInfo& play = Mode::GameInfo::GetInstance();
    if (area == 0) {
        play.SetCourse(0);
    }
    // An area of another map kind is not applied: the race restarts from the area it had.
    const bool fits =
        (area <= kLastCityArea && kind == 3) || (area > kLastCityArea && area <= kLastHighwayArea && kind == 0);
    if (fits) {
        play.SetStartArea(area, 0.0f);
    }
}

// The timeline's end comes from the car data's highest frame, race or no race. The rest reaches
// into the running race and is skipped without one: the cars are handed to event control, and one
// effect switch is turned off if there is an effect manager.
void EventScene2Editor::PrepareScenePlay() {
    ES2E_EED_CamDataController& timeline = m_scene.CameraTimeline();
    timeline.SetEnd(static_cast<float>(m_scene.CarDataController().GetMaxFrame()));
    if (!HasRace()) {
        return;
    }
    Game::RaceManager::SetDrawFlags(kRecordDrawFlags);
    for (int car = 0; car < kSceneCarCount; ++car) {
        Game::SceneManager::SetCarEventControlled(car, true);
    }
    if (EffectManager* effects = EffectManager::GetInstance()) {
        effects->SetDrawSwitch(kAfterFireSwitch, false);
    }
}

// With keys from frame 100 to 400, frame 50 jumps forward to a key, 450 jumps back to one, and 200
// is left alone.
void EventScene2Editor::BringTimelineIntoKeys() {
    ES2E_EED_CamDataController& timeline = m_scene.CameraTimeline();
    const int frame = static_cast<int>(timeline.GetCameraFrame());
    if (frame < timeline.GetStartFrame()) {
        timeline.JumpToNextKeyClamped();
    } else if (frame > timeline.GetLastFrame()) {
        timeline.JumpToPrevKeyClamped();
    }
}

void EventScene2Editor::PlayFirstEvents() {
    ES2E_EED_EventDataController& events = m_scene.EventDataController();
    events.Rebuild();
    if (events.IsPlaying()) {
        events.Update(kFirstEventFrame);
    }
}

// The editor's own flag isn't enough: the scene manager must be initialized too. Both are read
// anew at each call, so the answer changes as soon as either does.
bool EventScene2Editor::HasRace() const {
    return m_bRaceSetUp && Game::SceneManager::IsInitialized();
}

void EventScene2Editor::ModeUpdateEventSel(const Mode::PadWords& pad) {
    m_bManualCamera = false;
    // Two thresholds split the wait. Above kMenuWaitFrom, or while the race loads, nothing runs;
    // from there down the race is unfrozen and updated, but the menu still waits; at zero the
    // scene is shown and the menu takes the pad. Coming back from a mode that set no new wait goes
    // straight to the last stage.
    if ((HasRace() && Game::RaceManager::IsLoading()) || m_niWait > kMenuWaitFrom) {
        return;
    }
    m_bRaceFrozen = false;
    CommonUpdate();
    if (m_niWait != 0) {
        return;
    }
    m_bSceneHidden = false;
    ApplyStartArea();
    if (HasRace()) {
        // The race starts again from the chosen area in every frame that the menu shows.
        Mode::GameInfo& play = Mode::GameInfo::GetInstance();
        play.SetNight(play.IsNight());
        const rk::SConfig config = play.GetRaceSetting();
        // The race library prints each set-up whole; one that repeats the frame before's is not printed again.
        const RaceStart start{config.raceField.eStartAreaId, play.IsNight()};
        rk::SetConsoleQuiet(start == m_lastRaceStart);
        rkSeqEnd();
        rkSeqInit(&config);
        rk::SetConsoleQuiet(false);
        m_lastRaceStart = start;
        // The restart leaves the race view on; the branches for camera keys, effects and capture
        // switch to the event view below, while car recording keeps the race.
        Game::RaceManager::SetSceneType(kRaceScene);
    }
    m_scene.CarDataController().SetFrame(0.0f);
    if (!m_eventSelect.IsDone()) {
        m_eventSelect.Step(pad, m_scene);
    } else if (m_eventSelect.IsAccepted()) {
        const int code = m_eventSelect.GetCode();
        PrepareScenePlay();
        // The four record codes become slots 0 to 3 by subtraction, so they must stay consecutive
        // and in order.
        if (code >= ES2E_EventSelect::kRecordCar1 && code <= ES2E_EventSelect::kRecordCar4) {
            m_scene.CarDataController().SetRecordSlot(code - ES2E_EventSelect::kRecordCar1);
            m_carRunEditor.Clear();
            Enter(kCarRun, &EventScene2Editor::ModeUpdateCarRun);
        } else if (code == ES2E_EventSelect::kCameraKeys) {
            m_camSelect.Reset();
            Game::RaceManager::SetSceneType(kEventScene);
            Enter(kCamSelect, &EventScene2Editor::ModeUpdateCamSel);
        } else if (code == ES2E_EventSelect::kEffectViewer) {
            Game::RaceManager::SetSceneType(kEventScene);
            BringTimelineIntoKeys();
            m_effectViewer.Clear();
            Enter(kEffectViewer, &EventScene2Editor::ModeUpdateEffect);
        } else {
            // Any code not caught above is taken as a capture kind counted from kCaptureFirst, so
            // a new menu entry needs its own branch before this one.
            SetCaptureMode(code - ES2E_EventSelect::kCaptureFirst);
        }
    } else {
        m_courseCarSelect.Clear();
        Game::RaceManager::SetSceneType(kEventScene);
        // Another scene or the same again is set up afresh: the race and the layouts of this one go first.
        if (m_bRaceSetUp && Game::SceneManager::IsInitialized()) {
            Game::RaceManager::Finalize(true);
        }
        m_bRaceSetUp = false;
        if (EventSceneManager* manager = EventSceneManager::GetInstance()) {
            manager->ReleaseCutIns();
        }
        Enter(kCourseCarSelect, &EventScene2Editor::ModeUpdateCourseCarSel);
    }
    PlayFirstEvents();
    Sys::Printf(Sys::kLogInfo, "==EventScene2Editor::ModeUpdateEventSel======= \n");
}

void EventScene2Editor::SetCaptureMode(int kind) {
    if (HasRace()) {
        Game::RaceManager::SetSceneType(kEventScene);
    }
    BringTimelineIntoKeys();
    Sys::Printf(Sys::kLogInfo, "==EventScene2Editor::SetCaptureMode======= \n");
    m_capture.SetKind(kind);
    Enter(kCapture, &EventScene2Editor::ModeUpdateCapture);
}

void EventScene2Editor::ModeUpdateCamSel(const Mode::PadWords& pad) {
    m_bManualCamera = true;
    ES2E_EED_EventDataController& events = m_scene.EventDataController();
    const std::string folder = GetSceneFolder();
    if (!m_camSelect.IsDone()) {
        // Events are held while keys are browsed and released on either way out. The cars take the
        // timeline's frame before the part steps; with the event camera on, CommonUpdate advances
        // the timeline and sets their frame again.
        events.SetPlaying(false);
        m_scene.CarDataController().SetFrame(m_scene.CameraTimeline().GetCameraFrame());
        m_camSelect.Step(pad, m_scene, EventSceneManager::kDataRoot, folder.c_str());
    } else if (m_camSelect.IsAccepted()) {
        m_camEditor.Begin(m_scene);
        events.SetPlaying(true);
        Enter(kCamEdit, &EventScene2Editor::ModeUpdateCamEdit);
    } else {
        events.SetPlaying(true);
        m_eventSelect.Clear();
        Enter(kEventSelect, &EventScene2Editor::ModeUpdateEventSel);
    }
    CommonUpdate();
    PlayFirstEvents();
    Sys::Printf(Sys::kLogInfo, "==EventScene2Editor::ModeUpdateCamSel======= \n");
}

void EventScene2Editor::ModeUpdateCamEdit(const Mode::PadWords& pad) {
    m_bManualCamera = true;
    ES2E_EED_EventDataController& events = m_scene.EventDataController();
    if (!m_camEditor.IsDone()) {
        events.SetPlaying(false);
        // The part steps first, then the cars take the frame it left, then the race update moves
        // what is shown. With the cars set before the step, they would stand at the previous
        // frame.
        m_camEditor.Step(pad, m_scene);
        m_scene.CarDataController().SetFrame(m_scene.CameraTimeline().GetCameraFrame());
        if (HasRace() && !m_bSceneHidden) {
            // In the event scene's view the race manager's update moves only what is shown: the cars, the course,
            // the effects and the post effect.
            Game::RaceManager::Update();
        }
    } else if (m_camEditor.IsBack() && !m_camEditor.IsAccepted()) {
        m_camSelect.Reset();
        events.SetPlaying(true);
        Enter(kCamSelect, &EventScene2Editor::ModeUpdateCamSel);
    }
    // No common update: the timeline and the race stand while a key is edited.
    Sys::Printf(Sys::kLogInfo, "==ModeUpdateCamEdit======= \n");
}

void EventScene2Editor::ModeUpdateCarRun(const Mode::PadWords& pad) {
    m_bManualCamera = false;
    ES2E_EED_CarDataController& cars = m_scene.CarDataController();
    if (!m_carRunEditor.IsDone()) {
        const std::string folder = GetSceneFolder();
        m_carRunEditor.Step(pad, cars, EventSceneManager::kDataRoot, folder.c_str());
        if (HasRace()) {
            Game::RaceManager::SetPause(m_carRunEditor.IsMenuShown());
        }
    }
    if (m_carRunEditor.IsBack() && !m_carRunEditor.IsAccepted()) {
        m_eventSelect.Clear();
        // Slot -1 lies outside the record slots 0 to 3, and the scene type goes back to the event
        // view. The return skips the common update for this step.
        cars.SetRecordSlot(-1);
        Game::RaceManager::SetSceneType(kEventScene);
        Enter(kEventSelect, &EventScene2Editor::ModeUpdateEventSel);
        return;
    }
    CommonUpdate();
}

void EventScene2Editor::ModeUpdateEffect(const Mode::PadWords& pad) {
    m_bManualCamera = false;
    m_effectViewer.Step(pad, m_scene);
    ES2E_EED_CamDataController& timeline = m_scene.CameraTimeline();
    // Comes after the viewer's step so that a frame it changes reaches cars and events at once.
    // The cars are given the camera frame, the events the timeline's own frame.
    m_scene.CarDataController().SetFrame(timeline.GetCameraFrame());
    m_scene.EventDataController().Update(timeline.GetFrame());
    if (m_effectViewer.IsBack() && !m_effectViewer.IsAccepted()) {
        m_eventSelect.Clear();
        Enter(kEventSelect, &EventScene2Editor::ModeUpdateEventSel);
    } else {
        CommonUpdate();
    }
    Sys::Printf(Sys::kLogInfo, "==EventScene2Editor::ModeUpdateEffect======= \n");
}

void EventScene2Editor::ModeUpdateCapture(const Mode::PadWords& pad) {
    m_bManualCamera = false;
    // The course streams at its normal pace, and the capture neither counts nor takes stills until it stands.
    bool courseLoading = false;
    if (HasRace()) {
        LoadManager* loads = LoadManager::GetInstance();
        if (loads != nullptr) {
            loads->SetLoadMode(false);
        }
        // A missing load manager counts as loading, so the capture is told to hold; without a race
        // the flag stays false.
        courseLoading = Game::CourseManager::IsSetupLoading() || loads == nullptr || !loads->IsLoaded();
    }
    m_capture.Step(pad, m_scene, courseLoading);
    ES2E_EED_CamDataController& timeline = m_scene.CameraTimeline();
    m_scene.CarDataController().SetFrame(timeline.GetCameraFrame());
    m_scene.EventDataController().Update(timeline.GetFrame());
    if (m_capture.IsBack() && !m_capture.IsAccepted()) {
        m_eventSelect.Clear();
        Enter(kEventSelect, &EventScene2Editor::ModeUpdateEventSel);
    } else {
        CommonUpdate();
    }
    Sys::Printf(Sys::kLogInfo, "==EventScene2Editor::ModeUpdateCapture======= \n");
}

// The order matters: the camera is placed by its keys unless a mode holds it manually, the
// timeline steps, the cars take the new frame, and the race update comes last so that it works
// with the frame already set. The first three belong to the event camera; in another camera mode
// the race update runs alone, and a frozen race skips even that.
void EventScene2Editor::CommonUpdate() {
    // Before the race is set up there is nothing to move.
    if (!HasRace()) {
        return;
    }
    if (Game::SceneManager::GetCameraMode() == Game::SceneManager::kEventCamera) {
        if (!m_bManualCamera) {
            FollowCameraKeys(m_scene);
        }
        ES2E_EED_CamDataController& timeline = m_scene.CameraTimeline();
        timeline.StepForward();
        m_scene.CarDataController().SetFrame(timeline.GetCameraFrame());
    }
    if (!m_bRaceFrozen) {
        // The race's update also moves the car display, the course, the effects and the post effect.
        Game::RaceManager::Update();
    }
}

void EventScene2Editor::DrawMenus() {
    // During a capture not even the step title is drawn, which keeps these panels out of the
    // picture; DrawScene has no such test and goes on.
    if (m_bEndRequest || !m_bActive || m_niWait > 0 || m_eMode == kCapture) {
        return;
    }
    m_scene.EventDataController().Draw();
    switch (m_eMode) {
    case kTitle:
        m_title.Draw();
        break;
    case kSceneList:
        m_sceneList.Draw();
        break;
    case kCourseCarSelect:
        m_courseCarSelect.Draw(&m_scene.Info());
        break;
    case kEventSelect:
        m_eventSelect.Draw(m_scene);
        break;
    case kCamSelect:
        m_camSelect.Draw(m_scene);
        break;
    case kCamEdit:
        m_camEditor.Draw(m_scene);
        m_scene.SceneCamera().DrawAxes();
        break;
    case kCarRun:
        m_carRunEditor.Draw();
        break;
    case kEffectViewer:
        m_effectViewer.Draw(m_scene);
        break;
    default:
        break;
    }
    DrawStepTitle();
}

void EventScene2Editor::DrawScene() {
    if (!m_bActive || m_niWait > 0 || m_bSceneHidden || !HasRace()) {
        return;
    }
    // The race draws first, then its main camera's texture is read and put on the screen; without
    // a texture that last part is left out.
    Game::RaceManager::Draw();
    const std::uint32_t texture = Game::RaceManager::GetMainCamera().texture;
    if (texture != Game::kNoSceneTexture) {
        Sys::Util::SysTextureDrawScreen(texture, Game::kSceneScreen, m_bFlip, false);
    }
}

void InstallEventSceneEditor() {
    // Registers a factory, not an editor: each call makes a new one and hands its ownership to the
    // caller.
    EventSceneManager::InstallEditor([] { return std::make_unique<EventScene2Editor>(); });
}
