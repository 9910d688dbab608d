/*
 * Checks how a car's saved settings become the parts and look of a displayed car, first as plain
 * creation parameters and then on a car that wears parts. The parameter tests start from a reset
 * car, change a few fields and compare the converted result with expected part IDs, where -1 means
 * that a group is empty. The fixture's tests give a car a made-up table of models and change its
 * parts one by one or by a whole dress-up record. They rely on order within a test, since each
 * change builds on the parts already worn.
 */
#include <numeric>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using k529::protobuf::Car;
using MenuParam = CarDispManager::MenuCarCreateParam;

// The change runs after the reset and the default model 0, so a test names only the fields it
// cares about and may override the model too.
MenuParam FromCar(const std::function<void(Car&)>& change) {
    Car car;
    Mode::ResetCar(car);
    car.set_visual_model(0);
    change(car);
    MenuParam param;
    param.setParamProCar(car, false, true);
    return param;
}

TEST(CarSetupTest, SomeCarsChangeTheirIdWithPaintOrTune) {
    // Each row holds the model, custom colour, handling tune and expected car type. Model 78
    // becomes 57 at handling 1 but 80 at handling 8, while 85 stays 85 even at 10, and 184 gives
    // no car, -1.
    const int cases[][4] = {{10, 0, 0, 9},  {9, 1, 0, 10},   {78, 0, 1, 57}, {57, 0, 2, 78}, {78, 0, 8, 80},
                            {58, 0, 7, 83}, {85, 0, 10, 85}, {3, 1, 10, 3},  {184, 0, 0, -1}};
    for (const auto& row : cases) {
        const MenuParam param = FromCar([&](Car& car) {
            car.set_visual_model(row[0]);
            car.set_custom_color(row[1]);
            car.set_tune_handling(row[2]);
        });
        EXPECT_EQ(param.carType, row[3]) << row[0];
    }
}

TEST(CarSetupTest, TheWingDecidesItsStopLamp) {
    // Each row holds the wing asked for, its part and its stop lamp. Wing 2 has part 87 but no
    // lamp, 7 falls back to the parts of wing 0, and 127 and -1 leave both groups empty.
    const int cases[][3] = {{0, 81, 229}, {2, 87, -1},   {3, 88, 234}, {6, 91, 235},
                            {7, 81, 229}, {127, -1, -1}, {-1, -1, -1}};
    for (const auto& row : cases) {
        const MenuParam param = FromCar([&](Car& car) {
            car.set_aero(2);
            car.set_wing(row[0]);
        });
        EXPECT_EQ(param.useID.id[kGroupWing], row[1]) << row[0];
        EXPECT_EQ(param.useID.id[kGroupStopSpoiler], row[2]) << row[0];
    }
}

TEST(CarSetupTest, WildValuesGiveASoundStandardCar) {
    const MenuParam param = FromCar([](Car& car) {
        Mode::SetDressUp(car, {8, 21, 44, 6, 7, 6, 9, 3, 37, 10, 13, 0, 16, 0xFFFFFFFF, 0, 0});
        car.set_region_id(48);
    });
    EXPECT_TRUE(param.checkParam());
    EXPECT_EQ(param.neon, 0);
    EXPECT_EQ(param.useID.id, CarOptionIds().id);
    EXPECT_EQ(param.np.place, 13);
    // Unlike the values above, a colour of 20 is not replaced by a standard one: the check refuses
    // the parameters.
    EXPECT_FALSE(FromCar([](Car& car) { car.set_custom_color(20); }).checkParam());
}

TEST(CarSetupTest, ARivalKeepsItsOwnWheelAndTakesNoVinyl) {
    const MenuParam param = FromCar([](Car& car) {
        car.set_visual_model(90);
        car.set_wheel(3);
        car.set_sticker(4);
    });
    EXPECT_EQ(std::tuple(param.wheelType, param.wheelColor, param.tireSize, param.vinyl), std::tuple(34, 1, 1, 0));
    EXPECT_EQ(param.useID.id[kGroupRollbar], CAR_PARTS_ID_ROLLBAR);
}

TEST(CarSetupTest, DressingUpKeepsWhatTuningHasEarned) {
    MenuParam param = FromCar([](Car& car) {
        car.set_tune_power(2);
        car.set_tune_handling(8);
    });
    // Only the dress-up is given here, so the muffler and rollbar expected below must come from
    // the power and handling tunes set before.
    param.setParamDressUp({.aero = 3, .neonGroup = kDressUpNeon2, .neonItem = 3, .defColor = 2}, true);
    EXPECT_EQ(param.useID.id[kGroupMuffler], 44);
    EXPECT_EQ(param.useID.id[kGroupRollbar], 94);
    EXPECT_EQ(param.useID.id[kGroupDriver], -1);
    EXPECT_EQ(param.neon, 9);
}

