// Smooth curves on the ground plane, measured along their length. Metres, in double precision.
#pragma once

#include <cmath>
#include <span>
#include <vector>

namespace course {

/// In the world's axes: x is east and z is south.
struct Point {
    double z = 0.0;
    double x = 0.0;

    friend Point operator+(Point a, Point b) { return {a.z + b.z, a.x + b.x}; }
    friend Point operator-(Point a, Point b) { return {a.z - b.z, a.x - b.x}; }
    friend Point operator*(Point a, double s) { return {a.z * s, a.x * s}; }
};

inline double Dot(Point a, Point b) {
    return a.z * b.z + a.x * b.x;
}
inline double Length(Point v) {
    return std::sqrt(Dot(v, v));
}
inline Point Unit(Point v) {
    return v * (1.0 / Length(v));
}
inline Point RightOf(Point direction) {
    return {direction.x, -direction.z};
}
/// Radians from one direction to another, positive to the left.
inline double TurnBetween(Point from, Point to) {
    return std::atan2(-Dot(RightOf(from), to), Dot(from, to));
}

/// Rises from 0 at x = 0 to 1 at x = 1, level at both ends.
double Ease(double x);

struct Pose {
    Point position;
    Point direction;  ///< Unit length.

    Point Offset(double ahead, double right) const { return position + direction * ahead + RightOf(direction) * right; }
};

class Curve {
public:
    /// A cubic B-spline that leaves the first control point towards the second and enters the last likewise.
    static Curve Spline(std::span<const Point> controls);
    /// Clockwise from the origin.
    static Curve Circle(double length);

    double Length() const { return m_distances.back(); }
    /// Runs straight on beyond both ends.
    Pose At(double distance) const;
    /// The distance along the curve of its point nearest to `point`.
    double Nearest(Point point) const;

private:
    void Append(const Pose& pose);

    std::vector<Pose> m_poses;
    std::vector<double> m_distances;
};

}  // namespace course
