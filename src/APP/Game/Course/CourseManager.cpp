#include "APP/Game/Course/CourseManager.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "APP/Game/Course/CourseClipManager.h"
#include "APP/Game/Course/DrawLists.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Environment/StreetLampManager.h"
#include "APP/Game/Course/HeadLightSight.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/Game/Course/MaterialAnimation.h"
#include "APP/Game/Course/TunnelSight.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/EnvmapManager.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "engine/Camera/CullContext.h"
#include "engine/Draw/Draw.h"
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

/// A view whose eye may stand inside a tunnel: its scene, the bucket of its course models and the category of those
/// among them that hold the tunnels' floors, walls and ceilings.
struct TunnelView {
    Scene scene;
    DrawLists::Bucket bucket;
    ModelCategory walls;
};

/// The race view, the rear-view mirror and what the cars mirror, in that order.
constexpr TunnelView kTunnelViews[] = {{kSceneRace, DrawLists::kMain, kCategoryRoad},
                                       {kSceneMirror, DrawLists::kMirror, kCategoryMirrored},
                                       {kSceneReflection, DrawLists::kReflection, kCategoryMirrored}};
constexpr int kTunnelViewCount = static_cast<int>(std::size(kTunnelViews));
enum { kRaceView, kMirrorView, kReflectionView };

/// How a view inside a tunnel culls its course: by the pyramid from its eye through the rectangle of its picture where
/// the drawn part of the tunnel round the eye opens. What the view draws under that rectangle shows only within the
/// pyramid; and so does whatever stands nowhere over that part's quads, which the part's floor, walls and ceiling hide
/// elsewhere.
struct TunnelPortal {
    /// Round the part's quads, a few at a time, and the headroom over them; kept, so that a frame allocates nothing.
    std::vector<QO::Box> room;
    QO::CullPortal walled;  ///< For what the view draws whole: the pyramid, outside the room.
    QO::CullPortal cut;     ///< For what it draws under the rectangle: the pyramid alone.
};

/// Consecutive quads of a tunnel that one box of its room holds: fewer boxes to test, and only a little more room.
constexpr int kQuadsPerRoomBox = 4;

