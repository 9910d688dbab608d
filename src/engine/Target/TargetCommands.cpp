#include "engine/Target/TargetCommands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "engine/Core/Print.h"
#include "engine/Display/DriverScenes.h"
#include "engine/Display/GLContext.h"
#include "engine/Draw/Draw.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/UnitBindings.h"

namespace QO {
namespace {

using System::TargetState;

float Saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

std::size_t BytesPerPixel(GLenum format) {
    // The unsized GL_RGB has no entry of its own, and travels as 5-6-5 words.
    return format == GL_RGB ? sizeof(std::uint16_t) : qoGLFormatBytesPerPixel(format);
}

GLenum AttachmentFor(GLbitfield buffers) {
    if ((buffers & GL_COLOR_BUFFER_BIT) != 0) {
        return GL_COLOR_ATTACHMENT0_EXT;
    }
    return (buffers & GL_STENCIL_BUFFER_BIT) != 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT_EXT;
}

constexpr GLbitfield kDepthAndStencil = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

/// The software rasteriser keeps the window's rows from the top down and a texture's from the bottom up, so a copy from
/// a texture to the window turns the rows over and goes through its shading: some 5 ms of raster CPU for a picture of
/// 1360 x 768. From a texture in the window's own byte order that holds the picture upside down, a copy that turns the
/// rows over once more is a plain copy of memory. Such a twin is made of a picture the first time that it is copied
/// after it was drawn, and kept while the picture stays the same, as a backdrop does. Any driver gives the same pixels
/// both ways. Each thread that copies keeps its own, in its own context: at most kMostTwins, of about 4 MB each.
class Twins {
public:
    /// The framebuffer of the twin of the source at that version, made or brought up to date; 0 when there is none.
    /// The source is bound for reading; what is bound for drawing, and the texture bindings, are left changed.
    GLuint Find(const ColourBuffer& source, std::uint64_t version) {
        ++m_uiCopies;
        Twin* twin = std::ranges::find_if(m_twins, [&](const Twin& each) { return each.source == source.framebuffer; });
        if (twin == m_twins.end()) {
            twin = std::ranges::min_element(m_twins, {}, &Twin::lastCopy);
            twin->source = source.framebuffer;
            twin->version = 0;
        }
        twin->lastCopy = m_uiCopies;
        if (twin->version == version && twin->width == source.width && twin->height == source.height) {
            return twin->framebuffer;
        }
        if ((twin->width != source.width || twin->height != source.height) && !Make(*twin, source)) {
            return 0;
        }
        glDisable(GL_SCISSOR_TEST);
        System::DriverScenes::NoteTargetChange();
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, twin->framebuffer);
        glBlitFramebufferEXT(0, 0, source.width, source.height, 0, source.height, source.width, 0, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
        twin->version = version;
        return twin->framebuffer;
    }

private:
    static constexpr std::size_t kMostTwins = 2;

    struct Twin {
        GLuint source = 0;  ///< The framebuffer of the picture.
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        GLuint texture = 0;
        GLuint framebuffer = 0;
        std::uint64_t lastCopy = 0;
    };

