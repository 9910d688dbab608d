// Two small effects that belong to no car: the glow sprites of the street lamps near the camera at night, and the
// marker line between the two course points of the current (or the last) section while a race runs. The car effect
// work fills them once a frame and draws them. Main thread only.
#pragma once

#include <array>

#include "APP/Game/Effect/Particle/EffectDraw.h"

struct LampGlowEntry {
    qoVector3 position;
    qoVector3 unused;
    qoVector3 color;  ///< 0 to 1.
    float distance = 0.0f;
};

class LampGlowPool {
public:
    static constexpr int kCapacity = 32;
    static constexpr float kFree = 1000.0f;
    static constexpr int kTextureSlot = 7;

    LampGlowPool();

    void Clear();
    /// False when all are in use.
    bool Add(const LampGlowEntry& entry);
    /// One quad a lamp that is near enough, turned with the camera's roll.
    void Draw(const qoMatrix& view, QuadSink& sink) const;

    int CountUsed() const;

private:
    std::array<LampGlowEntry, kCapacity> m_entries{};
    std::array<float, kCapacity> m_states{};  ///< kFree, or the entry's distance.
};

class CourseGateMarker {
public:
    static constexpr int kMaxSteps = 8;
    static constexpr int kPulsingTextureSlot = 44;
    static constexpr int kSteadyTextureSlot = 45;

    enum Kind : int {
        kCurrentSection = 0,
        kLastSection = 1,
    };

    void Clear();
    void Step(float timeScale);
    /// Refused when the first point lies more than 3000 from the camera.
    bool Offer(const qoVector3& camera, const qoVector3& first, const qoVector3& second, int kind);
    void DrawPulsingRow(const qoMatrix& cameraWorld, QuadSink& sink) const;
    void DrawSteadyRow(const qoMatrix& cameraWorld, QuadSink& sink) const;
    int GetTextureOffset() const { return m_kind == kLastSection ? 2 : 0; }
    bool IsVisible() const { return m_visible != 0; }

private:
    void DrawRow(const qoMatrix& cameraWorld, QuadSink& sink, bool pulsing) const;

    float m_timer = 0.0f;
    int m_visible = 0;
    qoVector3 m_camera;
    qoVector3 m_first;
    qoVector3 m_second;
    int m_kind = kCurrentSection;
};

/// A sprite centred on a point, facing the camera along the matrix's x and y rows.
void WriteSprite(QuadSink& sink, const qoMatrix& axes, const qoVector3& centre, float size, const qoColor& color);
