#include "platform/Input/Desktop.h"

#include <unistd.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace qinp {

namespace {

constexpr std::string_view kPidProperty = "_NET_WM_PID";
/// An X key code is the Linux one plus this.
constexpr int kKeyCodeOffset = 8;
/// A keymap notify lists the keys from this X key code on, the codes below it being unused.
constexpr int kFirstNotifiedKeyCode = 8;
/// The version of the input extension whose raw events reach every client that selects them, grabbed or not.
constexpr std::uint32_t kInputMajorVersion = 2;
constexpr std::uint32_t kInputMinorVersion = 2;
/// The buttons that the pointer's state reports, in the order of their bits from XCB_BUTTON_MASK_1 on.
constexpr unsigned kFirstButton = 1;
constexpr unsigned kLastButton = 5;
/// The few windows that appear at once when a shop starts.
constexpr std::size_t kUnsureRoom = 16;

/// What our own windows tell: their keys, whether they have the focus or the pointer (the keymap comes with each), the
/// pointer's motion over them, which unlike its raw motion includes a warp, and whether they still name us.
constexpr std::uint32_t kOwnWindowEvents = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                           XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                           XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_KEYMAP_STATE |
                                           XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;
/// Another window only when it comes to name us.
constexpr std::uint32_t kOtherWindowEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
/// The root: the top-level windows that come and go.
constexpr std::uint32_t kRootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

struct Free {
    void operator()(void* block) const { std::free(block); }
};

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, Free>;

/// Waits for a reply; null after an error.
template <class Reply, class Cookie>
ReplyPtr<Reply> Receive(xcb_connection_t* connection,
                        Reply* (*receive)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<Reply> reply(receive(connection, cookie, &error));
    std::free(error);
    return reply;
}

/// Sets up the raw pointer events on the root; the major opcode of their events, or 0 when the server has none.
std::uint8_t FollowRawPointer(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        return 0;
    }
    const auto version = Receive(connection, xcb_input_xi_query_version_reply,
                                 xcb_input_xi_query_version(connection, kInputMajorVersion, kInputMinorVersion));
    if (!version || version->major_version < kInputMajorVersion ||
        (version->major_version == kInputMajorVersion && version->minor_version < kInputMinorVersion)) {
        return 0;
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask = {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                  XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    const xcb_void_cookie_t selected = xcb_input_xi_select_events_checked(connection, root, 1, &mask.head);
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected)) {
        std::free(error);
        return 0;
    }
    return extension->major_opcode;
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
    if (const auto atom = Receive(m_pConnection, xcb_intern_atom_reply,
                                  xcb_intern_atom(m_pConnection, false, kPidProperty.size(), kPidProperty.data()))) {
        m_pidProperty = atom->atom;
    }
    m_unsure.reserve(kUnsureRoom);
    m_inputExtension = FollowRawPointer(m_pConnection, m_root);
    ReadButtonMap();

    // First the root, so that no window made after the listing goes unseen.
    xcb_change_window_attributes(m_pConnection, m_root, XCB_CW_EVENT_MASK, &kRootEvents);
    if (const auto tree = Receive(m_pConnection, xcb_query_tree_reply, xcb_query_tree(m_pConnection, m_root))) {
        for (const xcb_window_t window :
             std::span(xcb_query_tree_children(tree.get()), xcb_query_tree_children_length(tree.get()))) {
            Watch(window);
        }
    }
}

Desktop::~Desktop() {
    xcb_disconnect(m_pConnection);
}

void Desktop::Update() {
    // Every client is told when the keyboard's mapping changes, so events come in even where nothing is selected.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_pConnection)) {
        Handle(*event);
        std::free(event);
    }
    if (m_bStale || m_inputExtension == 0) {
        Ask();
    }
}

void Desktop::Handle(const xcb_generic_event_t& event) {
    switch (event.response_type & ~0x80) {
    case XCB_KEY_PRESS: {
        const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
        m_keys.set(press.detail);
        // The server's repeat releases a held key and presses it again at the same time. That press is no new one:
        // counted as one, the key would read as held once more after its real release.
        const bool isRepeat = m_lastRelease && m_lastRelease->code == press.detail && m_lastRelease->time == press.time;
        m_lastRelease.reset();
        if (!isRepeat) {
            for (std::bitset<256>& pressed : m_pressedSinceRead) {
                pressed.set(press.detail);
            }
        }
        break;
    }
    case XCB_KEY_RELEASE: {
        // A key that the server repeats is released and pressed again within one of its writes, and so within one
        // update: it reads as held throughout.
        const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(event);
        m_keys.reset(release.detail);
        m_lastRelease = KeyRelease{release.detail, release.time};
        break;
    }
    case XCB_KEYMAP_NOTIFY: {
        const auto& keymap = reinterpret_cast<const xcb_keymap_notify_event_t&>(event);
        for (std::size_t code = kFirstNotifiedKeyCode; code < m_keys.size(); ++code) {
            const std::size_t bit = code - kFirstNotifiedKeyCode;
            m_keys[code] = (keymap.keys[bit / CHAR_BIT] >> bit % CHAR_BIT & 1) != 0;
        }
        break;
    }
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
    case XCB_DESTROY_NOTIFY:
        m_bStale = true;
        break;
    case XCB_CREATE_NOTIFY: {
        const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        if (created.parent == m_root) {
            Watch(created.window);
        }
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto& moved = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
        if (moved.parent == m_root) {
            Watch(moved.window);
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (changed.atom == m_pidProperty) {
            m_unsure.push_back(changed.window);
            m_bStale = true;
        }
        break;
    }
    case XCB_GE_GENERIC: {
        // Only the raw pointer events are selected.
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        if (generic.extension != m_inputExtension) {
            break;
        }
        m_bStale = true;
        if (generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            // A raw event names the device's own button, before the pointer's mapping.
            const std::uint32_t button = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event).detail;
            const unsigned mapped = button < m_buttonMap.size() ? m_buttonMap[button] : 0;
            if (mapped >= kFirstButton && mapped <= kLastButton) {
                m_pressedButtons |= XCB_BUTTON_MASK_1 << (mapped - kFirstButton);
            }
        }
        break;
    }
    case XCB_MAPPING_NOTIFY:
        if (reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request == XCB_MAPPING_POINTER) {
            ReadButtonMap();
        }
        break;
    default:
        // Errors of requests about windows that have gone, and the keyboard's mapping notices.
        break;
    }
}

