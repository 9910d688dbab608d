/*
 * Runs the single attract panels without the screen around them and checks how long they show,
 * which end flag they raise and what they write. The panels put their words into one shared text
 * table under fixed keys, and the tests read them back from there with GetMenuLayoutText. That
 * text outlives the panel that wrote it, so Reset has to clear it. Their content comes from
 * MenuAttractInfo, which must be updated before a panel is built; with nothing received it holds
 * defaults.
 */
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Attract/MenuLayoutPlayers.h"
#include "APP/Layout/Attract/MenuLayoutRanking.h"
#include "APP/Layout/Attract/MenuLayoutShopCrown.h"
#include "APP/Layout/Attract/MenuLayoutTeamList.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "common/Clock.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using Mode::MenuAttractInfo;

class AttractPanels : public test::SystemFixture {
protected:
    AttractPanels() {
        Mode::GameInfo::Initialize(clock);
        InitMenuLayoutText();
    }
    ~AttractPanels() override {
        MenuAttractInfo::Destroy();
        Mode::GameInfo::Finalize();
    }

    /// Frames of the display step until `ended` holds.
    template <class Panel>
    static int FramesUntil(Panel& panel, const std::function<bool()>& ended) {
        panel.Go(5);
        // The count starts at 1, so the result is the number of updates made. The limit turns a
        // panel that never ends into -1 and keeps the test from hanging.
        for (int frame = 1; frame < 2000; ++frame) {
            panel.Update();
            if (ended()) {
                return frame;
            }
        }
        return -1;
    }

    common::ManualClock clock;
};

TEST_F(AttractPanels, ATeamIsShownForItsSecondsAndSaysWhetherMoreFollow) {
    MenuAttractInfo::UpdateTeamListInfo();  // Offline: the default teams.
    // Slot 3 has one more team after it and slot 4 is the last, which decides between the two end
    // flags.
    for (const auto& [slot, more] : {std::pair(3, true), {4, false}}) {
        MenuLayoutTeamList panel;
        panel.Reset();
        panel.Build(slot, 7);
        // The display step ends in its 421st frame, and the end step raises the flag in the next.
        EXPECT_EQ(FramesUntil(panel, [&] { return panel.IsEndNext() || panel.IsEndLast(); }), 7 * 60 + 2);
        EXPECT_EQ(panel.IsEndNext(), more) << slot;
        EXPECT_EQ(panel.IsEndLast(), !more) << slot;
    }
    MenuLayoutTeamList panel;
    panel.Build(1, 7);
    EXPECT_STREQ(GetMenuLayoutText("_sc_team_name00"), "ＺＯＬＴ２");
    EXPECT_STREQ(GetMenuLayoutText("_sl_user_name00_09"), "") << "the second default team has nine names";
    panel.Reset();
    EXPECT_STREQ(GetMenuLayoutText("_sc_team_name00"), "");
    // The keys of the second name block have to be cleared too, not only those of the first.
    EXPECT_STREQ(GetMenuLayoutText("_sl_user_name01_09"), "");
}

TEST_F(AttractPanels, TheTimeAttackPagesSkipTheCoursesThatTheContentLevelHolds) {
    std::vector<int> levelTwo;
    // NextCourse goes round to 0 after the last course, and 0 is also the first one. The test for
    // an empty list lets the first 0 in, and the second 0 ends the loop.
    for (int course = MenuLayoutTARanking::NextCourse(-1, 2); course != 0 || levelTwo.empty();
         course = MenuLayoutTARanking::NextCourse(course, 2)) {
        levelTwo.push_back(course);
    }
    EXPECT_EQ(levelTwo, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 13, 14, 15, 16, 17, 18}));
    // Courses 8, 9 and 11 are missing from the list for level 2; at level 3 the course after 7 is
    // 8 again.
    EXPECT_EQ(MenuLayoutTARanking::NextCourse(7, 3), 8);
    EXPECT_EQ(MenuLayoutTARanking::NextCourse(18, 3), 0);
}

