/*
 * Pushes one car's body out of the area's obstacles and back between the road edges, then derives
 * a normal and an impulse from the contacts. Obstacles are tested both ways, since either outline
 * can poke a corner into the other. PushBody moves the body at once, so later tests see the
 * corrected outline and the order of steps shapes the result. Road edges come last and so have the
 * final say on kind and normal.
 */
#include <algorithm>

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Hit/rkHitDriver.h"

namespace rk {
namespace {

constexpr float kWallGap = 10.0f;  // A push leaves this much air, mm.

// At these speeds a corner that meets the car's flank throws the car back, so that it cannot get hooked.
constexpr float kReboundLeastSpeed = 555.55554f;
constexpr float kReboundMostSpeed = 27777.777f;
constexpr float kReboundShare = 0.5f;
constexpr float kReboundLength = 150.0f;

// True when r and s lie strictly on opposite sides of pq, and p and q on different sides of rs. A
// point on the line rs counts as on its left, the inside of an outline's edge. A path of no length
// crosses nothing.
bool CrossSegments(Vec2 p, Vec2 q, Vec2 r, Vec2 s) {
    return Cross(q - p, r - p) * Cross(q - p, s - p) < 0.0f &&
           (Cross(s - r, p - r) < 0.0f) != (Cross(s - r, q - r) < 0.0f);
}

/// Takes a point to just outside an edge.
Vec2 PushFromEdge(const SHitOutline& outline, int edge, Vec2 point) {
    // For a point 30 mm inside, the factor is -30 - 10 = -40: 40 mm outwards, ending 10 mm clear
    // of the edge.
    const Vec2 inward = LeftOf(outline.aNext[edge]);
    return inward * (Dot(inward, outline.aVertex[edge] - point) - kWallGap);
}

/// The edge nearest to a point inside the outline, or -1 for a point outside.
int FindInsideEdge(const SHitOutline& outline, Vec2 point) {
    int nearest = -1;
    float least = kFloatMax;
    for (int edge = 0; edge < outline.nVertexNum; ++edge) {
        const float depth = Cross(outline.aNext[edge], point - outline.aVertex[edge]);
        if (depth < 0.0f) {
            return -1;
        }
        if (depth < least) {
            least = depth;
            nearest = edge;
        }
    }
    return nearest;
}

/// Whether a vertex, coming from `from`, went in through an edge ahead of the rest of its outline.
bool LeadsThrough(const SHitOutline& mover, int vertex, Vec2 from, const SHitOutline& host, int edge) {
    const Vec2 inward = LeftOf(host.aNext[edge]);
    return Dot(mover.aNext[vertex], inward) < 0.0f && Dot(mover.aBack[vertex], inward) < 0.0f &&
           CrossSegments(from, mover.aVertex[vertex], host.aVertex[edge], host.aVertex[edge + 1]);
}

void PushBody(SHitBody& body, EWallKind kind, Vec2 push, Vec2 contact) {
    body.wall.bWall = true;
    body.wall.nWallKind = kind;
    body.wall.vPoint = ToSpace(contact, body.vPosition.y);
    body.wall.vPush += ToSpace(push);
    body.Move(ToSpace(push));
}

void HitBodyCorners(SHitBody& body, const SHitOutline& wall) {
    const auto pushOut = [&](int vertex, int edge) {
        const Vec2 point = body.outline.aVertex[vertex];
        const Vec2 push = PushFromEdge(wall, edge, point);
        PushBody(body, EWallKind::Outline, push, point + push);
    };
    // Paths come first because they show which edge was crossed: a vertex 200 mm into a wall 300
    // mm thick is nearer to the far side, and the nearest edge would send the car through. The
    // second loop catches vertices still inside after that.
    for (int vertex = 0; vertex < body.outline.nVertexNum; ++vertex) {
        for (int edge = 0; edge < wall.nVertexNum; ++edge) {
            if (LeadsThrough(body.outline, vertex, body.aPreviousVertex[vertex], wall, edge)) {
                pushOut(vertex, edge);
            }
        }
    }
    for (int vertex = 0; vertex < body.outline.nVertexNum; ++vertex) {
        if (const int edge = FindInsideEdge(wall, body.outline.aVertex[vertex]); edge >= 0) {
            pushOut(vertex, edge);
        }
    }
}

void HitWallCorners(SHitBody& body, const SHitOutline& wall, Vec3 previousPosition) {
    for (int corner = 0; corner < wall.nVertexNum; ++corner) {
        const Vec2 point = wall.aVertex[corner];
        for (int edge = 0; edge < body.outline.nVertexNum; ++edge) {
            // Worked out afresh for each edge, as PushBody may have moved the body since. Seen
            // from the car, the corner was at point + travel one frame ago and is at point now;
            // turning is left out.
            const Vec2 travel = ToPlane(body.vPosition - previousPosition);
            if (!LeadsThrough(wall, corner, point + travel, body.outline, edge)) {
                continue;
            }
            Vec2 push = -PushFromEdge(body.outline, edge, point);
            const float distance = Length(travel);
            const float speed = distance * FrameClock().fInverse;
            // Between 2 and 100 km/h the push grows by half the frame's travel plus 150 mm: with
            // 200 mm travelled, a push of 40 mm becomes 290 mm.
            if (speed > kReboundLeastSpeed && speed < kReboundMostSpeed) {
                push += Normalize(push) * (distance * kReboundShare + kReboundLength);
            }
            PushBody(body, EWallKind::Outline, push, point);
        }
    }
    for (int corner = 0; corner < wall.nVertexNum; ++corner) {
        const Vec2 point = wall.aVertex[corner];
        if (const int edge = FindInsideEdge(body.outline, point); edge >= 0) {
            PushBody(body, EWallKind::Outline, -PushFromEdge(body.outline, edge, point), point);
        }
    }
}

template <class Test>
void ForEachNearWall(const CCourseTracker& tracker, Test test) {
    for (const SWallOutline& wall : tracker.GetArea().walls) {
        if (wall.from < tracker.GetAz() && tracker.GetAz() < wall.to) {
            SHitOutline outline;
            outline.Set(std::span(wall.points).first(wall.count));
            test(outline);
        }
    }
}

void HitRoadEdges(SHitBody& body, const CCourseTracker& tracker) {
    // A vertex this far inside the edges beside the car is spared the exact test; edges do not close in any faster.
    constexpr float kSafeDistance = 600.0f;
    for (int vertex = 0; vertex < body.outline.nVertexNum; ++vertex) {
        const Vec2 point = body.outline.aVertex[vertex];
        // An estimate from the tracker's place: at px 1000, a vertex 900 to the right gets 1900.
        // With the right edge at 2400 the limit is 1800, so it goes on to the exact test.
        const float px = tracker.GetPx() + Dot(point - tracker.GetWorldPoint(), tracker.GetLateral());
        if (px > tracker.GetLeftEdge() + kSafeDistance && px < tracker.GetRightEdge() - kSafeDistance) {
            continue;
        }
        if (const std::optional<SWallContact> contact = tracker.CheckWall(point)) {
            PushBody(body, EWallKind::RoadEdge, contact->push, point + contact->push);
            body.wall.vNormal = ToSpace(contact->normal);
        }
    }
}

}  // namespace

void HitWalls(SHitBody& body, Vec3 previousPosition, const CCourseTracker& tracker) {
    ForEachNearWall(tracker, [&](const SHitOutline& wall) { HitBodyCorners(body, wall); });
    ForEachNearWall(tracker, [&](const SHitOutline& wall) { HitWallCorners(body, wall, previousPosition); });
    HitRoadEdges(body, tracker);

    SWallHit& hit = body.wall;
    // Obstacles can push in several directions, so their normal comes from the summed push. A road
    // edge brought its own, which must not be overwritten.
    if (hit.nWallKind != EWallKind::RoadEdge) {
        hit.vNormal = Normalize(hit.vPush);
    }
    // The normal points away from the wall: a car doing 5000 mm/s into it gets an impulse of 5000
    // mm/s back, which cancels just that part, and one moving away gets none.
    hit.fWallImpact = std::max(0.0f, -Dot(ToPlane(hit.vNormal), body.vVelocity));
    hit.vImpulse = hit.vNormal * hit.fWallImpact;
}

}  // namespace rk
