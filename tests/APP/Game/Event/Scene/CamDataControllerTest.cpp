/*
 * Steps a camera timeline and checks its two clocks: the timeline frame, which runs on, and the
 * camera frame, which stands still during a wait key. The fixture selects the play channel, and
 * its Put writes a key there and rebuilds the keys. The remaining cases cover switching channels,
 * jumping between keys and the camera shake.
 */
#include "APP/Game/Event/Scene/CamDataController.h"

#include <gtest/gtest.h>

#include "APP/Game/Event/Scene/CameraShake.h"

namespace {

class Timeline : public testing::Test {
protected:
    void SetUp() override {
        timeline.Init();
        timeline.SelectChannel(kPlayChannel);
    }
    void TearDown() override { timeline.Term(); }

    // A written key takes effect through RebuildKeys, which also sets the ends back to 100. A test
    // that wants its own end must therefore call SetEnd after Put.
    void Put(int slot, int start, float length, bool wait) {
        EventScene2InfoCamera& key = timeline.GetSet(kPlayChannel).keys[slot];
        key.m_CamType = EventScene2InfoCamera::kOrbit;
        key.m_StratFrame = start;
        key.m_ActFrame = length;
        key.m_WiatMode = wait ? 1 : 0;
        timeline.RebuildKeys();
    }

    ES2E_EED_CamDataController timeline;
};

TEST_F(Timeline, AWaitKeyHoldsTheCameraWhileTheTimelineRuns) {
    Put(0, 10, 3.0f, true);
    timeline.SetEnd(100.0f);
    timeline.SetCameraFrame(8.0f);
    EXPECT_EQ(timeline.GetFrame(), 8.0f);
    // The wait at 10 lasts 3 frames. The camera stops at 9, the frame before the key, while the
    // timeline goes from 9 to 12, and reaches 10 when the timeline is at 13.
    const float cameraFrames[] = {9, 9, 9, 9, 10, 11};
    const float timelineFrames[] = {9, 10, 11, 12, 13, 14};
    for (int step = 0; step < 6; ++step) {
        timeline.StepForward();
        EXPECT_EQ(timeline.GetCameraFrame(), cameraFrames[step]) << step;
        EXPECT_EQ(timeline.GetFrame(), timelineFrames[step]) << step;
    }
    timeline.SetCameraFrame(20.0f);
    // Past the wait the timeline is ahead by its length: 20 + 3, and 100 + 3 for the total.
    EXPECT_EQ(timeline.GetFrame(), 23.0f);
    EXPECT_EQ(timeline.GetTotalFrames(), 103.0f);
}

TEST_F(Timeline, AWaitOfPartFramesHoldsForEveryWholeFrameUpToItsEnd) {
    Put(0, 10, 2.5f, true);
    timeline.SetEnd(100.0f);
    timeline.SetCameraFrame(8.0f);
    // The wait ends at 12.5 on the timeline, so 10, 11 and 12 are all held and the camera moves on
    // at 13, just as with a length of 3.
    const float cameraFrames[] = {9, 9, 9, 9, 10};
    for (int step = 0; step < 5; ++step) {
        timeline.StepForward();
        EXPECT_EQ(timeline.GetCameraFrame(), cameraFrames[step]) << step;
    }
}

TEST_F(Timeline, ChannelsWrapWithinTheEditingFour) {
    timeline.NextChannel();
    // Going on from the play channel leads to 0. From there the steps wrap between 0 and 3 and do
    // not return to the play channel.
    EXPECT_EQ(timeline.GetChannel(), 0);
    timeline.PrevChannel();
    EXPECT_EQ(timeline.GetChannel(), 3);
    timeline.NextChannel();
    EXPECT_EQ(timeline.GetChannel(), 0);
}

TEST_F(Timeline, StepsBackNoFurtherThanTheStart) {
    timeline.SetCameraFrame(0.5f);
    timeline.StepBackward();
    EXPECT_EQ(timeline.GetCameraFrame(), 0.0f);
    EXPECT_EQ(timeline.GetFrame(), 0.0f);
}

TEST_F(Timeline, JumpsBetweenKeys) {
    Put(0, 10, 20.0f, false);
    timeline.SetEnd(100.0f);
    timeline.SetCameraFrame(40.0f);
    // No key lies ahead of 40, so the jump goes to the end. Going back from 5 leads to the start
    // in the same way.
    EXPECT_FALSE(timeline.JumpToNextKey());
    EXPECT_EQ(timeline.GetCameraFrame(), 100.0f);
    timeline.SetCameraFrame(5.0f);
    EXPECT_FALSE(timeline.JumpToPrevKey());
    EXPECT_EQ(timeline.GetCameraFrame(), 0.0f);
    EXPECT_FALSE(timeline.JumpToNextKey());
    EXPECT_EQ(timeline.GetCameraFrame(), 10.0f);
    // Of the jumps here, the one onto the key's end, 10 + 20 = 30, is the one that returns true;
    // landing on its start at 10 returns false.
    EXPECT_TRUE(timeline.JumpToNextKey());
    EXPECT_EQ(timeline.GetCameraFrame(), 30.0f);
    EXPECT_EQ(timeline.GetStartFrame(), 10);
    EXPECT_EQ(timeline.GetLastFrame(), 30);
}

TEST_F(Timeline, RebuildingSetsEveryEndTo100) {
    timeline.SetEnd(900.0f);
    timeline.RebuildKeys();
    EXPECT_EQ(timeline.GetEnd(), 100.0f);
}

TEST(CameraShake, RingsUnderAConstantPull) {
    CSC_Shake shake;
    // No force has been set, so the pull alone must move the offset.
    shake.Update();
    EXPECT_NE(shake.GetOffset().y, 0.0f);
    CSC_Shake kicked;
    kicked.SetForce(0.0f, 50.0f, 0.0f);
    // The expected value holds only this 110; the 50 set before is not added to it.
    kicked.SetForce(0.0f, 110.0f, 0.0f);
    kicked.Update();
    // 110 x 0.7 plus the pull, over the rate, plus the resting offset.
    const float pull = -9.8f / 30.0f;
    // (77 - 0.3267) / 30 is about 2.5558, and the resting part adds about 0.0173, giving 2.573.
    const float offset = (110.0f * 0.7f + pull) / 30.0f;
    EXPECT_NEAR(kicked.GetOffset().y, offset + pull * -1.4285714f / 27.0f, 1e-4f);
}

}  // namespace
