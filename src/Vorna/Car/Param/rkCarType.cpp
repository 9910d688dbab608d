/*
 * Turns a table with one row per car type into hit outlines, characters and cameras that are
 * looked up by type number. The rows share a few body classes and characters, so changing one of
 * those changes every type that names it. The finished tables are built once, on first use, and
 * stay constant, which lets the traffic specs point into them. Each lookup passes its number
 * through LimitCarType before it indexes a table.
 */
#include "Vorna/Car/Param/rkCarType.h"

#include <algorithm>

namespace rk {
namespace {

/// Outer measurements, mm.
struct SBodyClass {
    // Half of it is both the reach of the hit outline and, negated, the odometer offset, so the
    // two agree.
    float fLength;
    float fWidth;
    // Goes into the hit shape alone; SetCar does not carry it over to SCarParam::fMass.
    float fMass;
    SCameraOffsets camera{};
};

// Every car that races for a result weighs the same in a collision.
constexpr SBodyClass kKei{3400.0f, 1480.0f, 1500.0f, {-300.0f, 100.0f, 100.0f}};
constexpr SBodyClass kSmall{4150.0f, 1680.0f, 1500.0f, {-100.0f, 0.0f, -30.0f}};
constexpr SBodyClass kCompact{4300.0f, 1740.0f, 1500.0f};
constexpr SBodyClass kCoupe{4500.0f, 1780.0f, 1500.0f};
constexpr SBodyClass kSaloon{4750.0f, 1820.0f, 1500.0f, {150.0f, 50.0f, 50.0f}};
constexpr SBodyClass kOffroad{4650.0f, 1800.0f, 2000.0f, {400.0f, 450.0f, 400.0f}};
constexpr SBodyClass kVan{4700.0f, 1720.0f, 2000.0f, {600.0f, 600.0f, 500.0f}};
constexpr SBodyClass kTruck{7000.0f, 2200.0f, 5000.0f, {2500.0f, 1700.0f, 1100.0f}};

// Raw steps. The vehicle builder divides them by 3 and adds the tuned part in proportion to the
// tune, except for balance, which it scales by a rule of its own.
struct SCharacter {
    SCarIncrements stock;
    SCarIncrements tuned;
};

// Each gains about as much as it gives away: top speed, power, suspension, grip, balance.
constexpr SCharacter kNeutral{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
// With a full handling tune the grip comes to 2 + 1 = 3, one whole step, while top speed stays at
// -1, a third of a step down.
constexpr SCharacter kAgile{{-1, 0, 2, 2, 2}, {0, -1, 1, 1, 1}};
constexpr SCharacter kPlanted{{-1, 2, 1, 1, -1}, {0, 1, 1, 1, 0}};
constexpr SCharacter kFast{{1, -1, 0, -1, 0}, {1, -1, 0, -1, 0}};
constexpr SCharacter kBrute{{0, 3, -2, -2, -2}, {1, 1, -1, -1, -1}};

struct SCarTypeRow {
    SBodyClass body;
    SCharacter character;
    EEngineClass eEngine;
    EDriveLayout eDrive;
};

using enum EEngineClass;
using enum EDriveLayout;

// A row's position is its type number and the names beside the rows are only remarks, so a row put
// in the middle renumbers every later type. Row 0 also serves numbers outside the table.
constexpr SCarTypeRow kCarTypeRows[] = {
    {kCoupe, kNeutral, Balanced, Rear},    // NONE
    {kCompact, kAgile, Peaky, Mid},        // 38RS
    {kCoupe, kAgile, Peaky, Mid},          // RSR
    {kCoupe, kBrute, Torquey, Mid},        // AVALANCHE
    {kCompact, kFast, Peaky, Mid},         // CTR
    {kCoupe, kAgile, Peaky, Mid},          // RGT
    {kCompact, kAgile, Balanced, Mid},     // RKCOUPE
    {kCoupe, kAgile, Peaky, Rear},         // SE3P
    {kCompact, kAgile, Peaky, Rear},       // FD3S
    {kCompact, kAgile, Peaky, Rear},       // FC3S
    {kSaloon, kFast, Torquey, Rear},       // JCESE
    {kSaloon, kPlanted, Balanced, All},    // GG3P
    {kSmall, kAgile, Balanced, Rear},      // NCEC
    {kCompact, kNeutral, Peaky, Rear},     // SA22C
    {kSmall, kAgile, Peaky, Rear},         // L10B
    {kCoupe, kPlanted, Torquey, All},      // CT9A_VIII
    {kCoupe, kPlanted, Torquey, All},      // CP9A_VI
    {kCompact, kPlanted, Torquey, All},    // CE9A
    {kCoupe, kBrute, Torquey, All},        // Z16A
    {kCoupe, kPlanted, Torquey, All},      // CT9A_IX
    {kCoupe, kPlanted, Torquey, All},      // CP9A_V
    {kCoupe, kPlanted, Torquey, All},      // CZ4A
    {kCoupe, kNeutral, Torquey, Rear},     // A187A
    {kCoupe, kPlanted, Balanced, All},     // BNR34
    {kSaloon, kFast, Balanced, All},       // BCNR33
    {kCoupe, kNeutral, Balanced, All},     // BNR32
    {kCompact, kNeutral, Torquey, Rear},   // Z34
    {kCompact, kNeutral, Torquey, Rear},   // Z33
    {kCompact, kFast, Balanced, Rear},     // Z32
    {kCoupe, kFast, Torquey, Rear},        // Z31
    {kSmall, kFast, Peaky, Rear},          // S30
    {kCoupe, kAgile, Balanced, Rear},      // S15
    {kCoupe, kAgile, Balanced, Rear},      // RPS13
    {kCompact, kNeutral, Peaky, Rear},     // KPGC10
    {kSaloon, kBrute, Torquey, All},       // R35
    {kSaloon, kNeutral, Balanced, Rear},   // CKV36
    {kSaloon, kFast, Torquey, Rear},       // KY51
    {kCoupe, kPlanted, Balanced, All},     // GDBC
    {kCompact, kAgile, Balanced, All},     // GC8
    {kSaloon, kPlanted, Balanced, All},    // BL5
    {kSaloon, kFast, Torquey, All},        // CXD
    {kCoupe, kPlanted, Balanced, All},     // GDBF
    {kCoupe, kPlanted, Balanced, All},     // GRB
    {kSaloon, kNeutral, Torquey, All},     // BM9
    {kCoupe, kFast, Torquey, Rear},        // JZA80
    {kCoupe, kFast, Torquey, Rear},        // JZA70
    {kSmall, kAgile, Balanced, Mid},       // SW20
    {kSaloon, kBrute, Torquey, Rear},      // JZX100
    {kSaloon, kBrute, Torquey, Rear},      // JZS161
    {kSaloon, kBrute, Torquey, Rear},      // UCF10
    {kSaloon, kNeutral, Balanced, Rear},   // GRS204
    {kSmall, kAgile, Peaky, Rear},         // AE86
    {kCoupe, kNeutral, Balanced, Rear},    // MA61
    {kSmall, kNeutral, Peaky, Rear},       // MF10
    {kSaloon, kBrute, Torquey, Rear},      // CAMARO
    {kCoupe, kBrute, Torquey, Rear},       // ZR1
    {kCoupe, kBrute, Torquey, Rear},       // C3
    {kCoupe, kNeutral, Balanced, Rear},    // RESERVED1
    {kCoupe, kNeutral, Balanced, Rear},    // RESERVED2
    {kCoupe, kNeutral, Balanced, Rear},    // RESERVED3
    {kVan, kBrute, Torquey, Rear},         // SELWABUS
    {kCoupe, kNeutral, Balanced, Rear},    // SEASIDE
    {kKei, kAgile, Peaky, Rear},           // RC2
    {kCompact, kNeutral, Balanced, Rear},  // NZE121
    {kOffroad, kPlanted, Torquey, All},    // V55W
    {kVan, kBrute, Torquey, Rear},         // KZH100G
    {kTruck, kBrute, Torquey, Rear},       // TRUCK
};
// Catches a missing or extra row, though not two that have changed places.
static_assert(std::size(kCarTypeRows) == kCarTypeCount);

/// The wheels of the traffic types.
constexpr STireDimension kTrafficTires[] = {
    {{640.0f, 287.5f, 1180.0f}, {640.0f, 287.5f, -1180.0f}, 5},
    {{740.0f, 287.5f, 1300.0f}, {730.0f, 287.5f, -1300.0f}, 5},
    {{750.0f, 388.5f, 1390.0f}, {750.0f, 388.5f, -1390.0f}, 6},
    {{725.0f, 357.5f, 1230.0f}, {715.0f, 357.5f, -1100.0f}, 6},
    {{880.0f, 375.5f, 2300.0f}, {840.0f, 375.5f, -1700.0f}, 6},
};

/// A box with its corners cut off, so that cars glance off walls and off each other.
SHitShape MakeShape(const SBodyClass& body) {
    // A body must be longer than 900 mm and wider than 600 mm, or the cut corners would meet or
    // cross.
    constexpr float kCornerLength = 450.0f;
    constexpr float kCornerWidth = 300.0f;
    const float end = body.fLength * 0.5f;
    const float side = body.fWidth * 0.5f;
    // Each Vec2 takes z before x. A coupe of 4500 by 1780 has end 2250 and side 890, so tip is z
    // 2250, x 590 and flank is z 1800, x 890.
    const Vec2 tip{end, side - kCornerWidth};
    const Vec2 flank{end - kCornerLength, side};
    // The other six corners mirror these two, listed in order round the outline. The radius
    // reaches the farther corner, about 2326 mm for that coupe, so the circle encloses the whole
    // box.
    return {
        .aVertex = {Vec2{tip.z, -tip.x}, tip, flank, Vec2{-flank.z, flank.x}, Vec2{-tip.z, tip.x}, -tip, -flank,
                    Vec2{flank.z, -flank.x}},
        .nVertexNum = kMaxHitVertices,
        .radius = std::max(Length(tip), Length(flank)),
        .fMass = body.fMass,
    };
}

std::array<SCarTypeInfo, kCarTypeCount> BuildCarTypes() {
    std::array<SCarTypeInfo, kCarTypeCount> types;
    std::ranges::transform(kCarTypeRows, types.begin(), [](const SCarTypeRow& row) {
        return SCarTypeInfo{MakeShape(row.body), row.character.stock, row.character.tuned,
                            row.eEngine,         row.eDrive,          row.body.camera};
    });
    return types;
}

std::array<SOtherSpec, std::size(kTrafficTires)> BuildOtherSpecs() {
    std::array<SOtherSpec, std::size(kTrafficTires)> specs;
    for (int i = 0; i < std::ssize(specs); ++i) {
        const int carType = kFirstTrafficCarType + i;
        // The shape pointer leads into the static table behind GetCarTypeInfo, which is never
        // rebuilt, so it stays valid.
        specs[i] = {carType, &GetCarTypeInfo(carType).shape, MakeCarDimension(kTrafficTires[i])};
    }
    return specs;
}

}  // namespace

const SCarTypeInfo& GetCarTypeInfo(int carType) {
    static const auto types = BuildCarTypes();
    return types[LimitCarType(carType)];
}

float GetOdoOffset(int carType) {
    // Reads the row itself, as SCarTypeInfo does not keep the length. A 4500 mm coupe gives -2250.
    return -0.5f * kCarTypeRows[LimitCarType(carType)].body.fLength;
}

const SOtherSpec& GetSpecialCarInfo(int carType) {
    static const auto specs = BuildOtherSpecs();
    // Type 64 gives index 2. A type below the traffic types, or a number that LimitCarType has
    // turned into 0, goes negative and is raised to 0. The top type, 66, needs the fifth row of
    // kTrafficTires, so types and rows must grow together.
    return specs[std::max(LimitCarType(carType) - kFirstTrafficCarType, 0)];
}

}  // namespace rk
