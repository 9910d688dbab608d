#include "APP/Game/Course/HeadLightSight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "APP/Game/Scene/SceneCamera.h"
#include "engine/Math/Matrix.h"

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

// The driver's eye sits a little behind and beside the lamps that light the driver's view; the chase camera, well
// behind and above the car; cameras elsewhere, such as one ahead of the car that looks back at it, are far from both.
TEST(HeadLightSightTest, OnlyAnEyeBesideAndALittleBehindTheLampIsNearIt) {
    const qoMatrix lamp = MakeLamp();
    const std::pair<qoVector3, bool> eyes[] = {
        {{0, 0, 0}, true},    {{5, 0.5f, -14.7f}, true}, {{-5, -0.5f, -14.7f}, true},
        {{0, 3, 20}, true},   {{5, 20, -70}, false},     {{0, 0, -40}, false},
        {{40, 0, -5}, false}, {{0, 40, 0}, false},       {{0, 5, 200}, false},
    };
    for (const auto& [eye, near] : eyes) {
        EXPECT_EQ(Sight::IsNearLamp(lamp, eye), near) << eye.x << ", " << eye.y << ", " << eye.z;
    }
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

/// Random lamps and views, with points that the lamp lights as the course's programs do (in front of it, inside its
/// square and short of the beam's reach), taken at random across the beam and on its bounds.
TEST(HeadLightSightTest, NoViewThatHoldsALitPointIsToldItCannotSeeTheBeam) {
    std::mt19937 random(20270103);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto within = [&](float low, float high) { return low + (high - low) * unit(random); };
    const auto onOrWithin = [&](float low, float high) {
        const float roll = unit(random);
        return roll < 0.2f ? low : roll < 0.4f ? high : within(low, high);
    };
    const auto direction = [&] {
        const float yaw = within(-3.14159265f, 3.14159265f);
        const float pitch = within(-1.5f, 1.5f);
        return qoVector3{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
    };

    int litViews = 0;
    int unseen = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        SceneView lampView;
        lampView.fov = within(88.0f, 108.0f);
        lampView.aspect = 1.0f;
        lampView.nearClip = 1.0f;
        lampView.farClip = Sight::kBeamReach;
        const qoVector3 lampAt = {within(-20, 20), within(0, 3), within(-20, 20)};
        lampView.LookAt(lampAt, lampAt + direction());
        const qoMatrix lamp = lampView.GetViewProjection();
        qoMatrix unlamp;
        {
            const qoMatrixScope scope;
            qoMatrixSet(&lamp);
            qoMatrixInverse();
            unlamp = qoMatrixCurrent();
        }

        SceneView view;
        view.fov = within(20.0f, 120.0f);
        view.aspect = within(1.0f, 2.0f);
        view.nearClip = within(0.1f, 5.0f);
        view.farClip = unit(random) < 0.5f ? within(10.0f, 1500.0f) : 35000.0f;
        const float away = within(0.0f, 1300.0f);
        const qoVector3 eye = lampAt + direction() * away;
        view.LookAt(eye, eye + direction());
        const qoMatrix viewProjection = view.GetViewProjection();

        bool holdsLitPoint = false;
        for (int sample = 0; sample < 400 && !holdsLitPoint; ++sample) {
            // A lamp clip point (x, y, w) with |x|, |y| <= w and 0 < w <= reach, found on the lamp's ray through
            // (x / w, y / w), along which its clip w changes linearly.
            const float w = onOrWithin(1e-3f, Sight::kBeamReach);
            const float x = onOrWithin(-1.0f, 1.0f) * w;
            const float y = onOrWithin(-1.0f, 1.0f) * w;
            const qoVector4 near = qoVector4{x / w, y / w, -1.0f, 1.0f} * unlamp;
            const qoVector4 far = qoVector4{x / w, y / w, 1.0f, 1.0f} * unlamp;
            const qoVector3 a = {near.x / near.w, near.y / near.w, near.z / near.w};
            const qoVector3 b = {far.x / far.w, far.y / far.w, far.z / far.w};
            const qoVector4 clipA = qoVector4{a.x, a.y, a.z, 1.0f} * lamp;
            const qoVector4 clipB = qoVector4{b.x, b.y, b.z, 1.0f} * lamp;
            const float along = (w - clipA.w) / (clipB.w - clipA.w);
            const qoVector3 point = a + (b - a) * along;
            const qoVector4 clip = qoVector4{point.x, point.y, point.z, 1.0f} * viewProjection;
            holdsLitPoint = clip.w > 0.0f && std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w &&
                            std::fabs(clip.z) <= clip.w;
        }
        const bool canLight = Sight::CanLight(lamp, viewProjection);
        if (holdsLitPoint) {
            ASSERT_TRUE(canLight) << "trial " << trial << " holds a lit point";
            ++litViews;
        }
        unseen += canLight ? 0 : 1;
    }
    EXPECT_GT(litViews, 300) << "too few views hold a lit point to tell";
    EXPECT_GT(unseen, 300) << "too few views are told they cannot see the beam to tell";
}

}  // namespace
