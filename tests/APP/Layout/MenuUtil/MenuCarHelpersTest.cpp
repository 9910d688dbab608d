/*
 * Checks three helpers of the car menus: the steering wheel's click, the aura model's counter and
 * work slots, and the texts that describe colour chips. The click is advanced by one Update per
 * frame, and the colour texts depend on the static CarColorManager being initialised.
 */
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"

#include <gtest/gtest.h>

#include "APP/Game/Effect/Manager/CarAuraModel.h"
#include "tests/APP/Layout/MenuUtil/MenuFixture.h"

namespace test {
namespace {

using Drive = Mode::MenuDriveUtil;

TEST_F(MenuFixture, AClickIsSlackThenFirmThenResting) {
    Drive drive;
    drive.ClickHandle();
    EXPECT_EQ(drive.GetPhase(), Drive::kSlack);
    // The phase is read before each Update, which pins the slack to exactly kClickFrames updates.
    for (int frame = 0; frame < Drive::kClickFrames; ++frame) {
        EXPECT_EQ(drive.GetPhase(), Drive::kSlack);
        drive.Update();
    }
    EXPECT_EQ(drive.GetPhase(), Drive::kHold);
    EXPECT_EQ(drive.GetFramesLeft(), Drive::kHoldFrames);
    for (int frame = 0; frame < 30; ++frame) {
        drive.Update();
    }
    drive.ClickHandle();  // A click while one is held starts again.
    EXPECT_EQ(drive.GetPhase(), Drive::kSlack);
    // Counts the full length from the second click, so the 30 frames already held must not shorten
    // it.
    for (int frame = 0; frame < Drive::kClickFrames + Drive::kHoldFrames; ++frame) {
        drive.Update();
    }
    EXPECT_EQ(drive.GetPhase(), Drive::kIdle);
    drive.Update();
    EXPECT_EQ(drive.GetPhase(), Drive::kIdle);
}

TEST(CarAuraModelCounters, RunToTheirLastValueAndStartAgain) {
    CarAuraModel model;
    EXPECT_EQ(model.GetCounterA(), 0u);
    model.Tick();
    EXPECT_EQ(model.GetCounterA(), 1u);
    // Slot 3 is accepted and slot 4 refused. ResetWork then has to undo the display value that was
    // just set.
    EXPECT_FALSE(model.SetDisp(4, 1));
    EXPECT_TRUE(model.SetDisp(3, 1));
    model.ResetWork(3);
    EXPECT_EQ(model.GetWork(3).display, 0);
    EXPECT_EQ(model.GetWork(3).carId, -1);
    EXPECT_EQ(model.GetWork(3).modelSize.w, 1.0f);
}

}  // namespace
}  // namespace test

#include <regex>

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"

namespace test {
namespace {

TEST_F(MenuFixture, ColourChipsListTheirPaintsAsNumbers) {
    Game::CarColorManager::Initialize();
    Game::CarColorManager::IsLoading();
    Mode::MenuCarUtil cars;
    // The whole text must match: nine numbers, of which the first is the first argument plus one,
    // then a comma and a newline.
    const std::regex nine(R"(1:\d+:\d+(:\d+){6},\n)");
    EXPECT_TRUE(std::regex_match(cars.GetColorChipText(0, 0, 0, 0, -1), nine)) << cars.GetColorChipText(0, 0, 0, 0, -1);
    // First argument 2 gives a leading 3, and the 7 passed last is appended as a tenth number; the
    // -1 above appends nothing.
    const std::string flagged = cars.GetColorChipText(2, 0, 0, 1, 7);
    EXPECT_TRUE(std::regex_match(flagged, std::regex(R"(3(:\d+){8}:7,\n)"))) << flagged;
    EXPECT_NE(cars.GetColorChipText(0, 0, 0, 0, -1), cars.GetCustomColorChipText(0, 0, 0, 2, -1));
    EXPECT_FALSE(cars.GetColorName(0, 0, 0).empty());
    Game::CarColorManager::Finalize();
    // Once the manager is gone the text is empty, so this check has to follow Finalize.
    EXPECT_EQ(cars.GetColorChipText(0, 0, 0, 0, -1), "") << "without the paints";
}

}  // namespace
}  // namespace test
