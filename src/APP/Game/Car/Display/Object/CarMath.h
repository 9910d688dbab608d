// Placing a car's parts, on matrices by value.
#pragma once

#include <algorithm>

#include "APP/Game/Math/Vectors.h"
#include "engine/Math/Matrix.h"

namespace CarMath {

enum MatrixRow : int { kSide, kUp, kForward, kOrigin };

constexpr qoVector4 WithW(const qoVector3& v, float w) {
    return {v.x, v.y, v.z, w};
}

/// A share of the way from one to the other.
constexpr qoVector3 Approach(const qoVector3& from, const qoVector3& to, float share) {
    return from + (to - from) * share;
}

inline qoVector3 Transform(const qoVector3& point, const qoMatrix& matrix) {
    return (WithW(point, 1.0f) * matrix).Xyz();
}

inline qoMatrix Moved(qoMatrix matrix, const qoVector3& offset) {
    matrix.SetRow(kOrigin, matrix.Row(kOrigin) + offset);
    return matrix;
}

/// These two act in the matrix's own space.
inline qoMatrix Scaled(qoMatrix matrix, const qoVector3& scale) {
    matrix.SetRow(kSide, matrix.Row(kSide) * scale.x);
    matrix.SetRow(kUp, matrix.Row(kUp) * scale.y);
    matrix.SetRow(kForward, matrix.Row(kForward) * scale.z);
    return matrix;
}

inline qoMatrix Spun(const qoMatrix& matrix, qoAngle angle) {
    const qoMatrixScope scope;
    qoMatrixSet(&matrix);
    qoMatrixRotateX(angle);
    return qoMatrixCurrent();
}

inline qoMatrix MakeFrame(const qoVector3& side, const qoVector3& up, const qoVector3& forward,
                          const qoVector3& origin) {
    qoMatrix frame = qoMatrix::Identity();
    frame.SetRow(kSide, side);
    frame.SetRow(kUp, up);
    frame.SetRow(kForward, forward);
    frame.SetRow(kOrigin, origin);
    return frame;
}

/// One for each wheel.
using Corners = std::array<qoVector3, rk::kWheelNum>;

constexpr qoVector3 GetMean(const Corners& corners) {
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

inline Corners GetWheelCentres(const rk::SInfoCarDisp& pose) {
    Corners centres;
    std::ranges::transform(pose.wheel, centres.begin(), [](const rk::Mtx& wheel) { return Game::ToEngine(wheel.t); });
    return centres;
}

/// The plane of the tyres' contacts, which list each axle's right one first, with its origin between them.
inline qoMatrix GetContactFrame(const Corners& contacts) {
    const qoVector3 toFrontRight = contacts[0] - contacts[3];
    const qoVector3 toFrontLeft = contacts[1] - contacts[2];
    const qoVector3 side = Game::Normalized(toFrontRight - toFrontLeft);
    const qoVector3 normal = Game::Normalized(Game::Cross(toFrontRight, toFrontLeft));
    const bool isUpright = normal.y > 0.0f;
    return MakeFrame(isUpright ? -side : side, isUpright ? normal : -normal,
                     Game::Normalized(toFrontRight + toFrontLeft), GetMean(contacts));
}

}  // namespace CarMath
