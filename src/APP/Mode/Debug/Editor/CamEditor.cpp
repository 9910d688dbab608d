/*
 * Edits one camera key of an event scene through nested scroll lists. Begin copies the key at the
 * current frame into m_key, or prepares an empty one and asks for a camera type. Step then runs
 * the function held in m_step, which reads the pad, changes m_key or the scene camera, and may
 * choose the next step. SeekStart and SeekEnd bring the camera to one side of the key, TakeStart
 * and TakeEnd copy the camera back into it, and Commit puts m_key in place of the stored key. Draw
 * shows the lists flagged in m_shown.
 */
#include "APP/Mode/Debug/Editor/CamEditor.h"

#include <cstdio>
#include <string>

#include "APP/Game/Event/Scene/CameraKeys.h"
#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Mode/Debug/Editor/EditorStatus.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Log/Log.h"

namespace {

using namespace EditorKeys;

// snprintf cuts a line that does not fit the buffer and still terminates it. The format and the
// values must match, as for any printf.
template <class... Values>
void AddReadout(std::string& text, const char* format, Values... values) {
    constexpr int kReadoutWidth = 30;
    char line[128];
    std::snprintf(line, sizeof line, format, values...);
    AppendDebugLine(text, line, kReadoutWidth, 0);
}

constexpr int kPanelWidth = 20;
constexpr int kParameterWidth = 24;
constexpr int kWaitTitleWidth = 30;
constexpr int kTemplateWidth = 25;
constexpr int kFivePage = 5;
constexpr const char* kNoItem = "-----";

constexpr const char* kTypeItems[] = {"プリセット", "汎用カメラ", "注視カメラ"};
// Indexed by the parameter list's cursor, which is also the value StepParameters switches on, so a
// row moved here has to move there and in kLookAtOnly.
constexpr const char* kLookAtItems[ES2E_CamEditor::kParameterCount] = {
    "注視点",           "ウエイト",        "始点フレーム＆カメラ", "始点オフセット",
    "始点ズーム",       "始点ロール",      "終点フレーム＆カメラ", "終点オフセット",
    "終点ズーム",       "終点ロール",      "回転注視物姿勢依存 ",  "補完距離",
    "補完回転",         "補完オフセット",  "補完ズーム",           "補完ロール",
    "始点コネクション", "終点コネクション"};
// True at 0, 3, 7, 10 and 13: the target, both offsets, the dependence and the offset's easing.
// With a general camera these rows show kNoItem and ignore decide.
constexpr bool kLookAtOnly[ES2E_CamEditor::kParameterCount] = {true,  false, false, true,  false, false,
                                                               false, true,  false, false, true,  false,
                                                               false, true,  false, false, false, false};
constexpr const char* kTargetItems[] = {"車１", "車２", "車３", "車４"};
constexpr const char* kEaseItems[] = {"単純", "線形加速", "線形減速", "回帰収束", "回帰発散"};
// The five curves of kEaseItems twice over: 0 to 4 turn the near way, 5 to 9 the far way. The row
// number is what StepEase stores.
constexpr const char* kRotationEaseItems[] = {"近・単純",     "近・線形加速", "近・線形減速", "近・回帰収束",
                                              "近・回帰発散", "遠・単純",     "遠・線形加速", "遠・線形減速",
                                              "遠・回帰収束", "遠・回帰発散"};
constexpr const char* kConnectionItems[] = {"真", "偽"};
constexpr const char* kDependenceItems[] = {"ON", "OFF"};
constexpr const char* kTemplateNames[kCameraTemplateCount] = {
    "左側面前方に固定", "右前方から正面前方", "左側面を横切る", "左後方から前方へ", "右前方に離れる",
    "左側面を円移動",   "後方に離れる",       "前方を横切る",   "前方から接近",     "後方を横切る",
    "--未----",         "--未----",           "--未----",       "--未----",         "--未----",
    "--未----",         "--未----",           "--未----",       "--未----",         "--未----"};

constexpr int kConnect = 0;  ///< "真" in the connection list; "偽" follows.
// The last argument of SetFromCameraData, which picks the side of the key that the camera is set
// from.
constexpr int kStartSide = 1;
constexpr int kEndSide = 0;

std::string Line(const CommonScrList2& list, int item, const char* text) {
    return std::string(list.Mark(item)) + text;
}

}  // namespace

// The counts follow the order of the list ids. For the wait and template lists the count is that
// of the rows in view; SetCount then gives the full number of items that the cursor runs over.
ES2E_CamEditor::ES2E_CamEditor() {
    constexpr int kRowCounts[kListCount] = {3, kParameterCount, kParameterCount, 4, 5, 10, kWaitRows, 2,
                                            2, kTemplateRows};
    for (int list = 0; list < kListCount; ++list) {
        m_lists[list].Init(kRowCounts[list]);
    }
    m_lists[kWaitList].SetCount(kWaitFrames);
    m_lists[kTemplateList].SetCount(kCameraTemplateCount);
}

// An item outside the table gives an empty text instead of a read past its end.
const char* ES2E_CamEditor::ParameterText(bool lookAt, int item) {
    if (item < 0 || item >= kParameterCount) {
        return "";
    }
    return !lookAt && kLookAtOnly[item] ? kNoItem : kLookAtItems[item];
}

// Gives -1 while any other step is running, also when that step was opened from the parameter
// menu.
int ES2E_CamEditor::GetParameterCursor() const {
    if (m_step != &ES2E_CamEditor::StepParameters) {
        return -1;
    }
    return m_lists[IsLookAt() ? kLookAtList : kGeneralList].GetCursor();
}

