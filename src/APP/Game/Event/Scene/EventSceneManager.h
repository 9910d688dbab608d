// The one owner of everything that plays a scripted event scene: the three scenes of a story race (before it, during
// it, after the finish), the event layouts with their cut-ins, and the paths of the scene data. The story race
// creates it, reserves and loads the scenes of its episode, switches between them and steps the one in use; the race
// scenes ask it for the event camera and cars. Main thread; file reads run on the file layer.
//
//     Initialize(); ReserveScene(0, 3s); ReserveScene(1, 3s + 1); ReserveScene(2, 3s + 2); StartLoad();
//     while (IsLoading()) StepLoad();   // a frame at a time
//     EventInit(0); ... UpdateScene(); ApplySceneCamera(); Draw(); ... IsSceneEnd() ... Finalize();
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "APP/Game/Event/Layout/EventScene2LayoutMgr.h"
#include "APP/Game/Event/Scene/EventSceneData.h"

/// Adds a scene's faces, cut-in pictures and message file to the layouts' resources, and gives its events their
/// texture entries.
void addSceneEventResources(EventScene2LayoutMgr& layouts, EventSceneData& scene);

/// The developer editor that the manager hosts in its editor mode. The event scenes know it only through this: the
/// developer program installs the maker of the real one (EventSceneManager::InstallEditor).
class EventSceneEditorLink {
public:
    virtual ~EventSceneEditorLink() = default;

    virtual void Start() = 0;      ///< The manager has entered its editor mode.
    virtual void Step() = 0;       ///< Once a frame.
    virtual void DrawMenus() = 0;  ///< The 2D screen, inside a draw list.
    virtual void DrawScene() = 0;  ///< The 3D view.
    virtual void RequestEnd() = 0;
    virtual bool IsEndReady() const = 0;
    virtual void Term() = 0;  ///< Tears its race down.
    virtual EventSceneData& GetScene() = 0;
};

class EventSceneManager {
public:
    using EditorMaker = std::function<std::unique_ptr<EventSceneEditorLink>()>;
    static constexpr int kSlotCount = 3;
    static constexpr int kSceneCount = 222;  ///< 74 series of three parts.
    static constexpr int kEditorMode = 1;
    static constexpr const char* kDataRoot = "sim:data/Scene/";

    static void Initialize();
    static void Finalize();
    static EventSceneManager* GetInstance();

    void ReserveScene(int slot, int sceneNumber);
    void StartLoad();
    bool IsLoading() const { return m_bLoading; }
    void StepLoad();
    void EventInit(int slot);
    EventSceneData* GetCurrentScene();
    EventSceneData* GetScene() { return m_pCurrent; }
    EventSceneData& GetSlotScene(int slot) { return *m_scenes[slot]; }
    bool IsReserved(int slot) const { return slot >= 0 && slot < kSlotCount && m_slotState[slot] == 0; }
    bool IsSceneEnd();
    void UpdateScene();
    void ApplySceneCamera();
    void Draw();

    /// Managers made afterwards own an editor from the maker; none before, or with an empty maker.
    static void InstallEditor(EditorMaker maker);

    void SetMode(int mode);
    void EndMode();
    int GetMode() const { return m_niMode; }
    /// In the editor mode whether the editor may end, else true.
    bool IsModeReady() const;
    /// In the editor mode asks the editor to end.
    void ModeCtrl();
    /// The editor mode's frame: the scene in use steps by the race's time scale, then the editor, then the layouts.
    void EditorUpdate();
    /// The editor's menus, inside a draw list.
    void EditorPreDraw();
    /// With the race scenes: the editor's view, then the layouts' draws.
    void EditorDraw();
    EventSceneEditorLink* GetEditor() { return m_pEditor.get(); }
    /// The editor's scene set up as a story race sets up its scenes: the data read at once, then the layouts' cut-ins
    /// and resources.
    void PrepareEditorScene(EventSceneData& scene);
    /// Takes back the cut-in layouts of an editor scene that is left unedited.
    void ReleaseCutIns();
    /// One synchronous load of a scene.
    void LoadSceneNow(EventSceneData& scene);

    /// "ESeries_" + series + "/" + part; kept until the next call.
    const char* GetSceneDirName(int sceneNumber);
    static int GetSceneCount() { return kSceneCount; }
    void SetScenePath(const char* directory);
    const std::string& GetScenePath() const { return m_overrideDirectory; }

    EventScene2LayoutMgr& GetLayoutMgr() { return *m_pLayouts; }
    int GetQuombyCutIn() const { return m_niQuombyCutIn; }
    void SetQuombyCutIn(int flag) { m_niQuombyCutIn = flag; }
    int GetLoadStep() const { return m_niLoadStep; }

    /// What the race events read of the race every step.
    static EventScene2RaceEvent::Inputs ReadRaceInputs();

    ~EventSceneManager();

private:
    EventSceneManager();

    void StepLoadStart();
    bool StepLoadFiles();
    void StepLoadRegister();
    void SetUpTimeline(EventSceneData& scene);

    std::unique_ptr<EventSceneEditorLink> m_pEditor;  ///< Made first, destroyed last.
    bool m_bModeActive = false;
    int m_niMode = 5;
    std::array<int, kSlotCount> m_slotState{-1, -1, -1};
    std::array<std::unique_ptr<EventSceneData>, kSlotCount> m_scenes;
    EventSceneData* m_pCurrent = nullptr;
    std::unique_ptr<EventScene2LayoutMgr> m_pLayouts;
    int m_niQuombyCutIn = 0;
    bool m_bLoading = false;
    int m_niLoadStep = 0;
    bool m_bCutInsCreated = false;
    std::string m_overrideDirectory = "NULL";
    std::string m_sceneName = "NULL";
};
