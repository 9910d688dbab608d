// What the cars' faces are made of. Each surface is one material.
#pragma once

#include "APP/Game/Car/Catalog/CarCatalog.h"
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

inline constexpr int kTrafficCarCount = kCarIdCount - kFirstTrafficCarId;

constexpr Surface GetTrafficPaint(int number) {
    return static_cast<Surface>(static_cast<int>(Surface::FirstTrafficPaint) + number);
}

/// A traffic car's body as it is seen from afar: all its surfaces in one texture of plain cells, so that it takes one
/// draw instead of one for each surface. Its indices follow the traffic paints'.
constexpr Surface GetTrafficFarBody(int number) {
    return static_cast<Surface>(static_cast<int>(Surface::FirstTrafficPaint) + kTrafficCarCount + number);
}

constexpr bool IsTrafficFarBody(Surface surface) {
    return surface >= GetTrafficFarBody(0);
}

/// Whether the surface's texture is one colour all over, which every filter reads as its nearest texel does, at the
/// least cost. The car compiler refuses such a texture that is not.
constexpr bool IsOneColour(Surface surface) {
    switch (surface) {
    case Surface::Black:
    case Surface::Glass:
    case Surface::DarkGlass:
    case Surface::Chrome:
    case Surface::White:
    case Surface::Cage:
    case Surface::Winker:
    case Surface::HotDisc:
        return true;
    default:
        return surface >= Surface::FirstTrafficPaint && !IsTrafficFarBody(surface);
    }
}

/// What the cells of a far body's texture show, one texel each from the left: first the car's own paint, for which
/// this stands, then the surfaces of the common file.
inline constexpr Surface kTrafficFarCells[] = {
    Surface::FirstTrafficPaint,
    Surface::Black,
    Surface::Glass,
    Surface::DarkGlass,
    Surface::Chrome,
    Surface::Grille,
    Surface::White,
    Surface::Cage,
    Surface::HeadLamp,
    Surface::RoundTailLamp,
    Surface::BarTailLamp,
    Surface::Winker,
    Surface::FixedPlate,
    Surface::Carbon,
};

/// The middle of the surface's cell in a far body's texture; throws std::out_of_range for one that has none.
ModelVertex::Uv GetTrafficFarCell(Surface surface);

Material GetMaterial(Surface surface);

}  // namespace tools::car
