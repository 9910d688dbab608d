// Quaternions, in an exact and a fast form like the vectors of Vector.h.
//
// The rotations act after the quaternion they are given, in the parent's space, whereas those of Matrix.h act first.
#pragma once

#include "engine/Math/Types.h"

// Exact. Each returns its output, which may be an input.

qoQuaternion* qoQuaternionIdentity(qoQuaternion* out);
/// The rotation of the current matrix.
qoQuaternion* qoQuaternionFromMatrix(qoQuaternion* out);
qoQuaternion* qoQuaternionMultiply(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b);
qoQuaternion* qoQuaternionAdd(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b);
qoQuaternion* qoQuaternionSub(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b);
qoQuaternion* qoQuaternionScale(qoQuaternion* out, const qoQuaternion* q, float s);
qoQuaternion* qoQuaternionConjugate(qoQuaternion* out, const qoQuaternion* q);
qoQuaternion* qoQuaternionInverse(qoQuaternion* out, const qoQuaternion* q);
qoQuaternion* qoQuaternionNormalize(qoQuaternion* out, const qoQuaternion* q);
float qoQuaternionDot(const qoQuaternion* a, const qoQuaternion* b);
float qoQuaternionLength(const qoQuaternion* q);
float qoQuaternionLengthSq(const qoQuaternion* q);

qoQuaternion* qoQuaternionLerp(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t);
qoQuaternion* qoQuaternionLerpShortest(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t);
/// Never negates b: when the dot product is negative the result is shorter than 1.
qoQuaternion* qoQuaternionSlerp(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t);
qoQuaternion* qoQuaternionSlerpShortest(qoQuaternion* out, const qoQuaternion* a, const qoQuaternion* b, float t);
/// The spherical curve from p to q with the control points a and b.
qoQuaternion* qoQuaternionSquad(qoQuaternion* out, const qoQuaternion* p, const qoQuaternion* a, const qoQuaternion* b,
                                const qoQuaternion* q, float t);
qoQuaternion* qoQuaternionSquadShortest(qoQuaternion* out, const qoQuaternion* p, const qoQuaternion* a,
                                        const qoQuaternion* b, const qoQuaternion* q, float t);

/// The axis must have unit length.
qoQuaternion* qoQuaternionRotateAxis(qoQuaternion* out, const qoQuaternion* q, const qoVector3* axis, qoAngle angle);
qoQuaternion* qoQuaternionRotateX(qoQuaternion* out, const qoQuaternion* q, qoAngle angle);
qoQuaternion* qoQuaternionRotateY(qoQuaternion* out, const qoQuaternion* q, qoAngle angle);
qoQuaternion* qoQuaternionRotateZ(qoQuaternion* out, const qoQuaternion* q, qoAngle angle);

// Fast.

qoQuaternion qoQuaternionIdentityFast();
qoQuaternion qoQuaternionMultiplyFast(qoQuaternion a, qoQuaternion b);
qoQuaternion qoQuaternionAddFast(qoQuaternion a, qoQuaternion b);
qoQuaternion qoQuaternionSubFast(qoQuaternion a, qoQuaternion b);
qoQuaternion qoQuaternionScaleFast(qoQuaternion q, float s);
qoQuaternion qoQuaternionConjugateFast(qoQuaternion q);
qoQuaternion qoQuaternionInverseFast(qoQuaternion q);
qoQuaternion qoQuaternionNormalizeFast(qoQuaternion q);
float qoQuaternionDotFast(qoQuaternion a, qoQuaternion b);
float qoQuaternionLengthFast(qoQuaternion q);
float qoQuaternionLengthSqFast(qoQuaternion q);

qoQuaternion qoQuaternionLerpFast(qoQuaternion a, qoQuaternion b, float t);
qoQuaternion qoQuaternionLerpShortestFast(qoQuaternion a, qoQuaternion b, float t);
qoQuaternion qoQuaternionSlerpFast(qoQuaternion a, qoQuaternion b, float t);
qoQuaternion qoQuaternionSlerpShortestFast(qoQuaternion a, qoQuaternion b, float t);
qoQuaternion qoQuaternionSquadFast(qoQuaternion p, qoQuaternion a, qoQuaternion b, qoQuaternion q, float t);
qoQuaternion qoQuaternionSquadShortestFast(qoQuaternion p, qoQuaternion a, qoQuaternion b, qoQuaternion q, float t);

qoQuaternion qoQuaternionRotateAxisFast(qoQuaternion q, const qoVector3* axis, qoAngle angle);
qoQuaternion qoQuaternionRotateXFast(qoQuaternion q, qoAngle angle);
qoQuaternion qoQuaternionRotateYFast(qoQuaternion q, qoAngle angle);
qoQuaternion qoQuaternionRotateZFast(qoQuaternion q, qoAngle angle);
