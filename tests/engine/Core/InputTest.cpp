/*
 * Checks input at two levels. Pad, Keyboard and Mouse are fed handmade samples, so that their
 * edges, repeats and limits can be compared exactly; the qoInput calls run with the real module on
 * a private X server, with keys, buttons and motion faked through XTest. There a window counts as
 * ours by the process id in its _NET_WM_PID, which tests change to take a window away or give it
 * back.
 */
#include <gmock/gmock.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

#include "engine/Input/Devices.h"
#include "tests/Support/TestSupport.h"

// After the test library, with whose names its macros clash.
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace QO::Input;
using namespace std::chrono_literals;

/// Pad 0's button of the Enter key, the key's usage, and the mouse's right button.
constexpr std::uint32_t kDecide = 0x2;
constexpr std::uint16_t kEnterUsage = 40;
constexpr std::uint32_t kRightButton = 0x2;

/// Button 0 goes down at 0 ms and button 1 at 650 ms. Returns the times and the bits of the repeats.
std::vector<std::pair<int, std::uint32_t>> Repeats(RepeatMode mode) {
    Pad pad;
    pad.SetRepeat(500ms, 100ms);
    pad.SetRepeatMode(mode);
    std::vector<std::pair<int, std::uint32_t>> repeats;
    for (int time = 0; time < 1200; time += 10) {
        const qinp::PadSample sample = {.buttons = {1, time >= 650}};
        pad.Poll(&sample, std::chrono::milliseconds(time));
        if (pad.State().repeat != 0) {
            repeats.emplace_back(time, pad.State().repeat);
        }
    }
    return repeats;
}

TEST(Pad, RepeatsTheWholeSetOrEachButton) {
    using List = std::vector<std::pair<int, std::uint32_t>>;
    // Button 1 changes the set at 650, so the repeat due at 700 is dropped and the delay starts
    // over for both: 650 + 500 = 1150.
    EXPECT_EQ(Repeats(RepeatMode::WholeSet), (List{{0, 1}, {500, 1}, {600, 1}, {650, 3}, {1150, 3}}));
    // Each button keeps its own clock: button 0 goes on every 100 ms from 500, and button 1
    // repeats first at 1150.
    EXPECT_EQ(
        Repeats(RepeatMode::EachButton),
        (List{{0, 1}, {500, 1}, {600, 1}, {650, 2}, {700, 1}, {800, 1}, {900, 1}, {1000, 1}, {1100, 1}, {1150, 2}}));
}

TEST(Pad, SplitsAxesAndFindsEdges) {
    Pad pad;
    const qoInputPadState& state = pad.State();
    qinp::PadSample sample = {.axes = {20641, -32768, 20640, -20641}, .hatHorizontal = 30000, .hatVertical = -30000};
    pad.Poll(&sample, 0ms);
    // An axis counts as a button from 20641 or -20641 on, so axis 2 at 20640 is not among the five
    // bits.
    EXPECT_EQ(state.pressed, 0x800000u | 0x200000 | 0x2000000 | 0x2000 | 0x1000);
    // Negative sides are stored as -(value + 1), so -32768 fits as 32767 and -20641 becomes 20640.
    EXPECT_THAT(state.analog, testing::ElementsAre(0, 32767, 0, 20641, 0, 20640, 0, 20640, -30000, 0, 30000, 0, 20641,
                                                   -32768, 20640, -20641));
    EXPECT_EQ(qoInputGetAnalog(&state, kAxis1Negative), 1.0f);
    EXPECT_EQ(qoInputGetAnalog(&state, kAxis1), 0.0f);
    // 4128 is taken off and the remainder is spread over 32767 - 4128 = 28639, so 30000 reads as
    // about 0.903 and 32767 as exactly 1.
    EXPECT_FLOAT_EQ(qoInputGetAnalog(&state, kHatHorizontal), (30000 - 4128.0f) / (32767 - 4128));
    // There are 16 values, 0 to 15, so 16 is the first index outside and reads as 0.
    EXPECT_EQ(qoInputGetAnalog(&state, 16), 0.0f);

    // Copied, since state refers to the pad's own state, which the next polls change.
    const std::uint32_t held = state.held;
    // No sample means no news: the held buttons stay, without a new press. An empty sample, as
    // below, releases them.
    pad.Poll(nullptr, 1ms);
    EXPECT_EQ(std::tuple(state.pressed, state.held, state.notHeld), std::tuple(0u, held, ~held));
    sample = {};
    pad.Poll(&sample, 2ms);
    EXPECT_EQ(state.released, held);
}