void ES2E_CamEditor::Begin(EventSceneData& scene) {
    Clear();
    m_bHidden = true;
    for (int list : {kTypeList, kLookAtList, kGeneralList}) {
        m_lists[list].Reset();
    }
    m_shown.fill(false);
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    const int frame = static_cast<int>(timeline.GetCameraFrame());
    const int slot = timeline.GetKeys().KeyAt(frame);
    if (slot < 0) {
        camera.ResetOrbit();
        // Placeholder values until StepType sets type, start frame and length. While the type is
        // kEmpty, Draw leaves the parameter menu out.
        m_key = EventScene2InfoCamera{};
        m_key.m_CamType = EventScene2InfoCamera::kEmpty;
        m_key.m_StratFrame = -1;
        m_key.m_ActFrame = -1.0f;
        m_key.m_WiatMode = 1;
        m_shown[kTypeList] = true;
        m_bHidden = false;
        m_step = &ES2E_CamEditor::StepType;
        return;
    }
    // A copy, so changes to m_key do not show in the timeline before Commit.
    m_key = timeline.GetCurrentSet().keys[static_cast<std::size_t>(slot)];
    m_bHidden = false;
    // Goes to the key's first frame before the camera is set from the timeline: opened on frame
    // 25, a key that starts at 20 brings the view back to 20. The cars are moved to the same frame
    // so that they match the shot.
    timeline.SetCameraFrame(static_cast<float>(m_key.m_StratFrame));
    scene.CarDataController().SetFrame(timeline.GetCameraFrame());
    camera.SetFromCameraData(timeline, 0.0f, kStartSide);
    camera.SetFixed(m_key.m_GlobalLookAt);
    camera.SetMode(m_key.m_CamType == kGeneral ? ES2E_EED_CameraControl::kFreeFly : ES2E_EED_CameraControl::kOrbitCar);
    BackToParameters();
}

void ES2E_CamEditor::Step(const Mode::PadWords& pad, EventSceneData& scene) {
    if (m_bDone) {
        return;
    }
    (this->*m_step)(pad, scene);
}

// Clears all flags first, so a sub-list closes here whichever it was. Nothing is committed: a step
// that means to keep its edit has to call Commit itself.
void ES2E_CamEditor::BackToParameters() {
    m_shown.fill(false);
    const bool lookAt = IsLookAt();
    m_shown[lookAt ? kLookAtList : kGeneralList] = true;
    m_step = &ES2E_CamEditor::StepParameters;
}

// Makes at most one move in a call, with up and down ahead of left and right. A page of 0 turns
// left and right off.
void ES2E_CamEditor::MoveList(CommonScrList2& list, const Mode::PadWords& pad, int page) {
    if (Repeated(pad, kUp)) {
        list.Move(-1);
    } else if (Repeated(pad, kDown)) {
        list.Move(1);
    } else if (page > 0 && Repeated(pad, kLeft)) {
        // A page back from the first page goes to the top, not round to the end.
        if (list.GetCursor() < page && list.GetCursor() > 0) {
            list.Reset();
        } else {
            list.Move(-page);
        }
    } else if (page > 0 && Repeated(pad, kRight)) {
        list.Move(page);
    }
}

// A key that starts at 20 with length 10 ends on 30. A wait key ends on its own start frame here,
// whatever its length, because its camera does not move on the timeline.
int ES2E_CamEditor::EndFrameOfKey() const {
    return IsWaitKey() ? m_key.m_StratFrame : m_key.m_StratFrame + static_cast<int>(m_key.m_ActFrame);
}

// Goes by frame, not by slot. A frame without a key is left alone, so callers need not check
// first.
void ES2E_CamEditor::RemoveKeyAt(EventSceneData& scene, int frame) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    if (const int slot = timeline.GetKeys().KeyAt(frame); slot >= 0) {
        timeline.ClearKeyRange(slot);
        timeline.ClearKey(slot);
    }
}

// Replaces rather than adds: the key found at the start frame is removed before AddKey, so
// committing twice does not leave two copies. A key without a length is not stored at all. The
// refresh comes last, when the new key is in.
void ES2E_CamEditor::Commit(EventSceneData& scene) {
    if (!HasLength()) {
        return;
    }
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    RemoveKeyAt(scene, m_key.m_StratFrame);
    timeline.AddKey(m_key);
    timeline.RefreshChannelKeys();
    Sys::Printf(Sys::kLogInfo, "================EndParame Save　==\n");
}

// Makes the camera's present pose and the timeline's frame the start of the key. With commit false
// only m_key changes, and its length is left alone, which StepType needs while the key is still
// being put together.
void ES2E_CamEditor::TakeStart(EventSceneData& scene, bool commit) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    const ES2E_EED_CameraControl& camera = scene.SceneCamera();
    const int frame = static_cast<int>(timeline.GetCameraFrame());
    // The stored key has to go at its old start frame: Commit looks only at the new one and could
    // leave the old key behind.
    if (commit && frame != m_key.m_StratFrame) {
        RemoveKeyAt(scene, m_key.m_StratFrame);
        // From start 20 and length 10, a new start of 24 gives length 6 and one of 15 gives length
        // 15; both still end on 30.
        if (HasLength() && !IsWaitKey()) {
            // The end stays where it was.
            m_key.m_ActFrame -= static_cast<float>(frame - m_key.m_StratFrame);
        }
    }
    m_key.m_StratFrame = frame;
    m_key.m_StratOpRotZ = camera.GetRoll();
    m_key.m_StratFieldAngle = camera.GetFov();
    m_key.m_LookAtStartOfsetPosX = camera.GetTargetOffset().x;
    m_key.m_LookAtStartOfsetPosY = camera.GetTargetOffset().y;
    m_key.m_LookAtStartOfsetPosZ = camera.GetTargetOffset().z;
    m_key.startMatrix = camera.GetCameraMatrix();
    m_key.m_LookAtStartRenge = camera.GetDistance();
    m_key.m_LookAtStartCamRotX = camera.GetOrbitAngles().x;
    m_key.m_LookAtStartCamRotY = camera.GetOrbitAngles().y;
    m_key.m_LookAtStartCamRotZ = camera.GetOrbitAngles().z;
    if (commit) {
        Commit(scene);
    }
}

