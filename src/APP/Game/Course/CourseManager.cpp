#include "APP/Game/Course/CourseManager.h"

#include <memory>

#include "APP/Game/Course/CourseClipManager.h"
#include "APP/Game/Course/DrawLists.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Environment/StreetLampManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Course/MaterialAnimation.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/EnvmapManager.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Scalar.h"
#include "engine/Model/Model.h"

namespace Game::CourseManager {
namespace {

constexpr float kResidentDistance = 100000.0f;
constexpr float kSmallSkyScale = 0.12f;

struct LodThresholds {
    float coarse = 0.01f;  ///< Shares of the view's height, below which an object is drawn at that level.
    float medium = 0.08f;
};

struct State {
    DataBlock& data;
    LoadManager& loader;
    LodThresholds lod;
    ClipDistances clipDistances = {4500, 1000, 12000, 5500, 500, 1000, 500, 500, 500, 500};
    int section = 0;
    int viewMode = kViewNormal;
    qoVector3 eye;
    qoVector3 target;
    DrawLists lists;
};

std::unique_ptr<State> g_pState;
HeadLightSource g_headLightSource = nullptr;

/// Logs the caller's whole line when there is none.
bool Exists(const char* missingText = "Game::CourseManager::GetInstance() : It has not been generated yet\n") {
    if (!g_pState) {
        Sys::Printf(Sys::kLogError, "%s", missingText);
    }
    return g_pState != nullptr;
}

bool SetupLoad(State& state) {
    const Mode::GameInfo& play = Mode::GameInfo::GetInstance();
    state.data.course = play.GetCourseID();
    return state.loader.SetupLoad(play.GetMapIndex(), play.IsNight());
}

void TearDown(void (*finalizeLoader)()) {
    CourseClipManager::Finalize();
    StreetLampManager::Finalize();
    EnvmapManager::Finalize();
    ScrollManager::Finalize();
    KanbanManager::Finalize();
    EnvParamManager::Finalize();
    finalizeLoader();
    DataBlock::Finalize();
    g_pState.reset();
}

// ---- What runs when the scenes are drawn ----------------------------------------------------------------------------

/// For head lights that are off: a beam from far above the world.
qoMatrix MakeIdleBeam() {
    constexpr float kFarAway = 100000.0f;
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixRotateX(QO::kQuarterTurn);
    qoMatrixTranslate(0.0f, kFarAway, 0.0f);
    return qoMatrixCurrent();
}

void SetUpMapParam() {
    Sys::Shader::MapParam param;
    if (const PostEffect* const post = PostEffect::GetInstance()) {
        post->FillMapParam(param);
    }
    param.projection.reflectMap = SceneManager::GetCamera(kSceneRoadLightsFiltered).texture;
    param.projection.left = param.projection.right = MakeIdleBeam();
    if (g_headLightSource != nullptr) {
        g_headLightSource(param.projection);
    }
    Sys::Shader::SetHeadLightsIdle(g_headLightSource == nullptr);
    param.mirrorKey = {EnvmapManager::GetMapParam(0), EnvmapManager::GetMapParam(1)};
    param.mirrorBackgroundKey = {EnvmapManager::GetMapParam(2), EnvmapManager::GetMapParam(3)};
    Sys::Shader::ApplyMapParam(param);
}

void DrawModel(std::uint32_t slot, const qoVector3& place, float scale = 1.0f) {
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixTranslate(place.x, place.y, place.z);
    qoMatrixScale(scale, scale, scale);
    qoModelDraw(slot);
}

/// The rear-view mirror has programs of its own.
template <class Callback>
void Queue(Scene scene, const Callback& draw) {
    Sys::Render::PushDrawCallback(scene, [scene, draw] {
        Sys::Shader::SetCurrent(scene == kSceneMirror ? Sys::Shader::kVariantMirror : 0);
        draw();
        Sys::Shader::SetCurrent(0);
    });
}

void QueueModel(Scene scene, std::uint32_t slot, const qoVector3& place, float scale = 1.0f) {
    Queue(scene, [=] { DrawModel(slot, place, scale); });
}

void QueueBucket(Scene scene, DrawLists::Bucket bucket) {
    Queue(scene, [bucket] {
        if (g_pState) {
            for (const DrawLists::Entry& entry : g_pState->lists.Get(bucket)) {
                DrawModel(entry.slot, entry.offset);
            }
        }
    });
}

// ---- The draw lists -------------------------------------------------------------------------------------------------

qoVector3 GetStageOffset(int map, int stage) {
    constexpr qoVector3 kMetroOffsets[] = {{}, {}, {0, 0, 120000}, {0, 0, 120000}, {-70000, 0, 200000}};
    const bool isDisplaced = map == Mode::kMapMetro && stage >= 1 && stage <= std::ssize(kMetroOffsets);
    return isDisplaced ? kMetroOffsets[stage - 1] : qoVector3{};
}

/// Where the models stand that move with the camera.
qoVector3 GetBackdropPlace(const State& state) {
    return {state.target.x, state.eye.y, state.target.z};
}

bool IsShown(int viewMode, ModelCategory category, bool lowDetail) {
    if (viewMode == kViewNormal) {
        return lowDetail == (category == kCategoryLowDetail);
    }
    return category == viewMode - 1 && (!lowDetail || category == kCategoryLowDetail);
}

void AddEntry(State& state, const DrawLists::Entry& entry) {
    const bool normal = state.viewMode == kViewNormal;
    if (entry.category == kCategoryBackdrop) {
        QueueModel(normal ? kSceneReflection : kSceneRace, entry.slot, GetBackdropPlace(state));
    } else if (!normal || entry.category <= kCategoryOnRoad) {
        state.lists.Add(DrawLists::kMain, entry);
    } else if (entry.category == kCategoryCast) {
        for (int bucket = DrawLists::kFirstCast; bucket < DrawLists::kBucketCount; ++bucket) {
            state.lists.Add(bucket, entry);
        }
    } else if (entry.category == kCategoryMirrored) {
        state.lists.Add(DrawLists::kReflection, entry);
        state.lists.Add(DrawLists::kMirror, entry);
    } else if (entry.category == kCategoryRoadLights) {
        state.lists.Add(DrawLists::kRoadLights, entry);
    }
}

void AddSectionModels(State& state, const DataBlock::Section& section, ModelCategory category, float clipDistance) {
    const qoVector3 offset = GetStageOffset(state.data.map, section.stage);
    for (const DataBlock::Model& model : section.categories[category]) {
        const QO::Model::Sphere& sphere = model.sphere;
        const float distance = Length(Horizontal(qoVector3{sphere.x, sphere.y, sphere.z} + offset - state.eye));
        if (sphere.radius != 0.0f && !model.clipped && clipDistance + sphere.radius > distance) {
            AddEntry(state, {model.slot, distance, category, offset});
        }
    }
}

void FillLists(State& state) {
    state.lists.Clear();
    if (state.viewMode == kViewNormal || state.viewMode == kViewResidentOnly) {
        for (int model = 0; model < state.data.residentModelCount; ++model) {
            state.lists.Add(DrawLists::kMain, {DataBlock::kFirstResidentSlot + model, kResidentDistance});
        }
    }
    for (const DataBlock::Neighbour& neighbour : state.data.neighbours) {
        const DataBlock::Section* const section = state.data.FindLoadedSection(neighbour.section);
        for (int position = 0; section != nullptr && position < kCategoryCount; ++position) {
            if (IsShown(state.viewMode, kDrawOrder[position], neighbour.lowDetail)) {
                AddSectionModels(state, *section, kDrawOrder[position], state.clipDistances[position]);
            }
        }
    }
    for (int bucket = 0; bucket < DrawLists::kBucketCount; ++bucket) {
        state.lists.SortBucket(bucket);
    }
}

template <class Count>
int SumOverEntries(Count count) {
    int sum = 0;
    for (int bucket = 0; g_pState && bucket < DrawLists::kBucketCount; ++bucket) {
        for (const DrawLists::Entry& entry : g_pState->lists.Get(bucket)) {
            sum += count(entry.slot);
        }
    }
    return sum;
}

int CountMaterials(std::uint32_t slot) {
    QO::Model::MaterialList* list = nullptr;
    if (qoModelGetMaterialList(slot, &list) == 0) {
        return 0;
    }
    int count = 0;
    for (int group = 0; group < list->GroupCount(); ++group) {
        count += list->GroupMeshCount(group);
    }
    qoModelReleaseMaterialList(list);
    return count;
}

bool IsClipPosition(int position) {
    return Exists() && position >= 0 && position < kCategoryCount;
}

}  // namespace

bool Initialize() {
    if (g_pState || !DataBlock::Initialize() || !LoadManager::Initialize()) {
        Sys::Printf(Sys::kLogError, "Game::CourseManager::Initialize() : failed construct Game::CourseManager\n");
        return false;
    }
    g_pState.reset(new State{*DataBlock::GetInstance(), *LoadManager::GetInstance()});
    EnvParamManager::Initialize();
    KanbanManager::Initialize();
    ScrollManager::Initialize(SceneManager::GetCamera(kSceneRoadLightsFiltered).texture);
    EnvmapManager::Initialize();
    StreetLampManager::Initialize();
    CourseClipManager::Initialize();
    return SetupLoad(*g_pState);
}

void Finalize() {
    if (Exists("Game::CourseManager::Finalize() : It has not been generated yet\n")) {
        TearDown(LoadManager::Finalize);
    }
}

void SuspendFinalize() {
    if (Exists("Game::CourseManager::SuspendFinalize() : It has not been generated yet\n")) {
        TearDown(LoadManager::SuspendFinalize);
    }
}

void SetHeadLightSource(HeadLightSource source) {
    g_headLightSource = source;
}

bool IsSetupLoading() {
    return Exists() && (!CourseClipManager::Setup(g_pState->data.map, g_pState->data.night) ||
                        EnvParamManager::IsLoading() || StreetLampManager::IsLoading());
}

void Update() {
    if (!Exists()) {
        return;
    }
    const SceneCamera& camera = SceneManager::GetCamera(kSceneRace);
    SetCamera(camera.GetEye(), camera.GetEye() + camera.GetDirection());
    g_pState->section = EnvParamManager::GetSectionIndexAt(g_pState->eye);

    const float timeScale = SceneManager::GetTimeScale();
    ScrollManager::Update(timeScale);
    KanbanManager::Update(timeScale);
    CourseClipManager::Update();
    g_pState->loader.Update(g_pState->section);
}

void Draw() {
    if (!Exists()) {
        return;
    }
    State& state = *g_pState;
    for (const Scene scene : {kSceneRace, kSceneMirror, kSceneReflection, kSceneRoadLights}) {
        Sys::Render::PushDrawCallback(scene, [] { SetUpMapParam(); });
    }
    FillLists(state);

    QueueBucket(kSceneRace, DrawLists::kMain);
    QueueBucket(kSceneMirror, DrawLists::kMirror);
    QueueBucket(kSceneReflection, DrawLists::kReflection);
    // Each sky comes after what stands in front of it, so that the depth test spares the pixels that it would cover.
    const bool showsSky = state.viewMode == kViewNormal || state.viewMode == kViewSkyOnly;
    if (showsSky && state.data.skydomeCount > 1) {
        for (const Scene scene : {kSceneReflection, kSceneMirror}) {
            QueueModel(scene, DataBlock::kFirstSkydomeSlot + 1, GetBackdropPlace(state), kSmallSkyScale);
        }
    }
    QueueBucket(kSceneRoadLights, DrawLists::kRoadLights);
    if (showsSky && state.data.skydomeCount > 0) {
        QueueModel(kSceneRace, DataBlock::kFirstSkydomeSlot, Horizontal(state.target));
    }
}

void SetCamera(const qoVector3& eye, const qoVector3& target) {
    if (Exists()) {
        g_pState->eye = eye;
        g_pState->target = target;
    }
}

int GetSectionIndex() {
    return Exists() ? g_pState->section : 0;
}

int GetViewMode() {
    return Exists() ? g_pState->viewMode : kViewNormal;
}

void SetViewMode(int mode) {
    if (Exists()) {
        g_pState->viewMode = mode;
    }
}

float GetClipDist(int position) {
    return IsClipPosition(position) ? g_pState->clipDistances[position] : 0.0f;
}

void SetClipDist(int position, float distance) {
    if (IsClipPosition(position)) {
        g_pState->clipDistances[position] = distance;
    }
}

int GetLodLevel(float size, float distance) {
    constexpr float kAlwaysCoarse = 18000.0f;
    constexpr float kAlwaysFine = 3000.0f;
    constexpr qoAngle kViewAngle = 8738;
    enum Level { kCoarse, kMedium, kFine };

    if (!Exists() || distance > kAlwaysCoarse) {
        return kCoarse;
    }
    const float share = size / (distance * qoMathSin(kViewAngle));
    if (distance < kAlwaysFine || share >= g_pState->lod.medium) {
        return kFine;
    }
    return share < g_pState->lod.coarse ? kCoarse : kMedium;
}

void ResetLodLevel() {
    if (Exists()) {
        g_pState->lod = {};
    }
}

int GetVisibleModelCount() {
    return SumOverEntries([](std::uint32_t) { return 1; });
}

int GetVisibleMaterialCount() {
    return SumOverEntries(CountMaterials);
}

}  // namespace Game::CourseManager
