/*
 * Tests the timer that race screens use for their phases: Set gives it an id, a start and an end
 * time, and each Update adds one fixed frame time until the end is reached. Other displays count
 * on the exact number of updates.
 */
#include "APP/Layout/Hud/RacePhase.h"

#include <gtest/gtest.h>

namespace {

int UpdatesUntilEnd(float endTime) {
    RacePhase phase;
    phase.Set(1, 0.0f, endTime, "test");
    int updates = 0;
    // The limit keeps a phase that never ends from hanging the test.
    while (!phase.IsEnd() && updates < 10000) {
        phase.Update();
        ++updates;
    }
    return updates;
}

TEST(RacePhase, EndTimesTakeAFixedNumberOfFrames) {
    constexpr struct {
        float seconds;
        // A frame is about 0.016 s and a part frame counts as a whole one: 1.0 / 0.016 = 62.5
        // gives 63.
        int frames;
    } kCases[] = {{0.5f, 32},  {0.8f, 51},  {1.0f, 63},  {1.5f, 94},  {2.0f, 125},
                  {3.0f, 188}, {4.0f, 250}, {5.0f, 313}, {10.0f, 626}};
    for (const auto& row : kCases) {
        EXPECT_EQ(UpdatesUntilEnd(row.seconds), row.frames) << row.seconds;
    }
}

TEST(RacePhase, EndsAtOnceWithoutAPositiveEndAndStopsAtTheEnd) {
    RacePhase phase;
    EXPECT_TRUE(phase.IsEnd());
    phase.Set(2, 0.0f, -1.0f, nullptr);
    EXPECT_TRUE(phase.IsEnd());
    phase.Update();
    EXPECT_EQ(phase.m_fTime, 0.0f);

    phase.Set(3, 0.0f, 0.02f, "test");
    phase.Update();
    phase.Update();
    const float stopped = phase.m_fTime;
    phase.Update();
    EXPECT_EQ(phase.m_fTime, stopped);
    EXPECT_LE(stopped, 0.02f + RacePhase::kFrameTime);
}

TEST(RacePhase, KeepsTheLowSixteenBitsAndRestartsOnEverySet) {
    RacePhase phase;
    // The id is cut to 16 bits: 0x10000 leaves 0 and 0x10005 leaves 5.
    phase.Set(0x10000, 1.0f, 2.0f, "test");
    EXPECT_EQ(phase.m_usPhaseID, 0);
    phase.Set(0x10005, 0.0f, 1.0f, "test");
    EXPECT_EQ(phase.m_usPhaseID, 5);
    phase.Update();
    phase.Set(5, 0.0f, 1.0f, "test");
    EXPECT_EQ(phase.m_fTime, 0.0f);
    EXPECT_EQ(phase.Clear().m_usPhaseID, 0);
}

}  // namespace
