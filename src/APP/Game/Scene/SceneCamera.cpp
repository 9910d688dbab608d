/*
 * Keeps a view's eye, target, up and matrix in agreement and turns them into the engine's camera,
 * borrowing the engine's camera state for the sums and putting it back.
 */
#include "APP/Game/Scene/SceneCamera.h"

#include "engine/Camera/Camera.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Scalar.h"

namespace Game {
namespace {

qoMatrix InvertAffine(const qoMatrix& matrix) {
    const qoMatrixScope scope;
    qoMatrixSet(&matrix);
    qoMatrixInverseAffine();
    return qoMatrixCurrent();
}

}  // namespace

// The engine works out the view matrix in its own camera, so the view in use is saved first and
// restored last.
void SceneView::LookAt(const qoVector3& from, const qoVector3& to, const qoVector3& upwards) {
    eye = from;
    target = to;
    up = upwards;
    isTransform = false;

    qoMatrix inUse;
    qoCameraGetView(&inUse);
    qoCameraLookAt(&eye, &target, &up);
    qoCameraGetView(&matrix);
    qoCameraSetView(&inUse);
}

void SceneView::SetViewMatrix(const qoMatrix& view) {
    // The inverse of a view places the camera: row 3 is the eye, row 1 up, and row 2 points
    // backwards. The identity gives a target of (0, 0, -1).
    const qoMatrix placement = InvertAffine(view);
    eye = placement.Row(3);
    up = placement.Row(1);
    target = eye - placement.Row(2);
    matrix = view;
    isTransform = false;
}

void SceneView::Apply() const {
    qoCameraSetPerspective(qoAngleFromDegrees(fov), aspect, nearClip, farClip);
    const qoMatrix view = isTransform ? InvertAffine(matrix) : matrix;
    qoCameraSetView(&view);
}

qoMatrix SceneView::GetViewProjection() const {
    qoMatrix inUseView;
    qoMatrix inUseProjection;
    qoCameraGetView(&inUseView);
    qoCameraGetProjection(&inUseProjection);
    // Overwrites the engine's view and projection, hence the two saved above.
    Apply();
    qoMatrix view;
    qoMatrix projection;
    qoCameraGetView(&view);
    qoCameraGetProjection(&projection);
    qoCameraSetView(&inUseView);
    qoCameraSetProjection(&inUseProjection);
    return view * projection;
}

}  // namespace Game
