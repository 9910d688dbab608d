// The operations of Matrix.h on matrices in memory, for game code. The output may be the input.
//
// Each helper leaves the current matrix as it was but EMPTIES the calling thread's matrix stack: never call one between
// a push and its pop.
#pragma once

#include "engine/Math/Types.h"

/// These three do not use their input matrix.
void MtxUnitCopy(qoMatrix* out, const qoMatrix* in);
void MtxReflect(qoMatrix* out, const qoMatrix* in, const qoVector4* plane);
void MtxFromQuaternion(qoMatrix* out, const qoMatrix* in, const qoQuaternion* rotation);

void MtxAdd(qoMatrix* out, const qoMatrix* in, const qoMatrix* b);
void MtxSub(qoMatrix* out, const qoMatrix* in, const qoMatrix* b);
/// out = in * b.
void MtxMul(qoMatrix* out, const qoMatrix* in, const qoMatrix* b);
/// out = b * in.
void MtxMulTransform(qoMatrix* out, const qoMatrix* in, const qoMatrix* b);

/// A singular input is copied.
void MtxInverse(qoMatrix* out, const qoMatrix* in);
void MtxInverseFull(qoMatrix* out, const qoMatrix* in);
void MtxInverseAffine(qoMatrix* out, const qoMatrix* in);
void MtxInverseTranspose(qoMatrix* out, const qoMatrix* in);

void MtxRotateAxis(qoMatrix* out, const qoMatrix* in, const qoVector3* axis, qoAngle angle);
void MtxRotateX(qoMatrix* out, const qoMatrix* in, qoAngle angle);
void MtxRotateY(qoMatrix* out, const qoMatrix* in, qoAngle angle);
void MtxRotateZ(qoMatrix* out, const qoMatrix* in, qoAngle angle);
void MtxScale(qoMatrix* out, const qoMatrix* in, float x, float y, float z);
void MtxTranslate(qoMatrix* out, const qoMatrix* in, float x, float y, float z);
void MtxTranspose(qoMatrix* out, const qoMatrix* in);

/// (x, y, z, 1) * in, as three and as four floats; then (x, y, z, w) * in.
void MtxTransformVec(qoVector3* out, const qoMatrix* in, const qoVector3* point);
void MtxTransformPoint4(qoVector4* out, const qoMatrix* in, const qoVector3* point);
void MtxTransformVec4(qoVector4* out, const qoMatrix* in, const qoVector4* vector);
