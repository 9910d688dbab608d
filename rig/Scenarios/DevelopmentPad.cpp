/*
 * Sends pad keys as fake keyboard events over one X connection, held for the pad's lifetime. A key
 * becomes a keysym, then the keycode that the display's own keyboard map gives it. Nothing here
 * lifts a key by itself, so a caller follows each down with an up.
 */
#include "rig/Scenarios/DevelopmentPad.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace rig {
namespace {

KeySym KeyOf(DevelopmentPad::Key key) {
    switch (key) {
    case DevelopmentPad::kButton0:
        return XK_z;
    case DevelopmentPad::kDecide:
        return XK_Return;
    case DevelopmentPad::kCancel:
        return XK_space;
    case DevelopmentPad::kButton3:
        return XK_x;
    case DevelopmentPad::kChordPress:
        return XK_q;
    case DevelopmentPad::kChordHold:
        return XK_e;
    case DevelopmentPad::kUp:
        return XK_Up;
    case DevelopmentPad::kDown:
        return XK_Down;
    case DevelopmentPad::kLeft:
        return XK_Left;
    case DevelopmentPad::kRight:
        return XK_Right;
    // Shares its keysym with kButton0, so an up of either lifts both.
    case DevelopmentPad::kMenu:
        return XK_z;
    case DevelopmentPad::kKeyMenu:
        return XK_x;
    case DevelopmentPad::kButton4:
        return XK_c;
    case DevelopmentPad::kStepOn:
        return XK_v;
    case DevelopmentPad::kPreviousKey:
        return XK_b;
    case DevelopmentPad::kButton7:
        return XK_n;
    }
    return NoSymbol;
}

}  // namespace

DevelopmentPad::DevelopmentPad(const std::string& displayName)
    : m_pDisplay(XOpenDisplay(displayName.c_str()), XCloseDisplay) {
    // On failure the pointer is null, and unique_ptr then skips XCloseDisplay as the throw
    // unwinds.
    if (!m_pDisplay) {
        throw std::runtime_error("there is no display " + displayName);
    }
}

void DevelopmentPad::Set(Key key, bool down) {
    XTestFakeKeyEvent(m_pDisplay.get(), XKeysymToKeycode(m_pDisplay.get(), KeyOf(key)), down ? True : False, 0);
    // Xlib buffers requests; this sends the event and returns once the server has processed it.
    XSync(m_pDisplay.get(), False);
}

}  // namespace rig
