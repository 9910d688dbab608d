// The camera's record: its three matrices, and what is derived from them when first asked for. Any thread.
#pragma once

#include "engine/Camera/Planes.h"
#include "engine/Math/Types.h"

namespace QO::Camera {

/// Every matrix becomes zero, and clip depth runs from -1 to 1.
void Reset();

void SetView(const qoMatrix& view);
qoMatrix GetView();
void SetProjection(const qoMatrix& projection);
qoMatrix GetProjection();
qoMatrix GetViewProjection();

/// From normalised device coordinates to pixels, y downwards, and to the depth range.
void SetViewportTransform(float x, float y, float width, float height, float minDepth, float maxDepth);
qoMatrix GetViewportTransform();

/// The projection with its x and y terms replaced, so that it takes the viewport's pixels, from the top left corner and
/// with y downwards, to normalised device coordinates. Only its depth is meant to be divided by w.
qoMatrix GetPixelProjection();

void SetDepthZeroToOne(bool zeroToOne);
bool IsDepthZeroToOne();

/// Multiply the calling thread's current matrix on the right.
void MultiplyView();
void MultiplyViewProjection();
void MultiplyViewport();

/// Of no particular scale. There is no far plane: nothing is culled for its distance.
qoPlane GetWorldNearPlane();
qoPlaneSet GetWorldSidePlanes();

}  // namespace QO::Camera
