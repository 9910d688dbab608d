// What the car viewer shows of a car's parts: one variant per part category, and the rules by which switching one part
// steps it and moves the parts that follow the aero kit. It only decides; the viewer hands the requests to the car
// display. Main thread only.
#pragma once

#include <array>
#include <vector>

namespace Mode {

/// Show or hide one part id of the car display. A hide names the category's first id.
struct PartRequest {
    int id = 0;
    bool isShown = false;
    int a = -1;  ///< A tyre's size, a wheel's type, the neon's kind; -1 when the part has none.
    int b = 0;   ///< A wheel's colour.
    bool operator==(const PartRequest&) const = default;
};

/// What a switch reads and changes beside the table.
struct PartSwitchState {
    enum Light : int { kHeadLight, kRightBlinker, kLeftBlinker, kRunningLight, kBrakeLight, kLightCount };

    int neonType = 0;  ///< 1 to 12 while the neon is shown.
    int wheelColor = 0;
    bool isOpeningShown = false;
    int aero = 0;  ///< The aero choice of the pages, 0 to 6.
    std::array<bool, kLightCount> lights{};
};

/// The answer of a switch: the requests in order, and whether the tyre positions must be read again.
struct PartSwitchResult {
    std::vector<PartRequest> requests;
    bool readsTires = false;
    bool appliesVinyl = false;  ///< The vinyl is set again after the switch.
};

class CarPartTable {
public:
    enum Category : int {
        kBody,
        kBodyLod,
        kGlass,
        kGlassLod,
        kInner,
        kDriver,
        kAero,
        kAeroLod,
        kBonnet,
        kBonnetLod,
        kMuffler,
        kMirror,
        kTrunk,
        kTrunkLod,
        kWing,
        kRollBar,
        kBonnetCover,
        kShadow,
        kMorph,
        kNeon,
        kNeonBase,
        kVinyl,
        kClose,
        kOpen,
        kTireFrontRight,
        kTireFrontLeft,
        kTireRearRight,
        kTireRearLeft,
        kWheelRight,
        kWheelRightLow,
        kWheelRightMid,
        kWheelRightHigh,
        kWheelLeft,
        kWheelLeftLow,
        kWheelLeftMid,
        kWheelLeftHigh,
        kBrakeFrontLeft,
        kBrakeFrontRight,
        kBrakeRearLeft,
        kBrakeRearRight,
        kBrakeGlowFront,
        kBrakeGlowFront2,
        kBrakeGlowRear,
        kBrakeGlowRear2,
        kHeadLight,
        kRightBlinker,
        kLeftBlinker,
        kRunningLight,
        kBrakeLight,
        kRearLight,
        kFillLight,
        kCategoryCount
    };

    struct CategoryRow {
        const char* name;
        int first;  ///< Part id of variant 0.
        int count;  ///< Consecutive ids.
    };

    static constexpr int kNone = -1;
    static constexpr int kPartIdEnd = 243;
    static constexpr int kWheelMax = 43;
    static constexpr int kNeonTypeMax = 12;
    static constexpr int kAeroKits = 7;  ///< An aero-linked category holds one block of this many per design.

    static constexpr std::array<CategoryRow, kCategoryCount> kCategories = {{
        {"BODY", 0, 2},   {"LOD", 2, 2},    {"GLSS", 4, 1},   {"LOD", 5, 1},     {"INNR", 6, 1},   {"DRVR", 7, 1},
        {"AERO", 8, 7},   {"LOD", 15, 7},   {"BNET", 22, 6},  {"LOD", 28, 6},    {"MUFF", 34, 14}, {"MIRR", 48, 3},
        {"TRNK", 51, 14}, {"LOD", 65, 14},  {"WING", 79, 13}, {"ROLL", 92, 6},   {"NCVR", 98, 7},  {"SHDW", 105, 1},
        {"MRPH", 106, 1}, {"NEON", 107, 1}, {"NE_B", 108, 1}, {"VNYL", 109, 49}, {"CLSE", 158, 7}, {"OPEN", 165, 7},
        {"TR_R", 172, 1}, {"TR_L", 173, 1}, {"TR_R", 174, 1}, {"TR_L", 175, 1},  {"WH_R", 176, 1}, {"W_RL", 177, 1},
        {"W_RM", 178, 1}, {"W_RH", 179, 1}, {"WH_L", 180, 1}, {"W_LL", 181, 1},  {"W_LM", 182, 1}, {"W_LH", 183, 1},
        {"B_FL", 184, 1}, {"B_FR", 185, 1}, {"B_RL", 186, 1}, {"B_RR", 187, 1},  {"B_EF", 188, 1}, {"B_EF", 189, 1},
        {"B_ER", 190, 1}, {"B_ER", 191, 1}, {"LGHT", 192, 7}, {"WNKR", 199, 7},  {"WNKL", 206, 7}, {"RUN", 213, 7},
        {"STOP", 220, 7}, {"S_RT", 227, 9}, {"F_IL", 236, 7},
    }};

    /// Every variant 0; a special car has no categories at all.
    void Reset(bool isSpecial);
    bool IsActive() const { return m_niActive != 0; }
    int GetActiveCount() const { return m_niActive; }

    int GetVariant(int category) const { return m_variants[category]; }
    void SetVariant(int category, int variant) { m_variants[category] = variant; }
    /// Of a whole run of categories, such as the four tyres.
    void SetVariants(int first, int last, int variant);
    int GetFirstId(int category) const { return m_firstIds[category]; }

    /// The category whose run holds the id; ids from the last category's first on belong to it.
    static int FindCategory(int id);
    /// The light switch that a part id drives, or kLightCount.
    static int FindLight(int id);

    /// Cycles or toggles one part, and moves what follows it.
    PartSwitchResult Switch(int id, PartSwitchState& state);

    /// Shows variant v of a category, or hides it for kNone.
    PartRequest Show(int category, int variant);

private:
    void FollowAero(int variant, PartSwitchResult& result);
    /// The rear part that a wing has: the aero's for the aero wings; none for the wings without one.
    static int RearForWing(int wing, int aero);

    std::array<int, kCategoryCount> m_variants{};
    std::array<int, kCategoryCount> m_firstIds{};
    int m_niActive = 0;
};

}  // namespace Mode
