#include "platform/Gl/DriverDefaults.h"

#include <cstdlib>

namespace platform::Gl {

void ApplyDriverDefaults() {
    // Not overwriting: an operator's own choice, or an empty value that turns the shortcuts off, wins.
    setenv(kShortcutsVariable, kShortcuts, 0);
}

}  // namespace platform::Gl
