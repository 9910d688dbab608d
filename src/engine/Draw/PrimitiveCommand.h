// The one command behind lines, sprites, strips, particles and polygons: it sets the state that it carries, draws its
// vertices, and puts the state back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Draw/DrawCommand.h"
#include "engine/Draw/Primitives.h"
#include "platform/Gl/Gl.h"

namespace QO {

namespace Shader {
class Program;
}
namespace System {
struct TargetSet;
}
namespace Texture {
class Object;
}

enum class Culling : std::uint8_t { Unchanged, Back, Front, Off };

struct RenderState {
    /// Of the three tests that flags can ask for, the last one that is asked for holds.
    void SetAlphaTest(bool notZero, bool one, std::uint32_t function, std::uint32_t reference);

    std::uint8_t blend = 0;    ///< A blend code.
    std::uint8_t stencil = 0;  ///< A qoStencil.
    Culling culling = Culling::Unchanged;
    bool noDepthWrite = false;
    bool noDepthTest = false;
    GLenum alphaFunction = 0;  ///< 0: no test.
    float alphaReference = 0.0f;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
};

class PrimitiveCommand final : public qoDrawCommand {
public:
    /// Queues the command. For the sorted list, its key is the depth of `centre` under the current matrix plus `bias`.
    void Queue(qoDrawList list, const qoVector3& centre = {}, float bias = 0.0f);

    std::uint32_t GetBufferUse() const override;
    void Execute() override;

    Shader::Program* program = nullptr;
    const std::byte* parameters = nullptr;  ///< The program's snapshot.

    Texture::Object* texture = nullptr;  ///< For unit 0; may be null.
    std::uint32_t sampler = 0;           ///< A polygon's sampler word.
    float lodBias = 0.0f;
    bool isPolygon = false;  ///< Its texture wins over one that the program binds to unit 0, and it sets anisotropy.

    RenderState state;

    GLenum mode = GL_TRIANGLE_STRIP;
    std::uint32_t format = 0;  ///< A BuiltInFormat.
    int vertexCount = 0;
    int indexCount = 0;
    const void* vertices = nullptr;
    const void* indices = nullptr;              ///< Null: the vertices are drawn in order.
    const System::TargetSet* joined = nullptr;  ///< Drawn into in place of the current targets, when there are such.

private:
    void BindTexture() const;
    /// Some index, restarts aside, names no vertex of the draw's.
    bool ReachesPastVertices() const;
};

/// `width` bits of a word, from bit `shift` up.
constexpr std::uint32_t BitField(std::uint32_t word, int shift, int width) {
    return word >> shift & ((1u << width) - 1);
}

constexpr int kBlendBits = 4;
constexpr int kStencilBits = 3;
constexpr int kAlphaFunctionBits = 3;

}  // namespace QO
