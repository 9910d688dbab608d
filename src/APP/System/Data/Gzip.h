// Unpacks a gzip image held in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "APP/System/Heap/Allocator.h"

namespace Gzip {

/// Bytes in the engine's memory.
using String = std::basic_string<char, std::char_traits<char>, Sys::Allocator<char>>;

/// Replaces the output with the plain bytes. A failure is logged and leaves the output as it was.
bool Decompress(String& output, std::span<const std::uint8_t> input);

}  // namespace Gzip
