// Two parts of the event editor that play the edited scene back: the capture, which writes a still of every frame
// in one of eight looks, and the effect viewer, which scrubs through the scene with its keys, cars and events, shows
// one event type's time line and reloads the scene's events and layouts. Main thread only.
#pragma once

#include <string>

#include "APP/Mode/Debug/Editor/EditorPart.h"
#include "APP/Mode/Debug/Panels/CommonScrList2.h"
#include "APP/Mode/Debug/Panels/CommonWarningWindow.h"

class EventSceneData;

class ES2E_Capture : public ES2E_Part {
public:
    static constexpr int kKindCount = 8;
    static constexpr int kLeadIn = 30;  ///< Frames before the first still.
    static constexpr int kNotStarted = -1;
    static constexpr const char* kCaptureName = "NULL";

    /// A run of a look 0 to 7 (others are clamped into the table).
    void SetKind(int kind);
    /// `loading`: the course is still being read, so nothing counts yet.
    void Step(const Mode::PadWords& pad, EventSceneData& scene, bool loading);

    int GetKind() const { return m_niKind; }
    int GetFrameCounter() const { return m_niCounter; }
    int GetStarted() const { return m_niStarted; }
    const std::string& GetLastFile() const { return m_lastFile; }
    /// The still's name of a look and a number, inside the capture folder.
    static std::string StillPath(int kind, int number);

private:
    void ApplyLook(EventSceneData& scene) const;
    void EndRun(EventSceneData& scene);

    int m_niKind = 0;
    int m_niCounter = 0;
    int m_niStarted = kNotStarted;
    std::string m_lastFile;
};

class ES2E_EffectViewer : public ES2E_Part {
public:
    enum MenuItem : int { kLoad, kEnd };

    ES2E_EffectViewer();
    void Step(const Mode::PadWords& pad, EventSceneData& scene);
    void Draw(EventSceneData& scene) const;
    bool IsMenuShown() const { return m_bMenu; }
    bool IsDepthTest() const { return m_step == &ES2E_EffectViewer::StepDepthTest; }

private:
    using StepFn = void (ES2E_EffectViewer::*)(const Mode::PadWords&, EventSceneData&);
    void StepBrowse(const Mode::PadWords& pad, EventSceneData& scene);
    void StepMenu(const Mode::PadWords& pad, EventSceneData& scene);
    void StepQuestion(const Mode::PadWords& pad, EventSceneData& scene);
    void StepDepthTest(const Mode::PadWords& pad, EventSceneData& scene);

    StepFn m_step = &ES2E_EffectViewer::StepBrowse;
    CommonWarningWindow m_window;
    CommonScrList2 m_menu;
    bool m_bMenu = false;
    bool m_bStepped = false;  ///< No time line is drawn before the first step.
};

/// The editor camera from the keys at the timeline's camera frame, or its default view when no key gives one.
void FollowCameraKeys(EventSceneData& scene);
