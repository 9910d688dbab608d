/*
 * Loads operands into lanes, runs one shared kernel on them and writes the result back. ToExact or
 * ToFast picks the precision, and the templates and overloads let helpers of one name serve both.
 * The transforms fetch the matrix through qoMatrixCurrent at the time of the call, so the wanted
 * matrix must be current by then. Results leave through Store in the pointer forms, through To
 * where a qoVector4 is returned, and as a plain float for exact scalars.
 */
#include "engine/Math/Vector.h"

#include "engine/Math/Lanes.h"
#include "engine/Math/Matrix.h"

using namespace QO::Lanes;

namespace {

// The w of 1 makes the translation row count once, and it replaces any w that the operand brings
// along. With an identity matrix whose row 3 is (5, 0, 0, 1), the point (1, 2, 3) becomes (6, 2,
// 3, 1). The resulting w is kept, since Project divides by it.
template <class V>
V TransformPoint(const V& point) {
    return Transform(WithW(point, 1.0f), qoMatrixCurrent());
}

// The w of 0 going in cancels row 3, so translation has no effect. The w coming out is set to 0
// again because the fourth column can add to it: with m[0][3] = 1, the direction (1, 0, 0) would
// otherwise end with w = 1.
template <class V>
V TransformDirection(const V& direction) {
    return WithW(Transform(WithW(direction, 0.0f), qoMatrixCurrent()), 0.0f);
}

// Lane 3 holds w, so (2, 4, 6, 2) is multiplied by 0.5 and becomes (1, 2, 3, 1). A w of 0 makes
// the reciprocal infinite, and x, y and z then turn into infinities, or into not-a-number where
// they were 0.
Exact Project(const Exact& v) {
    return WithW(v * (1.0 / v[3]), 1.0f);
}

// Shuffle copies w into every lane, so one estimated reciprocal scales them all. Writing 1 into w
// matters here, since w times its own estimate may only come near 1.
Fast Project(Fast v) {
    return WithW<Fast>(v * _mm_rcp_ps(Shuffle<3, 3, 3, 3>(v)), 1.0f);
}

}  // namespace

// A single sum or product rounds alike in either precision, so the exact forms of those stay in floats.

// Three floats, exact.

qoVector3* qoVectorAdd(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    // Both operands are loaded and summed before Store writes, which is why out may point to a or
    // b. The other pointer forms keep this order.
    return Store(out, ToFast(*a) + ToFast(*b));
}

qoVector3* qoVectorSub(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    return Store(out, ToFast(*a) - ToFast(*b));
}

qoVector3* qoVectorScale(qoVector3* out, const qoVector3* v, float s) {
    return Store(out, ToFast(*v) * s);
}

qoVector3* qoVectorNormalize(qoVector3* out, const qoVector3* v) {
    return Store(out, Normalize(ToExact(*v)));
}

float qoVectorDot(const qoVector3* a, const qoVector3* b) {
    // Lane 0 carries the sum of the products: (1, 2, 3) and (4, 5, 6) give 4 + 10 + 18 = 32.
    return static_cast<float>(Dot(ToExact(*a), ToExact(*b))[0]);
}

qoVector3* qoVectorCross(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    return Store(out, Cross(ToExact(*a), ToExact(*b)));
}

float qoVectorLength(const qoVector3* v) {
    return Length(ToExact(*v));
}

float qoVectorLengthSq(const qoVector3* v) {
    // The dot of a vector with itself needs no square root, which is enough for comparing lengths:
    // (3, 4, 0) gives 25, where qoVectorLength gives 5.
    return static_cast<float>(Dot(ToExact(*v), ToExact(*v))[0]);
}

qoVector3* qoVectorLerp(qoVector3* out, const qoVector3* a, const qoVector3* b, float t) {
    return Store(out, Lerp(ToExact(*a), ToExact(*b), t));
}

qoVector3* qoVectorHermite(qoVector3* out, const qoVector3* p0, const qoVector3* m0, const qoVector3* p1,
                           const qoVector3* m1, float t) {
    // Points and tangents alternate in the argument list. Widening t first lets its powers be
    // formed in double.
    return Store(out, Hermite(ToExact(*p0), ToExact(*m0), ToExact(*p1), ToExact(*m1), double{t}));
}

qoVector3* qoVectorMin(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    // Choosing one of two floats rounds nothing, so single precision is exact here. The
    // instruction also returns its second operand when both are zeros, so swapping a and b could
    // change the sign of a zero.
    return Store(out, _mm_min_ps(ToFast(*a), ToFast(*b)));
}

qoVector3* qoVectorMax(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    return Store(out, _mm_max_ps(ToFast(*a), ToFast(*b)));
}

