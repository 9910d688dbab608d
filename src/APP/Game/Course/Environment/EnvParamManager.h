// The course's ground plan: which section, tunnel, shadow, fog and effects lie under a point, and the course's light.
//
// Sections have an index, 1 to N in load order, and an id; 0 is none. Where an index is passed, kLookUp has it found
// from the point. Main thread only. Without an instance every query answers its default.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "APP/Shader/Params.h"

namespace Game {

enum SurfaceFlag : std::uint32_t { kSurfaceShadow = 1, kSurfaceTunnel = 2 };

struct Fog {
    qoVector4 nearColor = {1, 1, 1, 1};  ///< In both, w is how much of a surface the fog can hide.
    qoVector4 farColor = {1, 1, 1, 1};
    float nearDistance = 1.0f;
    float farDistance = 10000.0f;
};

struct Environment {
    int section = 0;
    std::uint32_t surfaceFlags = 0;
    Fog fog;
    Sys::Shader::LightBlock light = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    int effectCount = -1;
};

namespace EnvParamManager {

inline constexpr int kLookUp = -1;
inline constexpr std::size_t kMaxEffectNames = 8;

/// With the default fog and light of the play state's map and time of day.
bool Initialize();
void Finalize();

/// Where the folder EnvParam lies, with a trailing slash; "data/Course/" unless this is called before the loading.
void SetDataPath(std::string_view path);

/// The first call loads everything, as the first section query does. Always false.
bool IsLoading();

/// Only x and z count. Of overlapping polygons the first loaded wins.
int GetSectionIndexAt(const qoVector3& point);
int GetSectionIDAt(const qoVector3& point);

int GetSectionIndex(int sectionId);
int GetSectionIDOfIndex(int section);
int GetStageNumber(int sectionId);  ///< From 1; 0 for none.

std::uint32_t GetSurfaceFlags(const qoVector3& point, int section = kLookUp);

/// The fog at the near and far distances along the horizontal part of the direction.
Fog GetFog(const qoVector3& point, const qoVector3& direction);

/// The square of the ground plan that a section covers, seen from above: x and z, the least and the most; false for
/// none. Loads what is not loaded yet.
bool GetSectionSquare(int section, qoVector3& least, qoVector3& most);

/// The tunnels' footprint triangles as their table lists them, each with the section index of its entry; loads
/// what is not loaded yet.
void GetTunnelTriangles(std::vector<std::array<qoVector3, 3>>& triangles, std::vector<int>& sections);

/// It is the same all over the course.
Sys::Shader::LightBlock GetLight();

/// The effects whose polygons lie under the point. The list is good until the next call, the names until Finalize.
std::span<const std::string_view> GetEffectNames(const qoVector3& point, int section = kLookUp);

Environment GetEnvironment(const qoVector3& point, const qoVector3& direction);
void SetEnvironment(const Environment& environment);

}  // namespace EnvParamManager
}  // namespace Game
