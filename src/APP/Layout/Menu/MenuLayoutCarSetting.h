// The car setting screen with its tune balance, the course map, and a flow that shows the car setting on its own.
// The time-attack and story start flows own a car setting and a map each. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"

namespace Sys::Device {
class GameInput;
}

/// The player's car, the course, and two gauges between which the wheel moves tune points.
class MenuLayoutCarSetting final : public LayoutScreen {
public:
    /// What GetGameInfoVal and SetGameInfoVal address.
    enum Value : int {
        kTunePower = 0,
        kTuneHandling = 1,
        kTuneTotal = 2,
        kCourseIcon = 3,
        kCourseSelect = 4,
        kHorsePower = 5,
        kCornering = 6,
        kOver30 = 7,
        kOver20 = 8,
    };
    enum Key : int { kKeyNone, kKeyLeft, kKeyRight };
    static constexpr int kGaugeMax = 20;
    static constexpr int kWideGaugeMax = 25;
    static constexpr int kMotionFrame = 20;
    static constexpr const char* kCarPicture = "cmn_car_dummy02.tga";

    MenuLayoutCarSetting();
    ~MenuLayoutCarSetting() override;

    static int GetGameInfoVal(int kind);
    static void SetGameInfoVal(int kind, int value);
    /// The icon of a course number.
    static int CourseIcon(int course);

    /// In the selection's texture bank, not drawn until it has loaded; and the player's car.
    void Create() override;
    /// Fills in the course and starts the in-animation.
    void StartIn();
    /// From the idle step after loading to the main step.
    void Start() { m_pStep = &MenuLayoutCarSetting::ModeMain; }

    /// Also the car.
    void Remove() override;
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    FlashCommonInOut& GetMovie() { return m_movie; }
    Mode::MenuCarUtilEx& GetCarWorks() { return m_carWorks; }

private:
    /// The car, then the step.
    void OnUpdate() override;
    void ModeInit();
    void ModeIdle() {}
    void ModeMain();
    void ModeEnd();
    void WriteGauges();
    void WriteValues();

    void (MenuLayoutCarSetting::*m_pStep)() = &MenuLayoutCarSetting::ModeInit;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niSubState = menu::kPhaseIn;
    bool m_bWideGauge = false;
    FlashCommonInOut m_movie{"MENU_D/B021/B021_02_SETTING00"};
    Mode::MenuCarUtilEx m_carWorks;
};

/// "MENU_D/B021/B021_02_SETTING_MAP00", with the current course selected.
class MenuLayoutCourse final : public LayoutScreen {
public:
    MenuLayoutCourse() { AddMovie(m_movie); }

    /// In the selection's texture bank, not drawn.
    void Create() override;
    void SetSel(int value);
    /// The current course, or -1 when asked so.
    static int GetSel(bool none);

    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    FlashCommonInOut& GetMovie() { return m_movie; }

private:
    void OnUpdate() override { (this->*m_pStep)(); }
    void ModeInit();
    void ModeMain();
    void ModeEnd();

    void (MenuLayoutCourse::*m_pStep)() = &MenuLayoutCourse::ModeInit;
    int m_niSubState = menu::kPhaseIn;
    FlashCommonInOut m_movie{"MENU_D/B021/B021_02_SETTING_MAP00"};
};

/// The car setting over its background, with a cover of its own, until the pedal or the countdown ends it.
class MenuCarSettingMode final : public LayoutScreen {
public:
    static constexpr int kCountdown = 15;
    static constexpr int kKeySet = 3;

    MenuCarSettingMode();
    ~MenuCarSettingMode() override;

    /// The background drawn at once; the countdown started.
    void Create() override;
    /// Never holds the owner up: the first step waits for the movies.
    bool IsLoading() override { return false; }
    /// The car setting and the cover draw with the background.
    void Draw() override;
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    /// The cover's title and colour; then `function` with `argument`; then the countdown restarted at `count`.
    void SetHeader(int color, int title, void (MenuLayoutCover::*function)(int), int argument, std::uint16_t count);

    MenuLayoutCover& GetCover() { return m_cover; }
    MenuLayoutCarSetting& GetCarSetting() { return m_carSetting; }

private:
    void OnUpdate() override { (this->*m_pStep)(); }
    void ModeInit();
    void ModeMain();
    void ModeEnd();

    void (MenuCarSettingMode::*m_pStep)() = &MenuCarSettingMode::ModeInit;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niSubState = menu::kPhaseIn;
    FlashCommonInOut m_background{"COM/BG_SEL_B021_IN"};
    MenuLayoutCarSetting m_carSetting;
    MenuLayoutCover m_cover;
    LayoutTimerObject m_countdown;
};
