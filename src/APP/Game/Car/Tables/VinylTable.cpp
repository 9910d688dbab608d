/*
 * Works out which file a car's vinyl is read from and which texture slot that file fills. The
 * car-specific type finds its file by the car's paint in kPatterns, moved up by an offset for
 * carbon bonnets; for the others kTypes and the layer's colour decide. GetFile makes that choice,
 * and getVinylTexNo passes its result to getVinylSlotOfFile, so the file numbers and the slot
 * layout must be changed together.
 */
#include "APP/Game/Car/Tables/VinylTable.h"

#include <iterator>
#include <string_view>

#include "APP/Game/Car/Catalog/CarCatalog.h"

namespace {

constexpr int kGreenPlate = 1;
constexpr int kLiveriedCar = 22;

struct TypeRow {
    int firstSlot;
    int colorCount;
    int fileCount = 1;  ///< More than one: each colour has a file and a slot of its own.
};

// Indexed by type. Type 12 has a file for each colour, so its colour 3 is file 4 and slot 18 + 4 -
// 1 = 21. Types 2 and 4 share slot 3, as type 2 reads the files of type 4. Type 7 starts at slot 6
// and has the room up to 13, since type 8 begins at 14.
constexpr TypeRow kTypes[] = {
    {0, 1},   {1, 10},  {3, 10},      {2, 10},    {3, 10},  {4, 1},   {5, 1},   {6, 1},     {14, 10}, {15, 10},
    {16, 10}, {17, 1},  {18, 10, 10}, {28, 5, 5}, {33, 10}, {34, 10}, {35, 10}, {36, 2, 2}, {38, 10}, {39, 1},
    {40, 10}, {41, 1},  {42, 1},      {43, 10},   {44, 10}, {45, 1},  {46, 10}, {47, 1},    {48, 10}, {49, 1},
    {50, 10}, {51, 10}, {52, 10},     {53, 10},   {54, 10}, {55, 10}, {56, 10},
};
static_assert(std::size(kTypes) == kVinylTypeCount);

constexpr bool IsType(int type) {
    return type >= 0 && type < kVinylTypeCount;
}

/// The file of a car-specific vinyl: a digit for each custom colour from 1, and one for each default colour from 0.
struct PatternRow {
    int carId;
    int fileCount;
    std::string_view byCustomColor;
    std::string_view byDefaultColor = "";
};

constexpr int kClassicCar = 64;
constexpr int kMatteClassicCar = 77;
constexpr int kMatteClassicFile = 2;

// For car 11, custom colour 3 reads the third digit and gives file 1, while default colour 0 gives
// file 2.
constexpr PatternRow kPatterns[] = {
    {11, 4, "43122114324344214342", "2112"},
    {kLiveriedCar, 2, "21112111112222112212"},
    {26, 2, "2121212121212121212"},
    {27, 2, "12121212121212121212", "121212"},
    {28, 2, "12212222221212121112"},
    {29, 2, "12212222221212121112", "2"},
    {36, 3, "2331131131222213212", "323"},
    {38, 2, "121221121122212222", "2122"},
    {kClassicCar, 2, "12121212121212121212", "1212"},
    {kMatteClassicCar, 2, "12121212121212121212", "1212"},
};

PatternRow GetPattern(int carId) {
    for (const PatternRow& row : kPatterns) {
        if (row.carId == carId) {
            return row;
        }
    }
    return {carId, 1, ""};
}

// Cars with a second set of files for the carbon bonnets; the others use the same file under any
// bonnet.
constexpr bool HasCarbonPattern(int carId) {
    return carId == 19 || (carId >= 21 && carId <= 23) || carId == 25 || (carId >= 51 && carId <= 63) ||
           (carId >= 78 && carId < kPlayerCarCount);
}

int GetPatternFile(const VinylLayer& layer, int carId) {
    const PatternRow pattern = GetPattern(carId);
    const bool isCustom = layer.cusColor >= 1;
    const std::string_view digits = isCustom ? pattern.byCustomColor : pattern.byDefaultColor;
    const int position = isCustom ? layer.cusColor - 1 : layer.defColor;
    // A colour beyond the digits falls back to file 1, which is also the result for a car without
    // a row.
    const int file = position >= 0 && position < std::ssize(digits) ? digits[position] - '0' : 1;
    return HasCarbonPattern(carId) && isCarbonBonnet(layer.bonnet) ? file + kCarbonVinylFileOffset : file;
}

int GetFile(const VinylLayer& layer, int carId) {
    if (layer.type == kCarSpecificVinyl) {
        return GetPatternFile(layer, carId);
    }
    return IsType(layer.type) && layer.color >= 0 && layer.color < kTypes[layer.type].fileCount ? layer.color + 1 : 1;
}

}  // namespace

bool hasPlainVinyl(int carId) {
    return carId == kLiveriedCar || getCarSpec(carId).plateKind == kGreenPlate;
}

int getVinylColorNum(int type) {
    return IsType(type) ? kTypes[type].colorCount : 1;
}

bool isTintedVinyl(int type) {
    // An unknown type counts as one colour, so the first test stops it before it can index kTypes.
    return getVinylColorNum(type) > 1 && kTypes[type].fileCount == 1;
}

int getVinylFileType(int type) {
    constexpr int kRecolouredType = 2;
    constexpr int kItsOriginal = 4;
    return type == kRecolouredType ? kItsOriginal : type;
}

int getVinylTexNo(const VinylLayer& layer, int carId) {
    return getVinylSlotOfFile(layer.type, GetFile(layer, carId));
}

int getVinylFileNo(const VinylLayer& layer, int carId) {
    // This car takes one file for all its default colours, though into the slots of its glossy twin.
    if (layer.type == kCarSpecificVinyl && carId == kMatteClassicCar && layer.cusColor < 1) {
        // File and slot part here: default colour 0 has file 1 in GetFile and so slot 6, but file
        // 2 is loaded into it.
        return kMatteClassicFile;
    }
    return GetFile(layer, carId);
}

int getVinylFileCount(int type, int carId) {
    if (type != kCarSpecificVinyl) {
        return IsType(type) ? kTypes[type].fileCount : 1;
    }
    const int count = GetPattern(carId).fileCount;
    // Both sets are equally large: car 22 has two files, giving 202 for files 1 and 2 and files 11
    // and 12.
    return HasCarbonPattern(carId) ? count * kVinylFileCountRadix + count : count;
}

int getVinylSlotOfFile(int type, int fileNumber) {
    if (!IsType(type)) {
        return -1;
    }
    const bool isCarbonFile = type == kCarSpecificVinyl && fileNumber > kCarbonVinylFileOffset;
    // Carbon file 11 goes to slot 10, just after the four slots from 6 that plain patterns can
    // fill.
    return isCarbonFile ? fileNumber - 1 : kTypes[type].firstSlot + fileNumber - 1;
}
