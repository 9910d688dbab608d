// Applies the numbered stencil, blend and polygon-offset states. Draw thread only.
#pragma once

#include <cstdint>

namespace QO::System {

/// Around one draw; a number that is no qoStencil does nothing.
void StencilBegin(std::uint32_t preset);
void StencilEnd(std::uint32_t preset);

/// 0 turns blending off; otherwise bits 0-3 are the colour's qoBlend and bits 4-7 the alpha's. Into a target made with
/// qoTargetSecondSourceAlpha the colour's source alpha is the program's second output, the target's alpha counts as 1
/// and the alpha blends as the colour does.
void SetBlend(std::uint32_t code);

/// Whether the bound target takes its blends' source alpha from the program's second output.
bool BlendsBySecondSource();

constexpr std::uint32_t BlendCode(std::uint32_t colourPreset, std::uint32_t alphaPreset) {
    return colourPreset | alphaPreset << 4;
}

enum class OffsetUnit {
    WholeRange = 0,  ///< 1 is the whole depth range.
    Step24Bit = 1,   ///< 1 is the resolution of a 24-bit depth buffer.
};

/// Around one draw, with the same two values; nothing happens when both are zero.
void PolygonOffsetOn(float factor, float units, OffsetUnit unit);
void PolygonOffsetOff(float factor, float units);

/// The depth test of an ordinary draw: nearer or equally near passes, whichever way the bound target's depth runs.
void RestoreDepthFunction();

/// Whether an ordinary draw tests depth: wherever the bound target has a depth buffer.
void RestoreDepthTest();

}  // namespace QO::System
