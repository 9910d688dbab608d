// How one car is to look: its parts, wheels, paint, plate and team sticker.
#pragma once

#include <string>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"

inline constexpr int kNeonKindCount = 2 * kNeonColorCount;
inline constexpr int kTeamFontCount = 5;

struct TeamSticker {
    bool teamSticker = false;  ///< Whether it is worn.
    int teamID = 0;
    std::string teamName = {};
    int teamFont = 0;
};

/// All but the choice of parts.
struct CarLook {
    int carType = CAR_ID_NON;
    int wheelType = kStockWheel;  ///< -1 for no wheels.
    int wheelColor = 0;
    int tireSize = 0;  ///< 1 for the inch-up sizes, which go with a dress-up wheel.
    int neon = 0;      ///< 0 none, 1 to 6 straight, 7 to 12 spots.
    int vinyl = kPlainVinyl;
    int vinylColor = 0;
    NumberPlateSelection np = {};
    int defColor = 0;
    int cusColor = 0;  ///< From 1; 0 takes the default colour.
    int highTune = 0;  ///< 1 for a car that its handling tune has lowered.
    TeamSticker team = {};
};

struct CarOptionIds {
    /// The first part of each group, but no roll bar, number cover, cast shadow, neon or vinyl mesh.
    CarOptionIds();

    CarPartsSelection id;
};

/// What the car display needs to load and show one car.
struct CarSetup : CarLook {
    VinylLayer GetVinylLayer() const;

    /// The car's own number and kind of plate, whatever `np` says of those.
    NumberPlateSelection GetOwnPlate() const;

    CarOptionIds useID;
};
