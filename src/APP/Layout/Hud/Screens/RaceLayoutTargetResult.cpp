/*
 * Takes a target battle from the goal to the end of its result movie. Create chooses the movies by
 * the kind of target and by whether the car is special, and Update waits for a finished play
 * result before ShowResult runs. ShowResult does all the bookkeeping in a single frame: it updates
 * the target record, points and coins in the play state, then fills the movie from that same
 * state. Because of this the points from before the race must be held back first, and the phases
 * after it only play the movie out.
 */
#include "APP/Layout/Hud/Screens/RaceLayoutTargetResult.h"

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/Hud/Screens/Records/TargetRecordRules.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"

namespace {

using Mode::GameInfo;

enum PointMessage : int { kPointDoubled = 2, kPointRanking = 3, kPointBonus = 1 };

}  // namespace

RaceLayoutTargetResult::RaceLayoutTargetResult() : RaceResultScreen("RaceLayoutTargetResult") {}

RaceLayoutTargetResult::~RaceLayoutTargetResult() {
    m_Phase.Clear();
}

bool RaceLayoutTargetResult::IsSpecialCar() const {
    const GameInfo& info = GameInfo::GetInstance();
    return info.IsSpecialCarOrCurrent(info.GetCarID(0));
}

// The competition has its own pair of movies; the other kinds share one. Within a pair the ending
// 01 or 00 depends on the special car.
void RaceLayoutTargetResult::Create() {
    const bool special = IsSpecialCar();
    const int kind = GetTargetKind();
    if (kind == kTargetCompetition) {
        CreateResultMovies(special ? "RACE/B071_12_YOUWIN_WHOLE_1ST_MSG01" : "RACE/B071_12_YOUWIN_WHOLE_1ST_MSG00",
                           special ? "RACE/B071_12_YOULOSE_WHOLE_1ST_MSG01" : "RACE/B071_12_YOULOSE_WHOLE_1ST_MSG00");
    } else {
        CreateResultMovies(special ? "RACE/B071_12_YOUWIN_MSG01" : "RACE/B071_12_YOUWIN_MSG00",
                           special ? "RACE/B071_12_YOULOSE_MSG01" : "RACE/B071_12_YOULOSE_MSG00");
    }
    m_Phase.Set(kWaitGoal, 0.0f, 0.0f);
    m_nPointBefore = -1;
    m_nLevelBefore = -1;
    m_nGaugeSE.Reset();
    // The challenge result is reset for each kind of target, and only then does the kind at hand
    // prepare its own data.
    ResetChallengeResult();
    if (kind == kTargetChallenge) {
        InitTargetRecordChallengeInfo();
    } else if (kind == kTargetCompetition) {
        InitNationWideNo1();
    }
}

void RaceLayoutTargetResult::SetCompetitionAdvantage(int keep, float value) {
    // Any other value of keep leaves the last advantage standing, so that the record and the movie
    // work with the same number.
    if (keep == 0) {
        m_fCompetitionAdvantage = value;
    }
}

// The result is cleared at the start of each call, so it holds only what this frame has read.
void RaceLayoutTargetResult::Update(bool allowed) {
    m_PlayResult = {};
    m_Phase.Update();
    rk::SSeqState state;
    RaceReadout::GetInstance().GetState(state);

    if (m_pShown == nullptr) {
        if (allowed && RaceReadout::GetInstance().GetPlayResult(m_PlayResult) && m_PlayResult.bFinished != 0 &&
            m_Phase.Is(kWaitGoal)) {
            // The result is held back for a phase of length 1.0 after the goal is seen, and the
            // return leaves the rest to later frames.
            m_Phase.Set(kBeforeResult, 0.0f, 1.0f);
            UpdateFlash();
            return;
        }
        if (m_Phase.IsEnded(kBeforeResult)) {
            ShowResult();
        } else if (state.eState == rk::ERaceState::Run && m_nPointBefore == -1) {
            m_nPointBefore = GameInfo::GetInstance().GetUserData().target.DressUpPoint;
            m_nLevelBefore = GameInfo::GetInstance().GetUserData().DressUpLv;
        }
        UpdateFlash();
        return;
    }

    // Three ways to be done: the movie reports 2, the car is special, or the points stand where
    // they were before the race. The last two do not wait for the movie's flag.
    const bool gaugeDone = m_pShown->GetInt(ResultGaugeSound::kFlag) == 2 || IsSpecialCar() ||
                           GameInfo::GetInstance().GetUserData().target.DressUpPoint == m_nPointBefore;
    if (m_pShown->IsInEnd() && gaugeDone && m_Phase.IsEnded(kResultIn)) {
        m_Phase.Set(kHold, 0.0f, 2.0f);
    } else if (m_Phase.IsEnded(kHold)) {
        m_pShown->Out();
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->stopSystemLoop();
        }
        // The last phase. Nothing is left to record here, as ShowResult has already done it.
        m_Phase.Set(kExit, 0.0f, 0.0f);
    }
    m_nGaugeSE.Update(*m_pShown);
    UpdateWithSound(*m_pShown);
}

