#include "APP/System/Render/Sprite.h"

#include <cmath>

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "engine/Math/Matrix.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/Texture.h"

namespace Sys::Util {

void SpriteParam::Init() {
    constexpr float kDepth = 11.0f;
    constexpr float kSize = 128.0f;
    static_cast<qoSprite&>(*this) = {.position = {0.0f, 0.0f, kDepth}, .width = kSize, .height = kSize};
}

void SysSpriteDraw(const qoSprite& sprite, int scene) {
    Render::PushDrawCallback(scene, [sprite] {
        const qoMatrixScope scope;
        qoDrawSprite(&sprite);
    });
}

bool IsInWindowRows(std::uint32_t texture) {
    QO::ColourBuffer colour;
    return qoRenderTextureCopyColorDescription(&colour, texture, 0) && colour.windowRows;
}

void SysTextureDrawScreen(std::uint32_t texture, int scene, bool flip, bool blend) {
    if (IsInWindowRows(texture)) {
        flip = !flip;
    }
    int width = 0;
    int height = 0;
    if (qoTextureGetSize(texture, &width, &height) == 0) {
        Printf(kLogWarning, "TextureInfo is not found 0x%x\n", texture);
        return;
    }
    const Render* const render = Render::GetInstance();
    if (render == nullptr) {
        return;
    }

    SpriteParam sprite;
    sprite.texture = texture;
    sprite.width = width;
    sprite.height = height;
    sprite.scaleX = render->GetWidth() / sprite.width;
    sprite.scaleY = render->GetHeight() / sprite.height;
    if (flip) {
        sprite.scaleY = -sprite.scaleY;
        sprite.position.y = render->GetHeight();
    }
    // At the screen's own size every pixel's centre lies on its texel's centre, where the linear filter gives the
    // texel as it is: there the nearest filter gives the same pixels for a quarter of the texel reads.
    const bool texelPerPixel = std::abs(sprite.scaleX) == 1.0f && std::abs(sprite.scaleY) == 1.0f;
    sprite.flags = texelPerPixel ? 0 : qoSpriteLinearFilter;
    if (blend) {
        sprite.flags |= qoBlendAlpha | qoSpriteNoDepthWrite | qoSpriteMiddleList;
    }
    SysSpriteDraw(sprite, scene);
}

}  // namespace Sys::Util
