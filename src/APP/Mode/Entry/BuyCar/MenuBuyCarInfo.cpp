/*
 * Holds the record of the current purchase in one shared object and answers questions about the
 * cars on sale from fixed tables. Compact rows are expanded into BuyCarData on first use and then
 * stay unchanged. A maker is addressed by its index in these tables, which is not its maker id,
 * and a car by its position among the rows offered at a given version, so position and version
 * belong together. Some default colours of a car have a car id of their own, and two functions map
 * between the two ids.
 */
#include "APP/Mode/Entry/BuyCar/MenuBuyCarInfo.h"

#include <memory>
#include <vector>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {

namespace {

// Reset assigns into the object, so references from GetInstance survive it. Finalize destroys the
// object and leaves them dangling.
std::unique_ptr<MenuBuyCarInfo> g_pInfo;

// The place in this list is the maker index and has to match the order in Tables(). The number is
// the maker id: index 0 has id 7.
constexpr MenuBuyCarInfo::Maker kMakers[MenuBuyCarInfo::kMakerCount] = {
    {"CHEVROLET", 7}, {"MAZDA", 1}, {"MITSUBISHI", 2}, {"NISSAN", 0}, {"RUF", 6}, {"SUBARU", 3}, {"TOYOTA", 4},
};

/// A row as the tables below write it: the alternative, when there is one, with its pictures and the length of the
/// shift-lever sequence that reaches it.
struct RowText {
    int carId;
    int picture;
    int secondPicture;
    int minLevel;
    int newJp;
    int newOther;
    int newLevel5;
    int altCarId = BuyCarData::kNoCar;
    int altPicture = -1;
    int altSecondPicture = -1;
    int sequenceLength = 0;
};

// Rows whose minimum level is above 0 stand first in their maker's table: the car type screen counts on that.
const RowText kChevrolet[] = {
    {74, 0, 0, 3, 1, 1, 0},
    {75, 1, 1, 3, 1, 1, 0, -1, 72, 72},
    {72, 2, 2, 0, 0, 1, 0, -1, 3, 3},
};
// The row of car 21 reads: picture 7 for both, minimum level -1, new markers all 0, then car 22
// with picture 8 for both, reached by a sequence of 14.
const RowText kMazda[] = {
    {26, 4, 4, 5, 0, 0, 1},
    {27, 5, 5, -1, 0, 1, 0},
    {23, 9, 9, -1, 0, 0, 0},
    {19, 11, 10, -1, 0, 0, 0, -1, -1, 11},
    {24, 12, 12, -1, 0, 0, 0},
    {20, 13, 13, -1, 0, 0, 0},
    {21, 7, 7, -1, 0, 0, 0, 22, 8, 8, 14},
    {25, 6, 6, 0, 0, 0, 0},
};
const RowText kMitsubishi[] = {
    {40, 14, 14, -1, 0, 1, 0, 39, 26, 26, 10},
    {38, 15, 15, -1, 0, 0, 0},
    {36, 16, 16, -1, 0, 0, 0},
    {29, 17, 17, -1, 0, 0, 0, -1, -1, 18},
    {35, 19, 19, -1, 0, 0, 0, -1, -1, 20},
    {33, 21, 21, -1, 0, 0, 0, -1, -1, 22},
    {31, 23, 23, -1, 0, 0, 0, -1, -1, 24},
    {37, 25, 25, -1, 0, 0, 0},
};
const RowText kNissan[] = {
    {17, 27, 27, 3, 1, 1, 0},
    {14, 32, 32, 0, 0, 0, 0},
    {13, 37, 37, 0, 0, 0, 0},
    {12, 38, 38, -1, 0, 0, 0},
    {9, 39, 39, 0, 0, 0, 0},
    {8, 40, 40, -1, 0, 0, 0},
    {15, 41, 41, 0, 0, 0, 0},
    {16, 42, 42, 0, 0, 0, 0},
    {11, 31, 31, -1, 0, 0, 0},
    {5, 36, 36, -1, 0, 0, 0},
    {4, 35, 35, -1, 0, 0, 0},
    {0, 33, 33, -1, 0, 0, 0, -1, -1, 34},
    {6, 29, 29, 0, 0, 0, 0, 7, 30, 30, 11},
    {18, 28, 28, -1, 0, 1, 0},
};
const RowText kRuf[] = {
    {71, 43, 43, 1, 0, 1, 0},
    {70, 44, 44, 0, 0, 1, 0},
    {69, 45, 45, 0, 0, 1, 0},
};
const RowText kSubaru[] = {
    {44, 46, 46, -1, 0, 1, 0},
    {49, 47, 47, 0, 0, 0, 0},
    {47, 48, 48, 0, 0, 0, 0},
    {41, 49, 49, -1, 0, 0, 0, -1, -1, 50},
    {45, 51, 52, -1, 0, 0, 0, -1, -1, 51},
    {48, 54, 54, -1, 0, 0, 0, 50, 55, 55, 10},
    {43, 53, 53, -1, 0, 0, 0},
};
const RowText kToyota[] = {
    {64, 56, 56, 5, 0, 0, 1},
    {63, 57, 57, 5, 0, 0, 1},
    {65, 58, 58, 3, 1, 1, 0},
    {51, 60, 60, -1, 0, 0, 0},
    {54, 61, 61, 0, 0, 0, 0, 61, 68, 68, 4},
    {55, 62, 62, -1, 0, 0, 0, 59, 69, 69, 9},
    {56, 63, 63, 0, 0, 0, 0, 60, 70, 70, 14},
    {57, 66, 66, 0, 0, 0, 0, 58, 67, 67, 12},
    {52, 64, 64, -1, 0, 0, 0, 53, 65, 65, 26},
    {62, 59, 59, -1, 0, 1, 0},
};

/// Our own sequences: the lever walks up through the gears and back, starting one further on in each row.
std::array<int, BuyCarData::kSequenceLength> MakeSequence(int length, int start) {
    std::array<int, BuyCarData::kSequenceLength> sequence;
    sequence.fill(-1);
    for (int i = 0; i < length && i < BuyCarData::kSequenceLength - 1; ++i) {
        // Start 4 and length 4, as for car 54, give steps 4, 5, 6, 7, folded to 4, 5, 4, 3 and
        // stored as 5, 6, 5, 4. Lever elements thus stay within 1 to 6, and -1 marks unused
        // places.
        const int step = (start + i) % 10;  // 0 1 2 3 4 5 4 3 2 1
        sequence[i] = (step <= 5 ? step : 10 - step) + 1;
    }
    // The element after the last one that the table stores, which the check reads as a 31st.
    sequence[BuyCarData::kSequenceLength - 1] = length == 0 ? -1 : 0;
    if (length < BuyCarData::kSequenceLength - 1) {
        sequence[length] = -1;
    }
    return sequence;
}

std::vector<BuyCarData> MakeTable(std::span<const RowText> rows) {
    std::vector<BuyCarData> table;
    int start = 0;
    for (const RowText& text : rows) {
        BuyCarData row;
        row.carId = text.carId;
        row.altCarId = text.altCarId;
        // The start counts each row, also those without an alternative, so adding or moving a row
        // changes the sequences of the rows after it. A length given without an alternative car is
        // ignored.
        row.sequence = MakeSequence(text.altCarId == BuyCarData::kNoCar ? 0 : text.sequenceLength, start++);
        row.picture = text.picture;
        row.altPicture = text.altPicture;
        row.secondPicture = text.secondPicture;
        row.altSecondPicture = text.altSecondPicture;
        row.minLevel = text.minLevel;
        row.newJp = text.newJp;
        row.newOther = text.newOther;
        row.newLevel5 = text.newLevel5;
        table.push_back(row);
    }
    return table;
}

const std::array<std::vector<BuyCarData>, MenuBuyCarInfo::kMakerCount>& Tables() {
    // Built once, on the first call, and not changed later, so the spans handed out by
    // GetBuyCarData stay valid.
    static const std::array<std::vector<BuyCarData>, MenuBuyCarInfo::kMakerCount> tables = {
        MakeTable(kChevrolet), MakeTable(kMazda),  MakeTable(kMitsubishi), MakeTable(kNissan),
        MakeTable(kRuf),       MakeTable(kSubaru), MakeTable(kToyota),
    };
    return tables;
}

struct ColorVariant {
    int carId;
    unsigned colorMask;  ///< Bit n: default colour n.
    int variantId;
};

// The mask 0b110 of car 41 sends colours 1 and 2 to car 42, while colour 0 stays with 41.
constexpr ColorVariant kColorVariants[] = {
    {0, 0b010, 3}, {29, 0b010, 28}, {31, 0b010, 30}, {33, 0b100, 32}, {35, 0b010, 34}, {41, 0b110, 42}, {45, 0b011, 46},
};

bool IsMakerIndex(int makerIndex) {
    return makerIndex >= 0 && makerIndex < MenuBuyCarInfo::kMakerCount;
}

}  // namespace

