/*
 * Decides how each surface is drawn: its program, textures, filters and blending. GetMaterial
 * picks a case by surface and builds on Make, which holds what blended materials have in common;
 * textures come either from a fixed global index or, through BindLocal, from a place counted from
 * the texture base. GetTrafficFarCell goes with the far body's material: it gives the texture
 * place whose colour the unfiltered cells then show.
 */
#include "tools/Car/Surfaces.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "APP/Shader/Programs.h"
#include "engine/Draw/DrawStates.h"

namespace tools::car {
namespace {

using namespace Sys::Shader;
using namespace QO::Model;

// The composed textures, from the texture base.
constexpr std::uint32_t kBodyColor = 0;
constexpr std::uint32_t kBodyFinish = 1;
constexpr std::uint32_t kPlateColor = 2;

/// Composed textures have no mip levels.
BindingRecord BindLocal(std::uint32_t index) {
    BindingRecord binding = BindTexture(index, Wrap::ClampToEdge);
    binding.minify = Filter::Linear;
    return binding;
}

Material Make(CarKind kind, const BindingRecord& texture, qoBlend blend = qoBlendNone) {
    Material material = {.shader = MakeIndex(kCategoryPlain, kind), .textures = {texture}, .parameters = {}};
    if (blend != qoBlendNone) {
        // The code holds two blends, the colour's in the low four bits and the alpha's above them,
        // so `blend` itself must fit in four bits.
        constexpr int kAlphaShift = 4;
        material.flags = kLayerTranslucent | kLayerNoDepthWrite;
        // A menu composes the car over its background by the picture's alpha, which must never drop.
        material.blendCode = blend | qoBlendPremultiplied << kAlphaShift;
    }
    return material;
}

}  // namespace

ModelVertex::Uv GetTrafficFarCell(Surface surface) {
    // Every traffic paint shares the first cell, so the search is made for the first of them.
    const Surface cell = surface >= Surface::FirstTrafficPaint ? Surface::FirstTrafficPaint : surface;
    const auto found = std::ranges::find(kTrafficFarCells, cell);
    if (found == std::end(kTrafficFarCells)) {
        throw std::out_of_range("a traffic car's far body has a surface without a cell");
    }
    const auto column = static_cast<float>(found - std::begin(kTrafficFarCells));
    // The half leads to the middle of the texel: Chrome, at index 4 of 14, gets 4.5 / 14, about
    // 0.32.
    return {(column + 0.5f) / static_cast<float>(std::size(kTrafficFarCells)), 0.5f};
}

Material GetMaterial(Surface surface) {
    const auto bind = [surface](Wrap wrap) {
        BindingRecord binding = BindTexture(GetTextureIndex(surface), wrap);
        if (IsOneColour(surface)) {
            binding.magnify = Filter::Nearest;
            binding.minify = Filter::Nearest;
        }
        return binding;
    };
    // The surfaces from Paint to Rubber use neither of these two bindings, as their textures are
    // counted from the texture base.
    const BindingRecord own = bind(Wrap::ClampToEdge);
    const BindingRecord tiled = bind(Wrap::Repeat);
    if (IsTrafficFarBody(surface)) {
        // Each texel is a cell of its own colour, which no filter may mix with its neighbours.
        BindingRecord cells = own;
        cells.magnify = Filter::Nearest;
        cells.minify = Filter::Nearest;
        return Make(kCarPhong, cells);
    }
    switch (surface) {
    case Surface::Black:
    case Surface::White:
    case Surface::Cage:
    case Surface::FixedPlate:
        return Make(kCarVtxLamb, own);
    case Surface::Grille:
        return Make(kCarVtxLamb, tiled);
    case Surface::Carbon:
        return Make(kCarVtxPhong, tiled);
    case Surface::Glass:
        return Make(kCarPhong, own, qoBlendAlpha);
    case Surface::Chrome:
        return Make(kCarVtxPhongRef, own);
    case Surface::HeadLight:
    case Surface::RoundTailLight:
    case Surface::BarTailLight:
    case Surface::RoundStopLight:
    case Surface::BarStopLight:
        return Make(kCarNeon, own, qoBlendAdd);
    case Surface::HotDisc:
        return Make(kCarConstantAlpha, own, qoBlendAdd);
    case Surface::Shadow:
    case Surface::CastShadow: {
        // Menus draw the plain shadow with the program four kinds on. Unsorted: ahead of the neon and the glass.
        Material material = Make(surface == Surface::Shadow ? kCarVtxLamb : kCarShadow, own, qoBlendAlpha);
        // Added to the flags that Make has set for blending, which must stay.
        material.flags |= kLayerUnsorted;
        return material;
    }
    case Surface::Paint: {
        Material material = Make(kCarBody, BindLocal(kBodyColor));
        material.textures.push_back(BindLocal(kBodyFinish));
        return material;
    }
    case Surface::Plate:
        return Make(kCarVtxLamb, BindLocal(kPlateColor));
    case Surface::Sticker: {
        Material material = Make(kCarVtxLamb, BindLocal(kPlateColor), qoBlendAlpha);
        material.flags |= kLayerUnsorted | kLayerLate;
        return material;
    }
    case Surface::Glow:
        return Make(kCarNeon, BindLocal(0), qoBlendAdd);
    case Surface::Alloy:
        // Alloy and Rubber take their colour from index 0, so the shade strip painted for the part
        // must be at the texture base when it is drawn.
        return Make(kCarVtxPhong, BindLocal(0));
    case Surface::Rubber:
        return Make(kCarVtxLamb, BindLocal(0));
    default:
        // Dark glass, the unlit lamps, the winker and the traffic paints end here: opaque, with a
        // clamped texture.
        return Make(kCarPhong, own);
    }
}

}  // namespace tools::car
