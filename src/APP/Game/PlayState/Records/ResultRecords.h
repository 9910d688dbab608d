// What the versus, target and time-attack races leave behind: the car's totals, and the outcome of the last race.
#pragma once

#include <array>
#include <cstdint>

namespace Mode {

/// How the last race ended, in any mode.
struct RaceRecord {
    bool mRetired = false;
    int mOdometer = 0;   ///< km: the car's total, the last race included.
    int mTripmeter = 0;  ///< km: the last race.
    bool mTimeup = false;
    bool mFinished = false;
    int mContinueCount = 0;
};

struct BattleRecord {
    static constexpr uint32_t kNoStarCount = 0xFFFFFFFF;  ///< Such a player neither wins nor loses stars.
    static constexpr int kMaxStyle = 4;

    /// The totals before the last race.
    struct Before {
        int playCount = 0;
        int burstCount = 0;
        uint32_t starCount = 0;
        int coolOrWild = 0;
        int smoothOrRough = 0;
    };

    int mResult = 0;  ///< The place in the last race; 0 is first.
    bool mSurvived = false;
    std::array<uint32_t, 3> mOpponent_car_id{};  ///< The server's ids; 0 for a rival without a card.
    int mVS_Play_Count = 0;
    int mVS_Burst_Count = 0;
    uint32_t StarCount = 0;
    uint32_t StarCountMax = 0;
    int IncAndDecStarCount = 0;  ///< By the last race, like the next.
    int IncAndDecStarCountMax = 0;
    int mVS_Cool_or_Wild = 0;  ///< Within kMaxStyle either way, like the next.
    int mVS_Smooth_or_Rough = 0;
    int mConsecutiveWins = 0;
    Before before;
};

inline constexpr int kChallengeCourseCount = 50;
inline constexpr int kChallengeCoursesPerBlock = 8;  ///< At most.

/// By course of the challenge map: 0 untouched, 1 a weak rival beaten once, 2 cleared.
using ChallengeProgress = std::array<int, kChallengeCourseCount>;
using ChallengeBlock = std::array<int, kChallengeCoursesPerBlock>;

/// The challenge map as the menus see it, with the course that the player has picked.
struct ChallengeInfo {
    ChallengeProgress RgProgress{};
    int RgClearCount = 0;  ///< How often the whole map was cleared.
    int RgConsecutiveLosses = 0;
    int SelectedBlockID = 0;  ///< SelectedBlockPos + 1.
    int SelectedBlockPos = 0;
    int SelectedPrefId = 0;   ///< The course.
    int SelectedPrefPos = 0;  ///< Its place in PrefIdInBlock.
    ChallengeBlock PrefIdInBlock{};
    int NumOfPrefInBlock = 0;
    bool IsWeakRival = false;  ///< Must be beaten twice.
    int TotalBlockNum = 0;
    int CompletedBlockNum = 0;
    int ItemAcquistionCompetitionType = 0;  ///< A block's prize: 1 doubled points, 2 a number plate, 3 a sticker.
    int challengeKind = 0;  ///< 1 where the chosen course counts only once it has been raced; as the menus set it.
};

/// Target (ghost) battles.
struct TargetRecord {
    static constexpr int kNone = -1;

    int mResult = 0;  ///< The advantage at the goal, mm; above 0 for a win.
    int mArea = 0;
    bool mRevenged = false;
    bool mGrabbedCrown = false;
    bool mAcquiredTeamStickerOfOpponent = false;
    uint32_t mTeamIDOfOpponent = 0;
    int mRg_Play_Count = 0;
    int mRg_Win_Count = 0;
    int mZolt_Coin = 0;  ///< kNone: coins are not counted.
    int mAddZolt_Coin = 0;
    int DressUpPoint = 0;  ///< Towards the next dress-up level.
    int mAddDressupLevel = 0;
    int mAddDressupParts = 0;
    int mOwnedDressupParts = 0;

    // The challenge: where the race was run.
    int mRg_Block = 0;
    ChallengeProgress mRg_Progress{};
    int mRg_Clear_Count = 0;
    int mRg_BlockPos = 0;
    int mRg_PlayRegion = 0;
    int mRg_PlayRegionIdx = 0;
    int mRg_BlockIndexNo = 0;
    ChallengeBlock mRg_BlockProgressOfBefore{};
    ChallengeBlock mRg_BlockProgress{};

    // What it changed; kNone when it was no challenge race.
    int mRg_ResultBlock = kNone;
    int mRg_ResultBlockIdx = kNone;
    int mRg_ResultRegion = kNone;
    int mRg_ResultRegionIdx = kNone;
    int mRg_ResultProgressOfBefore = kNone;
    int mRg_ResultProgress = kNone;

    // What it cleared, and the prize.
    bool mRg_ClearWhole = false;
    int mRg_ClearBlock = kNone;
    int mRg_ClearBlockIdx = kNone;
    int mRg_ClearRegion = kNone;
    int mRg_ClearRegionIdx = kNone;
    bool mDressupPointDouble = false;
    bool mNumberPlate = false;
    bool mNumberPlateNextRace = false;
    bool mStickerOfWhole = false;

    // What is left.
    int mTotalBlockNum = 0;
    int mCompletedBlockNum = 0;
    int mRestBlockNum = 0;
    int mBlockRegionNum = 0;
    int mCompletedBlockRegionNum = 0;
    int mRestBlockRegionNum = 0;

    // The ghost competition.
    int mCompetitionID = 0;
    int mPeriodID = 0;
    int mBeforeBrakingPoint = 0;
    int mBrakingPoint = 0;
    int mEarnedNamePlate = 0;

    // Repeats within this play.
    uint32_t mOpponent_car_id = 0;
    int mSameOpponentCount = 0;
    int mRunAreaID = kNone;
    int mSameRunAreaCount = 0;
};

inline constexpr int kTimeAttackSectionCount = 7;
inline constexpr int kTimeAttackRankingSize = 100;

/// Milliseconds; 0 or less stands for no time.
using SectionTimes = std::array<int, kTimeAttackSectionCount>;

/// The last time-attack run.
struct TimeAttackRecord {
    int mTime = -1;  ///< Milliseconds.
    int mCourse = 0;
    SectionTimes mSectionTime{-1, -1, -1, -1, -1, -1, -1};
    bool mbFirstPlayCourse = false;
    int mRankingNo = kTimeAttackRankingSize;  ///< Nationwide, from 0; this value is unranked.
    int sameCourseCount = 0;                  ///< Runs in a row on this course.
    int speedCheckCount = 0;                  ///< Speed checks passed fast enough.
    bool mbUpdateMyBest = false;

    void Reset() { *this = TimeAttackRecord(); }
};

/// The times to beat on the chosen course, in milliseconds; 0 or less stands for no time.
struct TimeAttackInfo {
    std::array<int, kTimeAttackRankingSize> wholeRanking{};  ///< Best first.
    std::array<int, kTimeAttackRankingSize> modelRanking{};  ///< Among cars of the player's model.
    int initialCourse = 0;                                   ///< Where the course list opens, from 1.
    int personalBest = 0;
    SectionTimes personalBestSections{};

    /// Every time becomes -1.
    void ClearTimes();
};

inline void TimeAttackInfo::ClearTimes() {
    wholeRanking.fill(-1);
    modelRanking.fill(-1);
    personalBest = -1;
    personalBestSections.fill(-1);
}

}  // namespace Mode