void RaceLayoutTargetResult::ShowResult() {
    // The play result is read in a frame that allows it: the console allows the whole finish phase.
    RaceReadout::GetInstance().GetPlayResult(m_PlayResult);
    const bool won = m_PlayResult.nRank == 0;
    Show(won);
    // Must happen before AddDressUpPoint, or the points of this race would count as old ones and
    // the gain shown would be 0.
    if (m_nPointBefore == -1) {
        m_nPointBefore = GameInfo::GetInstance().GetUserData().target.DressUpPoint;
        m_nLevelBefore = GameInfo::GetInstance().GetUserData().DressUpLv;
    }
    // The record, points and coins are brought up to date before WriteResultValues, which reads
    // the outcome back from the play state.
    SetTargetRecord(m_PlayResult, m_fCompetitionAdvantage);
    AddDressUpPoint(won);
    AddZolteshCoin(won);
    WriteResultValues();
    m_pShown->In();
    m_Phase.Set(kResultIn, 0.0f, 0.5f);
    // Stays last: the gain on the movie is a plain difference in DressUpPoint, so it has to be
    // read before the points are reset.
    ResetDressUpPoint();
}

void RaceLayoutTargetResult::WriteResultValues() {
    LayoutFlash& movie = *m_pShown;
    if (movie.GetContent() == nullptr) {
        return;
    }
    const GameInfo& info = GameInfo::GetInstance();
    const Mode::TargetRecord& record = info.GetUserData().target;
    const int kind = GetTargetKind();
    const bool won = m_PlayResult.nRank == 0;
    const float advantage = kind == kTargetCompetition ? m_fCompetitionAdvantage : m_PlayResult.fAdvantage * 0.001f;
    SetFloat(movie, "get_adv_num", advantage < 0.0f ? -advantage : advantage);
    SetInt(movie, "adv_num_inquiry00", advantage < 0.0f ? 1 : 0);
    SetInt(movie, "get_current_point", m_nPointBefore);
    // With 30 points before and 50 now the gauge fills by 20; at 0 the sound is not armed.
    const int gained = record.DressUpPoint - m_nPointBefore;
    SetInt(movie, "get_new_point", gained);
    if (gained > 0) {
        m_nGaugeSE.Arm();
    }
    // Owning the full number is not enough: if this race brought the last part, the usual message
    // still shows.
    const bool partsFull = record.mAddDressupParts == 0 && record.mOwnedDressupParts >= GetTargetDressupPartMax();
    SetInt(movie, "gauge_msg00", partsFull ? 1 : 0);

    // Starts as no place, which lies above each real one, so the test below needs one comparison.
    // A place is looked up only for a competition in its final state.
    int place = kNoCompetitionPlace;
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    if (kind == kTargetCompetition && manager != nullptr && manager->GetCompetitionStates() == kCompetitionFinal) {
        place = GetNationWideNo1AdvantageRankingNo(record.mResult);
    }
    const bool ranked = place < kNoCompetitionPlace;
    // A lost battle can still show a place. Places count from 0, so 1 is added for the movie.
    if (!won) {
        SetInt(movie, "msg_result00", 0);
        if (ranked) {
            SetInt(movie, "point_msg00", kPointRanking);
            SetInt(movie, "whole_1st_num00", place + 1);
        }
    } else if (ranked) {
        // After a win the first case that fits decides: a place, then a revenge, then a crown, and
        // the challenge prize only when none of these applies.
        SetInt(movie, "point_msg00", kPointRanking);
        SetInt(movie, "whole_1st_num00", place + 1);
    } else if (record.mRevenged) {
        SetInt(movie, "msg_result00", 1);
        SetInt(movie, "msg00", 0);
        SetInt(movie, "point_msg00", kPointBonus);
    } else if (info.GetTargetInfo().mOpponent_Crown) {
        SetInt(movie, "msg_result00", 1);
        SetInt(movie, "msg00", 1);
        SetInt(movie, "point_msg00", kPointBonus);
    } else {
        if (kind == kTargetChallenge && info.GetUserData().challenge.ItemAcquistionCompetitionType == 1) {
            SetInt(movie, "point_msg00", kPointDoubled);
        }
        SetInt(movie, "msg_result00", 0);
    }
    m_pShown->Update();
}

void RaceLayoutTargetResult::Draw() {
    if (m_pShown != nullptr) {
        m_pShown->Draw();
    }
}

bool RaceLayoutTargetResult::IsOutFinished() const {
    // Update does not leave kExit, so the answer stays true from the end of the exit on.
    return m_pShown != nullptr && m_pShown->IsOutEnd() && m_Phase.IsEnded(kExit);
}
