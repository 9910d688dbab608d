/*
 * Lets the user move through the camera timeline and choose to edit, create or delete a key, to
 * save or load the files, or to leave. Each active Step hands the pad to the one handler held in
 * m_step: browsing, the key menu, the file menu or an open question. Ask stores both the question
 * and the handler to return to, and StepQuestion restores that handler once the window closes.
 * Browsing records the current frame in m_niFrame, which the key menu, the deletion, the dump and
 * the drawing then use, so they act on the frame where browsing stopped.
 */
#include "APP/Mode/Debug/Editor/CamSelect.h"

#include <string>

#include "APP/Game/Event/Scene/CameraKeys.h"
#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Mode/Debug/Editor/EditorStatus.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Log/Log.h"

namespace {

using namespace EditorKeys;

constexpr int kMenuWidth = 30;
constexpr const char* kNewItems[] = {"カメラ新規"};
constexpr const char* kEditItems[] = {"カメラ編集", "カメラ削除"};
// The order is part of the logic: Draw pairs row n with item n, while StepFileMenu switches on the
// cursor's row.
constexpr const char* kFileItems[] = {"セーブ", "ロード", "終了"};
// Cursor row in the two-row list, following kEditItems; StepKeyMenu takes the other row as a
// request to delete.
constexpr int kEditKey = 0;
constexpr int kDeleteKey = 1;
// DumpKey passes this as the format string itself, so it must not contain a percent sign.
constexpr const char* kRule = "////////////////////////////////////// \n";

/// The editor camera from the keys at the timeline's camera frame, or its default view when no key gives one.
void FollowKeys(EventSceneData& scene) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    qoMatrix camera;
    // Only the zero result matters here, and it resets the orbit; the matrix is a local that
    // nothing reads afterwards.
    if (evaluateSceneCamera(camera, timeline.GetCurrentSet(), timeline, timeline.GetCameraFrame(), true) == 0) {
        scene.SceneCamera().ResetOrbit();
    }
}

}  // namespace

ES2E_CamSelect::ES2E_CamSelect() {
    // The row counts have to match the item arrays above and the loop limits in Draw; a new menu
    // item means changing all three.
    m_newList.Init(1);
    m_editList.Init(2);
    m_fileList.Init(3);
}

void ES2E_CamSelect::Reset() {
    Clear();
    // Nothing is drawn after a reset until Step next gets past its idle check and clears this.
    m_bHidden = true;
}

void ES2E_CamSelect::Step(const Mode::PadWords& pad, EventSceneData& scene, const char* root, const char* folder) {
    // Runs before the idle check, so the view keeps following the timeline even while this screen
    // is idle or done. It also runs before the handler, so a frame change made by the pad reaches
    // this evaluation on the next Step.
    FollowKeys(scene);
    if (Idle() || m_bDone) {
        return;
    }
    m_bHidden = false;
    (this->*m_step)(pad, scene, root, folder);
}

void ES2E_CamSelect::StepBrowse(const Mode::PadWords& pad, EventSceneData& scene, const char*, const char*) {
    SetStepTitle(6);
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    // These buttons do nothing while browsing, and a step that sees them ends before any other key
    // is looked at.
    if (Pressed(pad, kDecide | kBack)) {
        return;
    }
    // A single chain, so at most one action happens per step and an earlier test wins over a later
    // one.
    if (Pressed(pad, kDump)) {
        // m_niFrame is refreshed only at the bottom of this method, so the dump uses the frame
        // recorded by an earlier step.
        DumpKey(timeline, m_niFrame);
    } else if (Pressed(pad, kInfo)) {
        m_bInfo = !m_bInfo;
    } else if (Repeated(pad, kUp)) {
        timeline.PrevChannel();
    } else if (Repeated(pad, kDown)) {
        timeline.NextChannel();
    } else if (Held(pad, kPrevKey) && Pressed(pad, kNextKey)) {
        // Two-button shortcut to the last frame: with an end of 300 it goes to 299. Both shortcuts
        // must be tested before the plain kNextKey and kPrevKey presses below, which would
        // otherwise take the same press as a jump to a neighbouring key.
        timeline.SetCameraFrame(timeline.GetEnd() - 1.0f);
    } else if (Held(pad, kNextKey) && Pressed(pad, kPrevKey)) {
        timeline.SetCameraFrame(0.0f);
    } else if (Repeated(pad, kLeft)) {
        timeline.StepBackward();
    } else if (Repeated(pad, kRight)) {
        timeline.StepForward();
    } else if (Pressed(pad, kNextKey)) {
        timeline.JumpToNextKey();
    } else if (Pressed(pad, kPrevKey)) {
        timeline.JumpToPrevKey();
    } else if (Held(pad, kStepOn)) {
        // Moves on every Step while the button is held, whereas left and right go through
        // Repeated.
        timeline.StepForward();
    } else if (Held(pad, kStepBack)) {
        timeline.StepBackward();
    } else if (Pressed(pad, kMenu)) {
        m_bMenu = true;
        // Tells Draw which menu to show, so it has to change together with m_step.
        m_bFileMenu = true;
        m_step = &ES2E_CamSelect::StepFileMenu;
    } else if (Pressed(pad, kKeyMenu)) {
        m_bMenu = true;
        m_bFileMenu = false;
        m_step = &ES2E_CamSelect::StepKeyMenu;
    }
    // Taken after the movement so that a menu opened next works on the frame reached; the cast
    // drops any fraction, so 41.7 becomes 41.
    m_niFrame = static_cast<int>(timeline.GetCameraFrame());
}

