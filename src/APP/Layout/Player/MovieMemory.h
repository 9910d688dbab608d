// The movie player's memory. Scripts make and drop small objects, texts and tables in every frame, so the blocks of
// those are kept in lists by size and handed out again: a movie that plays on asks the system for no new memory once
// it has played a while. Larger blocks come and go as they are asked for. Any thread; a block may be freed by another
// thread than the one that made it.
#pragma once

#include <cstddef>

namespace Sys::Flash::MovieMemory {

/// A block aligned as malloc's are, or null when there is no memory.
void* Allocate(std::size_t bytes);
/// Null is ignored.
void Free(void* block);

}  // namespace Sys::Flash::MovieMemory
