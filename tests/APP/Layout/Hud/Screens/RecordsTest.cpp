/*
 * Checks the rules that turn a race result into the player's stored records for versus, story,
 * target and challenge play, and the points, parts and coins they bring. A test first puts the
 * starting state into the game info, then calls a rule and reads what it left through `user`. The
 * rules take much of their input from that stored state and not from arguments, so the state has
 * to be in place before the call. Story points are the exception: a result screen, created without
 * its movie, holds them until they are written.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Hud/Screens/RaceLayoutStoryResult.h"
#include "APP/Layout/Hud/Screens/Records/TargetRecordRules.h"
#include "APP/Layout/Hud/Screens/Records/VersusRecord.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"
#include "tests/APP/Layout/Hud/Screens/FakeRace.h"

namespace {

using Mode::BattleRecord;

// The setters copy a stored record, let the test change it and store it whole. Fields that the
// test leaves alone so keep what earlier steps wrote, which lets one test go through several races
// in a row.
class Records : public test::PlayFixture {
protected:
    // Places count from 0, so three rivals make a race of four with places 0 to 3.
    void SetRivals(int rivals) {
        rk::SConfigBattle battle;
        battle.nRivalNum = rivals;
        game.SetConfigBattle(battle, {}, {});
    }
    void SetBattle(const std::function<void(BattleRecord&)>& change) {
        BattleRecord record = user.battle;
        change(record);
        game.SetBattleInfo(record);
    }
    void SetTarget(const std::function<void(Mode::TargetRecord&)>& change) {
        Mode::TargetRecord record = user.target;
        change(record);
        game.SetTargetOpponentInfo(record);
    }
    // Starts from the game's present target info, so a second call in the same test adds to the
    // first instead of replacing it.
    void SetTargetInfo(const std::function<void(Mode::TargetInfo&)>& change) {
        Mode::TargetInfo info = game.GetTargetInfo();
        change(info);
        game.SetTargetGhostInfo(info);
    }
    // Rank 0 is the win. The advantage matters to the target rules; versus and story tests leave
    // it at 0.
    static rk::SPlayResult Result(int rank, float advantage = 0.0f) {
        rk::SPlayResult result;
        result.nRank = rank;
        result.fAdvantage = advantage;
        result.bFinished = 1;
        return result;
    }

    // Supplies the result to rules that take no argument, such as SetBattleRecordInfo. Until a
    // test sets one, there is no result.
    test::FakeRace race;
};

// ---- Versus
// ----------------------------------------------------------------------------------------------------------

TEST_F(Records, StarsDependOnPlaceRivalsAndTheEnding) {
    // Four cars at the goal earn 3, 2 and 1 stars, and the last place earns none or loses one. The
    // border lies at 2000 stars: last at 2000 costs nothing, at 2001 it costs one. A time-up moves
    // third place as well, from 1 at 2000 to 2 at 2001. Without rivals, or without a star count,
    // even a first place is worth 0.
    constexpr struct {
        int rivals;
        int place;
        uint32_t stars;
        StarRule rule;
        // Signed, since the last place can take a star away.
        int point;
    } kCases[] = {
        {3, 0, 10, StarRule::Goal, 3},
        {3, 1, 10, StarRule::Goal, 2},
        {3, 2, 2001, StarRule::Goal, 1},
        {3, 2, 2001, StarRule::TimeUp, 2},
        {3, 2, 2000, StarRule::TimeUp, 1},
        {3, 3, 2000, StarRule::Goal, 0},
        {3, 3, 2001, StarRule::Goal, -1},
        {2, 0, 10, StarRule::Goal, 2},
        {2, 1, 10, StarRule::Goal, 1},
        {2, 2, 2001, StarRule::Goal, -1},
        {1, 0, 10, StarRule::Goal, 1},
        {1, 1, 2001, StarRule::TimeUp, -1},
        {1, 1, 2000, StarRule::Goal, 0},
        {0, 0, 10, StarRule::Goal, 0},
        {3, 0, BattleRecord::kNoStarCount, StarRule::Goal, 0},
    };
    for (const auto& row : kCases) {
        SetRivals(row.rivals);
        SetBattle([&](BattleRecord& r) {
            r.mResult = row.place;
            r.StarCount = row.stars;
        });
        // The place and the star count come from the stored battle record; the ending is the one
        // thing passed in.
        EXPECT_EQ(GetStarPoint(row.rule), row.point)
            << row.rivals << " rivals, place " << row.place << ", " << row.stars << " stars";
    }
}

TEST_F(Records, AWinCountsAndTheStylesStayWithinFour) {
    SetRivals(3);
    SetBattle([](BattleRecord& r) {
        r.mConsecutiveWins = 2;
        // Both styles start at the ends of their range, and the result pushes each one further
        // out. Without the limit they would come out as 5 and -5.
        r.mVS_Cool_or_Wild = 4;
        r.mVS_Smooth_or_Rough = -4;
        r.StarCount = 100;
        r.StarCountMax = 100;
    });
    rk::SPlayResult result = Result(0);
    result.nWildOrCool = 1;
    result.nRoughOrSmooth = -1;
    // The record goes first and the stars second, so that `before` holds the 100 stars from ahead
    // of the race while the count itself moves on to 103.
    SetBattleRecord(result);
    UpdateStarCount(StarRule::Goal);
    const BattleRecord& r = user.battle;
    EXPECT_TRUE(r.mSurvived);
    EXPECT_EQ(r.mConsecutiveWins, 3);
    EXPECT_EQ(r.mVS_Play_Count, 1);
    EXPECT_EQ(r.mVS_Cool_or_Wild, 4);
    EXPECT_EQ(r.mVS_Smooth_or_Rough, -4);
    EXPECT_EQ(r.before.starCount, 100u);
    EXPECT_EQ(r.StarCount, 103u);
    // The count started level with its maximum, so the three stars for first of four raise both,
    // and the rise of the maximum is 3 too.
    EXPECT_EQ(r.StarCountMax, 103u);
    EXPECT_EQ(r.IncAndDecStarCountMax, 3);

    // Last of four ends the run of three wins at once; it isn't lowered step by step.
    SetBattleRecord(Result(3));
    EXPECT_FALSE(user.battle.mSurvived);
    EXPECT_EQ(user.battle.mConsecutiveWins, 0);
}

TEST_F(Records, TheMaximumRisesOnlyWithTheCount) {
    SetRivals(3);
    // A loss never lowers the maximum; a goal that raises nothing clears the rise, a time-up keeps it.
    SetBattle([](BattleRecord& r) {
        // Last of four above 2000 stars costs one star for either ending, so both calls below take
        // the losing path.
        r.mResult = 3;
        r.StarCount = 2500;
        r.StarCountMax = 2600;
        r.IncAndDecStarCountMax = 7;
    });
    // The time-up has to come before the goal: the goal clears the rise of 7, and nothing would be
    // left to show that a time-up keeps it.
    UpdateStarCount(StarRule::TimeUp);
    EXPECT_EQ(user.battle.StarCount, 2499u);
    EXPECT_EQ(user.battle.StarCountMax, 2600u);
    EXPECT_EQ(user.battle.IncAndDecStarCountMax, 7);
    UpdateStarCount(StarRule::Goal);
    EXPECT_EQ(user.battle.IncAndDecStarCountMax, 0);
    EXPECT_EQ(user.battle.IncAndDecStarCount, -1);

    // A player without a star count keeps none, and its maximum stays.
    SetBattle([](BattleRecord& r) {
        // First of four would bring three stars, so an unchanged count shows that the marker isn't
        // added to like a number.
        r.mResult = 0;
        r.StarCount = BattleRecord::kNoStarCount;
        r.StarCountMax = 0;
    });
    UpdateStarCount(StarRule::TimeUp);
    EXPECT_EQ(user.battle.StarCount, BattleRecord::kNoStarCount);
    EXPECT_EQ(user.battle.StarCountMax, 0u);
}

TEST_F(Records, ATimeUpWithoutAResultChangesNothing) {
    SetRivals(1);
    // The race has no result yet, so the call returns without counting a play.
    SetBattleRecordInfo();
    EXPECT_EQ(user.battle.mVS_Play_Count, 0);
    race.result = Result(0);
    // A result that isn't marked finished is still a result: the play is counted, and first place
    // against one rival brings its one star.
    race.result->bFinished = 0;
    SetBattleRecordInfo();
    EXPECT_EQ(user.battle.mVS_Play_Count, 1);
    EXPECT_EQ(user.battle.IncAndDecStarCount, 1);
}

// ---- Story
// -----------------------------------------------------------------------------------------------------------

class StoryRecords : public Records {
protected:
    // Sets the clear bit but never takes one away, so a caller that goes through several episodes
    // has to empty the story record in between. A failed assertion here leaves this function and
    // not the test that called it.
    void Prepare(int episode, int level, bool cleared, uint32_t points = 0) {
        ASSERT_TRUE(game.SetEpisodeID(episode));
        ChangeUser([&](Mode::UserData& u) {
            u.TuneUpLv = level;
            u.story.TuneUpPoint = points;
            if (cleared) {
                u.story.SetClearBit(static_cast<unsigned>(episode));
            }
        });
    }
    // The screen keeps the new total to itself at this stage, so the gain is that total less the
    // points still stored. A loss is played as second place.
    int EarnedPoints(bool won) {
        screen.SetPlayResult(Result(won ? 0 : 1), {});
        screen.AddTuneUpPoint();
        return screen.GetPointAfter() - static_cast<int>(user.story.TuneUpPoint);
    }

    RaceLayoutStoryResult screen;
};

TEST_F(StoryRecords, PointsFollowTheEpisodeKindTheLevelAndTheClear) {
    // A win stops paying once the level has outgrown the episode: episode 0 gives 120 at level 19
    // and 0 at level 20, episode 55 gives 24 at level 31 and 0 at level 32. A loss often brings
    // half the win, 60 for 120 or 20 for 40, but episode 55 at level 31 gives nothing for one. A
    // cleared episode pays less: 60 for a win at level 0, and nothing for a loss.
    constexpr struct {
        int episode;
        int level;
        bool cleared;
        bool won;
        int points;
    } kCases[] = {
        {0, 19, false, true, 120}, {0, 19, false, false, 60}, {5, 0, true, true, 60},     {5, 0, true, false, 0},
        {0, 20, false, true, 0},   {20, 20, false, true, 60}, {25, 22, false, true, 40},  {25, 22, false, false, 20},
        {30, 27, true, true, 0},   {30, 27, true, false, 0},  {30, 29, false, false, 15}, {49, 30, false, true, 0},
        {55, 31, false, true, 24}, {55, 31, false, false, 0}, {55, 32, false, true, 0},   {55, 30, false, false, 15},
    };
    for (const auto& row : kCases) {
        // Clears the bits of earlier rows. Episode 30 comes first as cleared and later as not
        // cleared, and the old bit would spoil the later row.
        ChangeUser([](Mode::UserData& u) { u.story = {}; });
        Prepare(row.episode, row.level, row.cleared);
        EXPECT_EQ(EarnedPoints(row.won), row.points)
            << "episode " << row.episode << " level " << row.level << " cleared " << row.cleared;
    }
}

TEST_F(StoryRecords, AFirstClearRaisesTheLevelAndKeepsTheRest) {
    Prepare(0, 19, false, 30);
    // The 30 points held and the 120 earned make 150. One level is gained and 30 points stay, so
    // the level has used up 120.
    EXPECT_EQ(EarnedPoints(true), 120);
    screen.SetStoryRecord();
    screen.ResetTuneUpPoint();
    EXPECT_EQ(user.TuneUpLv, 20);
    EXPECT_EQ(user.story.TuneUpPoint, 30u);
    EXPECT_EQ(user.story.mAddTuneUpLV, 1);
    EXPECT_TRUE(user.story.IsClearBit(0));
    EXPECT_EQ(user.story.ClearCount, 1u);
    EXPECT_EQ(user.story.ConsecutiveWins, 1u);
    EXPECT_EQ(user.story.PlayCount, 1u);
    EXPECT_TRUE(user.story.StoryWins);
}

TEST_F(StoryRecords, LossesCountUpToThreeAndAWinOfAClearedEpisodeKeepsTheRun) {
    Prepare(3, 5, true);
    ChangeUser([](Mode::UserData& u) { u.story.ConsecutiveWins = 4; });
    screen.SetPlayResult(Result(2), {});
    // Four losses in a row, one more than the counter holds, so it has to stop at 3.
    for (int i = 0; i < 4; ++i) {
        screen.SetStoryRecord();
    }
    EXPECT_EQ(user.story.GetLoseCount(3), 3);
    EXPECT_EQ(user.story.ConsecutiveWins, 0u);
    EXPECT_TRUE(user.story.Lose);

    // The losses above ended the run, so it is set to 4 again. Winning an episode that was already
    // cleared neither lengthens nor breaks it, adds no clear, but does wipe the losses. The play
    // count reaches 5: four losses and this win.
    ChangeUser([](Mode::UserData& u) { u.story.ConsecutiveWins = 4; });
    screen.SetPlayResult(Result(0), {});
    screen.SetStoryRecord();
    EXPECT_EQ(user.story.GetLoseCount(3), 0);
    EXPECT_EQ(user.story.ConsecutiveWins, 4u);
    EXPECT_EQ(user.story.ClearCount, 0u);
    EXPECT_EQ(user.story.PlayCount, 5u);
}

TEST_F(StoryRecords, TheCharacterIsBeatenOnlyFromAhead) {
    Prepare(0, 0, false);
    const auto& rivals = Mode::GameInfo::GetStoryEpisodeEntry(0).rivalCarId;
    const auto found = std::ranges::find(rivals, RaceLayoutStoryResult::kCharacterCar);
    // The position found becomes an index below, so the test must stop here if the car isn't among
    // the rivals.
    ASSERT_NE(found, rivals.end());
    // The distances have the player in front of the rivals, which shifts each rival by one.
    const size_t slot = static_cast<size_t>(found - rivals.begin()) + 1;
    std::array<float, 4> distance{500.0f, 500.0f, 500.0f, 500.0f};
    // The larger distance belongs to the car that is further behind: with 900 against the player's
    // 500 the character counts as beaten, with 100 it doesn't.
    distance[slot] = 900.0f;
    screen.SetPlayResult(Result(0), distance);
    EXPECT_TRUE(screen.CheckWinCharaceter());
    distance[slot] = 100.0f;
    screen.SetPlayResult(Result(0), distance);
    EXPECT_FALSE(screen.CheckWinCharaceter());
    // The distances that counted in episode 0 don't count in episode 1, so the episode matters as
    // well as the order of the cars.
    ASSERT_TRUE(game.SetEpisodeID(1));
    distance[slot] = 900.0f;
    screen.SetPlayResult(Result(0), distance);
    EXPECT_FALSE(screen.CheckWinCharaceter());
}

// ---- Target
// ----------------------------------------------------------------------------------------------------------

TEST_F(Records, ATieTellsTheWinnerAndOnlyAWinGivesASticker) {
    ChangeUser([](Mode::UserData& u) { u.teamId = 5; });
    SetTargetInfo([](Mode::TargetInfo& t) { t.teamId = 9; });
    // An advantage of 0.4 is less than one whole unit and would be stored as 0, which names no
    // winner. The rank decides instead: 1 for the win, and -1 for the loss below.
    SetTargetRecord(Result(0, 0.4f), 0.0f);
    EXPECT_EQ(user.target.mResult, 1);
    EXPECT_TRUE(user.target.mAcquiredTeamStickerOfOpponent);
    EXPECT_EQ(user.target.mTeamIDOfOpponent, 9u);
    EXPECT_EQ(user.target.mRg_Win_Count, 1);
    SetTargetRecord(Result(1, -0.4f), 0.0f);
    EXPECT_EQ(user.target.mResult, -1);
    EXPECT_FALSE(user.target.mAcquiredTeamStickerOfOpponent);
    EXPECT_EQ(user.target.mRg_Play_Count, 2);
    // Two plays, but still one win: the loss adds to the plays alone.
    EXPECT_EQ(user.target.mRg_Win_Count, 1);

    // Never from a ghost of the player's own team.
    SetTargetInfo([](Mode::TargetInfo& t) { t.teamId = 0; });
    SetTargetRecord(Result(0, 100.0f), 0.0f);
    EXPECT_FALSE(user.target.mAcquiredTeamStickerOfOpponent);
}

TEST_F(Records, DressUpPointsByLevel) {
    const int maxParts = GetTargetDressupPartMax();
    // An equal ghost won against: rate 1.0.
    ChangeUser([](Mode::UserData& u) { u.tuning.power = 0; });
    SetTargetInfo([&](Mode::TargetInfo& t) { t.ghostLevel = game.GetGhostLevel(); });
    // The points fall in steps as the level rises, and the rows stand on both sides of a step:
    // 1000 up to level 9 and 500 from 10, 340 at 29 and 250 from 30.
    constexpr struct {
        int level;
        int points;
    } kCases[] = {{0, 1000}, {9, 1000}, {10, 500}, {29, 340}, {30, 250}};
    for (const auto& row : kCases) {
        ChangeUser([&](Mode::UserData& u) { u.DressUpLv = row.level; });
        EXPECT_EQ(GetAddDressUpPoint(true), row.points) << row.level;
    }
    // At a level equal to the largest number of parts a win still pays, though just 200.
    ChangeUser([&](Mode::UserData& u) { u.DressUpLv = maxParts; });
    EXPECT_EQ(GetAddDressUpPoint(true), 200);
}

TEST_F(Records, PartsStopAtTheMaximumAndACountAboveItIsKept) {
    const int maxParts = GetTargetDressupPartMax();
    // A doubled challenge win at level 0 gives two levels.
    SetTargetInfo([](Mode::TargetInfo& t) { t.mSelectMethod = kTargetChallenge; });
    ChangeUser([](Mode::UserData& u) { u.challenge.ItemAcquistionCompetitionType = 1; });
    // One part short of the maximum, so of the two levels gained just one can bring a part.
    SetTarget([&](Mode::TargetRecord& r) { r.mOwnedDressupParts = maxParts - 1; });
    AddDressUpPoint(true);
    EXPECT_EQ(user.DressUpLv, 2);
    EXPECT_EQ(user.target.mAddDressupParts, 1);
    EXPECT_EQ(user.target.mOwnedDressupParts, maxParts);
    ResetDressUpPoint();
    EXPECT_EQ(user.target.DressUpPoint, 0);

    // Four parts above the maximum must not be cut back to it; the win simply adds none.
    SetTarget([&](Mode::TargetRecord& r) { r.mOwnedDressupParts = maxParts + 4; });
    // Back to level 0, so the second win is worth as much as the first and the parts are the one
    // thing that differs.
    ChangeUser([](Mode::UserData& u) { u.DressUpLv = 0; });
    AddDressUpPoint(true);
    EXPECT_EQ(user.target.mAddDressupParts, 0);
    EXPECT_EQ(user.target.mOwnedDressupParts, maxParts + 4);
}

TEST_F(Records, CoinsAreCountedOnlyWhenTheyAreOn) {
    // kNone in place of a count means that coins are off. The win must leave the marker as it is,
    // since adding to it would turn it into a count.
    SetTarget([](Mode::TargetRecord& r) { r.mZolt_Coin = Mode::TargetRecord::kNone; });
    AddZolteshCoin(true);
    EXPECT_EQ(user.target.mAddZolt_Coin, 0);
    EXPECT_EQ(user.target.mZolt_Coin, Mode::TargetRecord::kNone);
    // With the revenge flag set a win brings two coins: 5 become 7.
    SetTarget([](Mode::TargetRecord& r) {
        r.mZolt_Coin = 5;
        r.mRevenged = true;
    });
    AddZolteshCoin(true);
    EXPECT_EQ(user.target.mZolt_Coin, 7);
    EXPECT_EQ(user.target.mAddZolt_Coin, 2);
}

// Challenge play, where a target result also moves the progress of a block of courses. The rules
// read the block from the target record, so each test goes through Choose before it hands over a
// result.
class Challenge : public Records {
protected:
    /// A block of `courses` courses 10, 11, ..., of which the first `cleared` are cleared; the player races `pos`.
    void Choose(int courses, int cleared, int pos, bool weak, int blocks = 3, int completedBlocks = 0) {
        ChangeUser([&](Mode::UserData& u) {
            Mode::ChallengeInfo& c = u.challenge;
            c = {};
            c.NumOfPrefInBlock = courses;
            for (int i = 0; i < courses; ++i) {
                c.PrefIdInBlock[i] = 10 + i;
                // Progress is kept by course id, not by position in the block: position 2 is
                // course 12. A value of 2 means cleared.
                c.RgProgress[10 + i] = i < cleared ? 2 : 0;
            }
            c.SelectedPrefPos = pos;
            c.SelectedPrefId = 10 + pos;
            c.IsWeakRival = weak;
            c.TotalBlockNum = blocks;
            c.CompletedBlockNum = completedBlocks;
            c.ItemAcquistionCompetitionType = 2;
            // Three losses already stand, so that a win visibly resets the run to 0 and a loss
            // visibly takes it to 4.
            c.RgConsecutiveLosses = 3;
        });
        SetTargetInfo([](Mode::TargetInfo& t) { t.mSelectMethod = kTargetChallenge; });
        ResetChallengeResult();
        // Has to follow the changes above, as it carries the chosen block over into the target
        // record that the result rules work on.
        InitTargetRecordChallengeInfo();
    }
};

TEST_F(Challenge, AWeakRivalMustBeBeatenTwice) {
    Choose(4, 1, 2, true);
    // The first win takes course 12 from 0 to 1, which isn't cleared yet, so the block still has
    // its one cleared course.
    SetTargetRecord(Result(0, 500.0f), 0.0f);
    EXPECT_EQ(user.target.mRg_ResultProgress, 1);
    EXPECT_EQ(user.target.mRg_Progress[12], 1);
    EXPECT_EQ(user.target.mCompletedBlockRegionNum, 1);
    EXPECT_EQ(user.target.mRg_ClearBlock, Mode::TargetRecord::kNone);
    EXPECT_EQ(user.challenge.RgConsecutiveLosses, 0);
    // No new choice in between: the second win builds on the progress of 1, reaches 2 and makes
    // course 12 the second cleared course.
    SetTargetRecord(Result(0, 500.0f), 0.0f);
    EXPECT_EQ(user.target.mRg_ResultProgress, 2);
    EXPECT_EQ(user.target.mCompletedBlockRegionNum, 2);
}

TEST_F(Challenge, TheLastCourseClearsTheBlockAndBringsItsPrize) {
    Choose(4, 3, 3, false);
    // Course 13 is the last one open and its rival isn't weak, so a single win clears the block:
    // one block completed, two of three left. The prize shows in the coins as well, 3 here and 10
    // for the whole map.
    SetTargetRecord(Result(0, 500.0f), 0.0f);
    const Mode::TargetRecord& r = user.target;
    EXPECT_EQ(r.mCompletedBlockNum, 1);
    EXPECT_EQ(r.mRestBlockNum, 2);
    EXPECT_FALSE(r.mRg_ClearWhole);
    EXPECT_TRUE(r.mNumberPlate);
    EXPECT_EQ(r.mRg_ClearRegionIdx, 13);
    AddZolteshCoin(true);
    EXPECT_EQ(user.target.mAddZolt_Coin, 3);

    // The last block too: the whole map.
    Choose(2, 1, 1, false, 3, 2);
    SetTargetRecord(Result(0, 500.0f), 0.0f);
    EXPECT_TRUE(user.target.mRg_ClearWhole);
    EXPECT_EQ(user.target.mRg_Clear_Count, 1);
    AddZolteshCoin(true);
    EXPECT_EQ(user.target.mAddZolt_Coin, 10);
}

TEST_F(Challenge, ALossResetsTheResultAndCountsTheRun) {
    Choose(4, 2, 0, false);
    // The loss is the fourth in a row.
    SetTargetRecord(Result(1, -300.0f), 0.0f);
    EXPECT_EQ(user.target.mRg_ResultProgress, 0);
    EXPECT_EQ(user.target.mRg_ClearBlock, Mode::TargetRecord::kNone);
    EXPECT_EQ(user.challenge.RgConsecutiveLosses, 4);
}

TEST_F(Challenge, OneCourseLeftPromisesANumberPlate) {
    // Two of three cleared: one left, no clears and no completed blocks, so the item table's first entry.
    Choose(3, 1, 0, false);
    SetTargetRecord(Result(0, 500.0f), 0.0f);
    EXPECT_EQ(user.target.mRestBlockRegionNum, 1);
    EXPECT_EQ(GetNextItemKind(), 2);
    EXPECT_TRUE(user.target.mNumberPlateNextRace);
}

TEST_F(Challenge, AChoiceOutsideTheBlockChangesNothing) {
    Choose(4, 1, 0, false);
    ChangeUser([](Mode::UserData& u) {
        // Position 9 lies outside the block, and the count of 12 is more than a block holds; it is
        // cut to 8.
        u.challenge.SelectedPrefPos = 9;
        u.challenge.PrefIdInBlock[1] = 77;
        u.challenge.NumOfPrefInBlock = 12;
    });
    InitTargetRecordChallengeInfo();
    EXPECT_EQ(user.target.mBlockRegionNum, 8);
    // A copy and not a reference, because the next call works on the very record it is compared
    // with.
    const Mode::TargetRecord before = user.target;
    SetTargetRecord(Result(0, 500.0f), 0.0f);
    EXPECT_EQ(user.target.mRg_BlockProgress, before.mRg_BlockProgress);
    EXPECT_EQ(user.target.mRg_Progress, before.mRg_Progress);
}

TEST_F(Records, AResultEntersTheCompetitionListWhereItBeatsAnEntry) {
    SetTargetInfo([](Mode::TargetInfo& t) {
        t.competitionRanking.fill(0);
        t.competitionRanking[0] = 9000;
        t.competitionRanking[1] = 5000;
        t.competitionRanking[2] = 1200;
    });
    // 6000 lies between 9000 and 5000 and takes index 1. The empty entries hold 0, so 100 goes in
    // at index 3, behind 1200, while a negative advantage doesn't beat even an empty entry.
    EXPECT_EQ(GetNationWideNo1AdvantageRankingNo(6000), 1);
    EXPECT_EQ(GetNationWideNo1AdvantageRankingNo(20000), 0);
    EXPECT_EQ(GetNationWideNo1AdvantageRankingNo(100), 3);
    EXPECT_EQ(GetNationWideNo1AdvantageRankingNo(-50), kNoCompetitionPlace);
}

}  // namespace
