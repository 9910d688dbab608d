// The texture that stands for "no picture".
#pragma once

#include <cstdint>

namespace Sys {

/// The first texture of the global bank. It is white, so a draw with it shows its colour alone.
inline constexpr std::uint32_t kPlainTexture = 0x7F000000;

}  // namespace Sys