qoVector4* qoVectorTransform(qoVector4* out, const qoVector3* point) {
    return Store(out, TransformPoint(ToExact(*point)));
}

qoVector3* qoVectorTransformPoint(qoVector3* out, const qoVector3* point) {
    // The w is dropped undivided, which suits a matrix whose fourth column is (0, 0, 0, 1). A
    // product of (2, 4, 6, 2) is stored as (2, 4, 6), whereas qoVectorTransformProject stores (1,
    // 2, 3).
    return Store(out, TransformPoint(ToExact(*point)));
}

qoVector3* qoVectorTransformProject(qoVector3* out, const qoVector3* point) {
    return Store(out, Project(TransformPoint(ToExact(*point))));
}

qoVector3* qoVectorTransformDirection(qoVector3* out, const qoVector3* direction) {
    // Scaling in the matrix still applies, so a unit direction can come out with another length.
    return Store(out, TransformDirection(ToExact(*direction)));
}

// Three floats, fast.

qoVector3* qoVectorAddFast(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    // This is the same computation as in qoVectorAdd, so both give identical results. The same
    // holds for difference, scale, minimum and maximum.
    return Store(out, ToFast(*a) + ToFast(*b));
}

qoVector3* qoVectorSubFast(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    return Store(out, ToFast(*a) - ToFast(*b));
}

qoVector3* qoVectorScaleFast(qoVector3* out, const qoVector3* v, float s) {
    return Store(out, ToFast(*v) * s);
}

qoVector3* qoVectorNormalizeFast(qoVector3* out, const qoVector3* v) {
    return Store(out, Normalize(ToFast(*v)));
}

qoVector4 qoVectorDotFast(const qoVector3* a, const qoVector3* b) {
    return To<qoVector4>(Dot(ToFast(*a), ToFast(*b)));
}

qoVector3* qoVectorCrossFast(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    return Store(out, Cross(ToFast(*a), ToFast(*b)));
}

qoVector4 qoVectorLengthFast(const qoVector3* v) {
    return To<qoVector4>(Length(ToFast(*v)));
}

qoVector4 qoVectorLengthSqFast(const qoVector3* v) {
    return To<qoVector4>(Dot(ToFast(*v), ToFast(*v)));
}

qoVector3* qoVectorLerpFast(qoVector3* out, const qoVector3* a, const qoVector3* b, float t) {
    return Store(out, Lerp(ToFast(*a), ToFast(*b), t));
}

qoVector3* qoVectorHermiteFast(qoVector3* out, const qoVector3* p0, const qoVector3* m0, const qoVector3* p1,
                               const qoVector3* m1, float t) {
    return Store(out, Hermite(ToFast(*p0), ToFast(*m0), ToFast(*p1), ToFast(*m1), t));
}

qoVector3* qoVectorMinFast(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    return Store(out, _mm_min_ps(ToFast(*a), ToFast(*b)));
}

qoVector3* qoVectorMaxFast(qoVector3* out, const qoVector3* a, const qoVector3* b) {
    return Store(out, _mm_max_ps(ToFast(*a), ToFast(*b)));
}

qoVector4 qoVectorTransformFast(const qoVector3* point) {
    return To<qoVector4>(TransformPoint(ToFast(*point)));
}

qoVector3* qoVectorTransformPointFast(qoVector3* out, const qoVector3* point) {
    return Store(out, TransformPoint(ToFast(*point)));
}

qoVector3* qoVectorTransformProjectFast(qoVector3* out, const qoVector3* point) {
    // The Fast overload of Project is chosen here, so x, y and z carry the error of the estimated
    // reciprocal.
    return Store(out, Project(TransformPoint(ToFast(*point))));
}

qoVector3* qoVectorTransformDirectionFast(qoVector3* out, const qoVector3* direction) {
    return Store(out, TransformDirection(ToFast(*direction)));
}

// Four floats, exact.

qoVector4* qoVector4Add(qoVector4* out, const qoVector4* a, const qoVector4* b) {
    return Store(out, ToFast(*a) + ToFast(*b));
}

qoVector4* qoVector4Sub(qoVector4* out, const qoVector4* a, const qoVector4* b) {
    return Store(out, ToFast(*a) - ToFast(*b));
}

qoVector4* qoVector4Scale(qoVector4* out, const qoVector4* v, float s) {
    return Store(out, ToFast(*v) * s);
}

qoVector4* qoVector4Normalize(qoVector4* out, const qoVector4* v) {
    return Store(out, Normalize(ToExact(*v)));
}

float qoVector4Dot(const qoVector4* a, const qoVector4* b) {
    return static_cast<float>(Dot(ToExact(*a), ToExact(*b))[0]);
}

