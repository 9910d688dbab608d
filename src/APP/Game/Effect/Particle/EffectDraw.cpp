/*
 * Carries effect quads from a caller's array to the renderer: QuadSink hands out blocks of it, the
 * caller fills them, and DrawEffectBatch submits the vertices it is given as one polygon. The
 * matrix helpers work on the engine's current matrix inside a scope and return copies. A texture
 * of -1 means none, from Get through to the batch, which is then not drawn.
 */
#include "APP/Game/Effect/Particle/EffectDraw.h"

#include <cmath>

#include "APP/Shader/Shader.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"

namespace {

// Borrowed, not copied: the installed table must outlive its use or be replaced through Install.
const EffectTextures::Table* g_pTextures = nullptr;

}  // namespace

std::span<EffectVertex> QuadSink::Next() {
    if (IsFull()) {
        return {};
    }
    const std::span<EffectVertex> quad =
        m_vertices.subspan(static_cast<std::size_t>(m_niQuads * m_niPerQuad), static_cast<std::size_t>(m_niPerQuad));
    // Clears what an earlier use or a dropped quad left behind.
    for (EffectVertex& vertex : quad) {
        vertex = {};
    }
    ++m_niQuads;
    return quad;
}

void QuadSink::Drop() {
    if (m_niQuads > 0) {
        --m_niQuads;
    }
}

void DrawEffectBatch(const EffectBatch& batch, std::span<const EffectVertex> vertices) {
    // -1 must stop here, before the cast below makes it a large unsigned index.
    if (vertices.empty() || batch.texture == -1) {
        return;
    }
    qoPolygon polygon;
    polygon.kind = batch.kind;
    polygon.vertexType = batch.vertexType;
    polygon.flags = batch.flags;
    polygon.program = Sys::Shader::GetGlobalIdx(batch.program);
    polygon.texture = static_cast<std::uint32_t>(batch.texture);
    polygon.sampler = batch.sampler;
    polygon.sortBias = batch.depth;
    // The vertices are in world space.
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoDrawPolygon(&polygon, vertices.data(), static_cast<int>(vertices.size()));
}

qoMatrix GetCameraWorldMatrix() {
    qoMatrix view;
    qoCameraGetView(&view);
    return Inverse(view);
}

qoMatrix RotateZ(const qoMatrix& matrix, qoAngle angle) {
    const qoMatrixScope scope;
    qoMatrixSet(&matrix);
    qoMatrixRotateZ(angle);
    return qoMatrixCurrent();
}

qoMatrix Inverse(const qoMatrix& matrix) {
    const qoMatrixScope scope;
    qoMatrixSet(&matrix);
    qoMatrixInverse();
    return qoMatrixCurrent();
}

qoVector3 TransformPoint(const qoMatrix& matrix, const qoVector3& point) {
    // Row 3 is the position, so directions leave it out.
    return matrix.Row(3) + TransformDirection(matrix, point);
}

qoVector3 TransformDirection(const qoMatrix& matrix, const qoVector3& direction) {
    return matrix.Row(0) * direction.x + matrix.Row(1) * direction.y + matrix.Row(2) * direction.z;
}

void EffectTextures::Install(const Table* table) {
    g_pTextures = table;
}

std::int32_t EffectTextures::Get(int slot) {
    if (g_pTextures == nullptr || slot < 0 || slot >= kSlotCount) {
        return -1;
    }
    return (*g_pTextures)[static_cast<std::size_t>(slot)];
}

float Length3(const qoVector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float Dot3(const qoVector3& a, const qoVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

qoVector3 Unit(const qoVector3& v) {
    const float length = Length3(v);
    // EmitTree's (0.5, -0.2, 0.5) has length 0.735 and becomes (0.680, -0.272, 0.680).
    return length > 0.0f ? v * (1.0f / length) : qoVector3{};
}

std::int32_t TruncateToInt(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // Values past 32 bits wrap: 4294967301.0 becomes 5. The value must fit 64 bits, as the cast is
    // undefined beyond.
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}
