/*
 * Turns vertex formats into attribute layouts and sets OpenGL's attribute pointers from them,
 * leaving out those already in place. The layouts of the built-in formats are tables worked out at
 * compile time. The Begin methods lead to Point, which sends one stream's pointers, and then to
 * DisableAllBut, which turns off what the draw does not read; the draw follows, and End after it.
 * UploadSliced and DeleteBuffer may run on other threads and tell each stream, through one shared
 * counter, to stop trusting its remembered pointers.
 */
#include "engine/Display/VertexStream.h"

#include <atomic>
#include <bit>

#include "engine/Display/DrawContext.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/GLContext.h"
#include "engine/Display/GLExtensions.h"

namespace QO::System {
namespace {

constexpr std::uint32_t kPrimitiveFormatCount = 16;
constexpr std::uint32_t kFormatCount = kFormatParticle + 1;
constexpr std::uint32_t kRow = 4 * sizeof(float);
constexpr std::uint32_t kVectorBytes = 3 * sizeof(float);
constexpr std::uint32_t kUvBytes = 2 * sizeof(float);
constexpr std::uint32_t kColourBytes = 4;

/// What a format from 0 to 7 holds beside its position and first UV set; 8 to 15 add a second set.
struct Contents {
    bool normal = false;
    bool colour = false;
    bool tangent = false;
    bool binormal = false;
};

constexpr Contents kContents[] = {
    {},
    {.normal = true},
    {.colour = true},
    {.normal = true, .colour = true},
    {.normal = true, .tangent = true},
    {.normal = true, .colour = true, .tangent = true},
    {.normal = true, .tangent = true, .binormal = true},
    {.normal = true, .colour = true, .tangent = true, .binormal = true},
};

/// Deals a format's attributes out in their order; one layout for both parts gives the interleaved form.
constexpr void AddAttributes(std::uint32_t format, VertexLayout& vectors, std::uint32_t vectorBytes,
                             VertexLayout& rest) {
    // Format 11 takes entry 11 % 8 = 3, normal and colour, and gains the second UV set because it
    // is at least 8. Interleaved, its position lies at byte 0, the normal at 12, the colour at 24
    // and the UV sets at 28 and 36, with a stride of 44. The order of the Add calls is the order
    // in memory, so moving one shifts the offsets of others.
    const Contents& contents = kContents[format % std::size(kContents)];
    vectors.Add(kAttributePosition, 3, GL_FLOAT, vectorBytes);
    if (contents.normal) {
        vectors.Add(kAttributeNormal, 3, GL_FLOAT, vectorBytes);
    }
    if (contents.colour) {
        rest.Add(kAttributeColour, 4, GL_UNSIGNED_BYTE, kColourBytes);
    }
    if (contents.tangent) {
        vectors.Add(kAttributeTangent, 3, GL_FLOAT, vectorBytes);
    }
    if (contents.binormal) {
        vectors.Add(kAttributeBinormal, 3, GL_FLOAT, vectorBytes);
    }
    rest.Add(kAttributeUv0, 2, GL_FLOAT, kUvBytes);
    if (format >= std::size(kContents)) {
        rest.Add(kAttributeUv1, 2, GL_FLOAT, kUvBytes);
    }
}

struct FloatField {
    Attribute location;
    GLint components;
    // A field takes a whole 16-byte row unless told otherwise, so a position of three floats is
    // followed by four unused bytes.
    std::uint32_t bytes = kRow;
};

constexpr VertexLayout FloatLayout(std::initializer_list<FloatField> fields) {
    VertexLayout layout;
    for (const FloatField& field : fields) {
        layout.Add(field.location, field.components, GL_FLOAT, field.bytes);
    }
    return layout;
}

// A number without an entry, such as 16, keeps an empty layout, with which a draw points and
// enables nothing.
constexpr auto kBuiltInLayouts = [] {
    std::array<VertexLayout, kFormatCount> layouts = {};
    for (std::uint32_t format = 0; format < kPrimitiveFormatCount; ++format) {
        AddAttributes(format, layouts[format], kVectorBytes, layouts[format]);
    }
    constexpr FloatField position = {kAttributePosition, 3};
    constexpr FloatField normal = {kAttributeNormal, 3};
    constexpr FloatField colour = {kAttributeColour, 4};
    constexpr FloatField uv = {kAttributeUv0, 2};
    // These two share one row, the corner at byte 0 and its UV at 8: a sprite's stride is 16, and
    // a particle's is 32 with its colour row.
    constexpr FloatField corner = {kAttributePosition, 2, kUvBytes};
    constexpr FloatField cornerUv = {kAttributeUv0, 2, kUvBytes};
    layouts[kFormatLine] = FloatLayout({position, colour});
    layouts[kFormatSprite] = FloatLayout({corner, cornerUv});
    layouts[kFormatSpriteStrip] = FloatLayout({position, colour, uv});
    layouts[kFormatPolygon + 0] = FloatLayout({position, normal, colour, uv});
    layouts[kFormatPolygon + 1] = FloatLayout({position, normal, uv});
    layouts[kFormatPolygon + 2] = FloatLayout({position, colour, uv});
    layouts[kFormatPolygon + 3] = FloatLayout({position, uv});
    layouts[kFormatPolygon + 4] =
        FloatLayout({{kAttributePosition, 4}, colour, {kAttributeSecondColour, 4}, {kAttributeUv0, 4}});
    layouts[kFormatParticle] = FloatLayout({corner, cornerUv, colour});
    return layouts;
}();

struct SplitLayout {
    VertexLayout result;
    VertexLayout attributes;
};

constexpr auto kSplitLayouts = [] {
    std::array<SplitLayout, kPrimitiveFormatCount> layouts = {};
    for (std::uint32_t format = 0; format < kPrimitiveFormatCount; ++format) {
        // Format 11 splits into a result of 32 bytes, with position at 0 and normal at 16, and
        // attributes of 20 bytes, with colour at 0 and UV sets at 4 and 12.
        AddAttributes(format, layouts[format].result, kRow, layouts[format].attributes);
    }
    return layouts;
}();

std::span<const std::byte> BytesAt(const void* data, std::size_t size) {
    return {static_cast<const std::byte*>(data), size};
}

/// Counts the lasting buffers made and deleted on any thread: a deleted buffer's name may come back for another one.
std::atomic<std::uint32_t> g_bufferChanges = 0;

}  // namespace

const VertexLayout& GetBuiltInLayout(std::uint32_t format) {
    static constexpr VertexLayout kNone;
    return format < kFormatCount ? kBuiltInLayouts[format] : kNone;
}

std::size_t VertexStream::Begin(std::span<const VertexSource> sources) {
    const std::uint32_t changes = g_bufferChanges.load(std::memory_order_acquire);
    // A new buffer under a reused name would compare equal in Point and be skipped, although the
    // attribute still refers to the old one. Any change therefore drops all kept pointers, and
    // they are sent again.
    if (changes != m_uiBufferChanges) {
        m_uiKept = 0;
        m_uiBufferChanges = changes;
    }
    // Memory is read where it lies, at the draw: a buffer made, filled and deleted for each draw costs the software
    // driver more than that.
    std::size_t size = 0;
    std::uint32_t mask = 0;
    for (const VertexSource& source : sources) {
        // A source with neither buffer nor data adds nothing to the mask, so its attributes end up
        // disabled unless another source supplies them.
        if (source.buffer != 0) {
            mask |= Point(*source.layout, source.buffer, source.offset, true);
        } else if (!source.data.empty()) {
            mask |= Point(*source.layout, 0, reinterpret_cast<std::size_t>(source.data.data()), false);
            size += source.data.size();
        }
    }
    DisableAllBut(mask);
    DrawContext::Get().statistics.frameBytes += size;
    return size;
}

std::uint32_t VertexStream::Point(const VertexLayout& layout, GLuint buffer, std::size_t start, bool lasting) {
    bool isBound = false;
    std::uint32_t mask = 0;
    for (const VertexAttribute& attribute : std::span(layout.attributes).first(layout.count)) {
        const std::uint32_t bit = 1u << attribute.location;
        const Pointer pointer = {buffer, attribute.components, attribute.type, layout.stride, start + attribute.offset};
        // Only a pointer into a lasting buffer can be skipped, and only if its location is still
        // kept and all its values match. The others are sent each time and lose their kept bit
        // below, which makes End disable them.
        if (!lasting || !(m_uiKept & bit) || m_pointers[attribute.location] != pointer) {
            if (!isBound) {
                // glVertexAttribPointer records the buffer bound at that moment, so the binding
                // must come first; once is enough for the whole layout. With buffer 0, GL takes
                // the offset as a memory address.
                glBindBuffer(GL_ARRAY_BUFFER, buffer);
                isBound = true;
            }
            glVertexAttribPointer(attribute.location, attribute.components, attribute.type, GL_FALSE, layout.stride,
                                  reinterpret_cast<const void*>(pointer.offset));
            m_pointers[attribute.location] = pointer;
        }
        m_uiKept = lasting ? m_uiKept | bit : m_uiKept & ~bit;
        // m_uiEnabled is not updated here. The caller must pass the returned mask on to
        // DisableAllBut, which stores it.
        if (!(m_uiEnabled & bit)) {
            glEnableVertexAttribArray(attribute.location);
        }
        mask |= bit;
    }
    if (isBound) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return mask;
}

std::size_t VertexStream::BeginBuiltIn(std::uint32_t format, const void* data, std::size_t size) {
    const VertexSource source = {&GetBuiltInLayout(format), BytesAt(data, size)};
    return Begin({&source, 1});
}

std::size_t VertexStream::BeginBuiltInCopied(std::uint32_t format, const void* data, std::size_t size) {
    if (m_uiCopy == 0) {
        glGenBuffers(1, &m_uiCopy);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_uiCopy);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STREAM_DRAW);
    // Not lasting, because End deletes the buffer and a kept pointer would outlive it.
    DisableAllBut(Point(GetBuiltInLayout(format), m_uiCopy, 0, false));
    DrawContext::Get().statistics.frameBytes += size;
    return size;
}