BuyCarEdition BuyCarEdition::Current() {
    const Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    return {version.GetContentLevel(), version.GetRegionCode(), version.GetLocale()};
}

MenuBuyCarInfo& MenuBuyCarInfo::GetInstance() {
    // A call after Finalize makes a new record rather than failing; Exists tells without creating
    // one.
    if (!g_pInfo) {
        g_pInfo = std::make_unique<MenuBuyCarInfo>();
    }
    return *g_pInfo;
}

void MenuBuyCarInfo::Initialize() {
    GetInstance();
    Reset();
}

void MenuBuyCarInfo::Reset() {
    GetInstance() = MenuBuyCarInfo();
}

void MenuBuyCarInfo::Finalize() {
    g_pInfo.reset();
}

bool MenuBuyCarInfo::Exists() {
    return g_pInfo != nullptr;
}

const MenuBuyCarInfo::Maker* MenuBuyCarInfo::GetMaker(int makerIndex) {
    return IsMakerIndex(makerIndex) ? &kMakers[makerIndex] : nullptr;
}

// An index out of range gives an empty span, so the lookups below find nothing and answer -1, and
// GetCarTypeMax answers 0.
std::span<const BuyCarData> MenuBuyCarInfo::GetBuyCarData(int makerIndex) {
    if (!IsMakerIndex(makerIndex)) {
        Sys::Printf(Sys::kLogWarning, "Warning:MenuBuyCarInfo::GetCarTypeMax( %d ). unkonown maker index...\n",
                    makerIndex);
        return {};
    }
    return Tables()[makerIndex];
}