TEST(Keyboard, ListsKeysOrEventsAndIgnoresWhatIsOutOfRange) {
    using enum qinp::KeyEvent;
    Keyboard keyboard;
    const qoInputKeyboardState& state = keyboard.State();
    // The count goes far past the arrays and two codes are out of range; neither may end up in the
    // lists.
    qinp::KeyboardSample sample = {
        .count = 1000,
        .codes = {KEY_LEFTSHIFT, KEY_A, 256, -1, KEY_B, KEY_RIGHTMETA, KEY_KPENTER},
        .events = {kKeyPressed, kKeyPressed, kKeyPressed, kKeyPressed, kKeyReleased, kKeyPressed, kKeyRepeated}};
    keyboard.Poll(sample);
    EXPECT_EQ(state.modifiers, 0u);
    keyboard.Poll(sample);
    // In this mode the modifiers come one poll late, 0 after the first and 0x90 after the second.
    // 0x10 is the left Shift and 0x80 the right Meta, whose release below leaves 0x10.
    EXPECT_EQ(state.modifiers, 0x90u);
    EXPECT_EQ(state.usages, (decltype(state.usages){4, 88}));
    EXPECT_EQ(state.values, (decltype(state.values){'a', 13}));

    keyboard.SetMode(KeyboardMode::Events);
    keyboard.Poll({.count = 3, .codes = {126, 1, 86}, .events = {kKeyReleased, kKeyRepeated, kKeyPressed}});
    EXPECT_EQ(state.modifiers, 0x10u);
    // Events are listed in the order of the sample, releases and modifiers included, and values
    // holds the kind of event in place of a character.
    EXPECT_EQ(state.usages, (decltype(state.usages){231, 41, 100}));
    EXPECT_EQ(state.values, (decltype(state.values){0, 2, 1}));
}

TEST(Mouse, ReportsTheSecondOfTwoQuickReleases) {
    Mouse mouse;
    mouse.SetDoubleClickTime(300ms);
    const auto clickAt = [&](QO::Input::Time time) {
        const qinp::MouseSample down = {.buttons = {1}};
        const qinp::MouseSample up = {};
        mouse.Poll(&down, time);
        mouse.Poll(&up, time);
        return mouse.State().doubleClicked;
    };
    // 300 ms after the first click is still in time. The click at 400 follows a double one and
    // starts afresh, and 701 is 301 ms after it, one too many. The braces evaluate the calls from
    // left to right, which matters as they share one mouse.
    EXPECT_EQ((std::array{clickAt(0ms), clickAt(300ms), clickAt(400ms), clickAt(701ms)}), (std::array{0u, 1u, 0u, 0u}));
}

TEST(Input, RunsWithoutTheModule) {
    const test::ScratchDirectory scratch;
    EXPECT_EQ(qoInputInit(kPad | kMouse), -2);
    EXPECT_EQ(qoInputUpdate(), -2);
    EXPECT_FALSE(qoInputSetRepeat(500, 100));
    EXPECT_EQ(qoInputGetDeviceIndex(kPad, 0), -1);
    qoInputPadState pad;
    pad.held = 1;
    EXPECT_FALSE(qoInputGetState(0, &pad));
    EXPECT_EQ(std::tuple(pad.number, pad.status, pad.kind, pad.held), std::tuple(-1, -2, -1, 0u));
    qoInputTerm();
}

