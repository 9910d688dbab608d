// Mode 2, the operator's test mode, on both roles. It quiets the cabinet, waits for the card devices to come to rest,
// builds the screens, and then runs the current screen once a frame and opens the one that the main menu chooses.
// It ends when the test switch is released, with the credits and the board's coin counts cleared, for the start-up;
// or, 600 frames after the operator changed the offline mode, by rebooting the machine.
//
// A screen is a TestModeStdMenu; the table of screens stands in TestModeScreens.cpp.
#pragma once

#include <memory>
#include <vector>

#include "APP/Mode/Base/Base.h"
#include "APP/Mode/StartUp/UpdateClient.h"
#include "APP/Setting/SettingData.h"

namespace Mode {

class TestModeStdMenu;
class TestModeMain;

/// The screens by number; the main menu is 0.
enum TestModeScreen : int {
    kScreenMain = 0,
    kScreenCoin = 1,
    kScreenGame = 2,
    kScreenEventMode = 3,
    kScreenClosingTime = 4,
    kScreenIoTest = 5,
    kScreenMonitorTest = 6,
    kScreenSoundTest = 7,
    kScreenIcCardTest = 8,
    kScreenNetworkTest = 9,
    kScreenBookkeeping = 10,
    kScreenOther = 11,
    kScreenMgCardTest = 12,
    kScreenCabinetCheck = 13,
    kScreenCount = 14,
    kNoScreen = -1,
};

/// Each screen in the order of TestModeScreen; every one is built on both roles.
std::vector<std::shared_ptr<TestModeStdMenu>> MakeTestModeScreens();

class TestMode final : public Base {
public:
    static constexpr int kRebootFrames = 599;  ///< After the frame of the change.

    explicit TestMode(std::shared_ptr<UpdateClient> updates = std::make_shared<UpdateClient>());
    ~TestMode() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    int GetScreen() const { return m_niScreen; }  ///< Before the screens are built, kNoScreen.
    TestModeStdMenu* GetCurrentScreen() const;
    const TestModeStdMenu* GetScreen(int screen) const;
    /// Null while the wait banner shows.
    const TestModeStdMenu* GetShownScreen() const {
        return m_bScreensActive && !m_bLeaving ? GetCurrentScreen() : nullptr;
    }
    bool IsRebootPending() const { return m_bRebootPending; }

private:
    using State = void (TestMode::*)();

    void state_Initial();
    void state_DriveInitialWait();
    void state_TerminalDeviceWait();
    void state_InitialFinish();
    void state_TerminalInitialWait();
    void state_Menu();
    void state_Finish();
    void state_DriveFinishWait();
    void state_TerminalFinishWait();
    void state_End();
    void state_RebootInit();
    void state_Reboot();
    void state_Idle();

    int ChooseScreen(bool& leaves);
    void OpenScreen(int target);
    void FollowOfflineMode();
    bool IsDrive() const;
    void TakeSettings();

    std::shared_ptr<UpdateClient> m_pUpdates;  ///< The maker's client, stopped before a reboot.
    State m_pState = &TestMode::state_Initial;
    std::vector<std::shared_ptr<TestModeStdMenu>> m_screens;
    int m_niScreen = kNoScreen;
    int m_niRequested = kNoScreen;
    Sys::Setting::SettingData m_settings;  ///< The screens' working copy.
    bool m_bScreensActive = false;         ///< Until then, and while leaving, the wait banner shows.
    bool m_bFinished = false;
    bool m_bLeaving = false;
    uint8_t m_ucOfflineAtStart = 0;
    bool m_bRebootPending = false;
    int m_niRebootCountdown = 0;
    bool m_bIcCardRw = false;
    bool m_bIcCardVender = false;
    bool m_bMgCardRw = false;
    bool m_bForceFeedback = false;
    bool m_bTouchPanel = false;

    enum class CardWait { Start = 0, Initializing = 1, Ejecting = 2, Done = 5 };
    CardWait m_eCardWait = CardWait::Start;  ///< The terminal's magnetic card, left in the reader.
    bool m_bCardRemaining = false;           ///< Its notice shows.

    enum class VenderEject { None = 0, Ejecting = 1, Ejected = 2 };
    VenderEject m_eVenderEject = VenderEject::None;  ///< A card left in the dispenser's reader of a drive cabinet.
};

}  // namespace Mode
