// What the engine knows of the OpenGL driver, and the switches that the environment sets.
#pragma once

#include "platform/Gl/Driver.h"

namespace QO::System {

/// A switch is set when its variable exists and does not begin with the digit zero.
bool ReadEnvironmentSwitch(const char* variable, bool whenAbsent = false);

/// Filled by qoInit before any other thread makes a GL call, and only read afterwards.
struct GLExtensions {
    static GLExtensions& Get();

    /// Reads the switches and probes the driver; the main context must be current.
    void Load();

    platform::Gl::Driver driver;
    bool flushAtFrameBegin = false;
    bool flushAtFrameEnd = true;
    bool completionWaitsWithGlx = false;   ///< qoGLWait uses glXWaitGL instead of a fence.
    bool pacingWaitsWithGlx = false;       ///< qoGLWaitAndPause does.
    bool lesserSparseModelLoad = false;    ///< A sliced buffer upload does not pause before and after its pieces.
    bool lesserSparseTextureLoad = false;  ///< A sliced texture upload does not pause before its first piece.
};

}  // namespace QO::System
