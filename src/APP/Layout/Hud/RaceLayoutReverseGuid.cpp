/*
 * Follows the race library's retire warning frame by frame and turns it into movie messages, beeps
 * and, at zero, a retire record. The message now up is read back from the movie, and Update moves
 * it on from there: warning, count-down, cleared, and the warning again if the library raises it
 * once more. The flags keep a step from being repeated, while m_beep carries the rhythm from one
 * message into the next. Create puts all of this back to its start.
 */
#include "APP/Layout/Hud/RaceLayoutReverseGuid.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

namespace {

constexpr float kCountDownShowTime = 3.63f;  ///< Seconds left when the warning becomes the count-down.
constexpr int kBeepTone = 44;
constexpr float kWarningBeepDelay = 0.25f;
constexpr float kWarningBeepPause = 1.3f;
constexpr float kCountDownBeepPeriod = 0.66f;
constexpr int kRetiredResult = -100000;  ///< The target record's result of a race given up; files rely on it.
constexpr const char* kSePlace = "RaceLayoutReverseGuid SE";
constexpr const char* kBanner = "@-@-@-@-@-@-@-@-@-@-@";

// The warning and count-down phases end with a tone; their pause partners time the silence after
// it.
enum BeepPhase : int { kBeepIdle, kBeepWarning, kBeepCountDown, kBeepWarningPause, kBeepCountDownPause };

}  // namespace

RaceLayoutReverseGuid::RaceLayoutReverseGuid() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ RaceLayoutReverseGuid ]\n");
}

RaceLayoutReverseGuid::~RaceLayoutReverseGuid() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ RaceLayoutReverseGuid ]\n");
}

void RaceLayoutReverseGuid::Create() {
    CreateMovie("RACE/B021-8_RACE_REVS_RETR");
    m_bCountDownShown = 0;
    m_bWarningShown = 0;
    // Create alone clears this flag, so a retire is entered at most once per Create.
    m_bRecordsWritten = 0;
    m_beep.Set(kBeepIdle, 0.0f, 0.0f, nullptr);
}

int RaceLayoutReverseGuid::GetMessageState() const {
    if (!HasContent()) {
        return kMessageNone;
    }
    // The movie holds the message state, and a number not listed here counts as no message, which
    // lets Update raise the warning.
    switch (GetInt("get_rvrs_msg")) {
    case kMessageCountDown:
        return GetInt("get_scene_flag_out") == 1 ? kMessageCountDownGone : kMessageCountDown;
    case kMessageCleared:
        return kMessageCleared;
    case kMessageWarning:
        return kMessageWarning;
    default:
        return kMessageNone;
    }
}

bool RaceLayoutReverseGuid::IsRetireDecided() const {
    rk::SRaceStatus status;
    // The count-down's value counts only while the warning is up. The library's Retire state
    // decides on its own, without a warning.
    if (rkGetRaceStatus(&status) && status.bRetireWarning && status.fRetireCountDown <= 0.0f) {
        return true;
    }
    rk::SSeqState state;
    rkGetState(&state);
    return state.eState == rk::ERaceState::Retire;
}

void RaceLayoutReverseGuid::Update() {
    rk::SRaceStatus status;
    if (HasContent() && rkGetRaceStatus(&status)) {
        // Read before anything is written: a warning raised in this frame becomes the count-down
        // in the next one at the earliest, even with less than 3.63 s left.
        const int message = GetMessageState();
        const float left = status.fRetireCountDown;
        bool expired = false;
        if (status.bRetireWarning) {
            if (message == kMessageNone || message == kMessageCleared) {
                m_bCountDownShown = 0;
                ShowWarning();
            } else if (message == kMessageWarning && left <= kCountDownShowTime) {
                ShowCountDown();
                m_bCountDownShown = 1;
            }
            // This holds in each frame from zero on while the warning stays up, so StoreRetire has
            // to guard itself against repeats.
            if (left <= 0.0f) {
                StoreRetire();
                m_bCountDownShown = 0;
                expired = true;
            }
        } else if (message == kMessageWarning || message == kMessageCountDown || message == kMessageCountDownGone) {
            // The warning was withdrawn in time. ShowWarning refuses to run while its flag is set,
            // so a later warning needs it cleared here.
            m_bCountDownShown = 0;
            m_bWarningShown = 0;
            SetInt("get_rvrs_msg", kMessageCleared);
        }
        rk::SSeqState state;
        rkGetState(&state);
        // No tone is started in a frame where the count-down has run out, nor outside the Run
        // state.
        if (!expired && state.eState == rk::ERaceState::Run) {
            StepBeep();
        }
    }
    UpdateFlash();
}

