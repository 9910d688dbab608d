/*
 * Converts between three ways of numbering dress-up parts: the tuning number by which a player
 * earns them, the category and item that menus use, and the straight-through numbers of a stored
 * car. Constant tables hold the data, and kCategories sets how many items each category has, so
 * the bounds checks and the family sums all follow from it. A stored car enters through
 * setFromCar, which splits its numbers into the group and item fields of the record. The free
 * functions answer the other way, from a category and item to a tuning, sticker type or plate
 * design.
 */
#include "APP/Game/Car/Tables/DressUp.h"

#include <array>
#include <iterator>

#include "APP/Game/Car/Tables/CarParts.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace {

// A firstPart of -1 means that the view has no part to turn to. With hasPartPerItem the items have
// consecutive part ids from firstPart on; otherwise they share that one.
struct Category {
    int itemCount;
    int firstPart = -1;
    bool hasPartPerItem = false;
};

// Indexed by DressUpCategory, so the rows must keep the order of the enum.
constexpr Category kCategories[kDressUpNone] = {
    {6, CAR_PARTS_ID_AERO_A, true},
    {16, CAR_PARTS_ID_WHEEL_R},
    {4, CAR_PARTS_ID_WHEEL_R},
    {12, CAR_PARTS_ID_WHEEL_R},
    {10, CAR_PARTS_ID_WHEEL_R},
    {5, CAR_PARTS_ID_BONNET_2, true},
    {6, CAR_PARTS_ID_WING_A, true},
    {2, CAR_PARTS_ID_S_MIRROR_2, true},
    {1, CAR_PARTS_ID_TRUNK_NC_N},
    {8},
    {8},
    {8},
    {7},
    {5},
    {kNeonColorCount, CAR_PARTS_ID_NEON},
    {kNeonColorCount, CAR_PARTS_ID_NEON},
    {6},
    {6},
    {3},
};

struct Item {
    int category;
    int number;
};

// The index is the tuning number, and row 0 is a placeholder so that real tunings start at 1.
// Special stickers and plate frames have no row here, so their tuning is 0.
constexpr Item kTunings[] = {
    {kDressUpNone, 0},     {kDressUpAero, 1},     {kDressUpWheel1, 1},   {kDressUpWheel2, 1},   {kDressUpBonnet, 1},
    {kDressUpWheel3, 1},   {kDressUpWheel4, 1},   {kDressUpWheel1, 2},   {kDressUpWing, 1},     {kDressUpWheel3, 2},
    {kDressUpWheel4, 2},   {kDressUpAero, 2},     {kDressUpWheel1, 3},   {kDressUpWheel3, 3},   {kDressUpBonnet, 2},
    {kDressUpWheel4, 3},   {kDressUpWheel1, 4},   {kDressUpWing, 2},     {kDressUpWheel3, 4},   {kDressUpWheel4, 4},
    {kDressUpSticker1, 1}, {kDressUpWheel3, 5},   {kDressUpSticker1, 2}, {kDressUpWheel1, 5},   {kDressUpAero, 3},
    {kDressUpWheel2, 2},   {kDressUpBonnet, 3},   {kDressUpWheel3, 6},   {kDressUpWing, 3},     {kDressUpWheel4, 5},
    {kDressUpMirror, 1},   {kDressUpWheel1, 6},   {kDressUpSticker1, 3}, {kDressUpWheel3, 7},   {kDressUpSticker1, 4},
    {kDressUpWheel4, 6},   {kDressUpSticker1, 5}, {kDressUpWheel1, 7},   {kDressUpSticker1, 6}, {kDressUpWheel3, 8},
    {kDressUpSticker1, 7}, {kDressUpWheel1, 8},   {kDressUpNeon1, 1},    {kDressUpWheel1, 9},   {kDressUpNeon1, 2},
    {kDressUpWheel2, 3},   {kDressUpNeon1, 3},    {kDressUpSticker1, 8}, {kDressUpWheel1, 10},  {kDressUpNeon2, 1},
    {kDressUpWheel1, 11},  {kDressUpNeon1, 4},    {kDressUpNeon2, 2},    {kDressUpWheel1, 12},  {kDressUpNeon2, 3},
    {kDressUpSticker2, 1}, {kDressUpNeon1, 5},    {kDressUpNeon2, 4},    {kDressUpWheel1, 13},  {kDressUpNeon1, 6},
    {kDressUpNeon2, 5},    {kDressUpWheel1, 14},  {kDressUpNeon2, 6},    {kDressUpSticker2, 2}, {kDressUpAero, 4},
    {kDressUpSticker2, 3}, {kDressUpSticker2, 4}, {kDressUpWheel3, 9},   {kDressUpSticker2, 5}, {kDressUpWheel1, 15},
    {kDressUpTrunk, 1},    {kDressUpSticker2, 6}, {kDressUpWheel4, 7},   {kDressUpSticker2, 7}, {kDressUpWheel3, 10},
    {kDressUpSticker2, 8}, {kDressUpBonnet, 4},   {kDressUpSticker3, 1}, {kDressUpWheel4, 8},   {kDressUpSticker3, 2},
    {kDressUpSticker3, 3}, {kDressUpWheel2, 4},   {kDressUpSticker3, 4}, {kDressUpAero, 5},     {kDressUpSticker3, 5},
    {kDressUpWheel4, 9},   {kDressUpSticker3, 6}, {kDressUpMirror, 2},   {kDressUpSticker3, 7}, {kDressUpWing, 4},
    {kDressUpSticker3, 8}, {kDressUpWheel3, 11},  {kDressUpSticker4, 1}, {kDressUpWing, 5},     {kDressUpSticker4, 2},
    {kDressUpWheel1, 16},  {kDressUpSticker4, 3}, {kDressUpBonnet, 5},   {kDressUpAero, 6},     {kDressUpSticker4, 4},
    {kDressUpWheel3, 12},  {kDressUpSticker4, 5}, {kDressUpWing, 6},     {kDressUpSticker4, 6}, {kDressUpWheel4, 10},
    {kDressUpSticker4, 7}};
