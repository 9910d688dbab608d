/*
 * Draws the loop of random cars from a seed and finds the entry that a moving window has reached.
 * Build spaces, numbers and thins the entries once; Lookup then serves the whole course, because
 * the loop repeats. The entries stay sorted by position, which the binary search relies on.
 */
#include "Vorna/Traffic/rkOtherTable.h"

#include <algorithm>

#include "Vorna/Base/rkRandom.h"

namespace rk {
namespace {

constexpr float kLoopLength = 18000000.0f;

// Takes the mean gap in mm on roads of two, three and four lanes and gives cars per mm. A single
// lane gets 0, so practically no entry passes Lookup's acceptance test there.
constexpr std::array<float, kLaneCount> Spacings(float twoLanes, float threeLanes, float fourLanes) {
    return {0.0f, 1.0f / twoLanes, 1.0f / threeLanes, 1.0f / fourLanes};
}

constexpr auto kSparse = Spacings(800000.0f, 240000.0f, 240000.0f);
constexpr auto kRacing = Spacings(500000.0f, 280000.0f, 250000.0f);

constexpr SOtherParam kPresets[kOtherPresetNum] = {
    {true, Spacings(350000.0f, 200000.0f, 180000.0f), 4e-6f, 1e-5f, 27777.8f, 1.0f, 0.001f, false},
    {false, kSparse, 1.0f / 350000.0f, 1e-5f, 33333.3f, 0.0f, 0.01f, false},
    {false, kSparse, 1.0f / 350000.0f, 1e-5f, 33333.3f, 1.0f, 0.83f, false},
    {false, kSparse, 1.0f / 350000.0f, 1e-5f, 16666.7f, 1.0f, 0.82f, false},
    {false, kSparse, 1.0f / 350000.0f, 1e-5f, 33333.3f, 0.67f, 0.84f, false},
    {true, kRacing, 1.0f / 330000.0f, 1.0f / 180000.0f, 27777.8f, 1.0f, 0.85f, false},
    {true, kRacing, 1.0f / 350000.0f, 1.0f / 180000.0f, 27777.8f, 1.0f, 0.84f, true},
    {true, Spacings(500000.0f, 240000.0f, 240000.0f), 1.0f / 150000.0f, 1.0f / 90000.0f, 20833.3f, 1.0f, 0.95f, false},
};

int PickCarType(const SOtherParam& param, float number) {
    float sum = 0.0f;
    for (int i = 0; i < kTrafficTypeNum - 1; ++i) {
        sum += param.afTypeWeight[i];
        if (sum > number) {
            return kFirstTrafficCarType + i;
        }
    }
    // Takes whatever the other weights leave, so its own weight is not read and a sum that rounds
    // below 1 still yields a type.
    return kLastTrafficCarType;
}

/// The order of the draws is shared with the other cabinets.
std::vector<SOtherTableEntry> DrawEntries(const SOtherParam& param, std::uint32_t seed) {
    constexpr float kMeanCount = 450.0f;
    constexpr float kCountSpread = 0.015f;
    constexpr float kFirstPosition = 0.001f;
    constexpr float kJustBelowOne = 0.999f;

    CRandom random(seed);
    std::vector<SOtherTableEntry> entries(
        static_cast<int>(((2.0f * random.Uniform() - 1.0f) * kCountSpread + 1.0f) * kMeanCount));
    float position = kFirstPosition;
    for (int serial = 0; SOtherTableEntry & entry : entries) {
        position += random.Uniform() + param.fGapRegularity;
        entry.fPosition = position;
        entry.nSerial = serial++;
        entry.fCurvature = random.Uniform();
        entry.fAcceptance = random.Uniform();
        entry.eCarType = PickCarType(param, random.Uniform());
        entry.nLane = static_cast<int>(random.Uniform() * kJustBelowOne * kLaneCount);
    }
    for (SOtherTableEntry& entry : entries) {
        // Scales the arbitrary units to mm, with the last entry landing on the loop's end.
        entry.fPosition *= kLoopLength / position;
    }
    return entries;
}

}  // namespace

const SOtherParam& GetOtherPreset(int preset) {
    return kPresets[std::clamp(preset, 0, kOtherPresetNum - 1)];
}

void COtherTable::Build(const SOtherParam& param, std::uint32_t seed) {
    constexpr float kLeastGapInLane = 27000.0f;
    m_entries.clear();
    if (!param.bTable) {
        return;
    }
    std::array<float, kLaneCount> lastInLane{};
    for (const SOtherTableEntry& entry : DrawEntries(param, seed)) {
        // Starting each lane at 0 also keeps 27 m free across the loop's seam. Dropped entries
        // leave holes in the serials, but the order stays sorted.
        if (entry.fPosition - lastInLane[entry.nLane] >= kLeastGapInLane) {
            lastInLane[entry.nLane] = entry.fPosition;
            m_entries.push_back(entry);
        }
    }
}

std::optional<SOtherTableEntry> COtherTable::Lookup(float windowEnd, float areaStart, float density) const {
    constexpr float kLaneSpacing = 160000.0f;  // Of the table's entries in any one lane.
    if (m_entries.empty()) {
        return std::nullopt;
    }
    const float end = std::max(windowEnd, 0.0f);
    const float inLoop = std::fmod(end, kLoopLength);
    const auto after = std::ranges::lower_bound(m_entries, inLoop, {}, &SOtherTableEntry::fPosition);
    // With no entry to step back to, the first one is returned although it is not behind the
    // window's end; the caller checks the position.
    SOtherTableEntry entry = after == m_entries.begin() ? *after : *std::prev(after);
    if (entry.fAcceptance > density * kLaneSpacing) {
        return std::nullopt;
    }
    // Goes from loop to course to area: end 40000000 is 4000000 into the loop, so an entry at
    // 3990000 with the area starting at 39000000 gives 36000000 + 3990000 - 39000000 = 990000.
    entry.fPosition = (end - inLoop) + entry.fPosition - areaStart;
    return entry;
}

}  // namespace rk
