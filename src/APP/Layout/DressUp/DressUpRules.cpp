/*
 * Turns a kind of part and a list choice into list numbers, record changes and the contents of the
 * result window. The tables at the top are indexed by kind or by car id, and their lookups bound
 * the index first. A cursor position becomes a selection through CursorToSelection, ApplyPreview
 * writes that selection into the car's record, and GetResultWindow compares the changed record
 * with the one from before, so it has to be asked after the preview. Sticker selections are
 * running numbers over four groups of eight, which SplitStickerNumber turns back into group and
 * item.
 */
#include "APP/Layout/DressUp/DressUpRules.h"

#include <algorithm>
#include <iterator>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"

namespace dressup {
namespace {

constexpr int kHeaderMixed = 0;  ///< The list header with the sub information.
constexpr int kHeaderPlain = 2;

// Indexed by kind, so the rows must stay in the order of the kind constants. The three rows with
// kNoListSlot are the plates. The length given for a sticker row holds only until the list is set
// up.
constexpr KindInfo kKinds[kDressUpNone] = {
    // slot, max, icon, header, sub, keys, title, close-up, fitting
    {1, 6, 0, kHeaderPlain, 0, 1, 54, 1, 6},    // aero
    {0, 16, 2, kHeaderMixed, 1, 5, 53, 0, 5},   // wheels 1
    {0, 4, 4, kHeaderMixed, 1, 5, 53, 0, 5},    // wheels 2
    {0, 12, 3, kHeaderMixed, 1, 5, 53, 0, 5},   // wheels 3
    {0, 10, 1, kHeaderMixed, 1, 5, 53, 0, 5},   // wheels 4
    {2, 5, 5, kHeaderPlain, 0, 1, 55, 3, 6},    // bonnet
    {3, 6, 6, kHeaderPlain, 0, 1, 56, 2, 8},    // wing
    {4, 2, 7, kHeaderPlain, 0, 1, 57, 1, 6},    // mirror
    {8, 1, 8, kHeaderPlain, 0, 1, 61, 2, 8},    // trunk
    {5, 8, 9, kHeaderMixed, 1, 5, 58, 4, 6},    // stickers 1
    {5, 16, 10, kHeaderMixed, 1, 5, 58, 4, 6},  // stickers 2
    {5, 24, 11, kHeaderMixed, 1, 5, 58, 4, 6},  // stickers 3
    {5, 32, 12, kHeaderMixed, 1, 5, 58, 4, 6},  // stickers 4
    {5, 5, 13, kHeaderMixed, 1, 5, 63, 4, 6},   // whole-challenge sticker
    {6, 6, 14, kHeaderPlain, 0, 1, 59, 1, 6},   // neon 1
    {7, 6, 15, kHeaderPlain, 0, 1, 60, 1, 6},   // neon 2
    {kNoListSlot, 1, 16, kHeaderMixed, 1, 6, 62, 1, 5},
    {kNoListSlot, 1, 17, kHeaderMixed, 1, 6, 62, 1, 5},
    {kNoListSlot, 1, 18, kHeaderMixed, 1, 6, 62, 1, 5},
};

constexpr int kLastWorksCar = 83;

/// Works code by car id, 0 to 83.
constexpr int kWorksCodes[kLastWorksCar + 1] = {
    3, 0, 0, 3, 3, 3, 0, 0,  3, 3, 3, 8, 3, 3, 7, 3, 3, 10, 9, 1,  // 0 to 19
    1, 1, 1, 1, 1, 1, 1, 11, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  2, 2,  // 20 to 39
    2, 5, 5, 5, 5, 5, 5, 5,  5, 5, 5, 6, 6, 6, 6, 6, 6, 6,  6, 6,  // 40 to 59
    6, 6, 6, 6, 6, 6, 0, 0,  0, 4, 4, 4, 0, 0, 0, 0, 6, 6,  6, 6,  // 60 to 79
    6, 6, 6, 6,                                                    // 80 to 83
};

constexpr int kFirstStripeCar = 69;
constexpr int kLastStripeCar = 71;

// Two values mark a car without a wing: -1, which ApplyPreview writes for the no-wing choice, and
// kWingRemoved.
bool IsNoWing(int wing) {
    return wing == -1 || wing == kWingRemoved;
}

}  // namespace

const KindInfo& GetKindInfo(int kind) {
    return kKinds[kind >= 0 && kind < kDressUpNone ? kind : kDressUpWheel1];
}

DressUpPartsInfo GetRow(int row) {
    return getDressUpPartsInfo(row >= kFirstRow && row <= kLastRow ? row : 0);
}

int GetListNumber(int kind, int number) {
    // Items count from 1, eight to a group: group 12, item 8 gives 8 + 8 * 3 = 32.
    return IsStickerKind(kind) ? number + kStickersPerGroup * (kind - kDressUpSticker1) : number;
}

Sticker SplitStickerNumber(int listNumber) {
    if (listNumber <= 0) {
        return {kDressUpSticker1, 0};
    }
    // One is taken off first because the numbers start at 1: 8 gives 7 / 8 = 0 and stays in the
    // first group, 9 gives 1 and opens the second. The cap keeps numbers past 32 in the last
    // group, so 33 comes out as item 9 there and not as a kind beyond the stickers.
    const int group = std::min((listNumber - 1) / kStickersPerGroup, kDressUpSticker4 - kDressUpSticker1);
    return {kDressUpSticker1 + group, listNumber - kStickersPerGroup * group};
}

// Position 1 is the standard part or none. In the plain list, 2 keeps the present part and 3 is
// part 1. With the wing list's extra item, 2 is no wing, 3 keeps and 4 is part 1. The offset must
// match what the movie shows, or the position is read as another choice.
int CursorToSelection(int position, int listOffset) {
    if (position <= 1) {
        return kChoiceNone;
    }
    if (listOffset == kWingListOffset) {
        if (position == 2) {
            return kChoiceNoWing;
        }
        return position == 3 ? kChoiceKeep : position - 3;
    }
    return position == 2 ? kChoiceKeep : position - 2;
}

int GetListSeconds(int kind, int number) {
    // Part 1 gives 10 seconds and part 18 gives 95; from list number 19 on, the sum passes 99 and
    // is capped there.
    return std::min(99, 5 * GetListNumber(kind, number) + 5);
}

int GetColorCount(int kind, int selection) {
    if (IsWheelKind(kind)) {
        const DressUpWheelInfo* wheel = getDressUpWheelInfo(kind, std::max(selection, 0));
        return std::max(1, wheel != nullptr ? getWheelColorNum(wheel->wheel) : 0);
    }
    if (IsStickerKind(kind)) {
        if (selection == kChoiceNone) {
            return 0;
        }
        if (selection < 0) {
            return 1;
        }
        const Sticker sticker = SplitStickerNumber(selection);
        return std::max(1, getVinylColorNum(getDressUpStickerType(sticker.group, sticker.number)));
    }
    return 0;
}

// Only the fields of this kind are written; the rest of the record stays as the caller filled it.
// Keep copies the fields back from cur, which undoes an earlier preview in the same record. The
// special sticker and the plates match no branch and change nothing.
void ApplyPreview(DressUpRecord& car, const DressUpRecord& cur, int kind, int selection, int chip) {
    const bool keep = selection == kChoiceKeep;
    switch (kind) {
    case kDressUpAero:
        car.aero = keep ? cur.aero : selection;
        // Another aero choice puts the wing to 0, so going back to keep has to restore the wing as
        // well.
        car.wing = keep ? cur.wing : 0;
        break;
    case kDressUpBonnet:
        car.bonnet = keep ? cur.bonnet : selection;
        break;
    case kDressUpWing:
        car.wing = keep ? cur.wing : selection == kChoiceNoWing ? -1 : selection;
        break;
    case kDressUpMirror:
        car.mirror = keep ? cur.mirror : selection;
        break;
    case kDressUpTrunk:
        car.trunk = keep ? cur.trunk : selection;
        break;
    default:
        if (IsWheelKind(kind)) {
            car.wheelGroup = keep ? cur.wheelGroup : kind;
            car.wheelItem = keep ? cur.wheelItem : selection;
            car.wheelColor = keep ? cur.wheelColor : chip;
        } else if (IsStickerKind(kind)) {
            const Sticker sticker = keep ? Sticker{cur.stickerGroup, cur.stickerItem} : SplitStickerNumber(selection);
            car.stickerGroup = sticker.group;
            car.stickerItem = sticker.number;
            car.stickerColor = keep ? cur.stickerColor : std::max(chip, 0);
        } else if (IsNeonKind(kind)) {
            car.neonGroup = keep ? cur.neonGroup : kind;
            car.neonItem = keep ? cur.neonItem : selection;
        }
        break;
    }
}

// Writes the part without any choice by the player. The number is the item within its kind, not
// the running sticker number, and colours start at 0. Unlike ApplyPreview, it also covers the
// special sticker and the plates.
void FitGainedPart(DressUpRecord& record, int kind, int number) {
    switch (kind) {
    case kDressUpAero:
        record.aero = number;
        record.wing = 0;
        break;
    case kDressUpBonnet:
        record.bonnet = number;
        break;
    case kDressUpWing:
        record.wing = number;
        break;
    case kDressUpMirror:
        record.mirror = number;
        break;
    case kDressUpTrunk:
        record.trunk = number;
        break;
    case kDressUpSpecialSticker:
        record.stickerGroup = kind;
        record.stickerItem = number;
        record.stickerColor = 0;
        break;
    default:
        if (IsWheelKind(kind)) {
            record.wheelGroup = kind;
            record.wheelItem = number;
            record.wheelColor = 0;
        } else if (IsStickerKind(kind)) {
            record.stickerGroup = kind;
            record.stickerItem = number;
            record.stickerColor = 0;
        } else if (IsNeonKind(kind)) {
            record.neonGroup = kind;
            record.neonItem = number;
        } else if (IsPlateKind(kind)) {
            record.plateGroup = kind;
            record.plateItem = number;
            record.plateColor = 0;
        }
        break;
    }
}

namespace {

/// The single-field kinds: aero, bonnet, mirror and trunk.
void SimpleWindow(ResultWindow& window, int selection, int current, int chosen) {
    if (selection == kChoiceNone) {
        window.changed = current != 0;
        if (window.changed) {
            window.text = 1;
            window.removal = true;
        }
    } else if (selection > 0) {
        window.changed = selection != current;
        if (window.changed) {
            window.shown = chosen - 1;
        }
    }
}

// The choice "none" has two meanings here. In the list with the extra item it is the standard wing
// and is handled like the single-field kinds; in the plain list it takes the fitted wing off, and
// a car already marked as having none is then unchanged.
void WingWindow(ResultWindow& window, int selection, int listOffset, const DressUpRecord& cur,
                const DressUpRecord& car) {
    if (selection == kChoiceNone && listOffset == kWingListOffset) {
        SimpleWindow(window, selection, cur.wing, car.wing);
    } else if (selection == kChoiceNone) {
        window.changed = cur.wing != 0 && !IsNoWing(cur.wing);
        if (window.changed) {
            window.text = 2;
            window.shown = car.wing - 1;
        }
    } else if (selection == kChoiceNoWing) {
        // A car without its wing already keeps it off; the standard wing is taken off; another goes back to none.
        window.changed = !IsNoWing(cur.wing);
        if (window.changed) {
            window.text = 2;
            window.removal = cur.wing == 0;
            if (!window.removal) {
                window.shown = cur.wing - 1;
            }
        }
    } else {
        SimpleWindow(window, selection, cur.wing, car.wing);
    }
}

}  // namespace

// The record cur is the car before the choice, and car is the one after ApplyPreview. The result
// starts as changed with partNumber shown, so a kind that no branch handles, such as a plate,
// reports a change with those starting values.
ResultWindow GetResultWindow(int kind, int selection, int listOffset, const DressUpRecord& cur,
                             const DressUpRecord& car, int partNumber) {
    ResultWindow window{.shown = partNumber};
    if (selection == kChoiceKeep) {
        window.changed = false;
        return window;
    }
    switch (kind) {
    case kDressUpAero:
        SimpleWindow(window, selection, cur.aero, car.aero);
        break;
    case kDressUpBonnet:
        SimpleWindow(window, selection, cur.bonnet, car.bonnet);
        break;
    case kDressUpWing:
        WingWindow(window, selection, listOffset, cur, car);
        break;
    case kDressUpMirror:
        SimpleWindow(window, selection, cur.mirror, car.mirror);
        break;
    case kDressUpTrunk:
        SimpleWindow(window, selection, cur.trunk, car.trunk);
        break;
    default:
        if (IsWheelKind(kind)) {
            if (selection == kChoiceNone) {
                SimpleWindow(window, selection, cur.wheelItem, car.wheelItem);
            } else {
                // Another colour of the same wheel is a change too.
                window.changed =
                    selection != cur.wheelItem || kind != cur.wheelGroup || car.wheelColor != cur.wheelColor;
                if (window.changed) {
                    window.shown = car.wheelItem - 1;
                }
            }
        } else if (IsStickerKind(kind)) {
            if (selection == kChoiceNone) {
                window.changed = car.stickerGroup == kDressUpSpecialSticker || cur.stickerItem != 0;
                if (window.changed) {
                    window.text = 2;
                    window.shown = cur.stickerItem - 1;
                }
            } else if (selection > 0) {
                // The selection is a running number while the records hold group and item, so it
                // is split before the comparison: list number 17 is item 1 of the third group.
                window.changed =
                    SplitStickerNumber(selection).number != cur.stickerItem || car.stickerGroup != cur.stickerGroup;
                if (window.changed) {
                    window.shown = car.stickerItem - 1;
                }
            }
        } else if (IsNeonKind(kind)) {
            if (selection == kChoiceNone) {
                window.changed = cur.neonItem != 0;
                if (window.changed) {
                    window.text = 2;
                    window.shown = car.neonItem - 1;
                }
            } else if (selection > 0) {
                window.changed = selection != cur.neonItem || kind != cur.neonGroup;
                if (window.changed) {
                    window.shown = car.neonItem - 1;
                }
            }
        }
        break;
    }
    return window;
}

bool CanRemoveWing(int carId, int aero) {
    constexpr int kMaskBits = 31;
    // One bit of the car's wingMask stands for each aero number: with aero 3, bit 3 decides. The
    // range is tested first because shifting by a negative or too large count is undefined.
    return aero >= 0 && aero < kMaskBits && ((getCarSpec(carId).wingMask >> aero) & 1) != 0;
}

int GetWorksCode(int carId) {
    return carId >= 0 && carId <= kLastWorksCar ? kWorksCodes[carId] : 0;
}

int GetRufFlag(int carId) {
    return carId >= kFirstStripeCar && carId <= kLastStripeCar ? 1 : 0;
}

int GetStripeKind(int carId) {
    // Cars 69, 70 and 71 give 0, 1 and 2. Other cars give 0 as well, so the result tells something
    // only together with GetRufFlag.
    return GetRufFlag(carId) != 0 ? carId - kFirstStripeCar : 0;
}

}  // namespace dressup
