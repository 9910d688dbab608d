/*
 * Exercises contact between cars, contact with walls, and the two driving grades fed by such
 * contacts. Bodies are made in a chosen overlap, registered with a CHitDriver and resolved by one
 * Drive, after which the tests read the results from the bodies themselves. Lengths are in
 * millimetres and cars face -z. The pier test runs a whole car against real course data, while the
 * grade tests hand in contact records directly.
 */
#include <gtest/gtest.h>

#include "Vorna/Course/rkCourse.h"
#include "Vorna/Hit/rkDrivingGrade.h"
#include "tests/Vorna/Cars/TestTrack.h"

namespace rk::test {
namespace {

constexpr int kCoupe = 0;  // 4500 mm long.

// Init puts the body in place and Update then gives it its velocity. A second Update, as in the
// truck test, starts another frame for the same body.
SHitBody MakeBody(int id, int carType, Vec3 position, Vec3 velocity) {
    SHitBody body;
    body.Bind(GetCarTypeInfo(carType).shape, id, carType);
    body.Init({}, position);
    body.Update({}, position, velocity);
    return body;
}

void Collide(SHitBody& a, SHitBody& b) {
    CHitDriver driver;
    driver.Regist(a);
    driver.Regist(b);
    driver.Drive();
}

TEST(Hit, EqualCarsShareThePushAndLeaveAtTheirCommonSpeed) {
    // The 4500 mm cars are 4400 mm apart, so they overlap by 100 and each is pushed 50. They close
    // at 10000 mm/s; half of that is 5000, and the expected impulse is 100 above it.
    SHitBody behind = MakeBody(0, kCoupe, {100.0f, 0.0f, 4400.0f}, {0.0f, 0.0f, -30000.0f});
    SHitBody ahead = MakeBody(5, kCoupe, {}, {0.0f, 0.0f, -20000.0f});
    Collide(behind, ahead);
    EXPECT_EQ(behind.car.nPartner, 5);
    EXPECT_EQ(ahead.car.nPartner, 0);
    EXPECT_NEAR(behind.car.vPush.z, 50.0f, 0.1f);
    EXPECT_EQ(ahead.car.vPush, -behind.car.vPush);
    EXPECT_NEAR(behind.car.fImpact, 5100.0f, 1.0f);
    EXPECT_NEAR(ahead.car.vImpulse.z, -5100.0f, 1.0f);
}

TEST(Hit, MomentumIsKeptAgainstATruckAndPartingCarsExchangeNone) {
    SHitBody car = MakeBody(0, kCoupe, {1900.0f, 0.0f, 0.0f}, {-4000.0f, 0.0f, -9000.0f});
    SHitBody truck = MakeBody(4, kTruckCarType, {}, {});
    Collide(car, truck);
    EXPECT_GT(car.car.vImpulse.x, 3000.0f);
    // vImpulse is a change of velocity, so the two sides balance only after scaling by the mass
    // ratio.
    EXPECT_NEAR(car.car.vImpulse.x * car.pShape->fMass / truck.pShape->fMass, -truck.car.vImpulse.x, 0.1f);
    EXPECT_NEAR(car.car.fSlide, 9000.0f, 0.1f);

    // The bodies still overlap but the car now moves away, so the contact is reported without any
    // impact.
    car.Update({}, {1900.0f, 0.0f, 0.0f}, {4000.0f, 0.0f, 0.0f});
    truck.Update({}, {}, {});
    Collide(car, truck);
    EXPECT_TRUE(car.car.bHit && car.car.bHitPrev);
    EXPECT_EQ(car.car.fImpact, 0.0f);
}

TEST(Hit, CarsOnDifferentLevelsAndASeventeenthBodyTakeNoPart) {
    SHitBody low = MakeBody(0, kCoupe, {}, {});
    // Seen from above these cars overlap, so only the height difference keeps them apart.
    SHitBody high = MakeBody(1, kCoupe, {100.0f, 4501.0f, 4000.0f}, {});
    Collide(low, high);
    EXPECT_FALSE(low.car.bHit);

    CHitDriver driver;
    std::vector<SHitBody> bodies;
    // Runs to kMaxCars inclusive, one body too many. Neighbours overlap by 100 mm, so the last
    // would be hit if it were accepted.
    for (int i = 0; i <= kMaxCars; ++i) {
        bodies.push_back(MakeBody(i, kCoupe, {100.0f * i, 0.0f, 4400.0f * i}, {}));
    }
    // Registered only after the vector is complete: the driver writes to the bodies themselves,
    // and a growing vector would move them.
    for (SHitBody& body : bodies) {
        driver.Regist(body);
    }
    driver.Drive();
    EXPECT_TRUE(bodies[kMaxCars - 1].car.bHit);
    EXPECT_FALSE(bodies[kMaxCars].car.bHit);
}

TEST(Hit, APierStopsEvenTheFastestCar) {
    int id = 1;
    // Relies on the course data having at least one area with a wall.
    while (GetAreaById(id)->walls.empty()) {
        ++id;
    }
    const SArea& area = *GetAreaById(id);
    const SWallOutline& pier = area.walls.front();
    Vec2 middle;
    for (int i = 0; i < pier.count; ++i) {
        middle += pier.points[i] / pier.count;
    }
    CAreaProcessorUniDirectional route(kLeftBranch);
    CCourseTracker tracker;
    tracker.SetProcessor(&route);
    tracker.Place(area, 0.5f * (pier.from + pier.to), 0.0f);
    // Turns the middle of the outline into a sideways position on the road, so that the car can be
    // aimed at it.
    tracker.SetWorldPoint(middle);

    CVehicleParamBuilder builder;
    CMyCar car;
    car.Init(builder.Build(area.region, kCoupe, true, 16, 16, ETransmission::AT, {}, false), route, {});
    // At 330 km/h the car covers about 1.5 m a frame, so a check of end positions alone could step
    // over a thin pier.
    car.Place(tracker.GetCoursePos(pier.from, tracker.GetPx()), 330.0f * kKmh);
    for (int frame = 0; frame < kSecond && !car.GetHitBody().wall.bWall; ++frame) {
        car.Drive({.fAccel = 1.0f});
        car.RegistHitBody();
        car.AfterOtherHit();
        car.Finish();
    }
    EXPECT_EQ(car.GetHitBody().wall.nWallKind, EWallKind::Outline);
    EXPECT_LT(car.GetOdo(), tracker.GetOdo());
    EXPECT_LT(Length(car.GetVelocity()), 250.0f * kKmh);
}

TEST(DrivingGrade, ALongWallContactCountsOnce) {
    CRoughOrSmooth grade;
    for (int frame = 0; frame < 100; ++frame) {
        // Only the first frame has bWallPrev false, so the hundred frames form a single contact.
        grade.Add({.bWall = true, .bWallPrev = frame > 0, .fWallImpact = 15000.0f});
    }
    EXPECT_EQ(grade.Get(), -1);
    grade.Add({.bWall = true, .fWallImpact = 15000.0f});
    EXPECT_EQ(grade.Get(), 0);
    grade.Add({.bWall = true, .fWallImpact = 280000.0f});
    EXPECT_EQ(grade.Get(), 1);
}

TEST(DrivingGrade, KnocksOnRacersCountTenFramesLaterAndTrafficNever) {
    const Vec3 velocity{0.0f, 0.0f, -50000.0f};
    const Vec3 side{1.0f, 0.0f, 0.0f};
    CWildOrCool grade;
    const auto knock = [&](int partner, int quietFrames) {
        SHitBody body;
        body.car = {.bHit = true, .nPartner = partner, .vImpulse = {0.0f, 0.0f, 40000.0f}, .fImpact = 40000.0f};
        grade.Add(body, velocity, side);
        for (int frame = 0; frame < quietFrames; ++frame) {
            grade.Add({}, velocity, side);
        }
    };
    knock(1, 10);
    knock(kFirstTrafficIndex, 10);
    // Nine quiet frames are one too few, so this knock is still pending and the traffic knock has
    // not counted. The next quiet frame brings the grade to 0.
    knock(1, 9);
    EXPECT_EQ(grade.Get(), -1);
    grade.Add({}, velocity, side);
    EXPECT_EQ(grade.Get(), 0);
    knock(2, 10);
    EXPECT_EQ(grade.Get(), 1);
}

}  // namespace
}  // namespace rk::test