// The counterpart of TakeStart for the end side. The start frame stays; only the length can follow
// the timeline.
void ES2E_CamEditor::TakeEnd(EventSceneData& scene, bool commit) {
    const ES2E_EED_CameraControl& camera = scene.SceneCamera();
    m_key.m_EndOpRotZ = camera.GetRoll();
    m_key.m_EndFieldAngle = camera.GetFov();
    m_key.m_LookAtEndOfsetPosX = camera.GetTargetOffset().x;
    m_key.m_LookAtEndOfsetPosY = camera.GetTargetOffset().y;
    m_key.m_LookAtEndOfsetPosZ = camera.GetTargetOffset().z;
    m_key.endMatrix = camera.GetCameraMatrix();
    m_key.m_LookAtEndRenge = camera.GetDistance();
    m_key.m_LookAtEndCamRotX = camera.GetOrbitAngles().x;
    m_key.m_LookAtEndCamRotY = camera.GetOrbitAngles().y;
    m_key.m_LookAtEndCamRotZ = camera.GetOrbitAngles().z;
    if (commit) {
        // Start 20 with the timeline on 32 gives length 12. A wait key keeps the length chosen in
        // StepWait, since its end is edited while the timeline stands on its start frame.
        if (!IsWaitKey()) {
            m_key.m_ActFrame = scene.CameraTimeline().GetCameraFrame() - static_cast<float>(m_key.m_StratFrame);
        }
        Commit(scene);
    }
}

// Prepares an edit of the start side, for StepStartFrame and StepQuantity. The joint to the key
// before is dropped first, because a start that is changed by hand no longer has to match that
// key's end.
void ES2E_CamEditor::SeekStart(EventSceneData& scene) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    Connect(scene, false, false);
    m_bEditingEnd = false;
    m_shown[kLookAtList] = false;
    if (HasLength()) {
        timeline.SetCameraFrame(static_cast<float>(m_key.m_StratFrame));
    }
    camera.SetTargetOffset({m_key.m_LookAtStartOfsetPosX, m_key.m_LookAtStartOfsetPosY, m_key.m_LookAtStartOfsetPosZ});
    // Handed the timeline, not m_key, so the timeline must already stand on the key's start frame.
    camera.SetFromCameraData(timeline, 0.0f, kStartSide);
    if (m_key.m_CamType != kLookAt && !HasLength()) {
        camera.ResetOrbit();
    }
    camera.UpdateMode(false);
}

// As SeekStart, for the end side and the joint to the next key. The m_bEditingEnd set here is what
// StepQuantity goes by when it picks its title and the side to take.
void ES2E_CamEditor::SeekEnd(EventSceneData& scene) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    Connect(scene, true, false);
    m_bEditingEnd = true;
    m_shown[kLookAtList] = false;
    timeline.SetCameraFrame(static_cast<float>(EndFrameOfKey()));
    camera.SetTargetOffset({m_key.m_LookAtEndOfsetPosX, m_key.m_LookAtEndOfsetPosY, m_key.m_LookAtEndOfsetPosZ});
    camera.SetFromCameraData(timeline, 0.0f, kEndSide);
    camera.UpdateMode(false);
}

// Shortens m_key so that it ends before the next key begins. The timeline must stand on the key's
// start frame, as the jump sets out from there; both callers copy that frame into m_StratFrame
// just before.
void ES2E_CamEditor::FitBeforeNextKey(EventSceneData& scene) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    const int start = m_key.m_StratFrame;
    timeline.JumpToNextKey();
    const int reached = static_cast<int>(timeline.GetCameraFrame());
    // A jump that found nothing ahead leaves the frame where it was, and the length as it is.
    if (reached > start && static_cast<float>(reached) <= static_cast<float>(start) + m_key.m_ActFrame) {
        // Start 10 and length 30 with the next key at 25 gives length 14, ending on 24. A next key
        // at 40 still cuts, to length 29, as the end frame itself counts; one at 41 does not. A
        // next key at 11 leaves length 0.
        m_key.m_ActFrame = static_cast<float>(reached - start - 1);
    }
    // The jump was only a probe, so the timeline goes back to the start frame.
    timeline.SetCameraFrame(static_cast<float>(start));
}

void ES2E_CamEditor::StepType(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(kTypeTitle);
    CommonScrList2& list = m_lists[kTypeList];
    if (Pressed(pad, kBack)) {
        FinishBack();
        return;
    }
    if (!Pressed(pad, kDecide)) {
        MoveList(list, pad, 0);
        return;
    }
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    const int type = list.GetCursor();
    m_key.m_CamType = type;
    m_key.m_ActFrame = -1.0f;
    m_key.m_StratFrame = static_cast<int>(timeline.GetCameraFrame());
    m_key.m_WiatMode = 0;
    if (type == kGeneral || type == kLookAt) {
        m_key.m_GlobalLookAt = 0;
        camera.SetFixed(0);
        camera.SetRoll(0.0f);
        camera.SetFov(kDefaultFov);
        // Both sides are taken from the same camera, so the new key begins as a still shot. Commit
        // is held back until the length has been set and fitted below, so that the key is stored
        // once, in its final form.
        TakeStart(scene, false);
        TakeEnd(scene, false);
        m_key.m_ActFrame = kNewKeyLength;
        m_key.m_StratFrame = static_cast<int>(timeline.GetCameraFrame());
        FitBeforeNextKey(scene);
        Commit(scene);
    }
    // The type list keeps its cursor, so back from the template list finds the row it came from.
    // The others restart, as their cursors belong to the key edited before.
    for (CommonScrList2& each : m_lists) {
        if (&each != &list) {
            each.Reset();
        }
    }
    // No key is stored on this path yet: StepTemplate fills the rest in and commits.
    if (type == kTemplate) {
        m_key.m_LookAtStartOfsetPosX = m_key.m_LookAtStartOfsetPosY = m_key.m_LookAtStartOfsetPosZ = 0.0f;
        m_key.m_LookAtEndOfsetPosX = m_key.m_LookAtEndOfsetPosY = m_key.m_LookAtEndOfsetPosZ = 0.0f;
        camera.SetMode(ES2E_EED_CameraControl::kOrbitCar);
        m_shown.fill(false);
        m_shown[kTemplateList] = true;
        m_step = &ES2E_CamEditor::StepTemplate;
        return;
    }
    camera.SetMode(type == kGeneral ? ES2E_EED_CameraControl::kFreeFly : ES2E_EED_CameraControl::kOrbitCar);
    BackToParameters();
}

