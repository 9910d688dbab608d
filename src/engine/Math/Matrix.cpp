/*
 * Carries out the matrix operations on the thread's current matrix, one row of four floats at a
 * time. Vectors are rows that stand on the left of a matrix, so rows 0 to 2 hold the images of the
 * axes, row 3 holds the translation, and the left factor of a product acts first. The turns about
 * X, Y and Z, the scale and the translation rewrite only the rows they affect, while the inverses
 * are built from cofactors. Old rows are read into locals before anything that depends on them is
 * overwritten.
 */
#include "engine/Math/Matrix.h"

#include <limits>

#include "engine/Math/Lanes.h"
#include "engine/Math/Scalar.h"

using namespace QO::Lanes;
using QO::t_currentMatrix;

namespace {

enum MatrixRow { kX, kY, kZ, kTranslation, kRowCount };

// The processor's estimates have about 12 good bits and each Newton step doubles that, so two
// steps reach the 24 bits of a float.
constexpr int kRefinementSteps = 2;

Fast CurrentRow(int row) {
    return Row(t_currentMatrix, row);
}

void SetCurrentRow(int row, Fast v) {
    SetRow(t_currentMatrix, row, v);
}

qoMatrix FromRows(Fast x, Fast y, Fast z, Fast translation) {
    qoMatrix matrix;
    SetRow(matrix, kX, x);
    SetRow(matrix, kY, y);
    SetRow(matrix, kZ, z);
    SetRow(matrix, kTranslation, translation);
    return matrix;
}

// Takes columns and transposes them, so element 0 of a, b, c and d makes up row 0 of the result.
qoMatrix FromColumns(Fast a, Fast b, Fast c, Fast d) {
    _MM_TRANSPOSE4_PS(a, b, c, d);
    return FromRows(a, b, c, d);
}

// The limit is absolute: the smallest normal float, about 1.18e-38, below which a reciprocal can
// overflow. A uniform scale of 1e-13 has a 3x3 determinant of 1e-39 and so counts as singular,
// although it has an inverse.
bool IsSingular(Fast determinant) {
    return qoMathFabs(determinant[0]) < std::numeric_limits<float>::min();
}

/// The processor's estimate, brought to full precision by Newton's method.
Fast Reciprocal(Fast d) {
    Fast r = _mm_rcp_ps(d);
    for (int step = 0; step < kRefinementSteps; ++step) {
        // For d = 4 and an estimate of 0.2499 this adds 0.2499 * 0.0004 and gives 0.24999996. A
        // zero d would turn the infinite estimate into NaN, so callers test IsSingular first.
        r += r * (1.0f - d * r);
    }
    return r;
}

// Multiplies by a refined estimate of 1 / sqrt(lengthSq). An all-zero input gives NaN, not zero.
qoVector4 ToUnitLength(Fast v) {
    const Fast lengthSq = Dot(v, v);
    Fast r = _mm_rsqrt_ps(lengthSq);
    for (int step = 0; step < kRefinementSteps; ++step) {
        r += 0.5f * r * (1.0f - lengthSq * r * r);
    }
    return To<qoVector4>(v * r);
}

/// The cofactors of the current matrix's 3x3 part, row by row, and its determinant.
struct Cofactors3 {
    Fast x;
    Fast y;
    Fast z;
    Fast determinant;
};

Cofactors3 CurrentCofactors3() {
    // With w cleared, column 3 stays out of the determinant, which is then that of the 3x3 part
    // alone.
    const Fast x = WithW(CurrentRow(kX), 0.0f);
    const Fast y = WithW(CurrentRow(kY), 0.0f);
    const Fast z = WithW(CurrentRow(kZ), 0.0f);
    const Fast firstRow = Cross(y, z);
    return {firstRow, Cross(z, x), Cross(x, y), Dot(x, firstRow)};
}

/// Turns one axis of the current matrix towards another.
void RotateRows(int from, int towards, qoAngle angle) {
    const float s = qoMathSin(angle);
    const float c = qoMathCos(angle);
    const Fast a = CurrentRow(from);
    const Fast b = CurrentRow(towards);
    // Both old rows are needed for both results. After a quarter turn (c = 0, s = 1) the first row
    // is the old second one, and the second is the old first one negated.
    SetCurrentRow(from, a * c + b * s);
    SetCurrentRow(towards, b * c - a * s);
}

}  // namespace

// Row i of the product is row i of a sent through b. The product is built in a local, so the
// result can be assigned to a matrix that is also a factor, as qoMatrixMultiply does.
qoMatrix operator*(const qoMatrix& a, const qoMatrix& b) {
    qoMatrix product;
    for (int row = 0; row < kRowCount; ++row) {
        SetRow(product, row, Transform(Row(a, row), b));
    }
    return product;
}

qoVector4 operator*(const qoVector4& v, const qoMatrix& m) {
    return To<qoVector4>(Transform(ToFast(v), m));
}

void qoMatrixAdd(const qoMatrix* b) {
    for (int row = 0; row < kRowCount; ++row) {
        SetCurrentRow(row, CurrentRow(row) + Row(*b, row));
    }
}

void qoMatrixSub(const qoMatrix* b) {
    for (int row = 0; row < kRowCount; ++row) {
        SetCurrentRow(row, CurrentRow(row) - Row(*b, row));
    }
}

void qoMatrixPreMultiply(const qoMatrix* b) {
    t_currentMatrix = *b * t_currentMatrix;
}

void qoMatrixMultiply(const qoMatrix* b) {
    t_currentMatrix = t_currentMatrix * *b;
}

void qoMatrixRotateX(qoAngle angle) {
    RotateRows(kY, kZ, angle);
}

