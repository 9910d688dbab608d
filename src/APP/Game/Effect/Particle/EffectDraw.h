// What every billboard, lamp, trail and ribbon effect writes and how it reaches the renderer: the effect vertex, a
// bounded writer of quads, the camera's world matrix, and the effects' table of textures by slot. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/Math/Types.h"

/// 48 bytes: the engine's vertex of a position, a colour and a texture coordinate, each in a slot of four floats.
struct EffectVertex {
    qoVector3 position;
    float unused0 = 0.0f;
    qoColor color;  ///< 0 to 255.
    float u = 0.0f;
    float v = 0.0f;
    float unused1 = 0.0f;
    float unused2 = 0.0f;
};
static_assert(sizeof(EffectVertex) == 48);

/// Writes quads (or groups of eight vertices) into a caller's array, and stops at its end.
class QuadSink {
public:
    explicit QuadSink(std::span<EffectVertex> vertices, int verticesPerQuad = 4)
        : m_vertices(vertices), m_niPerQuad(verticesPerQuad) {}

    bool IsFull() const { return (m_niQuads + 1) * m_niPerQuad > static_cast<int>(m_vertices.size()); }
    /// The next quad's vertices, zeroed; empty when the array is full.
    std::span<EffectVertex> Next();
    /// Takes the quad back, as when a caller finds that it covers nothing.
    void Drop();
    int GetQuadCount() const { return m_niQuads; }
    int GetVertexCount() const { return m_niQuads * m_niPerQuad; }
    std::span<EffectVertex> GetVertices() const { return m_vertices.first(GetVertexCount()); }

private:
    std::span<EffectVertex> m_vertices;
    int m_niPerQuad;
    int m_niQuads = 0;
};

/// How a batch of effect polygons is drawn; the words are the engine's polygon record in its order.
struct EffectBatch {
    std::uint32_t kind = 2;        ///< qoPrimitiveKind.
    std::uint32_t vertexType = 2;  ///< qoVertexType.
    std::uint32_t flags = 0;
    int program = 214;  ///< A program number of the shader library.
    std::int32_t texture = -1;
    std::uint32_t sampler = 34;
    float depth = 0.0f;  ///< Biases the sort.
};

/// Nothing for no vertices or no texture.
void DrawEffectBatch(const EffectBatch& batch, std::span<const EffectVertex> vertices);

/// The camera's place in the world: the inverse of the engine's current view.
qoMatrix GetCameraWorldMatrix();
/// The matrix turned about its own z axis.
qoMatrix RotateZ(const qoMatrix& matrix, qoAngle angle);
/// The point through the matrix, as the cars' rows place it: position + x row * x + y row * y + z row * z.
qoVector3 TransformPoint(const qoMatrix& matrix, const qoVector3& point);
/// The direction through the matrix's rotation only.
qoVector3 TransformDirection(const qoMatrix& matrix, const qoVector3& direction);
qoMatrix Inverse(const qoMatrix& matrix);

/// The effect texture slots: each is a global texture index, -1 for none. The effect manager installs its table;
/// without one every slot is none.
namespace EffectTextures {
inline constexpr int kSlotCount = 48;
using Table = std::array<std::int32_t, kSlotCount>;

void Install(const Table* table);
std::int32_t Get(int slot);
}  // namespace EffectTextures

/// A float into whole units through a wide integer, so that large products do not overflow; 0 for no number.
std::int32_t TruncateToInt(double value);

/// Scales a vector to unit length; a vector with no length stays zero.
qoVector3 Unit(const qoVector3& v);
float Length3(const qoVector3& v);
float Dot3(const qoVector3& a, const qoVector3& b);