void ES2E_CamEditor::StepParameters(const Mode::PadWords& pad, EventSceneData& scene) {
    const bool lookAt = IsLookAt();
    SetStepTitle(lookAt ? 44 : 43);
    CommonScrList2& list = m_lists[lookAt ? kLookAtList : kGeneralList];
    if (Pressed(pad, kBack)) {
        FinishBack();
        return;
    }
    // Toggles the readout panel, which Draw adds on top of whatever lists are open.
    if (Pressed(pad, kInfo)) {
        m_bReadout = !m_bReadout;
        return;
    }
    if (!Pressed(pad, kDecide)) {
        MoveList(list, pad, kFivePage);
        return;
    }
    const int item = list.GetCursor();
    if (!lookAt && kLookAtOnly[item]) {
        return;
    }
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    // Opens a sub-list next to the parameter menu. Easing, dependence and connection start on the
    // key's own value, so deciding at once keeps it; the target starts on the camera's present car
    // and the wait list where its cursor was left.
    auto open = [&](ListId id, int cursor, StepFn step) {
        m_lists[id].SetCursor(cursor);
        m_shown[id] = true;
        m_step = step;
    };
    // The seek comes first, because it sets m_bEditingEnd and the pose that StepQuantity goes on
    // to adjust.
    auto edit = [&](bool end, Quantity quantity) {
        if (end) {
            SeekEnd(scene);
        } else {
            SeekStart(scene);
        }
        m_quantity = quantity;
        m_step = &ES2E_CamEditor::StepQuantity;
    };
    switch (item) {
    case kTarget:
        // Kept for back in StepTarget, which has to undo the preview that swings the camera from
        // car to car.
        m_niSavedTarget = m_key.m_LookAtId;
        open(kTargetList, camera.GetCar(), &ES2E_CamEditor::StepTarget);
        break;
    case kWait:
        open(kWaitList, m_lists[kWaitList].GetCursor(), &ES2E_CamEditor::StepWait);
        break;
    case kStartFrame:
        SeekStart(scene);
        m_step = &ES2E_CamEditor::StepStartFrame;
        break;
    case kEndFrame:
        SeekEnd(scene);
        m_step = &ES2E_CamEditor::StepEndFrame;
        break;
    case kStartOffset:
        edit(false, kOffset);
        break;
    case kEndOffset:
        edit(true, kOffset);
        break;
    case kStartZoom:
        edit(false, kZoom);
        break;
    case kEndZoom:
        edit(true, kZoom);
        break;
    case kStartRoll:
        edit(false, kRoll);
        break;
    case kEndRoll:
        edit(true, kRoll);
        break;
    case kRotationDependence:
        open(kDependenceList, m_key.m_GlobalLookAt, &ES2E_CamEditor::StepDependence);
        break;
    case kEaseRotation:
        m_niEaseParameter = item;
        open(kRotationEaseList, m_key.m_RotCalcId, &ES2E_CamEditor::StepEase);
        break;
    case kEaseDistance:
    case kEaseOffset:
    case kEaseZoom:
    case kEaseRoll: {
        // Four parameters share one list, so this tells StepEase which field gets the choice, and
        // Draw which title to show.
        m_niEaseParameter = item;
        const int current = item == kEaseDistance ? m_key.m_TransCalcId
                            : item == kEaseOffset ? m_key.m_OfsetCalcId
                            : item == kEaseZoom   ? m_key.m_FieldAngleCalcId
                                                  : m_key.m_OpRotZCalcId;
        open(kEaseList, current, &ES2E_CamEditor::StepEase);
        break;
    }
    // The list opens on the item of the mark's own value: a connected end (1) on "偽".
    case kStartConnection:
        // Set without a seek: here the flag only tells StepConnection which side to pass to
        // Connect.
        m_bEditingEnd = false;
        open(kConnectionList, m_key.m_StartConnection != 0 ? 1 : 0, &ES2E_CamEditor::StepConnection);
        break;
    case kEndConnection:
        m_bEditingEnd = true;
        open(kConnectionList, m_key.m_EndConnection != 0 ? 1 : 0, &ES2E_CamEditor::StepConnection);
        break;
    default:
        break;
    }
}

