/*
 * Plays out wins, battles, dates and flags against the title rules and checks which titles the
 * player receives, then checks the title table's file format. Most tests put a result into the
 * game, call the matching check and collect the new titles with TakeWon. That call also empties
 * the list, so each comparison sees only what was won since the one before.
 */
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Honor/LevelUpProc.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"
#include "tools/Honor/HonorWriter.h"

namespace Mode {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

class Honor : public test::PlayFixture {
protected:
    /// The titles won since the last call.
    Texts TakeWon() {
        // Slots with code 0 are empty and skipped. Only a title's first line is collected.
        Texts texts;
        for (const Title& title : user.titles.won) {
            if (title.code != 0) {
                texts.emplace_back(title.lines[0].View());
            }
        }
        HonorProc::ResetGetHonorList();
        return texts;
    }

    /// As the race's screens and the story menu do.
    void WinEpisode(int episode) {
        game.SetEpisodeID(episode);
        if (episode >= 40 && !user.story.Lose) {
            HonorProc::ClearStoryFlag();
        }
        // Edits a copy and hands it back through the setter. The titles are checked after the
        // clear is recorded but before the division advances, so the check sees the division just
        // played.
        StoryPlayInfo story = user.story;
        story.StoryWins = true;
        ++story.ClearCount;
        story.SetClearBit(episode);
        game.SetStoryPlayInfo(story);
        HonorProc::CheckStoryHonor();
        story.AdvanceDivision(episode);
        game.SetStoryPlayInfo(story);
    }
};

TEST_F(Honor, ARoundOfTheStoryBringsItsTitlesAndPromotions) {
    for (int episode = 0; episode < kStoryEpisodeCount - 1; ++episode) {
        WinEpisode(episode);
        // The condition converts to 0 or 1: one title for episode 4 and one for each episode
        // ending in 9.
        const size_t expected = episode == 4 || episode % 10 == 9;
        EXPECT_EQ(TakeWon().size(), expected) << episode;
    }
    WinEpisode(kStoryEpisodeCount - 1);
    EXPECT_EQ(TakeWon(), Texts({"Unbeaten", "60 Nights Won", "Saw the Sunrise"}));
    EXPECT_EQ(user.classInfo.mLevelCount, 12);

    // The clears still stand in this copy; only the win flag is off, and that alone must stop the
    // titles.
    StoryPlayInfo lost = user.story;
    lost.StoryWins = false;
    game.SetStoryPlayInfo(lost);
    HonorProc::CheckStoryHonor();
    EXPECT_EQ(TakeWon(), Texts());
}

TEST_F(Honor, TotalClearsAreHonouredUpTo25500) {
    EXPECT_EQ(Game::HonorManager::GetInstance()->GetCount(int(Game::HonorGroup::StoryTotalClear)), 425);
    // A title falls due every 60 clears: 119 is one short, 120 earns one, and 425 * 60 = 25500 is
    // the last. 25560 is also a multiple but lies past the table's end.
    for (const auto& [count, titles] : {std::pair(119u, 0u), {120, 1}, {25500, 1}, {25560, 0}}) {
        game.SetStoryPlayInfo({.ClearCount = count});
        HonorProc::CheckStoryTotalClearHonor();
        EXPECT_EQ(TakeWon().size(), titles) << count;
    }
}

TEST_F(Honor, AStarMilestoneCountsEvenWhenItIsJumpedOver) {
    // The count went from 101 - 3 = 98 to 101 and never stood at 100, so the check must look at
    // the range crossed. The next battle goes from 101 to 102 and crosses nothing.
    game.SetBattleInfo({.StarCountMax = 101, .IncAndDecStarCount = 3, .IncAndDecStarCountMax = 3});
    HonorProc::CheckIntrusionBattleHonor();
    LevelUpProc::CheckBattleLevelUp();
    EXPECT_EQ(TakeWon(), Texts({"100 Stars"}));

    game.SetBattleInfo({.StarCountMax = 102, .IncAndDecStarCount = 1, .IncAndDecStarCountMax = 1});
    HonorProc::CheckIntrusionBattleHonor();
    LevelUpProc::CheckBattleLevelUp();
    EXPECT_EQ(TakeWon(), Texts());
    EXPECT_EQ(user.classInfo.mLevelCount, 1);
}

TEST_F(Honor, DatesAndSeasons) {
    // Each call gives at most the one title for its range: 16 presses do not bring the title for 8
    // as well.
    for (const auto& [presses, titles] :
         {std::pair(7, Texts()), {8, {"Spring Browser"}}, {16, {"Spring Reader"}}, {99, {"Spring Button Masher"}}}) {
        HonorProc::CheckDateHonor(presses);
        EXPECT_EQ(TakeWon(), titles);
    }

    const auto checkSeasons = [this] {
        HonorProc::CheckSpringHonor();
        HonorProc::CheckYearEndHonor();
        return TakeWon();
    };
    game.SetTimeAttackRecord({.mbUpdateMyBest = true});
    // The clock starts on 15 June. The year-end title can still be won on 7 January, given the
    // right course, but no longer on the 8th.
    clock.Advance(206 * 24h);  // 7 January.
    EXPECT_EQ(checkSeasons(), Texts());
    game.SetCourse(17);
    EXPECT_EQ(checkSeasons(), Texts({"Last Run of the Year"}));
    clock.Advance(24h);
    EXPECT_EQ(checkSeasons(), Texts());
    clock.Advance(76 * 24h);  // 25 March.
    EXPECT_EQ(checkSeasons(), Texts({"Blossom Runner"}));
}

TEST_F(Honor, TheSpeedSpotIsAwardedOnceAndNotToItsBearer) {
    HonorProc::SetSpeedSpotFlag();
    HonorProc::AddPendingHonor();
    // Must be read before TakeWon, which empties the list.
    const uint32_t code = user.titles.won[0].code;
    EXPECT_EQ(TakeWon(), Texts({"Flat Out"}));
    // The flag was used up by the first call, so nothing is added. Next the title is worn, and
    // adding it again must not count as a win either.
    HonorProc::AddPendingHonor();
    HonorProc::SetHonor(code);
    HonorProc::AddHonor(code);
    EXPECT_EQ(TakeWon(), Texts());
}

TEST_F(Honor, TheFileIsCheckedAndUnknownCodesReadAsTheFirstTitle) {
    Game::HonorManager& table = *Game::HonorManager::GetInstance();
    const common::Bytes file = tools::CompileHonors("Default 0 First\nTarget 2-3 |Upper|Lower\n");
    // 8 bytes of header and 96 for each of two titles, so the second title starts at 8 + 96 = 104.
    ASSERT_EQ(file.size(), 200u);
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // The escapes are octal, so \12 below is 10.
    EXPECT_EQ(common::AsText(file).substr(0, 8), std::string_view("HONR\2\0\0\0", 8));
    EXPECT_EQ(common::AsText(file).substr(104, 12), std::string_view("\12\0\0\0\2\0\0\0\3\0\0\0", 12));
    ASSERT_TRUE(table.Parse(file));
    EXPECT_EQ(HonorProc::GetHonorText(1, 0), nullptr);
    EXPECT_STREQ(HonorProc::GetHonorText(1, 2), "Lower");
    EXPECT_EQ(HonorProc::GetHonorText(1, 3), nullptr);
    EXPECT_STREQ(HonorProc::GetHonorText(2, 0), "First");

    // The first and last header bytes, the first title byte and the last byte of the file, each
    // damaged in a fresh copy.
    for (const size_t damaged : {0, 7, 8, 199}) {
        common::Bytes bad = file;
        bad[damaged] = 0x7F;
        EXPECT_FALSE(table.Parse(bad)) << damaged;
    }
    EXPECT_NE(test::CaptureLog([&] { table.load("sim:missing"); }).find("faild"), std::string::npos);
    // After a failed load even the first title is gone, so the fallback has nothing to return.
    EXPECT_EQ(HonorProc::GetHonorText(0, 0), nullptr);

    // In turn: an unknown group, a reversed range, a missing text and a text that is too long.
    for (const char* source :
         {"Nothing 1 A", "Target 3-2 A", "Target 1", "Target 1 This title is far too long for it"}) {
        EXPECT_THROW(tools::CompileHonors(source), std::runtime_error) << source;
    }
}

}  // namespace
}  // namespace Mode
