#include <gtest/gtest.h>

#include "APP/Mode/Debug/Course/DebugMapViewer.h"

namespace Mode {
namespace {

TEST(MapViewer, TheYawTurnsInSteps) {
    EXPECT_EQ(DebugMapViewer::YawUp(65536), 256);
    EXPECT_EQ(DebugMapViewer::YawDown(256), 65536);
    EXPECT_EQ(DebugMapViewer::YawDown(0), 65280);
    EXPECT_EQ(DebugMapViewer::YawUp(512), 768);
}

TEST(MapViewer, BrakingFromABackwardSpeedStopsAtOnce) {
    EXPECT_FLOAT_EQ(DebugMapViewer::NextSpeed(-3.0f, DebugMapViewer::kKeyBrake), 0.0f);
    EXPECT_FLOAT_EQ(DebugMapViewer::NextSpeed(15.2f, DebugMapViewer::kKeyFaster), 15.2f) << "at the top already";
    EXPECT_NEAR(DebugMapViewer::NextSpeed(0.0f, DebugMapViewer::kKeySlower), -0.1f, 1e-6);
}

}  // namespace
}  // namespace Mode
