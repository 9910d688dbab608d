/*
 * Plays the race confirmation mode with pad presses. The first page chooses what to start, the car
 * page sets the cars and their looks, and a decide on the confirmation answers with the mode to
 * run. Choices are read from the mode while its pages are open, and from the game's play state
 * once the race has been started.
 */
#include <gmock/gmock.h>

#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Mode/Debug/RaceSetup/DebugConfirm.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;
using testing::HasSubstr;

PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

class Confirm : public test::PlayFixture {
protected:
    Confirm() { mode.init(); }
    ~Confirm() override { mode.term(); }

    // A press is followed by a released frame, whose answer is returned when the press itself gave
    // none. Once the press has answered with a mode, no further frame is stepped.
    ModeId Tap(std::uint32_t bits) {
        const ModeId answer = mode.Step(Press(bits));
        return answer == kModeNone ? mode.Step({}) : answer;
    }
    void TapTimes(std::uint32_t bits, int times) {
        for (int time = 0; time < times; ++time) {
            Tap(bits);
        }
    }
    /// The car page's item under the cursor, from the first.
    void GoToItem(int item) {
        // Moves down only and relies on the cursor to wrap, so the item has to exist on the page
        // or the loop does not end.
        while (mode.GetItem() != item) {
            Tap(Pad::kPadDown);
        }
    }
    /// From the car page on to the confirmation.
    void ToConfirmation() {
        // Three decides lead on from whichever item is under the cursor.
        TapTimes(DebugConfirm::kKeyDecide, 3);
        ASSERT_EQ(mode.GetPage(), DebugConfirm::kPageConfirm);
    }

    DebugConfirm mode;
};

TEST_F(Confirm, ARaceStartsWithTheChosenCarAndColoursInTheCourseView) {
    Tap(DebugConfirm::kKeyDecide);
    ASSERT_EQ(mode.GetPage(), DebugConfirm::kPageCar);
    TapTimes(Pad::kPadRight, 3);  // Car 3.
    GoToItem(DebugConfirm::kItemCustomColor);
    TapTimes(Pad::kPadRight, 2);
    GoToItem(DebugConfirm::kItemWheel);
    TapTimes(Pad::kPadRight, 4);
    ToConfirmation();
    EXPECT_EQ(Tap(DebugConfirm::kKeyDecide), kModeDebugCourse);
    EXPECT_EQ(game.GetCarID(0), 3);
    EXPECT_FALSE(game.IsRaceCarEntry(1));
    EXPECT_EQ(game.GetUserData().dressUp.customColor, 2u);
    EXPECT_EQ(game.GetUserData().dressUp.wheel, 4u);
    // The choice must reach two records: the user's dress-up above and the race car of slot 0
    // here.
    EXPECT_EQ(game.GetRaceCarInfo(0).car.wheel(), 4u);
    EXPECT_EQ(game.GetSceneFlags(), 0u);
}

TEST_F(Confirm, WithEverySlotEmptyTheRaceDoesNotStart) {
    Tap(DebugConfirm::kKeyDecide);
    // The slot starts at car 0, so one step left gives no car and a second one changes nothing.
    Tap(Pad::kPadLeft);
    EXPECT_EQ(mode.GetValue(DebugConfirm::kItemCar0), kNoCar);
    Tap(Pad::kPadLeft);
    EXPECT_EQ(mode.GetValue(DebugConfirm::kItemCar0), kNoCar) << "car ids stop at none";
    ToConfirmation();
    const std::string log = test::CaptureEveryLevel([&] { EXPECT_EQ(Tap(DebugConfirm::kKeyDecide), kModeNone); });
    EXPECT_THAT(log, HasSubstr("every slot is empty"));
}

TEST_F(Confirm, EmptySlotsArePassedOverAndTwoCarsRaceAsDemonstrationCars) {
    Tap(DebugConfirm::kKeyDecide);
    GoToItem(DebugConfirm::kItemCar3);
    // This slot starts empty: the first step gives car 0, so ten steps give car 9.
    TapTimes(Pad::kPadRight, 10);
    ToConfirmation();
    Tap(DebugConfirm::kKeyDecide);
    EXPECT_EQ(game.GetCarID(0), 0);
    // The car chosen for the last slot races in slot 1, because the empty slots between are closed
    // up.
    EXPECT_EQ(game.GetCarID(1), 9);
    EXPECT_NE(game.GetSceneFlags() & kSceneDemoCars, 0u);
}

TEST_F(Confirm, AFixedTuneCarKeepsItsLevelWhateverTheTuneItemSays) {
    Tap(DebugConfirm::kKeyDecide);
    // From car 0, 81 steps reach a car with a fixed tune, and level 10 shows before the tune item
    // is touched.
    TapTimes(Pad::kPadRight, 81);
    EXPECT_EQ(mode.GetValue(DebugConfirm::kItemTuneLevel), 10);
    GoToItem(DebugConfirm::kItemTuneLevel);
    Tap(Pad::kPadRight);
    EXPECT_EQ(mode.GetValue(DebugConfirm::kItemTuneLevel), 10);
}

TEST_F(Confirm, FourCarsTakeThePresetAndTheirColoursStayWithinTheirCounts) {
    Tap(Pad::kPadDown);
    Tap(DebugConfirm::kKeyDecide);
    ASSERT_TRUE(mode.IsFourCars());
    EXPECT_EQ(mode.GetValue(DebugConfirm::kItemCar3), 60);
    GoToItem(DebugConfirm::kItemStickerColor);
    // Left from the first colour wraps to the highest, the value nearest to the limit checked
    // below.
    Tap(Pad::kPadLeft);  // The sticker's last colour.
    GoToItem(DebugConfirm::kItemPlateColor);
    Tap(Pad::kPadLeft);
    ToConfirmation();
    EXPECT_EQ(Tap(DebugConfirm::kKeyDecide), kModeDebugCourse);
    // The counts belong to sticker 1 and plate 7. A count of 0 is raised to 1 in the checks, so
    // that colour 0 passes for an item without colours.
    const int stickerColors = getVinylColorNum(1);
    const int plateColors = getPlateFrameColorNum(7);
    for (int slot = 1; slot < kRaceSlotCount; ++slot) {
        const auto& car = game.GetRaceCarInfo(slot).car;
        EXPECT_LT(static_cast<int>(car.sticker_color()), std::max(stickerColors, 1)) << slot;
        EXPECT_LT(static_cast<int>(car.plate_color()), std::max(plateColors, 1)) << slot;
        EXPECT_EQ(car.plate(), 7u) << slot;
    }
}

TEST_F(Confirm, TheAttractChoiceLeavesForTheAttractOfTheCabinetsKind) {
    // Up from the first choice wraps to the attract choice, whose decide skips the car page.
    Tap(Pad::kPadUp);
    Tap(DebugConfirm::kKeyDecide);
    ASSERT_EQ(mode.GetPage(), DebugConfirm::kPageConfirm);
    EXPECT_EQ(Tap(DebugConfirm::kKeyDecide), kModeTerminalAttract) << "the place record names no drive";
}

}  // namespace
}  // namespace Mode
