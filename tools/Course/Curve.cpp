/*
 * Builds curves as dense lists of poses, each with its distance from the start, and answers
 * questions by looking them up. Splines and circles fill the same two parallel lists, so
 * everything after construction treats them alike. At interpolates between neighbouring samples,
 * while Nearest picks one of them. The distances must rise strictly, because At searches them and
 * divides by their differences.
 */
#include "tools/Course/Curve.h"

#include <algorithm>
#include <numbers>

namespace course {
namespace {

constexpr int kSamplesPerSpan = 256;
constexpr int kCircleSamples = 1 << 16;

}  // namespace

double Ease(double x) {
    // Half a cosine wave: 0.25 gives about 0.146, and values outside 0 to 1 are clamped to the
    // ends.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

// Needs at least two controls, since the mirrored ends use the second and the last but one. Each
// pair of neighbouring controls gives one span. Inner controls pull the curve towards them but are
// generally not touched.
Curve Curve::Spline(std::span<const Point> controls) {
    // A mirrored point beyond each end makes the curve pass through that end, without curvature.
    std::vector<Point> p{controls.front() * 2.0 - controls[1]};
    p.insert(p.end(), controls.begin(), controls.end());
    p.push_back(controls.back() * 2.0 - controls[controls.size() - 2]);

    Curve curve;
    for (std::size_t i = 0; i + 3 < p.size(); ++i) {
        const Point a = (p[i + 3] - p[i] + (p[i + 1] - p[i + 2]) * 3.0) * (1.0 / 6.0);
        const Point b = (p[i] + p[i + 2]) * 0.5 - p[i + 1];
        const Point c = (p[i + 2] - p[i]) * 0.5;
        const Point d = (p[i] + p[i + 1] * 4.0 + p[i + 2]) * (1.0 / 6.0);
        // A later span begins where the one before it ended. Taking that point twice would give
        // two equal distances, and At could divide by zero.
        for (int sample = i == 0 ? 0 : 1; sample <= kSamplesPerSpan; ++sample) {
            const double t = static_cast<double>(sample) / kSamplesPerSpan;
            // The position is the cubic in t, and the direction is its derivative brought to unit
            // length.
            curve.Append({((a * t + b) * t + c) * t + d, Unit((a * (3.0 * t) + b * 2.0) * t + c)});
        }
    }
    return curve;
}

Curve Curve::Circle(double length) {
    const double radius = length / (2.0 * std::numbers::pi);
    Curve curve;
    // Starts at the origin heading north and turns right, towards the east. The last sample
    // returns to the start, so the loop is closed. Distances come from the given length and not
    // from summed chords, which keeps the total exact.
    for (int sample = 0; sample <= kCircleSamples; ++sample) {
        const double share = static_cast<double>(sample) / kCircleSamples;
        const double angle = 2.0 * std::numbers::pi * share;
        curve.m_poses.push_back(
            {{-radius * std::sin(angle), radius * (1.0 - std::cos(angle))}, {-std::cos(angle), std::sin(angle)}});
        curve.m_distances.push_back(length * share);
    }
    return curve;
}

Pose Curve::At(double distance) const {
    if (distance <= 0.0) {
        return {m_poses.front().Offset(distance, 0.0), m_poses.front().direction};
    }
    if (distance >= Length()) {
        return {m_poses.back().Offset(distance - Length(), 0.0), m_poses.back().direction};
    }
    // Finds the first sample beyond the distance. The checks above ensure that it exists and has
    // one before it.
    const auto next = std::ranges::upper_bound(m_distances, distance) - m_distances.begin();
    const Pose& a = m_poses[next - 1];
    const Pose& b = m_poses[next];
    const double t = (distance - m_distances[next - 1]) / (m_distances[next] - m_distances[next - 1]);
    return {a.position + (b.position - a.position) * t, Unit(a.direction + (b.direction - a.direction) * t)};
}

double Curve::Nearest(Point point) const {
    // The qualified name is needed because the member Length hides the function for points.
    const auto distanceTo = [&](const Pose& pose) { return course::Length(pose.position - point); };
    // Exact to the spacing of the samples; of equally near ones, the first wins.
    return m_distances[std::ranges::min_element(m_poses, {}, distanceTo) - m_poses.begin()];
}

void Curve::Append(const Pose& pose) {
    // Must run before the pose is stored, as it measures from the last pose in the list.
    m_distances.push_back(m_poses.empty() ? 0.0 : Length() + course::Length(pose.position - m_poses.back().position));
    m_poses.push_back(pose);
}

}  // namespace course
