// Awards titles. Each check looks at the play state, and adds what the title table holds for it to the titles won in
// this race (UserData::titles), which take three. A check may be repeated: no title is won twice, nor the one borne.
#pragma once

#include <cstdint>

namespace Mode {

/// Main thread only.
class HonorProc {
public:
    HonorProc() = delete;

    /// Line 0 to 2 of a title, or null. A code that the table lacks reads as code 0.
    static const char* GetHonorText(uint32_t code, int line);

    /// Makes it the title that the car bears.
    static void SetHonor(uint32_t code);

    /// Adds it to the titles won.
    static void AddHonor(uint32_t code);
    static void ResetGetHonorList();

    /// After a won story race, all of the eight below.
    static void CheckStoryHonor();
    static void CheckStoryClearHonor();
    static void CheckStoryEvenRoundClearHonor();
    static void CheckStoryOddRoundClearHonor();
    static void CheckStoryRoundClearHonor();
    static void CheckStoryOtherClearHonor();
    static void CheckStoryTotalClearHonor();
    static void CheckStoryConsecutiveWinsHonor();
    static void CheckStoryNoLoseClearHonor();

    /// Notes that the race is one of the last division's in a round without a loss.
    static void ClearStoryFlag();

    static void CheckTimeAttackHonor();
    static void CheckSpringHonor();
    static void CheckYearEndHonor();
    static void CheckTargetHonor();
    static void CheckTargetChallengeHonor();
    static void CheckIntrusionBattleHonor();

    /// When the player has given the race up.
    static void CheckRetireHonor();

    // After any race.
    static void CheckOtherHonor();
    static void CheckHakoneCourseHonor();

    /// The car passed the high-speed spot. AddPendingHonor awards it once the race is over.
    static void SetSpeedSpotFlag();
    static void AddPendingHonor();

    // In the menus.
    static void CheckTuningHonor();
    static void CheckTeamStickerHonor();
    static void CheckDateHonor(int buttonCount);
};

}  // namespace Mode
