/*
 * Feeds car, lamp and light positions to the headlight, point light and shadow code and checks the
 * resulting matrices, colours and strengths. Nothing is drawn; the numbers are compared directly
 * after each update.
 */
#include "APP/Game/Car/Lighting/CarHeadlight.h"
#include "APP/Game/Car/Lighting/CarPointLight.h"
#include "APP/Game/Car/Lighting/CarShadow.h"
#include "Vorna/Interface/rkCarRecords.h"
#include "tests/APP/Game/Car/Data/CarDataTest.h"

namespace {

using CarLighting = test::CarDataTest;

TEST_F(CarLighting, HeadLightsLightTheRoadAheadUntilTheyAreSwitchedOff) {
    CarHeadlight lights;
    lights.setLightRecord({{{{6, 3, 23}, {-6, 3, 23}, {6, 3, 8}, {-6, 3, 8}}}, 4});
    rk::SInfoCarDisp car;
    car.body.t = {100, 0, 0};
    car.bHeadLamp = true;
    // The point lies at x 106, the car's 100 plus the lamp's 6, so it is straight ahead of the
    // first lamp. It is lit when it projects inside the cone; points behind the lamp fail because
    // w is not positive there.
    const auto isLit = [&](float z) {
        const qoVector4 clip = qoVector4{106, 0, z, 1} * lights.getViewProjection(0);
        return std::abs(clip.x) < clip.w && std::abs(clip.y) < clip.w;
    };
    lights.update(&car, false);
    EXPECT_TRUE(isLit(60));
    EXPECT_FALSE(isLit(15));
    lights.update(&car, true);
    // A point at z 15 is behind the lamps at z 23 but ahead of those at z 8.
    EXPECT_TRUE(isLit(15));
    car.bHeadLamp = false;
    lights.update(&car, false);
    lights.update(nullptr, true);
    EXPECT_EQ(lights.getMode(), CarHeadlight::kLightsOff);
    EXPECT_FALSE(isLit(60));
}

TEST(CarPointLights, FadeWithDistanceAndEndAtTheirRange) {
    CarPointLight lights;
    // The lights are 399.9 and 401 away from the point, one just inside the range and one just
    // outside. Near the edge 21 fades to about 1, and beyond it even the fourth component is zero.
    lights.update({0, 0, 10}, {{{{0, 399.9f, 10}, {401, 0, 10}}}, {{{21, 0, 0, 1}, {1, 1, 1, 1}}}});
    EXPECT_NEAR(lights.getLight(0).attenuatedColor.x, 1.0f, 0.01f);
    EXPECT_EQ(lights.getLight(1).attenuatedColor, qoVector4());
}

TEST_F(CarLighting, TheShadowFallsAwayFromTheSunAndFromALamp) {
    LoadCar(0);
    CarShadow shadow;
    shadow.init();
    qoMatrix world = qoMatrix::Identity();
    world.SetRow(3, {5000, 0, 0});

    shadow.set(m_cars.getShadowData(0), true);
    shadow.update(world, {1, 1, 0, 0.8f});
    const std::span<const qoMatrix> first = shadow.getMatrices();
    EXPECT_NEAR(first[3].Row(3).x, -12, 0.05f);
    EXPECT_FLOAT_EQ(shadow.getStrength(), 0.8f);
    // The light is now level with the ground, so there is no shadow and the strength is 0 although
    // w asks for 1.
    shadow.update(world, {1, 0, 0, 1});
    EXPECT_EQ(shadow.getStrength(), 0);
    EXPECT_NEAR(first[3].Row(3).x, -12, 0.05f) << "a queued draw still reads the other buffer";

    shadow.set(m_cars.getShadowData(0), false);
    // With false the vector is a lamp's position. It stands 50 to the left of the car at 5000, so
    // the shadow falls to the right, and w no longer sets the strength.
    shadow.update(world, {4950, 112, 0, 0.8f});
    EXPECT_GT(shadow.getMatrices()[3].Row(3).x, 0);
    EXPECT_EQ(shadow.getStrength(), 1);
}

}  // namespace
