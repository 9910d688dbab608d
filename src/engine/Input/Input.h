// Development input: pads, keyboards and a mouse, sampled through the module "./qinp.dll". The cabinet's own controls
// arrive through the I/O board instead. Poll on the main thread; the other calls may come from any.
#pragma once

#include <array>
#include <cstdint>

namespace QO::Input {

/// Device kinds, which are also the flag bits of qoInputInit and qoInputUpdateSelect.
enum Kind : std::int32_t { kNoKind = -1, kPad = 1, kKeyboard = 2, kMouse = 4 };

enum Status : std::int32_t { kReady = 0, kNotPolled = -1, kAbsent = -2 };

inline constexpr int kPadCount = 4;
inline constexpr int kKeyboardCount = 4;
inline constexpr int kFirstPadSlot = 0;
inline constexpr int kFirstKeyboardSlot = 4;
inline constexpr int kMouseSlot = 8;

/// The pad bits that the hat and the axes set. They share their places with buttons 12 to 15 and 20 to 27.
enum PadDirection : std::uint32_t {
    kPadUp = 0x1000,
    kPadRight = 0x2000,
    kPadDown = 0x4000,
    kPadLeft = 0x8000,
    kPadAxis1Positive = 0x100000,
    kPadAxis1Negative = 0x200000,
    kPadAxis0Negative = 0x400000,
    kPadAxis0Positive = 0x800000,
    kPadAxis3Positive = 0x1000000,
    kPadAxis3Negative = 0x2000000,
    kPadAxis2Negative = 0x4000000,
    kPadAxis2Positive = 0x8000000,
};

/// Places in qoInputPadState::analog. Half-axes run from 0 to 32767, the rest from -32768.
enum AnalogSlot : int {
    kAxis1Positive = 0,
    kAxis1Negative = 1,
    kAxis0Negative = 2,
    kAxis0Positive = 3,
    kAxis3Positive = 4,
    kAxis3Negative = 5,
    kAxis2Negative = 6,
    kAxis2Positive = 7,
    kHatVertical = 8,
    kHatHorizontal = 10,
    kAxis0 = 12,
    kAxis1 = 13,
    kAxis2 = 14,
    kAxis3 = 15,
    kAnalogSlotCount = 16,
};

enum Modifier : std::uint32_t {
    kLeftAlt = 0x01,
    kRightAlt = 0x02,
    kLeftCtrl = 0x04,
    kRightCtrl = 0x08,
    kLeftShift = 0x10,
    kRightShift = 0x20,
    kLeftMeta = 0x40,
    kRightMeta = 0x80,
};

enum class RepeatMode { WholeSet = 0, EachButton = 1 };
enum class KeyboardMode { KeyList = 0, Events = 1 };

}  // namespace QO::Input

/// How every state record begins. As constructed, it describes an empty slot.
struct qoInputDeviceState {
    std::int32_t number = -1;
    QO::Input::Status status = QO::Input::kAbsent;
    QO::Input::Kind kind = QO::Input::kNoKind;
};

/// One bit for each button.
struct qoInputButtons {
    std::uint32_t pressed = 0;   ///< Went down in this poll.
    std::uint32_t released = 0;  ///< Went up in this poll.
    std::uint32_t held = 0;
    std::uint32_t notHeld = 0;
};

struct qoInputPadState : qoInputDeviceState, qoInputButtons {
    std::uint32_t repeat = 0;  ///< Fires on the press, after the delay, and then at every interval.
    std::array<std::int16_t, QO::Input::kAnalogSlotCount> analog{};
};

struct qoInputKeyboardState : qoInputDeviceState {
    std::uint32_t modifiers = 0;
    std::array<std::uint16_t, 32> usages{};  ///< USB HID usages of this poll's keys; the rest are 0.
    std::array<std::uint16_t, 32> values{};  ///< Each key's character, or in event mode 0 up, 1 down, 2 repeated.
};

struct qoInputMouseState : qoInputDeviceState, qoInputButtons {
    std::uint32_t doubleClicked = 0;
    std::int32_t x = 0;  ///< Pixels moved since the last poll.
    std::int32_t y = 0;
};

/// Opens the kinds in the flags. Answers 0, or kAbsent when the module or one of its entries is missing.
int qoInputInit(std::uint32_t kinds);
void qoInputTerm();

/// Polls the open devices, once a frame. Answers 0, or kAbsent when one of the kinds is not open.
int qoInputUpdate();
int qoInputUpdateSelect(std::uint32_t kinds);

/// The device's slot, or -1 when it is not open.
int qoInputGetDeviceIndex(QO::Input::Kind kind, int number);
/// True when the device has been polled. A slot without a device of the record's kind reads as empty: nothing is held.
bool qoInputGetState(int slot, qoInputPadState* state);
bool qoInputGetState(int slot, qoInputKeyboardState* state);
bool qoInputGetState(int slot, qoInputMouseState* state);
/// How far an analog value lies above its dead zone, from 0 to 1.
float qoInputGetAnalog(const qoInputPadState* state, int analogSlot);

/// These answer false when the device is not open or the mode is unknown. A time of 0 switches the feature off.
bool qoInputSetRepeat(std::uint32_t delayMs, std::uint32_t intervalMs);
bool qoInputSetRepeatMode(QO::Input::RepeatMode mode);
bool qoInputSetKeyboardMode(int keyboard, QO::Input::KeyboardMode mode);
bool qoInputSetDoubleClickTime(int mouse, std::uint32_t milliseconds);
/// Does nothing and answers 0: the module has no way to drive a pad's motors.
int qoInputPadControl(int pad, int first, int second);
