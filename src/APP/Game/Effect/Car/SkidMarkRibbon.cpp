/*
 * Turns a wheel's path into a strip of paired edge nodes and draws it as one batch. Feed derives
 * two edge points from the wheel's matrix, AddSample decides whether they are worth keeping, and
 * Append stores them in a bounded list that Draw copies into vertices. The last stored edge and
 * the lifted state carry over between samples, so a new strip needs Setup first.
 */
#include "APP/Game/Effect/Car/SkidMarkRibbon.h"

#include <algorithm>
#include <array>

namespace {

constexpr float kStep = 2.0f;  ///< The strip grows in steps longer than this.
constexpr float kMarkSlip = 0.01f;

}  // namespace

void SkidMarkRibbon::Setup(float width, float groundOffset) {
    m_width = width;
    m_groundOffset = groundOffset;
    m_nodes.clear();
    m_lastEdge1 = {};
    m_lastEdge2 = {};
    m_bLifted = false;
}

void SkidMarkRibbon::Feed(const qoMatrix& wheel, float slip) {
    qoVector3 p = wheel.Row(3);
    p.y -= m_groundOffset;
    const qoVector3 d = wheel.Row(0) * -m_width;
    AddSample(p - d * 0.5f, p + d * 0.5f, slip);
}

void SkidMarkRibbon::AddSample(const qoVector3& edge1, const qoVector3& edge2, float slip) {
    float alpha = std::min(slip * 1.2f, 1.0f);
    // Only edge1 is measured, against the last stored pair. The test precedes the lift logic, so a
    // closing pair also waits until the wheel has moved on.
    if (Length3(edge1 - m_lastEdge1) <= kStep) {
        return;
    }
    if (slip > kMarkSlip) {
        if (m_bLifted) {
            alpha = 0.0f;  // The strip fades in from nothing.
            m_bLifted = false;
        }
    } else {
        if (m_bLifted) {
            return;
        }
        m_bLifted = true;  // A closing pair that fades the strip out.
    }
    Append(edge2, 1.0f, alpha);
    Append(edge1, 0.0f, alpha);
    m_lastEdge1 = edge1;
    m_lastEdge2 = edge2;
}

void SkidMarkRibbon::Append(const qoVector3& position, float uv, float alpha) {
    // One node leaves for each one added. Nodes come in pairs and the limit is even, so the oldest
    // pair goes whole.
    if (static_cast<int>(m_nodes.size()) >= m_niNodeLimit) {
        m_nodes.erase(m_nodes.begin());
    }
    m_nodes.push_back({position, uv, uv, alpha});
}

void SkidMarkRibbon::Draw() const {
    const std::int32_t texture = EffectTextures::Get(kTextureSlot);
    if (m_nodes.size() <= 2 || texture == -1) {
        return;
    }
    std::array<EffectVertex, kNodeLimit> vertices{};
    std::size_t count = 0;
    for (const Node& node : m_nodes) {
        if (count == vertices.size()) {
            break;
        }
        EffectVertex& vertex = vertices[count++];
        vertex.position = node.position;
        vertex.color = {255.0f, 255.0f, 255.0f, node.alpha * 255.0f};
        vertex.u = node.u;
        vertex.v = node.v;
    }
    DrawEffectBatch({.kind = 0, .flags = 0x521, .texture = texture},
                    std::span<const EffectVertex>(vertices.data(), count));
}
