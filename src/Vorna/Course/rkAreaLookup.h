// Lookups in the tables of an area. A position outside the area uses the nearest entries.
#pragma once

#include "Vorna/Course/rkArea.h"
#include "Vorna/Interface/rkRecords.h"

namespace rk {

/// Works out the counts of all tables but the sections, whose count must be set.
void CountAreaTables(SArea& area);

/// The last section that starts before `az`, or 0.
int FindSection(const SArea& area, float az);

struct SRoadEdges {
    Vec3 left;
    Vec3 right;
};
SRoadEdges GetRoadEdges(const SArea& area, float az);
/// The edges and a point between them: `ratio` is -1 at the left edge and 1 at the right.
SRoadPoints GetRoadPoints(const SArea& area, float az, float ratio);
/// Radians for each millimetre, without sign.
float GetCurvature(const SArea& area, float az);

// Edge zones, at the fraction `w` of a section. A kind of 0 is the road itself.
int GetEdgeZoneKind(const SArea& area, const SAreaTable<SEdgeZone>& zones, int section, float w, float px);
float GetEdgeZoneHeight(const SArea& area, const SAreaTable<SEdgeZone>& zones, int section, float w, float px);
float SumEdgeZoneHeight(const SArea& area, int section, float w, float px);
int FindEdgeZoneKind(const SArea& area, float az, float px);
float FindEdgeZoneHeight(const SArea& area, float az, float px);

/// Whether a car whose middle is at `px` has a wheel in the zone.
bool InLateralZone(const SAreaTable<SLateralZone>& zones, float az, float px);
/// 1 and 2 in turn for each rib of a rumble strip that was crossed, else 0.
int GetZoneTick(const SArea& area, float az, float previousAz, float px);
/// 1 when the front axle crossed a marker point, 2 for the rear axle, else 0.
int GetMarkerPass(const SArea& area, float az, float previousAz);

int FindRangeValue(const SAreaTable<SValueRange>& ranges, float az);
/// True where the edge on the side of `px` is a real wall.
bool IsSideRangeFree(const SArea& area, float az, float px);
/// True where traffic may appear.
bool IsFlagBit0Clear(const SArea& area, float az);
/// True under the open sky.
bool IsFlagBit1Clear(const SArea& area, float az);
int GetValueRange1(const SArea& area, float az);
int GetValueRange2(const SArea& area, float az);
EArrow FindKindRange(const SArea& area, float az, ESide kind);

struct SMarkValue {
    int kind = 0;
    float value = 0.0f;
};
/// Keeps the first kind unless it is 0.
SMarkValue LerpMarkValue(const SMarkValue& a, const SMarkValue& b, float t);
SMarkValue GetMark(const SArea& area, float az);

int FindSpeedProfile(const SArea& area, float az);
SSpeedProfile LerpSpeedProfile(const SSpeedProfile& a, const SSpeedProfile& b, float t);
SSpeedProfile GetSpeedProfile(const SArea& area, float az);
void PrintSpeedProfile(const SSpeedProfile& profile);

/// Between two entries only the lanes that both have are usable.
STrafficEntry GetTrafficEntry(const SArea& area, float az);
int FindIndexEntry(const SArea& area, float az);
/// Null outside the table.
const SIndexEntry* GetIndexEntry(const SArea& area, int index);

}  // namespace rk
