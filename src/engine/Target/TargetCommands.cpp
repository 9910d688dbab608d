#include "engine/Target/TargetCommands.h"

#include <algorithm>
#include <span>

#include "engine/Core/Print.h"
#include "engine/Display/GLContext.h"
#include "engine/Draw/Draw.h"
#include "engine/Texture/GLFormat.h"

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

}  // namespace

void BindTargetCommand::Execute() {
    TargetState::Get().SetTargets(m_targets);
}

void FinishTargetCommand::Execute() {
    TargetState::Get().EndTarget();
    TargetState::Get().Restore();
}

void CopyColourCommand::Execute() {
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &drawn);
    GLint view[4] = {};
    glGetIntegerv(GL_VIEWPORT, view);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_source.framebuffer);
    glBlitFramebufferEXT(0, 0, m_source.width, m_source.height, view[0], view[1], view[0] + view[2], view[1] + view[3],
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(drawn));
}

void ClearCommand::Execute() {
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
    glClear(mask);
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
