/*
 * Checks the rules behind the story screens without running any screen: which episode is current
 * or playable, tuning milestones, music and time choices, awards, and the tables of tuning rows
 * with their message numbers. Each test writes user data through SetStory or SetTuning, or makes
 * choices through MenuStoryInfo, and then reads the answer from MenuStoryInfo or the game state.
 * The choices are static, so the fixture's destructor drops them between tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/System/Message/MessageDBManager.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"

namespace test {
namespace {

using Info = MenuStoryInfo;

class StoryInfo : public MenuFixture {
protected:
    ~StoryInfo() override { Info::Finalize(); }

    // Writes the lock bits directly instead of deriving them with LockUpdate, so a test can
    // combine any locks with any cleared episodes.
    void SetStory(uint32_t cleared, uint32_t locks, uint32_t divisions = 0) {
        Mode::UserData user = game.GetUserData();
        user.story.ClearBits = cleared;
        user.story.LockBits = locks;
        user.story.ClearDivCount = divisions;
        game.SetUserData(user);
    }

    void SetTuning(int power, int handling, int carId = 1) {
        Mode::UserData user = game.GetUserData();
        user.carId = carId;
        user.tuning.power = power;
        user.tuning.handling = handling;
        game.SetUserData(user);
    }
};

// Divisions repeat every three: 5 % 3 = 2. The index is division * 20 + story * 5 + episode, so 2
// * 20 + 3 * 5 + 4 = 59.
TEST_F(StoryInfo, EpisodeIndicesCountTheDivisionAndTheStory) {
    SetStory(0, 0, 5);
    EXPECT_EQ(Info::GetDivision(), 2);
    EXPECT_EQ(Info::SetEpisode(3, 4), 59);
    EXPECT_EQ(Info::Get().m_nEpisode, 59);
}

// Bits 0 to 6 complete story 0 and two episodes of story 1, whose bits are 5 to 9. The answer
// counts within the story, so bit 7 is episode 2; with bit 7 locked, bit 8 gives 3.
TEST_F(StoryInfo, TheCurrentStoryAndItsFirstPlayableEpisode) {
    constexpr uint32_t kFirstSeven = 0x7F;
    SetStory(kFirstSeven, 0);
    EXPECT_EQ(Info::GetCurrentStory(), 1);
    EXPECT_EQ(Info::GetFirstPlayableEpisode(1), 2);
    EXPECT_EQ(Info::GetClearedEpisodeNum(0), 5);
    EXPECT_EQ(Info::GetClearedEpisodeNum(1), 2);

    SetStory(kFirstSeven, 1u << 7);
    EXPECT_EQ(Info::GetFirstPlayableEpisode(1), 3) << "a locked episode is passed over";
    SetStory(kFirstSeven | (1u << 9), (1u << 7) | (1u << 8));
    // Bits 5, 6 and 9 are cleared and 7 and 8 locked. The fallback of 0 is also the index of a
    // story's first episode, so it does not by itself mean that one is playable.
    EXPECT_EQ(Info::GetFirstPlayableEpisode(1), 0) << "none playable";

    SetStory(0xFFFFF, 0);
    // Stories run from 0 to 3, so 4 is one past the last and means that the division is complete.
    EXPECT_EQ(Info::GetCurrentStory(), 4);
    // 39 % 20 = 19, so bit 19 is tested even though the player's division is 0.
    EXPECT_TRUE(Info::IsEpisodeCleared(39)) << "by the position in the division";
}

// The milestones are totals of 20, 30 and 32. GetTuneComplete answers only when the total is
// exactly on one, so 15/10 with 25 gives -1, and the next milestone stays at 32 once that is
// reached.
TEST_F(StoryInfo, TuningMilestones) {
    const struct {
        int power, handling, complete, next;
    } cases[] = {{10, 5, -1, 20}, {10, 10, 20, 30}, {15, 10, -1, 30}, {20, 10, 30, 32}, {16, 16, 32, 32}};
    for (const auto& tuning : cases) {
        SetTuning(tuning.power, tuning.handling);
        EXPECT_EQ(Info::GetTuneComplete(), tuning.complete) << tuning.power << "/" << tuning.handling;
        EXPECT_EQ(Info::GetNextTuneComplete(), tuning.next) << tuning.power << "/" << tuning.handling;
    }
    // Relies on the last case of the loop, 16/16, still being set.
    EXPECT_TRUE(Info::IsFullTune());
}

TEST_F(StoryInfo, TheMusicChoiceBecomesTheStoryRacesMusic) {
    Info::SetEpisode(0, 0);
    // An episode has a pair of pieces, one for each story music slot. With no other choice made,
    // both go over unchanged.
    const Mode::BgmPair pair = Info::GetEpisodeBgm(0);
    Info::ApplyBgm();
    EXPECT_EQ(game.GetStoryBgm(0), pair.first);
    EXPECT_EQ(game.GetStoryBgm(1), pair.second);

    // The first piece can be negative, and then there is no piece to choose by hand.
    if (pair.first >= 0) {
        Info::SetBgm(pair.first);
        Info::ApplyBgm();
        EXPECT_EQ(game.GetStoryBgm(1), pair.second) << "the episode's own music keeps its second piece";
    }
    Info::SetBgm(kBgmRandom);
    Info::ApplyBgm();
    EXPECT_NE(game.GetStoryBgm(0), kBgmRandom) << "a random choice is drawn";
    // One draw fills both slots; two separate draws could differ.
    EXPECT_EQ(game.GetStoryBgm(0), game.GetStoryBgm(1));
}

// Division 1 with episodes 0 and 1 cleared: the choice is 20 + 0 + 2 = 22. After Finalize the
// fallback also arrives at 22, through the first uncleared bit, but day or night now comes from
// the episode's own entry instead of the chosen time.
TEST_F(StoryInfo, ApplyingTheChoicesSetsUpTheRace) {
    SetStory(0x3, 0, 1);
    Info::SetEpisode(0, 2);
    Info::SetTime(0);
    Info::ApplyStoryConfig();
    EXPECT_EQ(game.GetEpisodeID(), 22);
    EXPECT_FALSE(game.IsNight());

    Info::Finalize();
    Info::ApplyStoryConfig();
    EXPECT_EQ(game.GetEpisodeID(), 22) << "without a choice: the first uncleared episode of the division";
    EXPECT_EQ(game.IsNight(), Mode::GameInfo::GetStoryEpisodeEntry(22).night);
}

// An award is an index, with -1 for none. Committing music award 0 sets bit 0 of ownedBgm, while
// meter award 0 sets bit 1 of ownedMeters, hence 1 and 2. Owning them moves both awards on to
// index 1.
TEST_F(StoryInfo, AwardsForTheLastEpisode) {
    SetStory(0xFFFFF, 0, 2);
    game.SetEpisodeID(59);
    EXPECT_EQ(Info::GetFinalClearAward(), 0);
    EXPECT_EQ(Info::GetNoLossClearAward(), 0);
    Info::CommitAwards();
    EXPECT_EQ(game.GetUserData().story.ownedBgm, 1u);
    EXPECT_EQ(game.GetUserData().story.ownedMeters, 2u);
    EXPECT_EQ(Info::GetFinalClearAward(), 1);
    EXPECT_EQ(Info::GetNoLossClearAward(), 1);

    // The copy is taken after CommitAwards, so that storing it again does not undo the meters just
    // committed.
    Mode::UserData user = game.GetUserData();
    user.story.ownedBgm = 0xF;
    user.story.Lose = true;
    game.SetUserData(user);
    EXPECT_EQ(Info::GetFinalClearAward(), -1) << "a fifth clear earns no music";
    EXPECT_EQ(Info::GetNoLossClearAward(), -1) << "a lost race earns no meter";

    game.SetEpisodeID(58);
    // Clearing the music leaves the episode number as the only reason for the missing music award.
    user.story.ownedBgm = 0;
    game.SetUserData(user);
    EXPECT_EQ(Info::GetFinalClearAward(), -1) << "only the last episode";
}

// The screen that shows a step's effect needs the level before it, so each step records that level
// and which side rose: m_bPowerUp is 1 after power and 0 after handling.
TEST_F(StoryInfo, TuningStepsRememberTheLevelBefore) {
    SetTuning(3, 3);
    EXPECT_TRUE(Info::TunePowerUp(true));
    EXPECT_EQ(Info::Get().m_bPowerUp, 1);
    EXPECT_EQ(Info::Get().m_nPowerBefore, 3);
    EXPECT_EQ(game.GetUserData().tuning.power, 4);
    EXPECT_TRUE(Info::TuneHandleUp(true));
    EXPECT_EQ(Info::Get().m_bPowerUp, 0);
    EXPECT_EQ(Info::Get().m_nHandleBefore, 3);
    EXPECT_EQ(game.GetUserData().tuning.handling, 4);
}

// Pins single rows of the tables, where -1 marks a word that is not used. In the table for
// changing cars, rows 11, 14, 17 and 19 name a new car; row 11 is handling step 2. The rows for
// special cars have a fixed pattern, with the frame equal to the row number.
TEST_F(StoryInfo, TheGivenRowsStandAsTheyAre) {
    using Row = Info::TuneRow;
    EXPECT_EQ(Info::GetTableRow(Info::kOtherCars, 0), (Row{0, 0, 1, -1, -1, -1, 0, -1, -1, 0, 0, 0, -1, 1}));
    EXPECT_EQ(Info::GetTableRow(Info::kOtherCars, 1), (Row{3, 2, 3, -1, -1, -1, 1, 2, -1, 3, 3, 3, 41, 4}));
    EXPECT_EQ(Info::GetTableRow(Info::kOtherCars, 32), (Row{-1, 93, 94, -1, -1, -1, -1, -1, -1, 34, -1, -1, -1, 6}));
    EXPECT_EQ(Info::GetTableRow(Info::kOtherCars, 35), (Row{2, 99, 100, 101, -1, -1, 63, -1, -1, 2, 2, 2, -1, 7}));
    for (int row = 0; row < Info::kTuneRows; ++row) {
        const Row& changing = Info::GetTableRow(Info::kChangingCars, row);
        const int expected = row == 11 ? 78 : row == 14 ? 79 : row == 17 ? 80 : row == 19 ? 81 : -1;
        EXPECT_EQ(changing[Info::kWordNewCar], expected) << row;
        const Row& special = Info::GetTableRow(Info::kSpecialCars, row);
        for (const int word : {0, 6, 7, 8, 10, 11, 12}) {
            EXPECT_EQ(special[word], -1) << row << ":" << word;
        }
        EXPECT_EQ(special[Info::kWordFrame], row);
        EXPECT_EQ(special[Info::kWordIcon], 6);
    }
    EXPECT_EQ(Info::GetItemMessage(Info::kOtherCars, 101), 24049);
    EXPECT_EQ(Info::GetItemMessage(Info::kChangingCars, 56), 24192);
    // The same part index leads to different messages for different kinds, so an index has to be
    // looked up with the kind its row came from.
    EXPECT_EQ(Info::GetPartMessage(Info::kOtherCars, 63), 24262);
    EXPECT_EQ(Info::GetPartMessage(Info::kChangingCars, 63), 24260);
    EXPECT_EQ(Info::GetStepNameMessage(44), 50070);
}

// Whatever a tuning screen can show is a real text: every word of every row names an entry that the message table
// holds.
TEST_F(StoryInfo, EveryRowNamesTextsThatExist) {
    // Without a loaded table each lookup would fail and flood the output, so the test stops here.
    ASSERT_TRUE(Sys::MessageDBManager::GetInstance().IsReady());
    const auto exists = [](int id) {
        const auto& messages = Sys::MessageDBManager::GetInstance();
        // An entry can exist and still be empty, so both are tested, and the text is fetched only
        // once the entry is known to exist.
        return messages.ExistMessage(id) && messages.GetMessageText(id)[0] != '\0';
    };
    for (const int kind : {Info::kChangingCars, Info::kSpecialCars, Info::kOtherCars}) {
        for (int row = 0; row < Info::kTuneRows; ++row) {
            const Info::TuneRow& words = Info::GetTableRow(kind, row);
            if (words[Info::kWordStepName] >= 0) {
                EXPECT_TRUE(exists(Info::GetStepNameMessage(words[Info::kWordStepName]))) << kind << ":" << row;
            }
            for (int line = 0; line < Info::kItemLines; ++line) {
                if (const int index = words[Info::kWordFirstItem + line]; index >= 0) {
                    EXPECT_TRUE(exists(Info::GetItemMessage(kind, index))) << kind << ":" << row << ":" << line;
                }
            }
            for (int line = 0; line < Info::kPartLines; ++line) {
                if (const int index = words[Info::kWordFirstPart + line]; index >= 0) {
                    EXPECT_TRUE(exists(Info::GetPartMessage(kind, index))) << kind << ":" << row << ":" << line;
                }
            }
        }
    }
}

}  // namespace
}  // namespace test
