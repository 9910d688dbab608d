// Composes a car's paint, plate and neon into its render textures. The passes are queued, and run at the end of the
// frame before any scene is drawn. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "APP/Shader/Params.h"

/// Textures are global indices. A source is the first of three: colour, specular and mask.
struct CarPaintPass {
    std::uint32_t colorTarget = 0;
    std::uint32_t specularTarget = 0;
    std::uint32_t source = 0;
    std::uint32_t vinylSource = 0;
};

/// A layer is the first of two: colour and specular.
struct CarPlatePass {
    static constexpr std::uint32_t kNoSticker = 0x80000000;  ///< A bit of the sticker's target.

    std::uint32_t colorTarget = 0;
    std::uint32_t specularTarget = 0;
    std::uint32_t number = 0;
    std::uint32_t place = 0;
    std::uint32_t frame = 0;
    std::uint32_t stickerTarget = 0;
};

class CarBlendRender {
public:
    /// The textures that the developers' view can show.
    enum DisplayKind : int {
        eTYPE_VINYL_BLEND_COLOR,
        eTYPE_VINYL_BLEND_SPECREF,
        eTYPE_VINYL_SRC_BODY,
        eTYPE_VINYL_SRC_VINYL,
        eTYPE_BONNET_BLEND_COLOR,
        eTYPE_BONNET_BLEND_SPECREF,
        eTYPE_BONNET_SRC_BODY,
        eTYPE_BONNET_SRC_VINYL,
        eTYPE_NUMBER_BLEND_COLOR,
        eTYPE_NUMBER_BLEND_SPECREF,
        eTYPE_NUMBER_SRC_NUMBER,
        eTYPE_NUMBER_SRC_PLACE,
        eTYPE_NUMBER_SRC_FRAME,
        eTYPE_NUMBER_SRC_TEAM,
        eTYPE_NEON_BLEND_COLOR,
        eTYPE_NEON_BLEND_MASK,
        kDisplayKindCount,
    };

    // Each answers whether its pass was queued.

    bool setBodyPass(const CarPaintPass& pass, const Sys::Shader::CarBlock& paint);
    bool setBonnetPass(const CarPaintPass& pass, const Sys::Shader::CarBlock& paint);
    /// The sticker shows at most 31 bytes of the name, in one of the team fonts.
    bool setPlatePass(const CarPlatePass& pass, std::string_view teamName, int font);
    bool setNeonPass(std::uint32_t target, std::uint32_t source, const qoVector3& color);

    /// Shows a texture of the last passes in the scene, whole, 256 pixels square.
    void DrawBlendRTCallbackEntry(int kind, float x, float y, int scene) const;

private:
    CarPaintPass m_body;
    CarPaintPass m_bonnet;
    CarPlatePass m_plate;
    std::uint32_t m_uiNeonTarget = 0;
    std::uint32_t m_uiNeonSource = 0;
};