/// The real module, a window of this process under the pointer, and synthetic keys. The module sees the server's events
/// a little after the server has made them, so a test polls until what it waits for has come.
class InputModule : public testing::Test {
protected:
    void SetUp() override {
        // Comes before XOpenDisplay(nullptr), which takes its server from the DISPLAY variable.
        test::UsePrivateDisplay();
        // The module is looked for under this name in the scratch directory; without it
        // qoInputInit fails with -2, as in the test above.
        std::filesystem::create_symlink(test::BuildPath("tree/qinp.dll"), "qinp.dll");
        m_pDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(m_pDisplay, nullptr);
        m_window = OpenWindow(getpid());
    }

    void TearDown() override {
        qoInputTerm();
        XCloseDisplay(m_pDisplay);
    }

    /// Under the pointer, which starts in the middle of the screen.
    Window OpenWindow(long owner, int width = 1360) {
        const Window window = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, width, 768, 0, 0, 0);
        XMapWindow(m_pDisplay, window);
        SetOwner(window, owner);
        return window;
    }

    void SetOwner(Window window, long pid) {
        // Xlib takes property values of format 32 as an array of long, whatever the size of long,
        // which is why pid is a long.
        XChangeProperty(m_pDisplay, window, XInternAtom(m_pDisplay, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    }

    // The event waits in Xlib's output buffer until something flushes it, as XSync does in Poll
    // and Focus.
    void SetKey(KeySym key, bool down) { XTestFakeKeyEvent(m_pDisplay, XKeysymToKeycode(m_pDisplay, key), down, 0); }

    void Focus(Window window) {
        XSetInputFocus(m_pDisplay, window, RevertToPointerRoot, CurrentTime);
        XSync(m_pDisplay, False);
    }

    template <class State>
    State Poll(int slot) {
        XSync(m_pDisplay, False);
        qoInputUpdate();
        State state;
        EXPECT_TRUE(qoInputGetState(slot, &state));
        return state;
    }

    /// The first state of pad 0 that `holds`; the last one polled when none came.
    qoInputPadState PadWhen(const std::function<bool(const qoInputPadState&)>& holds) {
        qoInputPadState pad;
        EXPECT_TRUE(test::WaitUntil([&] {
            pad = Poll<qoInputPadState>(0);
            return holds(pad);
        }));
        return pad;
    }

    qoInputPadState PadHolding(std::uint32_t held) {
        // An edge lasts for one poll, and the returned state is the one in which held first
        // matched, with that poll's pressed and released.
        return PadWhen([held](const qoInputPadState& pad) { return pad.held == held; });
    }

    test::ScratchDirectory m_scratch;
    Display* m_pDisplay = nullptr;
    Window m_window = 0;
};

TEST_F(InputModule, KeysHeldInOurWindowReachPadZeroAndRepeat) {
    ASSERT_EQ(qoInputInit(kPad | kMouse), 0);
    ASSERT_TRUE(qoInputSetRepeat(500, 100));
    // qoInputUpdate returns -2 here while the update of the two started kinds returns 0; Poll uses
    // the former and ignores its result.
    EXPECT_EQ(qoInputUpdate(), -2);
    EXPECT_EQ(qoInputUpdateSelect(kPad | kMouse), 0);
    EXPECT_EQ(qoInputGetDeviceIndex(kMouse, 0), 8);
    EXPECT_EQ(qoInputGetDeviceIndex(kKeyboard, 0), -1);

    const std::uint32_t expected = 0x2 | kPadUp | kPadAxis0Positive;
    const auto pressedAt = std::chrono::steady_clock::now();
    for (const KeySym key : {XK_Return, XK_Up, XK_d}) {
        SetKey(key, true);
    }
    EXPECT_EQ(PadHolding(expected).repeat, expected);
    // The X server's own repeat, which sets in after about 0.66 s, releases and presses a key again: it must not show.
    std::uint32_t released = 0;
    EXPECT_TRUE(test::WaitUntil([&] {
        const qoInputPadState pad = Poll<qoInputPadState>(0);
        released |= pad.released;
        return std::chrono::steady_clock::now() - pressedAt >= 1s;
    }));
    EXPECT_EQ(released, 0u);
    EXPECT_TRUE(test::WaitUntil([&] { return Poll<qoInputPadState>(0).repeat == expected; }));
    EXPECT_GE(std::chrono::steady_clock::now() - pressedAt, 499ms);
    EXPECT_EQ(Poll<qoInputPadState>(1).held, 0u);

    // The keys stay down throughout: losing the window reads as releasing them, and getting it
    // back as pressing them again.
    SetOwner(m_window, getpid() + 1);
    EXPECT_EQ(PadWhen([](const qoInputPadState& pad) { return pad.released != 0; }).released, expected);
    SetOwner(m_window, getpid());
    EXPECT_EQ(PadHolding(expected).pressed, expected);
    for (const KeySym key : {XK_Return, XK_Up, XK_d}) {
        SetKey(key, false);
    }
    EXPECT_EQ(PadHolding(0).released, expected);
}

TEST_F(InputModule, AKeyThatTheServerRepeatsReadsUpWithItsRelease) {
    ASSERT_EQ(qoInputInit(kPad), 0);
    Focus(m_window);
    SetKey(XK_Return, true);
    PadHolding(kDecide);
    // Unread while the server's repeat presses the key again, some 0.66 s on and then every few hundredths of a second,
    // as a busy game's frames leave it.
    std::this_thread::sleep_for(1s);
    SetKey(XK_Return, false);
    // Up is queued after Return's events, so once it shows they have been read, and Return must
    // not be held any more.
    SetKey(XK_Up, true);
    EXPECT_EQ(PadWhen([](const qoInputPadState& pad) { return (pad.held & kPadUp) != 0; }).held, kPadUp)
        << "a repeat is no press of its own, to be read once after the key's release";
    SetKey(XK_Up, false);
    PadHolding(0);
}

TEST_F(InputModule, KeysFollowTheFocusAndAKeyHeldWhileAwayReadsOnReturn) {
    ASSERT_EQ(qoInputInit(kPad), 0);
    Focus(m_window);
    SetKey(XK_Up, true);
    PadHolding(kPadUp);

    const Window other = OpenWindow(getpid() + 1);
    Focus(other);
    EXPECT_EQ(PadHolding(0).released, kPadUp);
    SetKey(XK_Left, true);
    XSync(m_pDisplay, False);
    EXPECT_EQ(Poll<qoInputPadState>(0).held, 0u);

    Focus(m_window);
    // Neither key was pressed after the return, yet both read as new presses, as they are still
    // down.
    EXPECT_EQ(PadHolding(kPadUp | kPadLeft).pressed, kPadUp | kPadLeft);
    SetKey(XK_Up, false);
    SetKey(XK_Left, false);
    PadHolding(0);
}

TEST_F(InputModule, WhereTheFocusFollowsThePointerKeysGoWithIt) {
    XResizeWindow(m_pDisplay, m_window, 600, 768);
    XTestFakeMotionEvent(m_pDisplay, 0, 300, 300, 0);
    XSync(m_pDisplay, False);
    ASSERT_EQ(qoInputInit(kPad), 0);
    // With this focus the server gives keys to the window under the pointer, so moving the pointer
    // away acts like losing the focus.
    Focus(PointerRoot);
    SetKey(XK_Down, true);
    PadHolding(kPadDown);

    XTestFakeMotionEvent(m_pDisplay, 0, 1000, 300, 0);
    EXPECT_EQ(PadHolding(0).released, kPadDown);
    XTestFakeMotionEvent(m_pDisplay, 0, 300, 300, 0);
    EXPECT_EQ(PadHolding(kPadDown).pressed, kPadDown);
    SetKey(XK_Down, false);
    PadHolding(0);

    // As they do where the focus is on the root.
    Focus(DefaultRootWindow(m_pDisplay));
    SetKey(XK_Down, true);
    PadHolding(kPadDown);
    SetKey(XK_Down, false);
    PadHolding(0);
}

TEST_F(InputModule, KeysGoOnAsTheFocusMovesToAWindowOfOursJustOpened) {
    ASSERT_EQ(qoInputInit(kPad), 0);
    // Without the server's repeat, which would press the key again.
    XAutoRepeatOff(m_pDisplay);
    Focus(m_window);
    SetKey(XK_Up, true);
    PadHolding(kPadUp);

    // Before the module has seen the window, whose key events it has not selected yet.
    Focus(OpenWindow(getpid(), 600));
    SetKey(XK_Left, true);
    // Had Up been dropped and read again on the change of window, it would be among the pressed
    // ones too.
    EXPECT_EQ(PadHolding(kPadUp | kPadLeft).pressed, kPadLeft);
    SetKey(XK_Up, false);
    EXPECT_EQ(PadHolding(kPadLeft).released, kPadUp);
    SetKey(XK_Left, false);
    PadHolding(0);
    // The setting belongs to the server and not to this connection, so it has to be put back.
    XAutoRepeatOn(m_pDisplay);
}

TEST_F(InputModule, FindsAWindowOpenedAfterItStarted) {
    ASSERT_EQ(qoInputInit(kPad), 0);
    // Leaves no window of ours, so the poll finds none and the module has to look again later.
    SetOwner(m_window, getpid() + 1);
    Poll<qoInputPadState>(0);

    const Window later = OpenWindow(getpid());
    Focus(later);
    SetKey(XK_Right, true);
    PadHolding(kPadRight);
    SetKey(XK_Right, false);
    PadHolding(0);
}

TEST_F(InputModule, PassesTheKeyboardAndTheMouse) {
    ASSERT_EQ(qoInputInit(kKeyboard | kMouse), 0);
    Focus(m_window);
    Poll<qoInputMouseState>(kMouseSlot);

    XTestFakeRelativeMotionEvent(m_pDisplay, 3, -2, 0);
    XTestFakeButtonEvent(m_pDisplay, Button3, True, 0);
    int moved[2] = {0, 0};
    EXPECT_TRUE(test::WaitUntil([&] {
        const auto mouse = Poll<qoInputMouseState>(kMouseSlot);
        // Motion may be spread over several polls, so it is added up. The button was sent after
        // it, so once that shows the motion is in.
        moved[0] += mouse.x;
        moved[1] += mouse.y;
        return mouse.held == 2u;
    }));
    EXPECT_EQ(std::tuple(moved[0], moved[1]), std::tuple(3, -2));
    XTestFakeButtonEvent(m_pDisplay, Button3, False, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return Poll<qoInputMouseState>(kMouseSlot).released == 2u; }));

    // A warp moves the pointer without a raw motion.
    XWarpPointer(m_pDisplay, None, None, 0, 0, 0, 0, 5, 7);
    moved[0] = 0;
    moved[1] = 0;
    EXPECT_TRUE(test::WaitUntil([&] {
        const auto mouse = Poll<qoInputMouseState>(kMouseSlot);
        moved[0] += mouse.x;
        moved[1] += mouse.y;
        return moved[1] != 0;
    }));
    EXPECT_EQ(std::tuple(moved[0], moved[1]), std::tuple(5, 7));

    SetKey(XK_m, true);
    EXPECT_TRUE(test::WaitUntil([&] { return Poll<qoInputKeyboardState>(kFirstKeyboardSlot).usages[0] == 16; }));
    // M is still down, but a key that is merely held isn't listed again.
    EXPECT_EQ(Poll<qoInputKeyboardState>(kFirstKeyboardSlot).usages[0], 0);
    SetKey(XK_m, false);
}

