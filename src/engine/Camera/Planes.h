// The planes that bound what the camera sees.
#pragma once

#include "engine/Math/Types.h"

/// (a, b, c, d): a point's distance is a·x + b·y + c·z + d, and inside is where that is not negative.
using qoPlane = qoVector4;

/// The left, right, bottom and top planes as the columns of a matrix, so that one product gives four distances.
using qoPlaneSet = qoMatrix;

/// Takes planes from the space that the current matrix, an affine one, leads to into the space that it starts from.
void qoPlaneSetTransform(qoPlaneSet* planes);

/// Scales each plane to a unit normal; one without a normal becomes zero, and so never culls.
void qoPlaneSetNormalize(qoPlaneSet* planes);

qoVector4 qoPlaneSetDistances(const qoPlaneSet& planes, const qoVector3& point);

/// Takes one plane into the space that the matrix starts from, and scales it to a unit normal.
qoPlane qoPlaneTransform(const qoMatrix& matrix, const qoPlane& plane);

/// The planes of a projection, in view space and of no particular scale.
qoPlane qoFrustumNearPlane(const qoMatrix& projection, bool zeroToOneDepth);
qoPlaneSet qoFrustumSidePlanes(const qoMatrix& projection, bool zeroToOneDepth);
