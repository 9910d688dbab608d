#include "engine/Target/RenderTarget.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <utility>

#include "engine/Display/DrawContext.h"
#include "engine/Display/GLContext.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/TargetStorage.h"
#include "engine/Texture/TexturePool.h"
#include "engine/Texture/UnitBindings.h"

namespace QO {
namespace {

/// A target that has been drawn in this many frames, never resting longer than that, is taken to be redrawn for as
/// long as it is shown. Any other one keeps what it is given, so its frames must be rasterised.
constexpr int kSteadyFrames = 8;

thread_local int t_creatingDepth = 0;         ///< Open qoRenderTextureBeginCreating calls.
thread_local bool t_createdUnwaited = false;  ///< A target made since the outermost one, not waited for yet.

/// Of every target, so that no two pictures of any targets share one.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> s_uiVersions{0};
    return ++s_uiVersions;
}

platform::Gl::Sampling SamplingOf(std::uint32_t multisample) {
    switch (multisample) {
    case qoTargetSamples2:
        return {2};
    case qoTargetSamples4:
        return {4};
    case qoTargetSamples4Coverage8:
        return {4, 8};
    case qoTargetSamples8:
        return {8};
    default:
        return {8, 16};
    }
}

TargetBuffer NewBuffer(const TargetDescription& description, std::uint32_t index, GLenum format, GLuint framebuffer) {
    return {format, index, description.width, description.height, description.multisample, framebuffer};
}

/// Unsized, with the window's byte order for its pixels, so that the driver keeps it in that order: the same pixels
/// as the sized format, which a driver may keep in another.
void KeepInWindowOrder(const ColourBuffer& colour) {
    glBindTexture(GL_TEXTURE_2D, colour.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, colour.width, colour.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    Texture::UnitBindings::Forget();
}

void CreateSamples(TargetBuffer& buffer) {
    glGenRenderbuffersEXT(1, &buffer.renderbuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, buffer.renderbuffer);
    System::GLExtensions::Get().driver.AllocateMultisampled(SamplingOf(buffer.multisample), buffer.format, buffer.width,
                                                            buffer.height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
}

/// Registers the texture under the buffer's index, and hands back its object; a private texture has none. `recycled`
/// tells whether the texture was a released target's, and must be cleared.
bool CreateTexture(TargetBuffer& buffer, int levelCount, bool isCube, Texture::Object*& object, bool& recycled) {
    if (buffer.index != TargetBuffer::kPrivate) {
        object = Texture::CreateStorageTexture(buffer.index,
                                               {buffer.format, buffer.width, buffer.height, levelCount, isCube});
        buffer.texture = object != nullptr ? object->GetName() : 0;
        recycled = object != nullptr && object->HasRecycledStorage();
        return object != nullptr;
    }
    if (levelCount == 1 && !isCube) {
        buffer.texture = Texture::TargetStorage::Take({buffer.format, buffer.width, buffer.height});
        recycled = buffer.texture != 0;
        if (recycled) {
            return true;
        }
    }
    glGenTextures(1, &buffer.texture);
    System::DrawContext::Get().statistics.NoteTextureName(buffer.texture);
    if (isCube) {
        qoTextureStorageCreateCube(buffer.texture, buffer.format, buffer.width, buffer.height);
    } else {
        qoTextureStorageCreate2D(buffer.texture, GL_TEXTURE_2D, buffer.format, buffer.width, buffer.height);
    }
    return true;
}

/// GL passes over names that are 0.
void DeleteNames(const TargetBuffer& buffer, std::span<const std::uint32_t> givenAway) {
    glDeleteRenderbuffersEXT(1, &buffer.renderbuffer);
    if (buffer.index == TargetBuffer::kPrivate && std::ranges::find(givenAway, buffer.texture) == givenAway.end()) {
        glDeleteTextures(1, &buffer.texture);
    }
}

void ReleaseTexture(Texture::Object*& texture) {
    if (texture != nullptr) {
        std::exchange(texture, nullptr)->Release();
    }
}

}  // namespace

const ColourBuffer* RenderTarget::GetColourBuffer(std::size_t slot) const {
    return slot < m_uiColourCount ? &m_colours[slot] : nullptr;
}

const ColourBuffer* RenderTarget::FindColourBuffer(std::uint32_t index) const {
    const auto colours = std::span(m_colours).first(m_uiColourCount);
    const auto found = std::ranges::find(colours, index, &ColourBuffer::index);
    return found != colours.end() ? &*found : nullptr;
}

bool RenderTarget::HoldsIndex(std::uint32_t index) const {
    return FindColourBuffer(index) != nullptr || (m_depth && m_depth->index == index);
}

void RenderTarget::SelectFace(CubeFace face) {
    if (m_bCube) {
        m_colours.front().cubeFace = face;
    }
}

System::TargetSet RenderTarget::UseInFrame() {
    // A dropped frame took the clear with it; what this frame draws must not come down on the old pixels.
    if (m_clearFrame && *m_clearFrame < qoDrawGetFrameNumber()) {
        if (qoDrawWasFrameDropped(*m_clearFrame)) {
            ClearRecycled();
        } else {
            m_clearFrame.reset();
        }
    }
    MarkUsed();
    for (Texture::Object* texture : m_colourTextures) {
        if (texture != nullptr) {
            texture->MarkUsed();
        }
    }
    NoteDrawn();
    m_uiVersion = NextVersion();

    System::TargetSet targets = {.colourCount = std::min(m_uiColourCount, System::TargetSet::kMaxColours),
                                 .depth = m_depth};
    std::copy_n(m_colours.begin(), targets.colourCount, targets.colours.begin());
    return targets;
}

void RenderTarget::NoteDrawn() {
    const std::uint64_t frame = qoDrawGetFrameNumber();
    if (frame - m_uiLastDrawnFrame > kSteadyFrames) {
        m_niRecentDraws = 0;
    }
    if (m_niRecentDraws < kSteadyFrames) {
        qoDrawRequireRaster();
        m_niRecentDraws += frame != m_uiLastDrawnFrame ? 1 : 0;
    }
    m_uiLastDrawnFrame = frame;
}

bool RenderTarget::Create(const TargetDescription& description, const DepthBuffer* sharedDepth) {
    m_uiVersion = NextVersion();
    m_niWidth = description.width;
    m_niHeight = description.height;
    m_bCube = description.isCube;
    glGenFramebuffersEXT(1, &m_uiFramebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_uiFramebuffer);

    bool made = true;
    while (made && m_uiColourCount < description.colourCount) {
        made = AddColour(description);
    }
    if (description.colourCount == 0) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (made && sharedDepth != nullptr) {
        m_depth = *sharedDepth;
        m_depth->framebuffer = m_uiFramebuffer;
        AttachDepth();
    } else if (made && description.depthFormat != 0) {
        made = AddDepth(description);
    }
    made = made && glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // The draw thread's and the end thread's contexts may use what this one made only once the driver has done it.
    if (t_creatingDepth > 0) {
        t_createdUnwaited = true;
    } else {
        qoGLWait();
    }
    m_bRegistered = made;
    if (made && !m_clearRecycled.IsEmpty()) {
        ClearRecycled();
    }
    return made;
}

void RenderTarget::NoteRecycled(const TargetBuffer& buffer, GLbitfield buffers) {
    m_clearRecycled.Add({buffer.texture, buffers});
}

// The draw thread clears them after the frames that drew with them before, and before whatever follows here.
void RenderTarget::ClearRecycled() {
    qoDrawAppend(qoDrawNew<ClearStorageCommand>(m_clearRecycled));
    qoDrawRequireRaster();
    m_clearFrame = qoDrawGetFrameNumber();
}

void RenderTarget::GiveStorage(const TargetBuffer& buffer, Texture::Object* texture) {
    if (texture != nullptr) {
        texture->GiveStorageAway();
    } else if (buffer.index == TargetBuffer::kPrivate && buffer.texture != 0 && m_uiGivenCount < m_givenAway.size() &&
               Texture::TargetStorage::Give({buffer.format, buffer.width, buffer.height}, buffer.texture)) {
        m_givenAway[m_uiGivenCount++] = buffer.texture;
    }
}

bool RenderTarget::AddColour(const TargetDescription& description) {
    const std::size_t slot = m_uiColourCount;
    const TargetDescription::Colour& wanted = description.colours[slot];
    ColourBuffer& colour = m_colours[slot];
    colour = {NewBuffer(description, wanted.index, wanted.format, m_uiFramebuffer)};
    colour.attachment = slot;
    colour.mipmapped = description.mipmapped;
    colour.secondSourceAlpha = description.secondSourceAlpha;
    colour.windowRows = description.windowRows && wanted.format == GL_RGBA8 && colour.multisample == 0 &&
                        !colour.mipmapped && !m_bCube && System::GLExtensions::Get().driver.CanPutTopRowFirst();
    const int levelCount =
        colour.mipmapped ? std::bit_width(static_cast<unsigned>(std::min(m_niWidth, m_niHeight))) : 1;
    bool recycled = false;
    if (!CreateTexture(colour, levelCount, m_bCube, m_colourTextures[slot], recycled)) {
        return false;
    }
    if (colour.windowRows) {
        KeepInWindowOrder(colour);
    }
    if (recycled) {
        NoteRecycled(colour, GL_COLOR_BUFFER_BIT);
    }
    ++m_uiColourCount;

    const GLenum attachment = GL_COLOR_ATTACHMENT0_EXT + colour.attachment;
    if (colour.multisample != 0) {
        CreateSamples(colour);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, colour.renderbuffer);
        glGenFramebuffersEXT(1, &colour.resolveFramebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, colour.resolveFramebuffer);
    }
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, m_bCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GL_TEXTURE_2D,
                              colour.texture, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_uiFramebuffer);
    return true;
}

