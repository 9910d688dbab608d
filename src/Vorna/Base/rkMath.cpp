/*
 * Builds rotation matrices from Euler angles, single axes, axis-angle pairs and view targets,
 * takes them apart again, and intersects lines on the ground plane. The Euler and single-axis code
 * works on a [row][column] array so that axes can be chosen by index; RotationOf and MtxOf
 * translate between that and the named axes of Mtx.
 */
#include "Vorna/Base/rkMath.h"

#include <algorithm>
#include <array>

namespace rk {
namespace {

/// Indexed [row][column]; the columns are the axes.
using Rotation = std::array<std::array<float, 3>, 3>;

// The axes in the order they are turned about, i first. isOdd marks an odd permutation of x, y, z.
struct AxisOrder {
    int i;
    int j;
    int k;
    bool isOdd;
};

// Indexed by the value of ERotOrder, so the entries must keep the enumerators' order.
constexpr AxisOrder kAxisOrders[] = {
    {0, 1, 2, false}, {0, 2, 1, true}, {1, 2, 0, false}, {1, 0, 2, true}, {2, 0, 1, false}, {2, 1, 0, true},
};

// Compared with the cosine of the middle angle. One angle unit is about 0.000096 rad, so 16-bit
// angles reach this only at an exact quarter turn either way.
constexpr float kGimbalLock = 0.000016f;

const AxisOrder& AxesOf(ERotOrder order) {
    return kAxisOrders[static_cast<int>(IsValid(order) ? order : ERotOrder::ZXY)];
}

Rotation RotationOf(const Mtx& m) {
    return {{{m.x.x, m.y.x, m.z.x}, {m.x.y, m.y.y, m.z.y}, {m.x.z, m.y.z, m.z.z}}};
}

Mtx MtxOf(const Rotation& r, Vec3 translation) {
    return MtxFromAxes({r[0][0], r[1][0], r[2][0]}, {r[0][1], r[1][1], r[2][1]}, {r[0][2], r[1][2], r[2][2]},
                       translation);
}

// Rounds where ToAngle truncates, so 999.9999 units give 1000 and not 999. A result of +pi wraps
// to -32768.
Angle RoundToAngle(float radians) {
    return WrapAngle(static_cast<std::int32_t>(std::lround(radians * kRadiansToAngle)));
}

}  // namespace

float DistAlongDir(const Line2& line, Vec2 direction, Vec2 point) {
    // Cross products rather than a difference of squares, which loses its digits close to the line.
    const float slant = Cross(line.direction, direction);
    // The distance square to the line, divided by the sine between the directions: 3 off the line
    // at 30 degrees gives 6. A parallel direction gives 0, however far the point is.
    return slant != 0.0f ? std::abs(Cross(line.direction, point - line.point) / slant) : 0.0f;
}

Vec2 IntersectLines(const Line2& a, const Line2& b) {
    const float slant = Cross(a.direction, b.direction);
    if (slant == 0.0f) {
        return a.point;
    }
    // Crossing with b.direction cancels the unknown distance along b, leaving the one along a. The
    // length of a.direction cancels too, so ScaleAxisToLine may pass an axis of any length.
    return a.point + a.direction * (Cross(b.point - a.point, b.direction) / slant);
}

Vec2 ScaleAxisToLine(Vec2 axis, const Line2& line) {
    return IntersectLines({axis, {}}, line);
}

// Both conversions follow K. Shoemake, "Euler Angle Conversion", Graphics Gems IV: static axes, no repetition.
Mtx EulerToMtx(const SEuler& angles, Vec3 translation) {
    const auto [i, j, k, isOdd] = AxesOf(angles.order);
    // An odd order is the mirror image of an even one, so negated angles let one set of formulas
    // serve all six.
    const float sign = isOdd ? -1.0f : 1.0f;
    const float radians[] = {sign * ToRadians(angles.x), sign * ToRadians(angles.y), sign * ToRadians(angles.z)};
    const float ci = std::cos(radians[i]);
    const float cj = std::cos(radians[j]);
    const float ck = std::cos(radians[k]);
    const float si = std::sin(radians[i]);
    const float sj = std::sin(radians[j]);
    const float sk = std::sin(radians[k]);

    Rotation r{};
    r[i][i] = cj * ck;
    r[i][j] = sj * si * ck - ci * sk;
    r[i][k] = sj * ci * ck + si * sk;
    r[j][i] = cj * sk;
    r[j][j] = sj * si * sk + ci * ck;
    r[j][k] = sj * ci * sk - si * ck;
    r[k][i] = -sj;
    r[k][j] = cj * si;
    r[k][k] = cj * ci;
    return MtxOf(r, translation);
}

SEuler MtxToEuler(const Mtx& m, ERotOrder order) {
    const auto [i, j, k, isOdd] = AxesOf(order);
    const Rotation r = RotationOf(m);
    // The size of the middle angle's cosine. It is never negative, so that angle comes back within
    // a quarter turn; larger ones return as another triple for the same orientation.
    const float cy = std::sqrt(r[i][i] * r[i][i] + r[j][i] * r[j][i]);

    float radians[3] = {};
    radians[j] = std::atan2(-r[k][i], cy);
    if (cy > kGimbalLock) {
        radians[i] = std::atan2(r[k][j], r[k][k]);
        radians[k] = std::atan2(r[j][i], r[i][i]);
    } else {
        // Here the first and last turns share an axis and only their combination is known. The
        // last stays 0 and the first takes it all.
        radians[i] = std::atan2(-r[j][k], r[j][j]);
    }
    const float sign = isOdd ? -1.0f : 1.0f;
    return {.x = RoundToAngle(sign * radians[0]),
            .y = RoundToAngle(sign * radians[1]),
            .z = RoundToAngle(sign * radians[2]),
            .order = order};
}

Mtx MtxRotAxis(Angle angle, EAxis axis, Vec3 translation) {
    const int i = static_cast<int>(axis);
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    Rotation r{};
    r[i][i] = 1.0f;
    r[j][j] = std::cos(ToRadians(angle));
    r[k][k] = r[j][j];
    r[k][j] = std::sin(ToRadians(angle));
    r[j][k] = -r[k][j];
    return MtxOf(r, translation);
}

Mtx MtxAxisAngle(Vec3 axis, Angle angle, Vec3 translation) {
    const float half = ToRadians(angle) * 0.5f;
    const float w = std::cos(half);
    const Vec3 v = Normalize(axis) * std::sin(half);
    // Rotates p by the quaternion (v, w). A zero axis makes v zero, and p comes back unchanged.
    const auto turn = [&](Vec3 p) { return p + Cross(v, Cross(v, p) + p * w) * 2.0f; };
    const Mtx identity;
    return MtxFromAxes(turn(identity.x), turn(identity.y), turn(identity.z), translation);
}

Mtx MtxTransposeRot(const Mtx& m) {
    return MtxFromAxes({m.x.x, m.y.x, m.z.x}, {m.x.y, m.y.y, m.z.y}, {m.x.z, m.y.z, m.z.z});
}

// Holds only for orthonormal axes, where the transpose is the inverse; axes scaled by 2 would stay
// scaled by 2.
Mtx MtxInverse(const Mtx& m) {
    Mtx inverse = MtxTransposeRot(m);
    inverse.t = -MtxUnrotate(m, m.t);
    return inverse;
}

Mtx MtxOrthonormal(const Mtx& m) {
    const Vec3 z = Normalize(m.z);
    // m.x only settles the turn about z and must not be parallel to it; m.y is ignored.
    const Vec3 y = Normalize(Cross(z, m.x));
    return MtxFromAxes(Cross(y, z), y, z);
}

Mtx MtxLookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // Points from the target back to the eye, because the view runs along -z. `up` must not be
    // parallel to it.
    const Vec3 z = Normalize(eye - target);
    const Vec3 x = Normalize(Cross(up, z));
    return MtxFromAxes(x, Cross(z, x), z, eye);
}

}  // namespace rk
