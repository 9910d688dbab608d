// The moment the player's car crosses the goal, one display per race kind that has one. Each is stepped by its
// console every frame with a flag that says whether the console's finish sequence has reached the point where the
// display may run. Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "Vorna/Interface/rkConfig.h"
#include "Vorna/Interface/rkRecords.h"

/// "race_entry_num", "position_num" and, with `withSound`, "flg_enable_se": the player's place among the entries.
void SetRankVariables(LayoutFlash& movie, int position, int rivals, bool withSound);

/// A versus race between linked cabinets, also in the operator's event mode: the player's place, and the versus
/// battle record and stars.
class RaceLayoutRankFinish final : public LayoutScreen {
public:
    RaceLayoutRankFinish();
    ~RaceLayoutRankFinish() override;

    /// Its movie steps unseen until the finish step.
    void Create() override;
    void UpdateFlash() { UpdateMovies(); }

    /// `consoleFinished` while the versus console's finish sequence is in its finishing phase.
    void Update(bool consoleFinished);
    void Draw() override;
    /// The movie leaves by itself; this ends the console's finish sequence.
    bool IsOutEnd() const { return m_bShow && m_Flash.IsOutEnd(); }

private:
    enum Phase : int { kWaitGoal, kShowing, kDone };

    void Finish();

    FlashCommonInOut m_Flash;
    bool m_bShow = false;
    rk::SBattleInfo m_BattleInfo;
    rk::SPlayResult m_PlayResult;
    rk::SConfigBattle m_BattleConfig;
    RacePhase m_Phase;
};

/// The finish message of a time-attack run.
class RaceLayoutTimeAttackFinish final : public LayoutScreen {
public:
    RaceLayoutTimeAttackFinish();
    ~RaceLayoutTimeAttackFinish() override;

    void Create() override;
    void UpdateFlash() { UpdateMovies(); }

    /// Does nothing at all until the goal is crossed in the console's finishing phase.
    void Update(bool consoleFinished);
    void Draw() override;
    void In() { m_Flash.In(); }
    /// The result screen's start signal.
    bool IsOutEnd() const { return m_bShow && m_Flash.IsOutEnd(); }

private:
    FlashCommonInOut m_Flash;
    bool m_bShow = false;
};

/// The finish of a story race: the current event scene's finish cut-in, with the picture tinted while it shows. It has
/// no movie of its own.
class RaceLayoutStoryFinish final : public LayoutScreen {
public:
    static constexpr int kWinCutIn = 765000000;  ///< The cut-in keys of the event scenes.
    static constexpr int kLoseCutIn = 999000000;

    RaceLayoutStoryFinish();
    ~RaceLayoutStoryFinish() override;

    /// `allowed` while the story console's finish sequence allows it and the race is not suspended.
    void Update(bool allowed);
    bool IsEnd() const override { return m_bShow && m_Phase.IsEnded(kDone); }

private:
    enum Phase : int { kWaitGoal, kCutIn, kHidden, kDone };

    void Start(bool won);

    RacePhase m_Phase;
    bool m_bShow = false;
    int m_nCutInChannel = -1;
};
