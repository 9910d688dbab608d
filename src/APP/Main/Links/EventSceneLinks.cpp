/*
 * Adapts the event scene manager to the interfaces through which the race console, the race
 * scenes, the story race and the race screens reach it. Install registers three static adapters
 * and fills four HUD callbacks, and from then on their calls are forwarded from here. No adapter
 * keeps a pointer to the manager or to a scene: each looks it up again for every call, because
 * either may be missing. A call that finds none does nothing or gives an answer that lets its
 * caller go on.
 */
#include "APP/Main/Links/EventSceneLinks.h"

#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Hud/RaceEventLink.h"
#include "APP/Layout/Hud/Screens/HudLinks.h"
#include "APP/Mode/Race/RaceStory.h"

namespace {

EventSceneManager* Manager() {
    return EventSceneManager::GetInstance();
}

// Folds two cases into one null answer, no manager and a manager without a current scene, so that
// callers test a single pointer.
EventSceneData* Scene() {
    EventSceneManager* manager = Manager();
    return manager != nullptr ? manager->GetCurrentScene() : nullptr;
}

/// The console's view of the scenes.
class ConsoleEvents final : public Game::RaceEventLink {
public:
    void Initialize() override { EventSceneManager::Initialize(); }
    void Finalize() override { EventSceneManager::Finalize(); }
    void RegisterEvent(int slot, int event) override {
        if (EventSceneManager* manager = Manager()) {
            manager->ReserveScene(slot, event);
        }
    }
    void RequestLoad() override {
        if (EventSceneManager* manager = Manager()) {
            manager->StartLoad();
        }
    }
    bool IsLoading() override { return Manager() != nullptr && Manager()->IsLoading(); }
    void LoadStep() override {
        if (EventSceneManager* manager = Manager()) {
            manager->StepLoad();
        }
    }
    void StartEvent(int slot) override {
        if (EventSceneManager* manager = Manager()) {
            manager->EventInit(slot);
        }
    }
    // Without a manager the scene counts as ended, just as IsLoading answers false, so that a
    // caller waiting for either is not held up by a scene that does not exist.
    bool IsSceneEnd() override { return Manager() == nullptr || Manager()->IsSceneEnd(); }
    void Update() override {
        // A manager without a current scene is a normal state, for instance before StartEvent;
        // there is then nothing to update, and Draw makes the same test.
        if (EventSceneManager* manager = Manager(); manager != nullptr && manager->GetCurrentScene() != nullptr) {
            manager->UpdateScene();
        }
    }
    void Draw() override {
        if (EventSceneManager* manager = Manager(); manager != nullptr && manager->GetCurrentScene() != nullptr) {
            manager->Draw();
        }
    }
    // The interface asks for this method, but the event scenes have no use for the value.
    void SetCarDataValue(int /*value*/) override {}
    void SetCarDataRun(bool running) override {
        if (EventSceneData* scene = Scene()) {
            scene->EventDataController().GetPlayer().SetRunning(running);
        }
    }
    bool HasPendingCarData() override {
        // StepPendingCarData makes the same test to choose between its two steps.
        return Manager() != nullptr && Manager()->GetLayoutMgr().GetRaceCutIn().IsIn();
    }
    /// Takes every race cut-in out, then lets them play their way out.
    void StepPendingCarData() override {
        if (EventSceneManager* manager = Manager()) {
            EventLayoutRaceCutIn& cutIns = manager->GetLayoutMgr().GetRaceCutIn();
            if (cutIns.IsIn()) {
                // The call that finds a cut-in still in only sends it out; Update runs in the
                // later calls, once IsIn answers false.
                cutIns.OutAll();
            } else {
                cutIns.Update();
            }
        }
    }
    void SetDistanceMarker(int marker) override {
        // The marker goes to the scene that is current now. Without one it is dropped and not kept
        // for the next scene, so it has to be set after the scene has begun.
        if (EventSceneData* scene = Scene()) {
            scene->EventDataController().GetPlayer().GetRaceEvents().m_niThreshold = marker;
        }
    }
    void SetNearGoal() override {
        if (EventSceneData* scene = Scene()) {
            scene->EventDataController().GetPlayer().GetRaceEvents().m_bSuppress = true;
        }
    }
    bool IsDisplayed() override { return Manager() != nullptr && Manager()->GetQuombyCutIn() != 0; }
};

/// The race scenes' view: the event camera and the cars under the event's control.
class SceneEvents final : public Game::SceneEventSource {
public:
    void UpdateCamera() override {
        if (EventSceneManager* manager = Manager()) {
            manager->ApplySceneCamera();
        }
    }
    /// The slot whose run the editor records follows the race's own car, so that the recording is of the race.
    int GetPlayerCar() const override {
        EventSceneData* scene = Scene();
        return scene != nullptr ? scene->CarDataController().GetRecordSlot() : -1;
    }
    // Both pointers are dereferenced as soon as there is a scene, so the caller has to pass real
    // objects. Without a scene they stay untouched and the answer is false.
    bool GetCarDisp(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect) const override {
        EventSceneData* scene = Scene();
        return scene != nullptr && scene->GetCarFrame(car, *disp, *effect);
    }
    int GetCarType(int car) const override {
        EventSceneData* scene = Scene();
        return scene != nullptr ? scene->CarDataController().GetCarId(car) : -1;
    }
};

/// The story race's view.
class StoryEvents final : public Mode::StoryEventLink {
public:
    void Finalize() override { EventSceneManager::Finalize(); }
    // Gives the car to this slot in every reserved scene, not just the current one, so the scenes
    // have to be reserved before the call. Slots run from 0 to kSceneCarCount - 1. True means that
    // the manager exists and the slot is in range; it is also the answer when no scene was
    // reserved and nothing was set.
    bool SetEventCar(int slot, int carId) override {
        EventSceneManager* manager = Manager();
        if (manager == nullptr || slot < 0 || slot >= kSceneCarCount) {
            return false;
        }
        for (int scene = 0; scene < EventSceneManager::kSlotCount; ++scene) {
            if (manager->IsReserved(scene)) {
                manager->GetSlotScene(scene).CarDataController().SetCarId(slot, carId);
            }
        }
        return true;
    }
};

/// The race screens' view: the story finish shows the scene's cut-in of the race's result itself.
EventLayoutRaceCutIn* RaceCutIns() {
    // The pointer leads into the manager, so callers fetch it anew each time and do not hold it
    // beyond the manager's life.
    EventSceneManager* manager = Manager();
    return manager != nullptr ? &manager->GetLayoutMgr().GetRaceCutIn() : nullptr;
}

// Looks up the event for the key among the current scene's race events and shows it. The answer is
// what ShowRange gives, or -1 when there is no scene or no event for the key.
int ShowFinishCutIn(int key) {
    EventSceneData* scene = Scene();
    if (scene == nullptr) {
        return -1;
    }
    EventScene2RaceEvent& races = scene->EventDataController().GetPlayer().GetRaceEvents();
    EventScene2EventDataBase* event = races.FindRange(key);
    return event != nullptr ? races.ShowRange(*event) : -1;
}

void InstallHudLinks() {
    HudLinks& links = GetHudLinks();
    links.isAnyCutInShown = [] {
        const EventLayoutRaceCutIn* cutIns = RaceCutIns();
        return cutIns != nullptr && cutIns->IsIn();
    };
    links.hideAllCutIns = [] {
        if (EventLayoutRaceCutIn* cutIns = RaceCutIns()) {
            // Unlike StepPendingCarData, this sends the cut-ins out and advances them within the
            // same call, so the caller needs no second one.
            cutIns->OutAll();
            cutIns->Update();
        }
    };
    links.showCutIn = ShowFinishCutIn;
    links.hideCutIn = [](int channel) {
        if (EventLayoutRaceCutIn* cutIns = RaceCutIns()) {
            cutIns->Out(channel);
        }
    };
}

// Restores the defaults from a fresh HudLinks member by member, which leaves alone whatever else
// the shared struct holds. A link added to InstallHudLinks needs its line here too.
void WithdrawHudLinks() {
    const HudLinks none;
    HudLinks& links = GetHudLinks();
    links.isAnyCutInShown = none.isAnyCutInShown;
    links.hideAllCutIns = none.hideAllCutIns;
    links.showCutIn = none.showCutIn;
    links.hideCutIn = none.hideCutIn;
}

// Static objects, because Install hands out their addresses and these must stay valid until
// Withdraw replaces them with null.
ConsoleEvents g_console;
SceneEvents g_scenes;
StoryEvents g_story;

}  // namespace

namespace EventSceneLinks {

void Install() {
    Game::RaceEventLink::Install(&g_console);
    Game::SceneManager::SetEventSource(&g_scenes);
    Mode::StoryEventLink::Install(&g_story);
    InstallHudLinks();
}

void Withdraw() {
    Game::RaceEventLink::Install(nullptr);
    Game::SceneManager::SetEventSource(nullptr);
    Mode::StoryEventLink::Install(nullptr);
    WithdrawHudLinks();
}

}  // namespace EventSceneLinks