void ES2E_CamSelect::StepKeyMenu(const Mode::PadWords& pad, EventSceneData& scene, const char*, const char*) {
    SetStepTitle(7);
    // Looked up again on every step: once a key has been deleted, the menu returns with the
    // one-row list for a new key.
    const bool hasKey = scene.CameraTimeline().GetKeys().KeyAt(m_niFrame) >= 0;
    CommonScrList2& list = hasKey ? m_editList : m_newList;
    if (Pressed(pad, kDecide)) {
        // New and edit both end in FinishAccepted and are not told apart here. The menu is closed
        // and browsing restored first, so the screen does not resume inside the menu.
        if (!hasKey || list.GetCursor() == kEditKey) {
            m_bMenu = false;
            m_step = &ES2E_CamSelect::StepBrowse;
            FinishAccepted();
        } else {
            // m_bMenu stays set, so the menu is still drawn during the question and takes the pad
            // again afterwards.
            Ask(kDeleteKey, &ES2E_CamSelect::StepKeyMenu);
        }
    } else if (Pressed(pad, kBack)) {
        m_bMenu = false;
        m_step = &ES2E_CamSelect::StepBrowse;
    } else if (Repeated(pad, kUp)) {
        list.Move(-1);
    } else if (Repeated(pad, kDown)) {
        list.Move(1);
    }
}

void ES2E_CamSelect::StepFileMenu(const Mode::PadWords& pad, EventSceneData& scene, const char*, const char*) {
    SetStepTitle(7);
    if (Pressed(pad, kDecide)) {
        switch (m_fileList.GetCursor()) {
        case kSave:
            Ask(kSaveFiles, &ES2E_CamSelect::StepFileMenu);
            break;
        case kLoad:
            Ask(kLoadFiles, &ES2E_CamSelect::StepFileMenu);
            break;
        default:
            // Leaving asks for confirmation only when there are unsaved changes; otherwise it
            // finishes at once.
            if (scene.CameraTimeline().IsModified()) {
                Ask(kLeave, &ES2E_CamSelect::StepFileMenu);
            } else {
                m_bMenu = false;
                m_step = &ES2E_CamSelect::StepBrowse;
                FinishBack();
            }
            break;
        }
    } else if (Pressed(pad, kBack)) {
        m_bMenu = false;
        m_step = &ES2E_CamSelect::StepBrowse;
    } else if (Repeated(pad, kUp)) {
        m_fileList.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_fileList.Move(1);
    }
}

void ES2E_CamSelect::Ask(Question question, StepFn after) {
    m_question = question;
    m_afterQuestion = after;
    switch (question) {
    case kDeleteKey:
        m_window.Ask("このフレームには、補完されたカメラ設定が存在します。",
                     "新規に設定を行うために、既存の設定を削除しますか？");
        break;
    case kSaveFiles:
        m_window.Ask("編集したデータをセーブします", "よろしいでしょうか？");
        break;
    case kLoadFiles:
        m_window.Ask("データをロードします", "よろしいでしょうか？");
        break;
    case kLeave:
        // This warning has four lines, so the window is filled line by line instead of through the
        // two-line Ask.
        m_window.Open();
        m_window.SetKind(CommonWarningWindow::kQuestion);
        m_window.SetLine("＊＊警告 データ＊＊", 0);
        m_window.SetLine("データが変更されています", 1);
        m_window.SetLine("カメラのエディットを抜けても", 2);
        m_window.SetLine("よろしいでしょうか？", 3);
        break;
    }
    m_step = &ES2E_CamSelect::StepQuestion;
}

