/*
 * Places the scene camera behind a car and flies it with button bits that stand in for a pad. The
 * bits are read again at each Update, so a test changes the variable and updates once more.
 */
#include <gtest/gtest.h>

#include "APP/Game/Event/Scene/EventSceneData.h"

namespace {

TEST(SceneCamera, BehindACarAtTheOrigin) {
    ES2E_EED_CameraControl camera;
    camera.Init();
    camera.PlaceBehindCar(0);
    // 15 up and 60 back from the car.
    EXPECT_EQ(camera.GetEye(), (qoVector3{0.0f, 15.0f, -60.0f}));
    // The camera looks along its -z, at the car.
    EXPECT_NEAR(camera.GetCameraMatrix().m[2][2], -60.0f / std::sqrt(60.0f * 60.0f + 15.0f * 15.0f), 1e-4f);
}

TEST(SceneCamera, FreeFlightStepsByTheHeldButtons) {
    ES2E_EED_CameraControl camera;
    camera.Init();
    std::uint32_t held = 0x40 | 0x80 | 0x100000;  // Both speeds, forward.
    // The camera keeps the address, so the variable must live as long as the updates do.
    camera.SetHeldOverride(&held);
    camera.Update();
    EXPECT_NEAR(camera.GetEye().z, 2.5f, 1e-5f);
    held = 0x4000000;  // Turn about y, at full speed.
    camera.Update();
    EXPECT_NEAR(camera.GetFreeAngles().y, 0.01714f, 1e-6f);
    held = 0x100000;
    camera.SetLocked(1);
    camera.Update();
    // Forward is held, but the lock keeps the eye where it was.
    EXPECT_NEAR(camera.GetEye().z, 2.5f, 1e-5f);
    held = 0x800;
    camera.SetLocked(0);
    camera.SetMode(ES2E_EED_CameraControl::kOrbitCar);
    camera.Update();
    EXPECT_EQ(camera.GetDistance(), 50.0f);
    EXPECT_EQ(camera.GetFov(), 48.0f);
}

}  // namespace
