// Points OpenGL's vertex attributes at the data of one draw, and uploads the buffers that outlive a draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Gl/Gl.h"

namespace QO::System {

/// The locations at which every program reads its inputs.
enum Attribute : GLuint {
    kAttributePosition = 0,
    kAttributeNormal = 2,
    kAttributeColour = 3,
    kAttributeSecondColour = 4,
    kAttributeUv0 = 8,  ///< The further sets follow.
    kAttributeUv1 = 9,
    kAttributeBinormal = 14,
    kAttributeTangent = 15,
};

/// Never normalised: a colour of bytes reaches the program as 0 to 255.
struct VertexAttribute {
    GLuint location = 0;
    GLint components = 0;
    GLenum type = GL_FLOAT;
    std::uint32_t offset = 0;  ///< Bytes from the start of the vertex.
};

struct VertexLayout {
    static constexpr std::size_t kMaxAttributes = 10;

    /// Appends an attribute at the end of the vertex, which grows by `bytes`.
    constexpr VertexLayout& Add(GLuint location, GLint components, GLenum type, std::uint32_t bytes) {
        attributes[count++] = {location, components, type, stride};
        stride += bytes;
        return *this;
    }

    std::array<VertexAttribute, kMaxAttributes> attributes = {};
    std::uint32_t count = 0;
    std::uint32_t stride = 0;  ///< Bytes.
};

/// One stream of a draw: a place in a GL buffer or, when that is 0, memory that GL reads at the draw itself.
struct VertexSource {
    const VertexLayout* layout = nullptr;
    std::span<const std::byte> data = {};
    GLuint buffer = 0;
    std::size_t offset = 0;  ///< Into the buffer.
};

/// Formats 0 to 15 are those of primitive blocks; these follow them.
enum BuiltInFormat : std::uint32_t {
    kFormatLine = 17,
    kFormatSprite = 18,
    kFormatSpriteStrip = 19,
    kFormatPolygon = 20,  ///< Plus the polygon's vertex type.
    kFormatParticle = 25,
};

/// Empty for a number that is no format.
const VertexLayout& GetBuiltInLayout(std::uint32_t format);

/// One for each thread that draws, in that thread's own context. Every Begin returns the bytes that the draw reads from
/// memory, which it has added to the frame's statistics.
class VertexStream {
public:
    std::size_t Begin(std::span<const VertexSource> sources);
    std::size_t BeginBuiltIn(std::uint32_t format, const void* data, std::size_t size);
    /// Copies the vertices into a buffer of their own for this draw, which keeps the draw from reading past them: for
    /// indices that reach beyond the vertices, which read nothing there.
    std::size_t BeginBuiltInCopied(std::uint32_t format, const void* data, std::size_t size);

    /// Formats 0 to 15 with position, normal and tangent frame in the 16-byte rows of a skinning result.
    std::size_t BeginSplit(std::uint32_t format, const void* attributes, const void* result, std::size_t attributeSize,
                           std::size_t resultSize);

    /// Keeps the attributes that point into lasting buffers as they are, so that the next draw from the same buffer
    /// and layout sends nothing: a software driver re-derives its whole vertex setup whenever one changes.
    void End();

    /// Forgets every attribute, as at a frame's start.
    void Reset();

private:
    /// Where one attribute location points.
    struct Pointer {
        GLuint buffer = 0;
        GLint components = 0;
        GLenum type = 0;
        std::uint32_t stride = 0;
        std::size_t offset = 0;  ///< Bytes into the buffer, or the address of memory where `buffer` is 0.

        bool operator==(const Pointer&) const = default;
    };

    static constexpr std::size_t kLocations = 16;

    /// Returns the mask of the attributes. `lasting`: the buffer outlives the draw; where `buffer` is 0, `start` is the
    /// address of the draw's memory.
    std::uint32_t Point(const VertexLayout& layout, GLuint buffer, std::size_t start, bool lasting);
    void DisableAllBut(std::uint32_t mask);

    std::uint32_t m_uiEnabled = 0;        ///< One bit for each attribute location.
    std::uint32_t m_uiKept = 0;           ///< The locations whose pointer into a lasting buffer `m_pointers` holds.
    std::uint32_t m_uiBufferChanges = 0;  ///< Lasting buffers made or deleted when `m_pointers` was last trusted.
    std::array<Pointer, kLocations> m_pointers = {};
    GLuint m_uiCopy = 0;  ///< Holds copied vertices until End.
};

/// Makes a static buffer, in pieces of `slice` bytes (0: in one) with a pause of that many microseconds between them,
/// so that a large load leaves room for the frames being drawn. Any thread with a context. Returns the size.
std::size_t UploadSliced(GLuint& name, const void* data, GLenum target, std::size_t size, std::uint32_t pause,
                         std::size_t slice);

/// Sets the name to 0. Any thread with a context; the draw thread then points its kept attributes afresh.
void DeleteBuffer(GLuint& name);

}  // namespace QO::System
