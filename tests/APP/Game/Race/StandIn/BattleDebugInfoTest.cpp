/*
 * Drives a BattleDebugInfo through Setup, Rank and Update and reads its public records back. Setup
 * deals out the battle numbers; a test then writes gaps or directions into the records by hand
 * before it calls Rank or Update. Records are picked by battle number and not by their place in
 * the array, and the ones out of play are checked as well.
 */
#include <gtest/gtest.h>

#include <set>

#include "APP/Game/Race/StandIn/BattleDebugInfo.h"

namespace {

// A set would swallow a repeated number, so the result of each insert is checked. The check is not
// fatal, and the caller still gets the set to compare.
std::set<int> InPlay(const BattleDebugInfo& info) {
    std::set<int> numbers;
    for (const BattleDebugInfo::Adversary& adversary : info.m_adversaries) {
        if (adversary.battleNo != BattleDebugInfo::kNotInPlay) {
            EXPECT_TRUE(numbers.insert(adversary.battleNo).second) << "twice: " << adversary.battleNo;
        }
    }
    return numbers;
}

TEST(BattleDebugInfoTest, ASetupPutsThreeOfTheFiveIntoPlayOnceEach) {
    BattleDebugInfo info;
    for (int race = 0; race < 20; ++race) {
        // Set to 1 before each Setup, so that the 0 afterwards can only come from Setup itself.
        info.m_niActive = 1;
        info.Setup();
        EXPECT_EQ(info.m_niActive, 0);
        EXPECT_EQ(InPlay(info), (std::set{0, 1, 2}));
    }
    EXPECT_EQ(info.m_niSetupCount, 20);
    EXPECT_EQ(info.FindAdversary(3), nullptr);
    // Records out of play carry this value, so the lookup has to refuse it and not return the
    // first of them.
    EXPECT_EQ(info.FindAdversary(BattleDebugInfo::kNotInPlay), nullptr);
    EXPECT_FALSE(info.IsHighLevel(3));
    EXPECT_FALSE(info.IsFlagged(0));
    const BattleDebugInfo::Adversary* const first = info.FindAdversary(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(info.IsHighLevel(0), first->level > 20);
}

TEST(BattleDebugInfoTest, ThePlayerTakesThePlaceOfTheFirstGapThatIsNotAhead) {
    struct Case {
        float gaps[3];
        int playerRank;
        int ranks[3];
    };
    // A negative gap is ahead of the player, and zero is not. For 5, -5, 0 the order is -5, the
    // player, 0, 5: the player has rank 1 and the three adversaries 3, 0 and 2.
    const Case cases[] = {
        {{-3, -2, -1}, 3, {0, 1, 2}},
        {{0, 1, 2}, 0, {1, 2, 3}},
        {{5, -5, 0}, 1, {3, 0, 2}},
    };
    for (const Case& row : cases) {
        BattleDebugInfo info;
        info.Setup();
        for (BattleDebugInfo::Adversary& adversary : info.m_adversaries) {
            if (adversary.battleNo != BattleDebugInfo::kNotInPlay) {
                adversary.gap = row.gaps[adversary.battleNo];
            }
        }
        info.Rank();
        EXPECT_EQ(info.m_niPlayerRank, row.playerRank) << row.gaps[0] << " " << row.gaps[1] << " " << row.gaps[2];
        for (const BattleDebugInfo::Adversary& adversary : info.m_adversaries) {
            const int expected = adversary.battleNo == BattleDebugInfo::kNotInPlay ? -1 : row.ranks[adversary.battleNo];
            EXPECT_EQ(adversary.rank, expected) << adversary.battleNo;
        }
    }
}

TEST(BattleDebugInfoTest, EqualGapsKeepTheRecordOrder) {
    BattleDebugInfo info;
    info.Setup();
    for (BattleDebugInfo::Adversary& adversary : info.m_adversaries) {
        // The records out of play get the same gap, yet they must not use up a place in the count
        // below.
        adversary.gap = 1.0f;
    }
    info.Rank();
    EXPECT_EQ(info.m_niPlayerRank, 0);
    int place = 1;
    for (const BattleDebugInfo::Adversary& adversary : info.m_adversaries) {
        if (adversary.battleNo != BattleDebugInfo::kNotInPlay) {
            EXPECT_EQ(adversary.rank, place++);
        }
    }
}

TEST(BattleDebugInfoTest, OnlyAnActiveFieldMovesAndItsDirectionsHoldTwoSecondsFirst) {
    BattleDebugInfo info;
    info.Setup();
    for (BattleDebugInfo::Adversary& adversary : info.m_adversaries) {
        adversary.direction = 1;
    }
    info.Update();
    EXPECT_EQ(info.FindAdversary(0)->gap, 0.0f) << "inactive";

    info.m_niActive = 1;
    info.Update();
    EXPECT_EQ(info.FindAdversary(0)->gap, 1.0f) << "the first active frame moves at once";
    EXPECT_TRUE(info.m_phase.Is(1));
    // 2.0 s at 0.016 s a frame, then the new directions.
    int frames = 0;
    while (info.m_phase.Is(1)) {
        info.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 125);
    for (int battleNo = 0; battleNo < BattleDebugInfo::kBattleCount; ++battleNo) {
        const float gap = info.FindAdversary(battleNo)->gap;
        // The first active frame gives 1 and the next 124 bring the gap to 125; the last frame
        // already goes the new way, which leaves 126 or 124.
        EXPECT_TRUE(gap == frames + 1.0f || gap == frames - 1.0f) << gap << ": the turning frame moves the new way";
    }
}

}  // namespace
