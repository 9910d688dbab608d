#include "engine/Draw/FrameCommands.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera/CameraState.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Display/Presets.h"
#include "engine/Target/TargetState.h"

namespace QO::Draw {
namespace {

constexpr float kLargestCoordinate = 65535.0f;

/// Truncates; unlike a cast it is defined for every float.
int ToPixels(float value) {
    return static_cast<int>(std::fmin(std::fmax(value, -kLargestCoordinate), kLargestCoordinate));
}

/// Viewport and scissor along one axis.
struct Extent {
    Extent(float offset, float viewPosition, float viewLength, float scissorPosition, float scissorLength)
        : viewStart(static_cast<std::uint16_t>(ToPixels(viewPosition + offset))),
          viewSize(std::max(ToPixels(viewLength), 0)),
          scissorStart(ToPixels(scissorPosition + offset)),
          scissorSize(ToPixels(scissorLength)) {
        // What lies before the surface's edge is cut off the scissor, and the viewport moves up to the edge.
        if (scissorPosition + offset < 0.0f) {
            scissorSize += scissorStart;
            scissorStart = 0;
            viewStart = 0;
        }
        scissorSize = std::max(scissorSize, 0);
    }

    int viewStart;
    int viewSize;
    int scissorStart;
    int scissorSize;
};

}  // namespace

void ResetListState() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    System::RestoreDepthTest();
    glDepthFunc(GL_LEQUAL);
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(~0u);
}

ViewportCommand::ViewportCommand(const System::Viewport& viewport)
    : m_viewport(viewport), m_bZeroToOneDepth(Camera::IsDepthZeroToOne()) {}

void ViewportCommand::Execute() {
    SetDepthRange();
    const System::Rectangle& view = m_viewport.view;
    const System::Rectangle& scissor = m_viewport.scissor;
    const Extent x(m_viewport.offsetX, view.x, view.width, scissor.x, scissor.width);
    const Extent y(m_viewport.offsetY, view.y, view.height, scissor.y, scissor.height);
    const System::TargetState& targets = System::TargetState::Get();
    if (targets.IsInWindowRows()) {
        // The rows run from the top down, so the same rectangle of the picture lies as far from the other edge.
        const int height = targets.GetHeight();
        glViewport(x.viewStart, height - y.viewStart - y.viewSize, x.viewSize, y.viewSize);
        glScissor(x.scissorStart, height - y.scissorStart - y.scissorSize, x.scissorSize, y.scissorSize);
        return;
    }
    glViewport(x.viewStart, y.viewStart, x.viewSize, y.viewSize);
    glScissor(x.scissorStart, y.scissorStart, x.scissorSize, y.scissorSize);
}

// The viewport's depths go through its own depth transform once more, which makes 0 to 1 into 0.5 to 1.
void ViewportCommand::SetDepthRange() const {
    const double minDepth = m_viewport.minDepth;
    const double maxDepth = m_viewport.maxDepth;
    const bool reversed = System::TargetState::Get().IsReversedDepth();
    double scale = reversed ? minDepth - maxDepth : maxDepth - minDepth;
    double origin = reversed ? maxDepth : minDepth;
    if (!m_bZeroToOneDepth) {
        scale /= 2.0;
        origin = (minDepth + maxDepth) / 2.0;
    }
    System::GLExtensions::Get().driver.SetDepthRange(origin + scale * minDepth, origin + scale * maxDepth);
}

}  // namespace QO::Draw