bool RenderTarget::AddDepth(const TargetDescription& description) {
    m_ownDepth = {NewBuffer(description, description.depthIndex, description.depthFormat, m_uiFramebuffer),
                  description.reversedDepth};
    // Samples are never resolved into a depth texture, but one with an index exists all the same.
    const bool needsTexture = m_ownDepth.multisample == 0 || m_ownDepth.index != TargetBuffer::kPrivate;
    bool recycled = false;
    if (needsTexture && !CreateTexture(m_ownDepth, 1, false, m_pDepthTexture, recycled)) {
        return false;
    }
    if (recycled) {
        const GLbitfield stencil = qoGLFormatHasStencil(m_ownDepth.format) ? GL_STENCIL_BUFFER_BIT : 0;
        NoteRecycled(m_ownDepth, GL_DEPTH_BUFFER_BIT | stencil);
    }
    if (m_ownDepth.multisample != 0) {
        CreateSamples(m_ownDepth);
    }
    m_depth = m_ownDepth;
    AttachDepth();
    return true;
}

void RenderTarget::AttachDepth() const {
    const GLenum attachment = qoGLFormatHasStencil(m_depth->format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    if (m_depth->multisample != 0) {
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, m_depth->renderbuffer);
    } else {
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, m_depth->texture, 0);
    }
}

