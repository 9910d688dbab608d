// The message screens of the drive menu: the network error message and the versus start message, which the common
// parts own, and two classes of the same family that only show a movie. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"

namespace Sys::Device {
class GameInput;
}

/// A two-line box that the player closes with the pedal, or that closes itself after 30 seconds.
class MenuLayoutNetErrMsg final : public LayoutScreen {
public:
    static constexpr int kCloseFrames = 1800;

    MenuLayoutNetErrMsg();
    ~MenuLayoutNetErrMsg() override;

    /// Not drawn until it has loaded.
    void Create() override;
    /// The two lines of a message kind, 0 to 4; other kinds leave both empty.
    static void SetMessage(int kind);
    /// Shown at the next Update.
    void Show(int kind);
    // IsEnd answers true once the message has closed.
    /// Set by every showing, and never cleared.
    bool IsShown() const { return m_bShown; }

    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    FlashCommonCmnLayout& GetMovie() { return m_movie; }

private:
    enum SubState : int { kOpen = 0, kShown = 1, kClosing = 2 };

    void OnUpdate() override { (this->*m_pStep)(); }
    void ModeInit();
    void ModeMain();

    void (MenuLayoutNetErrMsg::*m_pStep)() = &MenuLayoutNetErrMsg::ModeInit;
    int m_niSubState = kClosing;
    FlashCommonCmnLayout m_movie;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niCloseCount = 0;
    bool m_bShown = false;
};

/// "COM/B091_01_MSG00": the owner turns its drawing on, and plays it in and out.
class MenuLayoutVSStart final : public LayoutScreen {
public:
    MenuLayoutVSStart() { AddMovie(m_movie); }

    /// Not drawn until it has loaded.
    void Create() override;
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    FlashCommonCmnLayout& GetMovie() { return m_movie; }

private:
    void OnUpdate() override { (this->*m_pStep)(); }
    void ModeInit();
    void ModeMain();
    void ModeEnd();

    void (MenuLayoutVSStart::*m_pStep)() = &MenuLayoutVSStart::ModeInit;
    int m_niSubState = menu::kPhaseIn;
    FlashCommonCmnLayout m_movie;
};

/// The card-out notice, shown as soon as it has loaded.
class MenuLayoutWait : public MenuLayoutStartSelFlashBase {
public:
    MenuLayoutWait() : MenuLayoutStartSelFlashBase("MENU_D/B111/B111_4_CARDOUT01") {}

    void Update() override;
    void DrawUpdateText() override;
    bool IsShown() const { return m_bShown; }

private:
    bool m_bShown = false;
};

/// Only loads and shows the selection background.
class MenuIntrusionVS final : public LayoutScreen {
public:
    MenuIntrusionVS();
    ~MenuIntrusionVS() override;

    /// Drawn at once.
    void Create() override;
    /// Its flow never waits for it: its own step waits for the background.
    bool IsLoading() override { return false; }
    void Hold() { m_niSubState = menu::kPhaseHeld; }

private:
    void OnUpdate() override { (this->*m_pStep)(); }
    void ModeLoad();
    void ModeIdle() {}

    void (MenuIntrusionVS::*m_pStep)() = &MenuIntrusionVS::ModeLoad;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niSubState = menu::kPhaseIn;
    FlashCommonInOut m_background{"COM/BG_SEL_B021_IN"};
};
