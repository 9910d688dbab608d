// The animated background behind every menu screen, and the full-screen wipe over them. The drive menu's common parts
// own one background and two faders for the whole drive menu. Main thread only.
//
// The background keeps two movie buffers, so that a new one loads while the old one is shown; SetType cross-fades to
// "COM/CMN_BG%02d". Load starts it once; after that its frame steps only the buffers that the cross-fade needs, so
// that Create, which its owners call once a frame, and Update are the same step.
#pragma once

#include <array>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"

class MenuLayoutBG final : public LayoutScreen {
public:
    /// The script's names of the backgrounds, from type 0.
    static constexpr std::array<const char*, 7> kTypeNames = {"default", "ta", "dummy1", "target",
                                                              "dummy2",  "vs", "story"};

    MenuLayoutBG();
    ~MenuLayoutBG() override;

    /// Starts loading background 0 into the first buffer.
    void Load();
    /// Once a frame: the step of the background.
    void Create() override { Update(); }
    void Update() override { OnUpdate(); }
    void SetType(int type);
    /// The type of a script's name, or -1.
    static int FindType(std::string_view name);

    // Asked of the buffer that is shown as soon as it has loaded.
    void In() { m_bInRequest = true; }
    void Out() { m_bOutRequest = true; }
    void SetDisp(bool shown) { m_bDisp = shown; }
    bool IsDisp() const { return m_bDisp; }

    // It never holds the flow up.
    bool IsLoading() override { return false; }
    bool IsCreateEnd() const { return true; }

    /// Both buffers, hidden but updated until they have gone.
    void Remove() override;
    /// The shown buffer alone, once it has loaded, and only while the background is shown.
    void Draw() override;
    void DrawUpdateText() override;

    int GetCurrentIndex() const { return m_niCurrent; }
    int GetSwapState() const { return m_niSwapState; }
    bool IsChangePending() const { return m_bChangePending; }
    FlashCommonCmnLayout& GetBuffer(int index) { return m_buffers[index]; }

private:
    enum SwapState : int {
        kSwapIdle = 0,
        kSwapWaitCurrent = 1,
        kSwapWaitNew = 2,
        kSwapCross = 3,
        kSwapCrossing = 4,
        kSwapHideOld = 5,
        kSwapSettle = 6,
        kSwapRelease = 7,
        kSwapSettle2 = 8,
        kSwapRelease2 = 9,
        kSwapFreeBank = 10,
        kSwapLoadNew = 100,
    };
    static constexpr int kSettleFrames = 4;

    /// The frame: the cross-fade while a change is pending, else the requests and the update of the shown buffer.
    void OnUpdate() override;
    void Step() {}
    int Other() const { return 1 - m_niCurrent; }
    bool IsReady(FlashCommonCmnLayout& buffer) { return !buffer.IsLoading() && buffer.IsCreated(); }
    void StepSwap();
    bool CountDown();

    void (MenuLayoutBG::*m_pStep)() = &MenuLayoutBG::Step;
    int m_niCurrent = 0;
    std::array<FlashCommonCmnLayout, 2> m_buffers;
    bool m_bInRequest = false;
    bool m_bOutRequest = false;
    bool m_bDisp = true;
    bool m_bChangePending = false;
    int m_niRequestedType = 0;
    int m_niSwapState = kSwapIdle;
    int m_niFrames = 0;
};

/// A wipe over the whole screen. The owner turns the movie's drawing on, calls SetWipe and waits for IsWipeEnd.
class MenuLayoutFader final : public LayoutScreen {
public:
    enum Kind : int { kBlack, kWhite, kScroll };
    enum Wipe : int { kWipeNone = 0, kWipeIn = 1, kWipeOut = 2 };  ///< In covers the screen, out uncovers it.

    MenuLayoutFader() { AddMovie(m_movie); }

    /// The wipe of `kind`, not drawn until it has loaded. The developer's pad can choose another wipe: up the
    /// scroll, right the white, left the black one.
    void Create(int kind);
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    void SetWipe(int value);
    /// True when the wipe written last has finished, and for a movie without content.
    bool IsWipeEnd() const;

    FlashCommonCmnLayout& GetMovie() { return m_movie; }

private:
    void OnUpdate() override { (this->*m_pStep)(); }
    void ModeInit();
    void ModeMain();
    void ModeEnd();

    void (MenuLayoutFader::*m_pStep)() = &MenuLayoutFader::ModeInit;
    int m_niSubState = menu::kPhaseIn;
    FlashCommonCmnLayout m_movie;
};
