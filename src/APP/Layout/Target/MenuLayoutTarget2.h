// The top of the target-battle menu: five ways to find an opponent ghost (the challenge map, ghosts by level,
// revenges and history, the ghost search, the ghost competition). It runs the chosen screen, comes back when that
// screen is left backwards, and, once a screen has chosen a ghost, asks the server whether a crown holder may be
// raced (the ghost lock) before it ends. Main thread only.
//
//     MenuLayoutTarget2 host{screens};
//     host.Create(&parts, &message);        // then Update() every frame until !IsLoading()
//     host.Start();                         // ...IsFinished()
//
// The choice is not returned: the screens leave it in the target data (root id and selected entry), and the host sets
// the root id to -2 on time-up or a refused lock.
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Target/TargetMenuScreen.h"

class MenuLayoutCover;
struct MenuCommonParts;

namespace Sys::Device {
class GameInput;
}

/// The menu movie is the skeleton's one movie, and the five screens are its parts for Update and IsLoading; the host
/// creates, draws and removes a screen only while it runs.
class MenuLayoutTarget2 final : public LayoutScreen {
public:
    /// The menu's items, by cursor value.
    enum Item : int { kChallengeMap, kByLevel, kRevengesAndHistory, kSearch, kCompetition, kItemCount };

    /// How far the ghost lock has come.
    enum class DataCheck : int { Ask, Locking, Refused, Closing, Done };

    using Screens = std::array<std::unique_ptr<TargetMenuScreen>, kItemCount>;

    static constexpr const char* kMenuMovie = "MENU_D/B071/B071_01_SEL01";
    static constexpr int kMenuBank = 95;
    static constexpr int kRootTimeUp = -2;      ///< No ghost: the menu timed out or the lock was refused.
    static constexpr int kRefusalFrames = 600;  ///< The refusal message closes by itself after these.
    static constexpr int kMenuTitle = 26;       ///< The cover's title of the menu.
    static constexpr int kMenuHeaderType = 2;   ///< Header 2 only.
    static constexpr int kMenuFooterKeys = 1;   ///< Left, right and decide.
    static constexpr int kCompetitionSoonSeconds = 600;

    /// The screens that this cabinet has; an item without one is refused.
    static Screens MakeScreens();

    explicit MenuLayoutTarget2(Screens screens = MakeScreens());
    ~MenuLayoutTarget2() override;

    void Create(const MenuCommonParts* parts, MenuLayoutStartSelFlashBase* message);
    /// Hands the sub-mode's movies to every screen; after Create, whose notice stands in for a missing no-data one.
    void SetSharedMovies(const TargetSharedMovies& movies);
    void Start();
    /// At the end step: the cover goes out, and the menu is not drawn.
    bool IsEnd() const override { return m_pStep == &MenuLayoutTarget2::End; }
    /// The end flag: the cover has gone out after the end step.
    bool IsFinished() const { return m_bEnd; }
    void Draw() override;
    void DrawUpdateText() override;
    /// No ghost lock under way and no screen loading cars.
    bool IsIdle() const;

    int GetCursor() const { return m_niCursor; }
    DataCheck GetDataCheck() const { return m_dataCheck; }
    FlashCommonInOut& GetMovie() { return m_movie; }
    TargetMenuScreen* GetScreen(int item) const;
    /// The screen whose run step is current, or null.
    TargetMenuScreen* GetRunningScreen() const;

private:
    using Step = void (MenuLayoutTarget2::*)();

    /// The steps of the menu: it takes the keys until a choice, then goes out.
    enum class SelectStep : int { Choose = 0, WaitOut = 1 };
    /// The steps of the way out on time-up.
    enum class ExitStep : int { Out = 0, WaitOut = 1 };
    /// The steps of a screen's run.
    enum class RunStep : int {
        Start = 0,
        Pause = 1,
        WaitEnd = 2,
        CheckLock = 3,        ///< The ghost lock, unless the screen was left backwards.
        HandOver = 4,         ///< The screen is removed; back to the menu, or the end.
        HandOverRemoved = 5,  ///< The revenges screen's hand-over, a frame after its removal.
    };

    /// The menu movie and the screens, then the current step.
    void OnUpdate() override;
    void SetStep(Step step);
    void Init();
    void Select();
    void Exit();
    void End();
    void Run();
    /// The ghost lock; once it is settled, the run goes on to `done`.
    void DataCheckWait(RunStep done);

    void PrepareVariables();
    void WriteCompetitionItem(int phase);
    bool HasCompetitionItem(int phase) const;
    int LivePhase() const;
    void PlaySE(int tone);
    MenuLayoutCover* Cover() const;

    Step m_pStep = &MenuLayoutTarget2::Init;
    int m_niSubState = 0;
    bool m_bEnd = false;
    DataCheck m_dataCheck = DataCheck::Ask;
    int m_niRefusalCounter = 0;
    int m_niFirstPhase = 0;  ///< The competition phase when the menu was first shown.
    bool m_bCompetitionRefused = false;
    FlashCommonInOut m_movie{kMenuMovie};
    MenuLayoutStartSelFlashBase* m_pMessage = nullptr;  ///< The sub-mode's.
    int m_niCursor = 0;
    int m_niRunning = -1;  ///< The item whose screen runs.
    const MenuCommonParts* m_pParts = nullptr;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    Screens m_screens;
};