    static bool Make(Twin& twin, const ColourBuffer& source) {
        if (twin.texture == 0) {
            glGenTextures(1, &twin.texture);
            glGenFramebuffersEXT(1, &twin.framebuffer);
        }
        // Unsized, with the window's byte order for its pixels, so that the driver keeps it in that order.
        glBindTexture(GL_TEXTURE_2D, twin.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, source.width, source.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        Texture::UnitBindings::Forget();
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, twin.framebuffer);
        glFramebufferTexture2DEXT(GL_DRAW_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, twin.texture, 0);
        const bool complete = glCheckFramebufferStatusEXT(GL_DRAW_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        twin.width = complete ? source.width : 0;
        twin.height = complete ? source.height : 0;
        return complete;
    }

    std::array<Twin, kMostTwins> m_twins;
    std::uint64_t m_uiCopies = 0;
};

thread_local Twins t_twins;

/// What the clears of the screen's depth and stencil that were left out would have written. Draw thread.
struct OwedClear {
    GLbitfield buffers = 0;
    GLdouble depth = 1.0;
    GLint stencil = 0;
};

OwedClear g_owed;

/// Each frame that needs one has its own, which lives as long as the frame's commands and longer.
std::array<PayOwedClearCommand, 8> g_payments;
std::size_t g_uiNextPayment = 0;

/// Whether a clear of these buffers of the bound target, as the state stands, would set every pixel of them.
bool ClearsWhole(GLbitfield buffers) {
    const std::optional<DepthBuffer> depth = TargetState::Get().GetDepthTarget();
    if (!depth) {
        return false;
    }
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        if (box[0] > 0 || box[1] > 0 || box[0] + box[2] < depth->width || box[1] + box[3] < depth->height) {
            return false;
        }
    }
    if ((buffers & GL_DEPTH_BUFFER_BIT) != 0) {
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        if (writes == GL_FALSE) {
            return false;
        }
    }
    if ((buffers & GL_STENCIL_BUFFER_BIT) != 0) {
        constexpr GLint kStencilBits = 0xFF;
        GLint writes = 0;
        glGetIntegerv(GL_STENCIL_WRITEMASK, &writes);
        if ((writes & kStencilBits) != kStencilBits) {
            return false;
        }
    }
    return true;
}

/// The screen is bound.
void PayOwed() {
    if (g_owed.buffers == 0) {
        return;
    }
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glClearDepth(g_owed.depth);
    glClearStencil(g_owed.stencil);
    glClear(g_owed.buffers);
    glPopAttrib();
    g_owed = {};
}

}  // namespace

void BindTargetCommand::Execute() {
    if (m_bAfterQueue) {
        qoGLWaitForQueue();
    }
    TargetState::Get().SetTargets(m_targets);
}

void FinishTargetCommand::Execute() {
    TargetState::Get().EndTarget();
    TargetState::Get().Restore();
}

void CopyColourCommand::Execute() {
    // The copy is drawn as a scene of its own, and so is its twin's.
    System::DriverScenes::NoteTargetChange();
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &drawn);
    GLint view[4] = {};
    glGetIntegerv(GL_VIEWPORT, view);
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &read);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_source.framebuffer);
    // Through the twin only where that copies the same pixels: the whole picture onto as many of the window's, all of
    // them inside the scissor.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const bool inside = !scissored || (box[0] <= view[0] && box[1] <= view[1] && box[0] + box[2] >= view[0] + view[2] &&
                                       box[1] + box[3] >= view[1] + view[3]);
    const bool whole = drawn == 0 && inside && view[2] == m_source.width && view[3] == m_source.height;
    if (m_source.windowRows) {
        // Already in the window's rows: turned over once more, the whole picture onto the window is a plain copy.
        glBlitFramebufferEXT(0, 0, m_source.width, m_source.height, view[0], view[1] + view[3], view[0] + view[2],
                             view[1], GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(read));
        return;
    }
    const GLuint twin = whole ? t_twins.Find(m_source, m_uiVersion) : 0;
    if (twin != 0) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, twin);
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
        glBlitFramebufferEXT(0, 0, m_source.width, m_source.height, view[0], view[1] + view[3], view[0] + view[2],
                             view[1], GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (scissored) {
            glEnable(GL_SCISSOR_TEST);
        }
    } else {
        if (whole) {
            // A twin that could not be made leaves its own framebuffer bound for drawing.
            glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(drawn));
        }
        glBlitFramebufferEXT(0, 0, m_source.width, m_source.height, view[0], view[1], view[0] + view[2],
                             view[1] + view[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(read));
}

