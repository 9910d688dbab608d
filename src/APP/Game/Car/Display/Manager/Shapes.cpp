// Questions about a car's shape and badge.
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/Query.h"
#include "Vorna/Interface/rkConfig.h"

namespace {

// Answers where a car's tyres, lamps, muffler and bounds lie, along with its logo texture, drive
// and gearbox. Tyre positions have two sources: the records of a loaded car, or the Lua scripts,
// which need no loaded model. Both fill a CarPartsPos and end in PlaceTires, so the inch-up and
// aero corrections are the same either way. Questions about loaded data go through AskSameBody,
// whose false answer means that no id of that body had the record. The free functions at the end
// serve callers that have only a car id, and getCarShapeInfo takes the script route.
constexpr int kFrontTire = 0;
constexpr int kRearTire = 2;
constexpr int kLastTargetCar = 183;
constexpr float kTargetHeight = 4.0f;  ///< The middle of the body: 0.4 m above the origin at front-axle height.

/// A narrower tyre stands further out, so that its outer face stays where it was.
CarTirePos PlaceTires(const CarPartsPos& shape, int carId, int aero, bool isInchUp) {
    // The height stays 0 here; getCarShapeInfo puts in the tyre's radius itself.
    const auto place = [&](int tire, int axle) {
        qoVector3 position = {shape.tirePosition[tire].x, 0.0f, shape.tirePosition[tire].z};
        if (isFullCar(carId)) {
            // A width scale of 0.9 moves the tyre out by a tenth of kHalfTireWidth, and a scale of
            // 1 leaves it in place.
            position.x += (1.0f - shape.param.widthScale[isInchUp][axle]) * kHalfTireWidth;
            // The offsets lie in pairs, one pair for each aero variant, so variant 1 starts at
            // element 2. A variant outside the range adds nothing and never reaches the table.
            position.x += aero >= 0 && aero < kAeroVariantCount ? shape.aeroTireOffset[2 * aero + axle] : 0.0f;
        }
        return position;
    };
    return {place(kFrontTire, ProCarParam::kFront), place(kRearTire, ProCarParam::kRear)};
}

/// Asks under each id that the car's body may have been loaded with.
template <class Question>
bool AskSameBody(int carId, const Question& ask) {
    // The search ends at the first id that answers true, so a record filled in by that answer is
    // not overwritten by a later id.
    return std::ranges::any_of(getCarIdsOfSameBody(carId), ask);
}

}  // namespace

void CarDispManager::GetTirePosUseLua(CarTirePos& tires, int carId, int aero, bool isInchUp) {
    // Cleared first, so that both early returns leave zeros. getCarShapeInfo tells a missing
    // script by them.
    tires = {};
    if (!isCarId(carId)) {
        return;
    }
    const char* const name = getCarIdName(carId);
    LuaObject script(CarFile::TireScript(name).c_str());
    // A query that gives no answer counts as 0, the same as a script that denies having the car.
    if (Sys::Lua::AskInt(script, "ExistTirePosName", name).value_or(0) == 0) {
        Sys::Printf(Sys::kLogWarning, "CarDispManager::GetTirePosUseLua() ExistTirePosName No Exist -> %s\n", name);
        return;
    }

    CarPartsPos shape = {.param = getProCarParam(carId)};
    for (const int tire : {kFrontTire, kRearTire}) {
        // The last argument picks the component: 0 for x and 2 for z. A component without an
        // answer becomes 0.
        shape.tirePosition[tire].x = Sys::Lua::AskFloat(script, "GetTirePos", name, tire, 0).value_or(0.0f);
        shape.tirePosition[tire].z = Sys::Lua::AskFloat(script, "GetTirePos", name, tire, 2).value_or(0.0f);
    }
    // Only player cars have their aero offsets read from the second script.
    if (isPlayerCar(carId)) {
        LuaObject heights(CarFile::HeightScript(getCarHightDownName(carId)).c_str());
        // Fills the table in the flat order in which PlaceTires reads it, two entries for each
        // variant.
        for (int index = 0; index < std::ssize(shape.aeroTireOffset); ++index) {
            shape.aeroTireOffset[index] = Sys::Lua::AskFloat(heights, "GetCarAeroTireOffset", index).value_or(0.0f);
        }
    }
    tires = PlaceTires(shape, carId, aero, isInchUp);
}

bool CarDispManager::GetCarPartsPos(CarTirePos& tires, int carId, int aero, bool isInchUp) const {
    CarPartsPos shape;
    // The lambda fills the local shape, which is placed only once the search is over.
    const bool isLoaded = AskSameBody(carId, [&](int id) { return mCarModelManager.getTireRecord(id, shape); });
    // Runs even when nothing was loaded, so the result must be checked before the positions are
    // used. The corrections go by the id that was asked about, not by the one under which the body
    // was found.
    tires = PlaceTires(shape, carId, aero, isInchUp);
    return isLoaded;
}

