// Modes 13, 14 and 15: a full-screen movie and then the next mode. The attract movies of the drive cabinet and of the
// terminal show over it how to start a play, and leave for it; the ending movie returns to the drive menu when it has
// played or the player skips it. All three leave for the test mode when the operator asks. Main thread only.
//
// No 3D scene stands behind these movies: the screen holds the movie's frame and the overlays alone, so they make no
// race scenes.
#pragma once

#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"

namespace Mode {

/// The overlays' in and out, as a sequence of sub-steps.
struct OverlaySequence {
    static constexpr int kHoldFrames = 60;

    /// The overlays are asked in or out with the fade; both end; the out is held; a few frames trail it.
    enum Step : int { kAsk = 0, kWaitEnd = 1, kHold = 2, kTrail = 3, kLastTrail = 5 };

    int subStep = kAsk;
    int hold = 0;
};

class AttractMovie final : public Base {
public:
    enum OverlayStep : int { kStart, kComingIn, kWaitPlayer, kGoingOut, kGone, kLeave };

    AttractMovie();
    ~AttractMovie() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    int GetOverlayStep() const { return m_niOverlayStep; }
    int GetMovieNumber() const;
    int GetCompetitionIconState() const { return m_niIconState; }

    class impl;

private:
    bool IsEventMode() const;
    bool RunSequence(bool in);
    void UpdateOverlays();
    void UpdatePlaceStatus();
    template <class Function>
    void ForSequenceOverlays(Function function);

    impl* m_pImpl = nullptr;
    int m_niOverlayStep = kStart;
    OverlaySequence m_sequence;
    int m_niIconState = -1;
    int m_niMessageWindow = 0;
    FlashCommonInOut m_message{"MENU_D/B041/B041_11_CMNMSG"};
    FlashCommonInOut m_card{"MENU_D/B041/B041_12_CARD00"};
    FlashCommonInOut m_notice{"MENU_D/B041/B041_16_MESSAGE00"};
    FlashCommonInOut m_event{"COM/CMN_MSG_EVENT00"};
    FlashCommonInOut m_icon{"MENU_D/B041/B041_18_ICON00"};
    MenuLayoutCredit m_credit;
};

class TerminalAttractMovie final : public Base {
public:
    TerminalAttractMovie();
    ~TerminalAttractMovie() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    int GetOverlayStep() const { return m_niOverlayStep; }
    int GetMovieNumber() const;
    /// The rotation, kept for the life of the process.
    static int GetRotation();
    static void SetRotation(int index);

    class impl;

private:
    bool RunSequence(bool in);
    void UpdateOverlays();

    std::unique_ptr<impl> m_pImpl;
    int m_niOverlayStep = AttractMovie::kStart;  ///< The drive's attract movie walks the same steps.
    OverlaySequence m_sequence;
    int m_niTouched = 0;
    int m_niMessageWindow = 0;
    FlashCommonInOut m_touch{"MENU_D/C041/C041_05_01_TOUCH_MES00"};
    FlashCommonInOut m_card{"MENU_D/C041/C041_05_02_CARD00"};
    FlashCommonInOut m_notice{"MENU_D/B041/B041_16_MESSAGE00"};
};

class EndingMovie final : public Base {
public:
    EndingMovie();
    ~EndingMovie() override;

    void init() override;
    void term() override;
    ModeId ctrl() override;
    void draw() override;

    class impl;

private:
    std::unique_ptr<impl> m_pImpl;
};

/// The player's frame over the whole screen, into the screen scene or straight away.
void DrawMovieFrame(std::uint32_t texture, int width, int height);

}  // namespace Mode