/// A section's ground plan square, widened by as far as its models may reach beyond it.
struct SectionReach {
    int section = 0;
    qoVector3 least;
    qoVector3 most;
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
    TunnelSight tunnels;
    bool tunnelsRead = false;
    bool cutsInTunnels = true;
    TunnelSight::Path tunnelPath;  ///< Kept, so that a frame in a tunnel allocates nothing.
    /// The ground plan's sections as far as their models may reach, by index from 1.
    std::vector<SectionReach> sectionReaches;
    /// Where each of kTunnelViews draws its surroundings and sky this frame; none for the whole picture.
    std::array<std::optional<ScreenRect>, kTunnelViewCount> surroundingsCuts;
    /// How each view with a cut culls its course this frame.
    std::array<TunnelPortal, kTunnelViewCount> tunnelPortals;
    bool headLightSight = true;
    std::bitset<kSceneCount> headLightsSeen;  ///< The scenes whose last course draw threw the head lights' beam.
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

/// Whether the scene's camera can see either lamp's beam; always, with the sight switched off.
bool IsBeamInSight(Scene scene, const Sys::Shader::Projection& projection) {
    if (!g_pState || !g_pState->headLightSight) {
        return true;
    }
    const qoMatrix view = SceneManager::GetCamera(scene).GetViewProjection();
    return HeadLightSight::CanLight(projection.left, view) || HeadLightSight::CanLight(projection.right, view);
}

/// How much of what the scene's camera sees the beam may light: none where it cannot see the beam, most where it
/// looks out from a lamp, a small share from anywhere else.
Sys::Shader::HeadLightShare GetHeadLightShare(Scene scene, const Sys::Shader::Projection& projection) {
    using enum Sys::Shader::HeadLightShare;
    if (!IsBeamInSight(scene, projection)) {
        return None;
    }
    if (!g_pState || !g_pState->headLightSight) {
        return Most;
    }
    const qoVector3 eye = SceneManager::GetCamera(scene).GetEye();
    return HeadLightSight::IsNearLamp(projection.left, eye) || HeadLightSight::IsNearLamp(projection.right, eye)
               ? Most
               : Small;
}

/// The scene's course draws throw the beam only where its camera can see it; the others take the lean forms, which
/// draw the same picture without the beam's reads. Views that see the beam light a small share of their picture take
/// the gated forms, which read the beam only where it may light.
void SetUpMapParam(Scene scene) {
    Sys::Shader::MapParam param;
    if (const PostEffect* const post = PostEffect::GetInstance()) {
        post->FillMapParam(param);
    }
    param.projection.reflectMap = SceneManager::GetCamera(kSceneRoadLightsFiltered).texture;
    param.projection.left = param.projection.right = MakeIdleBeam();
    const bool lightsInUse = g_headLightSource != nullptr && g_headLightSource(param.projection);
    const Sys::Shader::HeadLightShare share =
        lightsInUse ? GetHeadLightShare(scene, param.projection) : Sys::Shader::HeadLightShare::None;
    const bool seen = share != Sys::Shader::HeadLightShare::None;
    Sys::Shader::SetHeadLightShare(share);
    if (g_pState) {
        g_pState->headLightsSeen[scene] = seen;
    }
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

/// What lies outside the road and its tunnels: from inside a tunnel it shows only through the tunnel's ends.
bool IsSurroundings(ModelCategory category) {
    return category == kCategoryLong || category == kCategoryNear;
}

/// Cuts the opaque draws that follow to the rectangle, or leaves them whole.
void BeginCut(const std::optional<ScreenRect>& cut) {
    if (cut) {
        qoDrawSetListScissor(qoDrawList::Early, static_cast<float>(cut->x), static_cast<float>(cut->y),
                             static_cast<float>(cut->width), static_cast<float>(cut->height));
    }
}

void EndCut(const std::optional<ScreenRect>& cut) {
    if (cut) {
        qoDrawEndListScissor(qoDrawList::Early);
    }
}

/// The portal that the view's draws cull by this frame, whole or under its cut; none without a cut.
const QO::CullPortal* GetPortal(int view, bool underCut) {
    if (!g_pState || !g_pState->surroundingsCuts[view]) {
        return nullptr;
    }
    const TunnelPortal& portal = g_pState->tunnelPortals[view];
    return underCut ? &portal.cut : &portal.walled;
}

/// A sky, under the view's cut.
void QueueSky(Scene scene, int view, std::uint32_t slot, const qoVector3& place, float scale,
              const std::optional<ScreenRect>& cut) {
    Queue(scene, [=] {
        BeginCut(cut);
        QO::SetCullPortal(GetPortal(view, true));
        DrawModel(slot, place, scale);
        QO::SetCullPortal(nullptr);
        EndCut(cut);
    });
}

/// The race view's bucket, with its surroundings under the frame's cut.
void QueueMainBucket(const std::optional<ScreenRect>& cut) {
    Queue(kSceneRace, [cut] {
        if (!g_pState) {
            return;
        }
        bool inCut = false;
        QO::SetCullPortal(GetPortal(kRaceView, false));
        for (const DrawLists::Entry& entry : g_pState->lists.Get(DrawLists::kMain)) {
            if (IsSurroundings(entry.category) != inCut) {
                inCut = !inCut;
                inCut ? BeginCut(cut) : EndCut(cut);
                QO::SetCullPortal(GetPortal(kRaceView, inCut));
            }
            DrawModel(entry.slot, entry.offset);
        }
        if (inCut) {
            EndCut(cut);
        }
        QO::SetCullPortal(nullptr);
    });
}

/// A view's bucket; inside a tunnel, what the view cannot see of it is left out.
void QueueBucket(Scene scene, DrawLists::Bucket bucket, std::optional<int> view = std::nullopt) {
    Queue(scene, [bucket, view] {
        if (g_pState) {
            QO::SetCullPortal(view ? GetPortal(*view, false) : nullptr);
            for (const DrawLists::Entry& entry : g_pState->lists.Get(bucket)) {
                DrawModel(entry.slot, entry.offset);
            }
            QO::SetCullPortal(nullptr);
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

// ---- The view from inside a tunnel ----------------------------------------------------------------------------------

/// Whether the model lies over one of the quads, seen from above.
bool Reaches(const QO::Model::Sphere& sphere, const qoVector3& offset, const TunnelQuad& quad) {
    const auto [left, right] = std::ranges::minmax(quad.corners, {}, &qoVector3::x);
    const auto [near, far] = std::ranges::minmax(quad.corners, {}, &qoVector3::z);
    const float x = std::clamp(sphere.x + offset.x, left.x, right.x);
    const float z = std::clamp(sphere.z + offset.z, near.z, far.z);
    const float dx = sphere.x + offset.x - x;
    const float dz = sphere.z + offset.z - z;
    return dx * dx + dz * dz <= sphere.radius * sphere.radius;
}

/// The models of a view this frame that hold the tunnels' floors, walls and ceilings, by slot.
struct DrawnRoads {
    explicit DrawnRoads(const State& state, const TunnelView& view) {
        for (const DrawLists::Entry& entry : state.lists.Get(view.bucket)) {
            if (entry.category == view.walls && count < slots.size()) {
                slots[count++] = entry.slot;
            }
        }
        std::ranges::sort(std::span(slots).first(count));
    }

    bool Holds(std::uint32_t slot) const { return std::ranges::binary_search(std::span(slots).first(count), slot); }

    std::array<std::uint32_t, 512> slots;
    std::size_t count = 0;
};

/// Whether the quad's floor, walls and ceiling are drawn in the view this frame: where one is missing, the world behind
/// it shows. The model that holds them lies over the quad, and belongs to a section whose models reach it: each such
/// section is loaded and drawn whole, and each of their models of the walls' category over the quad is in the view's
/// list.
bool IsQuadDrawn(const State& state, const TunnelView& view, const DrawnRoads& drawn, int quad) {
    const TunnelQuad& shape = state.tunnels.GetQuads()[quad];
    const auto [left, right] = std::ranges::minmax(shape.corners, {}, &qoVector3::x);
    const auto [near, far] = std::ranges::minmax(shape.corners, {}, &qoVector3::z);
    for (const SectionReach& reach : state.sectionReaches) {
        const bool overlaps =
            reach.least.x <= right.x && reach.most.x >= left.x && reach.least.z <= far.z && reach.most.z >= near.z;
        if (!overlaps) {
            continue;
        }
        const bool whole = std::ranges::any_of(state.data.neighbours, [&](const DataBlock::Neighbour& neighbour) {
            return neighbour.section == reach.section && !neighbour.lowDetail;
        });
        const DataBlock::Section* const section = state.data.FindLoadedSection(reach.section);
        if (!whole || section == nullptr) {
            return false;
        }
        const qoVector3 offset = GetStageOffset(state.data.map, section->stage);
        for (const DataBlock::Model& model : section->categories[view.walls]) {
            if (Reaches(model.sphere, offset, shape) && !drawn.Holds(model.slot)) {
                return false;
            }
        }
    }
    return true;
}

/// Reads the tunnels and the sections' squares of the course once it is loaded.
void ReadTunnels(State& state) {
    std::vector<std::array<qoVector3, 3>> triangles;
    std::vector<int> sections;
    EnvParamManager::GetTunnelTriangles(triangles, sections);
    state.tunnels.Build(triangles, sections);
    state.tunnelPath.quads.reserve(state.tunnels.GetQuads().size());
    for (TunnelPortal& portal : state.tunnelPortals) {
        portal.room.reserve(state.tunnels.GetQuads().size() / kQuadsPerRoomBox + 1);
    }
    const qoVector3 widening = {TunnelSight::kSectionReach, 0, TunnelSight::kSectionReach};
    SectionReach reach;
    for (int section = 1; EnvParamManager::GetSectionSquare(section, reach.least, reach.most); ++section) {
        // The ground plan, like the tunnels and the eye, lies where the stages stand.
        state.sectionReaches.push_back({section, reach.least - widening, reach.most + widening});
    }
    state.tunnelsRead = true;
}

/// How far the corners of the camera's near plane lie from its eye.
float GetNearPlaneReach(const SceneView& view) {
    constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
    const float up = std::tan(view.fov * kRadiansPerDegree / 2.0f);
    const float across = up * view.aspect;
    return view.nearClip * std::sqrt(1.0f + up * up + across * across);
}

/// Where the view culls by its cut: the room round the quads from `first` to `last` of the path, and the pyramid
/// through the rectangle unless it is empty.
void SetUpPortal(const State& state, const TunnelSight::Path& path, int first, int last, const SceneCamera& camera,
                 const ScreenRect& rect, TunnelPortal& portal) {
    constexpr float kAll = std::numeric_limits<float>::infinity();
    // The floor, the walls and the ceiling stand within the headroom over the footprint; a margin to spare.
    const qoVector3 below = {0, TunnelSight::kFootprintMargin, 0};
    const qoVector3 above = {0, TunnelSight::kHeadroom + TunnelSight::kFootprintMargin, 0};
    portal.room.clear();
    for (int start = first; start <= last; start += kQuadsPerRoomBox) {
        QO::Box box = {{kAll, kAll, kAll}, {-kAll, -kAll, -kAll}};
        for (int quad = start; quad <= std::min(last, start + kQuadsPerRoomBox - 1); ++quad) {
            for (const qoVector3& corner : state.tunnels.GetQuads()[path.quads[quad]].corners) {
                box.least = {std::min(box.least.x, corner.x), std::min(box.least.y, corner.y),
                             std::min(box.least.z, corner.z)};
                box.most = {std::max(box.most.x, corner.x), std::max(box.most.y, corner.y),
                            std::max(box.most.z, corner.z)};
            }
        }
        portal.room.push_back({box.least - below, box.most + above});
    }
    std::optional<qoMatrix> sides;
    if (!rect.IsEmpty()) {
        const std::array<qoVector4, 4> planes =
            TunnelSight::GetRectSides(rect, camera.GetViewProjection(), camera.width, camera.height);
        sides.emplace();
        for (int side = 0; side < 4; ++side) {
            sides->m[0][side] = planes[side].x;
            sides->m[1][side] = planes[side].y;
            sides->m[2][side] = planes[side].z;
            sides->m[3][side] = planes[side].w;
        }
    }
    portal.walled = {sides, portal.room};
    portal.cut = {sides, {}};
}

/// Inside a tunnel, the rectangle of the view's picture through which the world outside shows: where the part of the
/// tunnel around the eye that the view draws opens. None for the whole picture. Each view has its own eye, projection
/// and picture, and the mirror's and the cars' draw the tunnels nearer than the race view does. With a rectangle, the
/// portal is set up for it.
std::optional<ScreenRect> FindSurroundingsCut(State& state, const TunnelView& view, TunnelPortal& portal) {
    if (!state.tunnelsRead) {
        ReadTunnels(state);
    }
    const SceneCamera& camera = SceneManager::GetCamera(view.scene);
    TunnelSight::Path& path = state.tunnelPath;
    if (!state.cutsInTunnels || state.viewMode != kViewNormal || !SceneManager::IsSceneActive(view.scene) ||
        camera.width <= 0 || camera.height <= 0 ||
        !state.tunnels.FindPath(camera.GetEye(), GetNearPlaneReach(camera), path)) {
        return std::nullopt;
    }
    const DrawnRoads drawn(state, view);
    const auto isDrawn = [&](int position) { return IsQuadDrawn(state, view, drawn, path.quads[position]); };
    if (!isDrawn(path.eye)) {
        return std::nullopt;
    }
    int first = path.eye;
    while (first > 0 && isDrawn(first - 1)) {
        --first;
    }
    int last = path.eye;
    while (last + 1 < std::ssize(path.quads) && isDrawn(last + 1)) {
        ++last;
    }
    const std::optional<TunnelSight::Openings> openings = state.tunnels.GetOpenings(path, first, last, camera.GetEye());
    const std::optional<ScreenRect> rect =
        openings ? TunnelSight::FindOpeningRect(*openings, camera.GetViewProjection(), camera.width, camera.height)
                 : std::nullopt;
    if (rect) {
        SetUpPortal(state, path, first, last, camera, *rect, portal);
    }
    return rect;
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
        Sys::Render::PushDrawCallback(scene, [scene] { SetUpMapParam(scene); });
    }
    FillLists(state);
    for (int view = 0; view < kTunnelViewCount; ++view) {
        state.surroundingsCuts[view] = FindSurroundingsCut(state, kTunnelViews[view], state.tunnelPortals[view]);
    }

    QueueMainBucket(state.surroundingsCuts[kRaceView]);
    QueueBucket(kSceneMirror, DrawLists::kMirror, kMirrorView);
    QueueBucket(kSceneReflection, DrawLists::kReflection, kReflectionView);
    // Each sky comes after what stands in front of it, so that the depth test spares the pixels that it would cover.
    const bool showsSky = state.viewMode == kViewNormal || state.viewMode == kViewSkyOnly;
    if (showsSky && state.data.skydomeCount > 1) {
        for (const int view : {kReflectionView, kMirrorView}) {
            QueueSky(kTunnelViews[view].scene, view, DataBlock::kFirstSkydomeSlot + 1, GetBackdropPlace(state),
                     kSmallSkyScale, state.surroundingsCuts[view]);
        }
    }
    QueueBucket(kSceneRoadLights, DrawLists::kRoadLights);
    if (showsSky && state.data.skydomeCount > 0) {
        QueueSky(kSceneRace, kRaceView, DataBlock::kFirstSkydomeSlot, Horizontal(state.target), 1.0f,
                 state.surroundingsCuts[kRaceView]);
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

void SetTunnelCut(bool enabled) {
    if (Exists()) {
        g_pState->cutsInTunnels = enabled;
    }
}

std::optional<ScreenRect> GetSurroundingsCut(Scene scene) {
    if (!Exists()) {
        return std::nullopt;
    }
    const auto view = std::ranges::find(kTunnelViews, scene, &TunnelView::scene);
    return view != std::end(kTunnelViews) ? g_pState->surroundingsCuts[view - std::begin(kTunnelViews)] : std::nullopt;
}

void SetHeadLightSight(bool enabled) {
    if (Exists()) {
        g_pState->headLightSight = enabled;
    }
}

bool AreHeadLightsSeen(Scene scene) {
    return Exists() && g_pState->headLightsSeen[scene];
}

int GetVisibleModelCount() {
    return SumOverEntries([](std::uint32_t) { return 1; });
}

int GetVisibleMaterialCount() {
    return SumOverEntries(CountMaterials);
}

}  // namespace Game::CourseManager
