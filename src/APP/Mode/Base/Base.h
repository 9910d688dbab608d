// A screen of the game: a mode of the main loop, or a sub-menu that such a mode runs inside itself.
#pragma once

#include "APP/Game/PlayState/Records/ModeId.h"

namespace Mode {

/// The framework calls init, then wait once a frame until it is true, then ctrl and draw once a frame until ctrl names
/// another mode, then term. A mode loads in init and wait, not in its constructor, and fades out before it leaves.
class Base {
public:
    Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    virtual ~Base() = default;

    virtual void init() {}
    virtual void term() {}  ///< The play state's next mode id still holds what ctrl answered.
    virtual bool wait() { return true; }

    /// The next mode, or kModeNone to stay. In the frame that names one, draw is not called.
    virtual ModeId ctrl() { return kModeNone; }
    virtual void draw() {}

    /// For sub-menus only: the host asks one to finish, and polls until it has.
    virtual void setEnd() {}
    virtual bool IsEnd() { return true; }
};

}  // namespace Mode