TEST_F(AttractPanels, EachRowGivesItsClassMarks) {
    const int kind = MenuAttractInfo::kRankingStar;
    MenuAttractInfo::UpdateRankingInfo(&kind, 0);  // Nothing received: the defaults, of the novice class.
    MenuLayoutVSRanking ranking;
    const std::string marks = ranking.MakeRankMarks();
    // Each row gives three values closed by a comma, with places counted from 1. The versus
    // ranking runs to 20 and the time attack one to 10.
    EXPECT_TRUE(marks.starts_with("1:0:-1,2:0:-1,")) << marks;
    EXPECT_TRUE(marks.ends_with("20:0:-1,")) << marks;
    MenuLayoutTARanking timeAttack;
    EXPECT_TRUE(timeAttack.MakeRankMarks().ends_with("10:0:-1,"));
}

TEST_F(AttractPanels, TheShopCrownCountsItsRecordsDown) {
    MenuAttractInfo::UpdateCrownInfo();
    const int count = MenuAttractInfo::GetCrownCount();
    ASSERT_GT(count, 1);
    // The first, the last but one and the last record: only the last may raise the flag that
    // nothing follows. The count is taken at run time because it depends on the crown records.
    for (const auto& [index, more] : {std::pair(0, true), {count - 2, true}, {count - 1, false}}) {
        MenuLayoutShopCrown crown;
        crown.Reset();
        crown.SetCrown(index, 3);
        EXPECT_EQ(FramesUntil(crown, [&] { return crown.IsEndNext() || crown.IsEndLast(); }), 3 * 60 + 2);
        EXPECT_EQ(crown.IsEndNext(), more) << index;
    }
    // The loop ended with the last record, and its text is still in the table.
    EXPECT_STREQ(GetMenuLayoutText("user_name00"), MenuAttractInfo::GetCrownInfo(count - 1)->car.name().c_str());
}

TEST_F(AttractPanels, TheWelcomePictureFollowsTheStars) {
    // The counts stand on both sides of a step: 999 gives no picture and 1000 the first, 59999
    // still gives 09 and 60000 gives 10.
    const std::vector<std::pair<int, std::string>> cases = {{999, ""},    {1000, "00"},  {1999, "00"},
                                                            {2000, "01"}, {59999, "09"}, {60000, "10"}};
    for (const auto& [stars, picture] : cases) {
        const std::string file = attract::WelcomeBackgroundFile(stars);
        // Takes the two digits before a four-character ending. The empty name is handled first,
        // since its size is unsigned and taking 6 away would wrap round to a position that substr
        // rejects.
        EXPECT_EQ(file.empty() ? "" : file.substr(file.size() - 6, 2), picture) << stars;
    }
    EXPECT_STREQ(attract::PlayersMovie(attract::kCoinBoastStyle, 4), "MENU_D/B041/B041_09_COIN_JIMAN00");
    EXPECT_STREQ(attract::PlayersMovie(attract::kWelcomeStyle, 2), "MENU_D/B041/B041_08_RNY_WELCOME01");
}

TEST_F(AttractPanels, APlayersPanelWithoutCarsWaitsForNothing) {
    MenuLayoutCoinJiman boast;
    // Both waits count as over when there is nothing to create or remove, so a caller that polls
    // them goes on at once.
    EXPECT_TRUE(boast.IsCreateEnd());
    EXPECT_TRUE(boast.IsRemoveEnd());
    EXPECT_FALSE(boast.IsRemoving()) << "never created";
}

TEST_F(AttractPanels, APlayersPanelsResetEmptiesEveryLineOfTheTitles) {
    for (const char* line : {"user_shogo02", "user_shogo02_00", "user_shogo02_01"}) {
        // Old text is planted under all three keys first; otherwise they could be empty without
        // Reset having done anything.
        AddMenuLayoutText(line, "a title of the player before");
    }
    MenuLayoutWelcomIntrusion welcome;
    welcome.Reset();
    for (const char* line : {"user_shogo02", "user_shogo02_00", "user_shogo02_01"}) {
        EXPECT_STREQ(GetMenuLayoutText(line), "") << line;
    }
}

}  // namespace
