/*
 * Checks the phase timer that is set with an id, a start and an end time and then stepped once per
 * frame. The expected counts fix its float arithmetic to the exact frame.
 */
#include <gtest/gtest.h>

#include "APP/Game/Race/Phase/RacePhase.h"

namespace {

int UpdatesUntilEnd(float endTime) {
    RacePhase phase;
    phase.Set(1, 0.0f, endTime, "test");
    int updates = 0;
    // The limit stops a phase that would never end.
    while (!phase.IsEnd() && updates < 10000) {
        phase.Update();
        ++updates;
    }
    return updates;
}

TEST(RacePhase, FrameCountsFollowSinglePrecisionSteps) {
    constexpr struct {
        float end;
        int updates;
    } kCases[] = {{0.5f, 32}, {1.0f, 63}, {1.5f, 94}, {2.0f, 125}, {3.0f, 188}, {4.0f, 250}, {5.0f, 313}, {10.0f, 626}};
    for (const auto& row : kCases) {
        EXPECT_EQ(UpdatesUntilEnd(row.end), row.updates) << row.end;
    }
}

TEST(RacePhase, IdleAndZeroLengthPhasesHaveEnded) {
    RacePhase phase;
    EXPECT_TRUE(phase.IsEnd());
    phase.Set(3, 0.0f, 0.0f);
    EXPECT_TRUE(phase.IsEnded(3));
    phase.Update();
    EXPECT_EQ(phase.m_fTime, 0.0f);
}

TEST(RacePhase, SetRestartsAndKeepsTheLowSixteenBits) {
    RacePhase phase;
    phase.Set(2, 0.0f, 1.0f);
    for (int i = 0; i < 100; ++i) {
        phase.Update();
    }
    EXPECT_LE(phase.m_fTime, 1.0f + RacePhase::kFrameStep);
    phase.Set(2, 0.0f, 1.0f);
    EXPECT_EQ(phase.m_fTime, 0.0f);
    EXPECT_FALSE(phase.IsEnd());
    // Bit 16 is cut off, which leaves 2.
    phase.Set(0x10002, 0.0f, 1.0f);
    EXPECT_EQ(phase.m_usPhaseID, 2);
    EXPECT_TRUE(phase.Clear().IsEnd());
    EXPECT_EQ(phase.m_usPhaseID, 0);
}

}  // namespace