void qoMatrixRotateY(qoAngle angle) {
    // The order is Z then X, which keeps the cycle X, Y, Z; swapping the two would reverse the
    // turn.
    RotateRows(kZ, kX, angle);
}

void qoMatrixRotateZ(qoAngle angle) {
    RotateRows(kX, kY, angle);
}

void qoMatrixRotateAxis(const qoVector3* axis, qoAngle angle) {
    const auto [x, y, z] = *axis;
    const float s = qoMathSin(angle);
    const float c = qoMathCos(angle);
    const float k = 1.0f - c;
    // Rodrigues' formula laid out for row vectors. For the axis (1, 0, 0), rows 1 and 2 become (0,
    // c, s) and (0, -s, c), the same turn as qoMatrixRotateX.
    const qoMatrix rotation = {{
        {c + k * x * x, k * x * y + s * z, k * x * z - s * y, 0},
        {k * x * y - s * z, c + k * y * y, k * y * z + s * x, 0},
        {k * x * z + s * y, k * y * z - s * x, c + k * z * z, 0},
        {0, 0, 0, 1},
    }};
    qoMatrixPreMultiply(&rotation);
}

void qoMatrixScale(float x, float y, float z) {
    SetCurrentRow(kX, CurrentRow(kX) * x);
    SetCurrentRow(kY, CurrentRow(kY) * y);
    SetCurrentRow(kZ, CurrentRow(kZ) * z);
}

void qoMatrixTranslate(float x, float y, float z) {
    // The offset goes through the current matrix, so it is scaled and turned with it. With a scale
    // of 2 and a translation of 10 along x, moving by 3 gives 2 * 3 + 10 = 16.
    SetCurrentRow(kTranslation, Transform(Fast{x, y, z, 1.0f}, t_currentMatrix));
}

void qoMatrixTranspose() {
    t_currentMatrix = FromColumns(CurrentRow(kX), CurrentRow(kY), CurrentRow(kZ), CurrentRow(kTranslation));
}

float qoMatrixDeterminant() {
    // Expands along row 0: the triple cross product yields that row's four cofactors.
    return Dot(CurrentRow(kX), Cross(CurrentRow(kY), CurrentRow(kZ), CurrentRow(kTranslation)))[0];
}

void qoMatrixInverse() {
    const Fast x = CurrentRow(kX);
    const Fast y = CurrentRow(kY);
    const Fast z = CurrentRow(kZ);
    const Fast t = CurrentRow(kTranslation);
    const Fast firstCofactors = Cross(y, z, t);
    const Fast determinant = Dot(x, firstCofactors);
    if (IsSingular(determinant)) {
        return;
    }
    const Fast r = Reciprocal(determinant);
    // Cofactors of rows 1 and 3 carry a minus sign. Passing each row's cofactors as a column
    // transposes them, as the inverse requires.
    t_currentMatrix = FromColumns(firstCofactors * r, -Cross(x, z, t) * r, Cross(x, y, t) * r, -Cross(x, y, z) * r);
}

void qoMatrixInverseAffine() {
    const Cofactors3 cofactors = CurrentCofactors3();
    if (IsSingular(cofactors.determinant)) {
        return;
    }
    const Fast r = Reciprocal(cofactors.determinant);
    // Saved here because the next statement overwrites row 3. The inverse must first undo the
    // translation: for a scale of 2 and a translation of 10, the result scales by 0.5 and moves by
    // -5, which takes 16 back to 3.
    const qoVector3 translation = t_currentMatrix.Row(kTranslation);
    t_currentMatrix = FromColumns(cofactors.x * r, cofactors.y * r, cofactors.z * r, Fast{0, 0, 0, 1});
    qoMatrixTranslate(-translation.x, -translation.y, -translation.z);
}

// Cofactors over the determinant are already the transposed inverse, so nothing is transposed
// here. A scale of (2, 1, 1) becomes (0.5, 1, 1). Row 3 is not touched.
void qoMatrixInverseTranspose() {
    const Cofactors3 cofactors = CurrentCofactors3();
    if (IsSingular(cofactors.determinant)) {
        return;
    }
    const Fast r = Reciprocal(cofactors.determinant);
    SetCurrentRow(kX, WithW(cofactors.x, t_currentMatrix.m[kX][3]) * r);
    SetCurrentRow(kY, WithW(cofactors.y, t_currentMatrix.m[kY][3]) * r);
    SetCurrentRow(kZ, WithW(cofactors.z, t_currentMatrix.m[kZ][3]) * r);
}

void qoMatrixFromQuaternion(const qoQuaternion* rotation) {
    // The formula below holds only for unit length. The quaternion (0, 0, 0.7071, 0.7071), a
    // quarter turn about Z, gives row 0 as (0, 1, 0), in agreement with qoMatrixRotateZ.
    const auto [x, y, z, w] = ToUnitLength(ToFast(*rotation));
    t_currentMatrix = {{
        {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0},
        {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0},
        {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0},
        {0, 0, 0, 1},
    }};
}

void qoMatrixReflect(const qoVector4* plane) {
    const Fast unitPlane = ToFast(ToUnitLength(ToFast(*plane)));
    const Fast twiceNormal = WithW(unitPlane, 0.0f) * 2.0f;
    qoMatrixIdentity();
    for (int row = 0; row < kRowCount; ++row) {
        // Together the rows send a point p to p - 2 * dot(p, plane) * normal, with 1 as the w of
        // p. The plane (0, 1, 0, 0) sends (3, 5, 7) to (3, -5, 7).
        SetCurrentRow(row, CurrentRow(row) - twiceNormal * unitPlane[row]);
    }
}
