/*
 * Runs the time-attack race's panels from creation to removal and decides when the race is over.
 * InitConsole and Term bracket their use, and IsLoading is polled in between until the movies are
 * ready. Update advances the finish phase first, because the screens take their start flags from
 * it: kFinishShow starts the time-up and finish screens, and the end of the finish screen starts
 * the result. Its return value tells the caller that the console is done.
 */
#include "APP/Layout/Hud/Console/TimeAttackConsole.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/Race/RaceManager.h"

namespace {

constexpr const char* kFinishPlace = "TimeAttackConsole FinishPhase";
constexpr float kTimeUpHold = 1.0f;

using RaceScreens::CreateAndStep;
using RaceScreens::RemoveAndStep;

}  // namespace

TimeAttackConsole::TimeAttackConsole()
    : m_pFinish(MakeRaceScreen(RaceScreenKind::TimeAttackFinish)),
      m_pTimeup(MakeRaceScreen(RaceScreenKind::Timeup)),
      m_pResult(MakeRaceScreen(RaceScreenKind::TimeAttackResult)) {}

TimeAttackConsole::~TimeAttackConsole() = default;

void TimeAttackConsole::InitConsole() {
    CreateAndStep(m_restDistance);
    CreateAndStep(m_time);
    RaceScreens::CreateAndStep(*m_pFinish);
    RaceScreens::CreateAndStep(*m_pTimeup, 0);
    RaceScreens::CreateAndStep(*m_pResult);
    CreateAndStep(m_fader);
    CreateAndStep(m_intruderWait);
    m_bRaceDisp = 0;
    m_bHonourDone = 0;
    m_bgmPhase.Set(kBgmRace, 0.0f, 0.0f, nullptr);
    m_finishPhase.Set(kFinishWait, 0.0f, 0.0f, nullptr);
}

// Takes the elements down in the reverse of the order in which InitConsole created them.
void TimeAttackConsole::Term() {
    RemoveAndStep(m_intruderWait);
    RemoveAndStep(m_fader);
    RaceScreens::RemoveAndStep(*m_pResult);
    RaceScreens::RemoveAndStep(*m_pTimeup);
    RaceScreens::RemoveAndStep(*m_pFinish);
    RemoveAndStep(m_time);
    RemoveAndStep(m_restDistance);
}

int TimeAttackConsole::IsLoading() {
    m_restDistance.UpdateFlash();
    m_time.UpdateFlash();
    m_pFinish->UpdateFlash();
    m_pTimeup->UpdateFlash();
    m_pResult->UpdateFlash();
    m_fader.UpdateFlash();
    m_intruderWait.UpdateFlash();
    // Filling the array calls IsLoading on all seven elements, and for a RaceLayoutFrame such as
    // the fader that call is also a loader step. Joining the calls with || would stop at the first
    // one still loading and leave the rest unstepped.
    const bool loading[] = {m_restDistance.IsLoading(), m_time.IsLoading(),     m_pFinish->IsLoading(),
                            m_pTimeup->IsLoading(),     m_pResult->IsLoading(), m_fader.IsLoading(),
                            m_intruderWait.IsLoading()};
    for (const bool one : loading) {
        if (one) {
            return 1;
        }
    }
    return 0;
}

void TimeAttackConsole::Decide(const Outcome& outcome) {
    Mode::GameInfo::GetInstance().SetVersusReady(false);
    Game::RaceManager::SetPause(false);
    // The goal is tested first, so a car that reached it goes straight to the finish even when
    // bTimeUp is set as well. A time-up enters the hold with a length of 1.0, a retirement with 0.
    if (outcome.Goal()) {
        m_finishPhase.Set(kFinishShow, 0.0f, 0.0f, kFinishPlace);
    } else if (outcome.log.bTimeUp) {
        m_finishPhase.Set(kFinishHold, 0.0f, kTimeUpHold, kFinishPlace);
    } else if (outcome.log.bRetire) {
        m_finishPhase.Set(kFinishHold, 0.0f, 0.0f, kFinishPlace);
    } else {
        m_finishPhase.Set(kFinishShow, 0.0f, 0.0f, kFinishPlace);
    }
}

int TimeAttackConsole::Update() {
    StepBgmPhase(nullptr, [] {});
    StepFinishPhase(kFinishPlace, m_fader, m_intruderWait, [this](const Outcome& outcome) { Decide(outcome); });
    const int show = m_finishPhase.Is(kFinishShow) ? 1 : 0;
    m_pTimeup->Update(show, 0);
    m_pFinish->Update(show, 0);
    const int finishEnded = m_pFinish->IsEnd() ? 1 : 0;
    m_pResult->Update(finishEnded, finishEnded);
    m_fader.Update();
    m_intruderWait.Update(m_finishPhase.Is(kFinishIntruder) ? 1 : 0);
    m_restDistance.Update();
    m_time.Update();
    return IsFinished();
}

int TimeAttackConsole::IsFinished() {
    const bool resultEnded = m_pResult->IsEnd();
    // The honours are checked once, on the first update that finds the result ended; the latch
    // keeps later updates from repeating it. A console already in hand-over skips them.
    if (!m_finishPhase.Is(kFinishHandOver) && resultEnded && m_bHonourDone == 0) {
        Mode::HonorProc::CheckTimeAttackHonor();
        Mode::HonorProc::CheckSpringHonor();
        Mode::HonorProc::CheckYearEndHonor();
        m_bHonourDone = 1;
    }
    return m_finishPhase.Is(kFinishHandOver) || resultEnded || m_pTimeup->IsEnd() ? 1 : 0;
}

void TimeAttackConsole::DrawStep2() {
    if (m_bRaceDisp == 0) {
        return;
    }
    // An introduction keeps the race's panels hidden; only the wipe, the time-up and the wait can show over it.
    if (m_bIntroDisp == 0 && m_bFinishDisp == 0) {
        m_restDistance.Draw();
        m_time.Draw();
    }
    // The wipe is drawn after the race panels and before the finish and the result, so it covers
    // the former and not the latter.
    m_fader.Draw();
    m_pTimeup->Draw();
    if (m_bIntroDisp == 0 && m_bFinishDisp != 0) {
        m_pFinish->Draw();
        m_pResult->Draw();
    }
    m_intruderWait.Draw();
}
