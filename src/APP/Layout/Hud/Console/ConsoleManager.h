// Runs the race display of the current race mode: the common HUD elements, the mode's own console, when they show,
// and the decision that the display has finished, after a fade to black, so that the mode may leave.
//
// A race mode's life with it:
//
//     ConsoleManager consoles;  TimeAttackConsole console;   // owned by the mode, the console outlives Terminate
//     consoles.Start(kConsoleTimeAttack, &console, 1);      // once the race manager has been initialised
//     while (consoles.IsLoading()) ...;                       // once a frame
//     consoles.GetReadyLayout();
//     each race frame, ctrl:  finished = consoles.Update();  if the race runs: consoles.DeleteBeforeRaceLayoutInfo();
//     each race frame, draw:  consoles.QueueHud();   or, around the introduction, QueueStep1() and QueueStep2()
//     consoles.Terminate();                                   // in the mode's term
//
// The mode also writes SetStartScene every frame it draws the race: 1 while the race scene type is the introduction,
// 0 in the race view. Main thread only; the queued draws run at the end of the same frame, on the main thread.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Hud/Console/ConsoleStrategyInterface.h"

#include <memory>

class CommonConsole;

class ConsoleManager {
public:
    ConsoleManager();
    virtual ~ConsoleManager();

    ConsoleManager(const ConsoleManager&) = delete;
    ConsoleManager& operator=(const ConsoleManager&) = delete;

    /// Also for a story race that goes on after an interval event, without Terminate in between. The strategy is not
    /// owned. Every race mode passes 1 for `createCommon`.
    void Start(int kind, ConsoleStrategyInterface* strategy, int createCommon);
    /// Story races, right after Start: the strategy's start movie variant.
    void ApplyRaceStartType();

    /// Once a frame while loading; nonzero while the strategy or the common elements still load.
    int IsLoading();
    /// Once, when loading has finished.
    void GetReadyLayout();

    /// One race frame. Nonzero once the display has finished and the screen has faded to black.
    int Update();
    /// Every Run frame after Update; acts once per Start.
    void DeleteBeforeRaceLayoutInfo();

    // Draw queue. Nothing is queued before Start or after Terminate.
    void QueueUpdateText();  ///< The movies' changed texts, into the text scene.
    void QueueHud();         ///< The whole HUD, in the race view.
    void QueueStep1();       ///< The strategy's first layer alone, around the introduction.
    void QueueStep2();       ///< Its second layer alone.

    /// From the mode's term.
    void Terminate();

    /// Whether the race mode shows the sub camera's picture over the race view.
    bool IsSubViewVisible() const;

    void SetStartScene(int flag) { m_startScene = flag; }
    int GetStartScene() const { return m_startScene; }

    int GetKind() const { return m_kind; }
    bool IsStarted() const { return m_started != 0; }
    const RacePhase& GetPhase() const { return m_phase; }
    CommonConsole& GetCommonConsole() { return *m_pCommon; }

private:
    /// What a queued HUD draw runs.
    enum DrawKind : int { kDrawHud, kDrawStep1, kDrawStep2 };

    void QueueDraw(DrawKind kind);
    void SetDisplay(int shown, int race, int finish, int intro, int commonSE, int strategySE, int fireworks);
    void SetSoundPermissions(int commonSE, int strategySE, int fireworks);
    void SwitchDisplay(int state);
    int Fade(int result);

    ConsoleStrategyInterface* m_pStrategy = nullptr;  ///< Not owned; null outside Start and Terminate.
    std::unique_ptr<CommonConsole> m_pCommon;
    int m_kind = kConsoleStory;
    int m_started = 0;
    int m_startScene = 0;
    RacePhase m_phase;
    int m_fadeStarted = 0;
    int m_beforeRaceDeleted = 0;
    int m_raceStartCalled = 0;
};
