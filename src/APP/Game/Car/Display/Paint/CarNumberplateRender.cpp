/*
 * Renders a number plate in up to three steps: the team name onto a sticker, then the plate's
 * colour texture, then its specular one. The sticker must come first because the colour step draws
 * it into the plate's texture, above the plate itself. Each step opens its own target and reports
 * failure by returning false, which is logged without stopping the later steps.
 */
#include "APP/Game/Car/Display/Paint/CarNumberplateRender.h"

#include "APP/Game/Car/Display/Paint/PaintTarget.h"
#include "APP/Game/Car/Display/Setup/CarLook.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "engine/Texture/Texture.h"

namespace {

using Sys::kLogError;
using Sys::kLogWarning;
using Sys::Printf;

constexpr int kStickerWidth = 256;
constexpr int kStickerHeight = 128;
// The plate lies below the sticker in the same texture, so the two together take 256 rows.
constexpr int kPlateHeight = 128;
constexpr int kBaseLineDrop = 15;  ///< Pixels below the middle of the sticker's lower half.

constexpr qoColor kWhite = {1, 1, 1, 1};
constexpr qoColor kClearWhite = {1, 1, 1, 0};  ///< So that filtering gives the letters no dark rim.
constexpr qoColor kStickerFinish = {0.6784f, 0.6784f, 0, 1};

// The flag is a bit of the index, so it must be tested before the index is used as a texture. A
// target of 0 has the bit clear and counts as a sticker.
bool HasSticker(const CarPlatePass& pass) {
    return (pass.stickerTarget & CarPlatePass::kNoSticker) == 0;
}

// Must run before the name is measured or printed, as both use the selected font. A font outside
// the team range is replaced by the first team font, so the sticker still gets its text.
void SelectTeamFont(int font) {
    if (font < Sys::Font::k30x30Team || font >= Sys::Font::k30x30Team + kTeamFontCount) {
        Printf(kLogWarning, "CarNumberplateRender(): iFontType=%d is not team font type..\n", font);
        font = Sys::Font::k30x30Team;
    }
    Sys::Font::SetFont(font);
    Sys::Font::SetDrawMode(qoBlendAlpha);
    Sys::Font::SetCharCode(Sys::Font::kUtf8);
    // The identity keeps a matrix set for earlier text from moving the letters.
    Sys::Font::SetMatrix(qoMatrix::Identity());
}

bool teamStickerRender(std::uint32_t index, const char* teamName) {
    PaintTarget target(index);
    if (!target.Exists()) {
        Printf(kLogWarning, "teamStickerRender() failed qoTextureGetSize() index[0x%08x]\n", index);
        return false;
    }
    if (!target.Begin(kClearWhite)) {
        Printf(kLogWarning, "teamStickerRender() failed qoRenderTextureBegin() index[0x%08x]\n", index);
        return false;
    }
    const Sys::Font::TextRect rect = Sys::Font::GetTextRect(teamName);
    Sys::Font::SetColor(kWhite);
    // Centres the text: 100 pixels of it on a 256 wide sticker start at 128 - 50 = 78, and text
    // wider than the sticker starts left of its edge. At a height of 128 the vertical position is
    // 128 - 32 + 15 = 111.
    Sys::Font::SetPos(static_cast<int>(target.GetWidth() * 0.5f - (rect.right - rect.left) * 0.5f),
                      target.GetHeight() - target.GetHeight() / 4 + kBaseLineDrop);
    Sys::Font::Print(teamName);
    return true;
}

/// A sticker of the wrong size is used all the same.
bool CheckSticker(std::uint32_t index) {
    int width = 0;
    int height = 0;
    if (qoTextureGetSize(index, &width, &height) == 0) {
        Printf(kLogWarning, "numberBlendPass() failed qoTextureGetSize() TeamIndex[%d:0x%08x]\n", index, index);
        return false;
    }
    // Only logged, since numberBlendPass() gives the sprite the expected size whatever the
    // texture's own.
    if (width != kStickerWidth || height != kStickerHeight) {
        Printf(kLogWarning, "numberBlendPass() team sticker renderTexture size faild...width[ %d ], height[ %d ]\n",
               width, height);
    }
    return true;
}

bool BeginPlate(PaintTarget& target, std::uint32_t index, const CarPlatePass& pass, const qoColor& clearColor) {
    // A plate that should have a sticker whose texture is missing is not begun at all, and this
    // holds for the specular pass too.
    if (HasSticker(pass) && !CheckSticker(pass.stickerTarget)) {
        return false;
    }
    if (!target.Begin(clearColor)) {
        Printf(kLogWarning, "numberBlendPass() failed qoRenderTextureBegin() index[%d:0x%08x]\n", index, index);
        return false;
    }
    return true;
}

void DrawPlate(const PaintTarget& target, const CarPlatePass& pass, int program) {
    qoSprite sprite = target.MakeSprite(pass.place, program);
    // Starts where the sticker's 128 rows end, so neither covers the other.
    sprite.position.y = kStickerHeight;
    sprite.height = kPlateHeight;
    qoDrawSprite(&sprite);
}

bool numberBlendPass(const CarPlatePass& pass) {
    const std::uint32_t index = pass.colorTarget;
    PaintTarget target(index);
    if (!target.Exists()) {
        Printf(kLogWarning, "numberBlendPass() failed qoTextureGetSize() ColorIndex[%d:0x%08x]\n", index, index);
        return false;
    }
    if (!BeginPlate(target, index, pass, kClearWhite)) {
        return false;
    }
    Sys::Shader::SendCarCarNumberColorBlend({.number = pass.number, .place = pass.place, .frame = pass.frame});
    // Without a sticker, the rows above the plate stay at the clear colour.
    if (HasSticker(pass)) {
        qoSprite sticker = target.MakeSprite(pass.stickerTarget);
        sticker.width = kStickerWidth;
        sticker.height = kStickerHeight;
        sticker.flags |= qoBlendAlpha;
        qoDrawSprite(&sticker);
    }
    DrawPlate(target, pass, Sys::Shader::kCarNumberColorBlend);
    return true;
}

// No sticker is drawn here: the clear colour is its finish, and stays wherever the plate's sprite
// does not reach.
bool specularBlendPass(const CarPlatePass& pass) {
    const std::uint32_t index = pass.specularTarget;
    PaintTarget target(index);
    if (!target.Exists()) {
        Printf(kLogWarning, "specularBlendPass() failed qoTextureGetSize() index[%d:0x%08x]\n", index, index);
        return false;
    }
    if (!BeginPlate(target, index, pass, kStickerFinish)) {
        return false;
    }
    // Each layer's specular texture follows its colour one: a number of 40 is read at 41. The
    // colour textures of place and frame serve as their masks.
    Sys::Shader::SendCarCarNumberSpecularBlend({.number = pass.number + 1,
                                                .place = pass.place + 1,
                                                .frame = pass.frame + 1,
                                                .placeMask = pass.place,
                                                .frameMask = pass.frame});
    DrawPlate(target, pass, Sys::Shader::kCarNumberSpecularBlend);
    return true;
}

}  // namespace

// The name and font matter only when there is a sticker. If its text fails, the plate is still
// tried, and needs only that the sticker's texture exists.
void CarNumberplateRender(const CarPlatePass& pass, const char* teamName, int font) {
    if (HasSticker(pass)) {
        SelectTeamFont(font);
        if (!teamStickerRender(pass.stickerTarget, teamName)) {
            Printf(kLogError, "CarNumberplateRender(): teamStickerRender color faild...\n");
        }
    }
    if (!numberBlendPass(pass)) {
        Printf(kLogWarning, "CarNumberplateRender(): colorBlendPass faild...\n");
    }
    if (!specularBlendPass(pass)) {
        Printf(kLogError, "CarNumberplateRender(): specularBlendPass faild...\n");
    }
}
