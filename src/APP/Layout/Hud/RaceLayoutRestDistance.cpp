/*
 * Feeds the race library's remaining distance through a readout that limits how often the number
 * changes, and writes the outcome to the movie. Both elements reset that readout in Create and
 * show 0 once the car has finished. The second also chooses a place and a rival count, from the
 * battle, the target race or the debug values, before it hands everything to SetValues.
 */
#include "APP/Layout/Hud/RaceLayoutRestDistance.h"

#include <cmath>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

namespace {

/// Without linked rivals the made-up opponents stand in: three of them.
constexpr int kDebugRivalCount = 3;

float PlayerMetres(const rk::SRaceStatus& status) {
    // fRestDist counts millimetres: 1250000 becomes 1250 m.
    return status.fRestDist[0] * 0.001f;
}

bool IsGoal() {
    rk::SPlayResult result;
    return rkGetPlayResult(&result) && result.bFinished == 1;
}

}  // namespace

float RaceDistanceReadout::Step(float metres) {
    if (m_fDisplayed <= 0.0f) {
        m_fDisplayed = metres + 50.0f;
    }
    if (metres < 1000.0f) {
        // Callers cut off the fraction, so the extra metre lets 0.4 m still show as 1. The cleared
        // remainder makes the next step at 1 km or more refresh at once.
        m_fDisplayed = metres + 1.0f;
        m_niRemainder = 0;
        return m_fDisplayed;
    }
    const int remainder = static_cast<int>(std::fmod(metres, 100.0f));
    // The remainder falls as the car drives on and jumps when a mark is passed: 2400.6 m gives 0,
    // 2399.8 m gives 99, so 2449.8 is taken and kept while 98, 97 and so on follow.
    if (remainder <= 0 || remainder > m_niRemainder) {
        m_fDisplayed = metres + 50.0f;
    }
    m_niRemainder = remainder;
    return m_fDisplayed;
}

RaceLayoutRestDistance::RaceLayoutRestDistance() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ RaceLayoutRestDistance ]\n");
}

RaceLayoutRestDistance::~RaceLayoutRestDistance() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ RaceLayoutRestDistance ]\n");
}

void RaceLayoutRestDistance::Create() {
    CreateMovie("RACE/B021_05_1_STORY_RACE_00");
    m_readout.Reset();
}

void RaceLayoutRestDistance::Update() {
    rk::SRaceStatus status;
    if (HasContent() && rkGetRaceStatus(&status)) {
        if (IsGoal()) {
            SetInt("remain_dstn_num", 0);
        } else {
            SetInt("remain_dstn_num", static_cast<int>(m_readout.Step(PlayerMetres(status))));
        }
    }
    UpdateFlash();
}

void RaceLayoutRankAndRestDistance::Create() {
    CreateMovie("RACE/B021_05_3_GHOST_RACE_00");
    m_readout.Reset();
    m_niPosition = 0;
    m_niRivalCount = 0;
    m_bFinished = 0;
}

void RaceLayoutRankAndRestDistance::SetValues(int distance, int position, int rivalCount) {
    if (!HasContent()) {
        return;
    }
    SetInt("race_entry_num", rivalCount == 2 ? 1 : (rivalCount == 3 ? 2 : 0));
    SetInt("position_num", position);
    SetInt("remain_dstn_num", distance);
}

void RaceLayoutRankAndRestDistance::Update() {
    rk::SRaceStatus status;
    rk::SBattleInfo battle;
    rk::STargetDistance target;
    bool ranked = false;
    if (HasContent() && rkGetRaceStatus(&status)) {
        // Battle data wins over target data; with neither, no values are written and only the
        // movie steps.
        if (rkGetBattleInfo(&battle)) {
            m_niPosition = battle.nRank;
            m_niRivalCount = Mode::GameInfo::GetInstance().GetRaceSetting().battle.nRivalNum;
            m_bFinished = 0;
            ranked = true;
        } else if (rkGetTargetDistance(&target)) {
            m_niPosition = target.bLost ? 1 : 0;
            m_niRivalCount = 1;
            m_bFinished = 0;
            ranked = true;
        }
        rk::SPlayResult result;
        if (ranked && rkGetPlayResult(&result)) {
            m_bFinished = 1;
            // The final rank replaces the running one.
            m_niPosition = result.nRank;
        }
    }
    if (ranked) {
        BattleDebugInfo& debug = BattleDebugInfo::Get();
        if (status.fCountDown > 0.0f && m_niRivalCount == 0) {
            debug.m_niActive = 1;
        }
        // Without rivals the place comes from the debug record and the count becomes 3.
        const bool standIn = m_niRivalCount == 0;
        const int position = standIn ? debug.m_niPlayerRank : m_niPosition;
        const int count = standIn ? kDebugRivalCount : m_niRivalCount;
        const int distance = IsGoal() ? 0 : static_cast<int>(m_readout.Step(PlayerMetres(status)));
        SetValues(distance, position, count);
    }
    UpdateFlash();
}
