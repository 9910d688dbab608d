// Every car that the game can show, by its car id: the player cars, the story's rivals, a test car and the traffic.
#pragma once

#include <array>
#include <vector>

inline constexpr int CAR_ID_NON = -1;
inline constexpr int kPlayerCarCount = 86;
inline constexpr int kTestCarId = 183;
inline constexpr int kFirstTrafficCarId = 184;
inline constexpr int kCarIdCount = 189;

/// The one car whose colour and height scripts have export names too.
inline constexpr int kCarWithExportScripts = 63;

constexpr bool isCarId(int carId) {
    return carId >= 0 && carId < kCarIdCount;
}

constexpr bool isPlayerCar(int carId) {
    return carId >= 0 && carId < kPlayerCarCount;
}

constexpr bool isRivalCar(int carId) {
    return carId >= kPlayerCarCount && carId < kTestCarId;
}

/// Any car but the traffic: one with parts, paint and wheels of its own.
constexpr bool isFullCar(int carId) {
    return carId >= 0 && carId < kFirstTrafficCarId;
}

struct CarSpec {
    int maker;        ///< 0 to 7.
    int plateKind;    ///< 0 normal, 1 green, 2 yellow.
    int driveLayout;  ///< 0 to 3.
    int gearbox;      ///< Forward gears beyond four.
    int basePower;    ///< Horsepower without tuning.
    int wingMask;     ///< Bit n: wing n may be fitted.
    int carClass;
    int sisterCarId;  ///< The other grade of the same model, or -1.
};

/// The stem of the car's file names, and its key in the car scripts. "PLC_NON" for what is no car id.
const char* getCarIdName(int carId);

/// A few cars have files of their own in the export editions.
const char* getCarIdNameFile_US(int carId);

/// Whichever of the two the running edition uses.
const char* getCarIdNameFile(int carId);

/// The race library's car type; 0 for what is no car id.
int getCarModel(int carId);

/// That of car 0 for what is no car id.
CarSpec getCarSpec(int carId);

/// The name that players see. Empty for all but the player cars.
const char* getCarNameText(int carId);

/// The car id of one of the race library's traffic types, or -1.
int getOtherCarId(int carModel);

/// Car ids of one body, in the order to try; a value, since the race asks for them every frame.
struct SameBodyIds {
    static constexpr int kMostIds = 5;
    std::array<int, kMostIds> ids{};
    int count = 0;

    const int* begin() const { return ids.data(); }
    const int* end() const { return ids.data() + count; }
};

/// The ids under which a car's data may have been loaded, in the order to try: a few cars change their id with their
/// paint or their tuning. For the others, the id itself.
SameBodyIds getCarIdsOfSameBody(int carId);
