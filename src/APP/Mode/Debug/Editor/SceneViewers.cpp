/*
 * Plays the edited scene back, either to write numbered stills or to scrub through it by hand.
 * Both parts work on the camera timeline inside EventSceneData and use FollowCameraKeys to set the
 * view from it. A capture run sets its look on each step, waits through a lead-in, then takes one
 * still per step and advances until the scene ends. The effect viewer switches between browsing, a
 * menu, a reload question and a depth test by changing its step function.
 */
#include "APP/Mode/Debug/Editor/SceneViewers.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Event/Scene/CameraKeys.h"
#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Mode/Debug/Editor/EditorStatus.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Render/Render.h"
#include "engine/Engine.h"

namespace {

using namespace EditorKeys;

constexpr int kMenuWidth = 30;
constexpr std::uint32_t kDrawEverything = 0xFFFFFFFF;
constexpr int kLookSwitches = 8;   ///< Switches 0 to 7 are cleared for a look that names its own.
constexpr int kCourseSwitch = 11;  ///< The course effects' extra switch.
constexpr int kSkipLookSwitch5 = 5;
constexpr int kSkipLookSwitch8 = 8;

/// One look of the capture: what the picture shows.
struct LookRow {
    const char* part;  ///< Of the still's file name.
    qoColor color;     ///< Of the race scene's clear.
    std::uint32_t drawFlags;
    int switches[2];   ///< Effect draw switches turned on; -1 for none.
    bool ownSwitches;  ///< False: the race's switches stay, only 5 and 8 are cleared.
    int carDrawMode;
    bool hideCars;
};

// The row index is the capture kind, so the order matters to callers of SetKind. For example, kind
// 5, "map", hides the cars and turns on effect switches 4 and 11, while "Car" and "Carb" differ
// only in name and clear colour. A missing row would be zero-filled and have a null name.
constexpr LookRow kLooks[ES2E_Capture::kKindCount] = {
    {"all", {0, 0, 0, 1}, kDrawEverything, {-1, -1}, false, 0, false},
    {"Car", {0, 1, 0, 1}, 11, {-1, -1}, true, 1, false},
    {"hed", {0, 0, 0, 1}, 10, {0, -1}, true, 1, false},
    {"Hal", {0, 0, 0, 1}, 10, {2, -1}, true, 1, false},
    {"sha", {1, 1, 1, 1}, 1, {-1, -1}, true, 4, false},
    {"map", {0, 0, 0, 1}, 14, {4, kCourseSwitch}, true, 0, true},
    {"af", {0, 0, 0, 1}, 10, {1, -1}, true, 1, false},
    {"Carb", {0, 0, 0, 1}, 11, {-1, -1}, true, 1, false},
};

// Does nothing while there is no render object.
void SetNoFrameDrop(bool wait) {
    if (Sys::Render* render = Sys::Render::GetInstance()) {
        render->SetVSync(wait);
    }
}

void SetCarDrawModes(int mode) {
    if (CarDispManager* cars = CarDispManager::GetInstance()) {
        for (int car = 0; car < kSceneCarCount; ++car) {
            cars->SetCarDrawMode(car, mode);
        }
    }
}

}  // namespace

void FollowCameraKeys(EventSceneData& scene) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    qoMatrix camera;
    // The matrix is only scratch space here. What counts is the return value: 0 means that no key
    // gave a view, and the orbit goes back to its default.
    if (evaluateSceneCamera(camera, timeline.GetCurrentSet(), timeline, timeline.GetCameraFrame(), true) == 0) {
        scene.SceneCamera().ResetOrbit();
    }
}

std::string ES2E_Capture::StillPath(int kind, int number) {
    char path[128];
    // Kind 1 with number 12 ends in "NULL_Car_0012.bmp". Numbers above 9999 just get longer, so
    // names do not repeat within a run.
    std::snprintf(path, sizeof path, "sim:data/TEST/ScreenShot/%s_%s_%04d.bmp", kCaptureName,
                  kLooks[std::clamp(kind, 0, kKindCount - 1)].part, number);
    return path;
}

void ES2E_Capture::SetKind(int kind) {
    Clear();
    // Kind 12 becomes 7 and -3 becomes 0. ApplyLook relies on this when it indexes the table
    // without a check of its own.
    m_niKind = std::clamp(kind, 0, kKindCount - 1);
}