qoVector4* qoVector4Cross(qoVector4* out, const qoVector4* a, const qoVector4* b, const qoVector4* c) {
    // In four dimensions it takes three vectors to fix a perpendicular one, and exchanging two of
    // them flips its sign.
    return Store(out, Cross(ToExact(*a), ToExact(*b), ToExact(*c)));
}

float qoVector4Length(const qoVector4* v) {
    return Length(ToExact(*v));
}

float qoVector4LengthSq(const qoVector4* v) {
    return static_cast<float>(Dot(ToExact(*v), ToExact(*v))[0]);
}

qoVector4* qoVector4Lerp(qoVector4* out, const qoVector4* a, const qoVector4* b, float t) {
    return Store(out, Lerp(ToExact(*a), ToExact(*b), t));
}

qoVector4* qoVector4Hermite(qoVector4* out, const qoVector4* p0, const qoVector4* m0, const qoVector4* p1,
                            const qoVector4* m1, float t) {
    return Store(out, Hermite(ToExact(*p0), ToExact(*m0), ToExact(*p1), ToExact(*m1), double{t}));
}

qoVector4* qoVector4Min(qoVector4* out, const qoVector4* a, const qoVector4* b) {
    return Store(out, _mm_min_ps(ToFast(*a), ToFast(*b)));
}

qoVector4* qoVector4Max(qoVector4* out, const qoVector4* a, const qoVector4* b) {
    return Store(out, _mm_max_ps(ToFast(*a), ToFast(*b)));
}

qoVector4* qoVector4Transform(qoVector4* out, const qoVector4* v) {
    // The vector's own w weighs the translation, which is why this bypasses TransformPoint: w = 0
    // ignores row 3, and w = 2 adds it twice.
    return Store(out, Transform(ToExact(*v), qoMatrixCurrent()));
}

qoVector4* qoVector4TransformProject(qoVector4* out, const qoVector3* point) {
    return Store(out, Project(TransformPoint(ToExact(*point))));
}

qoVector4* qoVector4TransformDirection(qoVector4* out, const qoVector3* direction) {
    return Store(out, TransformDirection(ToExact(*direction)));
}

// Four floats, fast.

qoVector4 qoVector4AddFast(qoVector4 a, qoVector4 b) {
    // Operands and result pass by value, so these calls can be nested without named temporaries.
    return To<qoVector4>(ToFast(a) + ToFast(b));
}

qoVector4 qoVector4SubFast(qoVector4 a, qoVector4 b) {
    return To<qoVector4>(ToFast(a) - ToFast(b));
}

qoVector4 qoVector4ScaleFast(qoVector4 v, float s) {
    return To<qoVector4>(ToFast(v) * s);
}

qoVector4 qoVector4NormalizeFast(qoVector4 v) {
    return To<qoVector4>(Normalize(ToFast(v)));
}

qoVector4 qoVector4DotFast(qoVector4 a, qoVector4 b) {
    return To<qoVector4>(Dot(ToFast(a), ToFast(b)));
}

qoVector4 qoVector4CrossFast(qoVector4 a, qoVector4 b, qoVector4 c) {
    return To<qoVector4>(Cross(ToFast(a), ToFast(b), ToFast(c)));
}

qoVector4 qoVector4LengthFast(qoVector4 v) {
    return To<qoVector4>(Length(ToFast(v)));
}

qoVector4 qoVector4LengthSqFast(qoVector4 v) {
    return To<qoVector4>(Dot(ToFast(v), ToFast(v)));
}

qoVector4 qoVector4LerpFast(qoVector4 a, qoVector4 b, float t) {
    return To<qoVector4>(Lerp(ToFast(a), ToFast(b), t));
}

qoVector4 qoVector4HermiteFast(qoVector4 p0, qoVector4 m0, qoVector4 p1, qoVector4 m1, float t) {
    return To<qoVector4>(Hermite(ToFast(p0), ToFast(m0), ToFast(p1), ToFast(m1), t));
}

qoVector4 qoVector4MinFast(qoVector4 a, qoVector4 b) {
    return To<qoVector4>(_mm_min_ps(ToFast(a), ToFast(b)));
}

qoVector4 qoVector4MaxFast(qoVector4 a, qoVector4 b) {
    return To<qoVector4>(_mm_max_ps(ToFast(a), ToFast(b)));
}

qoVector4 qoVector4TransformFast(qoVector4 v) {
    return To<qoVector4>(Transform(ToFast(v), qoMatrixCurrent()));
}

qoVector4 qoVector4TransformProjectFast(qoVector4 point) {
    // TransformPoint overwrites w with 1 before the product, so a position can be passed whatever
    // its fourth float holds.
    return To<qoVector4>(Project(TransformPoint(ToFast(point))));
}

qoVector4 qoVector4TransformDirectionFast(qoVector4 direction) {
    return To<qoVector4>(TransformDirection(ToFast(direction)));
}