// Lets the camera be moved and the frame be chosen in the same step. Decide takes both as the new
// start; back leaves the key's start as it was.
void ES2E_CamEditor::StepStartFrame(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(25);
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    scene.SceneCamera().Update();
    if (Pressed(pad, kDecide)) {
        TakeStart(scene, true);
        BackToParameters();
    } else if (Pressed(pad, kBack)) {
        BackToParameters();
    } else if (Repeated(pad, kLeft) || Held(pad, kStepBack)) {
        timeline.StepBackwardInKey();
    } else if (Repeated(pad, kRight)) {
        // The end is the limit: with start 20 and length 10, no forward step is made once the
        // frame has reached 30, so that the start does not run past the end.
        if (HasLength() && timeline.GetCameraFrame() < static_cast<float>(m_key.m_StratFrame) + m_key.m_ActFrame) {
            timeline.StepForward();
        }
    } else if (Held(pad, kStepOn)) {
        if (!HasLength()) {
            timeline.StepForwardInKey();
        } else if (timeline.GetCameraFrame() < static_cast<float>(m_key.m_StratFrame) + m_key.m_ActFrame) {
            timeline.StepForward();
        }
    }
    // Runs on decide and back too, so the cars stay on the timeline's frame when the step closes.
    scene.CarDataController().SetFrame(timeline.GetCameraFrame());
}

void ES2E_CamEditor::StepEndFrame(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(26);
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    camera.Update();
    if (Pressed(pad, kDecide)) {
        TakeEnd(scene, true);
        BackToParameters();
        return;
    }
    if (Pressed(pad, kBack)) {
        BackToParameters();
        return;
    }
    if (Held(pad, kCopyStart)) {
        if (m_key.m_CamType == kGeneral) {
            const float frame = timeline.GetCameraFrame();
            // The timeline visits the start frame only while the camera is set from it; then the
            // frame being chosen for the end comes back.
            timeline.SetCameraFrame(static_cast<float>(m_key.m_StratFrame));
            camera.SetFromCameraData(timeline, 0.0f, kStartSide);
            timeline.SetCameraFrame(frame);
        } else {
            // Written to the camera as well as to the key, because TakeEnd reads the end from the
            // camera and would overwrite a copy made in m_key alone.
            m_key.m_LookAtEndRenge = m_key.m_LookAtStartRenge;
            m_key.m_LookAtEndCamRotX = m_key.m_LookAtStartCamRotX;
            m_key.m_LookAtEndCamRotY = m_key.m_LookAtStartCamRotY;
            m_key.m_LookAtEndCamRotZ = m_key.m_LookAtStartCamRotZ;
            camera.SetDistance(m_key.m_LookAtStartRenge);
            camera.SetOrbitAngles({m_key.m_LookAtStartCamRotX, m_key.m_LookAtStartCamRotY, m_key.m_LookAtStartCamRotZ});
        }
    }
    // The end of a wait key is tied to its start frame, so only the pose can be edited and the
    // frame keys are not read.
    if (IsWaitKey()) {
        return;
    }
    // Steps back only while the frame is past the start, so that the end does not come before it.
    if ((Repeated(pad, kLeft) || Held(pad, kStepBack)) &&
        timeline.GetCameraFrame() > static_cast<float>(m_key.m_StratFrame)) {
        timeline.StepBackward();
    } else if (Repeated(pad, kRight) || Held(pad, kStepOn)) {
        timeline.StepForwardInKey();
    }
    scene.CarDataController().SetFrame(timeline.GetCameraFrame());
}

// One step serves offset, roll and zoom on either side: m_quantity picks what the pad adjusts, and
// m_bEditingEnd picks the title and the side that decide takes.
void ES2E_CamEditor::StepQuantity(const Mode::PadWords& pad, EventSceneData& scene) {
    constexpr int kTitles[3][2] = {{31, 32}, {29, 30}, {27, 28}};  // Offset, roll, zoom; start and end.
    SetStepTitle(kTitles[m_quantity][m_bEditingEnd ? 1 : 0]);
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    camera.UpdateMode(false);
    switch (m_quantity) {
    case kOffset:
        camera.AdjustTargetOffset();
        break;
    case kRoll:
        camera.AdjustRoll(nullptr);
        break;
    case kZoom:
        camera.AdjustFov();
        break;
    }
    // Comes after the adjustment, so the take includes what this same call has changed.
    if (Pressed(pad, kDecide)) {
        if (m_bEditingEnd) {
            TakeEnd(scene, true);
        } else {
            TakeStart(scene, true);
        }
        BackToParameters();
        return;
    }
    if (Pressed(pad, kBack)) {
        BackToParameters();
        return;
    }
    // Copies the start's value to the end, for a look-at key only. The camera gets it as well,
    // since the take on decide reads from there; the timeline sees nothing of it before that.
    if (Held(pad, kCopyStart) && m_bEditingEnd && IsLookAt()) {
        switch (m_quantity) {
        case kOffset:
            m_key.m_LookAtEndOfsetPosX = m_key.m_LookAtStartOfsetPosX;
            m_key.m_LookAtEndOfsetPosY = m_key.m_LookAtStartOfsetPosY;
            m_key.m_LookAtEndOfsetPosZ = m_key.m_LookAtStartOfsetPosZ;
            camera.SetTargetOffset(
                {m_key.m_LookAtStartOfsetPosX, m_key.m_LookAtStartOfsetPosY, m_key.m_LookAtStartOfsetPosZ});
            break;
        case kRoll:
            m_key.m_EndOpRotZ = m_key.m_StratOpRotZ;
            camera.SetRoll(m_key.m_StratOpRotZ);
            break;
        case kZoom:
            m_key.m_EndFieldAngle = m_key.m_StratFieldAngle;
            camera.SetFov(m_key.m_StratFieldAngle);
            break;
        }
    }
}

