/*
 * Loads and runs the scenes of a story race through one shared manager object, and steers an
 * optional scene editor. A slot is reserved with a scene number, then StartLoad arms a load that
 * repeated StepLoad calls carry through file reads, timeline set-up and layout resources.
 * EventInit makes a loaded slot the current scene, which the update, camera and draw calls then
 * work on. The editor path loads its scene in one blocking call instead, but shares the layouts
 * and the cut-in flag with the race path.
 */
#include "APP/Game/Event/Scene/EventSceneManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "Vorna/Interface/rkNames.h"
#include "Vorna/vorna.h"

namespace {

constexpr int kEventCamera = 1;
// With three parts to a series, scene numbers 0 to 221 name distinct folders.
constexpr int kSeriesCount = 74;
constexpr int kPartCount = 3;
constexpr const char* kPartNames[kPartCount] = {"FrontEvent", "Race", "RearEvent"};
constexpr int kSceneBank = 96;
// Stands for no rival in range; any real gap must be smaller than this to be picked.
constexpr float kNoRival = 1e9f;

// A static inside the function is built on first use, so it doesn't depend on the initialization
// order of other source files.
std::unique_ptr<EventSceneManager>& Instance() {
    static std::unique_ptr<EventSceneManager> instance;
    return instance;
}

// Kept outside the manager so that it can be set while no manager exists yet.
EventSceneManager::EditorMaker& Maker() {
    static EventSceneManager::EditorMaker maker;
    return maker;
}

std::string TexturePath(const char* name) {
    return std::string(EventSceneManager::kDataRoot) + "tex/" + name + ".qot";
}

}  // namespace

void EventSceneManager::Initialize() {
    if (!Instance()) {
        Instance().reset(new EventSceneManager());
    }
}

void EventSceneManager::Finalize() {
    if (Instance()) {
        // An active mode ends while GetInstance still returns the manager, because the editor's
        // Term runs inside EndMode.
        if (Instance()->m_bModeActive) {
            Instance()->EndMode();
        }
        // The pointer is cleared before the object is deleted, so GetInstance returns null while
        // the destructor runs.
        Instance().reset();
    }
}

EventSceneManager* EventSceneManager::GetInstance() {
    return Instance().get();
}

// The constructor calls the maker once, so this must come before Initialize; a later call has no
// effect on a manager that already exists.
void EventSceneManager::InstallEditor(EditorMaker maker) {
    Maker() = std::move(maker);
}

EventSceneManager::EventSceneManager() {
    // Without a maker m_pEditor stays null, which is why every use of the editor tests the pointer
    // as well as the mode.
    if (Maker()) {
        m_pEditor = Maker()();
    }
    for (auto& scene : m_scenes) {
        scene = std::make_unique<EventSceneData>();
    }
    m_pLayouts = std::make_unique<EventScene2LayoutMgr>();
}

EventSceneManager::~EventSceneManager() {
    // Reads that the scenes started write into them until they end: the scenes wait for them as they go.
    m_pCurrent = nullptr;
    for (auto it = m_scenes.rbegin(); it != m_scenes.rend(); ++it) {
        it->reset();
    }
    // Cut-ins are removed through the layout manager, so this has to happen before it is
    // destroyed.
    if (m_bCutInsCreated) {
        m_pLayouts->RemoveRaceCutIn();
        m_pLayouts->RemoveEventCutIn();
    }
    m_pLayouts.reset();
    ClearCutInSelifTexts();
    m_pEditor.reset();
}

// Scene 7 gives series 2 and part 1, so the folder is "ESeries_", the name of series 2, then
// "/Race". The returned pointer refers to m_sceneName and lasts only until the next call, so
// callers that need it longer copy it.
const char* EventSceneManager::GetSceneDirName(int sceneNumber) {
    int series = sceneNumber / kPartCount;
    int part = sceneNumber % kPartCount;
    // Needed because -1 % 3 is -1 in C++, which would index before the start of kPartNames.
    if (sceneNumber < 0) {
        series = 0;
        part = 0;
    }
    // Only the series falls back to 0; the part is kept, so scene 223 (series 74, part 1) becomes
    // the "Race" part of series 0.
    if (series >= kSeriesCount) {
        series = 0;
    }
    const char* name = rkGetEpisodeName(series);
    if (name == nullptr) {
        m_sceneName = "GetESeriesName_Err";
    } else {
        m_sceneName = std::string("ESeries_") + name + "/" + kPartNames[part];
    }
    return m_sceneName.c_str();
}

