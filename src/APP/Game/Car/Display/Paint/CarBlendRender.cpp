/*
 * Turns each request for paint, plate or neon into a callback in the renderer's car texture
 * packet, with its parameters copied in. When the callback runs, each blend pass opens its target,
 * sends the shader its textures and draws one sprite over it; a target that is missing or can't be
 * begun is logged and its pass skipped. The setters also remember their last textures, from which
 * the developers' view picks one to show.
 */
#include "APP/Game/Car/Display/Paint/CarBlendRender.h"

#include "APP/Game/Car/Display/Paint/CarNumberplateRender.h"
#include "APP/Game/Car/Display/Paint/PaintTarget.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "common/Text.h"
#include "engine/Texture/Texture.h"

namespace {

using Sys::kLogError;
using Sys::Printf;
using Sys::Shader::CarBlock;

// Offsets from a source's first texture: a source of 100 has its colour at 100, specular at 101
// and mask at 102.
enum SourceTexture : std::uint32_t { kSourceColor, kSourceSpecular, kSourceMask };

constexpr std::size_t kMaxTeamNameBytes = 31;
constexpr qoColor kClear = {};

template <class Callback>
bool Queue(const Callback& callback) {
    // False when there is no renderer; otherwise the answer is the packet's.
    Sys::Render* const render = Sys::Render::GetInstance();
    return render != nullptr && render->GetCarTexPacket().Push(callback);
}

/// The failures of one pass, each given the target's index twice.
struct PassTexts {
    const char* noTexture;
    const char* notBegun;
};

constexpr PassTexts kColorBlendTexts = {"colorBlendPass() failed qoTextureGetSize() index[%d:0x%08x]\n",
                                        "colorBlendPass() failed qoRenderTextureBegin() index[%d:0x%08x]\n"};
constexpr PassTexts kSpecularBlendTexts = {"specularBlendPass() failed qoTextureGetSize() index[%d:0x%08x]\n",
                                           "specularBlendPass() failed qoRenderTextureBegin() index[%d:0x%08x]\n"};

// A pass must not draw unless this returns true. The target is cleared to transparent black, so
// nothing of an earlier paint shows through.
bool Begin(PaintTarget& target, std::uint32_t index, const PassTexts& texts) {
    if (!target.Exists()) {
        Printf(kLogError, texts.noTexture, index, index);
        return false;
    }
    if (!target.Begin(kClear)) {
        Printf(kLogError, texts.notBegun, index, index);
        return false;
    }
    return true;
}

void colorBlendPass(const CarPaintPass& pass, const CarBlock& paint) {
    PaintTarget target(pass.colorTarget);
    if (!target.Exists()) {
        Printf(kLogError, "colorBlendPass() failed qoTextureGetSize() index[%d:0x%08x] WxH[ %d %d ]\n",
               pass.colorTarget, pass.colorTarget, target.GetWidth(), target.GetHeight());
        return;
    }
    if (!Begin(target, pass.colorTarget, kColorBlendTexts)) {
        return;
    }
    Sys::Shader::SendCarCarColorBlend({.decal = pass.source + kSourceColor,
                                       .colorMask = pass.source + kSourceMask,
                                       .vinyl = pass.vinylSource + kSourceColor,
                                       .vinylMask = pass.vinylSource + kSourceMask,
                                       .vinylColor1 = paint.vinylColor1,
                                       .vinylColor2 = paint.vinylColor2,
                                       .bodyColor1 = paint.bodyColor1,
                                       .bodyColor2 = paint.bodyColor2});
    qoSprite sprite = target.MakeSprite(pass.source, Sys::Shader::kCarColorBlend);
    // The first body colour goes to the program twice: in the block above and as the sprite's
    // colour.
    sprite.color = {paint.bodyColor1.x, paint.bodyColor1.y, paint.bodyColor1.z, paint.bodyColor1.w};
    qoDrawSprite(&sprite);
}

// Uses the same source and vinyl as the colour pass, but reads their specular textures, one after
// the colour ones.
void specularBlendPass(const CarPaintPass& pass) {
    PaintTarget target(pass.specularTarget);
    if (!Begin(target, pass.specularTarget, kSpecularBlendTexts)) {
        return;
    }
    Sys::Shader::CarPaintParam param;
    param.decal = pass.source + kSourceSpecular;
    param.colorMask = pass.source + kSourceMask;
    param.vinyl = pass.vinylSource + kSourceSpecular;
    param.vinylMask = pass.vinylSource + kSourceColor;  // Its alpha is the vinyl's shape.
    Sys::Shader::SendCarCarSpecularBlend(param);
    const qoSprite sprite = target.MakeSprite(pass.source, Sys::Shader::kCarSpecularBlend);
    qoDrawSprite(&sprite);
}

// The neon has a single target and no specular pass. Its colour travels only as the sprite's
// colour, with an alpha of 1.
void neonBlendPass(std::uint32_t index, std::uint32_t source, const qoVector3& color) {
    PaintTarget target(index);
    if (!Begin(target, index, kColorBlendTexts)) {
        return;
    }
    Sys::Shader::SendCarCarNeonColorBlend({.decal = source});
    qoSprite sprite = target.MakeSprite(source, Sys::Shader::kCarNeonColorBlend);
    sprite.color = {color.x, color.y, color.z, 1.0f};
    qoDrawSprite(&sprite);
}

// Both passes share one callback, so they are queued together or not at all. The specular pass
// runs even when the colour pass gave up.
bool QueuePaint(const CarPaintPass& pass, const CarBlock& paint) {
    return Queue([pass, paint] {
        colorBlendPass(pass, paint);
        specularBlendPass(pass);
    });
}

}  // namespace

