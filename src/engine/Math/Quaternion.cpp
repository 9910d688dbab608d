/*
 * Implements quaternion arithmetic, interpolation and rotation, stored as x, y, z, w. The
 * templates at the top hold the formulas once for both number types; the public functions only
 * convert their floats to Exact or Fast lanes, call a template or lane operation, and convert
 * back. Where the two forms need different code, as for the inverse and the shortest lerp, there
 * are two overloads instead. The exact functions load their inputs before Store writes, which is
 * why the output may be an input. Only qoQuaternionFromMatrix depends on the thread's current
 * matrix.
 */
#include "engine/Math/Quaternion.h"

#include "engine/Math/Lanes.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Scalar.h"

using namespace QO::Lanes;

namespace {

constexpr qoVector3 kAxisX = {1, 0, 0};
constexpr qoVector3 kAxisY = {0, 1, 0};
constexpr qoVector3 kAxisZ = {0, 0, 1};

/// From this cosine on, the sine table is too coarse to divide by, and a straight line is as good as the arc.
constexpr float kNearlyParallel = 0.9999f;
/// Up to this trace, w is too small to divide by.
constexpr float kSmallestTrace = 0.1f;

// Shorter lets Slerp negate its second input when the dot product is negative. q and -q are the
// same rotation, but the paths to them differ.
enum class Arc { AsGiven, Shorter };

template <class V>
V Multiply(const V& a, const V& b) {
    // The Hamilton product, summed as one multiple of a reordered b for each component of a. For a
    // = (1, 0, 0, 0) and b = (0, 1, 0, 0) only the second term counts and gives (0, 0, 1, 0). As a
    // rotation, b acts first and a second.
    return b * a[3] + Shuffle<3, 2, 1, 0>(b) * V{1, -1, 1, -1} * a[0] +
           Shuffle<2, 3, 0, 1>(b) * V{1, 1, -1, -1} * a[1] + Shuffle<1, 0, 3, 2>(b) * V{-1, 1, 1, -1} * a[2];
}

// Negates the axis and keeps w, which reverses the rotation. For unit length this is already the
// inverse.
template <class V>
V Conjugate(const V& q) {
    return q * V{-1, -1, -1, 1};
}

// Dividing by the squared length makes this right for other lengths too: (0, 0, 0, 2) gives 2 / 4
// = 0.5 in w. An all-zero quaternion has no inverse and gives NaN.
Exact Inverse(const Exact& q) {
    return Conjugate(q) * (1.0 / Dot(q, q)[0]);
}

Fast Inverse(Fast q) {
    // The estimate is used without refinement, so the result has only about 12 good bits, even for
    // a unit quaternion.
    return Conjugate(q) * _mm_rcp_ps(Dot(q, q));
}

// At a right angle both arcs are equally long, and the two forms choose differently.
Exact LerpShortest(const Exact& a, const Exact& b, float t) {
    // Negating b keeps its rotation but moves it to the same side as a, so the blend takes the
    // shorter way.
    return Lerp(a, Dot(a, b)[0] > 0 ? b : b * -1.0, t);
}

Fast LerpShortest(Fast a, Fast b, float t) {
    return Lerp(a, Dot(a, b)[0] < 0 ? -b : b, t);
}

// Weights a and b by sin((1 - t) * angle) and sin(t * angle), each over sin(angle). At 60 degrees
// and t = 0.5 both weights are 0.5 / 0.866 = 0.577, and the sum has length 1 again. The angle and
// weights are computed the same way for Exact and Fast; only the lanes differ.
template <class V>
V Slerp(const V& a, const V& b, float t, Arc arc) {
    const auto dot = static_cast<float>(Dot(a, b)[0]);
    // The absolute value limits the angle to a right angle, so its sine does not fall back towards
    // zero near 180 degrees.
    const float cosine = qoMathFabs(dot);
    float weightA = 1.0f - t;
    float weightB = t;
    // Also keeps cosines that rounding has pushed above 1 away from the arc cosine. At the limit
    // the sine is still about 0.014.
    if (cosine < kNearlyParallel) {
        const qoAngle angle = qoMathAcos(cosine);
        const float scale = 1.0f / qoMathSin(angle);
        // The product is formed in double and only then cut to whole angle units.
        weightA = qoMathSin(static_cast<qoAngle>((1.0 - t) * angle)) * scale;
        weightB = qoMathSin(static_cast<qoAngle>(double{t} * angle)) * scale;
    }
    // The weights were found for the absolute cosine, so they fit b negated when the dot product
    // is negative. Arc::AsGiven adds b as it is all the same.
    return a * weightA + b * (arc == Arc::Shorter && dot < 0 ? -weightB : weightB);
}

template <class V>
V Squad(const V& p, const V& a, const V& b, const V& q, float t, Arc arc) {
    // The outer weight is 0 at t = 0 and t = 1, so the curve starts at p and ends at q; at t = 0.5
    // it is 0.5, the strongest pull towards a and b. The arc choice applies to all three blends.
    return Slerp(Slerp(p, q, t, arc), Slerp(a, b, t, arc), 2 * t * (1 - t), arc);
}

// Builds the quaternion (axis * sin(half), cos(half)) and puts it on the left, so that it acts
// after q. The shift drops the lowest bit of an odd angle.
template <class V>
V Rotate(const V& q, const qoVector3& axis, qoAngle angle) {
    const qoAngle half = angle >> 1;
    const V rotation = WithW(V{axis.x, axis.y, axis.z, 0} * qoMathSin(half), qoMathCos(half));
    return Multiply(rotation, q);
}

/// Takes the largest component from the diagonal, and divides by it for the others.
qoQuaternion RotationOf(const qoMatrix& matrix) {
    const auto& m = matrix.m;
    // For a pure rotation this is 4 * w * w, and each difference below is 4 * w times one
    // component. The identity gives 4, hence w = 1. Scale must be removed first: a uniform scale
    // of 2 gives 7, hence w = 1.32.
    const float trace = m[0][0] + m[1][1] + m[2][2] + 1;
    // The limit means w above about 0.158, so w is used even when another component is larger.
    if (trace > kSmallestTrace) {
        const float w = qoMathSqrt(trace) / 2;
        const float f = 0.25f / w;
        return {(m[1][2] - m[2][1]) * f, (m[2][0] - m[0][2]) * f, (m[0][1] - m[1][0]) * f, w};
    }
    // The sum under the root is 4 * x * x. A half turn about X has the diagonal (1, -1, -1) and a
    // trace of 0, and gives x = 1.
    if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float x = qoMathSqrt(m[0][0] + 1 - m[1][1] - m[2][2]) / 2;
        const float f = 0.25f / x;
        return {x, (m[0][1] + m[1][0]) * f, (m[2][0] + m[0][2]) * f, (m[1][2] - m[2][1]) * f};
    }
    // If the first test holds, m[2][2] is at least m[0][0], since the branch above was not taken.
    // So z is chosen here, and y is left only when m[1][1] exceeds m[2][2] and is not below
    // m[0][0].
    if (m[0][0] > m[1][1] || m[1][1] <= m[2][2]) {
        const float z = qoMathSqrt(m[2][2] + 1 - m[0][0] - m[1][1]) / 2;
        const float f = 0.25f / z;
        return {(m[2][0] + m[0][2]) * f, (m[1][2] + m[2][1]) * f, z, (m[0][1] - m[1][0]) * f};
    }
    const float y = qoMathSqrt(m[1][1] + 1 - m[2][2] - m[0][0]) / 2;
    const float f = 0.25f / y;
    return {(m[0][1] + m[1][0]) * f, y, (m[1][2] + m[2][1]) * f, (m[2][0] - m[0][2]) * f};
}

}  // namespace

