/*
 * Finds the texts that menus show for dress-up parts. Tables map a category and item to a message
 * id, and GetText fetches that message from the message database. Most names go through
 * getDressUpItemName, which sorts out removed wings, wheels and stickers before it reads the
 * general table. The tuning label combines the tuning number, the name of the family and a count
 * within that family, with its numbers spelled by getDressUpNumberText.
 */
#include <algorithm>
#include <array>
#include <string>

#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace {

constexpr int kLabelFormat = 50050;
constexpr int kNothingFitted = 29049;
constexpr int kStockWheelName = 29001;
constexpr int kBlank = 50070;
constexpr int kNoSticker = 21019;
// Indexed by the digit's value, so the message for 0 comes first.
constexpr int kDigits[] = {35051, 35045, 35046, 35047, 35048, 35049, 35050, 50074, 50075, 50076};

/// Message ids by item number.
using ItemNames = std::array<int, 9>;

struct CategoryTexts {
    int name;
    ItemNames items = {};  ///< The wheels have none, and the stickers' stand in kStickerNames.
};

/// The categories of a family share their name.
constexpr CategoryTexts kCategoryTexts[kDressUpNone] = {
    {29018, {29038, 29026, 29027, 29028, 29029, 29030, 29031}},
    {29003},
    {29003},
    {29003},
    {29003},
    {29007, {29032, 29033, 29034, 29035, 29036, 29037}},
    {46008, {29039, 29040, 29041, 29044, 29043, 29042, 29045}},
    {29010, {29046, 29047, 29048}},
    {29013, {29062, 29063}},
    {29021},
    {29021},
    {29021},
    {29021},
    {50071, {kNoSticker, 29119, 29120, 29121, 29122, 29123}},
    {29020, {kNothingFitted, 29050, 29051, 29052, 29053, 29054, 29055}},
    {29020, {kNothingFitted, 29056, 29057, 29058, 29059, 29060, 29061}},
    {50072, {kNothingFitted, 80439, 80440, 80441, 80442, 80443, 80444}},
    {50072, {kNothingFitted, 80445, 80708, 80446, 80447, 80448, 80449}},
    {50072, {kNothingFitted, 80450, 80451, 80452}},
};

// Indexed by category from kDressUpPlate1, then by item.
constexpr ItemNames kPlateTexts[] = {
    {kNothingFitted, 29104, 29105, 29106, 29107, 29108, 29112},
    {kNothingFitted, 29109, 29113, 29110, 29115, 29111, 29114},
    {kNothingFitted, 29116, 29118, 80709},
};

/// By group: the part names and then the sticker names, each for most cars and for those with a set of their own.
constexpr ItemNames kStickerNames[4][2][2] = {
    {{{kNoSticker, 29064, 29065, 29066, 29067, 29068, 29069, 29070, 29071},
      {kNoSticker, 29064, 29065, 29066, 29067, 29068, 29069, 29070, 29071}},
     {{kNoSticker, 80668, 80669, 80670, 80671, 80708, 80672, 80673, 80674},
      {kNoSticker, 80668, 80669, 80670, 80671, 80708, 80672, 80673, 80674}}},
    {{{kNoSticker, 29072, 29073, 29074, 29075, 29076, 29077, 29079, 29080},
      {kNoSticker, 29072, 29073, 29074, 29075, 29076, 29078, 29079, 29080}},
     {{kNoSticker, 80675, 80676, 80677, 80678, 80679, 80680, 80681, 80682},
      {kNoSticker, 80675, 80676, 80677, 80678, 80679, 80683, 80681, 80682}}},
    {{{kNoSticker, 29081, 29082, 29084, 29086, 29087, 29088, 29090, 29092},
      {kNoSticker, 29081, 29083, 29085, 29086, 29087, 29089, 29090, 29091}},
     {{kNoSticker, 80684, 80685, 80686, 80687, 80688, 80689, 80690, 80691},
      {kNoSticker, 80684, 80692, 80693, 80687, 80688, 80694, 80690, 80695}}},
    {{{kNoSticker, 29094, 29096, 29098, 29099, 29101, 29102, 80726},
      {kNoSticker, 29093, 29095, 29098, 29097, 29100, 29102, 29103}},
     {{kNoSticker, 80696, 80697, 80443, 80698, 80699, 80700, 80701},
      {kNoSticker, 80702, 80703, 80443, 80704, 80705, 80700, 80701}}},
};

constexpr bool HasOwnStickerSet(int carId) {
    return carId >= 69 && carId <= 71;
}