void RaceLayoutReverseGuid::ShowWarning() {
    if (m_bWarningShown != 0 || !HasContent()) {
        return;
    }
    SetInt("get_rtrcd_onoff", 1);
    SetInt("get_rvrs_msg", kMessageWarning);
    m_beep.Set(kBeepWarning, 0.0f, kWarningBeepDelay, kSePlace);
    m_bWarningShown = 1;
}

void RaceLayoutReverseGuid::ShowCountDown() {
    if ((m_bWarningShown != 0 && m_bCountDownShown != 0) || !HasContent()) {
        return;
    }
    SetInt("get_rtrcd_onoff", 0);
    SetInt("get_rvrs_msg", kMessageCountDown);
    // The count-down's beeps carry on the warning's rhythm.
    const float left = kCountDownBeepPeriod - m_beep.m_fTime;
    // If the running beep phase is 0.4 s old, the first count-down tone waits another 0.26 s; from
    // 0.66 s on the wait is 0.
    m_beep.Set(kBeepCountDown, 0.0f, left > 0.0f ? left : 0.0f, kSePlace);
}

void RaceLayoutReverseGuid::StepBeep() {
    if (m_bWarningShown == 0) {
        return;
    }
    // Each call makes one transition at most: the call that ends a pause only sets a phase of
    // length 0, and the tone comes in a later call. Tones therefore lie slightly further apart
    // than the pause time.
    m_beep.Update();
    if (m_beep.IsEnded(kBeepWarning)) {
        m_Flash.PlaySE(kBeepTone);
        m_beep.Set(kBeepWarningPause, 0.0f, kWarningBeepPause, kSePlace);
    } else if (m_beep.IsEnded(kBeepWarningPause)) {
        m_beep.Set(kBeepWarning, 0.0f, 0.0f, kSePlace);
    } else if (m_beep.IsEnded(kBeepCountDown)) {
        m_Flash.PlaySE(kBeepTone);
        m_beep.Set(kBeepCountDownPause, 0.0f, kCountDownBeepPeriod, kSePlace);
    } else if (m_beep.IsEnded(kBeepCountDownPause)) {
        m_beep.Set(kBeepCountDown, 0.0f, 0.0f, kSePlace);
    }
}

void RaceLayoutReverseGuid::StoreRetire() {
    // Without this guard the play count and the consecutive losses would rise again in each frame
    // after zero.
    if (m_bRecordsWritten != 0) {
        return;
    }
    switch (Mode::GameInfo::GetInstance().GetPlayMode()) {
    case Mode::PlayMode::Story:
        StoreStoryRetire();
        m_bRecordsWritten = 1;
        break;
    case Mode::PlayMode::Target:
        StoreTargetRetire();
        m_bRecordsWritten = 1;
        break;
    default:
        break;
    }
}

