/*
 * Holds a course's ground plan, fog and light in one global state and answers questions about a
 * point from it. Initialize fills in defaults only; the scripts run at the first call of
 * IsLoading, which the searches by point and the outline queries make themselves. GetFog, and
 * GetSurfaceFlags or GetEffectNames with a given section, do not load and work on empty lists
 * until then. Zone queries first settle the section index and then look for a polygon of that
 * section's zones below the point.
 */
#include "APP/Game/Course/Environment/EnvParamManager.h"

#include <algorithm>
#include <utility>

#include "APP/Game/Course/Environment/EnvParamLua.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"

namespace Game::EnvParamManager {
namespace {

struct State {
    std::string dataPath = "data/Course/";
    Environment environment;
    EnvParamSectionSurface plan;
    std::vector<EnvParamZone> tunnels;
    std::vector<EnvParamZone> shadows;
    std::vector<EnvParamZone> effects;
    EnvParamFogSurfaceList fog;
    // These are views of the names inside effects, so effects must not change while a caller may
    // still hold them.
    std::array<std::string_view, kMaxEffectNames> effectNames;
    bool loaded = false;
};

// Empty before Initialize and after Finalize, so whatever reads it has to check first or be called
// after a check.
std::optional<State> g_state;

struct MapLight {
    qoVector4 sun;
    qoVector4 dayColor;
    qoVector4 nightColor;
};

MapLight GetMapLight(Mode::MapIndex map) {
    switch (map) {
    case Mode::kMapNagoya:
        return {{0.996f, 0.087f, 0, 0}, {0.9f, 0.7f, 0.45f, 1}, {0.8f, 0.8f, 0.8f, 1}};
    case Mode::kMapHakone:
        return {{0.65f, 0.6f, 0.759f, 0}, {0.6f, 0.6f, 0.63f, 1}, {0.65f, 0.65f, 0.65f, 1}};
    default:
        return {{4, 4, 0, 0}, {0.61f, 0.61f, 0.55f, 1}, {0.8f, 0.8f, 0.8f, 1}};
    }
}

Environment MakeDefaultEnvironment(Mode::MapIndex map, bool night) {
    constexpr qoVector3 kDayFog = {0.95f, 0.99f, 1.0f};
    constexpr qoVector3 kNightFog = {0.59f, 0.59f, 0.51f};
    constexpr qoVector4 kOverhead = {0, 1, 0, 0};
    constexpr qoVector4 kAmbient = {0.16f, 0.16f, 0.16f, 1};

    const qoVector3 fog = night ? kNightFog : kDayFog;
    const MapLight light = GetMapLight(map);
    // The two zero distances are only placeholders, since GetFog replaces them with those of the
    // fog list. With w at 0 near and 1 far, the fog hides nothing at the near end and everything
    // at the far end.
    return {.fog = {{fog.x, fog.y, fog.z, 0}, {fog.x, fog.y, fog.z, 1}, 0, 0},
            .light = {night ? kOverhead : light.sun, night ? light.nightColor : light.dayColor, kAmbient}};
}

// The Lua state lives only as long as this call. Everything that later queries need is copied into
// the state, so none of them runs a script.
void Load(State& state) {
    const Mode::GameInfo& play = Mode::GameInfo::GetInstance();
    EnvParamLua lua;
    lua.load(play.GetMapIndex(), play.IsNight(), state.dataPath);
    state.plan.create_poly(lua);
    state.effects = lua.ReadEffects(state.plan);
    state.fog = lua.ReadFog();
    state.tunnels = lua.ReadZones(EnvParamLua::kTunnelFunctions, state.plan);
    state.shadows = lua.ReadZones(EnvParamLua::kShadowFunctions, state.plan);
}

// Index 1 is element 0. Index 0, one past the end or a missing state gives null, and the search in
// GetSectionIndexAt ends on that null. It does not load anything.
const EnvParamSectionSurface::Section* FindSection(int section) {
    const bool exists = g_state && section >= 1 && section <= std::ssize(g_state->plan.sections);
    return exists ? &g_state->plan.sections[section - 1] : nullptr;
}

// Only a negative index starts a search; 0 is kept, as it already means that the point is in no
// section.
int Resolve(const qoVector3& point, int section) {
    return section < 0 ? GetSectionIndexAt(point) : section;
}

/// Leaves the colour as it is where no fog polygon lies under the point.
void SampleFog(const qoVector3& point, float EnvParamFogSurfaceList::Corner::*value, qoVector4& color) {
    // The state must exist here; GetFog checks it before the calls.
    const EnvParamFogSurfaceList& fog = g_state->fog;
    const std::optional<std::size_t> hit = fog.surface.Drop(point, EnvParamZone::kFarDrop);
    if (!hit) {
        return;
    }
    const std::array<float, 3> weights = fog.surface.GetPolygons()[*hit].GetWeights(point);
    qoVector3 sum;
    float density = 0.0f;
    // With the weights 0.5, 0.25 and 0.25 and the corner values 0, 0.4 and 0.8, the density is 0 +
    // 0.1 + 0.2 = 0.3. It ends up in the colour's w.
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum = sum + fog.corners[*hit][i].color * weights[i];
        density += fog.corners[*hit][i].*value * weights[i];
    }
    color = {sum.x, sum.y, sum.z, density};
}

}  // namespace

