// The four characters that mark a file, or a block within one.
#pragma once

#include <array>

namespace QO {

using Tag = std::array<char, 4>;

/// A text of three characters gives a tag that ends with a zero byte.
template <std::size_t Size>
constexpr Tag TagOf(const char (&text)[Size]) {
    static_assert(Size == 4 || Size == 5);
    return {text[0], text[1], text[2], text[3]};
}

}  // namespace QO
