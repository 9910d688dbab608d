// The system layer that every other service stands on: memory, files, locale, clock, input, heaps, shaders, network.
#pragma once

#include "APP/Network/Core/Parts.h"
#include "engine/Memory/Memory.h"

namespace Sys {

/// A step that fails logs that, and start-up goes on.
void Initialize(const qoMemoryConfig& memory, const Net::Parts& networkParts);
void Finalize();

}  // namespace Sys

namespace Sys_Foundation {

/// By the first marker file that data/Common holds; without any the locale is Japan's.
void SetLocale();

}  // namespace Sys_Foundation
