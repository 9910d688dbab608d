/*
 * Gives the in-place operations an input and an output in memory. Each function lends its input to
 * the thread's current matrix through BorrowedMatrix, runs one operation or vector transform
 * there, and writes the result before the scope ends and the caller's current matrix comes back.
 */
#include "engine/Math/MatrixHelpers.h"

#include "engine/Math/Matrix.h"
#include "engine/Math/Vector.h"

namespace {

/// Makes a matrix current for one scope. Game code relies on finding the stack empty afterwards.
class BorrowedMatrix {
public:
    // The reset comes first so that the push saves the caller's matrix in the first slot even if
    // the stack was full; pushes still pending are dropped. The push must precede the set, which
    // overwrites what it saves.
    explicit BorrowedMatrix(const qoMatrix* matrix) {
        qoMatrixStackReset();
        qoMatrixPush();
        qoMatrixSet(matrix);
    }
    ~BorrowedMatrix() { qoMatrixPop(); }
};

// The argument types are deduced twice and must match the operation's parameters exactly, so an
// int does not pass for a float. Pointer arguments are read after *in has become current: a b that
// points to the thread's current matrix would be read as *in.
template <class... Arguments>
void Apply(qoMatrix* out, const qoMatrix* in, void (*operation)(Arguments...), Arguments... arguments) {
    const BorrowedMatrix borrowed(in);
    operation(arguments...);
    // Writing only now is what lets out be the same matrix as in or b.
    qoMatrixGet(out);
}

}  // namespace

// The input's values have no effect, but it is still copied, so it must point to a readable
// matrix.
void MtxUnitCopy(qoMatrix* out, const qoMatrix* in) {
    Apply(out, in, qoMatrixIdentity);
}

void MtxReflect(qoMatrix* out, const qoMatrix* in, const qoVector4* plane) {
    Apply(out, in, qoMatrixReflect, plane);
}

void MtxFromQuaternion(qoMatrix* out, const qoMatrix* in, const qoQuaternion* rotation) {
    Apply(out, in, qoMatrixFromQuaternion, rotation);
}

void MtxAdd(qoMatrix* out, const qoMatrix* in, const qoMatrix* b) {
    Apply(out, in, qoMatrixAdd, b);
}

void MtxSub(qoMatrix* out, const qoMatrix* in, const qoMatrix* b) {
    Apply(out, in, qoMatrixSub, b);
}

void MtxMul(qoMatrix* out, const qoMatrix* in, const qoMatrix* b) {
    Apply(out, in, qoMatrixMultiply, b);
}

void MtxMulTransform(qoMatrix* out, const qoMatrix* in, const qoMatrix* b) {
    Apply(out, in, qoMatrixPreMultiply, b);
}

void MtxInverse(qoMatrix* out, const qoMatrix* in) {
    Apply(out, in, qoMatrixInverse);
}

// Runs the same general 4x4 inverse as MtxInverse.
void MtxInverseFull(qoMatrix* out, const qoMatrix* in) {
    Apply(out, in, qoMatrixInverse);
}

void MtxInverseAffine(qoMatrix* out, const qoMatrix* in) {
    Apply(out, in, qoMatrixInverseAffine);
}

void MtxInverseTranspose(qoMatrix* out, const qoMatrix* in) {
    Apply(out, in, qoMatrixInverseTranspose);
}

// The turn acts before in, so out = rotation * in; the other rotations, the scale and the
// translation below follow the same order.
void MtxRotateAxis(qoMatrix* out, const qoMatrix* in, const qoVector3* axis, qoAngle angle) {
    Apply(out, in, qoMatrixRotateAxis, axis, angle);
}

void MtxRotateX(qoMatrix* out, const qoMatrix* in, qoAngle angle) {
    Apply(out, in, qoMatrixRotateX, angle);
}

void MtxRotateY(qoMatrix* out, const qoMatrix* in, qoAngle angle) {
    Apply(out, in, qoMatrixRotateY, angle);
}

void MtxRotateZ(qoMatrix* out, const qoMatrix* in, qoAngle angle) {
    Apply(out, in, qoMatrixRotateZ, angle);
}

void MtxScale(qoMatrix* out, const qoMatrix* in, float x, float y, float z) {
    Apply(out, in, qoMatrixScale, x, y, z);
}

void MtxTranslate(qoMatrix* out, const qoMatrix* in, float x, float y, float z) {
    Apply(out, in, qoMatrixTranslate, x, y, z);
}

void MtxTranspose(qoMatrix* out, const qoMatrix* in) {
    Apply(out, in, qoMatrixTranspose);
}

// The vector transforms take their matrix from the thread, so lending it is enough and no result
// needs copying back.
void MtxTransformVec(qoVector3* out, const qoMatrix* in, const qoVector3* point) {
    const BorrowedMatrix borrowed(in);
    qoVectorTransformPointFast(out, point);
}

void MtxTransformPoint4(qoVector4* out, const qoMatrix* in, const qoVector3* point) {
    const BorrowedMatrix borrowed(in);
    *out = qoVectorTransformFast(point);
}

void MtxTransformVec4(qoVector4* out, const qoMatrix* in, const qoVector4* vector) {
    const BorrowedMatrix borrowed(in);
    *out = qoVector4TransformFast(*vector);
}
