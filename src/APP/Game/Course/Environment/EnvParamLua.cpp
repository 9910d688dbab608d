/*
 * Runs a course's Lua scripts and turns the answers of their functions into sections, effects,
 * zones and fog, all built of triangles. load has to come first, because the readers call
 * functions by name in the same Lua state. create_poly has to come before ReadEffects and
 * ReadZones, which look up script ids in its section list to get indices. A number that the
 * readers cannot get mostly counts as 0, so absent data gives empty lists and not an abort.
 */
#include "APP/Game/Course/Environment/EnvParamLua.h"

#include <algorithm>
#include <cstdio>

#include "APP/System/Lua/Query.h"

namespace Game {
namespace {

using Sys::Lua::AskFloat;
using Sys::Lua::AskInt;

constexpr const char* kToolScript = "data/Course/Info/EnvParamTools.lua";
constexpr std::size_t kMaxNameLength = 63;

/// No course comes near it; it keeps a damaged count from using up the memory.
constexpr int kMaxCount = 1 << 16;

/// Where a vertex's values begin among its numbers.
enum VertexNumber { kPosition = 0, kEdge = 3, kColor = 6, kNearValue = 9, kFarValue = 10 };

struct DataFile {
    const char* function;
    bool isByTimeOfDay;  ///< Such files lie in the course's own folder.
    const char* failure;
};

// load goes through them in this order, asking each function for a file name and running that file
// before it asks the next.
constexpr DataFile kDataFiles[] = {
    {"GetPolyMap", false, "EnvParamLua::load() : failed call lua function GetPolyMap(%d)\n"},
    {"GetPolyInfo", false, "EnvParamLua::load() : failed call lua function GetPolyInfo(%d)\n"},
    {"GetEffectData", true, "EnvParamLua::load() : failed call lua function GetEffectData(%d,%d)\n"},
    {"GetFogData", true, "EnvParamLua::load() : failed call lua function GetFogData(%d,%d)\n"},
    {"GetShadowData", true, "EnvParamLua::load() : failed call lua function GetShadowData(%d,%d)\n"},
    {"GetTunnelData", true, "EnvParamLua::load() : failed call lua function GetTunnelData(%d,%d)\n"},
};

// An effect with either mark in its name is looked for up to 3000 units below a point, not 80, so
// that it still holds high above its polygons.
bool IsClipEffect(const std::string& name) {
    return name.find("Variable_CLIP") != std::string::npos || name.find("hide_CLIP") != std::string::npos;
}

}  // namespace

// With the ids 7 and 9, id 9 is found at offset 1 and gives 2. Of sections with the same id the
// first wins. Id 0 never matches, though a section whose id could not be read is stored with it.
int EnvParamSectionSurface::FindIndex(int id) const {
    const auto found = std::ranges::find(sections, id, &Section::id);
    return id != 0 && found != sections.end() ? static_cast<int>(found - sections.begin()) + 1 : 0;
}

// A failed call or a negative answer gives 0 and 70000 gives 65536, so a caller can loop up to the
// result as it is.
template <class... Numbers>
int EnvParamLua::Count(const std::string& function, Numbers... arguments) {
    return std::clamp(AskInt(*this, function.c_str(), arguments...).value_or(0), 0, kMaxCount);
}

// The number goes last in the call: with first = 3 the script is asked for the numbers 3, 4 and 5,
// which become x, y and z. One that fails is 0 by itself and leaves the others as they are.
template <class... Numbers>
qoVector3 EnvParamLua::ReadVector(const std::string& function, int first, Numbers... arguments) {
    const auto read = [&](int number) {
        return AskFloat(*this, function.c_str(), arguments..., number).value_or(0.0f);
    };
    return {read(first), read(first + 1), read(first + 2)};
}

// The script gets the caller's arguments, then the polygon counted from 1, the vertex counted from
// 0 and the number. Edges are read like the positions and not worked out from them, which is why
// EnvParamSurface compares the two before it relies on them.
template <class... Numbers>
EnvParamSurface EnvParamLua::ReadSurface(int count, const std::string& function, Numbers... arguments) {
    std::vector<EnvParamPolygon> polygons;
    for (int number = 1; number <= count; ++number) {
        EnvParamPolygon& polygon = polygons.emplace_back();
        for (std::size_t vertex = 0; vertex < polygon.vertices.size(); ++vertex) {
            polygon.vertices[vertex] = ReadVector(function, kPosition, arguments..., number, vertex);
            polygon.edges[vertex] = ReadVector(function, kEdge, arguments..., number, vertex);
        }
    }
    return EnvParamSurface(std::move(polygons));
}

bool EnvParamLua::load(int map, bool night, const std::string& dataPath) {
    if (!Sys::Lua::RunFile(*this, kToolScript)) {
        Sys::Printf(Sys::kLogError, "EnvParamLua::load() : failed load EnvParamTools.lua\n");
        return false;
    }
    // The scripts count from 1 and take the time of day as 1 or 2: map 0 at night asks with 1 and
    // 2.
    const int mapNumber = map + 1;
    const int timeNumber = night ? 2 : 1;
    for (const DataFile& file : kDataFiles) {
        const auto name = file.isByTimeOfDay ? Sys::Lua::AskText(*this, file.function, mapNumber, timeNumber)
                                             : Sys::Lua::AskText(*this, file.function, mapNumber);
        if (!name) {
            Sys::Printf(Sys::kLogError, file.failure, mapNumber, timeNumber);
            return false;
        }
        char path[256];
        if (file.isByTimeOfDay) {
            std::snprintf(path, sizeof path, "%sEnvParam/%s", dataPath.c_str(), name->c_str());
        } else {
            // Here the name is the whole path, and dataPath plays no part.
            std::snprintf(path, sizeof path, "%s", name->c_str());
        }
        if (!Sys::Lua::RunFile(*this, path)) {
            Sys::Printf(Sys::kLogError, "EnvParamLua::load() : failed addOpen %s\n", path);
            return false;
        }
    }
    return true;
}

int EnvParamLua::getTotalSect() {
    if (!isOpen()) {
        Sys::Printf(Sys::kLogError, "EnvParamLua::getTotalSect() : lua has not opened yet\n");
        return 0;
    }
    // TOTAL_SECT is a global variable and not a function, hence no call; the pop pairs with
    // getGlobal and keeps the Lua stack level.
    getGlobal("TOTAL_SECT");
    const int count = getReturnInt();
    pop();
    return std::clamp(count, 0, kMaxCount);
}

int EnvParamLua::calcMember() {
    return Sys::Lua::OrLog(AskInt(*this, "CalcMember"),
                           "EnvParamLua::calcMember() : failed call lua function CalcMember()\n");
}

// Goes through the stages in order and takes the first that lists the section. It asks the script
// anew for each member, and create_poly calls it once for each section.
int EnvParamLua::FindStage(int sectionId) {
    for (int stage = 1, stageCount = Count("GetStageMember"); stage <= stageCount; ++stage) {
        for (int member = 1, count = Count("GetStageSectionMember", stage); member <= count; ++member) {
            // A failed query is an empty optional, which equals no number, so it is not taken for
            // the id 0.
            if (AskInt(*this, "GetStageSectionID", stage, member) == sectionId) {
                return stage;
            }
        }
    }
    return 0;
}

void EnvParamSectionSurface::create_poly(EnvParamLua& lua) {
    sections.clear();
    const int count = lua.getTotalSect();
    if (lua.calcMember() <= 0) {
        return;
    }
    for (int section = 1; section <= count; ++section) {
        // A section with an unreadable id is still added, with id 0; leaving it out would shift
        // the index of every later one.
        const int id = AskInt(lua, "GetSectID", section).value_or(0);
        sections.push_back(
            {id, lua.FindStage(id), lua.ReadSurface(lua.Count("GetDataSize", section), "GetData", section)});
    }
}

std::vector<EnvParamZone> EnvParamLua::ReadEffects(const EnvParamSectionSurface& sections) {
    std::vector<EnvParamZone> effects;
    const std::size_t total = Count("EffectGetTotalParam");
    for (int group = 1, groupCount = Count("EffectGetTotalSect"); group <= groupCount; ++group) {
        // An id that no section has gives index 0, and IsUnder then matches the effect only when
        // it is asked about section 0.
        const int section = sections.FindIndex(AskInt(*this, "EffectGetGlobalSectID", group).value_or(0));
        const int count = Count("EffectGetTotalParamSect", group);
        // The total caps the list across the groups: with a total of 5 and groups of 3 and 4, the
        // second group adds only 2.
        for (int entry = 1; entry <= count && effects.size() < total; ++entry) {
            EnvParamZone& effect = effects.emplace_back();
            effect.section = section;
            effect.name =
                Sys::Lua::AskText(*this, "EffectGetFname", group, entry).value_or("").substr(0, kMaxNameLength);
            // The test sees the name as already cut to 63 characters, so a mark beyond that does
            // not count.
            effect.dropDistance = IsClipEffect(effect.name) ? EnvParamZone::kFarDrop : EnvParamZone::kNearDrop;
            effect.surface = ReadSurface(Count("EffectCalcMemberParam", group, entry), "EffectGetData", group, entry);
        }
    }
    return effects;
}

EnvParamFogSurfaceList EnvParamLua::ReadFog() {
    EnvParamFogSurfaceList fog;
    const int count = Count("FogCalcMemberAll");
    // Without polygons the distances stay at the struct's 100 and 10000, and the script is not
    // asked for them.
    if (count == 0) {
        return fog;
    }
    fog.nearDistance = AskFloat(*this, "FogGetNear").value_or(0.0f);
    fog.farDistance = AskFloat(*this, "FogGetFar").value_or(0.0f);
    fog.surface = ReadSurface(count, "FogGetData");
    for (int polygon = 1; polygon <= count; ++polygon) {
        // One set of corners for each polygon, in the same order as in the surface: a polygon
        // index that Drop returns is used for both lists.
        auto& corners = fog.corners.emplace_back();
        for (std::size_t vertex = 0; vertex < corners.size(); ++vertex) {
            corners[vertex] = {ReadVector("FogGetData", kColor, polygon, vertex),
                               AskFloat(*this, "FogGetData", polygon, vertex, kNearValue).value_or(0.0f),
                               AskFloat(*this, "FogGetData", polygon, vertex, kFarValue).value_or(0.0f)};
        }
    }
    return fog;
}

// Makes one zone of each group, where ReadEffects makes one of each entry. The name stays empty
// and the drop distance stays at 80.
std::vector<EnvParamZone> EnvParamLua::ReadZones(const ZoneFunctions& functions,
                                                 const EnvParamSectionSurface& sections) {
    std::vector<EnvParamZone> zones;
    for (int group = 1, count = Count(functions.totalSect); group <= count; ++group) {
        const int id = AskInt(*this, functions.globalSectId, group).value_or(0);
        zones.push_back({.section = sections.FindIndex(id),
                         .surface = ReadSurface(Count(functions.calcMemberSect, group), functions.data, group)});
    }
    return zones;
}

}  // namespace Game
