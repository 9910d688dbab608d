/*
 * Builds view and projection matrices from camera parameters and carries points between the
 * current matrix's space and the viewport. No camera data is kept here: matrices are handed to the
 * record behind Camera::SetView and Camera::SetProjection and read back from it. Points are row
 * vectors multiplied from the left, so a matrix's last row holds its translation. The projection
 * builders read the depth range mode when they are called, so the mode has to be set before them.
 * Relative view changes and point projection borrow the calling thread's current matrix within a
 * scope.
 */
#include "engine/Camera/Camera.h"

#include <cmath>

#include "engine/Camera/CameraState.h"
#include "engine/Math/Math.h"

namespace Camera = QO::Camera;

namespace {

enum class Axis { Vertical, Horizontal };

// The defaults stand for an undivided picture, for which SetPerspective works out a scale of 1 and
// a shift of 0.
struct Tile {
    int columns = 1;
    int column = 0;
    int rows = 1;
    int row = 0;
};

/// Lets `change` work on the view as the current matrix.
template <class Change>
void ChangeView(Change change) {
    // Opened before the current matrix is overwritten, so that the caller gets its own matrix back
    // on return.
    const qoMatrixScope scope;
    const qoMatrix view = Camera::GetView();
    qoMatrixSet(&view);
    change();
    Camera::SetView(qoMatrixCurrent());
}

// The angle is halved in its own unit and then turned into radians. A quarter turn gives the
// tangent of 45 degrees, which is 1.
float HalfAngleTangent(qoAngle fieldOfView) {
    return std::tan(static_cast<float>(fieldOfView / 2) * (QO::kTwoPi / QO::kFullTurn));
}

float HalfAngleTangent(float radians) {
    return std::tan(radians * 0.5f);
}

/// A perspective projection without its x and y terms.
qoMatrix PerspectiveDepth(float nearZ, float farZ) {
    const float depth = farZ - nearZ;
    const bool zeroToOne = Camera::IsDepthZeroToOne();
    qoMatrix p;
    // With near 1 and far 3 in the -1 to 1 mode, this term is -2 and the one in the last row -3. A
    // point at z = -1 then gets (2 - 3) / 1 = -1, and one at z = -3 gets (6 - 3) / 3 = 1.
    p.m[2][2] = zeroToOne ? -farZ / depth : -(farZ + nearZ) / depth;
    // Makes w equal to -z, the distance in front of the camera. m[3][3] is left at its default,
    // which has to be zero: the frustum code tells a perspective from an orthographic projection
    // by it.
    p.m[2][3] = -1.0f;
    p.m[3][2] = zeroToOne ? -nearZ * farZ / depth : -2.0f * nearZ * farZ / depth;
    return p;
}

// The tangent is that of the half angle along `axis`; the aspect yields the scale of the other
// axis. With tangent 1 and aspect 2, a vertical angle gives x and y scales of 0.5 and 1, a
// horizontal one 1 and 2. The aspect is that of the whole picture, not of the tile.
void SetPerspective(Axis axis, float tangent, float aspect, Tile tile, float nearZ, float farZ) {
    const bool vertical = axis == Axis::Vertical;
    qoMatrix p = PerspectiveDepth(nearZ, farZ);
    p.m[0][0] = (vertical ? 1.0f / (tangent * aspect) : 1.0f / tangent) * static_cast<float>(tile.columns);
    p.m[1][1] = (vertical ? 1.0f / tangent : aspect / tangent) * static_cast<float>(tile.rows);
    // These terms are multiplied by z and then divided by -z, so they shift the picture by their
    // negative. For column 0 of 2 the term is -1: the left half, -1 to 0, is doubled to -2 to 0
    // and moved by 1 to fill -1 to 1. Rows count downwards while y points up, hence the opposite
    // sign in the next line.
    p.m[2][0] = static_cast<float>(2 * tile.column - tile.columns + 1);
    p.m[2][1] = static_cast<float>(tile.rows - 2 * tile.row - 1);
    Camera::SetProjection(p);
}

/// While it lives, the current matrix leads on to the viewport.
class ToViewport {
public:
    ToViewport() {
        Camera::MultiplyViewProjection();
        Camera::MultiplyViewport();
    }

private:
    // A member is constructed before the constructor's body runs, so the matrix is saved before
    // the multiplications above change it.
    qoMatrixScope m_scope;
};

}  // namespace

