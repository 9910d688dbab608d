// The dress-up parts: the order in which a player earns them, their names, and the record in which menus choose them.
#pragma once

#include <cstddef>

namespace k529::protobuf {
class Car;
}

/// The items of a category count from 1; item 0 is the stock part, or none.
enum DressUpCategory : int {
    kDressUpAero,
    kDressUpWheel1,
    kDressUpWheel2,
    kDressUpWheel3,
    kDressUpWheel4,
    kDressUpBonnet,
    kDressUpWing,
    kDressUpMirror,
    kDressUpTrunk,
    kDressUpSticker1,
    kDressUpSticker2,
    kDressUpSticker3,
    kDressUpSticker4,
    kDressUpSpecialSticker,
    kDressUpNeon1,  ///< Straight.
    kDressUpNeon2,  ///< Spots.
    kDressUpPlate1,
    kDressUpPlate2,
    kDressUpPlate3,
    kDressUpNone,
};

inline constexpr int kDressUpTuningCount = 105;
inline constexpr int kWingRemoved = 127;  ///< -1 means the same.
inline constexpr int kNeonColorCount = 6;

/// A row of the tuning table. A player who has earned n tunings owns rows 1 to n.
struct DressUpPartsInfo {
    int type = kDressUpNone;
    int item = 0;
    int partId = -1;  ///< What the dress-up view turns to.
    int level = 0;
};

struct DressUpWheelInfo {
    int tuning = 0;
    int wheel = 0;
    int group = 0;
};

struct DressUpRecord {
    void init() { *this = {}; }
    /// Does nothing without a car.
    void setFromCar(const k529::protobuf::Car* car);

    bool operator==(const DressUpRecord&) const = default;

    // Each takes the number that a stored car has, and sets the group and the item.
    void setWheel(int wheel);
    void setSticker(int vinylType);  ///< Also the special stickers' types.
    void setNeon(int neon);
    void setPlate(int design);

    int aero = 0;
    int bonnet = 0;
    int wing = 0;
    int mirror = 0;
    int trunk = 0;
    int wheelGroup = kDressUpWheel1;
    int wheelItem = 0;
    int stickerGroup = kDressUpSticker1;
    int stickerItem = 0;
    int neonGroup = kDressUpNeon1;
    int neonItem = 0;
    int plateGroup = kDressUpPlate1;
    int plateItem = 0;
    int wheelColor = 0;
    int stickerColor = 0;
    int plateColor = 0;
    int defColor = 0;
    int cusColor = 0;
};

/// Row 0 for what is no tuning number.
DressUpPartsInfo getDressUpPartsInfo(int tuning);

/// Null unless the group is 1 to 4; the row of zeros for what is no item of it.
const DressUpWheelInfo* getDressUpWheelInfo(int group, int item);

/// 0 for what is no category.
int getDressUpItemCount(int category);
/// The row that gives the item; 0 when none does.
int getDressUpTuning(int category, int item);

/// The vinyl type of a sticker, and the design of a plate frame; 0 for any other item.
int getDressUpStickerType(int category, int item);
int getDressUpPlateFrame(int category, int item);

// Texts. An item that its category lacks has the text of item 0.

/// For a sticker, `carId` chooses between two sets, and `isStickerName` gives its own name in place of the part's.
const char* getDressUpItemName(int category, int item, int carId = -1, bool isStickerName = false);
const char* getDressUpPartsName(int item, int carId, bool isStickerName);  ///< Of the first sticker group.
const char* getDressUpMessage(int item);                                   ///< Of a special sticker.
const char* getDressUpWheelTypeName(int group, int item);                  ///< Null unless the group is 1 to 4.
/// The second text of a plate frame; null for another category.
const char* getDressUpPlateText(int category, int item);

/// Spells a + b, from 0 to 999, with the messages' digits.
void getDressUpNumberText(char* buffer, std::size_t size, int a, int b);

/// The row's number, category and ordinal; empty for row 0. Valid until the next call.
const char* getDressUpTuningLabel(int tuning);
