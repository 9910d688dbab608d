// What the versus, target, time-attack and story consoles share: the three display flags, the music at the race's
// start and end, and the finish phases that run once the race has a result. Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Hud/Console/ConsoleStrategyInterface.h"
#include "Vorna/Interface/rkRecords.h"

#include <functional>

class RaceLayoutBattleMarker;
class RaceLayoutFader;
class RaceLayoutIntruderWait;
class RaceScreen;

class ModeConsole : public ConsoleStrategyInterface {
public:
    void SetRaceDisp(int flag) override { m_bRaceDisp = flag; }
    int IsRaceDisp() override { return m_bRaceDisp; }
    void SetFinishDisp(int flag) override { m_bFinishDisp = flag; }
    int IsFinishDisp() override { return m_bFinishDisp; }
    void SetIntroDisp(int flag) override { m_bIntroDisp = flag; }
    int IsIntroDisp() override { return m_bIntroDisp; }
    void UpdateEveryFrame() override {}
    /// The play's race music, and the race's engine sounds.
    int RaceStart() override;

    const RacePhase& GetBgmPhase() const { return m_bgmPhase; }
    const RacePhase& GetFinishPhase() const { return m_finishPhase; }

protected:
    /// The music when the race ends: the race's fades out, and the result's follows.
    enum BgmPhase : int { kBgmRace, kBgmFadeOut, kBgmResult };
    static constexpr int kResultBgm = 5;

    // The finish phases of the versus, target and time-attack consoles.
    enum FinishPhase : int {
        kFinishWait = 0,      ///< For the race's result.
        kFinishDecide = 1,    ///< What follows the result.
        kFinishIntruder = 2,  ///< A linked cabinet may still challenge.
        kFinishHold = 3,      ///< A short hold before the wipe.
        kFinishShow = 5,      ///< The finish and result screens; the last phase.
        kFinishHandOver = 6,  ///< A challenger or the versus flow has taken over: the console ends at once.
    };

    /// Music phase step. `onFadeOut` runs when the race's music starts to fade.
    template <class OnFadeOut>
    void StepBgmPhase(const char* place, OnFadeOut onFadeOut);

    /// What the race ended with, for a console's own step of its finish.
    struct Outcome {
        rk::SPlayResult result;
        rk::SPlayLog log;
        bool Goal() const { return result.bFinished == 1; }
        bool Lost() const { return result.nRank != 0; }
    };

    /// One frame of the finish phases 0 to 3. `decide` takes phase 1 on when no linked game follows the race.
    void StepFinishPhase(const char* place, RaceLayoutFader& fader, RaceLayoutIntruderWait& wait,
                         const std::function<void(const Outcome&)>& decide);
    /// The race library's camera is no longer followed, and the race goes on.
    static void ReleaseAtFinish();
    static bool IsVersusFlowOwn();  ///< The own linked-play state says that the versus flow has taken over.

    /// The layers of the consoles that race opponents, the versus and the target console.
    struct OpponentLayers {
        RaceScreen& introduction;
        RaceLayoutBattleMarker& marker;
        RaceLayoutFader& fader;
        RaceScreen& timeup;
        RaceScreen& finish;  ///< The places or the result.
        RaceLayoutIntruderWait& wait;
    };
    /// The introduction's background, or in the race the opponents' markers until the finish is shown.
    void DrawOpponentStep1(const OpponentLayers& layers) const;
    /// The introduction, over the wipe and the time-up once the race shows; in the race `panels` until the finish is
    /// shown, then the wipe, the time-up, the finish screen and the wait for a challenge.
    void DrawOpponentStep2(const OpponentLayers& layers, const std::function<void()>& panels) const;

    static void PlayBgm(int bgm, int fade);
    static void StopBgm(int fade);
    static bool HasPlayResult();

    int m_bRaceDisp = 0;
    int m_bFinishDisp = 0;
    int m_bIntroDisp = 0;
    RacePhase m_bgmPhase;
    RacePhase m_finishPhase;
};

template <class OnFadeOut>
void ModeConsole::StepBgmPhase(const char* place, OnFadeOut onFadeOut) {
    m_bgmPhase.Update();
    if (m_bgmPhase.Is(kBgmRace) && HasPlayResult()) {
        m_bgmPhase.Set(kBgmFadeOut, 0.0f, 0.5f, place);
        StopBgm(240);
        onFadeOut();
    } else if (m_bgmPhase.IsEnded(kBgmFadeOut) && HasPlayResult()) {
        m_bgmPhase.Set(kBgmResult, 0.0f, 0.0f, place);
        PlayBgm(kResultBgm, 0);
    }
}
