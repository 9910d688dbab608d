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
#include <memory>
#include <string>

#include "APP/Game/Event/Layout/EventScene2LayoutMgr.h"
#include "APP/Game/Event/Scene/EventSceneData.h"

/// Adds a scene's faces, cut-in pictures and message file to the layouts' resources, and gives its events their
/// texture entries.
void addSceneEventResources(EventScene2LayoutMgr& layouts, EventSceneData& scene);

class EventSceneManager {
public:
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

    void SetMode(int mode);
    void EndMode();
    bool IsModeReady() const { return true; }
    void ModeCtrl() {}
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
