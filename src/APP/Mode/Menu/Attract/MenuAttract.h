// The attract's sub-menus, which the attract modes run with "run,FM_ATTRACT": one screen after another, the player
// screens when the attract information asks for them, the rankings in turn, and at the end a fade-out and the next
// mode, chosen by the result that the last screen has left. Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Menu/Attract/AttractScreens.h"

namespace Mode {

struct AttractLogs;

class MenuDComMenu;

/// What the drive cabinet's and the terminal's sub-menus share.
class MenuAttractBase : public Base {
public:
    /// The screen ids, and the states that run none.
    static constexpr int kPrepare = 0;
    static constexpr int kMovieExit = 3;
    static constexpr int kFadeOut = 13;
    static constexpr int kAnswer = 14;

    ~MenuAttractBase() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override {}

    int GetState() const { return m_niState; }
    int GetPreviousState() const { return m_niPreviousState; }
    bool IsMovieExit() const { return m_niMovieFlag == 1; }
    /// For the rig and the log: the screen that runs, and whether it has come in.
    const char* GetStateName() const;
    bool IsScreenShown() const { return m_pScreens->IsScreenShown(); }

protected:
    MenuAttractBase(MenuDComMenu* commonMenu, bool terminal);

    void SetState(int state);
    void StepScreens();
    void StepTerminalScreens();
    ModeId Answer();
    void RankingSequence();

    const bool m_bTerminal;
    const AttractLogs& m_logs;  ///< The life-cycle lines in the words of the role's own class.
    std::unique_ptr<AttractScreens> m_pScreens;
    MenuDComMenu* m_pCommon;
    int m_niState = kPrepare;
    int m_niPreviousState = kPrepare;
    int m_niMovieFlag = 0;
    bool m_bFontLoading = false;
};

class MenuAttract final : public MenuAttractBase {
public:
    explicit MenuAttract(MenuDComMenu* commonMenu) : MenuAttractBase(commonMenu, false) {}
};

class MenuAttractTerminal final : public MenuAttractBase {
public:
    explicit MenuAttractTerminal(MenuDComMenu* commonMenu) : MenuAttractBase(commonMenu, true) {}
};

}  // namespace Mode
