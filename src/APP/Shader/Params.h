// The values that drawing code hands to the shader library. Textures are global indices; colours run from 0 to 1.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Math/Types.h"

namespace Sys::Shader {

/// The global bank's white picture.
inline constexpr std::uint32_t kNoTexture = 0x7F000000;

// The blocks that the manager keeps.

struct FogBlock {
    qoVector4 nearColor = {1, 1, 1, 1};  ///< The alphas say how much of a surface the fog can hide.
    qoVector4 farColor = {1, 1, 1, 1};
    qoVector4 param = {1, 1000000, 0, 1};  ///< The distances at which it starts and is complete.
};

struct LightBlock {
    qoVector4 direction;  ///< Towards the light.
    qoVector4 color;
    qoVector4 ambient;
};

struct CourseBlock {
    qoVector4 overBright = {2, 0, 0, 0};
    qoVector4 refParam = {0, 0, 0, 2};
    qoVector4 vtxColorShadow = {0.318f, 0.724f, 0, 0};
};

struct ShadowParam {
    static constexpr int kMapCount = 5;

    std::array<qoMatrix, kMapCount> lightViewProj;
    std::array<qoMatrix, kMapCount> lightViewProjBias;
    std::array<std::uint32_t, kMapCount> maps{};
    float mapSize = 1024.0f;  ///< Texels.
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    qoVector4 cascade = {1, 2, 3, 4};
};

// Cars.

struct CarLight {
    qoVector4 direction = {0, 1, 0, 0};  ///< Towards the light, of any length.
    qoVector4 color;
};

/// One material of a car: 44 floats in the order of the car tables. As constructed, that of the body.
struct CarBlock {
    qoVector4 bodyColor1 = {0.87f, 0.87f, 0.93f, 1};  ///< The four body and vinyl colours go to the paint pass only.
    qoVector4 bodyColor2 = {0.87f, 0.87f, 0.93f, 1};
    qoVector4 fresnelColor;
    qoVector4 specularColor = {0.6f, 0.6f, 0.6f, 1};
    qoVector4 vinylSpecularColor = {0.8f, 0.8f, 0.8f, 1};
    qoVector4 vinylColor1 = {1, 1, 1, 1};
    qoVector4 vinylColor2 = {1, 1, 0, 1};
    std::array<float, 8> scalars = {1, 1.07f, 0.5f, 0.4f, 2, 0.2f, 0.04f, 0};  ///< Packed into two vectors when sent.
    qoVector4 offset = {1, 0, 0, 0};                                           ///< Not sent: CarParam's is.
    qoVector4 envColor = {0.97f, -1.605f, 0, 0};
};

inline constexpr CarBlock kDefaultPhongBlock = {
    .bodyColor1 = {1, 1, 1, 1},
    .bodyColor2 = {1, 1, 1, 1},
    .fresnelColor = {0, 0.1f, 0, 0},
    .specularColor = {1, 1, 1, 1},
    .vinylSpecularColor = {11, 44, 220, 616},
    .vinylColor1 = {1, 0, 0, 1},
    .vinylColor2 = {0, 0, 1, 1},
    .scalars = {0.85f, 0, 0.8f, 100, 1.36f, 0.12f, 0.65f, 0},
    .envColor = {1, -1.45f, 0, 0},
};

inline constexpr CarBlock kDefaultVtxPhongBlock = {
    .bodyColor1 = {1, 1, 1, 1},
    .bodyColor2 = {1, 1, 1, 1},
    .specularColor = {1, 1, 1, 1},
    .vinylSpecularColor = {273, 0, 242, 638},
    .vinylColor1 = {1, 0, 0, 1},
    .vinylColor2 = {0, 0, 1, 1},
    .scalars = {0.31f, 0, 0.915f, 0.25f, 1, 0.435f, 0.185f, 0},
    .envColor = {1, -1.45f, 0, 0},
};

struct CarParam {
    std::uint32_t envTexture = kNoTexture;  ///< What the car mirrors; a cube map for the menu programs.
    std::array<CarLight, 2> carLights;
    float constantAlpha = 1.0f;
    float neon = 1.0f;
    float reflectionPower = 21.0f;
    CarBlock body;
    CarBlock phong = kDefaultPhongBlock;
    CarBlock vtxPhong = kDefaultVtxPhongBlock;
    CarBlock vtxPhongRef = kDefaultVtxPhongBlock;
    LightBlock light;

    // Filled in by ApplyCarParam.
    qoVector4 eye;
    FogBlock fog;
    ShadowParam shadow;

    qoVector4 offset;  ///< Of the day, night and event programs: the blocks' own are not sent.
};

/// The textures of a car's paint; the colours count for the colour pass only.
struct CarPaintParam {
    std::uint32_t decal = kNoTexture;
    std::uint32_t colorMask = kNoTexture;
    std::uint32_t vinyl = kNoTexture;
    std::uint32_t vinylMask = kNoTexture;
    qoVector4 vinylColor1;
    qoVector4 vinylColor2;
    qoVector4 bodyColor1;
    qoVector4 bodyColor2;
};

/// The masks count for the specular pass only.
struct CarNumberParam {
    std::uint32_t number = kNoTexture;
    std::uint32_t place = kNoTexture;
    std::uint32_t frame = kNoTexture;
    std::uint32_t placeMask = kNoTexture;
    std::uint32_t frameMask = kNoTexture;
};

struct CarNeonParam {
    std::uint32_t decal = kNoTexture;
};

// The course.

inline constexpr int kKanbanCount = 4;

struct Projection {
    std::uint32_t reflectMap = kNoTexture;
    std::uint32_t headLightMap = kNoTexture;
    qoMatrix left;  ///< One for each head light; zeros light nothing.
    qoMatrix right;
};

struct MapParam {
    qoVector4 lead;  ///< Not sent.
    qoVector4 lampDepth;
    qoVector4 lampBright;
    Projection projection;  ///< With the head lights' view-projections.
    std::array<float, 2> mirrorKey{};
    std::array<float, 2> mirrorBackgroundKey{};

