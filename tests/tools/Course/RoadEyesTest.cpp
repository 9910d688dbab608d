// A straight road 14 m wide, and the eyes of a car on it that faces any way.
#include "tools/Course/Sight/RoadEyes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sight {
namespace {

constexpr double kHalfWidth = 7.0;

course::Area StraightRoad() {
    course::Area area;
    area.length = 300.0;
    for (int cut = 0; cut <= 30; ++cut) {
        course::Section& section = area.sections.emplace_back();
        section.az = cut * 10.0;
        section.pose = {{cut * 10.0, 0.0}, {1.0, 0.0}};
        section.halfWidth = kHalfWidth;
        section.height = 20.0;
    }
    return area;
}

/// The nearest sample at that height, in metres along the ground plan.
double GetGap(const std::vector<RoadEye>& eyes, course::Point place, double height) {
    double nearest = 1e9;
    for (const RoadEye& eye : eyes) {
        if (std::abs(eye.height - height) < 1e-9) {
            nearest = std::min(nearest, std::hypot(eye.place.z - place.z, eye.place.x - place.x));
        }
    }
    return nearest;
}

TEST(RoadEyes, ReachEveryEyeOfACarFacingAnyWay) {
    const std::vector<RoadEye> eyes = GetRoadEyes(StraightRoad(), 50.0, 150.0);
    // Eyes behind the car's centre, ahead of it in metres (negative) and above the road, as the driver's and the
    // chase camera's of a low and a tall car.
    struct CarEye {
        double ahead;
        double up;
    };
    constexpr CarEye kCarEyes[] = {{-0.6, 1.0}, {-0.6, 2.1}, {-4.7, 1.8}, {-5.0, 3.3}};
    constexpr double kCarHalfWidth = 0.74;
    // Half the diagonal of the samples' widest cell: an eye between samples is within this of one.
    const double most = std::hypot(1.5, 1.0) + 1e-6;
    for (double along = 60.0; along <= 140.0; along += 7.3) {
        for (double right = -kHalfWidth + kCarHalfWidth; right <= kHalfWidth - kCarHalfWidth; right += 0.9) {
            for (int degrees = 0; degrees < 360; degrees += 15) {
                const double angle = degrees * std::numbers::pi / 180;
                for (const CarEye& car : kCarEyes) {
                    // A camera hung beyond a wall sees what an eye at the wall does.
                    const double across = std::clamp(right + car.ahead * std::sin(angle), -kHalfWidth, kHalfWidth);
                    const course::Point place = {along + car.ahead * std::cos(angle), across};
                    EXPECT_LE(GetGap(eyes, place, 20.0 + car.up), most)
                        << "car at " << along << ", " << right << " facing " << degrees << " degrees";
                }
            }
        }
    }
}

TEST(RoadEyes, SpanTheStretchAndStayOnTheRoad) {
    const std::vector<RoadEye> eyes = GetRoadEyes(StraightRoad(), 50.0, 151.0);
    ASSERT_FALSE(eyes.empty());
    double first = 1e9;
    double last = -1e9;
    for (const RoadEye& eye : eyes) {
        first = std::min(first, eye.place.z);
        last = std::max(last, eye.place.z);
        EXPECT_LT(std::abs(eye.place.x), kHalfWidth);
        EXPECT_GE(eye.height, 21.0);
    }
    EXPECT_DOUBLE_EQ(first, 50.0);
    EXPECT_DOUBLE_EQ(last, 151.0) << "the stretch's far end is sampled too";
    EXPECT_TRUE(GetRoadEyes(StraightRoad(), 10.0, 5.0).empty());
}

}  // namespace
}  // namespace sight