// The target list has no step title of its own: the parameter menu's stays.
void ES2E_CamEditor::StepTarget(const Mode::PadWords& pad, EventSceneData& scene) {
    CommonScrList2& list = m_lists[kTargetList];
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    if (Pressed(pad, kDecide)) {
        m_key.m_LookAtId = list.GetCursor();
        BackToParameters();
        Commit(scene);
        return;
    }
    if (Pressed(pad, kBack)) {
        m_key.m_LookAtId = m_niSavedTarget;
        camera.SetCar(m_niSavedTarget);
        list.SetCursor(m_niSavedTarget);
        BackToParameters();
        return;
    }
    MoveList(list, pad, 0);
    // Previews the car under the cursor at once, while m_key.m_LookAtId waits for decide.
    camera.SetCar(list.GetCursor());
}

void ES2E_CamEditor::StepWait(const Mode::PadWords& pad, EventSceneData& scene) {
    constexpr int kTen = 10;
    SetStepTitle(10);
    CommonScrList2& list = m_lists[kWaitList];
    if (Pressed(pad, kDecide)) {
        const int frames = list.GetCursor();
        // The row number is the number of frames: row 15 gives mode 1 and length 15, row 0
        // switches the waiting off.
        m_key.m_WiatMode = frames == 0 ? 0 : 1;
        m_key.m_ActFrame = static_cast<float>(frames);
        BackToParameters();
        Commit(scene);
    } else if (Pressed(pad, kBack)) {
        BackToParameters();
    } else if (Repeated(pad, kLeft)) {
        const int cursor = list.GetCursor();
        // The rule of MoveList with a page of ten: 12 goes to 2, but 7 goes to 0.
        if (cursor >= kTen || cursor == 0) {
            list.Move(-kTen);
        } else {
            list.Reset();
        }
    } else if (Repeated(pad, kRight)) {
        list.Move(kTen);
    } else {
        // The page is 0 because left and right are dealt with above.
        MoveList(list, pad, 0);
    }
}

void ES2E_CamEditor::StepEase(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(21 + m_lists[kLookAtList].GetCursor());
    const bool rotation = m_niEaseParameter == kEaseRotation;
    CommonScrList2& list = m_lists[rotation ? kRotationEaseList : kEaseList];
    if (Pressed(pad, kDecide)) {
        const int kind = list.GetCursor();
        switch (m_niEaseParameter) {
        case kEaseDistance:
            m_key.m_TransCalcId = kind;
            break;
        case kEaseRotation:
            m_key.m_RotCalcId = kind;
            break;
        case kEaseOffset:
            m_key.m_OfsetCalcId = kind;
            break;
        case kEaseZoom:
            m_key.m_FieldAngleCalcId = kind;
            break;
        default:
            // Only the roll's easing gets here, as StepParameters opens this step for the five
            // easing items alone.
            m_key.m_OpRotZCalcId = kind;
            break;
        }
        Commit(scene);
    } else if (Pressed(pad, kBack)) {
        BackToParameters();
    } else {
        MoveList(list, pad, 0);
    }
}

void ES2E_CamEditor::StepDependence(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(45);
    CommonScrList2& list = m_lists[kDependenceList];
    if (Pressed(pad, kDecide)) {
        // The row number is the stored value, so "ON" stores 0 and "OFF" stores 1. The camera is
        // told at once, so the view follows the new setting without a seek.
        m_key.m_GlobalLookAt = list.GetCursor();
        scene.SceneCamera().SetFixed(m_key.m_GlobalLookAt);
        Commit(scene);
        BackToParameters();
    } else if (Pressed(pad, kBack)) {
        BackToParameters();
    } else {
        MoveList(list, pad, 0);
    }
}

// Joins or parts one side of m_key and its neighbour. A joint is marked twice, as m_EndConnection
// of the earlier key and m_StartConnection of the later, and both marks must change together. The
// neighbour is changed directly in the channel's set, m_key's own mark goes there through Commit.
// Joining also moves the timeline and the camera, since the side of m_key takes over the
// neighbour's pose.
void ES2E_CamEditor::Connect(EventSceneData& scene, bool end, bool on) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    EventSceneCamData& set = timeline.GetSet(timeline.GetChannel());
    // The pointer leads into the set's array and is good only until the next Commit, which removes
    // and adds keys. That is why the neighbour is looked up afresh after each take.
    auto keyCovering = [&](int frame) -> EventScene2InfoCamera* {
        const int slot = timeline.GetKeys().KeyAt(frame);
        return slot >= 0 ? &set.keys[static_cast<std::size_t>(slot)] : nullptr;
    };
    // Start 20 gives 19 here, and with length 10 the frame after is 31. Start 0 gives 0, as no
    // frame lies below it.
    const int previous = m_key.m_StratFrame > 0 ? m_key.m_StratFrame - 1 : 0;
    const int after = EndFrameOfKey() + 1;
    if (!on) {
        if (!end) {
            m_key.m_StartConnection = 0;
            if (EventScene2InfoCamera* before = keyCovering(previous)) {
                before->m_EndConnection = 0;
            }
        } else {
            m_key.m_EndConnection = 0;
            if (HasLength()) {
                if (EventScene2InfoCamera* next = keyCovering(after)) {
                    next->m_StartConnection = 0;
                }
            }
        }
        // The neighbour's mark is cleared in the channel already; the key's own goes there with it, also when the
        // edit that loosened it is then left without a take.
        Commit(scene);
        return;
    }
    ES2E_EED_CameraControl& camera = scene.SceneCamera();
    if (!end) {
        if (HasLength()) {
            timeline.SetCameraFrame(static_cast<float>(m_key.m_StratFrame));
        }
        if (keyCovering(previous) == nullptr) {
            timeline.JumpToPrevKey();
        }
        m_key.m_StartConnection = 1;
        if (EventScene2InfoCamera* before = keyCovering(previous)) {
            before->m_EndConnection = 1;
        }
        timeline.JumpToPrevKey();
        timeline.StepForward();
        scene.CarDataController().SetFrame(timeline.GetCameraFrame());
        // The camera takes the end side of the key before, and TakeStart then stores that pose as
        // the start of m_key, so the shot goes on from where the other stopped. The take also
        // moves the start to the timeline's frame and keeps the end in place.
        camera.SetFromCameraData(timeline, -1.0f, kEndSide);
        TakeStart(scene, true);
        // Across a gap the start has moved up to the key before, which is joined only now.
        if (m_key.m_StratFrame > 0) {
            if (EventScene2InfoCamera* before = keyCovering(m_key.m_StratFrame - 1)) {
                before->m_EndConnection = 1;
            }
        }
        return;
    }
    if (HasLength()) {
        timeline.SetCameraFrame(static_cast<float>(EndFrameOfKey()));
    }
    if (EventScene2InfoCamera* next = keyCovering(after)) {
        next->m_StartConnection = 1;
    }
    m_key.m_EndConnection = 1;
    timeline.JumpToNextKey();
    timeline.StepBackward();
    scene.CarDataController().SetFrame(timeline.GetCameraFrame());
    // The mirror of the start's case: the camera takes the start side of the next key, and TakeEnd
    // stores it as the end of m_key, with the length reaching to the timeline's frame.
    camera.SetFromCameraData(timeline, 1.0f, kStartSide);
    TakeEnd(scene, true);
    // Across a gap the end has moved up to the next key, which is joined only now.
    if (EventScene2InfoCamera* next = keyCovering(EndFrameOfKey() + 1)) {
        next->m_StartConnection = 1;
    }
}

