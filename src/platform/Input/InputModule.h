// The contract between the engine and the input module "qinp.dll". The engine owns the buffers and the module fills
// them. One thread at a time.
#pragma once

#include <cstdint>

namespace qinp {

struct PadSample {
    std::int32_t buttons[32];  ///< Not 0: pressed.
    std::int32_t axes[4];      ///< Signed 16-bit values, like the hat's.
    std::int32_t hatHorizontal;
    std::int32_t hatVertical;  ///< Negative is up.
    std::int32_t reserved[26];
};
static_assert(sizeof(PadSample) == 256);

enum KeyEvent : std::int32_t { kKeyReleased = 0, kKeyPressed = 1, kKeyRepeated = 2 };

struct KeyboardSample {
    static constexpr int kMaxEvents = 32;

    std::int32_t count;
    std::int32_t codes[kMaxEvents];  ///< Those of <linux/input-event-codes.h>.
    KeyEvent events[kMaxEvents];
};

struct MouseSample {
    std::int32_t buttons[8];
    std::int32_t x;  ///< Pixels moved since the last sample.
    std::int32_t y;
    std::int32_t reserved[6];
};
static_assert(sizeof(MouseSample) == 64);

}  // namespace qinp

#pragma GCC visibility push(default)
extern "C" {

/// 0 on success. The argument is reserved.
int qinp_init(int options);
void qinp_term();

/// Each answers 0 when it has no new sample.
int qinp_pad(int number, qinp::PadSample* sample);
int qinp_keyboard(int number, qinp::KeyboardSample* sample);
int qinp_mouse(int number, qinp::MouseSample* sample);
}
#pragma GCC visibility pop
