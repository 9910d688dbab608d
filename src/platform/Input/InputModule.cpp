// An input module for a desk without a game pad: the X keyboard is both pad 0 and keyboard 0, the X pointer the mouse.
#include "platform/Input/InputModule.h"

#include <linux/input-event-codes.h>

#include <iterator>
#include <utility>

#include "platform/Input/Desktop.h"

using namespace qinp;

namespace {

/// By button number. The menus confirm with button 1 and cancel with button 2; 12 to 15 share the hat's bits.
constexpr int kButtonKeys[] = {
    KEY_Z, KEY_ENTER, KEY_SPACE,    KEY_X,        KEY_C,        KEY_V,        KEY_B, KEY_N, KEY_Q, KEY_E,
    KEY_R, KEY_T,     KEY_RESERVED, KEY_RESERVED, KEY_RESERVED, KEY_RESERVED, KEY_Y, KEY_U, KEY_O, KEY_P,
};

// Two Linux key codes that index Desktop::Keys and together act as one axis.
struct AxisKeys {
    int negative;
    int positive;
};

constexpr AxisKeys kAxisKeys[] = {{KEY_A, KEY_D}, {KEY_S, KEY_W}, {KEY_J, KEY_L}, {KEY_K, KEY_I}};
constexpr AxisKeys kHatHorizontalKeys = {KEY_LEFT, KEY_RIGHT};
constexpr AxisKeys kHatVerticalKeys = {KEY_UP, KEY_DOWN};

/// Left, right, middle.
constexpr unsigned kMouseButtonMasks[] = {XCB_BUTTON_MASK_1, XCB_BUTTON_MASK_3, XCB_BUTTON_MASK_2};

struct Module {
    Desktop desktop;
    // What the samples sent so far add up to, by Linux key code. It trails the held keys while
    // changes wait for room.
    Desktop::Keys reportedKeys;
    // Nothing after a read without the focus, so that the first sample on its return shows no
    // jump.
    std::optional<Desktop::Pointer> lastPointer;
};

std::optional<Module> g_module;

// Held together the two keys cancel out, 32767 - 32767 = 0; the negative one alone gives -32767,
// never INT16_MIN.
std::int32_t Deflection(const Desktop::Keys& keys, AxisKeys axis) {
    return (keys[axis.positive] ? INT16_MAX : 0) - (keys[axis.negative] ? INT16_MAX : 0);
}

}  // namespace

int qinp_init(int) {
    // emplace destroys an earlier module first, so a second call starts with a new connection and
    // no reported keys. A module that fails to connect is dropped, which leaves the empty g_module
    // that the other calls test for.
    if (!g_module.emplace().desktop.IsConnected()) {
        g_module.reset();
        return -1;
    }
    return 0;
}

void qinp_term() {
    g_module.reset();
}

int qinp_pad(int number, PadSample* sample) {
    if (!g_module || number != 0) {
        return 0;
    }
    g_module->desktop.Update();
    const Desktop::Keys keys = g_module->desktop.HeldKeys(Desktop::Reader::Pad);
    // Fills the first 20 of the sample's 32 buttons; the others keep what the engine had there.
    // Without the focus HeldKeys is empty and all 20 read 0.
    for (std::size_t button = 0; button < std::size(kButtonKeys); ++button) {
        sample->buttons[button] = keys[kButtonKeys[button]];
    }
    for (std::size_t axis = 0; axis < std::size(kAxisKeys); ++axis) {
        sample->axes[axis] = Deflection(keys, kAxisKeys[axis]);
    }
    sample->hatHorizontal = Deflection(keys, kHatHorizontalKeys);
    sample->hatVertical = Deflection(keys, kHatVerticalKeys);
    return 1;
}

int qinp_keyboard(int number, KeyboardSample* sample) {
    // Set ahead of the check, so that the count is valid even when the answer is 0.
    sample->count = 0;
    if (!g_module || number != 0) {
        return 0;
    }
    // Changes that do not fit stay unreported, and so come with the next sample.
    g_module->desktop.Update();
    const Desktop::Keys keys = g_module->desktop.HeldKeys(Desktop::Reader::Keyboard);
    Desktop::Keys& reported = g_module->reportedKeys;
    for (std::size_t code = 0; code < keys.size() && sample->count < KeyboardSample::kMaxEvents; ++code) {
        // Only differences go out, so a held key is sent once and not repeated. Losing the focus
        // empties the keys, which releases those reported as down.
        if (keys[code] != reported[code]) {
            reported.flip(code);
            sample->codes[sample->count] = static_cast<std::int32_t>(code);
            sample->events[sample->count] = keys[code] ? kKeyPressed : kKeyReleased;
            ++sample->count;
        }
    }
    return sample->count;
}

int qinp_mouse(int number, MouseSample* sample) {
    if (!g_module || number != 0) {
        return 0;
    }
    g_module->desktop.Update();
    const std::optional<Desktop::Pointer> pointer = g_module->desktop.ReadPointer();
    const std::optional<Desktop::Pointer> last = std::exchange(g_module->lastPointer, pointer);
    *sample = {};
    for (std::size_t button = 0; pointer && button < std::size(kMouseButtonMasks); ++button) {
        sample->buttons[button] = (pointer->buttonMask & kMouseButtonMasks[button]) != 0;
    }
    if (pointer && last) {
        // From (100, 50) to (104, 47) gives x 4 and y -3. Without two reads in a row that had the
        // focus, both stay 0.
        sample->x = pointer->x - last->x;
        sample->y = pointer->y - last->y;
    }
    return 1;
}
