/*
 * Reads a whole X display into a PNG and passes one process's window events on to the simulated
 * hardware, both over a single connection. Photograph works at any time, whereas ForwardInput must
 * be called repeatedly: it searches the window tree until the process has a window, subscribes to
 * it once, and from then on empties the event queue at each call. The constructor's error handler
 * holds for the whole process, not just this connection.
 */
#include "rig/Shop/Screen.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "rig/Hardware/HardwareControls.h"
#include "rig/Shop/PictureFigures.h"

// Last, since their macros take common words.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace rig {
namespace {

bool BelongsTo(Display* display, Window window, pid_t process) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                       &format, &count, &rest, &data);
    // Without the property count is 0, and testing it first keeps data from being read. Xlib hands
    // out 32-bit properties as an array of long, whatever the size of long, hence the cast.
    const bool belongs = count == 1 && *reinterpret_cast<long*>(data) == process;
    XFree(data);
    return belongs;
}

/// A window manager puts windows into frames of its own, so the whole tree is searched.
Window FindWindow(Display* display, Window window, pid_t process) {
    if (BelongsTo(display, window, process)) {
        return window;
    }
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // If the window has vanished, count stays 0 and the search goes on with its siblings.
    XQueryTree(display, window, &root, &parent, &children, &count);
    Window found = None;
    for (unsigned index = 0; index < count && found == None; ++index) {
        found = FindWindow(display, children[index], process);
    }
    XFree(children);
    return found;
}

/// Each window is placed in the column of its own; a window manager may still keep it inside the display.
void PlaceWindow(Display* display, Window window, int column) {
    XWindowAttributes attributes = {};
    // Column 0 stays where it was put. For column 1, a window 640 wide moves to x = 640.
    if (column <= 0 || XGetWindowAttributes(display, window, &attributes) == 0) {
        return;
    }
    XMoveWindow(display, window, column * attributes.width, 0);
    XFlush(display);
}

}  // namespace

Screen::Screen(const std::string& displayName) : m_pDisplay(XOpenDisplay(displayName.c_str()), XCloseDisplay) {
    if (!m_pDisplay) {
        const char* const environment = std::getenv("DISPLAY");
        // Needed only for the message: ":7" is named as given, while an empty name is replaced by
        // the value of DISPLAY, if set.
        const std::string name = !displayName.empty() ? displayName : environment != nullptr ? environment : "";
        throw std::runtime_error("the display \"" + name + "\"" +
                                 (displayName.empty() ? ", which DISPLAY names," : "") + " cannot be opened");
    }
    // Other programs' windows may vanish while they are being looked at.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // A held key then repeats only its presses, with one release at the end; otherwise each repeat
    // would look like letting go and pressing again.
    XkbSetDetectableAutoRepeat(m_pDisplay.get(), True, nullptr);
}

PictureFigures Screen::Photograph(const std::filesystem::path& file) {
    Display* display = m_pDisplay.get();
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        throw std::runtime_error("the display cannot be read");
    }
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The casts keep the low eight bits: 0xFF8040 becomes 255, 128, 64.
            const std::initializer_list<uint8_t> color = {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
            pixels.insert(pixels.end(), color);
        }
    }
    XDestroyImage(image);

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGB;
    std::filesystem::create_directories(file.parent_path());
    // The second 0 is the row stride, which tells libpng that rows follow each other without
    // padding, as they were filled above.
    if (png_image_write_to_file(&png, file.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error(file.string() + ": " + png.message);
    }
    return MeasurePicture(pixels);
}

void Screen::ForwardInput(pid_t process, HardwareControls& controls, int column) {
    Display* display = m_pDisplay.get();
    if (!m_bListening) {
        const Window window = FindWindow(display, DefaultRootWindow(display), process);
        // The game may not have opened its window yet; m_bListening stays false, so the next call
        // searches again.
        if (window == None) {
            return;
        }
        XSelectInput(display, window,
                     KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask);
        m_bListening = true;
        PlaceWindow(display, window, column);
    }
    // XNextEvent blocks on an empty queue, so XPending is asked before each one.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        controls.HandleEvent(event);
    }
}

}  // namespace rig