// The pass is remembered before it is queued, so the view shows these textures even when the
// answer is false.
bool CarBlendRender::setBodyPass(const CarPaintPass& pass, const CarBlock& paint) {
    m_body = pass;
    return QueuePaint(pass, paint);
}

bool CarBlendRender::setBonnetPass(const CarPaintPass& pass, const CarBlock& paint) {
    m_bonnet = pass;
    return QueuePaint(pass, paint);
}

bool CarBlendRender::setPlatePass(const CarPlatePass& pass, std::string_view teamName, int font) {
    m_plate = pass;
    // One byte more than the longest name, and zeroed, because string_view::copy writes no
    // terminator. A name of 31 bytes still ends in a zero.
    std::array<char, kMaxTeamNameBytes + 1> text = {};
    common::CutUtf8(teamName, kMaxTeamNameBytes).copy(text.data(), kMaxTeamNameBytes);
    // The callback holds the array itself, since the caller's name may be gone by the time it
    // runs.
    return Queue([pass, text, font] { CarNumberplateRender(pass, text.data(), font); });
}

bool CarBlendRender::setNeonPass(std::uint32_t target, std::uint32_t source, const qoVector3& color) {
    m_uiNeonTarget = target;
    m_uiNeonSource = source;
    return Queue([target, source, color] { neonBlendPass(target, source, color); });
}

void CarBlendRender::DrawBlendRTCallbackEntry(int kind, float x, float y, int scene) const {
    constexpr float kShownSize = 256.0f;
    constexpr float kDepth = 200.0f;
    // The kind indexes the table below, so anything outside it must stop here.
    if (kind < 0 || kind >= kDisplayKindCount) {
        Printf(Sys::kLogWarning, "CarBlendRender::DrawBlendRTCallbackEntry() unknown disp type[ %d ]\n", kind);
        return;
    }
    // In the order of DisplayKind: a kind added there needs its texture at the same place here.
    const std::uint32_t textures[kDisplayKindCount] = {
        m_body.colorTarget,   m_body.specularTarget,   m_body.source,   m_body.vinylSource,
        m_bonnet.colorTarget, m_bonnet.specularTarget, m_bonnet.source, m_bonnet.vinylSource,
        m_plate.colorTarget,  m_plate.specularTarget,  m_plate.number,  m_plate.place,
        m_plate.frame,        m_plate.stickerTarget,   m_uiNeonTarget,  m_uiNeonSource,
    };
    // Each texture is shown whole in the same square, whatever its size; one not made yet, or released, is not shown.
    int width = 0;
    int height = 0;
    // Checked now and not when the callback runs. The sizes found here also divide the shown size
    // below.
    if (qoTextureGetSize(textures[kind], &width, &height) == 0) {
        return;
    }

    qoSprite sprite;
    sprite.position = {x, y, kDepth};
    sprite.width = static_cast<float>(width);
    sprite.height = static_cast<float>(height);
    // A texture of 512 by 128 gets scales of 0.5 and 2, which make both sides 256.
    sprite.scaleX = kShownSize / sprite.width;
    sprite.scaleY = kShownSize / sprite.height;
    sprite.flags = qoBlendAlpha | qoBlendAlpha << qoSpriteAlphaBlendShift | qoSpriteUseColor | qoSpriteLinearFilter |
                   qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList;
    sprite.texture = textures[kind];
    Sys::Render::PushDrawCallback(scene, [sprite] {
        const qoMatrixScope scope;
        // With the identity, x and y place the sprite directly, whatever matrix the scene had
        // left.
        qoMatrixIdentity();
        qoDrawSprite(&sprite);
    });
}
