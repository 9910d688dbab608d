// Vector operations, each for three and four floats, and each exact and fast.
//
// The exact forms compute in double precision and round once. The fast forms compute four-wide in single precision
// with the processor's unrefined estimates (relative error up to 1.5 / 4096), and give a scalar in all four lanes of a
// qoVector4. Pointer forms return their output, which may be an input. Transforms use the current matrix.
#pragma once

#include "engine/Math/Types.h"

// Three floats, exact.

qoVector3* qoVectorAdd(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorSub(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorScale(qoVector3* out, const qoVector3* v, float s);
qoVector3* qoVectorNormalize(qoVector3* out, const qoVector3* v);
float qoVectorDot(const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorCross(qoVector3* out, const qoVector3* a, const qoVector3* b);
float qoVectorLength(const qoVector3* v);
float qoVectorLengthSq(const qoVector3* v);
qoVector3* qoVectorLerp(qoVector3* out, const qoVector3* a, const qoVector3* b, float t);
/// The curve from p0 with the tangent m0 to p1 with the tangent m1.
qoVector3* qoVectorHermite(qoVector3* out, const qoVector3* p0, const qoVector3* m0, const qoVector3* p1,
                           const qoVector3* m1, float t);
/// Where a component is not a number, b's is taken.
qoVector3* qoVectorMin(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorMax(qoVector3* out, const qoVector3* a, const qoVector3* b);
/// (x, y, z, 1) * current: all four floats, the first three, and the first three divided by the fourth.
qoVector4* qoVectorTransform(qoVector4* out, const qoVector3* point);
qoVector3* qoVectorTransformPoint(qoVector3* out, const qoVector3* point);
qoVector3* qoVectorTransformProject(qoVector3* out, const qoVector3* point);
/// (x, y, z, 0) * current.
qoVector3* qoVectorTransformDirection(qoVector3* out, const qoVector3* direction);

// Three floats, fast.

qoVector3* qoVectorAddFast(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorSubFast(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorScaleFast(qoVector3* out, const qoVector3* v, float s);
qoVector3* qoVectorNormalizeFast(qoVector3* out, const qoVector3* v);
qoVector4 qoVectorDotFast(const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorCrossFast(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector4 qoVectorLengthFast(const qoVector3* v);
qoVector4 qoVectorLengthSqFast(const qoVector3* v);
qoVector3* qoVectorLerpFast(qoVector3* out, const qoVector3* a, const qoVector3* b, float t);
qoVector3* qoVectorHermiteFast(qoVector3* out, const qoVector3* p0, const qoVector3* m0, const qoVector3* p1,
                               const qoVector3* m1, float t);
qoVector3* qoVectorMinFast(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector3* qoVectorMaxFast(qoVector3* out, const qoVector3* a, const qoVector3* b);
qoVector4 qoVectorTransformFast(const qoVector3* point);
qoVector3* qoVectorTransformPointFast(qoVector3* out, const qoVector3* point);
qoVector3* qoVectorTransformProjectFast(qoVector3* out, const qoVector3* point);
qoVector3* qoVectorTransformDirectionFast(qoVector3* out, const qoVector3* direction);

// Four floats, exact.

qoVector4* qoVector4Add(qoVector4* out, const qoVector4* a, const qoVector4* b);
qoVector4* qoVector4Sub(qoVector4* out, const qoVector4* a, const qoVector4* b);
qoVector4* qoVector4Scale(qoVector4* out, const qoVector4* v, float s);
qoVector4* qoVector4Normalize(qoVector4* out, const qoVector4* v);
float qoVector4Dot(const qoVector4* a, const qoVector4* b);
/// The vector that is orthogonal to all three.
qoVector4* qoVector4Cross(qoVector4* out, const qoVector4* a, const qoVector4* b, const qoVector4* c);
float qoVector4Length(const qoVector4* v);
float qoVector4LengthSq(const qoVector4* v);
qoVector4* qoVector4Lerp(qoVector4* out, const qoVector4* a, const qoVector4* b, float t);
qoVector4* qoVector4Hermite(qoVector4* out, const qoVector4* p0, const qoVector4* m0, const qoVector4* p1,
                            const qoVector4* m1, float t);
qoVector4* qoVector4Min(qoVector4* out, const qoVector4* a, const qoVector4* b);
qoVector4* qoVector4Max(qoVector4* out, const qoVector4* a, const qoVector4* b);
qoVector4* qoVector4Transform(qoVector4* out, const qoVector4* v);
/// The three-float operations with w = 1 and w = 0 in the result.
qoVector4* qoVector4TransformProject(qoVector4* out, const qoVector3* point);
qoVector4* qoVector4TransformDirection(qoVector4* out, const qoVector3* direction);

// Four floats, fast.

qoVector4 qoVector4AddFast(qoVector4 a, qoVector4 b);
qoVector4 qoVector4SubFast(qoVector4 a, qoVector4 b);
qoVector4 qoVector4ScaleFast(qoVector4 v, float s);
qoVector4 qoVector4NormalizeFast(qoVector4 v);
qoVector4 qoVector4DotFast(qoVector4 a, qoVector4 b);
qoVector4 qoVector4CrossFast(qoVector4 a, qoVector4 b, qoVector4 c);
qoVector4 qoVector4LengthFast(qoVector4 v);
qoVector4 qoVector4LengthSqFast(qoVector4 v);
qoVector4 qoVector4LerpFast(qoVector4 a, qoVector4 b, float t);
qoVector4 qoVector4HermiteFast(qoVector4 p0, qoVector4 m0, qoVector4 p1, qoVector4 m1, float t);
qoVector4 qoVector4MinFast(qoVector4 a, qoVector4 b);
qoVector4 qoVector4MaxFast(qoVector4 a, qoVector4 b);
qoVector4 qoVector4TransformFast(qoVector4 v);
/// These two ignore their operand's w.
qoVector4 qoVector4TransformProjectFast(qoVector4 point);
qoVector4 qoVector4TransformDirectionFast(qoVector4 direction);
