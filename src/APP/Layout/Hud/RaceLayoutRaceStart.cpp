/*
 * Polls the race library's status in each frame and turns it into messages for two movies. The
 * start display waits for the end of the count-down and is shown once by Show. For the finish
 * approach, Update refreshes m_status, Judge derives a message and both distances from it, and
 * ShowMessage writes them; while Judge has nothing to say, StepDistanceCall may announce the
 * distance instead. Both paths share m_bShow, which gates Draw, and the movie variable
 * "get_finmisg". Two RacePhase timers pace the alert tone and the distance calls.
 */
#include "APP/Layout/Hud/RaceLayoutRaceStart.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "Vorna/vorna.h"

namespace {

constexpr float kStartShowTime = 3.4f;    ///< Seconds of count-down left when the start display appears.
constexpr float kJudgeDistance = 700.0f;  ///< Metres to the goal from which the finish message follows the race.
constexpr float kCloseDistance = 300.0f;  ///< Metres.
constexpr float kFarAway = 1e9f;          ///< Millimetres: no rival.
constexpr int kAlertTone = 50;
constexpr float kAlertPeriod = 1.0f;
constexpr float kAlertRestTime = 20.0f;  ///< Seconds: with less left the alert stays silent.
constexpr float kDistanceCallTime = 3.0f;
constexpr const char* kSePlace = "RaceLayoutBeforeFinish SE";
constexpr const char* kKmPlace = "RaceLayoutBeforeFinish KM_TO_GO";

// A tone is due when the idle or tone phase has ended; the wait phase spaces the tones.
enum AlertPhase : int { kAlertIdle, kAlertTone1, kAlertWait };
// Each new distance stage goes back to kCallStart, which shows its call; kCallDone then holds
// until the next stage.
enum CallPhase : int { kCallStart, kCallShown, kCallDone };

rk::ERaceState GetRaceState() {
    rk::SSeqState state;
    rkGetState(&state);
    return state.eState;
}

bool IsRaceOver() {
    rk::SPlayResult result;
    return rkGetPlayResult(&result);
}

}  // namespace

void RaceLayoutRaceStart::Create() {
    m_Flash.SetNames("RACE/B021-3_RACE_START");
    m_Flash.Create();
    m_Flash.SetUpdateEnable(true);
    m_Flash.SetDrawEnable(false);
    m_niShiftMessage = 0;
    m_bShow = 0;
}

void RaceLayoutRaceStart::SetShiftMessage(int message) {
    // As unsigned, a negative message becomes a huge number, so one comparison rejects both -1 and
    // 5.
    m_niShiftMessage = static_cast<unsigned>(message) < 5 ? message : 0;
}

void RaceLayoutRaceStart::Update() {
    rk::SRaceStatus status;
    if (rkGetRaceStatus(&status) && GetRaceState() == rk::ERaceState::CountDown &&
        status.fCountDown <= kStartShowTime) {
        // Called in every frame of the last 3.4 s. Show returns without marking itself done while
        // the movie has no content, so a late movie is still shown.
        Show();
    }
    UpdateFlash();
}

void RaceLayoutRaceStart::Show() {
    if (m_bShow != 0 || !HasContent()) {
        return;
    }
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const int gearType = getCarGearType(info.GetCarID(0));
    // A message set by the race mode wins. Without one, a manual gearbox gets hint 3 with seven
    // gears, else 2; other transmissions keep 0.
    if (info.GetRaceSetting().eTransMission == rk::ETransmission::MT && m_niShiftMessage == 0) {
        constexpr int kSevenGears = 3;
        m_niShiftMessage = gearType == kSevenGears ? 3 : 2;
    }
    SetInt("get_cd_shift_msg", m_niShiftMessage);
    m_Flash.In();
    m_bShow = 1;
    m_Flash.SetDrawEnable(true);
}

void RaceLayoutRaceStart::Draw() {
    if (m_bShow != 0) {
        m_Flash.Draw();
    }
}

void RaceLayoutBeforeFinish::Create() {
    m_bStop = 0;
    CreateMovie("RACE/B021-6_BEFORE_FINISH");
    m_bShow = 0;
    m_bCloseBattle = 0;
    m_niFirstMessage = kFinishNone;
    m_alert.Set(kAlertIdle, 0.0f, 0.0f, nullptr);
    // A new race calls its distances afresh.
    m_niDistanceStage = kFinishNone;
    m_distanceCall.Set(kCallStart, 0.0f, 0.0f, nullptr);
}

// Entry 0 of fRestDist is the player, so rival 0 is at entry 1. Values are in millimetres and
// returned in metres; a negative one, past the goal, counts as 0. In a story race, rivals that
// have ended are skipped. If none is left, the result is 1,000,000 m, beyond every threshold here.
float RaceLayoutBeforeFinish::NearestRivalDistance() const {
    rk::SStoryRivalGap gaps;
    const bool story = rkGetStoryRivalGap(&gaps);
    float best = kFarAway;
    for (int rival = 0; rival < rk::kMaxRivals; ++rival) {
        if (story && gaps.bEnd[rival]) {
            continue;
        }
        const float distance = m_status.fRestDist[rival + 1];
        if (distance < best) {
            best = distance < 0.0f ? 0.0f : distance;
        }
    }
    return best * 0.001f;
}

