// A second reader of the log, for the tests: it sees every line, also at the levels that are not printed.
#pragma once

namespace Sys {

/// Receives each line at its level before anything is dropped. One at a time; null removes it. It is called on the
/// logging thread and must not log.
using LogHook = void (*)(unsigned level, const char* text);
void SetLogHook(LogHook hook);

}  // namespace Sys
