#include "platform/Input/Desktop.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace qinp {

namespace {

constexpr std::string_view kPidProperty = "_NET_WM_PID";
/// An X key code is the Linux one plus this.
constexpr int kKeyCodeOffset = 8;

/// Sends a request and waits for its reply; null after an error.
template <class Reply, class Cookie, class... Parameters, class... Arguments>
auto Ask(xcb_connection_t* connection, Cookie (*request)(xcb_connection_t*, Parameters...),
         Reply* (*receive)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Arguments... arguments) {
    xcb_generic_error_t* error = nullptr;
    Reply* reply = receive(connection, request(connection, arguments...), &error);
    std::free(error);
    return std::unique_ptr<Reply, void (*)(void*)>(reply, std::free);
}

}  // namespace

Desktop::Desktop() {
    int screen = 0;
    m_pConnection = xcb_connect(nullptr, &screen);
    if (!IsConnected()) {
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection));
    for (; screen > 0; --screen) {
        xcb_screen_next(&screens);
    }
    m_root = screens.data->root;
    if (const auto atom = Ask(m_pConnection, xcb_intern_atom, xcb_intern_atom_reply, false, kPidProperty.size(),
                              kPidProperty.data())) {
        m_pidProperty = atom->atom;
    }
}

Desktop::~Desktop() {
    xcb_disconnect(m_pConnection);
}

bool Desktop::HasFocus() const {
    // Every client is told when the keyboard's mapping changes, and unread events would pile up.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_pConnection)) {
        std::free(event);
    }

    const auto focus = Ask(m_pConnection, xcb_get_input_focus, xcb_get_input_focus_reply);
    xcb_window_t window = focus ? focus->focus : XCB_NONE;
    if (window == XCB_INPUT_FOCUS_POINTER_ROOT) {
        // Without a window manager, keys go to the window under the pointer.
        const auto pointer = Ask(m_pConnection, xcb_query_pointer, xcb_query_pointer_reply, m_root);
        window = pointer ? pointer->child : XCB_NONE;
    }
    if (window == XCB_NONE) {
        return false;
    }
    const auto pid = Ask(m_pConnection, xcb_get_property, xcb_get_property_reply, false, window, m_pidProperty,
                         XCB_ATOM_CARDINAL, 0, 1);
    return pid && xcb_get_property_value_length(pid.get()) == sizeof(pid_t) &&
           *static_cast<const pid_t*>(xcb_get_property_value(pid.get())) == getpid();
}

Desktop::Keys Desktop::HeldKeys() const {
    Keys keys;
    if (!HasFocus()) {
        return keys;
    }
    if (const auto keymap = Ask(m_pConnection, xcb_query_keymap, xcb_query_keymap_reply)) {
        for (std::size_t code = 0; code < keys.size(); ++code) {
            keys[code] = (keymap->keys[code / CHAR_BIT] >> code % CHAR_BIT & 1) != 0;
        }
    }
    return keys >> kKeyCodeOffset;
}

std::optional<Desktop::Pointer> Desktop::ReadPointer() const {
    const auto pointer = Ask(m_pConnection, xcb_query_pointer, xcb_query_pointer_reply, m_root);
    if (!pointer || !HasFocus()) {
        return std::nullopt;
    }
    return Pointer{pointer->root_x, pointer->root_y, pointer->mask};
}

}  // namespace qinp
