// An X11 window with its GLX contexts. Keeps Xlib's macros away from everything else.
#pragma once

#include <memory>

namespace platform::Gl {

struct Size {
    int width = 0;
    int height = 0;
};

struct WindowSettings {
    const char* title = "";
    Size size;
    bool fullScreen = true;  ///< Covers the screen and bypasses the window manager.
    bool depthBuffer = true;
};

class Surface {
public:
    /// Connects to the display that DISPLAY names, or to ":0.0"; null when there is none.
    static std::unique_ptr<Surface> Connect();

    /// The contexts of other threads must have been destroyed.
    ~Surface();

    Size GetScreenSize() const;

    /// Opens a double-buffered RGBA8 window without a pointer; false when the display has no such configuration.
    bool OpenWindow(const WindowSettings& settings);

    /// The size that the window really has, which a window manager may have chosen.
    Size GetWindowSize() const;

    /// Creates the context that all others share their objects with, current on the calling thread.
    bool CreateMainContext();

    /// A further context, current on the calling thread, or null. Any thread.
    void* CreateSharedContext(bool direct) const;
    void CopyMainState(void* context) const;
    void DestroyContext(void* context) const;

    void SwapBuffers() const;

    /// GLX's own wait for the calling thread's GL work.
    static void WaitForGl();

    /// Whether the calling thread has a GL context of its own.
    static bool HasCurrentContext();

private:
    struct Native;

    explicit Surface(std::unique_ptr<Native> native);

    std::unique_ptr<Native> m_pNative;
};

}  // namespace platform::Gl
