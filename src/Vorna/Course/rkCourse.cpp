/*
 * Answers lookups in the generated course tables and translates the area ids and lengths of old
 * ghost files. Stage, ramp and area numbers pass through IndexOrZero, so a bad one lands on entry
 * 0, which GetAreaById turns into null. GetAreaById and GetStage have the area tables counted
 * before they hand out a pointer to an area; code that reads the tables directly skips that step.
 */
#include "Vorna/Course/rkCourse.h"

#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkCourseData.h"

#include <algorithm>

namespace rk {
namespace {

constexpr int kChampColumns[kRampCount] = {0, 7, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 2, 2, 3,
                                           3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 9, 9, 6, 8, 8, 8, 8, 0,
                                           0, 0, 0, 0, 0, 0, 1, 1, 4, 4, 4, 0, 0, 0, 0, 0, 0};

struct SOldIdRange {
    int first;
    int last;
    int currentOfFirst;
};

// Each range keeps its order and only shifts: old id 60 becomes 57 + 60 - 45 = 72. An id outside
// the ranges becomes 0.
constexpr SOldIdRange kOldIdRanges[] = {{1, 44, 1}, {45, 82, 57}, {83, 83, 134}};

/// The areas whose length differed in the previous version; those that did not exist had none.
struct SOldLength {
    int first;
    int last;
    float length;
};

constexpr SOldLength kOldLengths[] = {
    {43, 43, 9407255.0f}, {44, 44, 9147458.0f},   {45, 56, 0.0f},  {63, 63, 3621927.0f},
    {64, 64, 3617857.5f}, {95, 95, 582842752.0f}, {96, 134, 0.0f},
};

/// The tables never change, so they are counted once, before the first area is handed out.
void CountTablesOnce() {
    // The initialiser of a local static runs on the first call only, and other threads wait until
    // it has finished.
    [[maybe_unused]] static const bool isCounted = [] {
        for (int id = 1; id < kAreaCount; ++id) {
            CountAreaTables(course_data::g_areas[id]);
        }
        return true;
    }();
}

constexpr int IndexOrZero(int value, int count) {
    return value > 0 && value < count ? value : 0;
}

}  // namespace

const SArea* GetAreaById(int id) {
    CountTablesOnce();
    return IndexOrZero(id, kAreaCount) != 0 ? &course_data::g_areas[id] : nullptr;
}

const SStage& GetStage(int stage) {
    // The stage's list leads straight to areas, so they must be counted here as well as in
    // GetAreaById.
    CountTablesOnce();
    return course_data::kStages[IndexOrZero(stage, kStageCount)];
}

const SRamp& GetRamp(int ramp) {
    return course_data::kRamps[IndexOrZero(ramp, kRampCount)];
}

int GetRampChampColumn(int ramp) {
    return kChampColumns[IndexOrZero(ramp, kRampCount)];
}

float SumLengths(AreaList areas) {
    float sum = 0.0f;
    for (const SArea* area : areas) {
        sum += area->length;
    }
    return sum;
}

int CheckStageArea(int stage, int entryAreaId, int areaId) {
    const SStage& record = GetStage(stage);
    const SArea* area = GetAreaById(areaId);
    switch (record.kind) {
    case EStageKind::None:
        return 0;
    case EStageKind::Loop:
    case EStageKind::Series:
        if (areaId == 0 && !record.areas.empty()) {
            return record.areas.front()->id;
        }
        return std::ranges::count(record.areas, area) > 0 ? areaId : 0;
    default:
        const SArea* entry = GetAreaById(entryAreaId);
        // Both ids must name an area, and the null tests come first because the regions are read
        // through the pointers.
        return area != nullptr && entry != nullptr && area->region == entry->region ? areaId : 0;
    }
}

float RoundDistance(float distance) {
    // 1239 becomes 123.9, then 123, then 1230; -1239 becomes -1230, where rounding down would give
    // -1240.
    return std::trunc(distance * 0.1f) * 10.0f;
}

int ConvertOldAreaId(int oldId) {
    for (const SOldIdRange& range : kOldIdRanges) {
        if (oldId >= range.first && oldId <= range.last) {
            return range.currentOfFirst + oldId - range.first;
        }
    }
    return 0;
}

// The table of differing lengths goes first; an id it lacks keeps its present length.
float GetOldAreaLength(int id) {
    for (const SOldLength& row : kOldLengths) {
        if (id >= row.first && id <= row.last) {
            return row.length;
        }
    }
    const SArea* area = GetAreaById(id);
    return area != nullptr ? area->length : 0.0f;
}

}  // namespace rk