TEST_F(InputModule, APressReleasedBeforeThePollReadsOnceInEveryDevice) {
    ASSERT_EQ(qoInputInit(kPad | kKeyboard | kMouse), 0);
    Focus(m_window);
    // Left-handed: the device's first button is the pointer's third, its right one.
    unsigned char map[256];
    const int buttons = XGetPointerMapping(m_pDisplay, map, sizeof map);
    ASSERT_GE(buttons, 3);
    std::swap(map[0], map[2]);
    ASSERT_EQ(XSetPointerMapping(m_pDisplay, map, buttons), MappingSuccess);
    Poll<qoInputMouseState>(kMouseSlot);

    SetKey(XK_Return, true);
    SetKey(XK_Return, false);
    XTestFakeButtonEvent(m_pDisplay, Button1, True, 0);
    XTestFakeButtonEvent(m_pDisplay, Button1, False, 0);
    std::uint32_t padPressed = 0;
    std::uint32_t padReleased = 0;
    int listed = 0;
    std::uint32_t mousePressed = 0;
    std::uint32_t mouseReleased = 0;
    EXPECT_TRUE(test::WaitUntil([&] {
        const auto mouse = Poll<qoInputMouseState>(kMouseSlot);
        qoInputPadState pad;
        qoInputKeyboardState keyboard;
        // Reads the other devices without another update, so the three states belong to the same
        // poll.
        qoInputGetState(0, &pad);
        qoInputGetState(kFirstKeyboardSlot, &keyboard);
        padPressed |= pad.pressed;
        padReleased |= pad.released;
        // Counted and not just noted, as the 1 expected below has to mean that Enter was listed
        // once.
        listed += std::ranges::count(keyboard.usages, kEnterUsage);
        mousePressed |= mouse.pressed;
        mouseReleased |= mouse.released;
        return padReleased != 0 && mouseReleased != 0;
    }));
    EXPECT_EQ(std::tuple(padPressed, padReleased, listed, mousePressed, mouseReleased),
              std::tuple(kDecide, kDecide, 1, kRightButton, kRightButton));
    // Puts back the mapping, which is the server's and not this connection's.
    std::swap(map[0], map[2]);
    XSetPointerMapping(m_pDisplay, map, buttons);
}

