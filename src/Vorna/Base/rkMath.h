// Vectors, matrices and 16-bit angles of the race library.
//
// The world is right-handed with y up and is measured in millimetres. A car faces its own -z and has +x on its right.
// The ground plane is written (z, x); a heading is atan2(x, z), so it grows in a left turn.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace rk {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kFloatMax = std::numeric_limits<float>::max();  ///< "Never" and "absent" among distances.
inline constexpr float kMetre = 1000.0f;                               ///< mm.
inline constexpr float kToMetres = 0.001f;                             ///< From mm.
inline constexpr float kKmh = 277.77777f;                              ///< mm/s.
inline constexpr float kToKmh = 0.0036f;                               ///< From mm/s.
inline constexpr float kToDisplay = 0.01f;                             ///< From mm to the renderer's units.

/// 65536 to a turn; sums wrap.
using Angle = std::int16_t;

inline constexpr Angle kHalfTurn = std::numeric_limits<Angle>::min();
inline constexpr Angle kQuarterTurn = 0x4000;
inline constexpr float kAngleToRadians = 0.0000958738f;
inline constexpr float kRadiansToAngle = 10430.378f;

constexpr Angle WrapAngle(std::int32_t units) {
    return static_cast<Angle>(units);
}
constexpr float ToRadians(Angle angle) {
    return angle * kAngleToRadians;
}
/// Truncates, and wraps any number of turns.
constexpr Angle ToAngle(float radians) {
    return WrapAngle(static_cast<std::int32_t>(radians * kRadiansToAngle));
}

constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Clamp01(float x) {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}
inline bool IsNan(float x) {
    return std::isnan(x);
}

/// A point or direction on the ground plane.
struct Vec2 {
    float z = 0.0f;
    float x = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.z + b.z, a.x + b.x}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.z - b.z, a.x - b.x}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.z, -a.x}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.z * s, a.x * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.z / s, a.x / s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
    constexpr Vec2& operator+=(Vec2 b) { return *this = *this + b; }
    constexpr Vec2& operator-=(Vec2 b) { return *this = *this - b; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vec3, Vec3) = default;
    constexpr Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    constexpr Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
};

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

constexpr Vec2 ToPlane(Vec3 v) {
    return {v.z, v.x};
}
constexpr Vec3 ToSpace(Vec2 v, float height = 0.0f) {
    return {v.x, height, v.z};
}

constexpr float Dot(Vec2 a, Vec2 b) {
    return a.z * b.z + a.x * b.x;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
/// Positive when b points to the left of a.
constexpr float Cross(Vec2 a, Vec2 b) {
    return a.z * b.x - a.x * b.z;
}
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// A quarter turn to the left.
constexpr Vec2 LeftOf(Vec2 v) {
    return {-v.x, v.z};
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float Length(Vec2 v) {
    return std::sqrt(Dot(v, v));
}
inline float Length(Vec3 v) {
    return std::sqrt(Dot(v, v));
}
inline Angle HeadingOf(Vec2 direction) {
    return ToAngle(std::atan2(direction.x, direction.z));
}
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A zero vector stays zero.
inline Vec2 Normalize(Vec2 v) {
    const float length = Length(v);
    return length > 0.0f ? v / length : v;
}

/// A zero vector stays zero.
inline Vec3 Normalize(Vec3 v) {
    const float length = Length(v);
    return length > 0.0f ? v / length : v;
}

/// A line on the ground plane.
struct Line2 {
    Vec2 direction;  ///< Unit length.
    Vec2 point;
};

/// How far `point` is from `line` when one walks along the unit vector `direction`.
float DistAlongDir(const Line2& line, Vec2 direction, Vec2 point);
/// Parallel lines give the first one's point.
Vec2 IntersectLines(const Line2& a, const Line2& b);
/// The vector along `axis` whose tip lies on `line`.
Vec2 ScaleAxisToLine(Vec2 axis, const Line2& line);

/// An affine transform, the identity by default. Its 16 floats are also the renderer's matrix layout.
struct Mtx {
    Vec3 x{1.0f, 0.0f, 0.0f};  ///< Right axis.
    float xw = 0.0f;
    Vec3 y{0.0f, 1.0f, 0.0f};  ///< Up axis.
    float yw = 0.0f;
    Vec3 z{0.0f, 0.0f, 1.0f};  ///< Rearward axis.
    float zw = 0.0f;
    Vec3 t;  ///< Translation.
    float tw = 1.0f;
};
static_assert(sizeof(Mtx) == 16 * sizeof(float));

/// A transform of the ground plane.
struct Mtx2 {
    Vec2 z{1.0f, 0.0f};
    Vec2 x{0.0f, 1.0f};
    Vec2 t;
};

enum class EAxis { X, Y, Z };

/// The order in which the rotations about the fixed axes are applied. Files and packets store the value.
enum class ERotOrder : std::int32_t { XYZ, XZY, YZX, YXZ, ZXY, ZYX };

constexpr bool IsValid(ERotOrder order) {
    return order >= ERotOrder::XYZ && order <= ERotOrder::ZYX;
}

/// An orientation as ghost samples and link packets carry it.
struct SEuler {
    Angle x = 0;
    Angle y = 0;
    Angle z = 0;
    std::int16_t padding = 0;
    ERotOrder order = ERotOrder::ZXY;
};
static_assert(sizeof(SEuler) == 12);

constexpr Mtx MtxFromAxes(Vec3 x, Vec3 y, Vec3 z, Vec3 translation = {}) {
    return {.x = x, .y = y, .z = z, .t = translation};
}
/// Rotates a direction, leaving the translation out.
constexpr Vec3 MtxRotate(const Mtx& m, Vec3 v) {
    return m.x * v.x + m.y * v.y + m.z * v.z;
}
/// Takes a world direction into the axes of an orthonormal matrix.
constexpr Vec3 MtxUnrotate(const Mtx& m, Vec3 v) {
    return {Dot(m.x, v), Dot(m.y, v), Dot(m.z, v)};
}
constexpr Vec3 MtxApply(const Mtx& m, Vec3 point) {
    return MtxRotate(m, point) + m.t;
}
constexpr Vec2 Mtx2Apply(const Mtx2& m, Vec2 point) {
    return m.z * point.z + m.x * point.x + m.t;
}
/// `b` is applied first.
constexpr Mtx MtxMul(const Mtx& a, const Mtx& b) {
    return MtxFromAxes(MtxRotate(a, b.x), MtxRotate(a, b.y), MtxRotate(a, b.z), MtxApply(a, b.t));
}

Mtx EulerToMtx(const SEuler& angles, Vec3 translation = {});
SEuler MtxToEuler(const Mtx& m, ERotOrder order = ERotOrder::ZXY);
Mtx MtxRotAxis(Angle angle, EAxis axis, Vec3 translation = {});
/// A zero axis gives no rotation.
Mtx MtxAxisAngle(Vec3 axis, Angle angle, Vec3 translation = {});
/// The inverse rotation, without translation.
Mtx MtxTransposeRot(const Mtx& m);
/// The inverse of a rotation with a translation, such as a camera's view matrix from its pose.
Mtx MtxInverse(const Mtx& m);
/// Squares the axes up, keeping the direction of z; without translation.
Mtx MtxOrthonormal(const Mtx& m);
/// The pose at `eye` whose -z points at `target`.
Mtx MtxLookAt(Vec3 eye, Vec3 target, Vec3 up);

}  // namespace rk