void ES2E_CamSelect::StepQuestion(const Mode::PadWords& pad, EventSceneData& scene, const char* root,
                                  const char* folder) {
    m_window.Update(pad);
    if (m_window.IsActive()) {
        return;
    }
    // Restored before the answer is read, so anything other than yes simply drops back into the
    // menu that asked.
    m_step = m_afterQuestion;
    if (m_window.GetResult() != CommonWarningWindow::kYes) {
        return;
    }
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    switch (m_question) {
    case kDeleteKey:
        // The slot is looked up again from m_niFrame, and without a key nothing is cleared. The
        // key is still in its slot when ClearKeyRange runs.
        if (const int slot = timeline.GetKeys().KeyAt(m_niFrame); slot >= 0) {
            timeline.ClearKeyRange(slot);
            timeline.ClearKey(slot);
        }
        break;
    case kSaveFiles:
        m_bSaved = timeline.SaveAll(root, folder, timeline.GetChannel());
        // The channel is recorded in the scene info whether or not the save succeeded.
        scene.Info().channel = timeline.GetChannel();
        if (m_bSaved) {
            // Cleared only after a full save; after a failed one the mark remains, so leaving
            // still brings up the warning.
            timeline.ClearModified();
        } else {
            Sys::Printf(Sys::kLogError, "EventSceneEditor: the camera files of %s%s were not all written\n", root,
                        folder);
        }
        break;
    case kLoadFiles:
        timeline.LoadSync(root, folder);
        // Set after loading, so the timeline's end comes from the car data: a maximum frame of 600
        // gives an end of 600, and the last-frame shortcut then goes to 599.
        timeline.SetEnd(static_cast<float>(scene.CarDataController().GetMaxFrame()));
        break;
    case kLeave:
        // The changes stay in memory: only the mark goes.
        timeline.ClearModified();
        m_bMenu = false;
        // Overrides the return to the file menu set above, since leaving must not come back to it.
        m_step = &ES2E_CamSelect::StepBrowse;
        FinishBack();
        break;
    }
}

