// The wheels that can be fitted, and each car's tyres.
#pragma once

#include <array>

inline constexpr int kStockWheel = 0;  ///< The car's own.
inline constexpr int kWheelTypeCount = 44;
inline constexpr int kWheelColorCount = 6;
inline constexpr int kTireModelCount = 146;

constexpr bool isDressUpWheel(int wheel) {
    return wheel > kStockWheel && wheel < kWheelTypeCount;
}

/// The stem of the wheel's files; null for what is no wheel.
const char* getWheelName(int wheel);
int getWheelColorNum(int wheel);

/// A car's tyres and wheels. The first index of a pair of rows is the tyre size: 0 stock, 1 inch-up.
/// Half the width of a tyre at the width scale 1, in the models' units: narrower tyres stand further out by the
/// difference, so that their outer faces stay where they were.
inline constexpr float kHalfTireWidth = 1.225f;

struct ProCarParam {
    enum Axle { kFront, kRear };

    /// Numbers in the tyre file: front right, front left, rear right, rear left.
    std::array<std::array<int, 4>, 2> tireModel = {{{0, 1, 2, 3}, {0, 1, 2, 3}}};
    std::array<std::array<float, 2>, 2> rimScale = {{{1, 1}, {1, 1}}};    ///< By axle; 1 is 18 inches.
    std::array<std::array<float, 2>, 2> widthScale = {{{1, 1}, {1, 1}}};  ///< By axle; 1 is 245 mm.
    std::array<float, 2> tireDiameter = {};                               ///< By axle, in units of 0.1 m.
    int wheel = kStockWheel;                                              ///< What a rival has fitted.
    int wheelColor = 0;

    bool operator==(const ProCarParam&) const = default;
};

/// That of car 0 for what is no car id.
ProCarParam getProCarParam(int carId);
