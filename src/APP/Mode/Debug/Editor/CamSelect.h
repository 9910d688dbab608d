// The event editor's camera key selection: the developer plays a camera channel forward and back, frame by frame or
// key by key, and from there creates, edits or deletes the key at the frame, saves or reloads the camera files, dumps
// a key to the log, or leaves camera editing. Main thread only.
#pragma once

#include "APP/Mode/Debug/Editor/EditorPart.h"
#include "APP/Mode/Debug/Panels/CommonScrList2.h"
#include "APP/Mode/Debug/Panels/CommonWarningWindow.h"

class EventSceneData;
class ES2E_EED_CamDataController;
class ES2E_EED_CameraControl;

class ES2E_CamSelect : public ES2E_Part {
public:
    enum FileItem : int { kSave, kLoad, kEnd };

    ES2E_CamSelect();
    /// Before the selection is entered: the flags cleared, the panels hidden; the step stays.
    void Reset();
    /// `root` and `folder` name the scene's files for the save and the load.
    void Step(const Mode::PadWords& pad, EventSceneData& scene, const char* root, const char* folder);
    void Draw(const EventSceneData& scene) const;

    int GetFrame() const { return m_niFrame; }
    bool IsMenuShown() const { return m_bMenu; }
    bool IsInfoShown() const { return m_bInfo; }
    bool IsBrowsing() const { return m_step == &ES2E_CamSelect::StepBrowse; }
    /// False after a save that did not write every file.
    bool IsLastSaveGood() const { return m_bSaved; }
    const CommonWarningWindow& GetWindow() const { return m_window; }

    /// The key dump of the look-at key at the frame, as the log receives it.
    static void DumpKey(const ES2E_EED_CamDataController& timeline, int frame);

private:
    enum Question : int { kDeleteKey, kSaveFiles, kLoadFiles, kLeave };
    using StepFn = void (ES2E_CamSelect::*)(const Mode::PadWords&, EventSceneData&, const char*, const char*);
    void StepBrowse(const Mode::PadWords& pad, EventSceneData& scene, const char* root, const char* folder);
    void StepKeyMenu(const Mode::PadWords& pad, EventSceneData& scene, const char* root, const char* folder);
    void StepFileMenu(const Mode::PadWords& pad, EventSceneData& scene, const char* root, const char* folder);
    void StepQuestion(const Mode::PadWords& pad, EventSceneData& scene, const char* root, const char* folder);
    void Ask(Question question, StepFn after);

    StepFn m_step = &ES2E_CamSelect::StepBrowse;
    StepFn m_afterQuestion = &ES2E_CamSelect::StepBrowse;
    Question m_question = kDeleteKey;
    CommonWarningWindow m_window;
    CommonScrList2 m_newList;
    CommonScrList2 m_editList;
    CommonScrList2 m_fileList;
    int m_niFrame = 0;
    bool m_bHidden = true;
    bool m_bMenu = false;
    bool m_bFileMenu = false;
    bool m_bInfo = false;
    bool m_bSaved = true;
};