void ClearCommand::Execute() {
    const System::JoinedFramebuffer targets(m_pJoined);
    const auto has = [&](qoClearFlag flag) { return (m_uiFlags & flag) != 0; };
    GLbitfield mask = 0;
    if (has(qoClearColor)) {
        const qoColor& colour = m_values.colour;
        glClearColor(Saturate(colour.r), Saturate(colour.g), Saturate(colour.b), Saturate(colour.a));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (TargetState::Get().GetDepthFormat() != 0) {
        if (has(qoClearDepth)) {
            glClearDepth(Saturate(m_values.depth));
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        mask |= has(qoClearStencil) ? GL_STENCIL_BUFFER_BIT : 0;
        mask |= has(qoClearAccumulation) ? GL_ACCUM_BUFFER_BIT : 0;
    }
    mask = ClearDepth(mask);
    if (mask != 0) {
        glClear(mask);
    }
}

std::uint32_t ClearCommand::GetBufferUse() const {
    return (m_uiFlags & (qoClearDepth | qoClearStencil)) != 0 ? qoClearsDepth : qoUsesNoDepth;
}

// Answers what is left to clear at once. A clear that is needed settles what is owed first, unless it overwrites all
// of that whole.
GLbitfield ClearCommand::ClearDepth(GLbitfield mask) const {
    const GLbitfield buffers = mask & kDepthAndStencil;
    if (!m_bOnScreen || buffers == 0) {
        return mask;
    }
    const bool whole = ClearsWhole(buffers);
    if (!m_bNeeded && whole) {
        if ((buffers & GL_DEPTH_BUFFER_BIT) != 0) {
            g_owed.depth = Saturate(m_values.depth);
        }
        if ((buffers & GL_STENCIL_BUFFER_BIT) != 0) {
            glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &g_owed.stencil);
        }
        g_owed.buffers |= buffers;
        return mask & ~buffers;
    }
    if (whole && (g_owed.buffers & ~buffers) == 0) {
        g_owed = {};
    } else {
        PayOwed();
    }
    return mask;
}

void PayOwedClearCommand::Execute() {
    PayOwed();
}

qoDrawCommand* PlanScreenClears(qoDrawCommand* first) {
    constexpr std::size_t kMaxUnneeded = 16;
    std::array<ClearCommand*, kMaxUnneeded> unneeded = {};
    std::size_t unneededCount = 0;
    bool onScreen = true;
    bool cleared = false;
    bool usedBeforeClear = false;
    for (qoDrawCommand* command = first; command != nullptr; command = command->GetNext()) {
        const std::uint32_t use = command->GetBufferUse();
        if ((use & qoBindsRenderTexture) != 0) {
            onScreen = false;
        } else if ((use & qoBindsScreen) != 0) {
            onScreen = true;
        } else if (!onScreen) {
            continue;
        } else if ((use & qoClearsDepth) != 0) {
            auto* const clear = static_cast<ClearCommand*>(command);
            clear->PlanOnScreen(true);
            cleared = true;
            if (unneededCount < kMaxUnneeded) {
                unneeded[unneededCount++] = clear;
            }
        } else if ((use & qoUsesDepthAndStencil) != 0) {
            usedBeforeClear = usedBeforeClear || !cleared;
            unneededCount = 0;
        }
    }
    for (ClearCommand* clear : std::span(unneeded).first(unneededCount)) {
        clear->PlanOnScreen(false);
    }

    if (!usedBeforeClear) {
        return first;
    }
    PayOwedClearCommand& payment = g_payments[g_uiNextPayment++ % g_payments.size()];
    payment.SetNext(first);
    return &payment;
}

void ClearStorageCommand::Add(const Texture& texture) {
    if (m_uiCount < kMaxTextures) {
        m_textures[m_uiCount++] = texture;
    }
}

bool ClearStorageCommand::Holds(GLuint name) const {
    const auto textures = std::span(m_textures).first(m_uiCount);
    return name != 0 && std::ranges::find(textures, name, &Texture::name) != textures.end();
}

void ClearStorageCommand::Execute() {
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &drawn);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_SCISSOR_BIT);
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(0.0);
    glClearStencil(0);
    for (const Texture& texture : std::span(m_textures).first(m_uiCount)) {
        const bool colour = (texture.buffers & GL_COLOR_BUFFER_BIT) != 0;
        const GLenum attachment = AttachmentFor(texture.buffers);
        glDrawBuffer(colour ? GL_COLOR_ATTACHMENT0_EXT : GL_NONE);
        // The fence put in after the texture's last draw came before this clear, so it no longer answers for it.
        QO::Texture::UnitBindings::NoteDrawnBeside(texture.name);
        // Each is a scene of its own.
        System::DriverScenes::NoteTargetChange();
        glFramebufferTexture2DEXT(GL_DRAW_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, texture.name, 0);
        glClear(texture.buffers);
        glFramebufferTexture2DEXT(GL_DRAW_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, 0, 0);
    }
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(drawn));
    glDeleteFramebuffersEXT(1, &framebuffer);
    glPopAttrib();
}

void ReadBackCommand::Execute() {
    const TargetState& targets = TargetState::Get();
    if (m_uiSelector >= qoReadDepth) {
        if (const auto depth = targets.GetDepthTarget()) {
            ReadDepth(*depth);
        }
    } else if (const auto colour = targets.GetColourTarget(m_uiSelector)) {
        ReadColour(*colour);
    }
}

void ReadBackCommand::ReadColour(const ColourBuffer& colour) const {
    if (colour.multisample != 0) {
        System::Resolve(colour);
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, colour.resolveFramebuffer);
    }
    glReadBuffer(colour.framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT + colour.attachment);
    Read(colour, colour.format == GL_RGB8 ? GL_RGBA8 : colour.format);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, colour.framebuffer);
}

void ReadBackCommand::ReadDepth(const DepthBuffer& depth) const {
    if (depth.multisample != 0) {
        qoLog(qoLogLevel::Error, "qoDrawReadPixels: a multisampled depth buffer cannot be read\n");
        return;
    }
    Read(depth, depth.format == GL_DEPTH_COMPONENT24 ? GL_DEPTH_COMPONENT32 : depth.format);
}

void ReadBackCommand::Read(const TargetBuffer& buffer, GLenum format) const {
    const std::size_t size = BytesPerPixel(format) * buffer.width * buffer.height;
    if (size > m_uiSize) {
        qoLog(qoLogLevel::Error, "qoDrawReadPixels: %zu bytes do not fit into %zu\n", size, m_uiSize);
        return;
    }
    glReadPixels(0, 0, buffer.width, buffer.height, qoGLFormatUploadFormat(format), qoGLFormatUploadType(format),
                 m_pDestination);
    qoGLWait();
}

}  // namespace QO
