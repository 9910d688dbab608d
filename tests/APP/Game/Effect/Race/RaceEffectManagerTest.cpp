/*
 * Checks the single race effect manager: which arrow models it picks for a junction, where it
 * places them, how it finds a model by name, and what its static calls answer while it does not
 * exist. The fixture creates it over an opened course and ends it before the course is closed. A
 * model index of 0 stands for nothing shown.
 */
#include <gtest/gtest.h>

#include "APP/Game/Effect/Race/RaceEffectManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace {

using Game::RaceEffectManager;

/// The starter data's selector arrows of the default stage, by night.
class RaceEffectManagerTest : public test::CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        Mode::GameInfo::GetInstance().SetNight(true);
        ASSERT_TRUE(RaceEffectManager::Initialize());
        EXPECT_FALSE(RaceEffectManager::IsLoading());
    }

    void TearDown() override {
        RaceEffectManager::Finalize();
        EXPECT_EQ(RaceEffectManager::GetInstance(), nullptr);
        CourseFixture::TearDown();
    }

    static RaceEffectManager& Manager() { return *RaceEffectManager::GetInstance(); }

    static std::uint32_t Model(const char* name) {
        const std::optional<int> found = Manager().FindModel(name);
        return found ? RaceEffectManager::GetModelIndex(*found) : 0;
    }
};

TEST_F(RaceEffectManagerTest, TheSelectorShowsWhichBranchCurvesAndAMissingJunctionShowsNone) {
    ASSERT_EQ(Manager().GetModelCount(), 8);
    const qoVector3 anchor{100, 0, 100};
    const qoVector3 aim{100, 0, 300};
    Manager().SetJunctionSelector(1, &anchor, &aim, &anchor);
    EXPECT_EQ(Manager().GetSelectorModel(0), Model("JctSelector_N_Str_Left"));
    EXPECT_EQ(Manager().GetSelectorModel(1), Model("JctSelector_N_Crv_Right"));
    // An unknown name gives 0 and so does an empty sign, so the equalities above could hold with
    // nothing shown; this rules that out for the first sign.
    EXPECT_NE(Manager().GetSelectorModel(0), 0u);

    // Along +z the arrows, which point along x, turn a quarter the negative way, and grow with the distance.
    const qoMatrix& placement = Manager().GetSelectorMatrix();
    // The aim lies 200 units from the anchor, which gives size 2. The quarter turn moves it from
    // m[0][0] to m[0][2].
    EXPECT_NEAR(placement.m[0][2], 2.0f, 1e-3f);
    EXPECT_NEAR(placement.m[0][0], 0.0f, 1e-3f);
    EXPECT_NEAR(placement.m[3][0], 100.0f, 1e-3f);

    Manager().SetJunctionSelector(RaceEffectManager::kNoJunction, nullptr, nullptr, nullptr);
    EXPECT_EQ(Manager().GetSelectorModel(0), 0u);
    Manager().SetJunctionSelector(0, &anchor, &aim, nullptr);
    EXPECT_EQ(Manager().GetSelectorModel(1), 0u) << "a missing point shows none";
    Manager().SetJunctionSelector(0, &anchor, &anchor, &anchor);
    EXPECT_NE(Manager().GetSelectorModel(1), 0u) << "a junction of one point keeps its models, at no size";
    // Anchor and aim coincide, so there is no direction, and dividing by the distance would give
    // NaN.
    EXPECT_TRUE(std::isfinite(Manager().GetSelectorMatrix().m[0][0]));
}

TEST_F(RaceEffectManagerTest, ANameFindsTheFirstModelThatBeginsItAndSignsWithoutModelsStayEmpty) {
    // The text may run on after a model's whole name, but a text that stops short of it, as in the
    // next check, finds nothing.
    EXPECT_EQ(Model("JctSelector_D_Crv_Left and more"), Model("JctSelector_D_Crv_Left"));
    EXPECT_FALSE(Manager().FindModel("JctSelector_D_Crv").has_value());
    RaceEffectManager::SetGuide("Shibuya", std::nullopt);
    EXPECT_EQ(Manager().GetGuideModel(0), 0u);
    EXPECT_FALSE(Manager().IsDrawEnabled());
    EXPECT_TRUE(RaceEffectManager::SetDrawEnable(1));
    EXPECT_TRUE(Manager().IsDrawEnabled());
}

// Uses no fixture, so nothing has been initialised.
TEST(RaceEffectManagerAbsentTest, WithoutTheManagerEveryCallAnswersItsDefault) {
    EXPECT_FALSE(RaceEffectManager::SetDrawEnable(1));
    EXPECT_FALSE(RaceEffectManager::IsLoading());
    RaceEffectManager::SetGuide("a", "b");
    RaceEffectManager::Draw();
    RaceEffectManager::Finalize();
    EXPECT_EQ(RaceEffectManager::GetInstance(), nullptr);
}

}  // namespace
