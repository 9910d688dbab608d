/*
 * Derives the near and side planes of a view frustum from its projection matrix, and moves,
 * normalises and measures planes. A plane is a normal and a distance term, and a point is inside
 * where their sum is not negative. A set holds four planes as columns, in the order left, right,
 * bottom, top, so one vector times matrix product gives four distances. Planes travel against the
 * matrix: multiplying by it takes them from the space it leads to back to the space it starts
 * from.
 */
#include "engine/Camera/Planes.h"

#include <array>

#include "engine/Math/Math.h"

namespace {

using SidePlanes = std::array<qoPlane, 4>;

// Normalised device coordinates of the frustum's faces.
constexpr float kLeft = -1.0f;
constexpr float kRight = 1.0f;
constexpr float kBottom = -1.0f;
constexpr float kTop = 1.0f;
constexpr float kFar = 1.0f;

float NearFace(bool zeroToOneDepth) {
    return zeroToOneDepth ? 0.0f : -1.0f;
}

// The perspective projections built by the camera leave this element at zero, the orthographic
// ones set it to 1.
bool IsOrthographic(const qoMatrix& p) {
    return p.m[3][3] != 0.0f;
}

/// Such a perspective has its eye away from the origin, so its planes are found from its corners.
bool IsTranslated(const qoMatrix& p) {
    return p.m[3][0] != 0.0f || p.m[3][1] != 0.0f;
}

// Zero stands for a vector without a direction; callers test for it instead of dividing by zero.
float InverseLength(float a, float b, float c) {
    const float squared = a * a + b * b + c * c;
    return squared > 0.0f ? 1.0f / qoMathSqrt(squared) : 0.0f;
}

/// The point in view space that a perspective projection takes to (x, y, z).
qoVector3 Corner(const qoMatrix& p, float x, float y, float z) {
    // Requiring clip x, y and z to equal (x, y, z) times w gives three linear equations in the
    // point. Subtracting the w column's share from each row leaves the matrix to invert, and the
    // projection's last row, negated, is the right side. With near 1 and far 3 in the -1 to 1
    // mode, depth 1 gives -z = 3, thus z = -3. m[3][3] is taken as zero, so this does not suit an
    // orthographic projection.
    qoMatrix system = qoMatrix::Identity();
    for (int row = 0; row < 3; ++row) {
        system.SetRow(row, p.Row(row) - qoVector3{x, y, z} * p.m[row][3]);
    }
    const qoMatrixScope scope;
    qoMatrixSet(&system);
    qoMatrixInverseAffine();
    const qoVector3 rightSide = -p.Row(3);
    return qoVectorTransformFast(&rightSide).Xyz();
}

/// The plane through three points, whose normal faces the side from which they run counter-clockwise.
qoPlane PlaneThrough(const qoVector3& first, const qoVector3& second, const qoVector3& third) {
    // The order of the points decides which side counts as inside; swapping two of them flips the
    // plane. The normal is not of unit length.
    const qoVector3 toSecond = second - first;
    const qoVector3 toThird = third - first;
    qoVector3 normal;
    qoVectorCrossFast(&normal, &toSecond, &toThird);
    return {normal.x, normal.y, normal.z, -qoVectorDot(&normal, &first)};
}

// Solves -1 <= x * scale + shift <= 1 for x, and the same for y, which takes positive scales. For
// a width from 0 to 640 the scale is 1/320 and the shift -1, so the left distance is 0 and the
// right one 2 * 320 = 640.
SidePlanes OrthographicSides(const qoMatrix& p) {
    return {{
        {1.0f, 0.0f, 0.0f, (1.0f + p.m[3][0]) / p.m[0][0]},
        {-1.0f, 0.0f, 0.0f, (1.0f - p.m[3][0]) / p.m[0][0]},
        {0.0f, 1.0f, 0.0f, (1.0f + p.m[3][1]) / p.m[1][1]},
        {0.0f, -1.0f, 0.0f, (1.0f - p.m[3][1]) / p.m[1][1]},
    }};
}

// From -w <= x <= w in clip space, divided by the scale. The distances are zero because these
// planes pass through the eye at the origin. With scale 1 and no shift, the left plane is (1, 0,
// -1, 0): at z = -5 it admits x >= -5.
SidePlanes PerspectiveSides(const qoMatrix& p) {
    return {{
        {1.0f, 0.0f, (p.m[2][0] + p.m[2][3]) / p.m[0][0], 0.0f},
        {-1.0f, 0.0f, (p.m[2][3] - p.m[2][0]) / p.m[0][0], 0.0f},
        {0.0f, 1.0f, (p.m[2][1] + p.m[2][3]) / p.m[1][1], 0.0f},
        {0.0f, -1.0f, (p.m[2][3] - p.m[2][1]) / p.m[1][1], 0.0f},
    }};
}

SidePlanes TranslatedSides(const qoMatrix& p, float nearFace) {
    const qoVector3 leftBottom = Corner(p, kLeft, kBottom, kFar);
    const qoVector3 leftTop = Corner(p, kLeft, kTop, kFar);
    const qoVector3 rightBottom = Corner(p, kRight, kBottom, kFar);
    const qoVector3 rightTop = Corner(p, kRight, kTop, kFar);
    // Each plane takes one near corner and two far ones, ordered so that the normal points into
    // the frustum.
    return {
        PlaneThrough(Corner(p, kLeft, kTop, nearFace), leftBottom, leftTop),
        PlaneThrough(Corner(p, kRight, kBottom, nearFace), rightTop, rightBottom),
        PlaneThrough(Corner(p, kLeft, kBottom, nearFace), rightBottom, leftBottom),
        PlaneThrough(Corner(p, kRight, kTop, nearFace), leftTop, rightTop),
    };
}

}  // namespace

