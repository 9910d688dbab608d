#include "engine/Display/Display.h"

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
    if (m_settings.fullScreen) {
        m_settings.size = m_pSurface->GetScreenSize();
    }
    if (m_settings.size.width <= 0 || m_settings.size.height <= 0) {
        m_settings.size = kFallBackSize;
    }
}

void Display::Setup() {
    if (CreateWindow() != kOk) {
        qoFatal("qoInit: the X display offers no double-buffered RGBA8 window with an OpenGL context\n");
    }
    const auto [width, height] = m_pSurface->GetWindowSize();
    m_colour = {{.format = GL_RGBA8, .width = width, .height = height}};
    m_depth.reset();
    if (m_settings.depthBuffer) {
        m_depth = {{.format = GL_DEPTH_COMPONENT24, .width = width, .height = height}};
    }
    SwapTargets();
    Viewport::Get().SetSurface(width, height);
    qoTimeSetRefreshRate(kRefreshRate);
}

void Display::Shutdown() {
    m_pSurface.reset();
}

void Display::SwapTargets() {
    TargetState::Get().SetDefault(m_colour, m_depth);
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
