/*
 * Opens an X11 window and makes the GLX contexts that draw into it. The order is Connect,
 * OpenWindow, then CreateMainContext: the window's framebuffer configuration is used for every
 * context, and the main context is the one that later contexts share with. All of them work
 * through one Native record, whose null or None fields tell the destructor what was never made.
 * Connections are kept per display name and outlive the surfaces that use them.
 */
#include "platform/Gl/Surface.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <string>

namespace platform::Gl {

// The connection is borrowed from ConnectionTo and is not closed with the surface; the window,
// colormap and main context are owned.
struct Surface::Native {
    Display* connection = nullptr;
    int screen = 0;
    Window window = None;
    Colormap colormap = None;
    GLXFBConfig config = nullptr;
    GLXContext mainContext = nullptr;
};

namespace {

constexpr int kChannelBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

// Xlib and GLX allocate the blocks they return, so these must go back through XFree, not delete.
struct XDeleter {
    void operator()(void* block) const { XFree(block); }
};

template <class T>
using XPtr = std::unique_ptr<T, XDeleter>;

/// A connection stays open until the process ends: closing it unloads the GL driver, which drivers do not do cleanly.
Display* ConnectionTo(const std::string& name) {
    static std::mutex mutex;
    // Held by a reference to a heap object, so no destructor runs on the map at exit while other
    // threads may still use it.
    static std::map<std::string, Display*>& connections = *new std::map<std::string, Display*>;
    const std::lock_guard lock(mutex);
    Display*& connection = connections[name];
    // A failed attempt leaves null in the map, so the next call for that name tries again.
    if (connection == nullptr) {
        // Xlib requires this before its other calls if several threads are to share a connection.
        XInitThreads();
        connection = XOpenDisplay(name.c_str());
    }
    return connection;
}

/// One whose visual has the screen's depth: with a deeper one a compositor would let the picture's alpha show through.
GLXFBConfig ChooseConfig(Display* connection, int screen, bool depthBuffer) {
    // clang-format off
    const int wanted[] = {
        GLX_X_RENDERABLE, True,
        GLX_DOUBLEBUFFER, True,
        GLX_RED_SIZE, kChannelBits,
        GLX_GREEN_SIZE, kChannelBits,
        GLX_BLUE_SIZE, kChannelBits,
        GLX_ALPHA_SIZE, kChannelBits,
        GLX_DEPTH_SIZE, depthBuffer ? kDepthBits : 0,
        GLX_STENCIL_SIZE, kStencilBits,
        None,
    };
    // clang-format on
    int count = 0;
    // Frees only the array; the configurations it lists belong to the connection and stay usable
    // after the return.
    const XPtr<GLXFBConfig> configs(glXChooseFBConfig(connection, screen, wanted, &count));
    GLXFBConfig fallBack = nullptr;
    for (GLXFBConfig config : std::span(configs.get(), configs ? count : 0)) {
        const XPtr<XVisualInfo> visual(glXGetVisualFromFBConfig(connection, config));
        if (!visual) {
            continue;
        }
        if (visual->depth == DefaultDepth(connection, screen)) {
            return config;
        }
        // Keeps the first configuration that has a visual, since GLX sorts the best match to the
        // front. It is used only if none has the screen's depth.
        if (fallBack == nullptr) {
            fallBack = config;
        }
    }
    return fallBack;
}

// The single zero bit serves as both shape and mask, and a pixel whose mask is 0 is not drawn, so
// the colour does not matter. The server lets the pixmap go once the cursor is made.
Cursor CreateInvisibleCursor(Display* connection, Window root) {
    const char noBits = 0;
    const Pixmap pixmap = XCreateBitmapFromData(connection, root, &noBits, 1, 1);
    XColor colour = {};
    const Cursor cursor = XCreatePixmapCursor(connection, pixmap, pixmap, &colour, &colour, 0, 0);
    XFreePixmap(connection, pixmap);
    return cursor;
}

void DescribeWindow(Display* connection, Window window, const WindowSettings& settings) {
    // Xlib wants a writable pointer but only reads the title here; 8 is the number of bits in each
    // element.
    XTextProperty title = {reinterpret_cast<unsigned char*>(const_cast<char*>(settings.title)), XA_STRING, 8,
                           std::strlen(settings.title)};
    XSizeHints size = {.flags = USPosition | USSize, .width = settings.size.width, .height = settings.size.height};
    XWMHints hints = {.flags = InputHint | StateHint, .input = True, .initial_state = NormalState};
    char noName[] = "";
    XClassHint windowClass = {noName, noName};
    XSetWMProperties(connection, window, &title, &title, nullptr, 0, &size, &hints, &windowClass);

    // By this the input module tells our window from those of other cabinets on the same display.
    const long process = getpid();
    // Xlib expects data of format 32 as an array of long, even where long has 64 bits, hence the
    // type of the variable.
    XChangeProperty(connection, window, XInternAtom(connection, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&process), 1);
}

// Writes the state property directly, which a window manager reads when the window is mapped. It
// therefore has to run before XMapRaised; a later change would need a message to the root window.
void RequestFullScreen(Display* connection, Window window) {
    const Atom state = XInternAtom(connection, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(connection, "_NET_WM_STATE_FULLSCREEN", False);
    if (state != None && fullScreen != None) {
        XChangeProperty(connection, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    }
}

// Asks the server each time, so a resize since the last call is seen.
Size SizeOf(Display* connection, Window window) {
    XWindowAttributes attributes = {};
    XGetWindowAttributes(connection, window, &attributes);
    return {attributes.width, attributes.height};
}

}  // namespace

std::unique_ptr<Surface> Surface::Connect() {
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset, and both lead to the default name.
    Display* connection = ConnectionTo(name != nullptr && name[0] != '\0' ? name : ":0.0");
    if (connection == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Surface>(
        new Surface(std::make_unique<Native>(Native{connection, DefaultScreen(connection)})));
}

Surface::Surface(std::unique_ptr<Native> native) : m_pNative(std::move(native)) {}

Surface::~Surface() {
    // The context goes before the window it draws into. XSync then waits until the server has
    // carried out the requests, because the connection stays open and closing it cannot flush
    // them.
    if (m_pNative->mainContext != nullptr) {
        DestroyContext(m_pNative->mainContext);
    }
    if (m_pNative->window != None) {
        XDestroyWindow(m_pNative->connection, m_pNative->window);
        XFreeColormap(m_pNative->connection, m_pNative->colormap);
        XSync(m_pNative->connection, False);
    }
}

Size Surface::GetScreenSize() const {
    return SizeOf(m_pNative->connection, RootWindow(m_pNative->connection, m_pNative->screen));
}

bool Surface::OpenWindow(const WindowSettings& settings) {
    Native& x = *m_pNative;
    x.config = ChooseConfig(x.connection, x.screen, settings.depthBuffer);
    // Leaves the window as None, so the destructor skips it and the colormap.
    if (x.config == nullptr) {
        return false;
    }
    const XPtr<XVisualInfo> visual(glXGetVisualFromFBConfig(x.connection, x.config));
    const Window root = RootWindow(x.connection, x.screen);
    // A window whose visual differs from the root's cannot inherit the root's colormap and needs
    // one made for that visual.
    x.colormap = XCreateColormap(x.connection, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes = {
        .background_pixel = BlackPixel(x.connection, x.screen),
        .override_redirect = settings.fullScreen,
        .colormap = x.colormap,
        .cursor = CreateInvisibleCursor(x.connection, root),
    };
    // CWBorderPixel is in the mask although the field is left at 0. Without it the border would be
    // copied from the root, which is a BadMatch error when the depths differ.
    x.window = XCreateWindow(x.connection, root, 0, 0, settings.size.width, settings.size.height, 0, visual->depth,
                             InputOutput, visual->visual,
                             CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWColormap | CWCursor, &attributes);
    // The window keeps the cursor in use on the server, so only our name for it is released.
    XFreeCursor(x.connection, attributes.cursor);
    DescribeWindow(x.connection, x.window, settings);
    if (settings.fullScreen) {
        RequestFullScreen(x.connection, x.window);
    }
    XMapRaised(x.connection, x.window);
    if (settings.fullScreen) {
        // No window manager will give the focus to a window that bypasses it.
        XSetInputFocus(x.connection, x.window, RevertToPointerRoot, CurrentTime);
    }
    // Waits until the server has processed the requests, so the window exists there before GLX
    // uses it.
    XSync(x.connection, False);
    return true;
}

Size Surface::GetWindowSize() const {
    return SizeOf(m_pNative->connection, m_pNative->window);
}

bool Surface::CreateMainContext() {
    // mainContext is still null during this call, so the first context shares with nothing and the
    // check for direct rendering is passed over.
    m_pNative->mainContext = static_cast<GLXContext>(CreateSharedContext(true));
    return m_pNative->mainContext != nullptr;
}

void* Surface::CreateSharedContext(bool direct) const {
    const Native& x = *m_pNative;
    // Contexts share objects only within one address space; asking across them is a fatal X error.
    if (x.mainContext != nullptr && !direct && glXIsDirect(x.connection, x.mainContext)) {
        // Example: an indirect context is asked for while the main one is direct. The caller gets
        // null and may ask again with direct set to true.
        return nullptr;
    }
    // The flag is only a request: GLX may return an indirect context when a direct one cannot be
    // made.
    const GLXContext context = glXCreateNewContext(x.connection, x.config, GLX_RGBA_TYPE, x.mainContext, direct);
    if (context != nullptr && !glXMakeContextCurrent(x.connection, x.window, x.window, context)) {
        // A context that cannot be made current is destroyed here, so a null result leaves the
        // caller nothing to clean up.
        glXDestroyContext(x.connection, context);
        return nullptr;
    }
    return context;
}

void Surface::CopyMainState(void* context) const {
    const Native& x = *m_pNative;
    // The context that is copied into must not be current.
    glXMakeContextCurrent(x.connection, None, None, nullptr);
    // Copies state such as enables and bindings, not objects, which are shared already. The
    // calling thread has no context during the copy and ends with the target current.
    glXCopyContext(x.connection, x.mainContext, static_cast<GLXContext>(context), GL_ALL_ATTRIB_BITS);
    glXMakeContextCurrent(x.connection, x.window, x.window, static_cast<GLXContext>(context));
}

void Surface::DestroyContext(void* context) const {
    // GLX puts off the destruction of a context that is still current, so the calling thread lets
    // go first. This releases whichever context the thread has, even if it is not the one passed
    // in.
    glXMakeContextCurrent(m_pNative->connection, None, None, nullptr);
    glXDestroyContext(m_pNative->connection, static_cast<GLXContext>(context));
}

void Surface::SwapBuffers() const {
    // Flushes the calling thread's context first if it is bound to this window; the back buffer's
    // contents are undefined afterwards.
    glXSwapBuffers(m_pNative->connection, m_pNative->window);
}

void Surface::WaitForGl() {
    // Orders GL work before later X requests on the same connection, and does nothing without a
    // current context.
    glXWaitGL();
}

bool Surface::HasCurrentContext() {
    return glXGetCurrentContext() != nullptr;
}

}  // namespace platform::Gl