// Needs a fresh m_status. With the player at 500 m and the rival at 650 m the player leads; at 650
// m and 500 m the gap of 150 m is close; at 690 m and 300 m the gap of 390 m is trailing.
int RaceLayoutBeforeFinish::Judge() {
    const float rival = NearestRivalDistance();
    float player = m_status.fRestDist[0] * 0.001f;
    if (player < 0.0f) {
        player = 0.0f;
    }
    m_fRivalDistance = rival;
    m_fPlayerDistance = player;
    // One car within 700 m is enough to start the messages.
    if (rival > kJudgeDistance && player > kJudgeDistance) {
        return kFinishNone;
    }
    rk::STargetDistance target;
    if (rkGetTargetDistance(&target) && player > 0.0f && rival <= 0.0f) {
        return kFinishTargetDone;
    }
    if (player <= rival) {
        // An exact tie, such as both at 0, gives no message.
        return rival > player ? kFinishLeading : kFinishNone;
    }
    if (player - rival < kCloseDistance) {
        return kFinishClose;
    }
    // Once the first message was leading or close, a wider gap is still called close, so such a
    // race never changes to trailing.
    return m_bCloseBattle == 0 ? kFinishTrailing : kFinishClose;
}

void RaceLayoutBeforeFinish::ShowMessage(int message) {
    m_bShow = 1;
    if (!HasContent()) {
        return;
    }
    float distance = 1.0f;
    // The distance belongs to whoever is nearer the goal, except that after the target has
    // finished it is the player's own. A rival already at 0 counts as 0.5 m.
    if (message == kFinishLeading || message == kFinishTargetDone) {
        distance = m_fPlayerDistance;
    } else if (message == kFinishClose || message == kFinishTrailing) {
        distance = m_fRivalDistance > 0.0f ? m_fRivalDistance : 0.5f;
    }
    // One metre is added, so 0.4 becomes 1.4 and the movie gets no value below 1. Only the target
    // message can reach 1000 m or more, where nothing is added.
    if (message >= kFinishLeading && message <= kFinishTrailing && distance < 1000.0f) {
        distance += 1.0f;
    }
    SetFloat("get_remain_distance", distance);
    SetInt("get_finmisg", message);
}

void RaceLayoutBeforeFinish::StepAlert() {
    m_alert.Update();
    if (!IsSEEnable()) {
        m_alert.Set(kAlertIdle, 0.0f, 0.0f, nullptr);
        return;
    }
    if (m_alert.m_usPhaseID == kAlertWait) {
        if (m_alert.IsEnd()) {
            m_alert.Set(kAlertTone1, 0.0f, 0.0f, kSePlace);
        }
    } else if (m_alert.IsEnd()) {
        // With 20 s or less left only the sound is dropped; the phases keep turning, so the tones
        // return if the time left rises again.
        if (m_status.fRestTime > kAlertRestTime) {
            m_Flash.PlaySE(kAlertTone);
        }
        m_alert.Set(kAlertWait, 0.0f, kAlertPeriod, kSePlace);
    }
}

// The player or the nearest rival can trigger a call. The stage moves one step per frame: at 2500
// m from the outset, the 5 km call starts and the 3 km call replaces it in the next frame.
void RaceLayoutBeforeFinish::StepDistanceCall() {
    const float rival = NearestRivalDistance();
    const float player = m_status.fRestDist[0] * 0.001f;
    if (m_niDistanceStage == kFinishNone) {
        if (rival <= 5000.0f || player <= 5000.0f) {
            m_niDistanceStage = kFinish5Km;
            m_distanceCall.Set(kCallStart, 0.0f, 0.0f, nullptr);
        }
    } else if (m_niDistanceStage == kFinish5Km) {
        if (rival <= 3000.0f || player <= 3000.0f) {
            m_niDistanceStage = kFinish3Km;
            m_distanceCall.Set(kCallStart, 0.0f, 0.0f, nullptr);
        }
    }
    m_distanceCall.Update();
    if (m_distanceCall.m_usPhaseID == kCallStart && m_niDistanceStage != kFinishNone) {
        m_distanceCall.Set(kCallShown, 0.0f, kDistanceCallTime, kKmPlace);
        m_bShow = 1;
        SetInt("get_finmisg", m_niDistanceStage);
    } else if (m_distanceCall.m_usPhaseID == kCallShown && m_distanceCall.IsEnd()) {
        m_distanceCall.Set(kCallDone, 0.0f, 0.0f, kKmPlace);
        m_bShow = 0;
        SetInt("get_finmisg", kFinishNone);
    }
}

void RaceLayoutBeforeFinish::Update() {
    m_status = rk::SRaceStatus();
    if (!HasContent() || m_bStop != 0 || !rkGetRaceStatus(&m_status)) {
        UpdateFlash();
        return;
    }
    const int message = Judge();
    if (message != kFinishNone) {
        ShowMessage(message);
        // Only the first message of the race decides whether it counts as a close battle; later
        // ones leave the flag alone.
        if (m_niFirstMessage == kFinishNone) {
            m_niFirstMessage = message;
            if (message == kFinishLeading || message == kFinishClose) {
                m_bCloseBattle = 1;
            }
        }
    }
    const bool over = IsRaceOver();
    if (m_bShow != 0) {
        // Has to follow ShowMessage, which may have set the display again in this same frame; the
        // result of the race overrides it.
        if (over) {
            m_bShow = 0;
            SetInt("get_finmisg", kFinishNone);
        } else if (message != kFinishNone) {
            // The alert accompanies judged messages only, not the distance calls.
            StepAlert();
        }
    }
    // Distance calls step only without a judged message, so the two never write "get_finmisg" in
    // the same frame.
    if ((m_bShow == 0 || message == kFinishNone) && message == kFinishNone && !over) {
        StepDistanceCall();
    }
    UpdateFlash();
}

void RaceLayoutBeforeFinish::Draw() {
    if (m_bShow != 0) {
        m_Flash.Draw();
    }
}
