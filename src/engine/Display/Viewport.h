// What the game thread sets up for the draws that follow: the viewport, the clear values and the frame bracket.
// None of it is locked.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Math/Types.h"

namespace QO::System {

/// In pixels.
struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct Viewport {
    static Viewport& Get();

    /// Also sets the scissor, and the camera's viewport transform.
    void SetViewport(const Rectangle& rectangle, float newMinDepth, float newMaxDepth);

    /// Cut where the surface ends.
    void SetScissor(const Rectangle& rectangle);

    /// Changes to a surface of this size, with the viewport over the whole of it.
    void SetSurface(int width, int height);

    Rectangle view;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
    Rectangle scissor;
    int surfaceWidth = 0;  ///< Of the window, or of the render texture being drawn.
    int surfaceHeight = 0;
    bool surfaceHasDepth = true;  ///< Without a depth buffer, draws into the surface are not depth tested.
    float offsetX = 0.0f;         ///< Moves viewport and scissor within the surface.
    float offsetY = 0.0f;
};

struct ClearState {
    static ClearState& Get();

    qoColor colour = {0.0f, 0.0f, 0.0f, 1.0f};
    float depth = 1.0f;
};

class FrameBracket {
public:
    static FrameBracket& Get();

    void Reset();
    void Begin();
    void End();

    /// Starts at 1 and grows with every bracket. Any thread.
    std::uint32_t GetCount() const { return m_uiCount; }

    /// Between a begin and its end. The recording thread only.
    bool IsOpen() const { return m_bOpen; }
    /// The viewport and scissor that the open bracket applied. The recording thread only.
    const Viewport& GetOpenViewport() const { return m_openViewport; }

private:
    std::atomic<std::uint32_t> m_uiCount = 1;
    bool m_bOpen = false;
    Viewport m_openViewport;
};

}  // namespace QO::System
