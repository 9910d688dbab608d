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

    /// Connects and settles the sizes: the picture's is `width` x `height`, and in full screen the window covers the
    /// screen whatever that asks. Like Setup, it ends the process when it fails: nothing works without a picture.
    void Open(int width, int height, std::uint32_t options);

    /// Creates the window, starts presentation, and makes the window the target of drawing.
    void Setup();
    void Shutdown();

    /// On the draw thread, after each frame.
    void SwapTargets();

    /// On the draw thread, at the end of each frame: a picture of another size than the window's is drawn into it,
    /// scaled to fill as much of it as keeps its shape, with black bars beside or above it.
    void PresentPicture() const;

    /// Null while the display is not open.
    const platform::Gl::Surface* GetSurface() const { return m_pSurface.get(); }

private:
    qoResult CreateWindow();
    /// The framebuffer that a picture of another size than the window's is drawn into; false when GL refuses it.
    bool CreateStage();

    std::unique_ptr<platform::Gl::Surface> m_pSurface;
    platform::Gl::WindowSettings m_settings;
    platform::Gl::Size m_picture;  ///< In pixels: what the engine's draws cover.
    platform::Gl::Size m_window;   ///< In pixels, as the window really is.
    std::uint32_t m_uiStage = 0;   ///< Framebuffer; 0 while the picture is drawn into the window itself.
    ColourBuffer m_colour;  ///< The stage's, or whichever of the window's two is the back buffer: to GL both are 0.
    std::optional<DepthBuffer> m_depth;
};

/// The state that the engine's code expects of every context.
void SetFixedContextState();

}  // namespace QO::System