// Exact.

qoQuaternion* qoQuaternionIdentity(qoQuaternion* out) {
    *out = {};
    return out;
}

// Undoes qoMatrixFromQuaternion up to sign: (0, 0, 0, -1) comes back as (0, 0, 0, 1), the same
// rotation.
qoQuaternion* qoQuaternionFromMatrix(qoQuaternion* out) {
    *out = RotationOf(qoMatrixCurrent());
    return out;
}

// Applies b first, then a, the reverse of the matrix product's order.
qoQuaternion* qoQuaternionMultiply(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b) {
    return Store(out, Multiply(ToExact(*a), ToExact(*b)));
}

qoQuaternion* qoQuaternionAdd(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b) {
    return Store(out, ToExact(*a) + ToExact(*b));
}

qoQuaternion* qoQuaternionSub(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b) {
    return Store(out, ToExact(*a) - ToExact(*b));
}

qoQuaternion* qoQuaternionScale(qoQuaternion* out, const qoQuaternion* q, float s) {
    return Store(out, ToExact(*q) * s);
}

qoQuaternion* qoQuaternionConjugate(qoQuaternion* out, const qoQuaternion* q) {
    return Store(out, Conjugate(ToExact(*q)));
}

qoQuaternion* qoQuaternionInverse(qoQuaternion* out, const qoQuaternion* q) {
    return Store(out, Inverse(ToExact(*q)));
}