bool CarDispManager::GetCarHeadLight(CarLampRecord& lamps, int carId, int aero) const {
    return AskSameBody(carId, [&](int id) { return mCarModelManager.getHeadLight(id, lamps, aero); });
}

bool CarDispManager::GetCarTailLamp(CarLampRecord& lamps, int carId, int aero) const {
    return AskSameBody(carId, [&](int id) { return mCarModelManager.getTailLamp(id, lamps, aero); });
}

bool CarDispManager::GetCarMuffler(CarMufflerRecord& pipes, int carId, int aero, bool isTwin) const {
    return AskSameBody(carId, [&](int id) { return mCarModelManager.getMuffler(id, pipes, aero, isTwin); });
}

bool CarDispManager::GetCarBodySize(qoVector3& size, int carId) const {
    return AskSameBody(carId, [&](int id) { return mCarModelManager.getBodySize(id, size); });
}

bool CarDispManager::GetCarBodyBound(qoVector4& bound, int carId) const {
    return AskSameBody(carId, [&](int id) { return mCarModelManager.getBodyBound(id, bound); });
}

void CarDispManager::GetCarTargetOffset(qoVector3& offset, int carId) {
    // The limit is inclusive: car 183 gets the raised target, while car 184 and negative ids get a
    // zero offset.
    offset = carId >= 0 && carId <= kLastTargetCar ? qoVector3{0.0f, kTargetHeight, 0.0f} : qoVector3{};
}

int CarDispManager::GetCarDriveType(int carId) {
    return getCarSpec(carId).driveLayout;
}

int CarDispManager::GetCarLogoTex(int carId, int selector, int size, int range) const {
    return mCarModelManager.getCarLogoTex(carId, selector, size, range);
}

int CarDispManager::GetRaceCarLogoTex(int car, int size, int range) const {
    // The car's default colour serves as the selector. An index that is no race car gives -1
    // without asking the loader.
    return IsRaceCar(car) ? GetCarLogoTex(GetCarID(car), GetCarDefColor(car), size, range) : -1;
}

int CarDispManager::GetCarLogoTexDefault(int carId, int selector) {
    return getLogoNumber(carId, selector);
}

void CarDispManager::RequestReadLogoTex(int carId, bool bothSizes) {
    if (isFullCar(carId)) {
        mCarModelManager.requestReadLogoTex(carId, CarPlan::kLogoBank, bothSizes);
    }
}

void CarDispManager::ReleaseLogoTex() {
    // LoadViewer hands this same bank to the loader for the other cars' textures, so the release
    // is not confined to what RequestReadLogoTex asked for.
    mCarModelManager.releaseLogoBank(CarPlan::kLogoBank);
}

void getCarShapeInfo(rk::SConfigCarInfo& shape, int carId, int /*aero*/, bool isInchUp) {
    // Set before the scripts are asked, so the type is filled in even when the tyres are left
    // alone.
    shape.eCarType = getCarModel(carId);

    CarTirePos tires;
    // The aero variant is fixed at 0, and player cars are placed without the inch-up correction
    // whatever the caller passes.
    CarDispManager::GetTirePosUseLua(tires, carId, 0, isInchUp && !isPlayerCar(carId));
    if (tires.front == qoVector3{}) {
        return;  // Without its script the car keeps the caller's tyres, for the race library refuses zeros.
    }
    const auto diameters = getProCarParam(carId).tireDiameter;
    // Half the diameter puts the wheel's centre one radius above the ground: a diameter of 6 gives
    // a height of 3.
    shape.vFront = {tires.front.x, diameters[ProCarParam::kFront] * 0.5f, tires.front.z};
    shape.vRear = {tires.rear.x, diameters[ProCarParam::kRear] * 0.5f, tires.rear.z};
}

int getCarGearType(int carId) {
    return getCarSpec(carId).gearbox;
}

int getCarSizeClass(int carId) {
    struct SizeRow {
        int carId;
        int sizeClass;
    };
    // Searched from end to end, so the rows need no order by id. Car 143 gives 2 and car 60 gives
    // 3, while a car that is not listed, such as 61, gives 0.
    constexpr SizeRow kTallCars[] = {{39, 1},  {137, 1}, {188, 1}, {59, 2},  {143, 2},
                                     {144, 2}, {145, 2}, {146, 2}, {184, 2}, {60, 3}};
    const SizeRow* const row = std::ranges::find(kTallCars, carId, &SizeRow::carId);
    return row != std::end(kTallCars) ? row->sizeClass : 0;
}
