// Vinyls, the decals over a player car's paint: which file and which texture slot holds the one that a car wears.
#pragma once

#include <array>

#include "APP/Game/Car/Tables/CarParts.h"

inline constexpr int kVinylTypeCount = 37;
inline constexpr int kVinylColorCount = 10;
inline constexpr int kVinylSlotCount = 57;

inline constexpr int kPlainVinyl = 0;        ///< No vinyl, or the livery of the few cars that always have one.
inline constexpr int kCarSpecificVinyl = 7;  ///< Its pattern goes with the car and its paint.
inline constexpr int kContrastVinyl = 22;    ///< On a few cars, black or white against the paint.

/// The vinyl of one shown car.
struct VinylLayer {
    int aero = CAR_PARTS_ID_AERO;  ///< A part id; -1 for an empty layer.
    int bonnet = CAR_PARTS_ID_BONNET;
    int type = kPlainVinyl;
    int color = 0;
    int defColor = 0;  ///< The car's paint: its default colour, and its custom colour from 1 or 0 for none.
    int cusColor = 0;

    bool operator==(const VinylLayer&) const = default;
};

/// What is wanted of one car's textures. Each of a race's four cars that shares the model has a layer.
struct VinylRequest {
    int carId = -1;
    int textureBase = -1;  ///< A global index.
    std::array<VinylLayer, 4> layers;
};

bool hasPlainVinyl(int carId);

/// These two bonnets are bare carbon, and take no vinyl.
constexpr bool isCarbonBonnet(int partId) {
    return partId == CAR_PARTS_ID_BONNET_2 || partId == CAR_PARTS_ID_BONNET_4;
}

/// How many colours the type is offered in.
int getVinylColorNum(int type);

/// Its colours come from a script, and not from its textures.
bool isTintedVinyl(int type);

constexpr bool isTwoToneVinyl(int type) {
    return type == 2 || type == 4 || type == 28;
}

/// The type whose files this one reads.
int getVinylFileType(int type);

/// The layer's texture slot; -1 for what is no type.
int getVinylTexNo(const VinylLayer& layer, int carId);

/// The number of the layer's file, from 1.
int getVinylFileNo(const VinylLayer& layer, int carId);

/// H * 100 + U: the type has the files 1 to U and, for the carbon bonnets, 11 to 10 + H.
int getVinylFileCount(int type, int carId);
inline constexpr int kVinylFileCountRadix = 100;
inline constexpr int kCarbonVinylFileOffset = 10;

/// The texture slot that a file of the type fills.
int getVinylSlotOfFile(int type, int fileNumber);