void qoPlaneSetTransform(qoPlaneSet* planes) {
    qoMatrix affine = qoMatrixCurrent();
    for (int row = 0; row < 3; ++row) {
        // A translation lies in the last row. Anything left in this column would mix the planes'
        // distances into their normals.
        affine.m[row][3] = 0.0f;
    }
    *planes = affine * *planes;
}

void qoPlaneSetNormalize(qoPlaneSet* planes) {
    for (int side = 0; side < 4; ++side) {
        const float scale = InverseLength(planes->m[0][side], planes->m[1][side], planes->m[2][side]);
        for (auto& row : planes->m) {
            // A plane whose normal has vanished is cleared whole, so that points lie at distance 0
            // from it and do not count as outside.
            row[side] = scale > 0.0f ? row[side] * scale : 0.0f;
        }
    }
}

qoVector4 qoPlaneSetDistances(const qoPlaneSet& planes, const qoVector3& point) {
    return qoVector4{point.x, point.y, point.z, 1.0f} * planes;
}

qoPlane qoPlaneTransform(const qoMatrix& matrix, const qoPlane& plane) {
    const auto component = [&](int row) {
        const float* r = matrix.m[row];
        return r[0] * plane.x + r[1] * plane.y + r[2] * plane.z + r[3] * plane.w;
    };
    // The matrix times the plane as a column. For a shift of 10 along x, the plane x >= 0 becomes
    // x + 10 >= 0.
    const qoPlane moved = {component(0), component(1), component(2), component(3)};
    const float scale = InverseLength(moved.x, moved.y, moved.z);
    return scale > 0.0f ? qoVector4ScaleFast(moved, scale) : qoPlane{};
}

qoPlane qoFrustumNearPlane(const qoMatrix& projection, bool zeroToOneDepth) {
    const auto& p = projection.m;
    if (IsOrthographic(projection)) {
        // Solves for the z at which clip depth meets the near face: 0 in one mode, -w in the
        // other. Near 1 and far 11 in the 0 to 1 mode give -(-0.1) / -0.1 = -1, so the plane reads
        // -z - 1 >= 0.
        return {0.0f, 0.0f, -1.0f, -(zeroToOneDepth ? p[3][2] : p[3][2] + p[3][3]) / p[2][2]};
    }
    if (IsTranslated(projection)) {
        const float face = NearFace(zeroToOneDepth);
        return qoVector4NormalizeFast(PlaneThrough(Corner(projection, kRight, kTop, face),
                                                   Corner(projection, kRight, kBottom, face),
                                                   Corner(projection, kLeft, kBottom, face)));
    }
    return qoVector4NormalizeFast({0.0f, 0.0f, -1.0f, -p[3][2] / (zeroToOneDepth ? p[2][2] : p[2][2] + p[2][3])});
}

qoPlaneSet qoFrustumSidePlanes(const qoMatrix& projection, bool zeroToOneDepth) {
    // The orthographic test comes first, because an off-centre orthographic projection also has
    // terms in its last row and would pass for a translated perspective.
    const SidePlanes sides = IsOrthographic(projection) ? OrthographicSides(projection)
                             : IsTranslated(projection) ? TranslatedSides(projection, NearFace(zeroToOneDepth))
                                                        : PerspectiveSides(projection);
    qoPlaneSet planes;
    for (int side = 0; side < 4; ++side) {
        // Callers that need true distances normalise the set again after moving it, as CullContext
        // does.
        const qoPlane plane = qoVector4NormalizeFast(sides[side]);
        planes.m[0][side] = plane.x;
        planes.m[1][side] = plane.y;
        planes.m[2][side] = plane.z;
        planes.m[3][side] = plane.w;
    }
    return planes;
}
