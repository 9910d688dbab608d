// The message screens of the drive menu: the network error message and the versus start message, which the common
// parts own, and two classes of the same family that only show a movie. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"

namespace Sys::Device {
class GameInput;
}

/// A two-line box that the player closes with the pedal, or that closes itself after 30 seconds.
class MenuLayoutNetErrMsg {
public:
    static constexpr int kCloseFrames = 1800;

    MenuLayoutNetErrMsg();
    virtual ~MenuLayoutNetErrMsg();

    void Create();
    /// The two lines of a message kind, 0 to 4; other kinds leave both empty.
    static void SetMessage(int kind);
    /// Shown at the next Update.
    void Show(int kind);
    /// Once the message has closed, and while none was ever shown.
    bool IsEnd() const { return m_bEnd; }
    /// Set by every showing, and never cleared.
    bool IsShown() const { return m_bShown; }

    bool IsLoading() { return m_movie.IsLoading(); }
    void Remove() { m_movie.Remove(); }
    bool IsRemoving() const { return m_movie.IsRemoving(); }
    void Update();
    void Draw();
    void DrawUpdateText() { m_movie.DrawUpdateText(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Hold() { m_niSubState = 999; }

    FlashCommonCmnLayout& GetMovie() { return m_movie; }

private:
    enum SubState : int { kOpen = 0, kShown = 1, kClosing = 2 };

    void ModeInit();
    void ModeMain();

    void (MenuLayoutNetErrMsg::*m_pStep)() = &MenuLayoutNetErrMsg::ModeInit;
    bool m_bEnd = false;
    int m_niSubState = kClosing;
    FlashCommonCmnLayout m_movie;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niCloseCount = 0;
    bool m_bShown = false;
};

/// "COM/B091_01_MSG00": the owner turns its drawing on, and plays it in and out.
class MenuLayoutVSStart {
public:
    MenuLayoutVSStart() = default;
    virtual ~MenuLayoutVSStart() = default;

    void Create();
    bool IsLoading() { return m_movie.IsLoading(); }
    void Remove() { m_movie.Remove(); }
    bool IsRemoving() const { return m_movie.IsRemoving(); }
    void Update();
    void Draw();
    void DrawUpdateText() { m_movie.DrawUpdateText(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    bool IsEnd() const { return m_bEnd; }
    void Hold() { m_niSubState = 999; }

    FlashCommonCmnLayout& GetMovie() { return m_movie; }

private:
    void ModeInit();
    void ModeMain();
    void ModeEnd();

    void (MenuLayoutVSStart::*m_pStep)() = &MenuLayoutVSStart::ModeInit;
    bool m_bEnd = false;
    int m_niSubState = 0;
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
class MenuIntrusionVS {
public:
    MenuIntrusionVS();
    virtual ~MenuIntrusionVS();

    void Create();
    bool IsLoading() const { return false; }
    void Update();
    void Draw();
    void DrawUpdateText() { m_background.DrawUpdateText(); }
    void Remove() { m_background.Remove(); }
    bool IsRemoving() const { return m_background.IsRemoving(); }
    bool IsEnd() const { return m_bEnd; }
    void Hold() { m_niSubState = 999; }

private:
    void ModeLoad();
    void ModeIdle() {}

    void (MenuIntrusionVS::*m_pStep)() = &MenuIntrusionVS::ModeLoad;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    bool m_bEnd = false;
    int m_niSubState = 0;
    FlashCommonInOut m_background{"COM/BG_SEL_B021_IN"};
};
