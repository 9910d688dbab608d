// The terminal's layout widgets: each one layout movie, spoken to only through named movie variables and functions.
// One chain of classes: CTLayoutBasic loads, releases and calls; CTLayoutInOut comes in and goes out;
// CTLayoutEventInOut reports touches; CTLayoutSelectEventInOut adds the selected button and the button states.
//
//     widget.loadStart(bank);            // a page loads all its widgets into one bank
//     ...isLoading()...startIn()...      // the page then shows them and plays them in
//     enableEvent()                      // once the in-animation has ended: "movieclip_event" -1 -> 0
//     the movie writes 1 (a press), 2 (a release) or 5 and "sel_select00"; the page takes them
//     startOut()...release()
//
// The movies' side of each variable: "get_scene_inout" 0 idle, 1 in, 2 out, with "get_scene_flag_in" and
// "get_scene_flag_out" turning 1 when the animation has ended; "disable_in" non-zero keeps startIn from starting; a
// non-zero "set_button_off" once no button animation plays; "btn_states" is a list "id:state,id:state". A value read
// back counts as a number when it is an integer or a float (truncated); anything else reads 0, as does every variable
// of a movie without content. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "APP/Layout/Base/ScreenMovies.h"
#include "ostrel/Value.h"

namespace tlayout {

class CPageValueStore;
class CLayoutTimer;

/// The movie variables of the handshake.
namespace var {
inline constexpr const char* kSceneInOut = "get_scene_inout";
inline constexpr const char* kFlagIn = "get_scene_flag_in";
inline constexpr const char* kFlagOut = "get_scene_flag_out";
inline constexpr const char* kDisableIn = "disable_in";
inline constexpr const char* kEvent = "movieclip_event";
inline constexpr const char* kEventDefaultEnable = "movieclip_event_def_enable";
inline constexpr const char* kSelected = "sel_select00";
inline constexpr const char* kButtonStates = "btn_states";
inline constexpr const char* kButtonOff = "set_button_off";
}  // namespace var

/// Values of "movieclip_event".
enum MovieEvent : int { kEventsOff = -1, kEventNone = 0, kEventPress = 1, kEventRelease = 2, kEventKind5 = 5 };
/// Values of "get_scene_inout".
enum SceneInOut : int { kSceneIdle = 0, kSceneIn = 1, kSceneOut = 2 };

class CTLayoutBasic {
public:
    /// `layout` is one of the terminal's names, without "TERMINAL/".
    explicit CTLayoutBasic(std::string_view layout);
    virtual ~CTLayoutBasic();
    CTLayoutBasic(const CTLayoutBasic&) = delete;
    CTLayoutBasic& operator=(const CTLayoutBasic&) = delete;

    /// Starts loading the movie and its texture into `bank`, with the movie's update on.
    void loadStart(int bank);
    /// False for a widget that was never loaded, and for a movie whose files are missing (logged once).
    bool isLoading();
    bool isLoaded() const { return m_bCreateRequested; }
    /// Asks the loader to let go and carries that out at once.
    void release();
    /// One loader step, which also plays a frame.
    void update();
    void draw();
    void drawUpdateText();

    ostrel::Value getVar(const char* name) const;
    int getInt(const char* name) const { return getVar(name).as_int(); }
    void setInt(const char* name, int value);
    void setText(const char* name, const std::string& text);

    ostrel::Value callFunc(const char* name);
    ostrel::Value callFunc(const char* name, const ostrel::Value& argument);
    ostrel::Value callFunc(const char* name, const ostrel::Value& first, const ostrel::Value& second);
    int callFuncInt(const char* name) { return callFunc(name).as_int(); }

    /// The texture bank it was last loaded into.
    int getBank() const { return m_niBank; }
    MenuLayoutStartSelFlashBase& getMovie() { return m_movie; }
    LayoutData& getLayoutData() { return m_movie.GetLoader(); }

private:
    FlashCommonInOut m_movie;
    int m_niBank = 0;
    bool m_bCreateRequested = false;
    bool m_bFailureLogged = false;
};

/// A widget that is placed, such as the touch effect.
class CTLayoutPosition : public CTLayoutBasic {
public:
    using CTLayoutBasic::CTLayoutBasic;
};

/// The touch ripple, which the controller moves to every touch that no button takes.
class CPowan : public CTLayoutPosition {
public:
    CPowan();
    void placeAt(int x, int y);
};

class CTLayoutInOut : public CTLayoutBasic {
public:
    using CTLayoutBasic::CTLayoutBasic;