// Builds the camera's axes by cross products: z points from the target back to the eye, x is up
// cross z, and y is z cross x. The eye must differ from the target and `up` must not be parallel
// to the line of sight, or a cross product vanishes and leaves an axis without a direction.
void qoCameraLookAt(const qoVector3* eye, const qoVector3* target, const qoVector3* up) {
    qoVector3 unitUp;
    qoVector3 x;
    qoVector3 y;
    qoVector3 z = *eye - *target;
    qoVectorNormalizeFast(&unitUp, up);
    qoVectorNormalizeFast(&z, &z);
    qoVectorNormalizeFast(&x, qoVectorCrossFast(&x, &unitUp, &z));
    qoVectorCrossFast(&y, &z, &x);
    // The axes stand in the columns, which inverts the camera's rotation, and the last row brings
    // the eye to the origin. For an eye at (0, 0, 5) that looks at the origin with y up, that row
    // is (0, 0, -5), so the target lands at z = -5, in front of the camera.
    Camera::SetView({{
        {x.x, y.x, z.x, 0.0f},
        {x.y, y.y, z.y, 0.0f},
        {x.z, y.z, z.z, 0.0f},
        {-qoVectorDot(&x, eye), -qoVectorDot(&y, eye), -qoVectorDot(&z, eye), 1.0f},
    }});
}

void qoCameraSetView(const qoMatrix* view) {
    Camera::SetView(*view);
}

void qoCameraGetView(qoMatrix* out) {
    *out = Camera::GetView();
}

void qoCameraSetViewIdentity() {
    Camera::SetView(qoMatrix::Identity());
}

void qoCameraSetViewQuaternion(const qoQuaternion* rotation) {
    ChangeView([=] { qoMatrixFromQuaternion(rotation); });
}

// The view moves the world, not the camera, so the angle is negated here and in the other turns.
void qoCameraRotateX(qoAngle angle) {
    ChangeView([=] { qoMatrixRotateX(-angle); });
}

void qoCameraRotateY(qoAngle angle) {
    ChangeView([=] { qoMatrixRotateY(-angle); });
}

void qoCameraRotateZ(qoAngle angle) {
    ChangeView([=] { qoMatrixRotateZ(-angle); });
}

// Negated for the same reason: a camera moved by +3 along x sees the world moved by -3.
void qoCameraTranslate(float x, float y, float z) {
    ChangeView([=] { qoMatrixTranslate(-x, -y, -z); });
}

void qoCameraSetProjection(const qoMatrix* projection) {
    Camera::SetProjection(*projection);
}

void qoCameraGetProjection(qoMatrix* out) {
    *out = Camera::GetProjection();
}

// w stays 1, so nothing shrinks with distance. With near 1 and far 11, z = -1 gives depth 0 and z
// = -11 gives depth 1 in the 0 to 1 mode; the other mode gives -1 and 1. The left and right edges
// must differ, as must bottom and top, and near and far, because their differences are divisors.
void qoCameraSetOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    const float depth = farZ - nearZ;
    const bool zeroToOne = Camera::IsDepthZeroToOne();
    qoMatrix p;
    p.m[0][0] = 2.0f / (right - left);
    p.m[1][1] = 2.0f / (top - bottom);
    p.m[2][2] = (zeroToOne ? -1.0f : -2.0f) / depth;
    p.m[3][0] = -(right + left) / (right - left);
    p.m[3][1] = -(top + bottom) / (top - bottom);
    p.m[3][2] = (zeroToOne ? -nearZ : -(farZ + nearZ)) / depth;
    p.m[3][3] = 1.0f;
    Camera::SetProjection(p);
}

