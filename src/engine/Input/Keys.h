// What the engine knows about each Linux key code.
#pragma once

#include <cstdint>

namespace QO::Input {

inline constexpr int kKeyCodeCount = 256;

/// Each field is 0 where the key has none.
struct Key {
    std::uint8_t usage = 0;      ///< On the USB HID keyboard page.
    std::uint8_t character = 0;  ///< Unshifted, on a US layout.
    std::uint32_t modifier = 0;
};

/// All zeros for a code that is unknown or out of range.
Key FindKey(std::int32_t code);

}  // namespace QO::Input
