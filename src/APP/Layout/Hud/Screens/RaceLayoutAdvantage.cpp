/*
 * Feeds the ghost race movie with the gap and the remaining distance once a frame. OnStep reads
 * the race status, lets UpdateRaceData refresh the gaps, turns the distance into the number to
 * show and hands both to WriteValues. The gaps outlive the step: m_fGap[0] is what
 * GetResultAdvantage returns after the race. Create must run before each race, because it clears
 * the gaps and their freeze flags.
 */
#include "APP/Layout/Hud/Screens/RaceLayoutAdvantage.h"

#include <cmath>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr float kBlockMetres = 100.0f;
constexpr float kNearGoalMetres = 1000.0f;  ///< Below it the distance counts down metre by metre.

}  // namespace

void RaceLayoutAdvantage::Create() {
    m_Flash.SetNames("RACE/B021_05_3_GHOST_RACE_00_01");
    CreateMovies(true);
    // A race on the same object starts afresh: nothing frozen, nothing shown.
    m_nKind = kBattle;
    m_nInfo = 0;
    m_nRivalNum = 0;
    m_fRivalRest.fill(0.0f);
    m_fGap.fill(0.0f);
    m_bFreeze.fill(false);
    m_bFinished = false;
    m_fRestShown = 0.0f;
    m_nRestBlock = 0;
}

void RaceLayoutAdvantage::OnStep() {
    rk::SRaceStatus status;
    if (m_Flash.GetContent() == nullptr || !RaceReadout::GetInstance().GetRaceStatus(status) ||
        !UpdateRaceData(status)) {
        return;
    }
    rk::SPlayResult result;
    if (RaceReadout::GetInstance().GetPlayResult(result) && result.bFinished != 0) {
        WriteValues(0, m_fGap[0]);
    } else {
        const float metres = status.fRestDist[0] * 0.001f;
        // Zero means that nothing has been shown since Create.
        if (!(m_fRestShown > 0.0f)) {
            m_fRestShown = metres + 50.0f;
        }
        if (metres < kNearGoalMetres) {
            // The cast to int below drops the fraction, so the added metre rounds up: 12.3 m shows
            // 13, and 0.4 m still shows 1.
            m_fRestShown = metres + 1.0f;
            m_nRestBlock = 0;
        } else {
            // The number changes once in each 100 m, when the distance enters the next lower block.
            const int inBlock = static_cast<int>(std::fmod(metres, kBlockMetres));
            // The remainder falls as the car drives on and jumps up at a block border. At 2301 m
            // it is 1 and the number stays; at 2299.5 m it is 99, more than the stored 1, and 2349
            // is shown. The test for 0 catches a step that lands within the last metre before the
            // border.
            if (inBlock <= 0 || inBlock > m_nRestBlock) {
                m_fRestShown = metres + 50.0f;
            }
            m_nRestBlock = inBlock;
        }
        WriteValues(static_cast<int>(m_fRestShown), m_fGap[0]);
    }
}

bool RaceLayoutAdvantage::UpdateRaceData(const rk::SRaceStatus& status) {
    RaceReadout& race = RaceReadout::GetInstance();
    rk::SBattleInfo battle;
    rk::STargetDistance target;
    bool answered = true;
    if (race.GetBattleInfo(battle)) {
        m_nKind = kBattle;
        m_bFinished = false;
        m_nInfo = battle.nRank;
        m_nRivalNum = Mode::GameInfo::GetInstance().GetRaceSetting().battle.nRivalNum;
        for (size_t i = 0; i < m_fGap.size(); ++i) {
            if (!m_bFreeze[i]) {
                m_fRivalRest[i] = status.fRestDist[i + 1];
                m_fGap[i] = battle.fGap[i];
            }
        }
        // This runs after the copy above, so the gap that stays is the one from the very step in
        // which the goal was reached.
        for (size_t i = 0; i < m_fGap.size(); ++i) {
            // A gap stays as it was once the player or that rival has reached the goal.
            if (!m_bFreeze[i] && (status.fRestDist[0] <= 0.0f || m_fRivalRest[i] <= 0.0f)) {
                m_bFreeze[i] = true;
            }
        }
    } else if (race.GetTargetDistance(target)) {
        m_nKind = kTarget;
        m_nRivalNum = 1;
        m_nInfo = target.bLost ? 1 : 0;
        m_bFinished = false;
        if (!m_bFreeze[0]) {
            m_fGap[0] = target.fGap == 0.0f ? -1.0f : target.fGap;  // level counts as behind
            m_fRivalRest[0] = status.fRestDist[1];
        }
        for (size_t i = 1; i < m_fGap.size(); ++i) {
            m_fGap[i] = 0.0f;
            m_fRivalRest[i] = 0.0f;
            m_bFreeze[i] = false;
        }
    } else {
        answered = false;
    }
    rk::SPlayResult result;
    // The result is taken even when neither query answered: nothing is written to the movie then,
    // but the final gap is still stored. While the target query keeps answering, it puts the live
    // gap back on each step and the result replaces it again.
    if (race.GetPlayResult(result)) {
        m_bFinished = true;
        m_nInfo = result.nRank;
        if (m_nKind == kTarget) {
            Sys::Printf(Sys::kLogInfo, "RaceLayoutAdvantage::%s ResultAdvantage %f/%f\n", "GetBattleInfo",
                        static_cast<double>(m_fGap[0]), static_cast<double>(result.fAdvantage));
            m_fGap[0] = result.fAdvantage;
        }
    }
    return answered;
}

void RaceLayoutAdvantage::WriteValues(int restMetres, float gap) {
    // The movie takes sign and size apart: a gap of -2500 becomes 1 and 2500.
    SetInt(m_Flash, "whole_1st_num_pm", gap < 0.0f ? 1 : 0);
    SetFloat(m_Flash, "whole_1st_dstn_num", std::fabs(gap));
    SetInt(m_Flash, "remain_dstn_num", restMetres);
}

float RaceLayoutAdvantage::GetResultAdvantage(int flag) const {
    if (flag != 0) {
        return 0.0f;
    }
    Sys::Printf(Sys::kLogInfo, "retValue:%f\n", static_cast<double>(m_fGap[0]));
    return m_fGap[0];
}
