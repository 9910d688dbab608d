// What is loaded of one car: its part models, its textures, and the shape that its scripts give.
#pragma once

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Loading/ConvFileData.h"
#include "APP/Game/Car/Tables/CarShapeRecords.h"
#include "APP/Game/Car/Tables/VinylTable.h"

class LuaObject;

namespace Sys {
struct MotionResource;
}

/// A full car. The loads answer how many models or textures they registered.
struct CarModel {
    /// Its three texture banks, counted from the first.
    enum Bank : int { kBodyBank, kPartsBank, kVinylBank };

    /// Takes the slot for the car. Without `allVariants`, only the aero kits and bonnets of the request's layers.
    int readTexCar(const CarContainer& container, const VinylRequest& request, int id, int bank, bool allVariants);

    /// Both go on to run the car's scripts.
    int readConvFileALL(const CarContainer& container, int modelBase);
    int readConvFileSelect(const CarContainer& container, int modelBase, CarPartsSelection selection);

    /// Takes the file's bytes, unless the car has its shadow already.
    void setShadow(ConvFileData& file);

    /// The paint's sources, which are not needed once the car has been painted.
    void releasePartsBank();
    void release();

    int carId = CAR_ID_NON;
    int textureBank = -1;
    bool isPartsBankReleased = false;
    std::array<CarLampRecord, kAeroVariantCount> headLights;
    std::array<CarLampRecord, kAeroVariantCount> tailLamps;
    std::array<CarMufflerRecord, 2 * kAeroVariantCount> mufflers;  ///< The single pipes, then the twin ones.
    CarPartsPos partsPos;
    qoMemoryPtr<> shadowFile;
    const Sys::MotionResource* shadow = nullptr;  ///< In that file.
    qoVector4 extents;                            ///< The largest values of the body's bounding spheres.
    std::array<int, kCarPartsGroupCount> groupCounts = {};
    CarModelIndices models = makeUnsetIndices<kCarPartsCount>();
    bool hasShadowMorphTextures = false;
    bool hasBodyTextures = false;
    std::array<int, kAeroVariantCount> aeroTextures = makeUnsetIndices<kAeroVariantCount>();
    std::array<int, kBonnetVariantCount> bonnetTextures = makeUnsetIndices<kBonnetVariantCount>();

private:
    int readTextureEntry(const CarFileEntry& entry, const VinylRequest& request, bool allVariants);
    int readPaintSource(const CarFileEntry& entry, bool isBonnet, const VinylRequest& request, bool allVariants);
    bool readPart(const CarFileEntry& entry, int partId, int modelBase);
    void finishModels();

    int getScriptCarId(LuaObject& script) const;
    void readHeadLightPos(LuaObject& script);
    void readTailLampPos(LuaObject& script);
    void readMufflerPos(LuaObject& script);
    void readTirePos(LuaObject& script);
    void readHightDown();
};

/// Body, distant body, axle and an extra part.
using OtherCarModelIndices = std::array<int, 4>;

/// A traffic car.
struct OtherCarModel {
    /// Takes the slot for the car.
    void readConvFileALL(const CarContainer& container, int id, int modelBase);
    void release();

    int carId = CAR_ID_NON;
    CarLampRecord headLights;
    CarLampRecord tailLamps;
    CarPartsPos partsPos;
    OtherCarModelIndices models = makeUnsetIndices<4>();

private:
    void readHeadLightPos(LuaObject& script);
    void readTailLampPos(LuaObject& script);
    void readTirePos(LuaObject& script);
};
