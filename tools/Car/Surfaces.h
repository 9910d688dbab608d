// What the cars' faces are made of. Each surface is one material.
#pragma once

#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "tools/Model/ModelWriter.h"

namespace tools::car {

enum class Surface {
    // With a texture of their own in the common file, in this order.
    Black,
    Glass,
    DarkGlass,
    Chrome,
    Grille,
    White,
    Cage,
    HeadLamp,
    RoundTailLamp,
    BarTailLamp,
    Winker,
    FixedPlate,
    HeadLight,
    RoundTailLight,
    BarTailLight,
    RoundStopLight,
    BarStopLight,
    HotDisc,

    // With a texture in another file.
    Carbon,
    Shadow,
    CastShadow,

    // With the textures at the texture base: the car's composed ones, or those of its wheels.
    Paint,
    Plate,
    Sticker,
    Glow,
    Alloy,
    Rubber,

    // One for each traffic car.
    FirstTrafficPaint,
};

inline constexpr int kCommonSurfaceCount = static_cast<int>(Surface::Carbon);

/// The global index of the surface's texture, if it has a fixed one.
constexpr std::uint32_t GetTextureIndex(Surface surface) {
    return CarIndex::kFrameIllumination + kPlateIlluminationCount + static_cast<int>(surface);
}

constexpr Surface GetTrafficPaint(int number) {
    return static_cast<Surface>(static_cast<int>(Surface::FirstTrafficPaint) + number);
}

Material GetMaterial(Surface surface);

}  // namespace tools::car
