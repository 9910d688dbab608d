// What the manager tells about the cars that it holds.
#include "APP/Game/Car/Loading/CarModelManager.h"
#include "APP/System/Log/Log.h"

using namespace CarResource;

namespace {

// Added to a tire's model number when wheels.useWheel is off: tires 4, 5, 4, 5 are then asked for
// as 6, 7, 6, 7.
constexpr int kClosedTireOffset = 2;
// Compared with the first tire of the chosen row alone. A row that starts with it keeps all four
// plain numbers.
constexpr int kTireWithoutClosedTwin = 136;

// Makes a number fit to index a table of count entries: with a count of 4, 3 stays 3, while 4 and
// -1 both become 0.
constexpr int VariantOrFirst(int variant, int count = kAeroVariantCount) {
    return variant >= 0 && variant < count ? variant : 0;
}

// The last part is included. Without models nothing is copied, so the entries already in the table
// stay.
void CopyParts(CarModelIndices& indices, const WheelModelManager::Models* models, int first, int last) {
    for (int partId = first; models != nullptr && partId <= last; ++partId) {
        indices[partId] = (*models)[partId - WheelModelManager::kFirstPart];
    }
}

// The table is a member pointer, so that body and bonnet share one lookup. A car without vinyl, a
// slot of -1 and an unset texture all end at the clear vinyl. The variant is not checked here, so
// callers pass it through VariantOrFirst first.
int GetVinylSource(const CarVinyl* car, CarVinyl::Textures CarVinyl::*table, int variant, int slot) {
    const int index = car != nullptr && slot != -1 ? (car->*table)[variant][slot] : -1;
    return index != -1 ? index : CarIndex::kClearVinyl;
}

}  // namespace

// The full cars are searched first. The record is emptied before the search, so an answer of false
// leaves no lamps of an earlier car in it.
bool CarModelManager::getLamps(int carId, CarLampRecord& record, int aeroVariant, bool isTail) const {
    const std::lock_guard lock(m_slotMutex);
    record = {};
    if (const CarModel* car = FindCar(mCar, carId)) {
        record = (isTail ? car->tailLamps : car->headLights)[VariantOrFirst(aeroVariant)];
        return true;
    }
    // An id that counts as a full car is not looked up among the other cars. Those hold one record
    // per lamp kind, so the aero variant plays no part for them.
    const OtherCarModel* other = isFullCar(carId) ? nullptr : FindCar(m_otherCars, carId);
    if (other != nullptr) {
        record = isTail ? other->tailLamps : other->headLights;
    }
    return other != nullptr;
}

bool CarModelManager::getHeadLight(int carId, CarLampRecord& record, int aeroVariant) const {
    return getLamps(carId, record, aeroVariant, false);
}

bool CarModelManager::getTailLamp(int carId, CarLampRecord& record, int aeroVariant) const {
    return getLamps(carId, record, aeroVariant, true);
}

bool CarModelManager::getMuffler(int carId, CarMufflerRecord& record, int aeroVariant, bool isTwin) const {
    const std::lock_guard lock(m_slotMutex);
    const CarModel* car = FindCar(mCar, carId);
    // Two runs of variants stand one after the other, in the order in which
    // CarModel::readMufflerPos writes them. With 7 variants, variant 2 is entry 2, and its twin is
    // entry 9.
    const int entry = VariantOrFirst(aeroVariant) + (isTwin ? kAeroVariantCount : 0);
    record = car != nullptr ? car->mufflers[entry] : CarMufflerRecord();
    return car != nullptr;
}

bool CarModelManager::getTireRecord(int carId, CarPartsPos& record) const {
    const std::lock_guard lock(m_slotMutex);
    if (const CarModel* car = FindCar(mCar, carId)) {
        record = car->partsPos;
        return true;
    }
    if (const OtherCarModel* other = isFullCar(carId) ? nullptr : FindCar(m_otherCars, carId)) {
        record = other->partsPos;
        return true;
    }
    record.reset();
    return false;
}

// Takes no lock itself, as getBodyBound does so. The fourth component of the bound is dropped.
bool CarModelManager::getBodySize(int carId, qoVector3& size) const {
    qoVector4 bound;
    const bool isLoaded = getBodyBound(carId, bound);
    size = bound.Xyz();
    return isLoaded;
}

