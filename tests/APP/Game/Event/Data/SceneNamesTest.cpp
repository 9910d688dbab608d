/*
 * Looks up names by id and ids by name in the scene tables, and splits a StageTime entry into
 * stage and time. An unknown id gives a null name, and an unknown name gives -1.
 */
#include "APP/Game/Event/Data/SceneNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SceneNames::Table;

TEST(SceneNames, AnswersNamesAndIdsOfEachTable) {
    EXPECT_STREQ(SceneNames::GetName(Table::StageRoot, 12), "LOW_9");
    EXPECT_EQ(SceneNames::GetName(Table::Stage, 6), nullptr);
    EXPECT_EQ(SceneNames::GetName(Table::Stage, -1), nullptr);
    // Case counts in the search: only the capitals match.
    EXPECT_EQ(SceneNames::FindId(Table::StageDay, "night"), -1);
    EXPECT_EQ(SceneNames::FindId(Table::StageDay, "NIGHT"), 1);
    // 83 is the last area, so 84 must already give null.
    EXPECT_STREQ(SceneNames::GetName(Table::Area, 83), "EAreaId_Ground");
    EXPECT_EQ(SceneNames::GetName(Table::Area, 84), nullptr);
    EXPECT_EQ(SceneNames::FindId(Table::Area, "EAreaId_TkC1_In"), 43);
    EXPECT_EQ(SceneNames::GetName(Table::Car, 189), nullptr);
    EXPECT_EQ(SceneNames::FindId(Table::Stage, "STORY"), 5);
}

TEST(SceneNames, StageAndTimeEntriesGiveTheirStageAndTime) {
    // -7 is not an expected answer, so an output left unwritten would show.
    int stage = -7;
    int zero = -7;
    int time = -7;
    ASSERT_TRUE(SceneNames::GetStageTime(9, stage, zero, time));
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(time, 1);
    EXPECT_EQ(std::string(SceneNames::GetName(Table::StageTime, 9)), "名古屋エリア\t夜");
    // Set back so that the 3 from the good call cannot hide a write by the refused one.
    stage = -7;
    EXPECT_FALSE(SceneNames::GetStageTime(12, stage, zero, time));
    EXPECT_EQ(stage, -7);
}

}  // namespace
