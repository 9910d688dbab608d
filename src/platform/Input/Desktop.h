// The X server's keyboard and pointer, as far as they are meant for this process.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace qinp {

/// Has a connection of its own, through XCB: another client's window may vanish at any time, and Xlib would report that
/// to the error handler of the whole process.
///
/// It follows the server's events and asks the server again only after an event that may change an answer: a frame in
/// which nothing happens costs no round trip, and so no reply for the X library to allocate. It takes the key events of
/// our own windows, the focus and crossing events that say whether one of them has the keyboard, the owners of the
/// top-level windows, and the raw pointer events of the input extension, which unlike ButtonPress any number of
/// clients may select: another program (a shop's rig) may hold the window's button presses for itself.
class Desktop {
public:
    /// By Linux key code.
    using Keys = std::bitset<256>;

    struct Pointer {
        int x = 0;
        int y = 0;
        unsigned buttonMask = 0;  ///< XCB_BUTTON_MASK_1 and so on.
    };

    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool IsConnected() const { return xcb_connection_has_error(m_pConnection) == 0; }

    /// Takes in the events that have arrived. Before each question.
    void Update();

    /// Those that read the keys, each of which is told of every press.
    enum class Reader { Pad, Keyboard };
    static constexpr std::size_t kReaderCount = 2;

    /// Both answer nothing unless the window with the focus names this process in its _NET_WM_PID. Where the focus
    /// follows the pointer, as it does without a window manager, that is the top-level window under the pointer.
    ///
    /// A key that went down since the reader's last read reads as held once, even where it is up again: a tap shorter
    /// than the time between two reads is not lost.
    Keys HeldKeys(Reader reader);
    /// A button pressed since the last read, likewise, reads as held once.
    std::optional<Pointer> ReadPointer();

private:
    void Handle(const xcb_generic_event_t& event);
    /// A new top-level window, which may be or become ours.
    void Watch(xcb_window_t window);
    /// Selects on the window what it takes to follow it, which depends on whether it is ours.
    void Settle(xcb_window_t window);
    /// Asks again what the events have made stale: one round trip for each question.
    void Ask();
    /// The pointer's mapping of the device's buttons to those that it reports.
    void ReadButtonMap();
    bool NamesThisProcess(xcb_window_t window) const;

    xcb_connection_t* m_pConnection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_pidProperty = XCB_NONE;
    std::uint8_t m_inputExtension = 0;  ///< The major opcode of the input extension's events; 0 when it cannot be used.

    std::vector<xcb_window_t> m_unsure;  ///< Windows whose owner is to be asked: new, or their owner property changed.
    bool m_bStale = true;                ///< Whether the focus or the pointer may have changed since they were asked.
    bool m_bFocus = false;
    xcb_window_t m_focused = XCB_NONE;  ///< Our window that had the focus when last asked.
    std::optional<Pointer> m_pointer;   ///< Where it was when last asked; nothing if the asking failed.
    unsigned m_pressedButtons = 0;      ///< The buttons pressed since the last read, as in Pointer::buttonMask.
    std::array<std::uint8_t, 256> m_buttonMap{};  ///< By the device's button: the button reported, 0 for none.
    std::bitset<256> m_keys;  ///< By X key code: as last asked, then as our windows' key events say.
    struct KeyRelease {
        xcb_keycode_t code;
        xcb_timestamp_t time;  ///< The server's, in milliseconds.
    };
    std::optional<KeyRelease> m_lastRelease;  ///< Of the last key event, were it a release.
    /// By reader, and by X key code: the keys that went down since its last read.
    std::array<std::bitset<256>, kReaderCount> m_pressedSinceRead;
};

}  // namespace qinp