int MenuBuyCarInfo::GetCarTypeMax(int makerIndex) {
    return static_cast<int>(GetBuyCarData(makerIndex).size());
}

int MenuBuyCarInfo::GetVersion(const BuyCarEdition& edition) {
    int level = edition.contentLevel;
    // Level 1 counts as 0 for region codes above REGION_JP. The result is capped at kMaxLevel but
    // has no lower limit.
    if (edition.regionCode > Sys::VersionInfo::REGION_JP && level == 1) {
        level = 0;
    }
    if (level > kMaxLevel) {
        Sys::Printf(Sys::kLogWarning,
                    "Warning:MenuBuyCarInfo::GetVersion(). over update verison [get, set] = [%d, %d]...\n", level,
                    kMaxLevel);
        level = kMaxLevel;
    }
    return level;
}

int MenuBuyCarInfo::GetNewMarker(const BuyCarData& row, const BuyCarEdition& edition) {
    // At the top level the locale no longer matters: car 26, with markers 0, 0, 1, is marked there
    // and not below.
    if (edition.contentLevel >= kMaxLevel) {
        return row.newLevel5;
    }
    return edition.locale != Sys::VersionInfo::KIND_JP ? row.newOther : row.newJp;
}

int MenuBuyCarInfo::GetColorCarID(int carId, int colorIndex) {
    for (const ColorVariant& variant : kColorVariants) {
        // The range is checked before the shift, since shifting a 32-bit value by 32 or more, or
        // by a negative count, is undefined.
        if (variant.carId == carId && colorIndex >= 0 && colorIndex < 32 && (variant.colorMask >> colorIndex & 1)) {
            return variant.variantId;
        }
    }
    return carId;
}

int MenuBuyCarInfo::GetBaseCarID(int carId) {
    for (const ColorVariant& variant : kColorVariants) {
        if (variant.variantId == carId) {
            return variant.carId;
        }
    }
    return carId;
}

// Rows not offered take up no position: if the first of three is left out, the third has position
// 1. The row's id is mapped to its base car before the models are compared, and alternative cars
// are not searched.
int MenuBuyCarInfo::GetCarTypeIndex(int makerIndex, int carModel, int version) {
    int position = 0;
    for (const BuyCarData& row : GetBuyCarData(makerIndex)) {
        if (!IsOffered(row, version)) {
            continue;
        }
        if (getCarModel(GetBaseCarID(row.carId)) == carModel) {
            return position;
        }
        ++position;
    }
    return -1;
}

int MenuBuyCarInfo::GetCarTypeID(int makerIndex, int position, int version) {
    int offered = 0;
    for (const BuyCarData& row : GetBuyCarData(makerIndex)) {
        // The count grows for offered rows alone, as the left operand is tested first. A negative
        // position, or one past the last offered row, ends in -1.
        if (IsOffered(row, version) && offered++ == position) {
            return row.carId;
        }
    }
    return -1;
}

int MenuBuyCarInfo::GetMakerID() const {
    if (const Maker* maker = GetMaker(mSelMaker)) {
        return maker->makerId;
    }
    Sys::Printf(Sys::kLogWarning, "Warning:MenuBuyCarInfo::GetMakerID(). mSelMaker[ %d ]...\n", mSelMaker);
    return -1;
}

int MenuBuyCarInfo::GetColorMax() const {
    // The request takes the maker id, not the index; without a valid maker it carries -1.
    const CarColorRequest request{GetMakerID(), carId, 0, 0};
    return Game::CarColorManager::GetColorMax(&request);
}

}  // namespace Mode
