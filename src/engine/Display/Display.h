// The window, its main GL context, and its buffers as render targets.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Core/Result.h"
#include "engine/Target/TargetBuffer.h"
#include "platform/Gl/Surface.h"

namespace QO::System {

/// Vertical blanks a second.
constexpr float kRefreshRate = 59.94f;

/// Opened and shut down by the thread that runs qoInit.
class Display {
public:
    static Display& Get();

    /// Connects and settles the size. Like Setup, it ends the process when it fails: nothing works without a picture.
    void Open(int width, int height, std::uint32_t options);

    /// Creates the window, starts presentation, and makes the window the target of drawing.
    void Setup();
    void Shutdown();

    /// On the draw thread, after each frame.
    void SwapTargets();

    /// Null while the display is not open.
    const platform::Gl::Surface* GetSurface() const { return m_pSurface.get(); }

private:
    qoResult CreateWindow();

    std::unique_ptr<platform::Gl::Surface> m_pSurface;
    platform::Gl::WindowSettings m_settings;
    ColourBuffer m_colour;  ///< Whichever of the two is the back buffer: to GL both are framebuffer 0.
    std::optional<DepthBuffer> m_depth;
};

/// The state that the engine's code expects of every context.
void SetFixedContextState();

}  // namespace QO::System
