/*
 * Checks the dress-up rules as plain functions, without a screen or a loaded car. A list position
 * becomes a selection, the selection is applied to a copy of the car's record as a preview, and
 * the result window is then worked out by comparing that copy with the record the car came with.
 * The remaining tests cover the lookups around that path: list numbers and times, the rows for
 * kinds and parts, colour counts and codes by car id.
 */
#include <gtest/gtest.h>

#include "APP/Layout/DressUp/DressUpRules.h"

namespace dressup {
namespace {

// The offset is the number of positions in front of item 1. With kListOffset, position 8 is item 6
// (8 - 2). The wing list has one more entry in front, so position 4 is item 1 (4 - 3). Position 0
// lies before the list and counts as kChoiceNone.
TEST(DressUpRules, ListPositionsBecomeChoicesWithTheWingListsExtraItem) {
    struct Case {
        int position;
        int offset;
        int selection;
    };
    for (const Case& row :
         {Case{1, kListOffset, kChoiceNone}, Case{2, kListOffset, kChoiceKeep}, Case{3, kListOffset, 1},
          Case{8, kListOffset, 6}, Case{1, kWingListOffset, kChoiceNone}, Case{2, kWingListOffset, kChoiceNoWing},
          Case{3, kWingListOffset, kChoiceKeep}, Case{4, kWingListOffset, 1}, Case{0, kListOffset, kChoiceNone}}) {
        EXPECT_EQ(CursorToSelection(row.position, row.offset), row.selection) << row.position << " " << row.offset;
    }
}

// Sticker groups share one running list with eight numbers to a group, so item 1 of group 3 is 2 *
// 8 + 1 = 17 and item 7 of group 4 is 3 * 8 + 7 = 31. Wheel groups have lists of their own and
// keep their item number. SplitStickerNumber goes the other way, and list number 0 gives group 1
// with number 0.
TEST(DressUpRules, StickerGroupsCountOnInTheList) {
    EXPECT_EQ(GetListNumber(kDressUpSticker3, 1), 17);
    EXPECT_EQ(GetListNumber(kDressUpSticker4, 7), 31);
    EXPECT_EQ(GetListNumber(kDressUpWheel3, 5), 5);
    struct Case {
        int list;
        int group;
        int number;
    };
    for (const Case& row : {Case{17, kDressUpSticker3, 1}, Case{8, kDressUpSticker1, 8}, Case{9, kDressUpSticker2, 1},
                            Case{31, kDressUpSticker4, 7}, Case{0, kDressUpSticker1, 0}}) {
        const Sticker sticker = SplitStickerNumber(row.list);
        EXPECT_EQ(sticker.group, row.group) << row.list;
        EXPECT_EQ(sticker.number, row.number) << row.list;
    }
    // The list time grows with the list, up to the countdown's two digits.
    EXPECT_EQ(GetListSeconds(kDressUpSticker3, 1), 90);
    // List number 31 would go past two digits and is held at 99, while list number 17 above still
    // gets its 90.
    EXPECT_EQ(GetListSeconds(kDressUpSticker4, 7), 99);
    EXPECT_EQ(GetListSeconds(kDressUpAero, 1), 10);
}

TEST(DressUpRules, KindsChooseTheirListCoverAndCameras) {
    EXPECT_EQ(GetKindInfo(kDressUpWheel2).listSlot, 0);
    EXPECT_EQ(GetKindInfo(kDressUpWheel2).iconCode, 4);
    EXPECT_EQ(GetKindInfo(kDressUpTrunk).listSlot, 8);
    EXPECT_EQ(GetKindInfo(kDressUpTrunk).startCamera, 2);
    EXPECT_EQ(GetKindInfo(kDressUpTrunk).fittingCamera, 8);
    EXPECT_EQ(GetKindInfo(kDressUpNeon2).listSlot, 7);
    EXPECT_EQ(GetKindInfo(kDressUpSticker2).startCamera, 4);
    EXPECT_EQ(GetKindInfo(kDressUpPlate3).listSlot, kNoListSlot);
    EXPECT_EQ(GetKindInfo(kDressUpPlate3).fittingCamera, 5);
    // A kind outside the table still gets a usable row, with list slot 0, so callers can index
    // with the result.
    EXPECT_EQ(GetKindInfo(-4).listSlot, 0);
    EXPECT_EQ(GetKindInfo(kDressUpNone).startCamera, 0);
    // Rows beyond the table are the sentinel, not a read past it.
    EXPECT_EQ(GetRow(kLastRow + 1).type, kDressUpNone);
    EXPECT_EQ(GetRow(-3).type, kDressUpNone);
    EXPECT_EQ(GetRow(2).type, kDressUpWheel1);
}

// ApplyPreview takes the car being shown and the untouched record beside it. The same car goes
// through all the steps here, as it does when a player moves along a list, so a preview must also
// undo what the one before it did to the same kind.
TEST(DressUpRules, PreviewsChangeOnlyTheirKindAndKeepRestoresTheCar) {
    DressUpRecord cur;
    cur.aero = 2;
    cur.wing = 3;
    cur.wheelGroup = kDressUpWheel3;
    cur.wheelItem = 4;
    cur.wheelColor = 2;
    cur.stickerGroup = kDressUpSticker2;
    cur.stickerItem = 5;
    cur.stickerColor = 1;

    DressUpRecord car = cur;
    ApplyPreview(car, cur, kDressUpAero, 4, 0);
    EXPECT_EQ(car.aero, 4);
    EXPECT_EQ(car.wing, 0) << "an aero comes with the standard wing";
    ApplyPreview(car, cur, kDressUpAero, kChoiceKeep, 0);
    // The whole record is compared because the aero preview also set the wing to 0; keeping must
    // bring back wing 3 as well as aero 2.
    EXPECT_EQ(car, cur);

    ApplyPreview(car, cur, kDressUpWheel1, 7, 3);
    EXPECT_EQ(car.wheelGroup, kDressUpWheel1);
    EXPECT_EQ(car.wheelItem, 7);
    EXPECT_EQ(car.wheelColor, 3);

    // The selection is a list number here: 17 splits into group 3, item 1. A colour of -1 is
    // stored as 0.
    ApplyPreview(car, cur, kDressUpSticker3, 17, -1);
    EXPECT_EQ(car.stickerGroup, kDressUpSticker3);
    EXPECT_EQ(car.stickerItem, 1);
    EXPECT_EQ(car.stickerColor, 0);

    ApplyPreview(car, cur, kDressUpWing, kChoiceNoWing, 0);
    // No wing is stored as -1, because 0 already means the standard wing.
    EXPECT_EQ(car.wing, -1);
    EXPECT_EQ(car.aero, cur.aero);
}

// Unlike a preview, this takes the item number within its group and has no colour to go with it.
// Fitting an aero therefore puts wing 4 back to 0, and fitting a wheel puts colour 5 back to 0.
TEST(DressUpRules, GainedPartsAreFittedInTheirStandardForm) {
    DressUpRecord record;
    record.wing = 4;
    record.wheelColor = 5;
    FitGainedPart(record, kDressUpAero, 3);
    EXPECT_EQ(record.aero, 3);
    EXPECT_EQ(record.wing, 0);
    FitGainedPart(record, kDressUpWheel4, 2);
    EXPECT_EQ(record.wheelGroup, kDressUpWheel4);
    EXPECT_EQ(record.wheelItem, 2);
    EXPECT_EQ(record.wheelColor, 0);
    FitGainedPart(record, kDressUpNeon2, 6);
    EXPECT_EQ(record.neonGroup, kDressUpNeon2);
    EXPECT_EQ(record.neonItem, 6);
    FitGainedPart(record, kDressUpPlate2, 3);
    EXPECT_EQ(record.plateGroup, kDressUpPlate2);
    EXPECT_EQ(record.plateItem, 3);
    FitGainedPart(record, kDressUpSpecialSticker, 2);
    EXPECT_EQ(record.stickerGroup, kDressUpSpecialSticker);
    EXPECT_EQ(record.stickerItem, 2);
}

// The last argument, 9, is the value that comes back as shown when there is no new part to show. A
// new part is shown counting from zero, so aero 5 gives 4 and wheel 3 gives 2. Taking something
// off is a change only if it was there: the car has an aero but no bonnet and no neon. Text 1 goes
// with a removal, and text 2 with taking the standard wing off.
TEST(DressUpRules, TheResultWindowTellsChangesRemovalsAndKeeps) {
    DressUpRecord cur;
    cur.aero = 2;
    cur.wheelGroup = kDressUpWheel1;
    cur.wheelItem = 3;
    cur.wheelColor = 1;
    cur.wing = 0;
    cur.neonItem = 0;
    struct Case {
        const char* what;
        int kind;
        int selection;
        int offset;
        bool changed;
        int text;
        bool removal;
        int shown;
    };
    const Case cases[] = {
        {"keep", kDressUpAero, kChoiceKeep, kListOffset, false, 0, false, 9},
        {"aero off", kDressUpAero, kChoiceNone, kListOffset, true, 1, true, 9},
        {"same aero", kDressUpAero, 2, kListOffset, false, 0, false, 9},
        {"other aero", kDressUpAero, 5, kListOffset, true, 0, false, 4},
        {"no bonnet to take off", kDressUpBonnet, kChoiceNone, kListOffset, false, 0, false, 9},
        {"same wheel", kDressUpWheel1, 3, kListOffset, false, 0, false, 9},
        {"same number, other group", kDressUpWheel2, 3, kListOffset, true, 0, false, 2},
        {"standard wing taken off", kDressUpWing, kChoiceNoWing, kWingListOffset, true, 2, true, 9},
        {"standard wing kept", kDressUpWing, kChoiceNone, kListOffset, false, 0, false, 9},
        {"no neon to take off", kDressUpNeon1, kChoiceNone, kListOffset, false, 0, false, 9},
    };
    for (const Case& row : cases) {
        // A fresh copy for each row, so that one row's preview does not count as a change in the
        // next.
        DressUpRecord car = cur;
        ApplyPreview(car, cur, row.kind, row.selection, cur.wheelColor);
        const ResultWindow window = GetResultWindow(row.kind, row.selection, row.offset, cur, car, 9);
        EXPECT_EQ(window.changed, row.changed) << row.what;
        EXPECT_EQ(window.text, row.text) << row.what;
        EXPECT_EQ(window.removal, row.removal) << row.what;
        EXPECT_EQ(window.shown, row.shown) << row.what;
    }
    // Another colour of the fitted wheel is a change.
    DressUpRecord car = cur;
    // Same group and item as fitted, but colour 4 in place of 1; the rows above passed the fitted
    // colour and so could not show this.
    ApplyPreview(car, cur, kDressUpWheel1, 3, 4);
    EXPECT_TRUE(GetResultWindow(kDressUpWheel1, 3, kListOffset, cur, car, 9).changed);
}

TEST(DressUpRules, ColourCountsComeFromTheCarData) {
    EXPECT_EQ(GetColorCount(kDressUpSticker1, kChoiceNone), 0);
    EXPECT_EQ(GetColorCount(kDressUpSticker1, kChoiceKeep), 1);
    // Where the count comes from the car data only a lower bound is checked, so that the test does
    // not depend on how many colours a part has.
    EXPECT_GE(GetColorCount(kDressUpSticker2, 12), 1);
    EXPECT_GE(GetColorCount(kDressUpWheel1, kChoiceKeep), 1);
    EXPECT_EQ(GetColorCount(kDressUpBonnet, 2), 0);
}

// Ids without a code answer 0, and so does -1. Cars 70 and 71 share their works code and flag and
// differ only in the stripe.
TEST(DressUpRules, WorksCodesByCar) {
    struct Case {
        int carId;
        int works;
        int ruf;
        int stripe;
    };
    for (const Case& row :
         {Case{0, 3, 0, 0}, Case{11, 8, 0, 0}, Case{27, 11, 0, 0}, Case{70, 4, 1, 1}, Case{71, 4, 1, 2},
          Case{75, 0, 0, 0}, Case{83, 6, 0, 0}, Case{84, 0, 0, 0}, Case{-1, 0, 0, 0}}) {
        EXPECT_EQ(GetWorksCode(row.carId), row.works) << row.carId;
        EXPECT_EQ(GetRufFlag(row.carId), row.ruf) << row.carId;
        EXPECT_EQ(GetStripeKind(row.carId), row.stripe) << row.carId;
    }
}

}  // namespace
}  // namespace dressup
