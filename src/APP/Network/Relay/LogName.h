#pragma once

#include "APP/System/Log/Log.h"

namespace Sys::Net {

/// How the relay's log lines begin.
inline constexpr char kRelayLogName[] = "proxy";

}  // namespace Sys::Net
