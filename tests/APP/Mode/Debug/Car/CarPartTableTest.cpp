/*
 * Checks how switching a part id moves the variants held by CarPartTable, and which requests and
 * flags come back for the display. The id picks the category and the table holds the variant now
 * shown, so the same id passed again steps on to the next one. PartSwitchState goes along from
 * call to call and carries the neon type, the lights, the aero and the opening. Tests place a
 * start with SetVariant before they switch, because the result depends on where the category
 * stood.
 */
#include "APP/Mode/Debug/Car/CarPartTable.h"

#include <gtest/gtest.h>

namespace {

using Mode::CarPartTable;
using Mode::PartRequest;
using Mode::PartSwitchState;

/// The variant that the category shows after each of several switches of one id, kNone for hidden.
std::vector<int> Switches(CarPartTable& table, PartSwitchState& state, int id, int category, int count) {
    std::vector<int> shown;
    for (int time = 0; time < count; ++time) {
        table.Switch(id, state);
        shown.push_back(table.GetVariant(category));
    }
    return shown;
}

class CarPartTableTest : public ::testing::Test {
protected:
    void SetUp() override { m_table.Reset(false); }

    CarPartTable m_table;
    PartSwitchState m_state;
};

TEST_F(CarPartTableTest, EveryIdBelongsToTheRunThatHoldsIt) {
    for (int category = 0; category < CarPartTable::kCategoryCount; ++category) {
        const CarPartTable::CategoryRow& row = CarPartTable::kCategories[category];
        // The last category has no next row, so kPartIdEnd closes it. The runs must therefore
        // follow one another in ascending order with no gap or overlap, or the sum of first and
        // count misses the end.
        const int end = category + 1 < CarPartTable::kCategoryCount ? CarPartTable::kCategories[category + 1].first
                                                                    : CarPartTable::kPartIdEnd;
        EXPECT_EQ(row.first + row.count, end) << row.name;
        for (int id = row.first; id < end; ++id) {
            EXPECT_EQ(CarPartTable::FindCategory(id), category) << id;
        }
    }
}

TEST_F(CarPartTableTest, PlainCategoriesStepThroughTheirIdsAndThenHide) {
    constexpr int N = CarPartTable::kNone;
    // Starting hidden makes the first switch show variant 0. Six variants, the hidden state and
    // variant 0 again then make up the eight results.
    m_table.SetVariant(CarPartTable::kBonnet, N);
    EXPECT_EQ(Switches(m_table, m_state, 22, CarPartTable::kBonnet, 8), (std::vector<int>{0, 1, 2, 3, 4, 5, N, 0}));
    // Variant 0 is showing by now, so this switch asks for variant 1, which is id 22 + 1 = 23.
    const Mode::PartSwitchResult shown = m_table.Switch(22, m_state);
    EXPECT_EQ(shown.requests, (std::vector<PartRequest>{{.id = 23, .isShown = true}}));
    EXPECT_TRUE(shown.appliesVinyl);

    // The start is set on the right wheel but the switch names a left one, so the step is counted
    // from the right wheel's variant: 42 gives 43.
    m_table.SetVariant(CarPartTable::kWheelRight, 42);
    EXPECT_EQ(Switches(m_table, m_state, 180, CarPartTable::kWheelLeft, 3), (std::vector<int>{43, N, 0}));
    EXPECT_EQ(m_table.GetVariant(CarPartTable::kWheelRightHigh), 0) << "every wheel category takes the wheel";
}

TEST_F(CarPartTableTest, TheAeroKitCarriesItsPartsAlong) {
    m_table.SetVariant(CarPartTable::kAero, 2);
    m_table.SetVariant(CarPartTable::kMuffler, CarPartTable::kNone);
    m_table.Switch(34, m_state);
    EXPECT_EQ(m_table.GetVariant(CarPartTable::kMuffler), 2);
    m_table.Switch(34, m_state);
    EXPECT_EQ(m_table.GetVariant(CarPartTable::kMuffler), 9) << "the aero's second design, id 43";
    m_table.Switch(34, m_state);
    EXPECT_EQ(m_table.GetVariant(CarPartTable::kMuffler), CarPartTable::kNone);

    // With seven vinyls to a block, 16 lies in block 2 (14 to 20). The new aero 4 picks the place
    // inside that block, 14 + 4 = 18, whatever place the old vinyl had.
    m_table.SetVariant(CarPartTable::kVinyl, 16);
    m_table.SetVariant(CarPartTable::kAero, 3);
    const Mode::PartSwitchResult result = m_table.Switch(8, m_state);
    EXPECT_EQ(m_table.GetVariant(CarPartTable::kAero), 4);
    EXPECT_EQ(m_table.GetVariant(CarPartTable::kVinyl), 18) << "block 2 of the vinyls, in aero 4";
    EXPECT_EQ(m_state.aero, 4);
    EXPECT_TRUE(result.readsTires);
}

TEST_F(CarPartTableTest, WingsRunThroughTheAerosOwnAndTheRestWithTheirRearParts) {
    constexpr int N = CarPartTable::kNone;
    m_table.SetVariant(CarPartTable::kAero, 1);
    m_table.SetVariant(CarPartTable::kWing, N);
    // Wing, and then the rear part that goes with it.
    const std::vector<std::pair<int, int>> expected = {{1, 1},  {7, N},  {8, N},  {9, 7},
                                                       {10, N}, {11, N}, {12, 8}, {N, 1}};
    for (const auto& [wing, rear] : expected) {
        m_table.Switch(79, m_state);
        EXPECT_EQ(m_table.GetVariant(CarPartTable::kWing), wing);
        EXPECT_EQ(m_table.GetVariant(CarPartTable::kRearLight), rear) << "behind wing " << wing;
    }
}

TEST_F(CarPartTableTest, SwitchesOfTheirOwnKindAndTheLights) {
    // Neon has one id for its types, so the type travels in the request's field a. One switch
    // beyond kNeonTypeMax hides it and sets the type back to 0.
    for (int type = 1; type <= CarPartTable::kNeonTypeMax; ++type) {
        const Mode::PartSwitchResult result = m_table.Switch(107, m_state);
        ASSERT_EQ(result.requests, (std::vector<PartRequest>{{.id = 107, .isShown = true, .a = type}}));
    }
    EXPECT_FALSE(m_table.Switch(107, m_state).requests[0].isShown);
    EXPECT_EQ(m_state.neonType, 0);

    m_table.SetVariant(CarPartTable::kRightBlinker, CarPartTable::kNone);
    m_table.Switch(200, m_state);
    EXPECT_TRUE(m_state.lights[PartSwitchState::kRightBlinker]);
    m_table.Switch(200, m_state);
    EXPECT_FALSE(m_state.lights[PartSwitchState::kRightBlinker]);

    m_table.SetVariant(CarPartTable::kOpen, CarPartTable::kNone);
    const Mode::PartSwitchResult opened = m_table.Switch(165, m_state);
    EXPECT_TRUE(m_state.isOpeningShown);
    EXPECT_EQ(opened.requests.back(), (PartRequest{.id = 158, .isShown = true})) << "the closed parts go with it";
}

}  // namespace
