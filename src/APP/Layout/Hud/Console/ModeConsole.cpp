/*
 * Steps the end of a race for several consoles and draws the layers of those that race opponents.
 * StepFinishPhase polls the race library for a result, carries the finish phases on and calls back
 * into the console where the modes differ. The two opponent draw steps choose their layers from
 * the three display flags alone. The sound and link managers may be null; then no music call is
 * made and no linked game counts as joined.
 */
#include "APP/Layout/Hud/Console/ModeConsole.h"

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Hud/Console/RaceScreen.h"
#include "APP/Layout/Hud/RaceLayoutFader.h"
#include "APP/Layout/Hud/RaceLayoutIntruder.h"
#include "APP/Layout/Hud/RaceLayoutMarker.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

int ModeConsole::RaceStart() {
    PlayBgm(Mode::GameInfo::GetInstance().GetBgmID(), 50);
    Game::RaceManager::RaceSoundStart(false);
    return 1;
}

void ModeConsole::DrawOpponentStep1(const OpponentLayers& layers) const {
    if (m_bIntroDisp != 0) {
        layers.introduction.DrawBackground();
    } else if (m_bRaceDisp != 0 && m_bFinishDisp == 0) {
        layers.marker.Draw();
    }
}

void ModeConsole::DrawOpponentStep2(const OpponentLayers& layers, const std::function<void()>& panels) const {
    if (m_bIntroDisp != 0) {
        if (m_bRaceDisp != 0) {
            layers.fader.Draw();
            layers.timeup.Draw();
        }
        layers.introduction.Draw();
        // The finish screen and the challenge wait stay undrawn while the introduction is on,
        // whatever the other flags say.
        return;
    }
    if (m_bRaceDisp == 0) {
        return;
    }
    if (m_bFinishDisp == 0) {
        panels();
    }
    layers.fader.Draw();
    layers.timeup.Draw();
    if (m_bFinishDisp != 0) {
        layers.finish.Draw();
    }
    layers.wait.Draw();
}

void ModeConsole::PlayBgm(int bgm, int fade) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->playBGM(bgm, fade);
    }
}

void ModeConsole::StopBgm(int fade) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopBGM(fade);
    }
}

bool ModeConsole::HasPlayResult() {
    rk::SPlayResult result;
    return rkGetPlayResult(&result);
}

bool ModeConsole::IsVersusFlowOwn() {
    constexpr int kNewChallenger = 4;     // The link's ModeState_Vs_NewChallenger,
    constexpr int kNewChallengerEnd = 5;  // and ModeState_Vs_NewChallengerEnd.
    auto manager = Mode::NetManager::GetInstance();
    // A missing manager counts as state 0, which is neither value, so the answer is then false.
    const int state = manager != nullptr ? manager->GetModeState() : 0;
    return state == kNewChallenger || state == kNewChallengerEnd;
}

void ModeConsole::ReleaseAtFinish() {
    Game::RaceManager::SetPause(false);
    Game::SceneManager::FreezeRaceCamera();
}

void ModeConsole::StepFinishPhase(const char* place, RaceLayoutFader& fader, RaceLayoutIntruderWait& wait,
                                  const std::function<void(const Outcome&)>& decide) {
    // The branches below form one chain, so at most one of them runs in a frame and a phase set
    // here is acted on in a later frame.
    m_finishPhase.Update();
    Outcome outcome;
    // The log is asked for only once there is a result, and the race counts as ended when both
    // calls succeed.
    const bool ended = rkGetPlayResult(&outcome.result) && rkGetPlayLog(&outcome.log);
    if (m_finishPhase.Is(kFinishWait)) {
        if (!ended) {
            return;
        }
        m_finishPhase.Set(kFinishDecide, 0.0f, 0.0f, place);
        if (outcome.Goal()) {
            Game::RaceManager::SetPause(true);
        } else if (IsFinishDisp() != 0) {
            SetFinishDisp(0);
        }
    } else if (m_finishPhase.IsEnded(kFinishDecide)) {
        Sys::Printf(Sys::kLogInfo, "********** Finished:%d Retire:%d TimeUp:%d\n", outcome.result.bFinished,
                    outcome.log.bRetire ? 1 : 0, outcome.log.bTimeUp ? 1 : 0);
        auto manager = Mode::NetManager::GetInstance();
        if (Mode::GameInfo::GetInstance().IsVersusContinue() && manager != nullptr && manager->IsJoined()) {
            m_finishPhase.Set(kFinishIntruder, 0.0f, 0.0f, place);
            if (!outcome.Goal() && outcome.log.bRetire) {
                fader.In();
            }
        } else if (IsVersusFlowOwn()) {
            m_finishPhase.Set(kFinishHandOver, 0.0f, 0.0f, place);
        } else {
            // Nothing here leaves phase 1 on this path; decide has to set the next phase itself.
            decide(outcome);
        }
    } else if (m_finishPhase.IsEnded(kFinishIntruder) && wait.IsEnd()) {
        // Without a challenger the phase goes back to 1, where the link is tested again, so decide
        // is reached only once IsVersusContinue or IsJoined has turned false.
        m_finishPhase.Set(wait.IsIntruder() != 0 ? kFinishHandOver : kFinishDecide, 0.0f, 0.0f, place);
    } else if (m_finishPhase.IsEnded(kFinishHold)) {
        fader.In();
        m_finishPhase.Set(kFinishShow, 0.0f, 0.0f, place);
    }
}