// Null stores the word "NULL" as ordinary text, so the member is never left empty by a null
// argument.
void EventSceneManager::SetScenePath(const char* directory) {
    m_overrideDirectory = "NULL";
    if (directory != nullptr) {
        m_overrideDirectory = directory;
    }
}

// Only notes what to load; the files are read once StartLoad and StepLoad run. A slot out of range
// is ignored.
void EventSceneManager::ReserveScene(int slot, int sceneNumber) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    m_slotState[slot] = 0;
    EventSceneInfo& info = m_scenes[slot]->Info();
    info.sceneNumber = sceneNumber;
    info.loadFlag = -1;
    m_scenes[slot]->CameraTimeline().SelectChannel(kPlayChannel);
}

void EventSceneManager::StartLoad() {
    m_niLoadStep = 0;
    m_bLoading = true;
}

// Each call does at most one step, so a load takes four calls or more. m_bLoading stays set until
// the layouts have finished too, and Draw shows nothing until then.
void EventSceneManager::StepLoad() {
    if (!m_bLoading) {
        return;
    }
    switch (m_niLoadStep) {
    case 0:
        StepLoadStart();
        m_niLoadStep = 1;
        return;
    case 1:
        if (StepLoadFiles()) {
            m_niLoadStep = 2;
        }
        return;
    case 2:
        StepLoadRegister();
        m_niLoadStep = 3;
        return;
    default:
        m_pLayouts->Update();
        if (!m_pLayouts->IsLoading()) {
            m_niLoadStep = 0;
            m_bLoading = false;
        }
        return;
    }
}

// Drops the layouts and texture bank of the previous load before requesting anything new, then
// starts the reads of each reserved slot.
void EventSceneManager::StepLoadStart() {
    m_pLayouts->Release();
    Sys::Util::SysTextureReleaseBank(kSceneBank);
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!IsReserved(slot)) {
            continue;
        }
        EventSceneData& scene = *m_scenes[slot];
        EventSceneInfo& info = scene.Info();
        // The cars of the running game replace the default ids; this must precede InitLoad2, which
        // is given them.
        for (int car = 0; car < kSceneCarCount; ++car) {
            info.carIds[car] = game.GetCarID(car);
        }
        scene.MovieData().LoadScene(info.sceneNumber);
        // A copy, because the next slot's call overwrites the name buffer.
        const std::string folder = GetSceneDirName(info.sceneNumber);
        scene.CarDataController().InitLoad2(kDataRoot, folder.c_str(), info.carIds);
        scene.CameraTimeline().StartLoad(kDataRoot, folder.c_str());
        scene.CameraTimeline().SelectChannel(kPlayChannel);
        scene.EventDataController().StartLoad(info);
    }
}

// Returns true once no reserved slot is still reading, or at once when none is reserved. Timelines
// wait until then because their length comes from the loaded car data.
bool EventSceneManager::StepLoadFiles() {
    bool busy = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!IsReserved(slot)) {
            continue;
        }
        EventSceneData& scene = *m_scenes[slot];
        scene.CarDataController().UpdateLoad();
        scene.CameraTimeline().UpdateLoad();
        scene.EventDataController().UpdateLoad();
        scene.MovieData().Update();
        // The short circuit skips only these queries; the updates above have already run for every
        // reserved slot.
        busy = busy || scene.CameraTimeline().IsLoading() || scene.EventDataController().IsLoading() ||
               scene.MovieData().IsLoading() || scene.CarDataController().IsLoading();
    }
    if (busy) {
        return false;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (IsReserved(slot)) {
            SetUpTimeline(*m_scenes[slot]);
        }
    }
    return true;
}

// The longest car recording sets the end of the timeline, so the car data must be loaded first.
void EventSceneManager::SetUpTimeline(EventSceneData& scene) {
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    const int longest = scene.CarDataController().GetMaxFrame();
    timeline.SetEnd(static_cast<float>(longest));
    timeline.UpdateShake();
    // Read before the reset below: cars and events are put at the frame the timeline held, cut to
    // a whole number (12.7 gives 12), while the timeline itself goes to 0.
    const int camera = static_cast<int>(timeline.GetCameraFrame());
    timeline.SetCameraFrame(0.0f);
    scene.CarDataController().SetFrame(static_cast<float>(camera));
    scene.EventDataController().Update(static_cast<float>(camera));
}

