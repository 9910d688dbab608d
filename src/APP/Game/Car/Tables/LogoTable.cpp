/*
 * Finds a car's badge in two steps, then the badge's names. A car id first becomes a row, directly
 * for a player car and through kRowOfRival for the others, so several cars can share a row. The
 * row then gives a pair of badges, from which getLogoNumber picks one by the selector. The name
 * functions start from the badge number and do not depend on the car.
 */
#include "APP/Game/Car/Tables/LogoTable.h"

#include <iterator>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"

namespace {

/// A player car's row has its own number.
constexpr int kLogoOfRow[] = {33, 69, 33, 34, 35, 36, 29, 30, 40, 39, 39, 31, 38, 37, 32, 41, 42, 27,
                              28, 11, 13, 7,  8,  9,  12, 6,  4,  5,  18, 17, 24, 23, 22, 21, 20, 19,
                              16, 25, 15, 26, 14, 49, 50, 53, 46, 52, 51, 48, 54, 47, 55, 60, 64, 65,
                              61, 62, 63, 66, 67, 69, 70, 68, 59, 57, 56, 58, 43, 43, 43, 45, 44, 43,
                              2,  3,  0,  1,  72, 73, 66, 66, 66, 66, 67, 67, 67, 67, 74, 75, 10, 10};
static_assert(std::size(kLogoOfRow) == 90);

// Indexed by the car id less kPlayerCarCount; -1 marks a car without a badge. The first entry is
// row 4, which gives badge 35.
constexpr int kRowOfRival[] = {4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,  5,  5,  5,  5,  0,  0,  7,  16,
                               15, 86, 8,  9,  9,  12, 12, 12, 12, 24, 24, 24, 24, 19, 19, 19, 19, 19, 89, 88, 19, 25,
                               25, 25, 23, 33, 34, 38, 38, 39, 45, 49, 49, 50, 51, 59, 59, 59, 59, 61, 55, 57, 65, 63,
                               52, 55, 69, 87, 87, 69, 71, 70, 72, 72, -1, -1, 0,  72, 70, 18, 18, 18, 18, 18, 18};
static_assert(kPlayerCarCount + std::size(kRowOfRival) == 173);

constexpr int kRowWithTwoLogos = 19;
// With a mask of 1 only selector 0 picks badge 11; selectors 1 to 7 pick badge 10.
constexpr CarLogos kTwoLogos = {{11, 10}, 1};

constexpr LogoNames kNames[] = {
    {52088, 52108}, {52088, 52109}, {52088, 52110}, {52088, 52110}, {52089, 52111}, {52094, 52112}, {52089, 52113},
    {52089, 52114}, {52089, 52114}, {52089, 52115}, {52089, 52116}, {52095, 52117}, {52089, 52118}, {52089, 52119},
    {52090, 52120}, {52096, 52121}, {52096, 52122}, {52096, 52123}, {52096, 52124}, {52096, 52125}, {52096, 52126},
    {52096, 52127}, {52096, 52128}, {52096, 52129}, {52096, 52130}, {52090, 52131}, {52090, 52132}, {52091, 52133},
    {52097, 80021}, {52091, 52134}, {52091, 52135}, {52091, 52136}, {52098, 52137}, {52099, 52138}, {52099, 52139},
    {52099, 52140}, {52091, 52141}, {52091, 52142}, {52091, 52143}, {52091, 52144}, {52091, 52145}, {52091, 52146},
    {52091, 52147}, {52092, 52148}, {52092, 52149}, {52092, 52150}, {52100, 52151}, {52093, 52152}, {52093, 52153},
    {52093, 52154}, {52101, 52155}, {52102, 52156}, {52102, 52157}, {52100, 52158}, {52103, 52159}, {52093, 52160},
    {52104, 52161}, {52104, 52162}, {52105, 52163}, {52104, 80022}, {52104, 52164}, {52106, 52165}, {52104, 52166},
    {52104, 52167}, {52107, 52168}, {52107, 52168}, {52104, 52169}, {52104, 52169}, {52104, 52170}, {52104, 52171},
    {52104, 52171}, {50070, 50070}, {52088, 52109}, {52104, 52161}, {52091, 52145}, {52092, 52150}};
static_assert(std::size(kNames) == kLogoCount);

// The member pointer chooses between maker and model, so both lookups share one range check.
// kNoLogo equals kLogoCount and so takes the warning path, giving an empty name.
const char* GetName(int logo, int LogoNames::*message) {
    if (logo < 0 || logo >= kLogoCount) {
        Sys::Printf(Sys::kLogWarning, "getMenuCarMakerName() CAR_LOGO is over. [%d]\n", logo);
        return "";
    }
    return Sys::MessageDBManager::GetInstance().GetMessageText(kNames[logo].*message);
}

}  // namespace

int getLogoRow(int carId) {
    if (isPlayerCar(carId)) {
        return carId;
    }
    const bool isListed = carId >= kPlayerCarCount && carId - kPlayerCarCount < std::ssize(kRowOfRival);
    return isListed ? kRowOfRival[carId - kPlayerCarCount] : -1;
}

CarLogos getCarLogos(int carId) {
    const int row = getLogoRow(carId);
    if (row == -1) {
        return {};
    }
    // Rows with a single badge carry it twice, so the selector makes no difference to them and
    // HasTwo is false.
    return row == kRowWithTwoLogos ? kTwoLogos : CarLogos{{kLogoOfRow[row], kLogoOfRow[row]}};
}

int getLogoNumber(int carId, int selector) {
    // Checked here because GetVariant answers 1 for a selector out of range, which would yield the
    // second badge and not kNoLogo.
    if (selector < 0 || selector >= CarLogos::kSelectorCount) {
        return kNoLogo;
    }
    const CarLogos logos = getCarLogos(carId);
    return logos.logo[logos.GetVariant(selector)];
}

LogoNames getLogoNames(int logo) {
    // There is no range check, so callers must rule out kNoLogo first: it is one past the last
    // entry.
    return kNames[logo];
}

const char* getMenuCarMakerName(int logo) {
    return GetName(logo, &LogoNames::maker);
}

const char* getMenuCarName(int logo) {
    return GetName(logo, &LogoNames::model);
}
