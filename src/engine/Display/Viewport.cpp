/*
 * Holds the viewport, clear values and draw bracket as single shared objects. A new surface size
 * resets the viewport, which in turn resets the scissor and the camera's transform. Opening a
 * bracket copies the viewport as it then stands, so later changes wait for the next one.
 */
#include "engine/Display/Viewport.h"

#include <algorithm>

#include "engine/Camera/CameraState.h"
#include "engine/Draw/RequestManager.h"

namespace QO::System {

Viewport& Viewport::Get() {
    static Viewport instance;
    return instance;
}

void Viewport::SetViewport(const Rectangle& rectangle, float newMinDepth, float newMaxDepth) {
    view = rectangle;
    minDepth = newMinDepth;
    maxDepth = newMaxDepth;
    SetScissor(rectangle);
    Camera::SetViewportTransform(view.x, view.y, view.width, view.height, minDepth, maxDepth);
}

void Viewport::SetScissor(const Rectangle& rectangle) {
    scissor = rectangle;
    // The far edge is cut and the width follows from it: on a surface 1280 wide, x 1000 and width
    // 400 give min(1400, 1280) - 1000 = 280.
    scissor.width = std::min(rectangle.x + rectangle.width, static_cast<float>(surfaceWidth)) - rectangle.x;
    scissor.height = std::min(rectangle.y + rectangle.height, static_cast<float>(surfaceHeight)) - rectangle.y;
}

void Viewport::SetSurface(int width, int height) {
    // Stored before SetViewport runs, because SetScissor cuts against this size.
    surfaceWidth = width;
    surfaceHeight = height;
    SetViewport({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0.0f, 1.0f);
}

ClearState& ClearState::Get() {
    static ClearState instance;
    return instance;
}

FrameBracket& FrameBracket::Get() {
    static FrameBracket instance;
    return instance;
}

void FrameBracket::Reset() {
    m_uiCount = 1;
    m_bOpen = false;
}

void FrameBracket::Begin() {
    if (!m_bOpen) {
        m_openViewport = Viewport::Get();
        qoDrawOpenLists(m_openViewport);
        ++m_uiCount;
        m_bOpen = true;
    }
}

void FrameBracket::End() {
    if (m_bOpen) {
        qoDrawFlushLists();
        m_bOpen = false;
    }
}

}  // namespace QO::System
