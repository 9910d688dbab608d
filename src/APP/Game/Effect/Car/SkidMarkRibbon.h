// The strip that a slipping wheel lays on the road behind it. Each car effect owns four, one a wheel. A gap between
// marks is part of the same strip, faded out and in again. Main thread only.
#pragma once

#include <vector>

#include "APP/Game/Effect/Particle/EffectDraw.h"

class SkidMarkRibbon {
public:
    static constexpr int kNodeLimit = 256;
    static constexpr int kTextureSlot = 35;

    struct Node {
        qoVector3 position;
        float u = 0.0f;
        float v = 0.0f;
        float alpha = 0.0f;  ///< 0 to 1.
    };

    SkidMarkRibbon() { m_nodes.reserve(kNodeLimit); }

    /// Empties the strip.
    void Setup(float width, float groundOffset);
    /// Once a frame with the wheel's matrix and its slip.
    void Feed(const qoMatrix& wheel, float slip);
    void AddSample(const qoVector3& edge1, const qoVector3& edge2, float slip);
    void Draw() const;

    const std::vector<Node>& GetNodes() const { return m_nodes; }
    float GetWidth() const { return m_width; }
    float GetGroundOffset() const { return m_groundOffset; }

private:
    void Append(const qoVector3& position, float uv, float alpha);

    /// Oldest first. Its room is taken once, for the most nodes: a race lays marks without allocating.
    std::vector<Node> m_nodes;
    qoVector3 m_lastEdge2;
    qoVector3 m_lastEdge1;
    float m_width = 2.0f;
    float m_groundOffset = 1.0f;  ///< Below the wheel's centre.
    int m_niNodeLimit = kNodeLimit;
    bool m_bLifted = false;  ///< The last sample ended the strip.
};
