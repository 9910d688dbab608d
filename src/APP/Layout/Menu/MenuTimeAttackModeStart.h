// The way from choosing time attack to its race: the course select under a countdown, then day or night and the race
// music, then the host's "setting" script and the wipe. It writes the course, the time-attack records and the night
// flag into the play state, and starts loading the course's rankings. Main thread only.
//
//     flow.SetCommonParts(&parts); flow.SetNetUtil(&net); flow.SetScript(&script);
//     flow.Create(); each frame flow.Update() until !flow.IsLoading(), then until flow.IsEnd();
//     flow.Remove(); each frame flow.Update() until !flow.IsRemoving(); clear the layer manager; destroy.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuLayoutCarSetting.h"
#include "APP/Layout/Menu/MenuScreen.h"

class LayoutScript;

namespace Mode {
class MenuNetUtil;
}

namespace Sys::Device {
class GameInput;
}

class MenuTimeAttackModeStart final : public LayoutScreen {
public:
    static constexpr int kCourseCountdown = 30;
    static constexpr int kCountsPerCredit = 10;
    static constexpr int kSettingCountdown = 15;
    static constexpr int kCourseCount = 19;  ///< Positions 1 to 19 are courses 0 to 18.
    /// The two courses over a whole area, which cost a charge of their own.
    static constexpr int kFirstChargedPosition = 18;
    static constexpr int kCourseTitle = 36;
    static constexpr int kSettingTitle = 23;
    static constexpr int kPressToGoOnMessage = 17000;

    MenuTimeAttackModeStart();
    ~MenuTimeAttackModeStart() override;

    // The host's, which stay its own. Without common parts their calls are skipped.
    void SetCommonParts(const MenuCommonParts* parts) { m_pCommon = parts; }
    void SetNetUtil(Mode::MenuNetUtil* net) { m_pNet = net; }
    void SetScript(LayoutScript* script) { m_pScript = script; }

    /// The movies in the select bank, the course list not yet drawn.
    void Create() override;
    /// The movies in their own order, then the current step.
    void Update() override;
    void Hold() { m_niSubState = 999; }

    int GetSelCourseId() const { return m_SelCourseId; }
    int GetNightChoice() const { return m_niNight; }
    FlashCommonInOut& GetCourseSelect() { return m_courseSelect; }
    FlashCommonYesNo& GetTimeSelect() { return m_timeSelect; }
    FlashCommonInOut& GetBgmPanel() { return m_bgmPanel; }

    /// Whether a course position may be charged for: the two whole-area courses.
    static bool IsChargedPosition(int position) { return position >= kFirstChargedPosition; }

private:
    void ModeLoadWait();
    void ModeCourseSelect();
    void ModeSetting();
    void ModeSettingScript();
    void ModeFadeWait();
    void ModeEnd();
    void StartStep(void (MenuTimeAttackModeStart::*step)());

    void checkTimeAttackCourseCount();
    /// Reads the course that the list shows, keeping the last valid one.
    void ReadCourse();
    int MissingCoins() const;
    void ShowCountdown();
    void WriteBgm();

    MenuLayoutCover* Cover() const { return m_pCommon != nullptr ? m_pCommon->cover : nullptr; }
    MenuLayoutCredit* Credit() const { return m_pCommon != nullptr ? m_pCommon->credit : nullptr; }
    MenuLayoutFader* Fader() const { return m_pCommon != nullptr ? m_pCommon->fader1 : nullptr; }
    void SetUpCover(int keySet, int title);

    void (MenuTimeAttackModeStart::*m_pStep)() = &MenuTimeAttackModeStart::ModeLoadWait;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niSubState = 0;
    int m_niNight = 0;
    int m_SelCourseId = 1;
    int m_niCreditsSeen = 0;
    FlashCommonInOut m_courseSelect{"MENU_D/B081/B081_01_SEL00"};
    FlashCommonYesNo m_continueSelect{"MENU_D/B111/B111_2_CONTINUE_YNSEL00"};
    FlashCommonYesNo m_timeSelect{"MENU_D/B021/B021_01_SEL00"};
    FlashCommonInOut m_bgmPanel{"MENU_D/B021/B021_01_BGM00"};
    const MenuCommonParts* m_pCommon = nullptr;
    Mode::MenuNetUtil* m_pNet = nullptr;
    LayoutScript* m_pScript = nullptr;
    MenuLayoutCarSetting m_carSetting;
    MenuLayoutCourse m_courseMap;
    LayoutTimerObject m_countdown;
};
