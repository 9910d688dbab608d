// The event editor's main menu once a scene is set up, and the recorder of a car's run in the running race.
// Main thread only.
#pragma once

#include "APP/Mode/Debug/Editor/EditorPart.h"
#include "APP/Mode/Debug/Panels/CommonScrList2.h"
#include "APP/Mode/Debug/Panels/CommonWarningWindow.h"

class EventSceneData;
class ES2E_EED_CarDataController;

class ES2E_EventSelect : public ES2E_Part {
public:
    /// What the menu asks the editor to do.
    enum Code : int {
        kNone = 0,
        kRecordCar1 = 1,  ///< To kRecordCar4: record that car's run.
        kRecordCar4 = 4,
        kCameraKeys = 5,
        kEffectViewer = 6,
        kCaptureFirst = 7,  ///< To kCaptureLast: a still capture of kind code - 7.
        kCaptureLast = 14,
    };
    static constexpr int kPlainItems = 7;
    static constexpr int kMovieItems = 10;
    static constexpr int kStartAreaCount = 84;
    static constexpr int kStartAreaRows = 8;

    ES2E_EventSelect();
    void Step(const Mode::PadWords& pad, EventSceneData& scene);
    void Draw(const EventSceneData& scene) const;

    int GetCode() const { return m_niCode; }
    int GetStartArea() const { return m_startAreas.GetCursor(); }
    /// The cursor of the menu that a scene with or without movie data shows.
    int GetMenuCursor(bool withMovie) const { return (withMovie ? m_movieMenu : m_plainMenu).GetCursor(); }
    bool IsStartListShown() const { return m_bStartList; }
    /// The menu's item texts: the shorter without movie data, the longer with it.
    static const char* ItemText(bool withMovie, int item);

private:
    using StepFn = void (ES2E_EventSelect::*)(const Mode::PadWords&, EventSceneData&);
    void StepMenu(const Mode::PadWords& pad, EventSceneData& scene);
    void StepStartArea(const Mode::PadWords& pad, EventSceneData& scene);

    StepFn m_step = &ES2E_EventSelect::StepMenu;
    int m_niCode = kNone;
    bool m_bStartList = false;
    CommonScrList2 m_plainMenu;
    CommonScrList2 m_movieMenu;
    CommonScrList2 m_startAreas;
};

class ES2E_CarRunEditor : public ES2E_Part {
public:
    enum SaveItem : int { kSaveAndLeave, kLeaveUnsaved };

    ES2E_CarRunEditor();
    /// `folder` is the scene's folder under the scene data root, where its car files lie.
    void Step(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root, const char* folder);
    void Draw() const;
    /// The race stands still while a menu is shown.
    bool IsMenuShown() const { return m_bRecordMenu || m_bSaveMenu; }
    bool IsRecording() const { return m_step == &ES2E_CarRunEditor::StepRecording; }
    bool IsSaveMenuShown() const { return m_bSaveMenu; }
    /// False after a save that could not write its file; the recorder then stays in its save menu.
    bool IsLastSaveGood() const { return m_bSaved; }
    const CommonWarningWindow& GetWindow() const { return m_window; }

private:
    using StepFn = void (ES2E_CarRunEditor::*)(const Mode::PadWords&, ES2E_EED_CarDataController&, const char*,
                                               const char*);
    void StepPreview(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root, const char* folder);
    void StepRecordMenu(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root,
                        const char* folder);
    void StepRecordQuestion(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root,
                            const char* folder);
    void StepRecording(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root,
                       const char* folder);
    void StepSaveMenu(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root,
                      const char* folder);
    void StepLeaveQuestion(const Mode::PadWords& pad, ES2E_EED_CarDataController& cars, const char* root,
                           const char* folder);

    StepFn m_step = &ES2E_CarRunEditor::StepPreview;
    StepFn m_onNo = &ES2E_CarRunEditor::StepPreview;  ///< Where a no answer returns.
    CommonScrList2 m_recordMenu;
    CommonScrList2 m_saveMenu;
    CommonWarningWindow m_window;
    bool m_bRecordMenu = false;
    bool m_bSaveMenu = false;
    bool m_bSaved = true;
};
