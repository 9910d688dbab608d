#pragma once

#include <cstddef>

namespace QO {

/// The alignment is a power of two.
constexpr std::size_t AlignUp(std::size_t value, std::size_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

}  // namespace QO