// The four edges are measured on the near plane, which is why nearZ scales x and y. Edges that do
// not lie evenly about the axis give the z row its shift.
void qoCameraSetFrustum(float left, float right, float bottom, float top, float nearZ, float farZ) {
    qoMatrix p = PerspectiveDepth(nearZ, farZ);
    p.m[0][0] = 2.0f * nearZ / (right - left);
    p.m[1][1] = 2.0f * nearZ / (top - bottom);
    p.m[2][0] = (right + left) / (right - left);
    p.m[2][1] = (top + bottom) / (top - bottom);
    Camera::SetProjection(p);
}

void qoCameraSetPerspective(qoAngle fieldOfView, float aspect, float nearZ, float farZ) {
    SetPerspective(Axis::Vertical, HalfAngleTangent(fieldOfView), aspect, {}, nearZ, farZ);
}

void qoCameraSetPerspectiveHorizontal(qoAngle fieldOfView, float aspect, float nearZ, float farZ) {
    SetPerspective(Axis::Horizontal, HalfAngleTangent(fieldOfView), aspect, {}, nearZ, farZ);
}

void qoCameraSetPerspectiveRad(float fieldOfView, float aspect, float nearZ, float farZ) {
    SetPerspective(Axis::Vertical, HalfAngleTangent(fieldOfView), aspect, {}, nearZ, farZ);
}

void qoCameraSetPerspectiveHorizontalRad(float fieldOfView, float aspect, float nearZ, float farZ) {
    SetPerspective(Axis::Horizontal, HalfAngleTangent(fieldOfView), aspect, {}, nearZ, farZ);
}

void qoCameraSetPerspectiveTile(qoAngle fieldOfView, float aspect, int columns, int column, int rows, int row,
                                float nearZ, float farZ) {
    SetPerspective(Axis::Vertical, HalfAngleTangent(fieldOfView), aspect, {columns, column, rows, row}, nearZ, farZ);
}

void qoCameraSetPerspectiveTileHorizontal(qoAngle fieldOfView, float aspect, int columns, int column, int rows, int row,
                                          float nearZ, float farZ) {
    SetPerspective(Axis::Horizontal, HalfAngleTangent(fieldOfView), aspect, {columns, column, rows, row}, nearZ, farZ);
}

void qoCameraSetPerspectiveTileRad(float fieldOfView, float aspect, int columns, int column, int rows, int row,
                                   float nearZ, float farZ) {
    SetPerspective(Axis::Vertical, HalfAngleTangent(fieldOfView), aspect, {columns, column, rows, row}, nearZ, farZ);
}

void qoCameraSetPerspectiveTileHorizontalRad(float fieldOfView, float aspect, int columns, int column, int rows,
                                             int row, float nearZ, float farZ) {
    SetPerspective(Axis::Horizontal, HalfAngleTangent(fieldOfView), aspect, {columns, column, rows, row}, nearZ, farZ);
}

// The stored projection and viewport keep the depth terms they were built with, so both have to be
// set again after a switch.
bool qoCameraSetDepthRangeMode(bool zeroToOne) {
    Camera::SetDepthZeroToOne(zeroToOne);
    return zeroToOne;
}

// The result is worked out before the scope ends, so the whole chain of matrices is still in place
// for it. The same holds for the other projecting functions.
qoVector3* qoCameraProjectPoint(qoVector3* out, const qoVector3* point) {
    const ToViewport scope;
    return qoVectorTransformProject(out, point);
}

qoVector3* qoCameraProjectPointFast(qoVector3* out, const qoVector3* point) {
    const ToViewport scope;
    return qoVectorTransformProjectFast(out, point);
}

qoVector4* qoCameraProjectPoint4(qoVector4* out, const qoVector3* point) {
    const ToViewport scope;
    return qoVector4TransformProject(out, point);
}

qoVector4 qoCameraProjectPoint4Fast(qoVector4 point) {
    const ToViewport scope;
    return qoVector4TransformProjectFast(point);
}

// Inverts the whole chain, from the current matrix to the viewport. The division by w is needed on
// the way back too, as the inverse of a perspective yields a w other than 1.
qoVector3* qoCameraUnprojectPoint(qoVector3* out, const qoVector3* point) {
    const ToViewport scope;
    qoMatrixInverse();
    return qoVectorTransformProject(out, point);
}
