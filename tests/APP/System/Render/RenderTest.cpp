/*
 * Checks the render helpers by their results, with exact numbers for their limits: the order in
 * which a packet runs, the frame statistics, the capture counter, the two camera modes and the
 * size check of texture data. The statistics and the capture keep their state in free functions,
 * so those tests pair Initialize with Finalize. Time is counted in calls, one per frame, so no
 * test has to wait.
 */
#include "APP/System/Render/Capture.h"
#include "APP/System/Render/OrderPacket.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/TextureData.h"
#include "APP/System/Render/ViewCamera.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using RenderSupportTest = test::SystemFixture;

TEST_F(RenderSupportTest, APacketRunsByKeyThenInOrderAndDropsWhatDoesNotFit) {
    GFX::OrderPacket packet;
    ASSERT_TRUE(packet.Create(10));
    std::string order;
    const auto push = [&](char name, float key) { return packet.Push([&order, name] { order += name; }, key); };
    push('a', 1);
    push('b', 3);
    packet.Push([&push] { push('z', 9); }, 2);
    push('c', 3);
    // Sorts from the highest key down and keeps equal keys in the order of pushing: b and c (3),
    // the nested callback (2), a (1). The z pushed during Execute runs last despite its key 9,
    // because the sorting is already done.
    packet.Sort(true);
    packet.Execute();
    EXPECT_EQ(order, "bcaz");
    // Execute leaves the used room occupied, so the packet is still full; Reset frees it.
    EXPECT_FALSE(push('x', 0));
    packet.Reset();
    EXPECT_TRUE(push('x', 0));
}

TEST_F(RenderSupportTest, APeakHoldsForThreeSeconds) {
    Sys::Performance::Peak peak;
    peak.Offer(5000);
    // The first offer, these 178 and the one after the loop make 180 frames, three seconds at 60
    // per second. The lower value takes over just with the last.
    for (int frame = 0; frame < 178; ++frame) {
        peak.Offer(1000);
    }
    EXPECT_EQ(peak.value, 5000);
    peak.Offer(1000);
    EXPECT_EQ(peak.value, 1000);
}

TEST_F(RenderSupportTest, SectionsAreKeptByNameUntilAllAreTaken) {
    using namespace Sys::Performance;
    ASSERT_TRUE(Initialize());
    // Offers one name more than there is room for. The last slot keeps Section31, so the extra
    // name is dropped instead of replacing an older one.
    for (int section = 0; section <= kSectionCount; ++section) {
        Start("Section" + std::to_string(section));
    }
    EXPECT_EQ(GetPerformance(kSectionCount - 1)->name, "Section31");
    EXPECT_EQ(GetPerformance(kSectionCount), nullptr);

    End("Section1");
    End("Never started");
    EXPECT_FALSE(GetPerformance(0)->duration);
    EXPECT_TRUE(GetPerformance(1)->duration);
    // Closing a frame drops the durations but keeps the names; Clear resets the names too.
    CloseFrame();
    EXPECT_FALSE(GetPerformance(1)->duration);

    Clear();
    EXPECT_EQ(GetPerformance(1)->name, "BLANK");
    Finalize();
}

TEST_F(RenderSupportTest, TheMissRateCountsTheLast64FramesTwice) {
    using namespace Sys::Performance;
    ASSERT_TRUE(Initialize());
    const auto run = [](int frames, int dropped) {
        for (int frame = 0; frame < frames; ++frame) {
            SetSync(dropped);
            CloseFrame();
        }
        return GetSyncMissRate();
    };
    // Each dropped frame counts twice over a window of 64: 16 * 2 / 64 is 50%. After 24 more, 40 *
    // 2 / 64 would be 125% and is capped at 100%. After 56 clean frames 8 dropped ones are left in
    // the window: 25%.
    EXPECT_EQ(run(16, 1), 50.0f);
    EXPECT_EQ(run(24, 1), 100.0f);
    EXPECT_EQ(run(56, 0), 25.0f);
    Finalize();
}

TEST_F(RenderSupportTest, ACaptureCountsOncePerFrameAndStopsAtItsLimit) {
    using namespace Sys::Capture;
    ASSERT_TRUE(Initialize());
    EXPECT_TRUE(RequestCapture());
    // Refused while the first request is pending. The first Control serves that request, so the
    // second adds nothing and the count stays 1.
    EXPECT_FALSE(RequestCapture());
    Control();
    Control();
    EXPECT_EQ(GetCount(), 1);

    ASSERT_TRUE(StartCapture());
    for (int frame = 0; frame < kMaxCount + 10; ++frame) {
        Control();
    }
    EXPECT_EQ(GetCount(), kMaxCount);
    Finalize();
}

/// The eye after holding one direction of a stick for some frames.
qoVector3 Hold(Sys::Util::ViewCamera& camera, QO::Input::AnalogSlot slot, int frames) {
    qoInputPadState pad{};
    // Full deflection on one slot; the others stay at rest.
    pad.analog[slot] = INT16_MAX;
    for (int frame = 0; frame < frames; ++frame) {
        camera.Update(pad);
    }
    qoVector3 eye;
    camera.Get(&eye, nullptr, nullptr);
    return eye;
}

TEST_F(RenderSupportTest, TheOrbitCameraRisesTo72DegreesAndZoomsToOneUnit) {
    Sys::Util::ViewCamera camera;
    camera.Set(Sys::Util::ViewCamera::kOrbit, {10, 0, 0}, {0, 0, 0});
    const qoVector3 raised = Hold(camera, QO::Input::kAxis3Negative, 30);
    // At radius 10 and 72 degrees the eye is at x = 10 * cos 72 = 3.09 and y = 10 * sin 72 = 9.51.
    // Zooming in then stops at radius 1, where y is 0.951.
    EXPECT_NEAR(raised.x, 3.09f, 0.01f);
    EXPECT_NEAR(raised.y, 9.51f, 0.01f);
    EXPECT_NEAR(Hold(camera, QO::Input::kAxis1Negative, 100).y, 0.951f, 0.001f);
}

TEST_F(RenderSupportTest, TheFreeCameraFliesWhereItLooksAndStandsStillWithoutInput) {
    Sys::Util::ViewCamera camera;
    camera.Set(Sys::Util::ViewCamera::kFree, {0, 0, 0}, {0, 0, -2});
    const qoVector3 moved = Hold(camera, QO::Input::kAxis3Negative, 10);
    EXPECT_LT(moved.z, -1.0f);
    EXPECT_EQ(moved.x, 0.0f);

    // One update with a neutral pad must leave the eye exactly where it was, without drifting on.
    camera.Update({});
    qoVector3 eye;
    camera.Get(&eye, nullptr, nullptr);
    EXPECT_EQ(eye.z, moved.z);
}

TEST_F(RenderSupportTest, TextureDataRefusesAShortImage) {
    // Five bytes are too few and throw; grown to 16, the same data is accepted and kept at its
    // full size.
    common::Bytes image = {'Q', 'T', 'L', 'X', 2};
    EXPECT_THROW(Sys::Texture::Data{image}, std::length_error);
    image.resize(16);
    EXPECT_EQ(Sys::Texture::Data(image).GetBytes().size(), 16u);
}

}  // namespace