qoQuaternion* qoQuaternionNormalize(qoQuaternion* out, const qoQuaternion* q) {
    return Store(out, Normalize(ToExact(*q)));
}

float qoQuaternionDot(const qoQuaternion* a, const qoQuaternion* b) {
    return static_cast<float>(Dot(ToExact(*a), ToExact(*b))[0]);
}

float qoQuaternionLength(const qoQuaternion* q) {
    return Length(ToExact(*q));
}

float qoQuaternionLengthSq(const qoQuaternion* q) {
    return static_cast<float>(Dot(ToExact(*q), ToExact(*q))[0]);
}

qoQuaternion* qoQuaternionLerp(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t) {
    return Store(out, Lerp(ToExact(*a), ToExact(*b), t));
}

qoQuaternion* qoQuaternionLerpShortest(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t) {
    return Store(out, LerpShortest(ToExact(*a), ToExact(*b), t));
}

qoQuaternion* qoQuaternionSlerp(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t) {
    return Store(out, Slerp(ToExact(*a), ToExact(*b), t, Arc::AsGiven));
}

qoQuaternion* qoQuaternionSlerpShortest(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t) {
    return Store(out, Slerp(ToExact(*a), ToExact(*b), t, Arc::Shorter));
}

qoQuaternion* qoQuaternionSquad(qoQuaternion* out, const qoQuaternion* p, const qoQuaternion* a, const qoQuaternion* b,
                                const qoQuaternion* q, float t) {
    return Store(out, Squad(ToExact(*p), ToExact(*a), ToExact(*b), ToExact(*q), t, Arc::AsGiven));
}

// Each of the three blends decides by its own dot product whether to negate its second input.
qoQuaternion* qoQuaternionSquadShortest(qoQuaternion* out, const qoQuaternion* p, const qoQuaternion* a,
                                        const qoQuaternion* b, const qoQuaternion* q, float t) {
    return Store(out, Squad(ToExact(*p), ToExact(*a), ToExact(*b), ToExact(*q), t, Arc::Shorter));
}

// The axis length goes straight into the result: with length 2 and a quarter turn, a unit q comes
// out 1.58 long.
qoQuaternion* qoQuaternionRotateAxis(qoQuaternion* out, const qoQuaternion* q, const qoVector3* axis, qoAngle angle) {
    return Store(out, Rotate(ToExact(*q), *axis, angle));
}

qoQuaternion* qoQuaternionRotateX(qoQuaternion* out, const qoQuaternion* q, qoAngle angle) {
    return Store(out, Rotate(ToExact(*q), kAxisX, angle));
}

qoQuaternion* qoQuaternionRotateY(qoQuaternion* out, const qoQuaternion* q, qoAngle angle) {
    return Store(out, Rotate(ToExact(*q), kAxisY, angle));
}

qoQuaternion* qoQuaternionRotateZ(qoQuaternion* out, const qoQuaternion* q, qoAngle angle) {
    return Store(out, Rotate(ToExact(*q), kAxisZ, angle));
}

// Fast.

qoQuaternion qoQuaternionIdentityFast() {
    // Depends, like the exact form, on a default qoQuaternion being the identity.
    return {};
}