static_assert(std::size(kTunings) == kDressUpTuningCount + 1);

struct LevelStep {
    int firstTuning;
    int level;
};

// Must ascend by firstTuning, because the last step reached wins: tunings 84 to 89 have level 3,
// and 90 starts level 4.
constexpr LevelStep kLevels[] = {{1, 1}, {84, 3}, {90, 4}, {98, 5}};

// The search starts at 1, so a result of 0 can only mean that no row gives the item. Being
// constexpr, it can also fill kWheelRows at compile time.
constexpr int FindTuning(int category, int item) {
    for (int tuning = 1; tuning <= kDressUpTuningCount; ++tuning) {
        if (kTunings[tuning].category == category && kTunings[tuning].number == item) {
            return tuning;
        }
    }
    return 0;
}

constexpr int kWheelGroupCount = 4;
constexpr int kMostWheels = 16;

// One row per wheel group, in item order from item 1. The shorter rows are padded with zeros,
// which are not read because the loop below stops at the group's item count.
constexpr int kWheelIds[kWheelGroupCount][kMostWheels] = {
    {17, 18, 19, 22, 25, 21, 20, 23, 24, 30, 28, 29, 31, 27, 32, 33},
    {13, 14, 15, 16},
    {1, 4, 5, 6, 3, 8, 7, 2, 10, 12, 9, 11},
    {34, 36, 35, 37, 38, 42, 41, 40, 43, 39},
};

// Column 0 of each group stays all zeros and serves as the answer for the stock wheel and for
// unknown items. For example, item 1 of kDressUpWheel2 becomes tuning 3, wheel 13.
constexpr auto kWheelRows = [] {
    std::array<std::array<DressUpWheelInfo, kMostWheels + 1>, kWheelGroupCount> rows{};
    for (int group = kDressUpWheel1; group <= kDressUpWheel4; ++group) {
        const int table = group - kDressUpWheel1;
        for (int item = 1; item <= kCategories[group].itemCount; ++item) {
            rows[table][item] = {FindTuning(group, item), kWheelIds[table][item - 1], group};
        }
    }
    return rows;
}();

bool HasItem(int category, int item) {
    return item >= 1 && item <= getDressUpItemCount(category);
}

// A stored car numbers the items of a family of categories straight through, from 1.

int Join(int first, int last, int category, int item) {
    if (category < first || category > last || !HasItem(category, item)) {
        return 0;
    }
    for (int earlier = first; earlier < category; ++earlier) {
        item += kCategories[earlier].itemCount;
    }
    return item;
}

// The inverse of Join: 11 is too large for the 8 items of kDressUpSticker1, so 11 - 8 = 3 is tried
// on kDressUpSticker2 and fits. Zero, negative numbers and those past the family's end give item 0
// of the first category.
Item Split(int first, int last, int number) {
    for (int category = first; category <= last && number > 0; ++category) {
        if (HasItem(category, number)) {
            return {category, number};
        }
        number -= kCategories[category].itemCount;
    }
    return {first, 0};
}

}  // namespace

