/*
 * Loads camera flights from lists of motion files and checks their frame counts and fields of
 * view. Loading goes on over several frames, so the slots are asked about only after IsLoading
 * turns false. The last two tests load nothing: they check the tables that depend on the car and
 * the stepping of a fitting motion.
 */
#include <gtest/gtest.h>

#include "APP/Layout/DressUp/DressUpCamera.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {
namespace {

using namespace dressup;

using DressUpCameraTest = LayoutFixture;

TEST_F(DressUpCameraTest, EveryFlightOfTheScreensComesFromTheDataTree) {
    for (const std::vector<std::string>& files :
         {GetDressUpCameraFiles(3), GetDressUpCameraFiles(59), GetPlateCameraFiles(), GetWholeStickerCameraFiles(60)}) {
        DressUpCamera camera;
        camera.Load(files);
        ASSERT_TRUE(RunFramesUntil([&] { return !camera.IsLoading(); }));
        for (int slot = 0; slot < static_cast<int>(files.size()); ++slot) {
            EXPECT_GT(camera.GetFrameCount(slot), 0) << files[slot];
            EXPECT_GT(camera.GetFov(slot, 0), 1.0f) << files[slot];
            EXPECT_LT(camera.GetFov(slot, 0), 120.0f) << files[slot];
        }
    }
}

TEST_F(DressUpCameraTest, AMissingFlightLeavesAnEmptySlotThatIsSafeToAsk) {
    DressUpCamera camera;
    // The name that cannot be loaded comes first and a real one second, which shows that slot 1
    // keeps its place when slot 0 stays empty.
    camera.Load({"sim:/data/Flash/MOTION/ca_nothing_here.MED", GetPlateCameraFiles()[1]});
    ASSERT_TRUE(RunFramesUntil([&] { return !camera.IsLoading(); }));
    EXPECT_EQ(camera.GetFrameCount(0), 0);
    EXPECT_FLOAT_EQ(camera.GetFov(0, 0), kDefaultFov);
    EXPECT_GT(camera.GetFrameCount(1), 0);
    camera.Apply(0, 20, 0, 3);  // Nothing to place, and nothing read beyond the slot.
    // Two files were given, so slot 7 lies past the end of the list, not merely on an empty entry.
    camera.Apply(7, 0, 0, 3);
    EXPECT_EQ(camera.GetFrameCount(7), 0);
}

TEST(DressUpCamera, TheVansAndTheLowCarSitLower) {
    EXPECT_FLOAT_EQ(GetPoseDrop(59), 5.0f);
    EXPECT_FLOAT_EQ(GetPoseDrop(60), 5.0f);
    EXPECT_FLOAT_EQ(GetPoseDrop(39), 1.5f);
    EXPECT_FLOAT_EQ(GetPoseDrop(3), 0.0f);
    EXPECT_NE(GetDressUpCameraFiles(59)[0], GetDressUpCameraFiles(3)[0]);
    EXPECT_EQ(GetDressUpCameraFiles(59)[5], GetDressUpCameraFiles(3)[5]);
    EXPECT_EQ(GetDressUpCameraFiles(3).size(), 11U);
}

TEST(DressUpCamera, AFittingMotionHoldsItsLastFrame) {
    FittingMotion motion;
    motion.Restart();
    // Ten steps through a flight of four frames reach 1, 2 and 3 and then stay on 3, the count
    // minus one.
    for (int frame = 0; frame < 10; ++frame) {
        motion.Step(4);
    }
    EXPECT_TRUE(motion.ended);
    EXPECT_EQ(motion.frame, 3);
    motion.Restart();
    motion.Step(4);
    EXPECT_FALSE(motion.ended);
    EXPECT_EQ(motion.frame, 1);
    motion.Step(0);  // An empty flight ends at once, on no frame that could be read.
    EXPECT_TRUE(motion.ended);
    EXPECT_EQ(motion.frame, 0);
}

}  // namespace
}  // namespace test
