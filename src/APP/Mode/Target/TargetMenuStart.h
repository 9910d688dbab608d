// The sub-mode that carries a player from the choice of a ghost battle to the start of its race ("FM_TARGET_START"):
// it makes the target data, loads the battle info and the revenges, shows the ghost tutorial once, runs the target
// menus, fetches the chosen ghost's trail, reserves a crown holder's ghost, shows the opponent, and runs the music and
// car-setting scripts. When it ends, the play state holds the opponent, its trail and the stage. Main thread only.
//
//     TargetMenuStart start{&commonMenu, &script};
//     start.SetStartGhost(kind, ghost);      // only for a challenger or an appointed ghost
//     start.init(); ...wait() until true; ctrl() until it answers kSubModeFinished...
//     start.setEnd(); ...ctrl() and IsEnd() until true; start.term();
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/Records/ResultRecords.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/Target/MenuLayoutTarget2.h"
#include "APP/Mode/Base/Base.h"
#include "APP/System/Protobuf/k529.pb.h"

class LayoutScript;

namespace Sys::Device {
class GameInput;
}

namespace Mode {

class MenuDComMenu;
class MenuNetUtil;

class TargetMenuStart final : public Base {
public:
    enum Phase : int {
        kStartUp = 0,
        kBattleInfo = 1,
        kTutorial = 2,
        kSelection = 3,
        kGhostTrail = 4,
        kOpponent = 5,
        kBgm = 6,
        kCarSetting = 7,
        kFinished = 8,
        kDirectStart = 9,
    };

    /// The steps of a failed server step's message, numbered alike in every phase that has one.
    enum class MessageStep : int { WaitOut = 6, Show = 7, Close = 8 };

    // The steps of each phase. A phase begins at its step 0; the numbers are those that the log shows.
    enum class StartUpStep : int {
        HandIn = 0,  ///< A ghost handed in goes to the target data.
        FirstPause = 1,
        SecondPause = 2,
        PollNetwork = 3,
        LastPause = 4,
        MarkTutorial = 5,  ///< The ghost tutorial counts as seen; the next phase.
    };
    enum class BattleInfoStep : int {
        Send = 0,
        ShowWait = 1,  ///< The network wait comes in, for at least kNetworkWaitFrames.
        WaitShown = 2,
        WaitInfo = 3,
        HideWait = 4,
        WaitHidden = 5,  ///< Then the selection.
        MessageWaitOut = static_cast<int>(MessageStep::WaitOut),
        MessageShow = static_cast<int>(MessageStep::Show),
        MessageClose = static_cast<int>(MessageStep::Close),
        Revenges = 40,
        RevengesSent = 41,
        RevengesWait = 43,
        CompetitionInfo = 44,
        CompetitionInfoSent = 45,
        CompetitionInfoWait = 46,
        CompetitionTarget = 47,
        CompetitionTargetSent = 48,
        CompetitionTargetWait = 49,
    };
    enum class TutorialStep : int { Show = 0, Watch = 1, WaitOut = 2 };
    enum class SelectionStep : int { Start = 0, Choose = 1, Chosen = 2 };
    enum class TrailStep : int {
        Send = 0,
        Wait = 1,
        Done = 2,
        MessageWaitOut = static_cast<int>(MessageStep::WaitOut),
        MessageShow = static_cast<int>(MessageStep::Show),
        MessageClose = static_cast<int>(MessageStep::Close),
    };
    enum class OpponentStep : int {
        Choose = 0,  ///< The ghost to show, and its lock asked for when it holds a crown.
        Lock = 1,
        LockRefused = 2,
        LockRefusedClose = 3,  ///< Then the selection again.
        MessageWaitOut = static_cast<int>(MessageStep::WaitOut),
        MessageShow = static_cast<int>(MessageStep::Show),
        MessageClose = static_cast<int>(MessageStep::Close),
        Present = 10,  ///< The opponent's script.
        Prepare = 11,  ///< The opponent's car.
        Screen = 12,   ///< The opponent screen, until its script ends.
        End = 13,
    };
    enum class BgmStep : int { Load = 0, Wait = 1, Done = 2 };
    enum class CarSettingStep : int { Load = 0, Pause = 1, Wait = 2, Done = 3 };
    enum class DirectStep : int {
        Send = 0,
        StartTimer = 1,
        Pause = 2,
        WaitInfo = 3,
        MessageWaitOut = static_cast<int>(MessageStep::WaitOut),
        MessageShow = static_cast<int>(MessageStep::Show),
        MessageClose = static_cast<int>(MessageStep::Close),
        Lock = 40,
        LockWait = 41,
        LockRefused = 42,
        LockRefusedClose = 43,  ///< Then the battle info and the selection.
    };

    static constexpr int kDrawLayer = 7;
    static constexpr int kCountdown = 99;           ///< Seconds of the menus' countdown.
    static constexpr int kNetworkWaitFrames = 60;   ///< The network wait shows at least so long.
    static constexpr int kMessageFrames = 180;      ///< A failure's message shows at least one more.
    static constexpr int kLockRefusedFrames = 600;  ///< The refused lock's message shows at least one more.
    static constexpr int kCarSettingAbove = 20;     ///< Tuning points above which the car setting is offered.
    static constexpr int kOpponentMotionFrame = 20;
    static constexpr int kOpponentHeader = 3;
    static constexpr int kOpponentFooterKeys = 15;
    static constexpr int kMessageText = 17006;  ///< "cmn_cnctmsg_01" of the network wait.

