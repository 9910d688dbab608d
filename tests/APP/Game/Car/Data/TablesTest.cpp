/*
 * Compares what the car lookup functions return for chosen ids with fixed numbers, names and file
 * paths. The ids include ones just past a table's end and negative ones, which must give a neutral
 * answer such as an empty string, 0 or -1. The functions are also checked against each other: a
 * tuning must lead to an item and back, and a vinyl layer's file number must build the right path.
 * Nothing is loaded or drawn, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Game/Car/Tables/LogoTable.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Car/Tables/PrevCarConversion.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace {

using Pair = std::pair<int, int>;

TEST(CarTables, EveryCarHasATypeThatTheRaceLibraryKnows) {
    // Walks the whole id range, so a newly added car whose type is above 66 fails here with its id
    // in the message.
    for (int carId = 0; carId < kCarIdCount; ++carId) {
        EXPECT_LE(getCarModel(carId), 66) << carId;
    }
    EXPECT_EQ(getCarModel(2), 0);
    // A car without a name gives an empty string, not null: EXPECT_STREQ would fail on a null
    // pointer.
    EXPECT_STREQ(getCarNameText(86), "");
    EXPECT_STREQ(getCarNameText(-1), "");
}

TEST(CarTables, PartsHaveNamesAndGroups) {
    EXPECT_STREQ(getCarPartsIdName(106), "CAR_PARTS_ID_SHADOW_MORPH");
    EXPECT_STREQ(getCarPartsIdName(242), "CAR_PARTS_ID_FLAME_ILLUMINATION_F");
    EXPECT_STREQ(getCarPartsIdName(243), "");
    // Only the first element is spelled Pair. It fixes the element type of the list, which bare
    // braces alone could not. Part 242 is the last one with a name, and 243 and -2 have no group,
    // which reads as -1.
    for (const auto& [partId, group] : {Pair{0, 0}, {14, 6}, {47, 10}, {157, 21}, {242, 50}, {243, -1}, {-2, -1}}) {
        EXPECT_EQ(getCarPartsGroup(partId), group) << partId;
    }
}

TEST(CarTables, EveryItemIsEarnedOnceAndEveryWheelButOneCanBeFitted) {
    std::set<int> wheels;
    for (int tuning = 1; tuning <= kDressUpTuningCount; ++tuning) {
        const DressUpPartsInfo info = getDressUpPartsInfo(tuning);
        // Tunings count from 1. If two of them shared a type and item, the way back could return
        // only one, and the other would fail here.
        EXPECT_EQ(getDressUpTuning(info.type, info.item), tuning);
        // Null means that the item is not a wheel. A wheel number could not say so, as 0 is a real
        // wheel: type 2, item 5 gives it below.
        if (const DressUpWheelInfo* row = getDressUpWheelInfo(info.type, info.item)) {
            EXPECT_EQ(row->tuning, tuning);
            wheels.insert(row->wheel);
        }
    }
    EXPECT_EQ(wheels.size(), 42u);
    // No item gives wheel 26. The next test relies on this when it stores that wheel and expects
    // an empty record.
    EXPECT_FALSE(wheels.contains(26));
    EXPECT_EQ(getDressUpPartsInfo(89).partId, CAR_PARTS_ID_WING_D);
    EXPECT_EQ(getDressUpPartsInfo(89).level, 3);
    EXPECT_EQ(getDressUpPartsInfo(20).partId, -1);
    EXPECT_EQ(getDressUpPartsInfo(106).type, kDressUpNone);
    EXPECT_EQ(getDressUpWheelInfo(2, 5)->wheel, 0);
    EXPECT_EQ(getDressUpStickerType(13, 5), 36);
    EXPECT_EQ(getDressUpStickerType(12, 8), 0);
    EXPECT_EQ(getDressUpPlateFrame(18, 3), 15);
}

TEST(CarTables, AStoredCarBecomesADressUpRecord) {
    k529::protobuf::Car car;
    car.set_wheel(9);
    car.set_special_sticker(3);
    car.set_special_sticker_color(4);
    car.set_neon(7);
    car.set_plate(13);
    DressUpRecord record;
    record.setFromCar(&car);
    // The whole record is compared, so a field not named here must have kept its default. Stored
    // numbers become a group and an item: wheel 9 is group 3, item 11, and plate 13 is group 18,
    // item 1.
    EXPECT_EQ(record, (DressUpRecord{.wheelGroup = 3,
                                     .wheelItem = 11,
                                     .stickerGroup = 13,
                                     .stickerItem = 3,
                                     .neonGroup = 15,
                                     .neonItem = 1,
                                     .plateGroup = 18,
                                     .plateItem = 1,
                                     .stickerColor = 4}));
    // The record filled above is used again on purpose. None of these three numbers has an item,
    // so the conversion must also wipe what the first car left behind.
    car.Clear();
    car.set_wheel(26);
    car.set_sticker(32);
    car.set_plate(16);
    record.setFromCar(&car);
    EXPECT_EQ(record, DressUpRecord());
}

TEST(CarTables, FramesPlacesAndBadgesFindTheirFiles) {
    // Colours count from 0 in the id but from 1 in the file name, so colour 9 of frame 3 is the
    // file ending in c10.
    EXPECT_EQ(CarFile::Frame(getPlateFrameId(3, 9)), "data/Car/numberPlate/flame/flame_03_c10.qot");
    EXPECT_EQ(CarFile::Frame(53), "data/Car/numberPlate/flame/flame_09_c1.qot");
    EXPECT_EQ(getPlateFrameIllumination(53), 8);
    EXPECT_EQ(getPlateFrameIllumination(97), -1);
    EXPECT_EQ(getPlateFrameColor(getPlateFrameId(5, 4)), 3);
    EXPECT_EQ(CarFile::Place(30, 0, false), "data/Car/numberPlate/place/place_normal_Wakayama.qot");
    // Place 0 falls back to the default file, whose name carries no colour.
    EXPECT_EQ(CarFile::Place(0, 2, false), "data/Car/numberPlate/place/NumPlate_Place_Default.qot");
    EXPECT_EQ(CarFile::Place(47, 2, true), "data/Car/numberPlate/place_us/place_yellow_OCR.qot");
    EXPECT_EQ(CarFile::Logo(getLogoNumber(0, 0), kLogoSmall, false), "data/Car/tex/logo_s/cmn_car_logo_s33.qot");
    for (const auto& [carId, logo] : {Pair{19, 10}, {109, 74}, {155, 75}, {162, 76}, {164, 33}, {173, 76}}) {
        EXPECT_EQ(getLogoNumber(carId, 1), logo) << carId;
    }
    EXPECT_EQ(getLogoNumber(19, 0), 11);
}

TEST(CarTables, AVinylLayerChoosesItsSlotAndFile) {
    // Type 7 appears with several cars because its slot depends on the car: car 22 uses slots 10
    // and 11, car 11 slot 9, car 36 slot 8.
    const struct {
        int carId;
        VinylLayer layer;
        Pair slotAndFile;
    } cases[] = {
        {0, {.type = 12, .color = 4}, {22, 5}},
        {0, {.type = 13, .color = 5}, {28, 1}},
        {0, {.type = 17, .color = 1}, {37, 2}},
        {0, {.type = 37}, {-1, 1}},
        {22, {.bonnet = 25, .type = 7, .cusColor = 1}, {11, 12}},
        {22, {.bonnet = 25, .type = 7}, {10, 11}},
        {11, {.type = 7, .cusColor = 1}, {9, 4}},
        {36, {.type = 7, .defColor = 2}, {8, 3}},
        {38, {.type = 7, .cusColor = 19}, {6, 1}},
        {77, {.type = 7, .defColor = 0}, {6, 2}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Pair(getVinylTexNo(each.layer, each.carId), getVinylFileNo(each.layer, each.carId)), each.slotAndFile)
            << each.carId;
    }
    EXPECT_EQ(getVinylFileCount(7, 22), 202);
    EXPECT_EQ(getVinylFileCount(7, 63), 101);
    // The recoloured type shares the files of its original; the plain livery has one file for body and bonnet.
    const struct {
        int carId;
        bool isBonnet;
        VinylLayer layer;
        const char* path;
    } files[] = {
        {8, true, {.type = 2, .color = 2}, "data/Car/vinyl/PLC_S30/PLC_S30_vinyl_bonnet_TYPE_04_c1.tex"},
        {8, false, {.type = 2, .color = 2}, "data/Car/vinyl/PLC_S30/PLC_S30_vinyl_TYPE_04_c1.tex"},
        {22, false, {.type = kPlainVinyl}, "data/Car/vinyl/PLC_GG3PS/PLC_GG3PS_vinyl_TYPE_00_c1.tex"},
        {22, true, {.type = kPlainVinyl}, "data/Car/vinyl/PLC_GG3PS/PLC_GG3PS_vinyl_bonnet_TYPE_00_c1.tex"},
    };
    for (const auto& each : files) {
        EXPECT_EQ(CarFile::Vinyl(each.carId, each.isBonnet, each.layer.type, getVinylFileNo(each.layer, each.carId)),
                  each.path)
            << each.carId;
    }
    // The file number goes into the path as it is, so 3 ends in c3.
    EXPECT_EQ(CarFile::Vinyl(8, true, 2, 3), "data/Car/vinyl/PLC_S30/PLC_S30_vinyl_bonnet_TYPE_04_c3.tex");
}

TEST(CarTables, OldCardsAreConverted) {
    EXPECT_EQ(convPrevCarVisualModel(0), 70);
    EXPECT_EQ(convPrevCarDefaultColor(1), 5);
    EXPECT_EQ(convPrevCarVisualModel(67), 3);
    EXPECT_EQ(convPrevCarModel(246), 33);
    // Ids outside the old range, 247 and -1, give manufacturer 0.
    EXPECT_EQ(convPrevCarManufacturer(247), 0);
    EXPECT_EQ(convPrevCarManufacturer(-1), 0);
    // One old number holds both a part and its colour, so two functions split it: old wheel 54 is
    // wheel 19 in colour 1.
    EXPECT_EQ(Pair(convPrevWheel(54), convPrevWheelColor(54)), Pair(19, 1));
    EXPECT_EQ(Pair(convPrevWheel(110), convPrevWheelColor(110)), Pair(27, 1));
    EXPECT_EQ(Pair(convPrevVinylSticker(77), convPrevVinylStickerColor(77)), Pair(10, 9));
    EXPECT_EQ(convPrevVinylSticker(11), 3);
    EXPECT_EQ(convPrevWing(4), 127);
    EXPECT_EQ(convPrevWing(5), 0);
}

}  // namespace
