// The engine's vector operations on values, and the race library's vectors and matrices as the engine's.
#pragma once

#include <bit>

#include "Vorna/Interface/rkCarRecords.h"
#include "engine/Math/Vector.h"

namespace Game {

inline float Dot(const qoVector3& a, const qoVector3& b) {
    return qoVectorDot(&a, &b);
}

inline qoVector3 Cross(const qoVector3& a, const qoVector3& b) {
    qoVector3 product;
    return *qoVectorCross(&product, &a, &b);
}

inline float Length(const qoVector3& v) {
    return qoVectorLength(&v);
}

/// Zero for a vector that has no direction.
inline qoVector3 Normalized(const qoVector3& v) {
    const float length = Length(v);
    return length > 0.0f ? v * (1.0f / length) : qoVector3{};
}

inline qoVector3 Horizontal(const qoVector3& v) {
    return {v.x, 0.0f, v.z};
}

inline qoVector3 ToEngine(const rk::Vec3& v) {
    return {v.x, v.y, v.z};
}

inline qoMatrix ToEngine(const rk::Mtx& matrix) {
    return std::bit_cast<qoMatrix>(matrix);
}

}  // namespace Game
