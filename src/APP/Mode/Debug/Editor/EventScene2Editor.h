// The event scene editor: the developer's tool for the scenes that story races play. It loads a scene, sets up its
// course and four cars, and lets the developer record the cars' runs, place and tune camera keys, play effects back,
// capture stills and save it all into the scene's files. The event scene manager hosts it in its editor mode; the
// developer program installs it (InstallEventSceneEditor). Main thread only.
//
//     title -> scene list -> course and car selection -> event menu -> car run | camera keys | effects | capture
#pragma once

#include <string>

#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Mode/Debug/Editor/CamEditor.h"
#include "APP/Mode/Debug/Editor/CamSelect.h"
#include "APP/Mode/Debug/Editor/EditorStatus.h"
#include "APP/Mode/Debug/Editor/EventSelect.h"
#include "APP/Mode/Debug/Editor/SceneSelect.h"
#include "APP/Mode/Debug/Editor/SceneViewers.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"

class EventScene2Editor final : public EventSceneEditorLink {
public:
    /// The working modes; the probe and the tests read them.
    enum EditorMode : int {
        kIdle,
        kStarting,
        kTitle,
        kSceneList,
        kCourseCarSelect,
        kEventSelect,
        kCamSelect,
        kCamEdit,
        kCarRun,
        kEffectViewer,
        kCapture,
    };
    static constexpr int kStartWait = 10;
    static constexpr int kRaceWait = 500;  ///< Frames after the race is set up; the menu acts from 250 on.
    static constexpr int kMenuWaitFrom = 250;

    EventScene2Editor();
    ~EventScene2Editor() override;

    void Start() override;
    /// A frame with the development pad's words.
    void Step() override { StepWith(m_input.Read()); }
    void StepWith(const Mode::PadWords& pad);
    void DrawMenus() override;
    void DrawScene() override;
    void RequestEnd() override { m_bEndRequest = true; }
    bool IsEndReady() const override { return true; }
    void Term() override;
    EventSceneData& GetScene() override { return m_scene; }

    EditorMode GetMode() const { return m_eMode; }
    bool IsActive() const { return m_bActive; }
    int GetWait() const { return m_niWait; }
    bool IsSceneHidden() const { return m_bSceneHidden; }
    bool IsRaceFrozen() const { return m_bRaceFrozen; }
    bool IsEndRequested() const { return m_bEndRequest; }
    /// The scene folder below kDataRoot, as the car and camera files are saved into it.
    std::string GetSceneFolder() const;

    const ES2E_SceneList& GetSceneList() const { return m_sceneList; }
    const ES2E_CourseCarSelect& GetCourseCarSelect() const { return m_courseCarSelect; }
    /// For the tests: what the course and car selection runs to set the race up.
    void SetRaceSetup(ES2E_CourseCarSelect::RaceSetup setup) { m_courseCarSelect.SetRaceSetup(std::move(setup)); }
    const ES2E_EventSelect& GetEventSelect() const { return m_eventSelect; }
    const ES2E_CarRunEditor& GetCarRunEditor() const { return m_carRunEditor; }
    const ES2E_CamSelect& GetCamSelect() const { return m_camSelect; }
    const ES2E_CamEditor& GetCamEditor() const { return m_camEditor; }
    const ES2E_Capture& GetCapture() const { return m_capture; }
    /// The screen's name for the probe: the working mode and the step title.
    std::string DescribeScreen() const;

    /// Whether the main camera's picture is drawn flipped over the screen.
    void SetScreenFlip(bool flip) { m_bFlip = flip; }
    bool IsScreenFlipped() const { return m_bFlip; }

    /// Gives the capture its look and enters mode 9.
    void SetCaptureMode(int kind);

private:
    using StateFn = void (EventScene2Editor::*)(const Mode::PadWords&);

    void Enter(EditorMode mode, StateFn state);
    void StateIdle(const Mode::PadWords& pad);
    void StateStart(const Mode::PadWords& pad);
    void ModeInit(const Mode::PadWords& pad);
    void ModeUpdateTitle(const Mode::PadWords& pad);
    void ModeUpdateSceneList(const Mode::PadWords& pad);
    void ModeUpdateCourseCarSel(const Mode::PadWords& pad);
    void ModeUpdateEventSel(const Mode::PadWords& pad);
    void ModeUpdateCamSel(const Mode::PadWords& pad);
    void ModeUpdateCamEdit(const Mode::PadWords& pad);
    void ModeUpdateCarRun(const Mode::PadWords& pad);
    void ModeUpdateEffect(const Mode::PadWords& pad);
    void ModeUpdateCapture(const Mode::PadWords& pad);

    /// The race and the camera timeline of a frame, as every mode but the camera key editor runs them.
    void CommonUpdate();
    /// Whether the editor's race is there to drive: it set one up, and its scenes exist.
    bool HasRace() const;
    void ApplyStartArea();
    /// Cars under the scene's control, before a mode that plays or records the scene.
    void PrepareScenePlay();
    void BringTimelineIntoKeys();
    void PlayFirstEvents();

    StateFn m_state = &EventScene2Editor::StateIdle;
    EditorMode m_eMode = kIdle;
    Mode::DeveloperInput m_input;
    EventSceneData m_scene;
    EventSceneEditorTitle m_title;
    ES2E_SceneList m_sceneList;
    ES2E_CourseCarSelect m_courseCarSelect;
    ES2E_EventSelect m_eventSelect;
    ES2E_CamSelect m_camSelect;
    ES2E_CamEditor m_camEditor;
    ES2E_CarRunEditor m_carRunEditor;
    ES2E_EffectViewer m_effectViewer;
    ES2E_Capture m_capture;
    bool m_bActive = false;
    bool m_bEndRequest = false;
    int m_niWait = 0;
    bool m_bSceneHidden = false;
    bool m_bRaceFrozen = false;
    bool m_bFlip = false;
    bool m_bManualCamera = false;  ///< The keys do not drive the editor camera.
    bool m_bRaceSetUp = false;
    /// Where the event menu last started the race again, and by night or by day.
    struct RaceStart {
        int area = -1;
        bool night = false;
        bool operator==(const RaceStart&) const = default;
    };
    RaceStart m_lastRaceStart;
};

/// The developer program's editor: every event scene manager made afterwards hosts one.
void InstallEventSceneEditor();
