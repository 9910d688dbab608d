#include "engine/Display/Display.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Print.h"
#include "engine/Display/DrawContext.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Display/Viewport.h"
#include "engine/Draw/Primitives.h"
#include "engine/Engine.h"
#include "engine/Target/TargetState.h"
#include "engine/Thread/Thread.h"
#include "engine/Thread/Time.h"

namespace QO::System {
namespace {

constexpr platform::Gl::Size kFallBackSize = {640, 480};

/// Time for a window manager to place the window before it is drawn into.
constexpr std::uint32_t kSettleMilliseconds = 100;

}  // namespace

Display& Display::Get() {
    // Never destroyed: a process may end while the engine's threads still use the window.
    static Display& instance = *new Display;
    return instance;
}

void Display::Open(int width, int height, std::uint32_t options) {
    m_pSurface = platform::Gl::Surface::Connect();
    if (!m_pSurface) {
        qoFatal("qoInit: cannot open the X display\n");
    }
    m_settings = {
        .title = "QO Engine Viewport",
        .size = {width, height},
        .fullScreen = !ReadEnvironmentSwitch("__QO_SCREEN_WINDOWED"),
        .depthBuffer = (options & qoDisplayNoDepth) == 0,
    };
    if (m_settings.size.width <= 0 || m_settings.size.height <= 0) {
        m_settings.size = kFallBackSize;
    }
    m_picture = m_settings.size;
    if (m_settings.fullScreen) {
        m_settings.size = m_pSurface->GetScreenSize();
        // Without a size of its own, the picture is the screen's.
        if (width <= 0 || height <= 0) {
            m_picture = m_settings.size;
        }
    }
}

void Display::Setup() {
    if (CreateWindow() != kOk) {
        qoFatal("qoInit: the X display offers no double-buffered RGBA8 window with an OpenGL context\n");
    }
    m_window = m_pSurface->GetWindowSize();
    // A window manager may have given a window of another size than asked: the picture follows it.
    if (!m_settings.fullScreen) {
        m_picture = m_window;
    }
    if ((m_picture.width != m_window.width || m_picture.height != m_window.height) && !CreateStage()) {
        qoLog(qoLogLevel::Error,
              "qoInit: no framebuffer of %d x %d for the picture: it is drawn at the window's size\n", m_picture.width,
              m_picture.height);
        m_picture = m_window;
    }
    const auto [width, height] = m_picture;
    m_colour = {{.format = GL_RGBA8, .width = width, .height = height, .framebuffer = m_uiStage}};
    m_depth.reset();
    if (m_settings.depthBuffer) {
        m_depth = {{.format = GL_DEPTH_COMPONENT24, .width = width, .height = height, .framebuffer = m_uiStage}};
    }
    SwapTargets();
    Viewport::Get().SetSurface(width, height);
    Viewport::Get().surfaceHasDepth = m_settings.depthBuffer;
    qoTimeSetRefreshRate(kRefreshRate);
}

void Display::Shutdown() {
    // The stage goes with the contexts.
    m_uiStage = 0;
    m_pSurface.reset();
}

void Display::SwapTargets() {
    TargetState::Get().SetDefault(m_colour, m_depth);
}

bool Display::CreateStage() {
    GLuint colour = 0;
    glGenRenderbuffersEXT(1, &colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, m_picture.width, m_picture.height);
    glGenFramebuffersEXT(1, &m_uiStage);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_uiStage);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, colour);
    GLuint depth = 0;
    if (m_settings.depthBuffer) {
        // With the stencil that the window's own buffers have.
        glGenRenderbuffersEXT(1, &depth);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH24_STENCIL8_EXT, m_picture.width, m_picture.height);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
    }
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    const bool complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (!complete) {
        glDeleteFramebuffersEXT(1, &m_uiStage);
        glDeleteRenderbuffersEXT(1, &colour);
        glDeleteRenderbuffersEXT(1, &depth);
        m_uiStage = 0;
    }
    return complete;
}

void Display::PresentPicture() const {
    if (m_uiStage == 0) {
        return;
    }
    // The largest picture of the same shape that fits, in the middle of the window.
    const double scale = std::min(static_cast<double>(m_window.width) / m_picture.width,
                                  static_cast<double>(m_window.height) / m_picture.height);
    const int width = static_cast<int>(std::lround(m_picture.width * scale));
    const int height = static_cast<int>(std::lround(m_picture.height * scale));
    const int left = (m_window.width - width) / 2;
    const int bottom = (m_window.height - height) / 2;

    // A blit obeys the scissor and a clear the colour mask; the frame's draws have left both as they wanted them.
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
    // A picture that fills the window leaves no border to clear, and at its own size each pixel's centre falls on its
    // texel's, where the nearest texel is what the linear filter gives: a software rasteriser does a quarter of the
    // reads.
    const bool fills = width == m_window.width && height == m_window.height;
    const bool ownSize = width == m_picture.width && height == m_picture.height;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (!fills) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_uiStage);
    glBlitFramebufferEXT(0, 0, m_picture.width, m_picture.height, left, bottom, left + width, bottom + height,
                         GL_COLOR_BUFFER_BIT, ownSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_uiStage);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    glEnable(GL_SCISSOR_TEST);
}

qoResult Display::CreateWindow() {
    if (!m_pSurface->OpenWindow(m_settings)) {
        return kFailure;
    }
    qoSleep(kSettleMilliseconds);
    if (!m_pSurface->CreateMainContext()) {
        return kFailure;
    }
    GLExtensions::Get().Load();
    SetFixedContextState();
    DrawContext::Get().Start();
    return kOk;
}

void SetFixedContextState() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DITHER);
    glEnable(GL_PROGRAM_POINT_SIZE);  // a program that draws points gives their size
    GLExtensions::Get().driver.EnablePrimitiveRestart(qoRestartIndex);
    for (const GLenum target :
         {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER}) {
        glBindBuffer(target, 0);
    }
    // The engine's rows of pixels have no fill.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

}  // namespace QO::System
