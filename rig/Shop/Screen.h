// The rig's own connection to the X display that a cabinet draws on.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "rig/Shop/PictureFigures.h"

struct _XDisplay;

namespace rig {

class HardwareControls;

class Screen {
public:
    /// Throws, naming the display, when there is no such display. An empty name is the one that DISPLAY names.
    explicit Screen(const std::string& displayName);

    /// Saves the whole display as a PNG, and answers what it measures of it.
    PictureFigures Photograph(const std::filesystem::path& file);

    /// Hands on what has been typed and clicked in the window of that process, once it has one. When it is found, the
    /// window is moved to `column`: one window's width from the left edge for each, so that two cabinets shown on one
    /// display stand side by side.
    void ForwardInput(pid_t process, HardwareControls& controls, int column);

private:
    std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> m_pDisplay;
    bool m_bListening = false;
};

}  // namespace rig
