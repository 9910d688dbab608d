// The calling thread's current matrix, its stack, and the operations that change it in place.
//
// A new thread's current matrix is all zeros, and its stack has 32 slots. Rotations, scales and translations act in
// the object's own space, before whatever the matrix already does.
#pragma once

#include "engine/Math/Types.h"

/// Moves the thread's stack, empty, into the caller's buffer. Call qoMatrixStackInitDefault before freeing the buffer.
void qoMatrixStackInit(qoMatrix* buffer, int slotCount);
/// The same for a buffer that the caller knows to be deep enough.
void qoMatrixStackInitUncounted(qoMatrix* buffer);
/// Returns to the thread's own 32 slots, empty.
void qoMatrixStackInitDefault();
/// Empties the stack and leaves the current matrix alone.
void qoMatrixStackReset();
/// Pushes that have not been popped.
int qoMatrixStackDepth();

/// On a full stack a push saves nothing, and its pop restores nothing. A pop of an empty stack does nothing.
void qoMatrixPush();
void qoMatrixPop();

/// Pushes now and pops at the end of the scope.
class qoMatrixScope {
public:
    qoMatrixScope() { qoMatrixPush(); }
    ~qoMatrixScope() { qoMatrixPop(); }
    qoMatrixScope(const qoMatrixScope&) = delete;
    qoMatrixScope& operator=(const qoMatrixScope&) = delete;
};

namespace QO {
extern constinit thread_local qoMatrix t_currentMatrix;
}

inline const qoMatrix& qoMatrixCurrent() {
    return QO::t_currentMatrix;
}
inline void qoMatrixGet(qoMatrix* out) {
    *out = QO::t_currentMatrix;
}
inline void qoMatrixSet(const qoMatrix* matrix) {
    QO::t_currentMatrix = *matrix;
}
inline void qoMatrixIdentity() {
    QO::t_currentMatrix = qoMatrix::Identity();
}

void qoMatrixAdd(const qoMatrix* b);
void qoMatrixSub(const qoMatrix* b);
/// current = b * current.
void qoMatrixPreMultiply(const qoMatrix* b);
/// current = current * b.
void qoMatrixMultiply(const qoMatrix* b);

/// A positive angle turns Y towards Z, Z towards X and X towards Y.
void qoMatrixRotateX(qoAngle angle);
void qoMatrixRotateY(qoAngle angle);
void qoMatrixRotateZ(qoAngle angle);
/// The axis must have unit length.
void qoMatrixRotateAxis(const qoVector3* axis, qoAngle angle);
void qoMatrixScale(float x, float y, float z);
void qoMatrixTranslate(float x, float y, float z);
void qoMatrixTranspose();

float qoMatrixDeterminant();
/// The three inverses leave a singular matrix as it is.
void qoMatrixInverse();
/// Takes column 3 as (0, 0, 0, 1).
void qoMatrixInverseAffine();
/// The matrix for normals: rows 0 to 2 become the transposed inverse of the 3x3 part.
void qoMatrixInverseTranspose();

/// These two replace the current matrix. Both first scale their four floats to unit length.
void qoMatrixFromQuaternion(const qoQuaternion* rotation);
void qoMatrixReflect(const qoVector4* plane);
