/*
 * Finds which cars overlap on the ground plane and works out the pushes and impulses that part
 * them. Drive takes each pair once: IsNear drops distant pairs, FindDeepest picks one vertex and
 * one edge, and Resolve adds the outcome to both bodies. Outlines stay where they are until the
 * last pair is done, so a push from one pair does not alter the test of the next.
 */
#include "Vorna/Hit/rkHitDriver.h"

#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

constexpr float kHeightCutOff = 4500.0f;  // A car on a flyover misses the one beneath.
constexpr float kDepthLimit = 6000.0f;
// Lands the vertex a little outside the edge instead of on it: a depth of 200 mm gives a push of
// 200.2 mm, 100.1 mm for each car.
constexpr float kPushExcess = 1.001f;
constexpr float kAdmissibleSlack = -0.001f;
constexpr float kRestitution = 0.02f;

void NotePartner(SHitBody& body, const SHitBody& other) {
    body.car.bHit = true;
    if (other.nId < body.car.nPartner) {
        body.car.nPartner = other.nId;
        body.car.nPartnerLevel = other.nLevel;
    }
}

}  // namespace

void CHitDriver::Regist(SHitBody& body) {
    if (m_nCount >= kMaxCars) {
        Print("ERROR! (CHitDriver::Regist()) regist overflow %d >= %d\n", m_nCount, kMaxCars);
        return;
    }
    m_apBody[m_nCount++] = &body;
}

void CHitDriver::Drive() {
    for (int i = 0; i < m_nCount; ++i) {
        for (int j = i + 1; j < m_nCount; ++j) {
            if (!IsNear(*m_apBody[i], *m_apBody[j])) {
                continue;
            }
            if (const std::optional<SPenetration> contact = FindDeepest(*m_apBody[i], *m_apBody[j])) {
                Resolve(*contact);
            }
        }
    }
    for (SHitBody* body : std::span(m_apBody).first(m_nCount)) {
        body->Move(body->car.vPush);
        body->Finish();
    }
}

bool CHitDriver::IsNear(const SHitBody& a, const SHitBody& b) {
    const Vec3 apart = a.vPosition - b.vPosition;
    const float reach = a.pShape->radius + b.pShape->radius;
    return std::abs(apart.y) <= kHeightCutOff && reach * reach > Dot(ToPlane(apart), ToPlane(apart));
}

// Tries the vertices of both bodies against the other and keeps the admissible push with the least
// depth; on a tie the first found stays. Depths of 6000 mm or more yield no contact.
std::optional<CHitDriver::SPenetration> CHitDriver::FindDeepest(SHitBody& a, SHitBody& b) {
    SPenetration best{.fDepth = kDepthLimit};
    for (int i = 0; i < a.outline.nVertexNum; ++i) {
        TestVertex(a, i, b, best);
    }
    for (int i = 0; i < b.outline.nVertexNum; ++i) {
        TestVertex(b, i, a, best);
    }
    return best.pIntruder != nullptr ? std::optional(best) : std::nullopt;
}

void CHitDriver::TestVertex(SHitBody& intruder, int vertex, SHitBody& host, SPenetration& best) {
    const Vec2 point = intruder.outline.aVertex[vertex];
    const SHitOutline& outline = host.outline;
    std::array<float, kMaxHitVertices> depths;
    for (int edge = 0; edge < outline.nVertexNum; ++edge) {
        depths[edge] = Cross(outline.aNext[edge], point - outline.aVertex[edge]);
        // The strict test also drops a vertex lying on an edge, so a stored push is longer than
        // zero and Resolve can normalize it.
        if (!(depths[edge] > 0.0f)) {
            return;
        }
    }
    for (int edge = 0; edge < outline.nVertexNum; ++edge) {
        // A push is only of use if this vertex is the last part of its body to come out.
        const Vec2 push = LeftOf(outline.aNext[edge]) * (-depths[edge] * kPushExcess);
        if (depths[edge] < best.fDepth && Dot(push, intruder.outline.aNext[vertex]) >= kAdmissibleSlack &&
            Dot(push, intruder.outline.aBack[vertex]) >= kAdmissibleSlack) {
            best = {&intruder, &host, point, push, depths[edge]};
        }
    }
}

void CHitDriver::Resolve(const SPenetration& contact) {
    SHitBody& intruder = *contact.pIntruder;
    SHitBody& host = *contact.pHost;
    NotePartner(intruder, host);
    NotePartner(host, intruder);
    intruder.car.vPush += ToSpace(contact.vPush * 0.5f);
    host.car.vPush -= ToSpace(contact.vPush * 0.5f);
    intruder.car.vPoint = ToSpace(contact.vVertex, intruder.vPosition.y);
    host.car.vPoint = intruder.car.vPoint;

    const Vec2 relative = intruder.vVelocity - host.vVelocity;
    // Cars already moving apart keep the push but get no impulse, which would here pull them back
    // together.
    if (Dot(relative, contact.vPush) > 0.0f) {
        return;
    }
    const Vec2 normal = Normalize(contact.vPush);
    const float intruderMass = intruder.pShape->fMass;
    const float hostMass = host.pShape->fMass;
    // Equal masses of 1500 kg closing at 1000 mm/s give 1020 / 3000 = 0.34, so each car changes by
    // 510 mm/s and they part at 20 mm/s. Each change is scaled by the other car's mass, which
    // keeps the total momentum.
    const float exchange = -Dot(relative, normal) * (1.0f + kRestitution) / (intruderMass + hostMass);
    intruder.car.vImpulse += ToSpace(normal * (exchange * hostMass));
    host.car.vImpulse -= ToSpace(normal * (exchange * intruderMass));

    const Vec2 tangent = LeftOf(normal);
    intruder.car.vSlide = ToSpace(tangent * Dot(tangent, relative));
    host.car.vSlide = -intruder.car.vSlide;
}

}  // namespace rk