bool Initialize() {
    const Mode::GameInfo& play = Mode::GameInfo::GetInstance();
    // A second call replaces the whole state, so the data path goes back to its default and the
    // next query that loads runs the scripts again. SetDataPath therefore has to come after this.
    g_state = State{.environment = MakeDefaultEnvironment(play.GetMapIndex(), play.IsNight())};
    Sys::Printf(Sys::kLogInfo, "Game::EnvParamManager::Initialize() : finish\n");
    return true;
}

void Finalize() {
    if (!g_state) {
        Sys::Printf(Sys::kLogError, "Game::EnvParamManager::Finalize() : It has not been generated yet\n");
    }
    g_state.reset();
}

void SetDataPath(std::string_view path) {
    if (g_state) {
        g_state->dataPath = path;
    }
}

bool IsLoading() {
    if (!g_state) {
        Sys::Printf(Sys::kLogError, "Game::EnvParamManager::IsLoading() : It has not been generated yet\n");
    } else if (!std::exchange(g_state->loaded, true)) {
        Load(*g_state);
    }
    return false;
}

int GetSectionIndexAt(const qoVector3& point) {
    if (!g_state || IsLoading()) {
        return 0;
    }
    for (int section = 1; const auto* found = FindSection(section); ++section) {
        if (found->surface.Contains(point)) {
            return section;
        }
    }
    return 0;
}

int GetSectionIDAt(const qoVector3& point) {
    return GetSectionIDOfIndex(GetSectionIndexAt(point));
}

// Does not load: until something else has, the plan is empty and every id gives 0.
int GetSectionIndex(int sectionId) {
    return g_state ? g_state->plan.FindIndex(sectionId) : 0;
}

int GetSectionIDOfIndex(int section) {
    const auto* const found = FindSection(section);
    return found != nullptr ? found->id : 0;
}

int GetStageNumber(int sectionId) {
    const auto* const found = FindSection(GetSectionIndex(sectionId));
    return found != nullptr ? found->stage : 0;
}

std::uint32_t GetSurfaceFlags(const qoVector3& point, int section) {
    if (!g_state) {
        return 0;
    }
    section = Resolve(point, section);
    // Outside all sections no zone is tested, and the flags last given to SetEnvironment apply, 0
    // by default.
    if (section == 0) {
        return g_state->environment.surfaceFlags;
    }
    const auto isUnder = [&](const EnvParamZone& zone) { return zone.IsUnder(point, section); };
    // The plus turns the enumerators into plain unsigned numbers, so that both branches have one
    // type. Under a tunnel and a shadow at once the result is 2 | 1 = 3.
    return (std::ranges::any_of(g_state->tunnels, isUnder) ? +kSurfaceTunnel : 0u) |
           (std::ranges::any_of(g_state->shadows, isUnder) ? +kSurfaceShadow : 0u);
}