// Gives the scene's events their texture ids and queues its message file. The event list must be
// loaded by now, and the caller must follow with StartResourceLoad. An event without a file name
// keeps the id it had.
void addSceneEventResources(EventScene2LayoutMgr& layouts, EventSceneData& scene) {
    EventLayoutEventResource& resource = layouts.GetResource();
    EventSceneManager* manager = EventSceneManager::GetInstance();
    EventScene2EventPlayer& player = scene.EventDataController().GetPlayer();
    for (const EventType type : {EventType::Message, EventType::CutInHit0}) {
        for (int i = 0; i < player.GetCount(static_cast<int>(type)); ++i) {
            EventScene2EventDataBase& event = player.GetEvent(static_cast<int>(type), i);
            if (event.m_Data.m_FileName[0] != '\0') {
                event.m_niTextureId = resource.AddTexture(TexturePath(event.m_Data.m_FileName));
            }
        }
    }
    const int ranges = player.GetCount(static_cast<int>(EventType::CutInRange0));
    for (int i = 0; i < ranges; ++i) {
        EventScene2EventDataBase& event = player.GetEvent(static_cast<int>(EventType::CutInRange0), i);
        const EventRecord& record = event.m_Data;
        if (record.m_FileName[0] != '\0') {
            event.m_niTextureId = resource.AddTexture(TexturePath(record.m_FileName));
        }
        // Ids keep the position of their name: with only the first and third names filled, entries
        // 0 and 2 are set and 1 and 3 are left alone.
        const char* names[] = {record.m_FileName0, record.m_FileName1, record.m_FileName2, record.m_FileName3};
        for (int slot = 0; slot < 4; ++slot) {
            if (names[slot][0] != '\0') {
                event.m_aTextureIds[slot] = resource.AddTexture(TexturePath(names[slot]));
            }
        }
    }
    char path[256];
    std::snprintf(path, sizeof path, "%s%s/Message.xmlt", EventSceneManager::kDataRoot,
                  manager != nullptr ? manager->GetSceneDirName(scene.Info().sceneNumber) : "GetESeriesName_Err");
    resource.AddMessageFile(path);
}

void EventSceneManager::StepLoadRegister() {
    // The flag is shared with PrepareEditorScene, so whichever path comes first creates the
    // cut-ins and the other reuses them.
    if (!m_bCutInsCreated) {
        m_pLayouts->CreateRaceCutIn();
        m_pLayouts->CreateEventCutIn();
        m_bCutInsCreated = true;
    }
    // Counts reserved slots only, so slots 0 and 2 get indices 0 and 1.
    int index = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (IsReserved(slot)) {
            addSceneEventResources(*m_pLayouts, *m_scenes[slot]);
            m_scenes[slot]->SetIndex(index++);
        }
    }
    // Called once, after every scene has added its resources.
    m_pLayouts->StartResourceLoad();
}

// An unreserved slot leaves the current scene as it was.
void EventSceneManager::EventInit(int slot) {
    if (!IsReserved(slot)) {
        return;
    }
    EventSceneData& scene = *m_scenes[slot];
    m_pCurrent = &scene;
    scene.SetIndex(scene.GetIndex());
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    timeline.SelectChannel(kPlayChannel);
    // Without a camera key the frame is -1, and the scene is over before it starts, whatever its cars hold.
    timeline.SetCameraFrame(static_cast<float>(timeline.GetStartFrame()));
    scene.MovieData().Rewind();
    Sys::Printf(Sys::kLogInfo, "================EventInit\n");
}

// In editor mode the editor's own scene takes precedence over the race's current one.
EventSceneData* EventSceneManager::GetCurrentScene() {
    if (m_niMode == kEditorMode && m_pEditor) {
        return &m_pEditor->GetScene();
    }
    return m_pCurrent;
}

// No current scene counts as ended, so a caller waiting for the end isn't held up.
bool EventSceneManager::IsSceneEnd() {
    return m_pCurrent == nullptr || m_pCurrent->IsEnd();
}

void EventSceneManager::UpdateScene() {
    if (m_pCurrent != nullptr) {
        m_pCurrent->Update();
    }
    m_pLayouts->Update();
}

void EventSceneManager::ApplySceneCamera() {
    // The scene writes the camera only while the game is in event camera mode; in other modes it
    // plays on without touching it.
    if (m_pCurrent != nullptr && Game::SceneManager::GetCameraMode() == kEventCamera) {
        m_pCurrent->ApplyCamera();
    }
}

void EventSceneManager::Draw() {
    if (m_bLoading) {
        return;
    }
    m_pLayouts->Draw();
    if (m_pCurrent != nullptr) {
        m_pCurrent->EventDataController().Draw();
    }
}