std::size_t VertexStream::BeginSplit(std::uint32_t format, const void* attributes, const void* result,
                                     std::size_t attributeSize, std::size_t resultSize) {
    // A format above 15 wraps round, which keeps the index inside the table.
    const SplitLayout& layout = kSplitLayouts[format % kPrimitiveFormatCount];
    const VertexSource sources[] = {{&layout.attributes, BytesAt(attributes, attributeSize)},
                                    {&layout.result, BytesAt(result, resultSize)}};
    return Begin(sources);
}

// A kept location may also be disabled, when a later draw did not use it. Its pointer survives
// that, so using it again needs only the enable.
void VertexStream::End() {
    // What points at the draw's memory must not be read once that memory is another draw's.
    DisableAllBut(m_uiEnabled & m_uiKept);
    if (m_uiCopy != 0) {
        glDeleteBuffers(1, &m_uiCopy);
        m_uiCopy = 0;
    }
}

void VertexStream::Reset() {
    End();
    DisableAllBut(0);
    m_uiKept = 0;
}

void VertexStream::DisableAllBut(std::uint32_t mask) {
    // Each pass clears the lowest set bit. With locations 0, 2 and 8 enabled (0x105) and a mask of
    // 0x101, 0x004 is left and location 2 is disabled.
    for (std::uint32_t stale = m_uiEnabled & ~mask; stale != 0; stale &= stale - 1) {
        glDisableVertexAttribArray(std::countr_zero(stale));
    }
    m_uiEnabled = mask;
}