    static constexpr const char* kTutorialMovie = "MENU_D/B071/B071_20";
    static constexpr const char* kTutorialMovieSpecial = "MENU_D/B071/B071_20_R35";
    static constexpr const char* kConnectWaitMovie = "MENU_D/B021/B021_17_CNCTWAIT01";
    static constexpr const char* kMessageMovie = "COM/CMN_MSG_B021_00";
    static constexpr const char* kPlaceBackgroundMovie = "COM/CMN_PLACE_BG00";
    static constexpr const char* kLockMessageMovie = "COM/CMN_MSG_GVB00";
    static constexpr const char* kOpponentScript = "target/b071-8";
    static constexpr const char* kOpponentMovie = "MENU_D/B071/B071_08_SEL00";
    static constexpr const char* kBgmScript = "target/time_bgm_select";
    static constexpr const char* kCarSettingScript = "setting";
    static constexpr const char* kCameraMotion = "Flash/MOTION/TuningRotationHeight02.MED";

    TargetMenuStart(MenuDComMenu* host, LayoutScript* script,
                    MenuLayoutTarget2::Screens screens = MenuLayoutTarget2::MakeScreens());
    ~TargetMenuStart() override;

    /// A challenger (kind 8) or an appointed ghost (kind 9), handed in right after construction; it is copied.
    void SetStartGhost(int kind, const k529::protobuf::GhostCar& ghost);
    /// The appointment's trail and competition, for kind 9.
    void SetAppointment(std::uint32_t trailIdLow, std::uint32_t trailIdHigh, int competitionId);

    void init() override;
    bool wait() override;
    ModeId ctrl() override;
    void setEnd() override;
    bool IsEnd() override;

    /// Counts a race against the same opponent, and on the same area, as the one before.
    static void CountRepeats(TargetRecord& record, std::uint32_t opponent, int area);

    /// After setEnd: keeps the movies going until nothing that the target data or the cars need is under way.
    void SendWaitUpdate();
    /// Prints the shown movies' new texts.
    void DrawUpdateText();

    int GetPhase() const { return m_niMode; }
    /// The step within the phase, by its number.
    int GetStep() const { return m_s_mode; }
    bool IsNoCar() const { return no_car; }
    const k529::protobuf::Car* GetShownCar() const { return mp_Car; }
    MenuLayoutTarget2& GetMenus() { return m_menus; }
    const MenuLayoutTarget2& GetMenus() const { return m_menus; }
    FlashCommonInOut& GetTutorialMovie() { return m_tutorial; }
    FlashCommonInOut& GetConnectWaitMovie() { return m_connectWait; }
    FlashCommonInOut& GetMessageMovie() { return m_message; }
    FlashCommonInOut& GetLockMessageMovie() { return m_lockMessage; }

private:
    void Draw();
    /// Hands `pass` what is shown now, in the order of drawing: the place background, the target menus or the
    /// tutorial, and the three messages. Nothing after setEnd.
    template <typename Pass>
    void ForEachShown(Pass pass);
    void SetPhase(int phase);
    void SetRoot(int rootId);
    bool IsAccelPressed() const;
    const k529::protobuf::Car* MovieCar() const;

    void PhaseStartUp();
    void PhaseBattleInfo();
    void PhaseTutorial();
    void PhaseSelection();
    void PhaseGhostTrail();
    void PhaseOpponent();
    void PhaseBgm();
    void PhaseCarSetting();
    void PhaseDirectStart();

    /// A failed server step: no ghost, and the message, once the network wait has gone out if `afterNetworkWait`.
    void StartMessage(bool afterNetworkWait);
    /// The message's steps, then phase `next` at its step `nextStep`.
    template <typename NextStep>
    void StepMessage(Phase next, NextStep nextStep);
    /// Once a message is in: counts the timer down to -1 at the least, and sends the message out when it has run
    /// out or the pedal is pressed, and `mayClose`; true then.
    bool CloseOnceRead(FlashCommonInOut& movie, bool mayClose = true);
    bool WaitBattleInfo();
    void ChooseShownGhost();
    void PresentOpponent();
    void PrepareOpponentCar();
    void FillOpponentScreen(FlashCommonInOut& movie);
    void CountOpponent();
    template <typename NextStep>
    void RefuseLock(NextStep nextStep);

    int m_niMode = kStartUp;
    int m_s_mode = 0;
    MenuDComMenu* m_pHost;
    FlashCommonInOut m_tutorial;
    LayoutScript* m_pScript;
    MenuLayoutTarget2 m_menus;
    MenuCarUtilEx m_carUtil;
    k529::protobuf::Car m_opponentCar;
    const k529::protobuf::Car* mp_Car = nullptr;
    CarDispManager::MenuCarCreateParam m_carParam;
    std::unique_ptr<MenuNetUtil> m_pNetUtil;
    FlashCommonInOut m_connectWait{kConnectWaitMovie};
    FlashCommonInOut m_message{kMessageMovie};
    FlashCommonInOut m_placeBackground{kPlaceBackgroundMovie};
    FlashCommonInOut m_lockMessage{kLockMessageMovie};
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niTimer = 0;
    bool m_bEndRequest = false;
    bool m_bEndReady = false;
    bool m_bLockNeeded = false;
    bool no_car = false;
    int m_niStartKind = 0;
    std::optional<k529::protobuf::GhostCar> m_startGhost;
    std::uint32_t m_uiLockCarId = 0;
    int m_niLockArea = 0;
    bool m_bMessageAfterWait = false;
};

}  // namespace Mode