    // Filled in by ApplyMapParam.
    FogBlock fog;
    qoVector4 eye;
    CourseBlock course;
    ShadowParam shadow;
    LightBlock light;
};

// Effects.

struct EffParam {
    qoVector4 constUV;
    qoVector4 vtxConstUV;
    qoVector4 mdlTexConstantColor;  ///< In both colours w is the transparency.
    qoVector4 mdlTexVtxColor;
    FogBlock fog;  ///< Filled in by ApplyEffParam.
};

struct EffAuraParam {
    std::uint32_t distortion = kNoTexture;
    qoVector4 keyValue;  ///< z is the time in frames.
};

struct EffScrollParam {
    qoVector4 keyValue;  ///< x is the time in frames.
    qoVector4 color;
};

// Layout movies and text.

struct SwfSpriteParam {
    qoVector4 color;  ///< Added to the picture.
};

struct FontParam {
    qoVector4 letter = {1, 1, 1, 1};  ///< Multiplies the ink.
    qoVector4 shadow;                 ///< Is added to it.
};

// Post effects. A source size is (width, height, 0, 0) in texels.

struct PostSizeParam {
    qoVector4 sourceSize;
};

struct PostAdaptParam {
    std::uint32_t lastLuminance = kNoTexture;
    std::uint32_t finalLuminance = kNoTexture;
    qoVector4 keyValue;  ///< x is the share of the way to go in this frame.
};

struct PostBrightParam {
    qoVector4 sourceSize;
    qoVector4 keyValue;  ///< Threshold, scale, luminance range; for the bright map x is the range.
    std::uint32_t picture = kNoTexture;
    std::uint32_t brightness = kNoTexture;
};

struct PostBloomParam {
    qoVector4 sourceSize;
    std::uint32_t source = kNoTexture;
};

struct PostStarParam {
    qoVector4 sourceSize;
    qoMatrix offsets;   ///< Eight (u, v) pairs.
    qoMatrix weights1;  ///< A row is the colour of one sample: the first four, then the last four.
    qoMatrix weights2;
};

struct PostStarMargeParam {
    qoVector4 sourceSize;
    std::uint32_t star0 = kNoTexture;
    std::uint32_t star1 = kNoTexture;
};

struct PostStarBlurParam {
    qoVector4 sourceSize;
    qoVector4 keyValue;  ///< x is the share of the last picture that stays.
    std::uint32_t current = kNoTexture;
    std::uint32_t last = kNoTexture;
};

/// The night's pass has no luminance, and takes its glare with the bloom; the day's has no glare.
struct PostFinalParam {
    qoVector4 sourceSize;
    qoVector4 keyValue;    ///< The level, of which 0.55 changes nothing, and the bloom's scale.
    qoVector4 blendValue;  ///< The weights of the glare and of its blur.
    std::uint32_t source = kNoTexture;
    std::uint32_t bloom = kNoTexture;
    std::uint32_t glare = kNoTexture;
    std::uint32_t luminance = kNoTexture;
    std::uint32_t glareBlur = kNoTexture;
};

/// A screen effect is as strong as frame / frameMax.
/// The bloom's cells, drawn from the bloom.
struct PostCellsParam {
    qoVector4 pictureSize;  ///< The finished picture's pixels, and in z those on a side of a cell.
};

/// A pass drawn over the finished picture cell by cell.
struct PostCellsDrawParam {
    qoVector4 color;                               ///< What it draws: the bloom's weight, or the level's step over 1.
    qoVector4 shown;                               ///< x: 1 draws the cells that the bloom adds to, 0 the others.
    qoVector4 channel = {1.0f, 0.0f, 0.0f, 0.0f};  ///< 1 in the channel of the cells' marks, 0 in the others.
    std::uint32_t cells = kNoTexture;
};

struct PostTimedParam {
    float frame = 0.0f;
    float frameMax = 1.0f;
    qoVector4 color;                           ///< Of the colour effect only.
    qoMatrix rotation = qoMatrix::Identity();  ///< Of the rolling only.
};

struct PostDepthBlendParam {
    qoVector4 centerPos;  ///< The depth in focus, 1, and how blurred the picture's centre and its rim are.
    std::uint32_t depth = kNoTexture;
    std::uint32_t reduced = kNoTexture;
    std::uint32_t render = kNoTexture;
    qoVector4 sourceSize;
};

struct PostAuraParam {
    std::uint32_t opacity = kNoTexture;
    qoVector4 distortion;  ///< Across and along.
    qoVector4 sourceSize;
};

}  // namespace Sys::Shader
