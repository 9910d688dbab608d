/*
 * Records a strip of lines as one command, with its points in the world or on the screen. Both
 * entry points turn away empty input, and QueueLines then copies the points, so the caller may
 * reuse its array on return.
 */
#include <cstring>

#include "engine/Camera/CameraState.h"
#include "engine/Display/VertexStream.h"
#include "engine/Draw/BuiltInPrograms.h"
#include "engine/Draw/PrimitiveCommand.h"
#include "engine/Math/Matrix.h"

namespace QO::Draw {
namespace {

static_assert(sizeof(qoLinePoint) == 32, "points are drawn as they are");

void QueueLines(BuiltIn program, const DrawValues& values, const qoLinePoint* points, int count, std::uint32_t flags) {
    // The count must be positive here: a negative one would convert to a huge size.
    const std::size_t size = count * sizeof(qoLinePoint);
    void* vertices = qoDrawVertexAlloc(size);
    PrimitiveCommand* command = NewBuiltInCommand(program, values);
    if (vertices == nullptr || command == nullptr) {
        return;
    }
    command->vertices = std::memcpy(vertices, points, size);
    command->vertexCount = count;
    command->format = System::kFormatLine;
    command->mode = GL_LINE_STRIP;
    command->state.blend = BitField(flags, 0, 2 * kBlendBits);
    command->state.stencil = BitField(flags, qoLineStencilShift, kStencilBits);
    // Blended lines share the key 0, so among themselves they keep their call order.
    qoDrawAppendTo(command->state.blend != 0 ? qoDrawList::Sorted : qoDrawList::Early, command, 0.0f);
}

}  // namespace
}  // namespace QO::Draw

using namespace QO::Draw;

void qoDrawLines(const qoLinePoint* points, int count, std::uint32_t flags) {
    if (count > 0) {
        QueueLines(BuiltIn::WorldLines, {}, points, count, flags);
    }
}

void qoDrawLines2D(const qoLinePoint* points, int count, std::uint32_t flags) {
    if (count <= 0) {
        return;
    }
    qoMatrix toDepth = qoMatrix::Identity();
    // Shifts depth so that the first point lies at 0: points at 5 and 7 end up at 0 and 2 before
    // the current matrix applies.
    toDepth.m[3][2] = -points[0].position.z;
    const qoMatrix transform = toDepth * qoMatrixCurrent() * QO::Camera::GetPixelProjection();
    QueueLines(BuiltIn::ScreenLines, {.transform = &transform}, points, count, flags);
}
