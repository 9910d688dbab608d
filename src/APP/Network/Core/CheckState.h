#pragma once

namespace Sys::Net {

/// How far a check has come. The numbers travel on the cabinet link.
enum class CheckState : int { None = 0, Running = 1, Failed = 2, Passed = 3 };

}  // namespace Sys::Net
