#include "tools/Course/Sight/RoadEyes.h"

#include <algorithm>
#include <cmath>

namespace sight {
namespace {

constexpr double kStep = 3.0;      ///< The most metres between samples along the road.
constexpr double kAcross = 2.0;    ///< The most metres between samples across the road.
constexpr double kWallGap = 0.05;  ///< Metres between the outermost samples and the walls.

/// The heights of the race's eyes above the road, in metres: the driver's in a low and in a tall car, and the chase
/// camera's behind a low and a tall car. The mirror's eye lies between the first two; a frozen or goal camera keeps
/// one of these eyes.
///
/// Where an eye lies across the road depends on the car's heading, which nothing holds to the road's: a car that has
/// spun round or stands across the road swings the chase camera through a circle around it, and so every height is
/// sampled right across the road. An eye that the camera hangs beyond a wall sees only what lies beyond that wall,
/// since its near plane is moved out to the wall then, and an eye at the wall sees that too.
constexpr double kEyeHeights[] = {1.0, 1.8, 2.1, 3.3};

}  // namespace

std::vector<RoadEye> GetRoadEyes(const course::Area& area, double start, double end) {
    std::vector<RoadEye> eyes;
    const int cuts = static_cast<int>(area.sections.size());
    if (cuts < 2 || end < start) {
        return eyes;
    }
    const double spacing = area.length / (cuts - 1);
    const int stations = static_cast<int>(std::ceil((end - start) / kStep)) + 1;
    for (int station = 0; station < stations; ++station) {
        const double along = stations == 1 ? start : start + (end - start) * station / (stations - 1);
        const int cut = std::clamp(static_cast<int>(along / spacing), 0, cuts - 2);
        const double t = along / spacing - cut;
        const course::Section& a = area.sections[cut];
        const course::Section& b = area.sections[cut + 1];
        const double reach = std::max(0.0, std::min(a.halfWidth, b.halfWidth) - kWallGap);
        const int count = static_cast<int>(std::ceil(2 * reach / kAcross)) + 1;
        for (int step = 0; step < count; ++step) {
            const double right = count == 1 ? 0.0 : reach * (2.0 * step / (count - 1) - 1.0);
            const course::Point place = a.PointAt(right) * (1 - t) + b.PointAt(right) * t;
            const double ground = a.HeightAt(right) * (1 - t) + b.HeightAt(right) * t;
            for (const double height : kEyeHeights) {
                eyes.push_back({place, ground + height});
            }
        }
    }
    return eyes;
}

}  // namespace sight