qoQuaternion qoQuaternionMultiplyFast(qoQuaternion a, qoQuaternion b) {
    return To<qoQuaternion>(Multiply(ToFast(a), ToFast(b)));
}

qoQuaternion qoQuaternionAddFast(qoQuaternion a, qoQuaternion b) {
    return To<qoQuaternion>(ToFast(a) + ToFast(b));
}

qoQuaternion qoQuaternionSubFast(qoQuaternion a, qoQuaternion b) {
    return To<qoQuaternion>(ToFast(a) - ToFast(b));
}

qoQuaternion qoQuaternionScaleFast(qoQuaternion q, float s) {
    return To<qoQuaternion>(ToFast(q) * s);
}

qoQuaternion qoQuaternionConjugateFast(qoQuaternion q) {
    return To<qoQuaternion>(Conjugate(ToFast(q)));
}

// For unit quaternions qoQuaternionConjugateFast gives the inverse without the estimate's error.
qoQuaternion qoQuaternionInverseFast(qoQuaternion q) {
    return To<qoQuaternion>(Inverse(ToFast(q)));
}

qoQuaternion qoQuaternionNormalizeFast(qoQuaternion q) {
    return To<qoQuaternion>(Normalize(ToFast(q)));
}

float qoQuaternionDotFast(qoQuaternion a, qoQuaternion b) {
    return Dot(ToFast(a), ToFast(b))[0];
}

float qoQuaternionLengthFast(qoQuaternion q) {
    return Length(ToFast(q))[0];
}

float qoQuaternionLengthSqFast(qoQuaternion q) {
    return Dot(ToFast(q), ToFast(q))[0];
}

qoQuaternion qoQuaternionLerpFast(qoQuaternion a, qoQuaternion b, float t) {
    return To<qoQuaternion>(Lerp(ToFast(a), ToFast(b), t));
}

// At a dot product of exactly 0 this keeps b, while the exact form negates it, so the two can
// return different rotations.
qoQuaternion qoQuaternionLerpShortestFast(qoQuaternion a, qoQuaternion b, float t) {
    return To<qoQuaternion>(LerpShortest(ToFast(a), ToFast(b), t));
}

qoQuaternion qoQuaternionSlerpFast(qoQuaternion a, qoQuaternion b, float t) {
    return To<qoQuaternion>(Slerp(ToFast(a), ToFast(b), t, Arc::AsGiven));
}

qoQuaternion qoQuaternionSlerpShortestFast(qoQuaternion a, qoQuaternion b, float t) {
    return To<qoQuaternion>(Slerp(ToFast(a), ToFast(b), t, Arc::Shorter));
}

qoQuaternion qoQuaternionSquadFast(qoQuaternion p, qoQuaternion a, qoQuaternion b, qoQuaternion q, float t) {
    return To<qoQuaternion>(Squad(ToFast(p), ToFast(a), ToFast(b), ToFast(q), t, Arc::AsGiven));
}

qoQuaternion qoQuaternionSquadShortestFast(qoQuaternion p, qoQuaternion a, qoQuaternion b, qoQuaternion q, float t) {
    return To<qoQuaternion>(Squad(ToFast(p), ToFast(a), ToFast(b), ToFast(q), t, Arc::Shorter));
}

// Rotations build up rounding error in the length when applied repeatedly, as nothing here scales
// the result back to 1.
qoQuaternion qoQuaternionRotateAxisFast(qoQuaternion q, const qoVector3* axis, qoAngle angle) {
    return To<qoQuaternion>(Rotate(ToFast(q), *axis, angle));
}

qoQuaternion qoQuaternionRotateXFast(qoQuaternion q, qoAngle angle) {
    return To<qoQuaternion>(Rotate(ToFast(q), kAxisX, angle));
}

qoQuaternion qoQuaternionRotateYFast(qoQuaternion q, qoAngle angle) {
    return To<qoQuaternion>(Rotate(ToFast(q), kAxisY, angle));
}

qoQuaternion qoQuaternionRotateZFast(qoQuaternion q, qoAngle angle) {
    return To<qoQuaternion>(Rotate(ToFast(q), kAxisZ, angle));
}
