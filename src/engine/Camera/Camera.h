// The one camera through which everything is drawn. Draws read it when they are recorded. Any thread.
#pragma once

#include "engine/Math/Types.h"

// The view: world space to camera space, in which the camera looks along -z.

void qoCameraLookAt(const qoVector3* eye, const qoVector3* target, const qoVector3* up);
void qoCameraSetView(const qoMatrix* view);
void qoCameraGetView(qoMatrix* out);
void qoCameraSetViewIdentity();
void qoCameraSetViewQuaternion(const qoQuaternion* rotation);

/// These turn the camera about, and move it along, the world's axes.
void qoCameraRotateX(qoAngle angle);
void qoCameraRotateY(qoAngle angle);
void qoCameraRotateZ(qoAngle angle);
void qoCameraTranslate(float x, float y, float z);

// The projection: camera space to clip space. An aspect is width over height.

void qoCameraSetProjection(const qoMatrix* projection);
void qoCameraGetProjection(qoMatrix* out);
void qoCameraSetOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
void qoCameraSetFrustum(float left, float right, float bottom, float top, float nearZ, float farZ);

/// The field of view is the vertical one unless the name says otherwise.
void qoCameraSetPerspective(qoAngle fieldOfView, float aspect, float nearZ, float farZ);
void qoCameraSetPerspectiveHorizontal(qoAngle fieldOfView, float aspect, float nearZ, float farZ);
void qoCameraSetPerspectiveRad(float fieldOfView, float aspect, float nearZ, float farZ);
void qoCameraSetPerspectiveHorizontalRad(float fieldOfView, float aspect, float nearZ, float farZ);

/// One tile of a picture that is split into columns and rows, counted from its top left corner.
void qoCameraSetPerspectiveTile(qoAngle fieldOfView, float aspect, int columns, int column, int rows, int row,
                                float nearZ, float farZ);
void qoCameraSetPerspectiveTileHorizontal(qoAngle fieldOfView, float aspect, int columns, int column, int rows, int row,
                                          float nearZ, float farZ);
void qoCameraSetPerspectiveTileRad(float fieldOfView, float aspect, int columns, int column, int rows, int row,
                                   float nearZ, float farZ);
void qoCameraSetPerspectiveTileHorizontalRad(float fieldOfView, float aspect, int columns, int column, int rows,
                                             int row, float nearZ, float farZ);

/// Whether projections built from now on give clip depths from 0 to 1 instead of -1 to 1. Returns the new mode.
bool qoCameraSetDepthRangeMode(bool zeroToOne);

// Between the current matrix's space and the viewport: pixels with y downwards, and the viewport's depth.

qoVector3* qoCameraProjectPoint(qoVector3* out, const qoVector3* point);
qoVector3* qoCameraProjectPointFast(qoVector3* out, const qoVector3* point);
qoVector4* qoCameraProjectPoint4(qoVector4* out, const qoVector3* point);
qoVector4 qoCameraProjectPoint4Fast(qoVector4 point);
qoVector3* qoCameraUnprojectPoint(qoVector3* out, const qoVector3* point);
