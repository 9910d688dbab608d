// What the car slots read from the cars' scripts.
#include "APP/Game/Car/Loading/CarModel.h"
#include "APP/System/Lua/Query.h"

namespace {

// Indexed by aero variant and appended to a function name: variant 2 of the head lights asks
// GetHeadLightNum_B.
constexpr const char* kSuffixes[kAeroVariantCount] = {"N", "A", "B", "C", "D", "E", "F"};

/// The script's functions for one kind of point, without the aero kit's suffix.
struct PointFunctions {
    const char* count;
    const char* position;
};

constexpr PointFunctions kHeadLights = {"GetHeadLightNum_", "GetHeadLightPos_"};
constexpr PointFunctions kTailLamps = {"GetTailLampNum_", "GetTailLampPos_"};
// The order counts: the first family fills the first half of the muffler table, the second the
// half that getMuffler reads for a twin.
constexpr PointFunctions kMufflers[] = {{"GetMuffler_NNum_", "GetMufflerPos_N_"},
                                        {"GetMuffler_ANum_", "GetMufflerPos_A_"}};

// Asks the script once per axis. An axis without an answer becomes 0, so a missing point lies at
// the origin.
qoVector3 ReadPoint(LuaObject& script, const std::string& function, int carId, int index) {
    const auto readAxis = [&](int axis) {
        return Sys::Lua::AskFloat(script, function.c_str(), getCarIdName(carId), index, axis).value_or(0);
    };
    return {readAxis(0), readAxis(1), readAxis(2)};
}

CarLampRecord ReadPoints(LuaObject& script, const PointFunctions& functions, int carId, int variant) {
    const std::string suffix = kSuffixes[variant];
    CarLampRecord record;
    record.count = Sys::Lua::AskInt(script, (functions.count + suffix).c_str(), getCarIdName(carId)).value_or(0);
    // The count is kept as the script gave it, even above kCarPointCount, but no more positions
    // than the array holds are read. A count without an answer is 0 and reads none.
    for (int index = 0; index < std::min(record.count, kCarPointCount); ++index) {
        record.position[index] = ReadPoint(script, functions.position + suffix, carId, index);
    }
    return record;
}

/// Only a player car can change its aero kit.
int CountVariants(int carId) {
    // The others get variant 0 alone, whose functions end in N.
    return isPlayerCar(carId) ? kAeroVariantCount : 1;
}

}  // namespace

// A car that the script does not know is read under the name of car 0, so that it still gets lamps
// and mufflers.
int CarModel::getScriptCarId(LuaObject& script) const {
    return Sys::Lua::AskInt(script, "ExistTirePosName", getCarIdName(carId)).value_or(0) != 0 ? carId : 0;
}

void CarModel::readHeadLightPos(LuaObject& script) {
    const int id = getScriptCarId(script);
    // The number of variants follows the id used in the script, which may be 0 instead of this
    // car's own.
    for (int variant = 0; variant < CountVariants(id); ++variant) {
        headLights[variant] = ReadPoints(script, kHeadLights, id, variant);
    }
}

void CarModel::readTailLampPos(LuaObject& script) {
    const int id = getScriptCarId(script);
    for (int variant = 0; variant < CountVariants(id); ++variant) {
        tailLamps[variant] = ReadPoints(script, kTailLamps, id, variant);
    }
}

void CarModel::readMufflerPos(LuaObject& script) {
    const int id = getScriptCarId(script);
    // Cleared first, because a car with a single variant fills just one entry of each family.
    mufflers = {};
    for (int variant = 0; variant < CountVariants(id); ++variant) {
        for (int family = 0; family < std::ssize(kMufflers); ++family) {
            const CarLampRecord pipes = ReadPoints(script, kMufflers[family], id, variant);
            // With 7 variants, family 1 and variant 2 go to entry 9, where getMuffler looks for
            // them.
            CarMufflerRecord& record = mufflers[family * kAeroVariantCount + variant];
            record.position = pipes.position;
            for (int pipe = 0; pipe < kCarPointCount; ++pipe) {
                // Turns the count into flags: 2 pipes mark 0 and 1 as present and the rest as
                // absent. A count beyond the array marks all of them.
                record.isPresent[pipe] = pipe < pipes.count;
            }
        }
    }
}

// Asks under the car's own id, without the fallback to car 0 that lamps and mufflers have.
void CarModel::readTirePos(LuaObject& script) {
    for (int tire = 0; tire < std::ssize(partsPos.tirePosition); ++tire) {
        partsPos.tirePosition[tire] = ReadPoint(script, "GetTirePos", carId, tire);
    }
    partsPos.param = getProCarParam(carId);
    readHightDown();
}

// The heights are in a separate script for each player car, so its functions take an index and no
// car name.
void CarModel::readHightDown() {
    // Cleared before the early return, so that a car without such a script does not keep the
    // values of the slot's former car.
    partsPos.heightDown = {};
    partsPos.aeroTireOffset = {};
    if (!isPlayerCar(carId)) {
        return;
    }
    LuaObject script(CarFile::HeightScript(getCarHightDownName(carId)).c_str());
    for (int index = 0; index < std::ssize(partsPos.heightDown); ++index) {
        partsPos.heightDown[index] = Sys::Lua::AskFloat(script, "GetCarHightDown", index).value_or(0);
    }
    for (int index = 0; index < std::ssize(partsPos.aeroTireOffset); ++index) {
        partsPos.aeroTireOffset[index] = Sys::Lua::AskFloat(script, "GetCarAeroTireOffset", index).value_or(0);
    }
}

void OtherCarModel::readHeadLightPos(LuaObject& script) {
    // Another car has one set of lamps, so the variant is fixed at 0. Its own id is used, with no
    // fallback to car 0.
    headLights = ReadPoints(script, kHeadLights, carId, 0);
}

void OtherCarModel::readTailLampPos(LuaObject& script) {
    tailLamps = ReadPoints(script, kTailLamps, carId, 0);
}

void OtherCarModel::readTirePos(LuaObject& script) {
    // Just the front and the rear entry are written below, so the reset has to come first to clear
    // the others.
    partsPos.reset();
    for (const int axle : {ProCarParam::kFront, ProCarParam::kRear}) {
        partsPos.tirePosition[axle] = ReadPoint(script, "GetTirePos", carId, axle);
    }
}