bool CarModelManager::getBodyBound(int carId, qoVector4& bound) const {
    const std::lock_guard lock(m_slotMutex);
    const CarModel* car = FindCar(mCar, carId);
    bound = car != nullptr ? car->extents : qoVector4();
    return car != nullptr;
}

const Sys::MotionResource* CarModelManager::getShadowData(int carId) const {
    const std::lock_guard lock(m_slotMutex);
    const CarModel* car = FindCar(mCar, carId);
    return car != nullptr ? car->shadow : nullptr;
}

int CarModelManager::getCarTexBank(int carId) const {
    const std::lock_guard lock(m_slotMutex);
    const CarModel* car = FindCar(mCar, carId);
    return car != nullptr ? car->textureBank : -1;
}

int CarModelManager::getCarSlot(int carId) const {
    const std::lock_guard lock(m_slotMutex);
    return GetSlotNumber(mCar, carId);
}

int CarModelManager::getOtherCarSlot(int carId) const {
    return GetSlotNumber(m_otherCars, carId);
}

// The pointer leads into the slot and not to a copy. The lock ends with the call, so the table
// shows whatever the slot holds when it is read.
const CarModelIndices* CarModelManager::getModelIndexTable(int carId) const {
    const std::lock_guard lock(m_slotMutex);
    const CarModel* car = FindCar(mCar, carId);
    return car != nullptr ? &car->models : nullptr;
}

const OtherCarModelIndices* CarModelManager::getOtherModelIndices(int carId) const {
    const OtherCarModel* other = FindCar(m_otherCars, carId);
    return other != nullptr ? &other->models : nullptr;
}

bool CarModelManager::isWheelLoaded(int wheel, int color) const {
    // The wheel, logo, vinyl and plate managers are asked under this mutex, while the simple slot
    // queries above use m_slotMutex.
    const std::lock_guard lock(m_dataMutex);
    return mWheelManager.isWheelLoaded(wheel, color);
}

int CarModelManager::getCarLogoTex(int carId, int selector, int size, int range) const {
    const std::lock_guard lock(m_dataMutex);
    // Cars of the same body share logos: the first one in the list that has a texture decides, and
    // -1 is left when none has.
    for (const int id : getCarIdsOfSameBody(carId)) {
        if (const int index = mLogoManager.getLogoTex(id, selector, size, range); index != -1) {
            return index;
        }
    }
    return -1;
}

// Builds the table in layers: the slot's own models, then tires, wheels and brakes, then the vinyl
// meshes. Each later layer overwrites entries of the copy, so the copy has to come first.
bool CarModelManager::getCarModelIdx(CarModelIndices& indices, int carId, const WheelSelection& wheels,
                                     int vinylType) const {
    const std::lock_guard lock(m_dataMutex);
    // FindSlot, unlike FindCar, also accepts CAR_ID_NON and then answers a free slot.
    // fillWheelModels has default tires for that case.
    const CarModel* car = FindSlot(mCar, carId);
    if (car == nullptr) {
        indices.fill(-1);
        return false;
    }
    indices = car->models;
    fillWheelModels(indices, *car, wheels);

    const CarVinyl* vinyl = mVinylManager.getCar(carId);
    // With an unknown vinyl type, or no vinyl loaded, the vinyl entries stay as the slot had them.
    const bool hasMeshes = vinyl != nullptr && vinylType >= 0 && vinylType < kVinylTypeCount;
    for (int variant = 0; hasMeshes && variant < kAeroVariantCount; ++variant) {
        // Meshes stand type by type, with the variants side by side. With 7 variants, type 2 and
        // variant 3 give mesh 17, and the B family has its counterpart kMeshesPerFamily further
        // on.
        const int mesh = vinylType * kAeroVariantCount + variant;
        indices[CAR_PARTS_ID_VINYL_A_N + variant] = vinyl->meshes[mesh];
        indices[CAR_PARTS_ID_VINYL_B_N + variant] = vinyl->meshes[CarVinyl::kMeshesPerFamily + mesh];
    }
    return true;
}