TEST_F(InputModule, SeesTheButtonsWhileAnotherProgramTakesTheirPresses) {
    ASSERT_EQ(qoInputInit(kMouse), 0);
    Focus(m_window);
    Poll<qoInputMouseState>(kMouseSlot);

    // Only one client at a time may take a window's button presses, as a shop's rig does to forward them.
    static bool refused = false;
    const auto refuse = [](Display*, XErrorEvent*) {
        refused = true;
        return 0;
    };
    // Xlib's default handler would end the process on an error, and the server answers a second
    // client that selects button presses with BadAccess.
    const auto previous = XSetErrorHandler(refuse);
    Display* rig = XOpenDisplay(nullptr);
    XSelectInput(rig, m_window, ButtonPressMask | ButtonReleaseMask);
    // Errors arrive asynchronously; after the sync a refusal would have come in.
    XSync(rig, False);
    EXPECT_FALSE(refused);

    XTestFakeButtonEvent(m_pDisplay, Button1, True, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return Poll<qoInputMouseState>(kMouseSlot).held == 1u; }));
    XEvent event;
    // Blocks until the press has reached the rig, which shows that the module did not take it.
    XWindowEvent(rig, m_window, ButtonPressMask, &event);
    EXPECT_EQ(event.xbutton.button, unsigned{Button1});
    XTestFakeButtonEvent(m_pDisplay, Button1, False, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return Poll<qoInputMouseState>(kMouseSlot).released == 1u; }));
    XCloseDisplay(rig);
    XSetErrorHandler(previous);
}

}  // namespace
