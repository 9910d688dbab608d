// The event editor's camera key editor: the kind, the frames, the start and end camera, the look-at car, the easing of
// each quantity, the connections to the neighbouring keys and the wait of one key of the current channel. Every
// accepted change goes straight into the channel through the timeline. Main thread only.
#pragma once

#include <array>

#include "APP/Game/Event/Data/EventSceneCamData.h"
#include "APP/Mode/Debug/Editor/EditorPart.h"
#include "APP/Mode/Debug/Panels/CommonScrList2.h"

class EventSceneData;
class ES2E_EED_CamDataController;
class ES2E_EED_CameraControl;

class ES2E_CamEditor : public ES2E_Part {
public:
    enum CameraType : int { kTemplate, kGeneral, kLookAt };
    /// The parameter menus' items; the general menu shows "-----" for those only a look-at camera has.
    enum Parameter : int {
        kTarget,
        kWait,
        kStartFrame,
        kStartOffset,
        kStartZoom,
        kStartRoll,
        kEndFrame,
        kEndOffset,
        kEndZoom,
        kEndRoll,
        kRotationDependence,
        kEaseDistance,
        kEaseRotation,
        kEaseOffset,
        kEaseZoom,
        kEaseRoll,
        kStartConnection,
        kEndConnection,
        kParameterCount,
    };
    static constexpr int kWaitFrames = 500;
    static constexpr int kWaitRows = 10;
    static constexpr int kTemplateRows = 5;
    static constexpr float kNewKeyLength = 10.0f;
    static constexpr float kDefaultFov = 48.0f;
    static constexpr int kTypeTitle = 8;  ///< The camera type step's title.

    ES2E_CamEditor();
    /// Takes the key at the timeline's camera frame, or starts a new one there.
    void Begin(EventSceneData& scene);
    void Step(const Mode::PadWords& pad, EventSceneData& scene);
    void Draw(const EventSceneData& scene) const;

    const EventScene2InfoCamera& GetKey() const { return m_key; }
    bool IsReadoutShown() const { return m_bReadout; }
    /// The camera type list's cursor, for the probe.
    int GetTypeCursor() const { return m_lists[kTypeList].GetCursor(); }
    /// The cursor of the parameter menu in use, for the probe; -1 while neither is open.
    int GetParameterCursor() const;
    static const char* ParameterText(bool lookAt, int item);

private:
    enum Quantity : int { kOffset, kRoll, kZoom };
    enum ListId : int {
        kTypeList,
        kLookAtList,
        kGeneralList,
        kTargetList,
        kEaseList,
        kRotationEaseList,
        kWaitList,
        kConnectionList,
        kDependenceList,
        kTemplateList,
        kListCount,
    };
    using StepFn = void (ES2E_CamEditor::*)(const Mode::PadWords&, EventSceneData&);

    void StepType(const Mode::PadWords& pad, EventSceneData& scene);
    void StepParameters(const Mode::PadWords& pad, EventSceneData& scene);
    void StepStartFrame(const Mode::PadWords& pad, EventSceneData& scene);
    void StepEndFrame(const Mode::PadWords& pad, EventSceneData& scene);
    void StepQuantity(const Mode::PadWords& pad, EventSceneData& scene);
    void StepTarget(const Mode::PadWords& pad, EventSceneData& scene);
    void StepWait(const Mode::PadWords& pad, EventSceneData& scene);
    void StepEase(const Mode::PadWords& pad, EventSceneData& scene);
    void StepDependence(const Mode::PadWords& pad, EventSceneData& scene);
    void StepConnection(const Mode::PadWords& pad, EventSceneData& scene);
    void StepTemplate(const Mode::PadWords& pad, EventSceneData& scene);

    void Commit(EventSceneData& scene);
    /// Removes the key of the channel that covers a frame, from the key table and the channel.
    void RemoveKeyAt(EventSceneData& scene, int frame);
    void TakeStart(EventSceneData& scene, bool commit);
    void TakeEnd(EventSceneData& scene, bool commit);
    void SeekStart(EventSceneData& scene);
    void SeekEnd(EventSceneData& scene);
    void Connect(EventSceneData& scene, bool end, bool on);
    /// Shortens the key to end a frame before the next key when it would reach it; the timeline returns to the start.
    void FitBeforeNextKey(EventSceneData& scene);
    void BackToParameters();
    bool IsLookAt() const { return m_key.m_CamType != kGeneral; }
    bool HasLength() const { return m_key.m_ActFrame != -1.0f; }
    bool IsWaitKey() const { return m_key.m_WiatMode != 0; }
    int EndFrameOfKey() const;
    void MoveList(CommonScrList2& list, const Mode::PadWords& pad, int page);

    StepFn m_step = &ES2E_CamEditor::StepType;
    EventScene2InfoCamera m_key;
    std::array<CommonScrList2, kListCount> m_lists;
    std::array<bool, kListCount> m_shown{};
    bool m_bEditingEnd = false;
    Quantity m_quantity = kOffset;
    int m_niEaseParameter = kEaseDistance;  ///< Which easing the easing list sets.
    int m_niSavedTarget = 0;                ///< The look-at car when the target list was opened.
    bool m_bHidden = true;
    bool m_bReadout = false;
};
