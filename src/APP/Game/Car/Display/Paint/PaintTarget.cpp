/*
 * Directs drawing into a render texture and builds sprites of its size. The constructor only asks
 * for that size; the target is opened by Begin and closed by the destructor, so a pass keeps the
 * object alive until its last draw.
 */
#include "APP/Game/Car/Display/Paint/PaintTarget.h"

#include "APP/Shader/Shader.h"
#include "engine/Draw/Draw.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/Texture.h"

namespace {

constexpr float kSpriteDepth = 100.0f;

}  // namespace

PaintTarget::PaintTarget(std::uint32_t index) : m_uiIndex(index) {
    m_bExists = qoTextureGetSize(index, &m_niWidth, &m_niHeight) != 0;
}

PaintTarget::~PaintTarget() {
    // A Begin that failed has opened nothing to close. After one that succeeded, the drawing ends
    // before the target, the reverse of the order in which they began.
    if (m_bBegun) {
        qoDrawEnd();
        qoRenderTextureEnd();
    }
}

bool PaintTarget::Begin(const qoColor& clearColor) {
    // A car's paint is drawn once and read by every picture of the car after it.
    m_bBegun = qoRenderTextureBeginKept(m_uiIndex);
    if (m_bBegun) {
        qoDrawSetViewport(0.0f, 0.0f, m_niWidth, m_niHeight, 0.0f, 1.0f);
        qoDrawBegin();
        qoDrawSetClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        qoDrawClear(qoClearColor);
        qoMatrixIdentity();
    }
    return m_bBegun;
}

qoSprite PaintTarget::MakeSprite(std::uint32_t texture) const {
    qoSprite sprite;
    sprite.position.z = kSpriteDepth;
    sprite.width = m_niWidth;
    sprite.height = m_niHeight;
    // The sprite is the whole picture, so it neither tests nor writes depth.
    sprite.flags = qoSpriteUseColor | qoSpriteNoDepthWrite | qoSpriteNoDepthTest;
    sprite.texture = texture;
    return sprite;
}

qoSprite PaintTarget::MakeSprite(std::uint32_t texture, int program) const {
    qoSprite sprite = MakeSprite(texture);
    sprite.flags |= qoSpriteOwnProgram;
    sprite.program = Sys::Shader::GetGlobalIdx(program);
    return sprite;
}
