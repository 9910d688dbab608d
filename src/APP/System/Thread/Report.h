// Where the base library's misuse messages and heap dumps go. Unless a hook is installed, they are discarded.
#pragma once

namespace VXL {

using ReportHook = void (*)(const char* text);

/// Null restores the discarding.
void SetReportHook(ReportHook hook);

[[gnu::format(printf, 1, 2)]] void Report(const char* format, ...);

}  // namespace VXL