// Unlike the frame and quantity edits, opening this list makes no seek and so leaves the joint
// alone; back therefore changes neither mark.
void ES2E_CamEditor::StepConnection(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(m_bEditingEnd ? 41 : 40);
    CommonScrList2& list = m_lists[kConnectionList];
    if (Pressed(pad, kDecide)) {
        Connect(scene, m_bEditingEnd, list.GetCursor() == kConnect);
        BackToParameters();
    } else if (Pressed(pad, kBack)) {
        BackToParameters();
    } else {
        MoveList(list, pad, 0);
    }
}

void ES2E_CamEditor::StepTemplate(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(23);
    CommonScrList2& list = m_lists[kTemplateList];
    if (Pressed(pad, kDecide)) {
        // The template goes in first. The start frame is set after it and the length fitted last,
        // so nothing the template writes can undo them.
        ApplyCameraTemplate(m_key, list.GetCursor());
        m_key.m_StratFrame = static_cast<int>(scene.CameraTimeline().GetCameraFrame());
        FitBeforeNextKey(scene);
        Commit(scene);
        FinishBack();
    } else if (Pressed(pad, kBack)) {
        // Back leads to the type list, not to the parameters: nothing has been committed, and a
        // key of the template type has no parameter menu.
        m_shown.fill(false);
        m_shown[kTypeList] = true;
        m_step = &ES2E_CamEditor::StepType;
    } else {
        MoveList(list, pad, kFivePage);
    }
}