// Takes no lock: getCarModelIdx calls it with m_dataMutex held.
void CarModelManager::fillWheelModels(CarModelIndices& indices, const CarModel& car,
                                      const WheelSelection& wheels) const {
    constexpr std::array kDefaultTires = {0, 1, 0, 1};
    const bool isCar = car.carId != CAR_ID_NON;
    // Any size other than 0 selects the second row, so sizes 1 and 2 give the same tires. A free
    // slot has no car parameters to read, hence the defaults.
    const auto& tires = isCar ? car.partsPos.param.tireModel[wheels.tireSize != 0] : kDefaultTires;
    const bool isClosed = isCar && !wheels.useWheel && tires[0] != kTireWithoutClosedTwin;
    for (int tire = 0; tire < std::ssize(tires); ++tire) {
        indices[CAR_PARTS_ID_TIRE_FR + tire] =
            mWheelManager.getTireModel(tires[tire] + (isClosed ? kClosedTireOffset : 0));
    }

    // Brakes come from the car's own set even when another wheel is fitted. A set that is not
    // there leaves the slot's entries in place.
    const WheelModelManager::Models* own = mWheelManager.getCarModels(car.carId);
    const auto* fitted = wheels.wheelType == kStockWheel ? own : mWheelManager.getWheelModels(wheels.wheelType);
    CopyParts(indices, fitted, CAR_PARTS_ID_WHEEL_R, CAR_PARTS_ID_WHEEL_L_HIGH);
    CopyParts(indices, own, CAR_PARTS_ID_BRAKE_FL, CAR_PARTS_ID_BRAKE_EFF_RR);
}

// Answers the plate frame's texture, which is also in the record. For a car that is not loaded,
// both are the record's default.
int CarModelManager::getCarVinylTexIdx(CarVinylTexIndices& indices, int carId, const VinylLayer& layer,
                                       const NumberPlateSelection& plate) const {
    const std::lock_guard lock(m_dataMutex);
    indices = {};
    const CarModel* car = FindCar(mCar, carId);
    if (car == nullptr) {
        return indices.frame;
    }
    const CarVinyl* vinyl = mVinylManager.getCar(carId);
    // The layer names aero and bonnet by part id, so the first id of the run is taken off:
    // CAR_PARTS_ID_AERO + 3 is variant 3.
    const int aero = VariantOrFirst(layer.aero - CAR_PARTS_ID_AERO);
    const int bonnet = VariantOrFirst(layer.bonnet - CAR_PARTS_ID_BONNET, kBonnetVariantCount);
    const int slot = getVinylTexNo(layer, carId);
    // This only logs. getFlameTex answers -1 for such a number, and the record then gets frame 0.
    // A negative number takes the same way without a log line.
    if (plate.flame >= kPlateFrameCount) {
        Sys::Printf(Sys::kLogWarning, "CarModelManager::getCarVinylTexIdx() npt.flame[ %d ] is Over\n", plate.flame);
    }
    const int frame = mNumPlate.getFlameTex(plate.flame);
    // Vinyl slot 0 supplies the plain textures, and the layer's slot the vinyl ones. The place has
    // no fallback and can be -1, while a plate without a car gets the clear vinyl as its number.
    indices = {.body = car->aeroTextures[aero],
               .bodyPlain = GetVinylSource(vinyl, &CarVinyl::bodyTextures, aero, 0),
               .bodyVinyl = GetVinylSource(vinyl, &CarVinyl::bodyTextures, aero, slot),
               .bonnet = car->bonnetTextures[bonnet],
               .bonnetPlain = GetVinylSource(vinyl, &CarVinyl::bonnetTextures, bonnet, 0),
               .bonnetVinyl = GetVinylSource(vinyl, &CarVinyl::bonnetTextures, bonnet, slot),
               .number = plate.carID != CAR_ID_NON ? mNumPlate.getNumberTex(plate.carID) : CarIndex::kClearVinyl,
               .place = mNumPlate.getPlaceTex(plate.place, plate.color),
               .frame = frame != -1 ? frame : mNumPlate.getFlameTex(0)};
    return indices.frame;
}
