// The memory of the TLS library. It checks a seal on every link frame that the terminal sends, many a second, and each
// check takes and gives back dozens of small blocks; they are kept here for the next check, so that a race's frames
// take nothing from the C library for it. Any thread.
#pragma once

#include <cstddef>

namespace Sys::Net::CryptoMemory {

/// Before the library's first allocation, so once, first thing in the process. False, and nothing changes, when the
/// library has already allocated.
bool Install();

/// As the library's own entry points. A block taken here goes back here; 0 bytes are no block.
void* Take(std::size_t size);
void* Resize(void* block, std::size_t size);
void Give(void* block);

}  // namespace Sys::Net::CryptoMemory