void RaceLayoutReverseGuid::StoreStoryRetire() {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    // Changes are made on a copy that is handed back whole, so PlayCount and the other fields not
    // named here go back as they were.
    Mode::StoryPlayInfo story = info.GetUserData().story;
    story.mAddTuneUpLV = 0;
    story.StoryWins = false;
    story.AdversaryEnable = {};
    story.bWinCharacter = false;
    info.SetStoryPlayInfo(story);
    // Fetched again after the setter, so that the log shows the stored values and not the local
    // copy.
    const Mode::StoryPlayInfo& stored = info.GetUserData().story;
    Sys::Printf(Sys::kLogInfo, "%s Set RetireRecord %s\n", kBanner, kBanner);
    Sys::Printf(Sys::kLogInfo, "PlayCount:%d\n", static_cast<int>(stored.PlayCount));
    Sys::Printf(Sys::kLogInfo, "mAddTuneUpLV:%d\n", stored.mAddTuneUpLV);
    Sys::Printf(Sys::kLogInfo, "StoryWins:%d\n", stored.StoryWins ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "bWinCharacter:%d\n", stored.bWinCharacter ? 1 : 0);
    for (int rival = 0; rival < 3; ++rival) {
        Sys::Printf(Sys::kLogInfo, "AdversaryEnable[%d]:%d\n", rival, stored.AdversaryEnable[rival] ? 1 : 0);
    }
    Sys::Printf(Sys::kLogInfo, "%s Set RetireRecord End %s\n", kBanner, kBanner);
}

void RaceLayoutReverseGuid::StoreTargetRetire() {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Mode::TargetRecord target = info.GetUserData().target;
    target.mRevenged = false;
    target.mGrabbedCrown = false;
    target.mAcquiredTeamStickerOfOpponent = false;
    target.mTeamIDOfOpponent = 0;
    target.mAddZolt_Coin = 0;
    // What this race would have added; the points saved towards the next level stay.
    target.mAddDressupLevel = 0;
    target.mAddDressupParts = 0;
    rk::SPlayResult result;
    // The retired result, the area and the play count are entered only if the library has a play
    // result; the gains above are cleared either way.
    if (rkGetPlayResult(&result)) {
        target.mResult = kRetiredResult;
        target.mArea = info.GetCurrentArea();
        ++target.mRg_Play_Count;
    }
    info.SetTargetOpponentInfo(target);
    const Mode::TargetRecord& stored = info.GetUserData().target;
    Sys::Printf(Sys::kLogInfo, "%s Set RetireRecord %s\n", kBanner, kBanner);
    Sys::Printf(Sys::kLogInfo, "mResult:%d\n", stored.mResult);
    Sys::Printf(Sys::kLogInfo, "mArea:%d\n", stored.mArea);
    Sys::Printf(Sys::kLogInfo, "mRevenged:%d\n", stored.mRevenged ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "mGrabbedCrown:%d\n", stored.mGrabbedCrown ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "mAddZolt_Coin:%d\n", stored.mAddZolt_Coin);
    Sys::Printf(Sys::kLogInfo, "mRg_Play_Count:%d\n", stored.mRg_Play_Count);
    Sys::Printf(Sys::kLogInfo, "mAcquiredTeamStickerOfOpponent:%d\n", stored.mAcquiredTeamStickerOfOpponent ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "mTeamIDOfOpponent:%d\n", static_cast<int>(stored.mTeamIDOfOpponent));
    Sys::Printf(Sys::kLogInfo, "%s Set RetireRecord End %s\n", kBanner, kBanner);

    constexpr int kChallengeMethod = 1;  ///< The regional challenge.
    // The losing streak grows only for this select method, and does not depend on the play result
    // asked for above.
    if (info.GetTargetInfo().mSelectMethod == kChallengeMethod) {
        Mode::ChallengeInfo challenge = info.GetUserData().challenge;
        ++challenge.RgConsecutiveLosses;
        info.SetChallengeInfo(challenge);
        Sys::Printf(Sys::kLogInfo, "%s Set ChallengeInfo %s\n", kBanner, kBanner);
        Sys::Printf(Sys::kLogInfo, "-- Rg --\n");
        Sys::Printf(Sys::kLogInfo, "RgConsecutiveLosses:%d\n", info.GetUserData().challenge.RgConsecutiveLosses);
        Sys::Printf(Sys::kLogInfo, "%s Set ChallengeInfo End %s\n", kBanner, kBanner);
    }
}