void ES2E_CamEditor::Draw(const EventSceneData& scene) const {
    if (m_bDone || m_bHidden) {
        return;
    }
    DrawFrameCounter(scene.CameraTimeline());
    auto panel = [](const std::string& text, int column, int row) { DrawDebugPanel(text, column, row); };
    if (m_shown[kTypeList]) {
        std::string text;
        AppendDebugLine(text, "", kPanelWidth, 0);
        for (int item = 0; item < 3; ++item) {
            AppendDebugLine(text, Line(m_lists[kTypeList], item, kTypeItems[item]), kPanelWidth, 0);
        }
        panel(text, 45, 16);
    }
    // The parameter menu stays in view, dimmed, while one of its items is being edited.
    const bool lookAt = IsLookAt();
    // Goes by the key's type, not by m_shown. An empty key and one whose template is still being
    // chosen have no parameters to show.
    if (m_key.m_CamType != EventScene2InfoCamera::kEmpty && m_key.m_CamType != kTemplate) {
        const CommonScrList2& list = m_lists[lookAt ? kLookAtList : kGeneralList];
        std::string text;
        AppendDebugLine(text, lookAt ? "注視点カメラパラメータ" : "汎用カメラパラメータ", kParameterWidth, 0);
        for (int item = 0; item < kParameterCount; ++item) {
            AppendDebugLine(text, Line(list, item, ParameterText(lookAt, item)), kParameterWidth, 0);
        }
        DebugTextPanel parameters;
        parameters.SetPosition(22, 5);
        parameters.SetText(text);
        if (m_step != &ES2E_CamEditor::StepParameters) {
            parameters.SetColor(0.8f, 0.8f, 0.8f, 0.4f);
            parameters.SetBackColor(0.2f, 0.2f, 0.2f, 0.4f);
        }
        ShowDebugPanel(parameters);
    }
    // Reads count entries from items without a check, so the count must fit the table. The
    // sub-lists share one place on the screen, which works because only one is open at a time.
    auto listPanel = [&](ListId id, const char* title, const char* const* items, int count) {
        std::string text;
        if (title != nullptr) {
            AppendDebugLine(text, title, kPanelWidth, 0);
        }
        for (int item = 0; item < count; ++item) {
            AppendDebugLine(text, Line(m_lists[id], item, items[item]), kPanelWidth, 0);
        }
        panel(text, 45, 16);
    };
    if (m_shown[kTargetList]) {
        listPanel(kTargetList, "注視点メニュー", kTargetItems, 4);
    }
    if (m_shown[kEaseList]) {
        const char* title = m_niEaseParameter == kEaseDistance ? "距離"
                            : m_niEaseParameter == kEaseOffset ? "シフト"
                            : m_niEaseParameter == kEaseZoom   ? "ズーム"
                                                               : "ロール";
        listPanel(kEaseList, title, kEaseItems, 5);
    }
    if (m_shown[kRotationEaseList]) {
        listPanel(kRotationEaseList, "回転", kRotationEaseItems, 10);
    }
    if (m_shown[kConnectionList]) {
        listPanel(kConnectionList, nullptr, kConnectionItems, 2);
    }
    if (m_shown[kDependenceList]) {
        listPanel(kDependenceList, nullptr, kDependenceItems, 2);
    }
    if (m_shown[kWaitList]) {
        const CommonScrList2& list = m_lists[kWaitList];
        char title[48];
        // The title counts from 1 while the rows show the frames themselves: with the cursor on
        // row 15 it reads 16.
        std::snprintf(title, sizeof title, "ウェイトフレーム[%3d/%3d]", list.GetCursor() + 1, kWaitFrames);
        std::string text;
        AppendDebugLine(text, title, kWaitTitleWidth, 0);
        AppendDebugLine(text, "", kPanelWidth, 0);
        for (int item = list.GetTop(); item <= list.GetTop() + kWaitRows && item < kWaitFrames; ++item) {
            char row[16];
            std::snprintf(row, sizeof row, "%2d ", item);
            AppendDebugLine(text, Line(list, item, row), kPanelWidth, 0);
        }
        panel(text, 45, 16);
    }
    if (m_shown[kTemplateList]) {
        const CommonScrList2& list = m_lists[kTemplateList];
        char title[48];
        std::snprintf(title, sizeof title, "プリセット[%3d/%3d]", list.GetCursor() + 1, kCameraTemplateCount);
        std::string text;
        AppendDebugLine(text, title, kTemplateWidth, 0);
        // The second bound keeps item inside kTemplateNames when the view is at the end of the
        // list.
        for (int item = list.GetTop(); item <= list.GetTop() + kTemplateRows && item < kCameraTemplateCount; ++item) {
            char row[64];
            std::snprintf(row, sizeof row, "%2d %s", item, kTemplateNames[item]);
            AppendDebugLine(text, Line(list, item, row), kTemplateWidth, 0);
        }
        panel(text, 45, 16);
    }
    if (!m_bReadout) {
        return;
    }
    const EventScene2InfoCamera& k = m_key;
    const ES2E_EED_CameraControl& camera = scene.SceneCamera();
    std::string text;
    AddReadout(text, "カメラモードＩＤ            %2d", k.m_CamType);
    AddReadout(text, "始点ＩＤ　                   %2d", k.m_LookAtId);
    AddReadout(text, "ウエイトモードフレーム %2d", k.m_WiatMode);
    // Frames are shown counted from 1: a start of 0 reads 1. The length below gets the same
    // addition, so 10 reads 11 and the -1 of an empty key reads 0.
    AddReadout(text, "スタートフレーム         %2d", k.m_StratFrame + 1);
    AddReadout(text, "たいきフレーム           %2d", static_cast<int>(k.m_ActFrame) + 1);
    AddReadout(text, "注視距離           %.3f　->　%.3f", k.m_LookAtStartRenge, k.m_LookAtEndRenge);
    AddReadout(text, "始点  回転        %.3f  %.3f   %.3f", k.m_LookAtStartCamRotX, k.m_LookAtStartCamRotY,
               k.m_LookAtStartCamRotZ);
    AddReadout(text, "終点  回転        %.3f  %.3f   %.3f", k.m_LookAtEndCamRotX, k.m_LookAtEndCamRotY,
               k.m_LookAtEndCamRotZ);
    AddReadout(text, "始点  オフセット　%.3f  %.3f   %.3f", k.m_LookAtStartOfsetPosX, k.m_LookAtStartOfsetPosY,
               k.m_LookAtStartOfsetPosZ);
    AddReadout(text, "終点  オフセット　%.3f  %.3f   %.3f", k.m_LookAtEndOfsetPosX, k.m_LookAtEndOfsetPosY,
               k.m_LookAtEndOfsetPosZ);
    AddReadout(text, "画角　    %.3f　->　%.3f", k.m_StratFieldAngle, k.m_EndFieldAngle);
    AddReadout(text, "ロール 　%.3f　->　%.3f", k.m_StratOpRotZ, k.m_EndOpRotZ);
    AddReadout(text, "移動計算 ＩＤ　%2d", k.m_TransCalcId);
    AddReadout(text, "回転計算 ＩＤ　%2d", k.m_RotCalcId);
    AddReadout(text, "オフセット計算 ＩＤ　%2d", k.m_OfsetCalcId);
    AddReadout(text, "画角計算 ＩＤ　%2d", k.m_FieldAngleCalcId);
    AddReadout(text, "ロール計算 ＩＤ　%2d", k.m_OpRotZCalcId);
    AddReadout(text, "始点コネクション　%2d", k.m_StartConnection);
    AddReadout(text, "終点コネクション　%2d", k.m_EndConnection);
    AddReadout(text, "注視物回転依存　%2d", k.m_GlobalLookAt);
    // From here on the values come from the live camera, not from m_key. The two can differ during
    // an edit, until a take copies the camera into the key.
    AddReadout(text, "現在 注視距離      %.3f", camera.GetDistance());
    AddReadout(text, "現在 回転            %.3f  %.3f   %.3f", camera.GetOrbitAngles().x, camera.GetOrbitAngles().y,
               camera.GetOrbitAngles().z);
    AddReadout(text, "現在 オフセット　%.3f  %.3f   %.3f", camera.GetTargetOffset().x, camera.GetTargetOffset().y,
               camera.GetTargetOffset().z);
    AddReadout(text, "現在 画角　    %.3f　", camera.GetFov());
    AddReadout(text, "現在 ロール 　%.3f", camera.GetRoll());
    panel(text, 70, 2);
}
