/*
 * Checks how an aura code, which packs two style values and a level into one integer, turns into
 * colours and a power, and how it is made from a total. Aura builds codes by hand, so the colour
 * and power tests do not depend on MakeAuraCode, and the last test compares the two. ExpectColor
 * does the comparing for the colour checks.
 */
#include <gtest/gtest.h>

#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"

namespace {

using namespace MenuAuraEffect;

/// The value of two style values, -4 to 4, at a level.
std::uint32_t Aura(int coolWild, int smoothRough, std::uint32_t level) {
    // The bias shifts the styles so that -4 to 4 are stored without a sign. A style of -5 can end
    // up below zero and wrap to high bits, which the out of range cases use.
    return (static_cast<std::uint32_t>(coolWild + kStyleBias) << kCoolWildShift) |
           (static_cast<std::uint32_t>(smoothRough + kStyleBias) << kSmoothRoughShift) | level;
}

// Alpha is compared exactly because it acts as a flag: 1 for a colour, 0 for none.
void ExpectColor(const qoColor& color, float r, float g, float b, float a) {
    EXPECT_NEAR(color.r, r, 1e-4f);
    EXPECT_NEAR(color.g, g, 1e-4f);
    EXPECT_NEAR(color.b, b, 1e-4f);
    EXPECT_EQ(color.a, a);
}

TEST(MenuAuraColor, TablesMixTheirControlColours) {
    // Background colours run to 255 and the other two tables to 1, so the neutral 51 is 0.2 * 255.
    ExpectColor(GetAuraColor(Aura(0, 0, 1), kBackground), 51.0f, 51.0f, 51.0f, 1.0f);
    ExpectColor(GetAuraColor(Aura(0, 0, 1), kModel), 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectColor(GetAuraColor(Aura(0, 0, 1), kBillboard), 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectColor(GetAuraColor(Aura(-3, -3, 1), kBackground), 0.0125f * 255, 0.3125f * 255, 0.3125f * 255, 1.0f);
    // The corners, and a point between two quadrants' controls.
    ExpectColor(GetAuraColor(Aura(-4, 4, 1), kBackground), 0.4f * 255, 0.4f * 255, 0.0f, 1.0f);
    ExpectColor(GetAuraColor(Aura(4, 4, 1), kBillboard), 1.0f, 0.65f, 0.0f, 1.0f);
    ExpectColor(GetAuraColor(Aura(4, -4, 1), kModel), 0.21f, 0.0f, 1.0f, 1.0f);
    ExpectColor(GetAuraColor(Aura(2, 0, 1), kModel), 1.0f, 0.655f, 1.0f, 1.0f);
    ExpectColor(GetAuraColor(Aura(0, 2, 1), kBillboard), 0.945f, 1.0f, 0.61f, 1.0f);
}

TEST(MenuAuraColor, ValuesOutOfRangeGiveNoColour) {
    const std::uint32_t none[] = {
        0,
        Aura(-5, 0, 1),
        Aura(5, 0, 1),
        (15u << kCoolWildShift) | (8u << kSmoothRoughShift),
        Aura(0, -5, 1),
        Aura(0, 5, 1),
    };
    for (const std::uint32_t aura : none) {
        ExpectColor(GetAuraColor(aura, kBackground), 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Table numbers outside the three known ones also give no colour.
    ExpectColor(GetAuraColor(Aura(0, 0, 1), 3), 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectColor(GetAuraColor(Aura(0, 0, 1), -1), 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(MenuAuraColor, PowerFollowsTheLevel) {
    // Levels 1 to 5 give level - 1; level 0 and those above 5 give -1.
    const int powers[] = {-1, 0, 1, 2, 3, 4, -1, -1};
    for (std::uint32_t level = 0; level < 8; ++level) {
        EXPECT_EQ(GetAuraPower(Aura(1, -1, level)), powers[level]) << level;
    }
}

TEST(MenuAuraColor, CodesPackTheStyleAndTheLevelOfTheTotal) {
    // 1089 is 1024 + 64 + 1: the bias in each of the two style fields, then level 1.
    EXPECT_EQ(MakeAuraCode(0, 0, 5000), 1089u);
    // Level 1 starts at 5000 itself, but the later levels start one above their limit: 10000 is
    // still level 1 and 10001 is level 2.
    const std::pair<std::uint32_t, std::uint32_t> levels[] = {
        {0, 0},     {4999, 0},   {5000, 1},   {10000, 1},  {10001, 2},  {30000, 2},
        {30001, 3}, {100000, 3}, {100001, 4}, {500000, 4}, {500001, 5}, {0xFFFFFFFF, 5},
    };
    for (const auto& [total, level] : levels) {
        EXPECT_EQ(MakeAuraCode(0, 0, total) & kLevelMask, level) << total;
    }
    const std::uint32_t wild = MakeAuraCode(4, -3, 200000);
    EXPECT_EQ(wild, Aura(4, -3, 4));
    EXPECT_EQ(GetAuraPower(wild), 3);
    // Level 5 gives the same corner colour as level 1 did above, so the level does not tint it.
    ExpectColor(GetAuraColor(MakeAuraCode(-4, 4, 600000), kBackground), 0.4f * 255, 0.4f * 255, 0.0f, 1.0f);
}

}  // namespace