// The storage stays attached, and so alive, for the frames that were recorded with it.
void RenderTarget::ForgetDepth() {
    m_depth.reset();
    ReleaseTexture(m_pDepthTexture);
}

// The storage goes to the next target of its shape; frames recorded before still draw with it, and that target clears
// it after them. A target that failed gives back only what it took, which earlier frames may still draw with.
void RenderTarget::Unregister() {
    const auto give = [this](const TargetBuffer& buffer, Texture::Object* texture) {
        if (m_bRegistered || m_clearRecycled.Holds(buffer.texture)) {
            GiveStorage(buffer, texture);
        }
    };
    if (!m_bCube) {
        for (std::size_t slot = 0; slot < m_uiColourCount; ++slot) {
            if (!m_colours[slot].mipmapped) {
                give(m_colours[slot], m_colourTextures[slot]);
            }
        }
        if (!m_bDepthAttachedElsewhere) {
            give(m_ownDepth, m_pDepthTexture);
        }
    }
    std::ranges::for_each(m_colourTextures, ReleaseTexture);
    ForgetDepth();
}

void RenderTarget::Recycle() {
    const std::span givenAway = std::span(m_givenAway).first(m_uiGivenCount);
    for (const ColourBuffer& colour : std::span(m_colours).first(m_uiColourCount)) {
        System::ForgetJoinedFramebuffersOf(colour.texture);
        DeleteNames(colour, givenAway);
        glDeleteFramebuffersEXT(1, &colour.resolveFramebuffer);
    }
    DeleteNames(m_ownDepth, givenAway);
    glDeleteFramebuffersEXT(1, &m_uiFramebuffer);
    qoGLWait();
    Manager::GiveBack(this);
}

}  // namespace QO

void qoRenderTextureBeginCreating() {
    ++QO::t_creatingDepth;
}

void qoRenderTextureEndCreating() {
    if (QO::t_creatingDepth > 0 && --QO::t_creatingDepth == 0 && std::exchange(QO::t_createdUnwaited, false)) {
        qoGLWait();
    }
}
