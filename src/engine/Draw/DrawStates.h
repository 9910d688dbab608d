// The numbered render states that sprites, polygons and model layers select.
#pragma once

#include <cstdint>

/// How a drawn value S combines with the value D in the target. Colour and alpha each take a preset.
enum qoBlend : std::uint32_t {
    qoBlendNone = 0,                 ///< S
    qoBlendAlpha = 1,                ///< S·Sa + D·(1 − Sa)
    qoBlendAdd = 2,                  ///< S·Sa + D
    qoBlendSubtract = 3,             ///< D − S·Sa
    qoBlendScale = 4,                ///< D·Sa
    qoBlendScaledSubtract = 5,       ///< D·Sa − S·Sa
    qoBlendTargetAlpha = 6,          ///< S·Da + D·(1 − Da)
    qoBlendTargetAlphaAdd = 7,       ///< S·Da + D
    qoBlendTargetAlphaSubtract = 8,  ///< D − S·Da
    qoBlendTargetAlphaMask = 9,      ///< Colour S·Da; alpha D
    qoBlendMultiply = 10,            ///< Colour S·D; alpha 0
    qoBlendPremultiplied = 11,       ///< S + D·(1 − Sa)
    qoBlendSum = 12,                 ///< S + D
    qoBlendBrighten = 13,            ///< D·S + D: a target's value scaled by 1 to 2, which no factor gives
};

enum qoStencil : std::uint32_t {
    qoStencilNone = 0,
    qoStencilCountPassing = 1,    ///< Front faces that pass the depth test count up; no colour is written.
    qoStencilCountFailing = 2,    ///< Faces that fail it count down (front) or up (back); no colour is written.
    qoStencilMark = 3,            ///< Writes 1.
    qoStencilInsideAnyDepth = 4,  ///< Draws where the stencil is not 0, whatever the depth.
    qoStencilInside = 5,          ///< Draws where the stencil is not 0.
    qoStencilErase = 6,           ///< Writes 0.
};

/// How a fragment's alpha must compare with the reference for it to be drawn.
enum qoAlphaFunction : std::uint32_t {
    qoAlphaNone = 0,
    qoAlphaLess,
    qoAlphaEqual,
    qoAlphaLessOrEqual,
    qoAlphaGreater,
    qoAlphaNotEqual,
    qoAlphaGreaterOrEqual,
    qoAlphaAlways,
};