void Desktop::ReadButtonMap() {
    // A button that the server does not map keeps its number.
    for (std::size_t button = 0; button < m_buttonMap.size(); ++button) {
        m_buttonMap[button] = static_cast<std::uint8_t>(button);
    }
    if (const auto mapping =
            Receive(m_pConnection, xcb_get_pointer_mapping_reply, xcb_get_pointer_mapping(m_pConnection))) {
        const std::span map(xcb_get_pointer_mapping_map(mapping.get()),
                            static_cast<std::size_t>(xcb_get_pointer_mapping_map_length(mapping.get())));
        // The reply lists buttons from 1 on.
        for (std::size_t index = 0; index < map.size() && index + 1 < m_buttonMap.size(); ++index) {
            m_buttonMap[index + 1] = map[index];
        }
    }
}

void Desktop::Watch(xcb_window_t window) {
    // Selected before its owner is asked, so that a change in between comes as an event.
    xcb_change_window_attributes(m_pConnection, window, XCB_CW_EVENT_MASK, &kOtherWindowEvents);
    m_unsure.push_back(window);
    m_bStale = true;
}

void Desktop::Settle(xcb_window_t window) {
    const std::uint32_t events = NamesThisProcess(window) ? kOwnWindowEvents : kOtherWindowEvents;
    xcb_change_window_attributes(m_pConnection, window, XCB_CW_EVENT_MASK, &events);
}

void Desktop::Ask() {
    m_bStale = false;
    std::sort(m_unsure.begin(), m_unsure.end());
    m_unsure.erase(std::unique(m_unsure.begin(), m_unsure.end()), m_unsure.end());
    for (const xcb_window_t window : m_unsure) {
        Settle(window);
    }
    m_unsure.clear();

    const xcb_get_input_focus_cookie_t focusAsked = xcb_get_input_focus(m_pConnection);
    const xcb_query_pointer_cookie_t pointerAsked = xcb_query_pointer(m_pConnection, m_root);
    const auto focus = Receive(m_pConnection, xcb_get_input_focus_reply, focusAsked);
    const auto pointer = Receive(m_pConnection, xcb_query_pointer_reply, pointerAsked);
    m_pointer.reset();
    if (pointer) {
        m_pointer = Pointer{pointer->root_x, pointer->root_y, pointer->mask};
    }
    xcb_window_t window = focus ? focus->focus : XCB_NONE;
    // With the focus on the root, too, the keys go to the window under the pointer.
    if (window == XCB_INPUT_FOCUS_POINTER_ROOT || window == m_root) {
        window = pointer ? pointer->child : XCB_NONE;
    }
    m_bFocus = window != XCB_NONE && NamesThisProcess(window);
    const xcb_window_t lastFocused = std::exchange(m_focused, m_bFocus ? window : XCB_NONE);
    if (!m_bFocus || window == lastFocused) {
        return;
    }
    // The keys that went down while another window had the focus, or before the events of a window of ours that has
    // just appeared were selected.
    if (const auto keymap = Receive(m_pConnection, xcb_query_keymap_reply, xcb_query_keymap(m_pConnection))) {
        for (std::size_t code = 0; code < m_keys.size(); ++code) {
            m_keys[code] = (keymap->keys[code / CHAR_BIT] >> code % CHAR_BIT & 1) != 0;
        }
    }
}

bool Desktop::NamesThisProcess(xcb_window_t window) const {
    const auto pid = Receive(m_pConnection, xcb_get_property_reply,
                             xcb_get_property(m_pConnection, false, window, m_pidProperty, XCB_ATOM_CARDINAL, 0, 1));
    return pid && xcb_get_property_value_length(pid.get()) == sizeof(pid_t) &&
           *static_cast<const pid_t*>(xcb_get_property_value(pid.get())) == getpid();
}

Desktop::Keys Desktop::HeldKeys(Reader reader) {
    std::bitset<256>& pressed = m_pressedSinceRead[static_cast<std::size_t>(reader)];
    const Keys keys = m_bFocus ? (m_keys | pressed) >> kKeyCodeOffset : Keys();
    pressed.reset();
    return keys;
}

std::optional<Desktop::Pointer> Desktop::ReadPointer() {
    const unsigned pressed = std::exchange(m_pressedButtons, 0);
    if (!m_bFocus || !m_pointer) {
        return std::nullopt;
    }
    Pointer pointer = *m_pointer;
    pointer.buttonMask |= pressed;
    return pointer;
}

}  // namespace qinp
