// The traffic's settings, and the random table of cars that every linked cabinet builds alike from the race's seed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Vorna/Course/rkArea.h"

namespace rk {

inline constexpr int kTrafficTypeNum = kLastTrafficCarType - kFirstTrafficCarType + 1;

struct SOtherParam {
    bool bTable = false;                        ///< Cars come from the random table, not from the areas' fixed points.
    std::array<float, kLaneCount> afDensity{};  ///< Cars for each mm, on a road of one to four lanes.
    float fCurvatureFull = 0.0f;                ///< Below it a bend keeps no car away...
    float fCurvatureZero = 0.0f;                ///< ...and above it all of them.
    float fCruiseSpeed = 0.0f;                  ///< mm/s.
    float fFixedDensity = 0.0f;                 ///< The share of the fixed points in use.
    float fGapRegularity = 0.0f;                ///< The constant part of each gap; the random part is 0..1.
    bool bLookAhead = false;                    ///< Also keeps cars away 60 m before a bend.
    std::array<float, kTrafficTypeNum> afTypeWeight{0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
};

inline constexpr int kOtherPresetNum = 8;
const SOtherParam& GetOtherPreset(int preset);

struct SOtherTableEntry {
    float fPosition = 0.0f;  ///< mm.
    int nLane = 0;
    int eCarType = kFirstTrafficCarType;
    int nSerial = 0;
    float fAcceptance = 0.0f;  ///< 0..1; a denser traffic accepts higher numbers.
    float fCurvature = 0.0f;   ///< 0..1; a gentler bend accepts higher numbers.
};

/// About 450 cars on a loop of 18 km, which repeats along the course.
class COtherTable {
public:
    void Build(const SOtherParam& param, std::uint32_t seed);
    /// The last entry before the window's end, with its position counted from the area's start.
    std::optional<SOtherTableEntry> Lookup(float windowEnd, float areaStart, float density) const;
    std::span<const SOtherTableEntry> GetEntries() const { return m_entries; }

private:
    std::vector<SOtherTableEntry> m_entries;
};

}  // namespace rk