// Searches the groups for the stored wheel id, since the ids do not follow the item order. Wheel
// 14 is item 2 of kDressUpWheel2; an id that no group lists falls back to the stock wheel.
void DressUpRecord::setWheel(int wheel) {
    for (int group = kDressUpWheel1; group <= kDressUpWheel4; ++group) {
        for (int item = 1; HasItem(group, item); ++item) {
            if (getDressUpWheelInfo(group, item)->wheel == wheel) {
                wheelGroup = group;
                wheelItem = item;
                return;
            }
        }
    }
    wheelGroup = kDressUpWheel1;
    wheelItem = 0;
}

void DressUpRecord::setSticker(int vinylType) {
    // The four sticker groups hold 8 + 8 + 8 + 7 = 31 items, so the special stickers are types 32
    // to 36.
    const Item item = Split(kDressUpSticker1, kDressUpSpecialSticker, vinylType);
    stickerGroup = item.category;
    stickerItem = item.number;
}

void DressUpRecord::setNeon(int neon) {
    // The spots follow the straight neons: 6 is the last straight item, and 7 becomes item 1 of
    // the spots.
    const bool isSpot = neon > kNeonColorCount;
    neonGroup = isSpot ? kDressUpNeon2 : kDressUpNeon1;
    neonItem = isSpot ? neon - kNeonColorCount : neon;
}

void DressUpRecord::setPlate(int design) {
    const Item item = Split(kDressUpPlate1, kDressUpPlate3, design);
    plateGroup = item.category;
    plateItem = item.number;
}

void DressUpRecord::setFromCar(const k529::protobuf::Car* car) {
    if (car == nullptr) {
        return;
    }
    aero = car->aero();
    bonnet = car->bonnet();
    wing = car->wing();
    mirror = car->mirror();
    trunk = car->trunk();
    setWheel(car->wheel());
    setNeon(car->neon());
    setPlate(car->plate());

    // The range stops before the special stickers because a car stores those in a field of their
    // own, already numbered from 1. An ordinary sticker takes precedence when both fields are set.
    Item sticker = Split(kDressUpSticker1, kDressUpSticker4, car->sticker());
    if (car->sticker() == 0 && car->special_sticker() != 0) {
        sticker = {kDressUpSpecialSticker, static_cast<int>(car->special_sticker())};
    }
    stickerGroup = sticker.category;
    stickerItem = sticker.number;

    wheelColor = car->wheel_color();
    // The ordinary sticker's colour wins here too, and 0 counts as not set.
    stickerColor = car->sticker_color() != 0 ? car->sticker_color() : car->special_sticker_color();
    plateColor = car->plate_color();
    defColor = car->default_color();
    cusColor = car->custom_color();
}

DressUpPartsInfo getDressUpPartsInfo(int tuning) {
    if (tuning < 1 || tuning > kDressUpTuningCount) {
        return {};
    }
    const Item& item = kTunings[tuning];
    const Category& category = kCategories[item.category];
    // Tuning 11 is aero item 2, so its part is CAR_PARTS_ID_AERO_A + 1. A sticker keeps the -1 of
    // its category.
    DressUpPartsInfo info = {.type = item.category,
                             .item = item.number,
                             .partId = category.firstPart + (category.hasPartPerItem ? item.number - 1 : 0)};
    for (const LevelStep& step : kLevels) {
        if (tuning >= step.firstTuning) {
            info.level = step.level;
        }
    }
    return info;
}

const DressUpWheelInfo* getDressUpWheelInfo(int group, int item) {
    if (group < kDressUpWheel1 || group > kDressUpWheel4) {
        return nullptr;
    }
    // The pointer leads into a constant table, so it stays valid and the caller does not free it.
    // The row of zeros has group 0 as well, whatever group was asked for.
    return &kWheelRows[group - kDressUpWheel1][HasItem(group, item) ? item : 0];
}

int getDressUpItemCount(int category) {
    // HasItem relies on this check, so a category outside the table simply has no items.
    return category >= 0 && category < kDressUpNone ? kCategories[category].itemCount : 0;
}

int getDressUpTuning(int category, int item) {
    return FindTuning(category, item);
}

int getDressUpStickerType(int category, int item) {
    return Join(kDressUpSticker1, kDressUpSpecialSticker, category, item);
}

int getDressUpPlateFrame(int category, int item) {
    return Join(kDressUpPlate1, kDressUpPlate3, category, item);
}