bool GetSectionSquare(int section, qoVector3& least, qoVector3& most) {
    const EnvParamSectionSurface::Section* const found = g_state && !IsLoading() ? FindSection(section) : nullptr;
    if (found == nullptr || found->surface.GetPolygons().empty()) {
        return false;
    }
    // Starting from a real vertex needs no outsized start values, and it is why a section without
    // polygons had to be turned away above, with least and most untouched.
    least = most = found->surface.GetPolygons().front().vertices[0];
    for (const EnvParamPolygon& polygon : found->surface.GetPolygons()) {
        for (const qoVector3& vertex : polygon.vertices) {
            least = {std::min(least.x, vertex.x), std::min(least.y, vertex.y), std::min(least.z, vertex.z)};
            most = {std::max(most.x, vertex.x), std::max(most.y, vertex.y), std::max(most.z, vertex.z)};
        }
    }
    return true;
}

// The lists run side by side: triangles[i] belongs to sections[i]. Both are cleared first, so they
// come back empty when there is no state.
void GetTunnelTriangles(std::vector<std::array<qoVector3, 3>>& triangles, std::vector<int>& sections) {
    triangles.clear();
    sections.clear();
    if (!g_state || IsLoading()) {
        return;
    }
    for (const EnvParamZone& zone : g_state->tunnels) {
        for (const EnvParamPolygon& polygon : zone.surface.GetPolygons()) {
            triangles.push_back(polygon.vertices);
            sections.push_back(zone.section);
        }
    }
}

Fog GetFog(const qoVector3& point, const qoVector3& direction) {
    if (!g_state) {
        return {};
    }
    Fog fog = g_state->environment.fog;
    fog.nearDistance = g_state->fog.nearDistance;
    fog.farDistance = g_state->fog.farDistance;
    // The samples keep the point's own height. For the direction (3, 9, 4) ahead is (0.6, 0, 0.8),
    // and a near distance of 100 samples at 60 in x and 80 in z from the point.
    const qoVector3 ahead = Normalized(Horizontal(direction));
    SampleFog(point + ahead * fog.nearDistance, &EnvParamFogSurfaceList::Corner::nearValue, fog.nearColor);
    SampleFog(point + ahead * fog.farDistance, &EnvParamFogSurfaceList::Corner::farValue, fog.farColor);
    return fog;
}

Sys::Shader::LightBlock GetLight() {
    return g_state ? g_state->environment.light : Environment{}.light;
}

std::span<const std::string_view> GetEffectNames(const qoVector3& point, int section) {
    if (!g_state) {
        return {};
    }
    section = Resolve(point, section);
    std::size_t count = 0;
    for (const EnvParamZone& effect : g_state->effects) {
        // The first eight in load order are taken. Names are not merged, so two effects of the
        // same name fill two places.
        if (count < kMaxEffectNames && effect.IsUnder(point, section)) {
            g_state->effectNames[count++] = effect.name;
        }
    }
    return std::span(g_state->effectNames).first(count);
}

Environment GetEnvironment(const qoVector3& point, const qoVector3& direction) {
    // This comes first because it loads the plan, which GetFog does not do. Passing the index on
    // also spares the two calls that take it a search of their own. GetEffectNames refills the
    // shared list, so a list got earlier is overwritten.
    const int section = GetSectionIndexAt(point);
    return {section, GetSurfaceFlags(point, section), GetFog(point, direction), GetLight(),
            static_cast<int>(GetEffectNames(point, section).size())};
}

// Of what is stored, the queries here read the light, the fog colours and, outside all sections,
// the surface flags. The section, the effect count and the fog distances are worked out or taken
// from elsewhere.
void SetEnvironment(const Environment& environment) {
    if (g_state) {
        g_state->environment = environment;
    }
}

}  // namespace Game::EnvParamManager
