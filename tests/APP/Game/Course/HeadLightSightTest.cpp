#include "APP/Game/Course/HeadLightSight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "APP/Game/Scene/SceneCamera.h"

namespace {

using Game::SceneView;
namespace Sight = Game::HeadLightSight;

/// A lamp at the origin, as a car's head light throws its beam along +z: 95 degrees wide, tilted 22 degrees down,
/// from 1 to 1000.
qoMatrix MakeLamp() {
    constexpr float kTilt = 22.0f * 3.14159265f / 180.0f;
    SceneView lamp;
    lamp.fov = 95.0f;
    lamp.aspect = 1.0f;
    lamp.nearClip = 1.0f;
    lamp.farClip = 1000.0f;
    lamp.LookAt({0, 0, 0}, {0, -std::sin(kTilt), std::cos(kTilt)});
    return lamp.GetViewProjection();
}

/// A race camera's lens, looking from one point at another.
qoMatrix MakeView(const qoVector3& eye, const qoVector3& target, float farClip = 35000.0f) {
    SceneView view;
    view.fov = 58.0f;
    view.aspect = 1360.0f / 768.0f;
    view.nearClip = 1.0f;
    view.farClip = farClip;
    view.LookAt(eye, target);
    return view.GetViewProjection();
}

TEST(HeadLightSightTest, AViewSeesTheBeamUnlessItsWholeFrustumLiesBeyondOneOfTheBeamsBounds) {
    const qoMatrix lamp = MakeLamp();
    struct Case {
        const char* name;
        qoVector3 eye;
        qoVector3 target;
        float farClip;
        bool seen;
    };
    const Case cases[] = {
        {"from behind the car, ahead", {0, 2, -6}, {0, 1, 10}, 35000.0f, true},
        {"the driver's view", {0, 1.2f, 1}, {0, 1, 20}, 35000.0f, true},
        {"the rear-view mirror", {0, 1.2f, -1}, {0, 1, -20}, 35000.0f, false},
        {"back along the road from well behind", {0, 2, -500}, {0, 2, -520}, 35000.0f, false},
        {"looking back at the car from ahead", {0, 2, 300}, {0, 1, 0}, 35000.0f, true},
        {"ahead from beyond the beam's reach", {0, 2, 1500}, {0, 2, 1600}, 35000.0f, false},
        {"away to the side, outside the beam's square", {600, 1, 100}, {700, 1, 100}, 1500.0f, false},
        {"to the side, reaching across the beam", {600, 1, 100}, {500, 1, 100}, 35000.0f, true},
        {"towards the car from behind, short of it by its far plane", {0, 2, -50}, {0, 2, -40}, 10.0f, false},
        {"up, from far above the beam's top", {0, 900, 100}, {0, 1000, 130}, 35000.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sight::CanLight(lamp, MakeView(c.eye, c.target, c.farClip)), c.seen) << c.name;
    }
}

TEST(HeadLightSightTest, ALampParkedOutOfReachLightsNoViewAndAViewWithoutInverseIsLit) {
    SceneView parked;
    parked.fov = 95.0f;
    parked.aspect = 1.0f;
    parked.nearClip = 1.0f;
    parked.farClip = 1000.0f;
    parked.LookAt({0, 100000, 0}, {0, 200000, 0}, {0, 0, 1});
    EXPECT_FALSE(Sight::CanLight(parked.GetViewProjection(), MakeView({0, 2, -6}, {0, 1, 10})));

    qoMatrix flat = qoMatrix::Identity();
    flat.m[2][2] = 0.0f;
    EXPECT_TRUE(Sight::CanLight(MakeLamp(), flat)) << "nothing is known of such a view";
}

}  // namespace
