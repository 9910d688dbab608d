// Collisions: cars against each other, and one car against the course's walls.
#pragma once

#include <array>
#include <optional>

#include "Vorna/Hit/rkHitBody.h"
#include "Vorna/Interface/rkEnums.h"

namespace rk {

class CCourseTracker;

/// Each frame: Clear, Regist every body, Drive. The cars then read the results from their bodies.
class CHitDriver {
public:
    void Clear() { m_nCount = 0; }
    void Regist(SHitBody& body);  ///< A seventeenth body is reported and left out.
    void Drive();

private:
    /// A vertex of one body inside the other.
    struct SPenetration {
        SHitBody* pIntruder = nullptr;
        SHitBody* pHost = nullptr;
        Vec2 vVertex;
        Vec2 vPush;  ///< Takes the vertex out.
        float fDepth = 0.0f;
    };

    static bool IsNear(const SHitBody& a, const SHitBody& b);
    static std::optional<SPenetration> FindDeepest(SHitBody& a, SHitBody& b);
    static void TestVertex(SHitBody& intruder, int vertex, SHitBody& host, SPenetration& best);
    static void Resolve(const SPenetration& contact);

    std::array<SHitBody*, kMaxCars> m_apBody{};
    int m_nCount = 0;
};

/// Pushes the body out of the area's obstacles and back inside the road's edges. Its car follows by wall.vPush.
void HitWalls(SHitBody& body, Vec3 previousPosition, const CCourseTracker& tracker);

}  // namespace rk
