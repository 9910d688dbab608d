// The X server's keyboard and pointer, as far as they are meant for this process.
#pragma once

#include <xcb/xcb.h>

#include <bitset>
#include <optional>

namespace qinp {

/// Has a connection of its own, through XCB: another client's window may vanish at any time, and Xlib would report that
/// to the error handler of the whole process.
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

    /// Both answer nothing unless the window with the focus names this process in its _NET_WM_PID.
    Keys HeldKeys() const;
    std::optional<Pointer> ReadPointer() const;

private:
    bool HasFocus() const;

    xcb_connection_t* m_pConnection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_pidProperty = XCB_NONE;
};

}  // namespace qinp
