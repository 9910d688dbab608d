/*
 * Converts car, wheel, vinyl, bonnet and wing numbers through constant tables. Car, wheel and
 * vinyl numbers go to Find, which counts through rows of colour digits until it reaches the one
 * that holds the number; the callers then read a field of that row, or the first colour left in
 * it. Bonnets and wings carry no colour and index a plain array through LookUp. Nothing is kept
 * between calls, so their order is free.
 */
#include "APP/Game/Car/Tables/PrevCarConversion.h"

#include <span>
#include <string_view>

#include "APP/Game/Car/Tables/DressUp.h"

namespace {

// The previous title gave every colour of a thing a number of its own. A row is one thing, with a digit for the new
// colour of each of its numbers; the numbers run on from row to row.

struct CarRun {
    int manufacturer = 0;
    int model = 0;
    int visualModel = 0;
    std::string_view colors = "0";
};

struct PartRun {
    int part = 0;
    std::string_view colors = "0";
};

// The order of the rows and the lengths of their strings are the numbering, so a digit added or
// dropped shifts the cars after it. Number 7 passes the five digits of the first row with 2 left
// over, and so is the third digit of the second: model 4 in colour 3. A model is split over rows
// where some of its numbers take another visual model.
constexpr CarRun kCars[] = {
    {6, 5, 70, "05324"},   {6, 4, 69, "2035102351"}, {1, 7, 23, "012345"},  {1, 8, 19, "012345"},
    {1, 9, 24, "01234"},   {1, 10, 20, "012345"},    {2, 19, 36, "0123"},   {2, 15, 29, "0"},
    {2, 15, 28, "0"},      {2, 15, 29, "12"},        {2, 16, 35, "0"},      {2, 16, 34, "0"},
    {2, 16, 35, "123"},    {2, 20, 33, "01"},        {2, 20, 32, "0"},      {2, 20, 33, "23"},
    {2, 17, 31, "0"},      {2, 17, 30, "0"},         {2, 17, 31, "123"},    {2, 18, 37, "01234"},
    {0, 23, 0, "0"},       {0, 23, 3, "0"},          {0, 23, 0, "123"},     {0, 24, 4, "012345"},
    {0, 25, 5, "012345"},  {0, 27, 13, "012345"},    {0, 28, 12, "012345"}, {0, 30, 8, "012345"},
    {0, 31, 15, "012345"}, {3, 37, 41, "0"},         {3, 37, 42, "01"},     {3, 37, 41, "12"},
    {3, 41, 47, "012345"}, {3, 38, 46, "01"},        {3, 38, 45, "012"},    {3, 39, 43, "01234"},
    {3, 40, 48, "012345"}, {4, 44, 51, "012345"},    {4, 45, 54, "01234"},  {4, 46, 55, "01234"},
    {4, 47, 56, "01234"},  {4, 49, 57, "01234"},     {0, 29, 9, "0123"},    {4, 63, 61, "012345"},
    {4, 65, 59, "012345"}, {3, 62, 50, "012345"},    {0, 32, 16, "012345"}, {4, 48, 52, "012345"},
    {4, 48, 53, "0"},      {1, 11, 21, "012345"},    {1, 12, 25, "012345"}, {2, 21, 38, "01234"},
    {0, 26, 14, "012345"}, {3, 42, 49, "012345"},    {4, 65, 60, "012345"}, {1, 11, 22, "0"},
    {4, 49, 58, "0"},      {0, 34, 6, "012345"},     {0, 34, 7, "01234"},   {0, 33, 11, "0123"},
};

// A row of part 0 holds the place of numbers that become the stock wheel, which keeps later rows
// aligned. The digits need not rise: 54, 55 and 56 are wheel 19 in colours 1, 0 and 2.
constexpr PartRun kWheels[] = {
    {1, "012345"},  {2, "01234"},
    {3, "012"},     {4, "0123"},
    {5, "0123"},    {6, "0123"},
    {7, "0123"},    {8, "0123"},
    {13, "012345"}, {14, "01234"},
    {15, "0123"},   {17, "01"},
    {18, "012"},    {19, "102"},
    {20, "012"},    {21, "012"},
    {22, "0123"},   {23, "01"},
    {24, "012"},    {25, "01"},
    {26, "012"},    {34, "01"},
    {35, "012"},    {36, "01"},
    {37, "0"},      {38, "01234"},
    {39, "0"},      {0, "00000000"},
    {30, "01234"},  {28, "01"},
    {29, "0"},      {31, "01"},
    {27, "01"},     {0, "000000000000000000000000000000000"},
};

constexpr std::string_view kTenColors = "0123456789";
// The rows follow the old order, not the new type: 11 to 20 are type 3 and 21 to 30 type 2, so 25
// gives type 2 in colour 4.
constexpr PartRun kVinyls[] = {
    {0, "0"}, {1, kTenColors}, {3, kTenColors}, {2, kTenColors}, {4, kTenColors}, {6, "0"},
    {5, "0"}, {7, "0"},        {0, "0000"},     {8, kTenColors}, {9, kTenColors}, {10, kTenColors},
};

constexpr int kBonnets[] = {0, 2, 1, 3};
constexpr int kWings[] = {0, 3, 1, 2, kWingRemoved};

/// The number's row, with its colours beginning at the number's own.
template <class Run, std::size_t Count>
Run Find(const Run (&runs)[Count], int number) {
    // A negative number becomes a huge one here, runs past the last row and counts as not found.
    std::size_t rest = static_cast<unsigned>(number);
    for (Run run : runs) {
        if (rest < run.colors.size()) {
            // The run is a copy, so the table stays whole. At least one digit is left, which the
            // colour functions read as colors[0].
            run.colors.remove_prefix(rest);
            return run;
        }
        rest -= run.colors.size();
    }
    // The default run has zero fields and the one digit "0", so that colors[0] can be read here
    // too.
    return {};
}

int LookUp(std::span<const int> table, int number) {
    return number >= 0 && number < std::ssize(table) ? table[number] : 0;
}

}  // namespace

int convPrevCarManufacturer(int oldCar) {
    return Find(kCars, oldCar).manufacturer;
}

int convPrevCarModel(int oldCar) {
    return Find(kCars, oldCar).model;
}

int convPrevCarVisualModel(int oldCar) {
    return Find(kCars, oldCar).visualModel;
}

int convPrevCarDefaultColor(int oldCar) {
    return Find(kCars, oldCar).colors[0] - '0';
}

int convPrevWheel(int oldWheel) {
    return Find(kWheels, oldWheel).part;
}

int convPrevWheelColor(int oldWheel) {
    return Find(kWheels, oldWheel).colors[0] - '0';
}

int convPrevVinylSticker(int oldVinyl) {
    return Find(kVinyls, oldVinyl).part;
}

int convPrevVinylStickerColor(int oldVinyl) {
    return Find(kVinyls, oldVinyl).colors[0] - '0';
}

int convPrevBonnet(int oldBonnet) {
    return LookUp(kBonnets, oldBonnet);
}

int convPrevWing(int oldWing) {
    return LookUp(kWings, oldWing);
}