void EventSceneManager::SetMode(int mode) {
    m_niMode = mode;
    // Tells Finalize that EndMode is still due.
    m_bModeActive = true;
    if (m_niMode == kEditorMode && m_pEditor) {
        m_pEditor->Start();
    }
}

void EventSceneManager::EndMode() {
    // Only the flag is cleared; m_niMode keeps its value, which the test below relies on.
    m_bModeActive = false;
    if (m_niMode == kEditorMode && m_pEditor) {
        m_pEditor->Term();
    }
}

// Modes other than the editor are ready at once; the editor decides for itself after ModeCtrl has
// asked it to end.
bool EventSceneManager::IsModeReady() const {
    return m_niMode != kEditorMode || !m_pEditor || m_pEditor->IsEndReady();
}

void EventSceneManager::ModeCtrl() {
    if (m_niMode == kEditorMode && m_pEditor) {
        m_pEditor->RequestEnd();
    }
}

void EventSceneManager::EditorUpdate() {
    if (EventSceneData* scene = GetCurrentScene()) {
        // Set before the editor steps, so that this step already runs at the game's time scale, or
        // at 1 without a scene manager.
        scene->CameraTimeline().SetStep(Game::SceneManager::IsInitialized() ? Game::SceneManager::GetTimeScale()
                                                                            : 1.0f);
    }
    if (m_niMode == kEditorMode && m_pEditor) {
        m_pEditor->Step();
    }
    m_pLayouts->Update();
}

void EventSceneManager::EditorPreDraw() {
    if (m_niMode == kEditorMode && m_pEditor) {
        m_pEditor->DrawMenus();
    }
}

void EventSceneManager::EditorDraw() {
    if (!Game::SceneManager::IsInitialized()) {
        return;
    }
    if (m_niMode == kEditorMode && m_pEditor) {
        m_pEditor->DrawScene();
    }
    m_pLayouts->Draw();
}

// The scene's files are read before this returns, but the layout resources only start loading here
// and finish over later EditorUpdate calls.
void EventSceneManager::PrepareEditorScene(EventSceneData& scene) {
    LoadSceneNow(scene);
    if (!m_bCutInsCreated) {
        m_pLayouts->CreateRaceCutIn();
        m_pLayouts->CreateEventCutIn();
        m_bCutInsCreated = true;
    }
    addSceneEventResources(*m_pLayouts, scene);
    m_pLayouts->StartResourceLoad();
}

void EventSceneManager::ReleaseCutIns() {
    if (m_bCutInsCreated) {
        m_pLayouts->RemoveRaceCutIn();
        m_pLayouts->RemoveEventCutIn();
        // Lets the next load or editor scene create them again.
        m_bCutInsCreated = false;
    }
}

// Uses the car ids already in the scene's settings, not those of the running game, and doesn't
// load the movie.
void EventSceneManager::LoadSceneNow(EventSceneData& scene) {
    const std::string folder = GetSceneDirName(scene.Info().sceneNumber);
    scene.CarDataController().LoadSync(kDataRoot, folder.c_str(), scene.Info().carIds);
    scene.CameraTimeline().LoadSync(kDataRoot, folder.c_str());
    scene.EventDataController().LoadSync(scene.Info());
    SetUpTimeline(scene);
}

// Collects what race events are tested against: the distance driven, the car hit (-1 without story
// data) and the nearest rival's position.
EventScene2RaceEvent::Inputs EventSceneManager::ReadRaceInputs() {
    EventScene2RaceEvent::Inputs inputs;
    inputs.distance = Game::RaceManager::GetStoryDistance();
    rk::SStoryInfo story;
    inputs.hitCar = rkGetStoryInfo(&story) ? story.nHitCar : -1;
    rk::SStoryRivalGap gaps;
    inputs.rivalDistance = kNoRival;
    if (rkGetStoryRivalGap(&gaps)) {
        float nearest = kNoRival;
        for (int rival = 0; rival < rk::kMaxRivals; ++rival) {
            // Compares sizes but keeps the sign, skipping rivals that are hidden or finished; on a
            // tie the earlier rival stays.
            if (gaps.bShown[rival] && !gaps.bEnd[rival] && std::fabs(gaps.fGap[rival]) < std::fabs(nearest)) {
                nearest = gaps.fGap[rival];
            }
        }
        // Turns the gap into a distance along the story: at 1000 with gaps of 80 and -30, the
        // nearest is -30 and the result 1030. The exact comparison works because nearest is either
        // untouched or strictly smaller in size.
        if (nearest != kNoRival) {
            inputs.rivalDistance = inputs.distance - nearest;
        }
    }
    return inputs;
}