std::size_t UploadSliced(GLuint& name, const void* data, GLenum target, std::size_t size, std::uint32_t pause,
                         std::size_t slice) {
    // Loaders upload models too, and writing a buffer walks every context's queued work.
    const DriverLock::Hold hold;
    glGenBuffers(1, &name);
    g_bufferChanges.fetch_add(1, std::memory_order_release);
    glBindBuffer(target, name);
    // When slicing, the null pointer only reserves the storage, which the loop below fills.
    glBufferData(target, size, slice == 0 ? data : nullptr, GL_STATIC_DRAW);
    if (slice != 0) {
        const bool pausesAtBothEnds = !GLExtensions::Get().lesserSparseModelLoad;
        const auto* bytes = static_cast<const std::byte*>(data);
        if (pausesAtBothEnds) {
            qoGLWaitAndPause(pause);
        }
        std::size_t offset = 0;
        // The comparison is strict so that the last piece, even a full one, is written after the
        // loop: 250 bytes in slices of 100 go as 100, 100 and 50. That makes two pauses, or four
        // with those at both ends.
        for (; size - offset > slice; offset += slice) {
            glBufferSubData(target, offset, slice, bytes + offset);
            qoGLWaitAndPause(pause);
        }
        glBufferSubData(target, offset, size - offset, bytes + offset);
        if (pausesAtBothEnds) {
            qoGLWaitAndPause(pause);
        }
    }
    glBindBuffer(target, 0);
    return size;
}

void DeleteBuffer(GLuint& name) {
    // GL ignores the name 0, so deleting twice is harmless; the counter still rises, which only
    // costs sending the pointers again.
    glDeleteBuffers(1, &name);
    g_bufferChanges.fetch_add(1, std::memory_order_release);
    name = 0;
}

}  // namespace QO::System
