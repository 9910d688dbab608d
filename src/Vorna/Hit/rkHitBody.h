// A car's collision body: a flat convex outline on the ground plane, with what it touched in this frame.
#pragma once

#include <array>
#include <span>

#include "Vorna/Base/rkMath.h"

namespace rk {

inline constexpr int kMaxHitVertices = 8;
inline constexpr int kNoPartner = 0x7FFF;

// A car answers a contact more strongly than the hit driver asks, so that cars come apart at once.
inline constexpr float kPushGain = 2.1f;
inline constexpr float kImpulseGain = 1.1f;

/// An outline in body coordinates. Its inside lies to the left of every edge.
struct SHitShape {
    std::array<Vec2, kMaxHitVertices> aVertex{};
    int nVertexNum = 0;
    float radius = 0.0f;    ///< Of a circle round the origin that holds the outline, mm.
    float fMass = 1500.0f;  ///< kg.

    void Print() const;
};

/// A convex outline in the world, with the directions of its edges.
struct SHitOutline {
    std::array<Vec2, kMaxHitVertices + 1> aVertex{};  ///< The first is repeated after the last.
    std::array<Vec2, kMaxHitVertices> aNext{};        ///< Unit vector from each vertex to the one after it.
    std::array<Vec2, kMaxHitVertices> aBack{};        ///< And to the one before it.
    int nVertexNum = 0;

    void Set(std::span<const Vec2> vertices);
    void Move(Vec2 offset);
};

/// The contacts with other cars in one frame.
struct SCarContact {
    bool bHit = false;
    bool bHitPrev = false;
    int nPartner = kNoPartner;  ///< The smallest id among the bodies touched.
    int nPartnerLevel = 0;
    Vec3 vPoint;
    Vec3 vPush;            ///< Separation, mm.
    Vec3 vPushDirection;   ///< Unit length, or zero.
    Vec3 vImpulse;         ///< Change of velocity, mm/s.
    float fImpact = 0.0f;  ///< The impulse along the push, mm/s.
    Vec3 vSlide;           ///< Velocity along the other car's side, relative to it.
    float fSlide = 0.0f;
};

enum class EWallKind { RoadEdge = 0, Outline = 1, None = 0x7FFF };

/// The contacts with walls in one frame.
struct SWallHit {
    bool bWall = false;
    bool bWallPrev = false;
    EWallKind nWallKind = EWallKind::None;
    Vec3 vPoint;
    Vec3 vPush;
    Vec3 vNormal;
    Vec3 vImpulse;
    float fWallImpact = 0.0f;  ///< The speed into the wall, mm/s.
};

struct SHitBody {
    /// The id is the car's index in the race and the level its car type. The shape must outlive the body.
    void Bind(const SHitShape& shape, int id, int level);
    void Init(const Mtx& pose, Vec3 position);
    /// Begins a frame: forgets its contacts and takes the new pose.
    void Update(const Mtx& pose, Vec3 position, Vec3 velocity);
    void SetPose(const Mtx& pose, Vec3 position);
    void Move(Vec3 offset);
    /// Sums up the frame's car contacts.
    void Finish();

    SCarContact car;
    SWallHit wall;

    const SHitShape* pShape = nullptr;
    int nId = 0;
    int nLevel = 0;
    SHitOutline outline;
    std::array<Vec2, kMaxHitVertices + 1> aPreviousVertex{};
    Vec3 vPosition;
    Vec2 vVelocity;
};

}  // namespace rk