// Called on every running step, so a setting that something else changes during the run is put
// back before the next picture.
void ES2E_Capture::ApplyLook(EventSceneData& scene) const {
    const LookRow& look = kLooks[m_niKind];
    for (int car = 0; car < kSceneCarCount; ++car) {
        scene.SetCarVisible(car, !look.hideCars);
    }
    SetCarDrawModes(look.carDrawMode);
    Game::RaceManager::SetSceneColor(look.color.r, look.color.g, look.color.b, look.color.a);
    Game::RaceManager::SetDrawFlags(look.drawFlags);
    EffectManager* effects = EffectManager::GetInstance();
    // Without effects the cars, the clear colour and the draw flags are already set; only the
    // switches are left out.
    if (effects == nullptr) {
        return;
    }
    // Off in every look. Switch 8 lies outside the loop below, so this is the one place that
    // clears it.
    effects->SetDrawSwitch(kSkipLookSwitch5, false);
    effects->SetDrawSwitch(kSkipLookSwitch8, false);
    if (!look.ownSwitches) {
        return;
    }
    // Clears 0 to 7 and the course switch first, so that of these only the row's own are on
    // afterwards. For "Hal" that is switch 2 alone.
    for (int index = 0; index < kLookSwitches; ++index) {
        effects->SetDrawSwitch(index, false);
    }
    effects->SetDrawSwitch(kCourseSwitch, false);
    for (int index : look.switches) {
        if (index >= 0) {
            effects->SetDrawSwitch(index, true);
        }
    }
}

void ES2E_Capture::EndRun(EventSceneData& scene) {
    FinishBack();
    // Makes the next Step begin a new run, with its own lead-in and the timeline back at its
    // start.
    m_niStarted = kNotStarted;
    m_niCounter = 0;
    scene.MovieData().Rewind();
}

void ES2E_Capture::Step(const Mode::PadWords& pad, EventSceneData& scene, bool loading) {
    if (m_bDone) {
        return;
    }
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    EventScene2Movie& movie = scene.MovieData();
    // First step of a run: the counter starts at -30 and both the camera timeline and the movie go
    // to their beginning.
    if (m_niStarted == kNotStarted) {
        m_niStarted = 0;
        m_niCounter = -kLeadIn;
        timeline.SetCameraFrame(static_cast<float>(timeline.GetStartFrame()));
        movie.Rewind();
    }
    // Returns after the start values are set but before anything counts, so the lead-in begins
    // only when the course is there.
    if (loading) {
        return;
    }
    // The still of each frame is that frame's picture: the end of frame waits for the draw thread.
    SetNoFrameDrop(true);
    ApplyLook(scene);
    if (m_niCounter < 0) {
        // Thirty steps pass without a still while the counter climbs from -30 to 0. This branch
        // comes first, so neither decide nor back is read during the lead-in.
        ++m_niCounter;
    } else if (Held(pad, kDecide)) {
        // Holding decide pauses the run.
    } else if (Pressed(pad, kBack)) {
        EndRun(scene);
        SetNoFrameDrop(false);
        return;
    } else if (scene.IsEnd()) {
        EndRun(scene);
        return;
    } else {
        // The number is used before it grows, so the first still is 0000. m_niStarted counts the
        // stills of the run.
        m_lastFile = StillPath(m_niKind, m_niCounter);
        qoCaptureScreenFile(m_lastFile.c_str());
        ++m_niCounter;
        ++m_niStarted;
        if (movie.IsLoaded()) {
            // The events get the frame before Advance() here and the frame after it further down.
            scene.EventDataController().Update(movie.GetFrame());
            movie.Advance();
        } else {
            // Without a movie the camera timeline is what moves, one frame for each still.
            timeline.StepForwardClamped();
        }
    }
    // Also runs during the lead-in and a pause, so the view stays set while nothing advances. A
    // loaded movie drives cars and camera; otherwise the camera keys do.
    if (movie.IsLoaded()) {
        scene.EventDataController().Update(movie.GetFrame());
        movie.ApplyCars(scene.CarDataController());
        movie.ApplyCamera();
    } else {
        FollowCameraKeys(scene);
    }
}

ES2E_EffectViewer::ES2E_EffectViewer() {
    m_menu.Init(2);
}

void ES2E_EffectViewer::Step(const Mode::PadWords& pad, EventSceneData& scene) {
    // Comes before the idle test, so the view follows the keys even when the part takes no input.
    // A frame change made by the step below shows in the camera on the next call.
    FollowCameraKeys(scene);
    m_bStepped = true;
    if (Idle() || m_bDone) {
        return;
    }
    (this->*m_step)(pad, scene);
}

