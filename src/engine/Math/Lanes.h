// The two number types behind the math library, and the formulas that both share. Private to this folder.
#pragma once

#include <xmmintrin.h>

#include <bit>

#include "engine/Math/Types.h"

namespace QO::Lanes {

/// Four floats in one SSE register.
using Fast = float __attribute__((vector_size(16)));

/// Four doubles with the same arithmetic as Fast.
struct Exact {
    double lanes[4];

    double operator[](int lane) const { return lanes[lane]; }
};

inline Exact operator+(const Exact& a, const Exact& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}
inline Exact operator-(const Exact& a, const Exact& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
}
inline Exact operator*(const Exact& a, const Exact& b) {
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]};
}
inline Exact operator*(const Exact& a, double s) {
    return a * Exact{s, s, s, s};
}

/// A record of four floats.
template <class T>
concept Quad = sizeof(T) == sizeof(Fast);

template <Quad T>
Fast ToFast(const T& v) {
    return std::bit_cast<Fast>(v);
}
inline Fast ToFast(const qoVector3& v) {
    return Fast{v.x, v.y, v.z, 0.0f};
}

template <class T>
Exact ToExact(const T& v) {
    const Fast lanes = ToFast(v);
    return {lanes[0], lanes[1], lanes[2], lanes[3]};
}

/// Rounds the lanes into a record of three or four floats.
template <class T, class V>
T To(const V& v) {
    if constexpr (Quad<T>) {
        return std::bit_cast<T>(Fast{float(v[0]), float(v[1]), float(v[2]), float(v[3])});
    } else {
        return {float(v[0]), float(v[1]), float(v[2])};
    }
}

template <class T, class V>
T* Store(T* out, const V& v) {
    *out = To<T>(v);
    return out;
}

inline Fast Row(const qoMatrix& matrix, int row) {
    return _mm_loadu_ps(matrix.m[row]);
}
inline void SetRow(qoMatrix& matrix, int row, Fast v) {
    _mm_storeu_ps(matrix.m[row], v);
}

template <int X, int Y, int Z, int W, class V>
V Shuffle(const V& v) {
    return V{v[X], v[Y], v[Z], v[W]};
}

template <class V>
V WithW(const V& v, float w) {
    return V{v[0], v[1], v[2], w};
}

/// In all four lanes.
template <class V>
V Dot(const V& a, const V& b) {
    const V products = a * b;
    const V pairs = products + Shuffle<1, 0, 3, 2>(products);
    return pairs + Shuffle<2, 3, 0, 1>(pairs);
}

template <class V>
V Cross(const V& a, const V& b) {
    return Shuffle<1, 2, 0, 3>(a) * Shuffle<2, 0, 1, 3>(b) - Shuffle<2, 0, 1, 3>(a) * Shuffle<1, 2, 0, 3>(b);
}

/// Lane i is the determinant of the three rows without column i, with alternating signs.
template <class V>
V Cross(const V& a, const V& b, const V& c) {
    // The three columns that remain for each lane.
    const auto i = Shuffle<1, 0, 0, 0, V>;
    const auto j = Shuffle<2, 2, 1, 1, V>;
    const auto k = Shuffle<3, 3, 3, 2, V>;
    const V minors =
        i(a) * (j(b) * k(c) - k(b) * j(c)) - j(a) * (i(b) * k(c) - k(b) * i(c)) + k(a) * (i(b) * j(c) - j(b) * i(c));
    return minors * V{1, -1, 1, -1};
}

template <class V, class Scalar>
V Hermite(const V& p0, const V& m0, const V& p1, const V& m1, Scalar t) {
    const Scalar t2 = t * t;
    const Scalar t3 = t2 * t;
    return p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (3 * t2 - 2 * t3) + m1 * (t3 - t2);
}

inline Exact Lerp(const Exact& a, const Exact& b, double t) {
    return a * (1.0 - t) + b * t;
}
inline Fast Lerp(Fast a, Fast b, float t) {
    return a + (b - a) * t;
}

inline Exact Transform(const Exact& v, const qoMatrix& m) {
    return ToExact(Row(m, 0)) * v[0] + ToExact(Row(m, 1)) * v[1] + ToExact(Row(m, 2)) * v[2] +
           ToExact(Row(m, 3)) * v[3];
}
inline Fast Transform(Fast v, const qoMatrix& m) {
    return Row(m, 0) * v[0] + Row(m, 1) * v[1] + Row(m, 2) * v[2] + Row(m, 3) * v[3];
}

inline float Length(const Exact& v) {
    return __builtin_sqrtf(static_cast<float>(Dot(v, v)[0]));
}
inline Exact Normalize(const Exact& v) {
    return v * (1.0 / Length(v));
}

/// The processor's estimates, unrefined.
inline Fast Length(Fast v) {
    return _mm_rcp_ps(_mm_rsqrt_ps(Dot(v, v)));
}
inline Fast Normalize(Fast v) {
    return v * _mm_rsqrt_ps(Dot(v, v));
}

}  // namespace QO::Lanes