void ES2E_CamSelect::DumpKey(const ES2E_EED_CamDataController& timeline, int frame) {
    Sys::Printf(Sys::kLogInfo, kRule);
    const EventSceneCamData& set = timeline.GetCurrentSet();
    // Only a key that the look-at search finds for this frame is dumped; otherwise a notice is
    // logged between the two rules.
    if (const std::optional<int> found = findLookAtCameraKey(set, static_cast<float>(frame))) {
        const EventScene2InfoCamera& k = set.keys[static_cast<std::size_t>(*found)];
        Sys::Printf(Sys::kLogInfo, "//ろぐー　ここからこぴーしてね////////////////////////////// \n");
        // The fields are logged as assignments through a pointer called i_data, ready to paste
        // into code. The names in the text must keep the struct's exact spelling, and %d or %f
        // must match each field's type. %f keeps six decimals, so 0.12345678 comes out as
        // 0.123457.
        Sys::Printf(Sys::kLogInfo, "i_data->m_CamType              = %d;\n", k.m_CamType);
        Sys::Printf(Sys::kLogInfo, "i_data->m_StratFrame           = %d;\n", k.m_StratFrame);
        Sys::Printf(Sys::kLogInfo, "i_data->m_ActFrame             = %f;\n", k.m_ActFrame);
        Sys::Printf(Sys::kLogInfo, "i_data->m_WiatMode             = %d;\n", k.m_WiatMode);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtId             = %d;\n", k.m_LookAtId);
        Sys::Printf(Sys::kLogInfo, "i_data->m_StratFieldAngle      = %f;\n", k.m_StratFieldAngle);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtStartRenge     = %f;\n", k.m_LookAtStartRenge);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtStartCamRotX   = %f;\n", k.m_LookAtStartCamRotX);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtStartCamRotY   = %f;\n", k.m_LookAtStartCamRotY);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtStartCamRotZ   = %f;\n", k.m_LookAtStartCamRotZ);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtStartOfsetPosX = %f;\n", k.m_LookAtStartOfsetPosX);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtStartOfsetPosY = %f;\n", k.m_LookAtStartOfsetPosY);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtStartOfsetPosZ = %f;\n", k.m_LookAtStartOfsetPosZ);
        Sys::Printf(Sys::kLogInfo, "i_data->m_StratOpRotZ          = %f;\n", k.m_StratOpRotZ);
        Sys::Printf(Sys::kLogInfo, "i_data->m_StartConnection      = %d;\n", k.m_StartConnection);
        Sys::Printf(Sys::kLogInfo, "i_data->m_EndFieldAngle        = %f;\n", k.m_EndFieldAngle);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtEndRenge       = %f;\n", k.m_LookAtEndRenge);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtEndCamRotX     = %f;\n", k.m_LookAtEndCamRotX);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtEndCamRotY     = %f;\n", k.m_LookAtEndCamRotY);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtEndCamRotZ     = %f;\n", k.m_LookAtEndCamRotZ);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtEndOfsetPosX   = %f;\n", k.m_LookAtEndOfsetPosX);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtEndOfsetPosY   = %f;\n", k.m_LookAtEndOfsetPosY);
        Sys::Printf(Sys::kLogInfo, "i_data->m_LookAtEndOfsetPosZ   = %f;\n", k.m_LookAtEndOfsetPosZ);
        Sys::Printf(Sys::kLogInfo, "i_data->m_EndOpRotZ            = %f;\n", k.m_EndOpRotZ);
        Sys::Printf(Sys::kLogInfo, "i_data->m_EndConnection        = %d;\n", k.m_EndConnection);
        Sys::Printf(Sys::kLogInfo, "i_data->m_FieldAngleCalcId     = %d;\n", k.m_FieldAngleCalcId);
        Sys::Printf(Sys::kLogInfo, "i_data->m_GlobalLookAt\t\t = %d;\n", k.m_GlobalLookAt);
        Sys::Printf(Sys::kLogInfo, "i_data->m_TransCalcId          = %d;\n", k.m_TransCalcId);
        Sys::Printf(Sys::kLogInfo, "i_data->m_RotCalcId            = %d;\n", k.m_RotCalcId);
        Sys::Printf(Sys::kLogInfo, "i_data->m_OpRotZCalcId         = %d;\n", k.m_OpRotZCalcId);
        Sys::Printf(Sys::kLogInfo, "i_data->m_OfsetCalcId          = %d;\n", k.m_OfsetCalcId);
        Sys::Printf(Sys::kLogInfo, kRule);
    } else {
        Sys::Printf(Sys::kLogInfo, "現在フレームには注視点データがありませんよ \n");
    }
    Sys::Printf(Sys::kLogInfo, kRule);
}

void ES2E_CamSelect::Draw(const EventSceneData& scene) const {
    if (m_bHidden || m_bDone) {
        return;
    }
    const ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    if (m_bMenu) {
        std::string text;
        if (m_bFileMenu) {
            for (int item = 0; item < 3; ++item) {
                AppendDebugLine(text, std::string(m_fileList.Mark(item)) + kFileItems[item], kMenuWidth, 0);
            }
        } else if (timeline.GetKeys().KeyAt(m_niFrame) >= 0) {
            // Uses the same key test as StepKeyMenu, so the rows shown belong to the list that the
            // pad is moving.
            for (int item = 0; item < 2; ++item) {
                AppendDebugLine(text, std::string(m_editList.Mark(item)) + kEditItems[item], kMenuWidth, 0);
            }
        } else {
            AppendDebugLine(text, std::string(m_newList.Mark(0)) + kNewItems[0], kMenuWidth, 0);
        }
        DrawDebugPanel(text, 45, 16);
    }
    // Independent of the menus: once switched on while browsing, the panel stays up behind menus
    // and questions.
    if (m_bInfo) {
        DrawSceneInfo(&scene.Info());
    }
    DrawFrameCounter(timeline);
    // Drawn last, after the menu, the info and the frame counter.
    m_window.Draw();
}
