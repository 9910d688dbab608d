// The built-in highway network: its areas, the stages that string them together and the ramps where races start.
// The tables are generated from content/course when the library is built.
#pragma once

#include "Vorna/Course/rkArea.h"

#include <array>
#include <span>

namespace rk {

/// Areas in driving order.
using AreaList = std::span<const SArea* const>;

struct SStage {
    EStageKind kind = EStageKind::None;
    AreaList areas{};       ///< Empty for the kinds whose route forms during the race.
    int startRamp = 0;      ///< Time attack only.
    float distance = 0.0f;  ///< Time attack only: from the ramp to the goal, mm.
};

struct SRamp {
    int areaId = 0;
    float az = 0.0f;
    /// How far ahead the player starts in a target race: columns 0 and 2 add up for grid slot 0, 1 and 3 for slot 1.
    std::array<float, 4> startOffsets{};
};

/// Null outside 1 to 134.
const SArea* GetAreaById(int id);
/// An empty record outside the table.
const SStage& GetStage(int stage);
/// An empty record outside the table.
const SRamp& GetRamp(int ramp);
/// The column, 0 to 9, of the champion arguments that belongs to a ramp.
int GetRampChampColumn(int ramp);

float SumLengths(AreaList areas);

/// `areaId` when a race on the stage can reach it, else 0. On a stage with a list, area 0 stands for its first area;
/// on the others, every area in the region of `entryAreaId` counts.
int CheckStageArea(int stage, int entryAreaId, int areaId);

/// Cuts a distance towards zero to a multiple of 10 mm.
float RoundDistance(float distance);

// Ghost files of the previous version number the areas differently. Both answer 0 outside 1 to 134.
int ConvertOldAreaId(int oldId);
/// By the current id, that is after ConvertOldAreaId.
float GetOldAreaLength(int id);

}  // namespace rk
