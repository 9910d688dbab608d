/*
 * Steps two displays for a challenge from a linked cabinet: the guide, which announces a
 * challenger with a message and pauses the race, and the wait panel, which stays up until a
 * challenge has come or the link is no longer joined. Both run on a timed phase that is advanced
 * at the start of their Update. The guide also reports to the link when its message is done.
 */
#include "APP/Layout/Hud/RaceLayoutIntruder.h"

#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Base/LayoutVSManager.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr int kNewChallenger = 4;     ///< The link's ModeState_Vs_NewChallenger.
constexpr int kNewChallengerEnd = 5;  ///< ModeState_Vs_NewChallengerEnd.
constexpr int kChallengeBank = 2;
constexpr int kChallengeTone = 9;
constexpr float kMessageTime = 3.0f;
constexpr float kLeaveTime = 0.17f;
constexpr float kWaitTime = 2.0f;
constexpr const char* kGuidePlace = "RaceLayoutIntruderGuid";
constexpr const char* kWaitPlace = "RaceLayoutIntruderWait";

void SelectChallengeEffect() {
    createPostEffectCE().SetSepia(1.0f, 1.0f);
}

}  // namespace

void RaceLayoutIntruderGuid::StartDisplay() {
    LayoutVSManager::RequestIn();
    m_phase.Set(kMessageIn, 0.0f, kMessageTime, kGuidePlace);
    // The guide does not lift this pause itself; in the time attack, TimeAttackConsole::Decide
    // does.
    Game::RaceManager::SetPause(true);
    m_bActive = 1;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->playSe(kChallengeBank, kChallengeTone);
    }
    Game::SceneManager::SetSceneActive(Game::kSceneScreenEffect, true);
    SelectChallengeEffect();
}

void RaceLayoutIntruderGuid::Update() {
    m_phase.Update();
    // A finished guide can start again, but m_bActive is cleared only by an update spent in kDone,
    // so a second message cannot begin before that.
    if (m_net.IsNewChallenger() && m_bActive == 0 && (m_phase.Is(kArmed) || m_phase.Is(kDone))) {
        StartDisplay();
        return;
    }
    if (m_phase.IsEnded(kMessageIn) && LayoutVSManager::IsInEnd()) {
        m_phase.Set(kMessageOut, 0.0f, kLeaveTime, kGuidePlace);
        LayoutVSManager::RequestOut();
    } else if (m_phase.IsEnded(kMessageOut)) {
        m_phase.Set(kDone, 0.0f, 0.0f, kGuidePlace);
        // Sent only when the message has run its course; Cancel does not report to the link.
        if (auto manager = Mode::NetManager::GetInstance()) {
            manager->SetModeState(kNewChallengerEnd, -1);
        }
    } else if (m_phase.Is(kDone)) {
        m_bActive = 0;
        Game::SceneManager::SetSceneActive(Game::kSceneScreenEffect, false);
    } else if (m_phase.Is(kIdle)) {
        m_phase.Set(kArmed, 0.0f, 0.0f, kGuidePlace);
    }
    if (m_bActive != 0) {
        SelectChallengeEffect();
    }
}

void RaceLayoutIntruderGuid::Cancel() {
    if (m_bActive != 0) {
        LayoutVSManager::RequestOut();
    }
    m_phase.Set(kCancelled, 0.0f, 0.0f, kGuidePlace);
}

void RaceLayoutIntruderGuid::ResetMessage() {
    LayoutVSManager::Reset();
}

void RaceLayoutIntruderWait::Create() {
    CreateMovie("COM/B091_09_PLEASE_WAIT");
    m_bShow = 0;
    m_phase.Set(kHidden, 0.0f, 0.0f, nullptr);
    m_bIntruder = 0;
}

bool RaceLayoutIntruderWait::IsChallenged() const {
    auto manager = Mode::NetManager::GetInstance();
    return manager != nullptr && manager->GetModeState() == kNewChallenger;
}

void RaceLayoutIntruderWait::Update(int start) {
    m_phase.Update();
    // The start is retried until the movie has content, as m_bShow stays 0. It also returns to 0
    // at the end, so a caller that still passes a nonzero start after that shows the panel again.
    if (start != 0 && m_bShow == 0) {
        if (HasContent()) {
            m_Flash.In();
            m_phase.Set(kShown, 0.0f, kWaitTime, kWaitPlace);
            m_bShow = 1;
        }
    } else if (m_phase.IsEnded(kShown)) {
        const bool challenged = IsChallenged();
        // Once its minimum time is over, the panel still stays while the link is joined and no
        // challenger has come.
        if (challenged || !m_net.IsJoined()) {
            m_bIntruder = challenged ? 1 : 0;
            m_phase.Set(kLeaving, 0.0f, kLeaveTime, kWaitPlace);
            Sys::Printf(Sys::kLogInfo, "bIntruder:%d\n", m_bIntruder);
            m_Flash.Out();
        }
    } else if (m_phase.IsEnded(kLeaving) && m_Flash.IsOutEnd()) {
        // Asked again because the answer may have changed while the panel was leaving; this later
        // one is what remains.
        m_bIntruder = IsChallenged() ? 1 : 0;
        m_phase.Set(kFinished, 0.0f, 0.0f, kWaitPlace);
        Sys::Printf(Sys::kLogInfo, "bIntruder:%d\n", m_bIntruder);
        m_bShow = 0;
    }
    // Comes last so that an In or Out requested above is written to the movie in the same frame.
    UpdateFlash();
}

void RaceLayoutIntruderWait::Draw() {
    if (m_bShow != 0) {
        m_Flash.Draw();
    }
}

bool RaceLayoutIntruderWait::IsEnd() const {
    return m_phase.IsEnded(kFinished) && m_Flash.IsOutEnd();
}
