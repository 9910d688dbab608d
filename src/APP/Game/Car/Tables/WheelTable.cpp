/*
 * Looks up wheels by number, and puts together a car's tyres and fitted wheel by car id.
 * getProCarParam builds its result in layers: the tyres of the first row, then the car's own row
 * if it has one, then a rival's wheel and colour. The wheel numbers in kRivalWheels are indices
 * into kWheels, so the two tables must agree.
 */
#include "APP/Game/Car/Tables/WheelTable.h"

#include <iterator>

namespace {

struct WheelRow {
    const char* name;
    int colorCount;
};

// Indexed by wheel number, so a row put in the middle would renumber the wheels after it. The
// stock wheel offers no colours.
constexpr WheelRow kWheels[] = {{"DEF", 0},       {"SWH_SAD2", 6}, {"SWH_RG2", 5},  {"SWH_TC2", 3},   {"SWH_T5", 4},
                                {"SWH_T6", 4},    {"SWH_T7", 4},   {"SWH_RC2", 4},  {"SWH_RS", 4},    {"SWH_RZ", 3},
                                {"SWH_RSD", 4},   {"SWH_RGD", 3},  {"SWH_RC3", 2},  {"SWH_EIGHT", 6}, {"SWH_CYCL", 5},
                                {"SWH_STEL", 4},  {"SWH_GR8", 5},  {"SWH_TE37", 2}, {"SWH_CE28", 3},  {"SWH_GTM", 3},
                                {"SWH_GTC", 3},   {"SWH_GABB", 3}, {"SWH_57F", 4},  {"SWH_BL10", 2},  {"SWH_SHOT", 3},
                                {"SWH_X401", 2},  {"SWH_GTU", 3},  {"SWH_57AC", 2}, {"SWH_77NTL", 2}, {"SWH_G10", 1},
                                {"SWH_RE30", 5},  {"SWH_SUPE", 2}, {"SWH_57D", 4},  {"SWH_F2B", 6},   {"SWH_NT03", 2},
                                {"SWH_RPF1", 3},  {"SWH_JSM", 2},  {"SWH_RSM", 1},  {"SWH_RCT4", 5},  {"SWH_WRC", 1},
                                {"SWH_GTC01", 1}, {"SWH_PF02", 1}, {"SWH_RP05", 2}, {"SWH_RS05", 2}};
static_assert(std::size(kWheels) == kWheelTypeCount);

constexpr bool IsWheel(int wheel) {
    return wheel >= 0 && wheel < kWheelTypeCount;
}

struct TireRow {
    int carId;
    // Car 72 shows the scales: its stock rims of 1.056 and 1.111 are 19 and 20 inches, and its
    // widths of 1.1633 and 1.3673 are 285 mm in front and 335 mm behind. The wheel fields are left
    // at their defaults in this table.
    ProCarParam param;
};

/// A car without a row has the tyres of the first.
constexpr TireRow kTires[] = {
    {0,
     {{{{84, 85, 84, 85}, {100, 101, 100, 101}}}, {{{1, 1}, {1.056f, 1.056f}}}, {{{1, 1}, {1, 1}}}, {6.532f, 6.532f}}},
    {6,
     {{{{108, 109, 112, 113}, {108, 109, 112, 113}}},
      {{{1.111f, 1.111f}, {1.111f, 1.111f}}},
      {{{1.0408f, 1.1633f}, {1.0408f, 1.1633f}}},
      {7.12f, 7.075f}}},
    {60,
     {{{{143, 142, 143, 142}, {143, 142, 143, 142}}},
      {{{1.111f, 1.111f}, {1.111f, 1.111f}}},
      {{{1, 1}, {1, 1}}},
      {8.54f, 8.54f}}},
    {65,
     {{{{0, 1, 0, 1}, {8, 9, 8, 9}}},
      {{{0.722f, 0.722f}, {0.778f, 0.778f}}},
      {{{0.7551f, 0.7551f}, {0.9184f, 0.9184f}}},
      {5.892f, 5.892f}}},
    {72,
     {{{{100, 101, 120, 121}, {100, 101, 120, 121}}},
      {{{1.056f, 1.111f}, {1.056f, 1.111f}}},
      {{{1.1633f, 1.3673f}, {1.1633f, 1.3673f}}},
      {6.536f, 6.755f}}},
    {90, {{{{84, 85, 84, 85}, {84, 85, 84, 85}}}, {{{1, 1}, {1, 1}}}, {{{1, 1}, {1, 1}}}, {6.523f, 6.523f}}},
    {110,
     {{{{139, 138, 139, 138}, {76, 77, 76, 77}}},
      {{{1, 1}, {0.944f, 0.944f}}},
      {{{1, 1}, {0.8776f, 1}}},
      {6.03f, 6.03f}}},
    {162,
     {{{{132, 133, 132, 133}, {132, 133, 132, 133}}},
      {{{1, 1}, {1.056f, 1.056f}}},
      {{{1, 1}, {1, 1}}},
      {10.82f, 10.82f}}},
};

struct FittedWheel {
    int carId;
    int wheel;
    int color;
};

// A colour counts from 0 and stays below the wheel's colour count: car 103 has wheel 38 in colour
// 4, the last of its five.
constexpr FittedWheel kRivalWheels[] = {
    {86, 2, 0},   {88, 17, 0},  {89, 1, 0},   {90, 34, 1},  {92, 26, 1},  {93, 17, 0},  {94, 17, 1},
    {97, 34, 0},  {98, 26, 0},  {99, 26, 2},  {103, 38, 4}, {105, 2, 0},  {109, 13, 1}, {112, 13, 4},
    {117, 26, 1}, {118, 26, 1}, {119, 13, 1}, {121, 26, 0}, {125, 32, 2}, {126, 2, 1},  {127, 17, 1},
    {133, 17, 1}, {134, 17, 1}, {142, 3, 1},  {143, 14, 1}, {146, 24, 1}, {149, 6, 2},  {151, 13, 0},
    {152, 25, 0}, {155, 26, 0}, {156, 26, 0}, {170, 42, 1}, {171, 42, 1}, {172, 42, 1},
};

}  // namespace

const char* getWheelName(int wheel) {
    return IsWheel(wheel) ? kWheels[wheel].name : nullptr;
}

int getWheelColorNum(int wheel) {
    return IsWheel(wheel) ? kWheels[wheel].colorCount : 0;
}

ProCarParam getProCarParam(int carId) {
    // An id without a row, valid or not, keeps these tyres.
    ProCarParam param = kTires[0].param;
    for (const TireRow& row : kTires) {
        if (row.carId == carId) {
            param = row.param;
        }
    }
    // Must follow the tyre loop, which replaces the whole parameter and would put the stock wheel
    // back. Car 90 is in both tables: it gets its own tyres first, and then wheel 34 in colour 1.
    for (const FittedWheel& row : kRivalWheels) {
        if (row.carId == carId) {
            param.wheel = row.wheel;
            param.wheelColor = row.color;
        }
    }
    return param;
}
