/*
 * Keeps a car's collision outline in world space together with its contact results. Bind must come
 * first, since Init and Update turn the bound shape into the outline; Update also clears the
 * results for the next frame, and Finish derives impact and slide from the gathered pushes.
 */
#include "Vorna/Hit/rkHitBody.h"

#include <algorithm>

#include "Vorna/Base/rkPrint.h"

namespace rk {

void SHitShape::Print() const {
    rk::Print("(z,x): ");
    for (int i = 0; i < nVertexNum; ++i) {
        rk::Print("(%4.2f, %4.2f), ", aVertex[i].z * kToMetres, aVertex[i].x * kToMetres);
    }
    rk::Print("\n  radius=%4.2f, fMass=%f\n", radius * kToMetres, fMass);
}

void SHitOutline::Set(std::span<const Vec2> vertices) {
    nVertexNum = static_cast<int>(vertices.size());
    std::ranges::copy(vertices, aVertex.begin());
    // The repeated first corner closes the outline, so aVertex needs one slot more than there are
    // corners. With four corners, aNext[3] leads to this copy and aBack[0] is its reverse.
    aVertex[nVertexNum] = aVertex[0];
    for (int i = 0; i < nVertexNum; ++i) {
        aNext[i] = Normalize(aVertex[i + 1] - aVertex[i]);
        aBack[(i + 1) % nVertexNum] = -aNext[i];
    }
}

void SHitOutline::Move(Vec2 offset) {
    // Includes the closing copy; the directions do not change in a shift.
    for (int i = 0; i <= nVertexNum; ++i) {
        aVertex[i] += offset;
    }
}

void SHitBody::Bind(const SHitShape& shape, int id, int level) {
    pShape = &shape;
    nId = id;
    nLevel = level;
}

void SHitBody::Init(const Mtx& pose, Vec3 position) {
    car = {};
    wall = {};
    vVelocity = {};
    SetPose(pose, position);
    // SetPose has just stored the outline from before the reset, which would look like a jump.
    aPreviousVertex = outline.aVertex;
}

void SHitBody::Update(const Mtx& pose, Vec3 position, Vec3 velocity) {
    // Only the hit flag outlives the frame, as bHitPrev; other results must be read before this.
    car = {.bHitPrev = car.bHit};
    wall = {.bWallPrev = wall.bWall};
    SetPose(pose, position);
    vVelocity = ToPlane(velocity);
}

void SHitBody::SetPose(const Mtx& pose, Vec3 position) {
    // Must precede outline.Set, which overwrites the corners.
    aPreviousVertex = outline.aVertex;
    vPosition = position;

    // The directions are taken before the move: far from the world's origin a float is too coarse for short edges.
    const Mtx2 turn{.z = ToPlane(pose.z), .x = ToPlane(pose.x)};
    std::array<Vec2, kMaxHitVertices> turned;
    for (int i = 0; i < pShape->nVertexNum; ++i) {
        turned[i] = Mtx2Apply(turn, pShape->aVertex[i]);
    }
    outline.Set(std::span(turned).first(pShape->nVertexNum));
    outline.Move(ToPlane(position));
}

void SHitBody::Move(Vec3 offset) {
    vPosition += offset;
    outline.Move(ToPlane(offset));
}

void SHitBody::Finish() {
    const bool isPushed = car.vPush != Vec3{};
    car.vPushDirection = Normalize(car.vPush);
    // Without a push the direction has no meaning, and a negative product counts as no impact.
    car.fImpact = std::max(0.0f, Dot(car.vPushDirection, car.vImpulse));
    car.fSlide = isPushed ? Length(car.vSlide) : 0.0f;
}

}  // namespace rk