    virtual void disableIn() { setInt(var::kDisableIn, 1); }
    virtual void enableIn() { setInt(var::kDisableIn, 0); }
    /// Nothing once the in-animation has ended, or while "disable_in" is set.
    virtual void startIn();
    /// Nothing once the out-animation has ended.
    virtual void startOut();
    virtual void resetInOut() { setInt(var::kSceneInOut, kSceneIdle); }
    virtual bool isInEnd() const;
    virtual bool isOutEnd() const;
    virtual bool isIdle() const { return getInt(var::kSceneInOut) == kSceneIdle; }
    virtual bool isAnimating() const;
    bool isInDisabled() const { return getInt(var::kDisableIn) != 0; }
};

class CTLayoutEventInOut : public CTLayoutInOut {
public:
    using CTLayoutInOut::CTLayoutInOut;

    void startOut() override;
    void resetInOut() override;
    /// Also while a button animation plays ("set_button_off" 0).
    bool isAnimating() const override;
    /// Comes in with its events off; `enable` is the movie's own default for turning them on.
    virtual void startInWithEvents(bool enable);

    /// Turns events on, once the in-animation has ended. Events that are on already stay as they are: a touch that
    /// the movie has written and the page not yet taken is kept, so a page may turn its events on every frame.
    void enableEvent();
    /// Turns events off unless one is pending, which the page can still take.
    void disableEvent();
};

class CTLayoutSelectEventInOut : public CTLayoutEventInOut {
public:
    /// `buttons` is the default button-state text, written at each startIn.
    CTLayoutSelectEventInOut(std::string_view layout, std::string_view buttons);

    void startIn() override;
    void startOut() override;
    void startInWithEvents(bool enable) override;

    int getMCEvent() const { return getInt(var::kEvent); }
    /// Reads the event and, unless events are off, consumes it.
    int takeMCEvent();
    bool hasPendingEvent() const;
    bool isPressEvent() const { return getMCEvent() == kEventPress; }
    /// 0 when the pending event is not of `kind`; else 2 with a button selected, 1 without.
    int checkEventKind(int kind) const;

    int getSelectedId() const { return getInt(var::kSelected); }
    bool isSelected() const { return getSelectedId() != 0; }
    void clearSelectedId() { setInt(var::kSelected, 0); }
    int takeSelectedId();

    /// For the next startIn.
    void setBtnStatesText(std::string_view states) { m_sBtnStates = states; }
    /// At once.
    void setBtnStates(const std::string& states);
    void setBtnState(std::uint16_t id, int state);
    const std::string& getBtnStatesText() const { return m_sBtnStates; }

private:
    std::string m_sDefaultBtnStates;
    std::string m_sBtnStates;
};

/// The page header: the title and the terminal's one countdown. Headers stop and resume the countdown and carry its
/// value from header to header under the store's "hcount", in frames.
class CHeader : public CTLayoutInOut {
public:
    CHeader(CPageValueStore& store, CLayoutTimer& timer, int title, int line);

    void startIn() override;
    void startOut() override;

    void setCountDown(int count) { setInt("time_countdown00", count); }
    void setTitleText(int title) { setInt("title_txt00", title); }
    void setTitle(int title) { m_niTitle = title; }
    void setHeaderLine(int line) { setInt("set_header_line", line); }
    /// Resumes the countdown from the timer's own value.
    void startCountDown();
    /// Pauses it, keeping its value under "hcount" for the next header.
    void stopCountDown();
    bool isStopped() const { return m_bStopped; }

private:
    CPageValueStore& m_store;
    CLayoutTimer& m_timer;
    int m_niTitle;
    int m_niLine;
    bool m_bStopped = true;
};

/// The background of every page; its number chooses the picture.
class CBg : public CTLayoutInOut {
public:
    CBg();
    void startIn() override;
    void setNumber(int number) { m_niNumber = number; }
    int getNumber() const { return m_niNumber; }

private:
    int m_niNumber = 0;
};

/// A notice without buttons, which stops the countdown of the header it is given while it is shown.
class CNoticePH : public CTLayoutInOut {
public:
    using CTLayoutInOut::CTLayoutInOut;
    void setHeader(CHeader* header) { m_pHeader = header; }
    void startIn() override;

private:
    CHeader* m_pHeader = nullptr;
};

/// A notice with buttons that stops its page's header countdown when it comes in with its events.
class CNotice : public CTLayoutSelectEventInOut {
public:
    CNotice(std::string_view layout, std::string_view buttons, CHeader* header)
        : CTLayoutSelectEventInOut(layout, buttons), m_pHeader(header) {}
    void startInWithEvents(bool enable) override;

private:
    CHeader* m_pHeader;
};

/// A notice with buttons that stops the countdown of the header it is given when it comes in.
class CNoticeEvent : public CTLayoutSelectEventInOut {
public:
    using CTLayoutSelectEventInOut::CTLayoutSelectEventInOut;
    void setHeader(CHeader* header) { m_pHeader = header; }
    void startIn() override;

private:
    CHeader* m_pHeader = nullptr;
};

}  // namespace tlayout