class CarPartsTest : public test::SystemFixture {
protected:
    CarPartsTest() {
        // Part n gets model 1000 + n, so a returned index tells which part was looked up: part 11
        // gives 1011.
        std::iota(m_models.begin(), m_models.end(), 1000);
        m_car.setPartModels(&m_models, nullptr);
    }

    // Declared before the car, which is handed its address, so that it is built first and
    // destroyed last.
    CarModelIndices m_models;
    CarDisp m_car;
};

TEST_F(CarPartsTest, AnAeroKitTakesItsPartsAlong) {
    m_car.changeModelID(&m_models, 43);
    EXPECT_FALSE(m_car.needsPaint());
    m_car.changeModelID(&m_models, CAR_PARTS_ID_BONNET_2);
    EXPECT_EQ(m_car.changeModelID(&m_models, 11), 1011);
    EXPECT_TRUE(m_car.needsPaint());
    // After the one call for part 11, each of these must be worn in the group that its own ID
    // belongs to.
    for (const int part : {11, 18, 29, 44, 54, 68, 82, 101, 119, 161, 168, 195, 202, 209, 216, 230, 239}) {
        EXPECT_EQ(m_car.getPart(static_cast<CarPartsGroup>(getCarPartsGroup(part))), part);
    }
}

TEST_F(CarPartsTest, APartWithoutAModelEmptiesItsLinkedGroups) {
    // An entry of -1 stands for a part without a model. Asking for it empties the other brake and
    // glow groups as well, so no half set stays on.
    m_models[CAR_PARTS_ID_BRAKE_RL] = -1;
    EXPECT_EQ(m_car.changeModelID(&m_models, CAR_PARTS_ID_BRAKE_RL), -1);
    EXPECT_EQ(m_car.getPart(kGroupBrakeFL), -1);
    EXPECT_EQ(m_car.getPart(kGroupBrakeGlowRR), -1);
    // A negative ID is answered with -1 too, rather than used as an index.
    EXPECT_EQ(m_car.changeModelID(&m_models, -5), -1);
    EXPECT_EQ(m_car.changeModelID(&m_models, 243), -1);
}

TEST_F(CarPartsTest, ADressUpRecordIsWornAndReadBack) {
    const DressUpRecord record = {.aero = 3,
                                  .wing = 3,
                                  .wheelGroup = kDressUpWheel1,
                                  .wheelItem = 1,
                                  .neonGroup = kDressUpNeon2,
                                  .neonItem = 3,
                                  .plateGroup = kDressUpPlate2,
                                  .plateItem = 1,
                                  .wheelColor = 1,
                                  .plateColor = 1};
    ASSERT_TRUE(m_car.setDressUp(&m_models, &record));
    EXPECT_EQ(m_car.getPart(kGroupWing), CAR_PARTS_ID_WING_C);
    EXPECT_EQ(m_car.getPart(kGroupStopSpoiler), CAR_PARTS_ID_STOP_REARSPOILER_C);
    EXPECT_EQ(m_car.getPart(kGroupFrameIllumination), CAR_PARTS_ID_FLAME_ILLUMINATION_C);
    EXPECT_EQ(m_car.getLook().neon, 9);
    EXPECT_EQ(m_car.getLook().np.flame, 43);
    EXPECT_EQ(m_car.getLook().wheelType, 17);
    EXPECT_EQ(m_car.getLook().tireSize, 1);
    DressUpRecord worn;
    ASSERT_TRUE(m_car.GetDressUp(&worn));
    // Fields that the record leaves out are compared as well, so reading back must restore their
    // defaults.
    EXPECT_EQ(worn, record);

    DressUpRecord wrongFrame = record;
    wrongFrame.plateGroup = kDressUpPlate1;
    wrongFrame.plateItem = 7;
    // The call still succeeds with this plate, but the frame stays at 43 from the record before.
    EXPECT_TRUE(m_car.setDressUp(&m_models, &wrongFrame));
    EXPECT_EQ(m_car.getLook().np.flame, 43);

    // The lamp came with wing C, so it must not stay behind when another wing is fitted directly.
    m_car.changeModelID(&m_models, CAR_PARTS_ID_WING_A);
    EXPECT_EQ(m_car.getPart(kGroupStopSpoiler), -1);
}

}  // namespace