void ES2E_EffectViewer::StepBrowse(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(20);
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    ES2E_EED_EventDataController& events = scene.EventDataController();
    // Both keys are swallowed here; the viewer is left through the menu's second item.
    if (Pressed(pad, kDecide | kBack)) {
        return;
    }
    if (Pressed(pad, kMenu)) {
        m_bMenu = true;
        m_step = &ES2E_EffectViewer::StepMenu;
        return;
    }
    if (Pressed(pad, kKeyMenu)) {
        m_step = &ES2E_EffectViewer::StepDepthTest;
        return;
    }
    // Info blocks the scrubbing for this frame.
    if (Pressed(pad, kInfo)) {
        return;
    }
    if (Repeated(pad, kUp)) {
        events.PrevType();
    } else if (Repeated(pad, kDown)) {
        events.NextType();
    } else if (Held(pad, kPrevKey) && Pressed(pad, kNextKey)) {
        // The two-key jumps must be tested before the single keys. Otherwise next, pressed while
        // previous is held, would go to the next key and not to the last frame.
        timeline.SetCameraFrame(static_cast<float>(timeline.GetLastFrame()));
    } else if (Held(pad, kNextKey) && Pressed(pad, kPrevKey)) {
        timeline.SetCameraFrame(static_cast<float>(timeline.GetStartFrame()));
    } else if (Repeated(pad, kLeft) || Held(pad, kStepBack)) {
        // The direction key steps at its repeat rate, the other key on every call while it is
        // held.
        timeline.StepBackwardClamped();
    } else if (Repeated(pad, kRight) || Held(pad, kStepOn)) {
        timeline.StepForwardClamped();
    } else if (Pressed(pad, kNextKey)) {
        timeline.JumpToNextKeyClamped();
    } else if (Pressed(pad, kPrevKey)) {
        timeline.JumpToPrevKeyClamped();
    }
}

void ES2E_EffectViewer::StepMenu(const Mode::PadWords& pad, EventSceneData&) {
    SetStepTitle(21);
    if (Pressed(pad, kDecide)) {
        if (m_menu.GetCursor() == kLoad) {
            m_window.Ask("データをロードします", "よろしいでしょうか？");
            // m_bMenu stays set, so the menu remains drawn behind the question, and the answer
            // leads back to it.
            m_step = &ES2E_EffectViewer::StepQuestion;
        } else {
            // The menu is closed and browsing restored before the part finishes, so the viewer
            // opens in browsing the next time.
            m_bMenu = false;
            m_step = &ES2E_EffectViewer::StepBrowse;
            FinishBack();
        }
    } else if (Pressed(pad, kBack)) {
        m_bMenu = false;
        m_step = &ES2E_EffectViewer::StepBrowse;
    } else if (Repeated(pad, kUp)) {
        m_menu.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_menu.Move(1);
    }
}

void ES2E_EffectViewer::StepQuestion(const Mode::PadWords& pad, EventSceneData& scene) {
    m_window.Update(pad);
    if (m_window.IsActive()) {
        return;
    }
    // Any answer but yes skips the reload and returns to the menu.
    if (m_window.GetResult() == CommonWarningWindow::kYes) {
        ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
        timeline.SetCameraFrame(static_cast<float>(timeline.GetStartFrame()));
        if (EventSceneManager* manager = EventSceneManager::GetInstance()) {
            EventScene2LayoutMgr& layouts = manager->GetLayoutMgr();
            // The order matters: the slots are emptied, the events are read, the layouts those
            // events need are added, and only then does the loading start.
            layouts.ResetSlots();
            scene.EventDataController().LoadSync(scene.Info());
            addSceneEventResources(layouts, scene);
            layouts.StartResourceLoad();
        }
    }
    m_step = &ES2E_EffectViewer::StepMenu;
}

void ES2E_EffectViewer::StepDepthTest(const Mode::PadWords& pad, EventSceneData&) {
    SetStepTitle(46);
    // The race's post effect reads the development pad for its depth pass by itself while this step is shown.
    if (Pressed(pad, kDecide | kBack | kMenu | kKeyMenu)) {
        // Any of the four keys ends the test. Until then the scrubbing keys have no effect.
        m_step = &ES2E_EffectViewer::StepBrowse;
    }
}

void ES2E_EffectViewer::Draw(EventSceneData& scene) const {
    if (m_bDone || !m_bStepped) {
        return;
    }
    if (m_bMenu) {
        // The order must match MenuItem, because StepMenu compares the cursor with kLoad. The loop
        // and the constructor's Init(2) rely on the same two entries.
        constexpr const char* kItems[] = {"ロード", "終了"};
        std::string text;
        for (int item = 0; item < 2; ++item) {
            AppendDebugLine(text, std::string(m_menu.Mark(item)) + kItems[item], kMenuWidth, 0);
        }
        DrawDebugPanel(text, 45, 16);
    }
    DrawFrameCounter(scene.CameraTimeline());
    DrawTypeTimeline(scene.EventDataController(), scene.CameraTimeline());
    m_window.Draw();
}
