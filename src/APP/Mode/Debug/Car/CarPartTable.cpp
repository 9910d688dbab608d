/*
 * Remembers which variant of each part category is shown and turns a part id into the show and
 * hide requests that move it one step on. Reset gives the starting variants; Switch then picks the
 * group or category of the id, updates m_variants and the caller's state, and collects the
 * requests. Nothing here touches the display, so the caller must carry the requests out, or the
 * table and the visible car drift apart. A newly shown aero kit also passes through FollowAero,
 * which pulls the other shown parts along.
 */
#include "APP/Mode/Debug/Car/CarPartTable.h"

#include <algorithm>

namespace Mode {
namespace {

constexpr int kTireFirstId = 172;
constexpr int kTireLastId = 175;
constexpr int kWheelFirstId = 176;
constexpr int kWheelLastId = 183;
constexpr int kBrakeFirstId = 184;
constexpr int kBrakeLastId = 191;
constexpr int kNeonId = 107;
constexpr int kTireVariantMax = 1;
/// Past the aero wings come the five wings of their own, 7 to 11, and the big one, 12.
constexpr int kLastAeroWing = 6;
constexpr int kOwnRearWing = 9;  ///< Has a rear part of its own, S_RT 7.
constexpr int kBigWing = 12;     ///< Has S_RT 8.
constexpr int kOwnRearPart = 7;
constexpr int kBigRearPart = 8;
constexpr int kLastVinylBlockStart = 41;

struct LightRange {
    int first;
    int last;
    int light;
};
constexpr LightRange kLightRanges[] = {
    {192, 198, PartSwitchState::kHeadLight},   {199, 205, PartSwitchState::kRightBlinker},
    {206, 212, PartSwitchState::kLeftBlinker}, {213, 219, PartSwitchState::kRunningLight},
    {220, 242, PartSwitchState::kBrakeLight},
};

bool IsAeroWing(int wing) {
    return wing >= 0 && wing <= kLastAeroWing;
}

/// A muffler or a trunk: the aero's own, then the aero's second design, then none.
int NextAeroPair(int variant, int aero) {
    if (variant == CarPartTable::kNone) {
        return aero;
    }
    // With aero 2 the cycle runs 2, 2 + kAeroKits, none and back to 2. Any variant above 6 counts
    // as the second design.
    return variant <= kLastAeroWing ? aero + CarPartTable::kAeroKits : CarPartTable::kNone;
}

}  // namespace

void CarPartTable::Reset(bool isSpecial) {
    // 0 is the first variant, not the hidden state, so each category counts as shown after a
    // reset.
    m_variants.fill(0);
    m_niActive = isSpecial ? 0 : kCategoryCount;
    for (int category = 0; category < kCategoryCount; ++category) {
        m_firstIds[category] = isSpecial ? 0 : kCategories[category].first;
    }
}

void CarPartTable::SetVariants(int first, int last, int variant) {
    // last is inclusive, hence the + 1 for the end of std::fill. The categories from first to last
    // must be adjacent in the enumeration.
    std::fill(m_variants.begin() + first, m_variants.begin() + last + 1, variant);
}

// Searches from the back for the last category that starts at or below the id, which needs
// kCategories sorted by ascending first id. An id below all of them falls to category 0.
int CarPartTable::FindCategory(int id) {
    for (int category = kCategoryCount - 1; category >= 0; --category) {
        if (id >= kCategories[category].first) {
            return category;
        }
    }
    return 0;
}

// Both ends of a range belong to it: 198 is still a headlight and 199 already a right blinker.
// kLightCount means that the id is no light.
int CarPartTable::FindLight(int id) {
    for (const LightRange& range : kLightRanges) {
        if (id >= range.first && id <= range.last) {
            return range.light;
        }
    }
    return PartSwitchState::kLightCount;
}

// Records the variant and builds the matching request in one go, which keeps the two in step. A
// hidden category is addressed by its first id, whatever variant was shown before.
PartRequest CarPartTable::Show(int category, int variant) {
    m_variants[category] = variant;
    if (variant == kNone) {
        return {.id = kCategories[category].first, .isShown = false};
    }
    return {.id = kCategories[category].first + variant, .isShown = true};
}

// Wings 0 to 6 give the aero's rear part, 9 gives 7 and 12 gives 8; for 7, 8, 10 and 11 there is
// none.
int CarPartTable::RearForWing(int wing, int aero) {
    if (IsAeroWing(wing)) {
        return aero;
    }
    if (wing == kOwnRearWing) {
        return kOwnRearPart;
    }
    return wing == kBigWing ? kBigRearPart : kNone;
}

void CarPartTable::FollowAero(int r, PartSwitchResult& result) {
    // Changes only what is shown, so a part that was switched off stays off when the aero changes.
    const auto follow = [&](int category, int variant) {
        if (m_variants[category] != kNone) {
            result.requests.push_back(Show(category, variant));
        }
    };
    if (m_variants[kMuffler] != kNone) {
        follow(kMuffler, m_variants[kMuffler] > kLastAeroWing ? r + kAeroKits : r);
    }
    // The trunk's own entry decides for its LOD too, because Switch leaves 0 in the partner's
    // entry when it hides the pair. The trunk must go first: the LOD then copies its new variant.
    if (m_variants[kTrunk] != kNone) {
        follow(kTrunk, m_variants[kTrunk] > kLastAeroWing ? r + kAeroKits : r);
        follow(kTrunkLod, m_variants[kTrunk]);
    }
    if (m_variants[kVinyl] != kNone) {
        // The integer division keeps the vinyl's block and only exchanges the kit within it. If
        // kAeroKits is 7, vinyl 16 with r 4 becomes 14 + 4 = 18.
        follow(kVinyl, m_variants[kVinyl] / kAeroKits * kAeroKits + r);
    }
    if (IsAeroWing(m_variants[kWing])) {
        follow(kWing, r);
    }
    for (const int category : {int{kBonnetCover}, int{kOpen}, int{kClose}, int{kHeadLight}, int{kRightBlinker},
                               int{kLeftBlinker}, int{kRunningLight}, int{kBrakeLight}}) {
        follow(category, r);
    }
    const int wing = m_variants[kWing];
    if (IsAeroWing(wing)) {
        result.requests.push_back(Show(kRearLight, m_variants[kAero]));
    } else if (wing != kBigWing - 1 && wing != kBigWing) {  // The two biggest wings keep their rear parts.
        result.requests.push_back(Show(kRearLight, kNone));
    }
}

PartSwitchResult CarPartTable::Switch(int id, PartSwitchState& state) {
    PartSwitchResult result;
    // Tires, wheels and brakes each span several categories that change as one set, so any id of
    // the range has the same effect and one request with the first id stands for all.
    if (id >= kTireFirstId && id <= kTireLastId) {
        int tire = m_variants[kTireFrontRight] + 1;
        // The cycle is 0, 1, none. The same increment leads out of the hidden state, which relies
        // on kNone lying one below variant 0.
        tire = tire > kTireVariantMax ? kNone : tire;
        SetVariants(kTireFrontRight, kTireRearLeft, tire);
        result.requests.push_back({.id = kTireFirstId, .isShown = tire != kNone, .a = tire});
        result.readsTires = true;
        return result;
    }
    if (id >= kWheelFirstId && id <= kWheelLastId) {
        int wheel = m_variants[kWheelRight] + 1;
        wheel = wheel > kWheelMax ? kNone : wheel;
        SetVariants(kWheelRight, kWheelLeftHigh, wheel);
        result.requests.push_back({.id = kWheelFirstId, .isShown = wheel != kNone, .a = wheel, .b = state.wheelColor});
        result.readsTires = true;
        return result;
    }
    if (id >= kBrakeFirstId && id <= kBrakeLastId) {
        const int brake = m_variants[kBrakeFrontLeft] == 0 ? kNone : 0;
        SetVariants(kBrakeFrontLeft, kBrakeGlowRear2, brake);
        result.requests.push_back({.id = kBrakeFirstId, .isShown = brake != kNone});
        return result;
    }
    if (id == kNeonId) {
        const bool wasShown = m_variants[kNeon] == 0;
        // The type advances before the test, so the neon goes off after kNeonTypeMax. Hiding
        // stores type 0, and the next press therefore shows type 1.
        ++state.neonType;
        if (wasShown && state.neonType > kNeonTypeMax) {
            state.neonType = 0;
            SetVariants(kNeon, kNeonBase, kNone);
            result.requests.push_back({.id = kNeonId, .isShown = false});
        } else {
            SetVariants(kNeon, kNeonBase, 0);
            result.requests.push_back({.id = kNeonId, .isShown = true, .a = state.neonType});
        }
        return result;
    }

    const int category = FindCategory(id);
    // Read before the switch: the cases below fit the part to the kit that is on the car now.
    const int aero = m_variants[kAero];
    const int variant = m_variants[category];
    switch (category) {
    // The aero wings count as a single step. With aero 3 the cycle is 3, 7, 8, 9, 10, 11, 12, none
    // and back to 3.
    case kWing: {
        int wing = kNone;
        if (variant == kNone) {
            wing = aero;
        } else if (variant <= kLastAeroWing) {
            wing = kLastAeroWing + 1;
        } else if (variant < kBigWing) {
            wing = variant + 1;
        }
        result.requests.push_back(Show(kWing, wing));
        // Without a wing the aero's own rear part comes back.
        const int rear = wing == kNone ? aero : RearForWing(wing, aero);
        if (rear != kNone || wing != kNone) {
            result.requests.push_back(Show(kRearLight, rear));
        }
        break;
    }
    case kMuffler:
        result.requests.push_back(Show(kMuffler, NextAeroPair(variant, aero)));
        break;
    case kTrunk:
    case kTrunkLod: {
        const int next = NextAeroPair(variant, aero);
        const int other = category == kTrunk ? kTrunkLod : kTrunk;
        result.requests.push_back(Show(category, next));
        // Written by hand instead of through Show, which would store kNone: the partner's entry
        // becomes 0 when the pair is hidden, though its request still hides it.
        m_variants[other] = next == kNone ? 0 : next;
        result.requests.push_back(
            {.id = kCategories[other].first + (next == kNone ? 0 : next), .isShown = next != kNone});
        break;
    }
    case kVinyl: {
        int vinyl = kNone;
        if (variant == kNone) {
            // Each press moves to the same kit in the next block, and past variant 41 the vinyl
            // goes off. If kAeroKits is 7, aero 2 gives 2, 9, 16 and so on up to 44, then none.
            vinyl = aero;
        } else if (variant <= kLastVinylBlockStart) {
            vinyl = (variant / kAeroKits + 1) * kAeroKits + aero;
        }
        result.requests.push_back(Show(kVinyl, vinyl));
        break;
    }
    case kBonnetCover:
    case kOpen:
    case kHeadLight:
    case kRightBlinker:
    case kLeftBlinker:
    case kRunningLight:
    case kBrakeLight:
    case kRearLight:
    case kFillLight:
        if (category == kRearLight && variant == kNone) {
            // Only a wing that has a rear part brings it back.
            if (const int rear = RearForWing(m_variants[kWing], aero); rear != kNone) {
                result.requests.push_back(Show(kRearLight, rear));
            }
        } else {
            result.requests.push_back(Show(category, variant == kNone ? aero : kNone));
        }
        if (category == kOpen) {
            state.isOpeningShown = m_variants[kOpen] != kNone;
            result.requests.push_back(Show(kClose, state.isOpeningShown ? aero : 0));
        }
        break;
    default: {
        // Runs through 0 to count - 1, then hides the part, then starts again at 0.
        int next = variant + 1;
        if (variant != kNone && next >= kCategories[category].count) {
            next = kNone;
        }
        result.requests.push_back(Show(category, next));
        break;
    }
    }

    // Tested after the switch, so the new variant is passed on; hiding the aero leaves the other
    // parts as they are. For kAeroLod the parts follow the LOD's variant, while state.aero still
    // comes from kAero.
    if ((category == kAero || category == kAeroLod) && m_variants[category] != kNone) {
        FollowAero(m_variants[category], result);
        state.aero = m_variants[kAero];
        result.readsTires = true;
    }
    result.appliesVinyl = true;
    // Has to come after the switch, since it copies whether the light is shown now.
    if (const int light = FindLight(id); light != PartSwitchState::kLightCount) {
        state.lights[light] = m_variants[category] != kNone;
    }
    return result;
}

}  // namespace Mode