constexpr bool IsWheel(int category) {
    return category >= kDressUpWheel1 && category <= kDressUpWheel4;
}

const char* GetText(int message) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(message);
}

// Every item index into the tables passes through here, so a number that the category lacks reads
// entry 0 and not past the end.
int ItemOrStock(int category, int item) {
    return item >= 1 && item <= getDressUpItemCount(category) ? item : 0;
}

std::string SpellNumber(int number) {
    char text[16];
    getDressUpNumberText(text, sizeof(text), number, 0);
    return text;
}

/// The categories of a family are counted together, in the order in which they are earned.
int GetOrdinal(int tuning) {
    const DressUpPartsInfo info = getDressUpPartsInfo(tuning);
    const int name = kCategoryTexts[info.type].name;
    // A name used by one category means that it has no family, so the item number already is the
    // ordinal.
    if (std::ranges::count(kCategoryTexts, name, &CategoryTexts::name) == 1) {
        return info.item;
    }
    int ordinal = 1;
    for (int earlier = 1; earlier < tuning; ++earlier) {
        // Adds 1 for each earlier tuning with the same family name. Tuning 5, the first item of
        // kDressUpWheel3, comes after the wheels at 2 and 3 and is therefore the third wheel.
        ordinal += kCategoryTexts[getDressUpPartsInfo(earlier).type].name == name;
    }
    return ordinal;
}

}  // namespace

const char* getDressUpItemName(int category, int item, int carId, bool isStickerName) {
    // Also rejects categories outside the enum, before any table is indexed with them.
    if (getDressUpItemCount(category) == 0) {
        return "";
    }
    // Must precede ItemOrStock, which would turn 127 or -1 into item 0 and show the stock wing's
    // name in place of the text for nothing fitted.
    if (category == kDressUpWing && (item == kWingRemoved || item == -1)) {
        return GetText(kNothingFitted);
    }
    item = ItemOrStock(category, item);
    if (IsWheel(category)) {
        return GetText(item == 0 ? kStockWheelName : kBlank);
    }
    if (category >= kDressUpSticker1 && category <= kDressUpSticker4) {
        // The two flags serve as indexes 0 and 1. Item 6 of kDressUpSticker2 has the part name
        // 29077 on most cars and 29078 on cars 69 to 71.
        return GetText(kStickerNames[category - kDressUpSticker1][isStickerName][HasOwnStickerSet(carId)][item]);
    }
    return GetText(kCategoryTexts[category].items[item]);
}

const char* getDressUpPartsName(int item, int carId, bool isStickerName) {
    return getDressUpItemName(kDressUpSticker1, item, carId, isStickerName);
}

const char* getDressUpMessage(int item) {
    return getDressUpItemName(kDressUpSpecialSticker, item);
}

const char* getDressUpWheelTypeName(int group, int item) {
    return IsWheel(group) ? getDressUpItemName(group, item) : nullptr;
}

const char* getDressUpPlateText(int category, int item) {
    if (category < kDressUpPlate1 || category > kDressUpPlate3) {
        return nullptr;
    }
    return GetText(kPlateTexts[category - kDressUpPlate1][ItemOrStock(category, item)]);
}

void getDressUpNumberText(char* buffer, std::size_t size, int a, int b) {
    constexpr long long kLargest = 999;
    std::string text;
    // The sum is made in long long so that two large ints cannot overflow before the clamp. A
    // negative sum is spelled as 0, and there are no leading zeros: 40 + 7 gives the messages
    // 35048 and 50074.
    for (const char digit : std::to_string(std::clamp(static_cast<long long>(a) + b, 0LL, kLargest))) {
        text += GetText(kDigits[digit - '0']);
    }
    common::CopyUtf8({buffer, size}, text);
}

const char* getDressUpTuningLabel(int tuning) {
    // One buffer serves all calls, so a caller that needs two labels at once must copy the first,
    // and threads must not call this at the same time.
    static char label[512];
    const int category = getDressUpPartsInfo(tuning).type;
    if (category == kDressUpNone) {
        return "";
    }
    // Both strings are kept in locals because the formatter is given pointers into them.
    const std::string number = SpellNumber(tuning);
    const std::string ordinal = SpellNumber(GetOrdinal(tuning));
    const char* name = GetText(kCategoryTexts[category].name);
    common::CopyUtf8(label, common::FormatMessageText(GetText(kLabelFormat), {number.c_str(), name, ordinal.c_str()}));
    return label;
}
