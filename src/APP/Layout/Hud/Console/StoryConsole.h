// The console of the story race. Besides its HUD elements (remaining distance, the gaps to the rivals and their
// markers, time-up, finish, result, wipe and the wait for a challenger) it runs the episode's event scenes before,
// during and after the race, switches between the race view and the event camera, mutes the sound around the events
// and restores it, fades the music at the finish, and decides by the episode's finish type when the race is over.
// Main thread only; needs the engine, for the link.
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Hud/Console/ModeConsole.h"
#include "APP/Layout/Hud/Console/RaceScreen.h"
#include "APP/Layout/Hud/RaceLayoutFader.h"
#include "APP/Layout/Hud/RaceLayoutIntruder.h"
#include "APP/Layout/Hud/RaceLayoutMarker.h"
#include "APP/Layout/Hud/RaceLayoutRestDistance.h"

class StoryConsole : public ModeConsole {
public:
    /// Where the race's finish stands.
    enum Condition : int {
        kRacing = 0,
        kEventRequested = 1,  ///< A finish or suspension event has been asked for.
        kEventPlaying = 2,
        kEventOver = 3,  ///< Or the race is lost.
        kResult = 4,     ///< The result shows.
        kEventBehindResult = 5,
        kBackgroundEventOver = 6,
    };

    /// The story's finish phases.
    enum StoryFinishPhase : int {
        kStoryWait = 0,
        kStoryFinish = 1,
        kStoryResultWait = 2,
        kStoryEndWait = 3,
        kStoryIntruder = 4,
        kStoryWipe = 5,
        kStoryAfterWipe = 6,
        kStoryResultLost = 7,  ///< Last phase without a goal.
        kStoryResultWon = 8,   ///< Last phase with one.
        kStoryDecide = 9,
        kStoryHandOver = 11,  ///< A challenger has taken over: the race ends at once.
    };

    /// The rival slots.
    enum RivalState : unsigned { kRivalAbsent, kRivalAtStart, kRivalBack, kRivalGone };

    StoryConsole();
    ~StoryConsole() override;

    void InitConsole() override { InitRace(); }
    void Term() override { TermRace(); }
    void GetReadyLayout() override {}
    int Update() override;
    void DrawStep1() override;
    void DrawStep2() override;
    void DrawUpdateText() override;
    int IsLoading() override { return IsLoadingRace(); }
    int GetRaceStartType() override;
    int IsNotFinishPhase() override;
    void SetSEEnable(int flag) override { m_pBattleInfo->SetSEEnable(flag != 0); }
    void SetModeFinishEvent(int set) override;
    void DeleteBeforeRaceLayoutInfo() override {}

    int GetCondition() const { return m_niCondition; }
    int GetModeFinishEvent() const { return m_niModeFinishEvent; }

    /// The game volume (0 to 15) that the last story race found when it began, 2 until one has begun. The menu after
    /// the race gives it back, since an event of the race may have silenced the game.
    static int GetKeptGameVolume();

private:
    void InitRace();
    void TermRace();
    int IsLoadingRace();
    int UpdateRace();
    int UpdateFinishEvent();
    void DrawMarker();
    void DrawRace();
    void DrawFinishEvent();

    void SetEventScene();
    void UpdateEvent();
    void UpdateDistanceMarker();
    int ConditionCheck();
    void UpdateFinishPhase();
    void UpdateBgmPhase();
    void UpdateRivals();
    void SetupRivals(int state);
    int IsFinished();
    void CheckHonour();

    void SetCarEventDisplay(unsigned bit);
    void SaveVolumes();
    void RestoreVolumes();
    void UpdateElements(bool withRaceElements);
    unsigned GetFinishType() const;
    unsigned GetDisplayFlags() const;

    RaceLayoutRestDistance m_restDistance;
    std::unique_ptr<RaceScreen> m_pBattleInfo;
    RaceLayoutStoryMarker m_marker;
    std::unique_ptr<RaceScreen> m_pTimeup;
    std::unique_ptr<RaceScreen> m_pResult;
    std::unique_ptr<RaceScreen> m_pFinish;
    RaceLayoutFader m_fader;
    RaceLayoutIntruderWait m_intruderWait;
    std::array<unsigned, 3> m_rivalState{};
    std::array<int, 5> m_savedVolume{};  ///< Mode, attract, game, the player's music and effects.
    int m_niCondition = kRacing;
    float m_fEventBase = 0.0f;  ///< Millimetres: the story course's length, from which the event markers count.
    int m_bStoryHonourDone = 0;
    int m_bSavedPause = 0;
    int m_bRivalsReady = 0;
    int m_niModeFinishEvent = 0;
    int m_bEventSceneSet = 0;
};
