/*
 * Builds camera-facing sprites for lamp glows and for a line of markers, writing them all through
 * WriteSprite into a sink. The pool is filled by Add and emptied by Clear, and its Draw derives
 * size and opacity from the distance stored with each entry. The marker has to be renewed: Step
 * hides it and moves the pulse on, a successful Offer shows it again, and the row methods then
 * draw it.
 */
#include "APP/Game/Effect/Car/CourseGlow.h"

#include <utility>

#include "engine/Math/Scalar.h"

namespace {

constexpr float kGlowReach = 1000.0f;
constexpr float kMarkerReach = 3000.0f;
constexpr float kMarkerLift = 10.0f;
constexpr float kTimerTurn = 60.0f;

}  // namespace

// The size is half the edge, multiplied by the length of the matrix rows. Without a free quad in
// the sink the sprite is dropped.
void WriteSprite(QuadSink& sink, const qoMatrix& axes, const qoVector3& centre, float size, const qoColor& color) {
    const std::span<EffectVertex> quad = sink.Next();
    if (quad.empty()) {
        return;
    }
    constexpr std::array<std::array<float, 2>, 4> kCorners = {{{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}};
    constexpr std::array<std::array<float, 2>, 4> kUv = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].position = centre + (axes.Row(0) * kCorners[i][0] + axes.Row(1) * kCorners[i][1]) * size;
        quad[i].u = kUv[i][0];
        quad[i].v = kUv[i][1];
        quad[i].color = color;
    }
}

LampGlowPool::LampGlowPool() {
    Clear();
    for (LampGlowEntry& entry : m_entries) {
        entry.color = {};
    }
}

void LampGlowPool::Clear() {
    // Only the states are reset; old entries stay in memory until Add overwrites them.
    m_states.fill(kFree);
}

bool LampGlowPool::Add(const LampGlowEntry& entry) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_states[i] == kFree) {
            m_entries[i] = entry;
            // The state holds the distance and also marks the slot as used, with kFree standing
            // for an empty one.
            m_states[i] = entry.distance;
            return true;
        }
    }
    return false;
}

int LampGlowPool::CountUsed() const {
    int used = 0;
    for (const float state : m_states) {
        used += state != kFree ? 1 : 0;
    }
    return used;
}

void LampGlowPool::Draw(const qoMatrix& view, QuadSink& sink) const {
    // The sprites turn with the camera's roll.
    const qoAngle roll = TruncateToInt(0.5 * 65536.0 * static_cast<double>(view.m[2][0]));
    // Inverting the view gives the camera's world matrix, whose rows serve as sprite axes and
    // whose row 3 is the eye.
    const qoMatrix m = RotateZ(Inverse(view), roll);
    const qoVector3 eye = m.Row(3);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const float d = m_states[i];
        if (d == kFree || d > kGlowReach) {
            continue;
        }
        const LampGlowEntry& entry = m_entries[i];
        const qoVector3 centre = entry.position + Unit(eye - entry.position) * 10.0f;
        // Grows as the lamp nears: 10 from distance 400 outwards, 40 at 100.
        const float size = 10.0f + (d < 400.0f ? (400.0f - d) * 0.1f : 0.0f);
        float alpha = 255.0f;
        if (d > 600.0f) {
            // A lamp at 800 keeps 60% of its opacity and one at 1000 a fifth. Very close lamps
            // fade too: at 50 the alpha is 127.5.
            alpha = 255.0f * (1.0f - (d - 600.0f) * 0.002f);
        } else if (d < 200.0f) {
            alpha = 255.0f * d * 0.01f;
        }
        WriteSprite(sink, m, centre, size,
                    {entry.color.x * 255.0f, entry.color.y * 255.0f, entry.color.z * 255.0f, alpha});
    }
}

void CourseGateMarker::Clear() {
    *this = CourseGateMarker();
}

void CourseGateMarker::Step(float timeScale) {
    m_timer += timeScale;
    if (m_timer >= kTimerTurn) {
        m_timer = 0.0f;
    }
    // Hidden until an Offer succeeds, so Step must come before the offers of a frame, not after
    // them.
    m_visible = 0;
}

// A refusal changes nothing, so an earlier accepted offer stands; a later accepted one replaces
// it.
bool CourseGateMarker::Offer(const qoVector3& camera, const qoVector3& first, const qoVector3& second, int kind) {
    if (Length3(first - camera) > kMarkerReach) {
        return false;
    }
    m_camera = camera;
    m_first = first + qoVector3{0.0f, kMarkerLift, 0.0f};
    m_second = second + qoVector3{0.0f, kMarkerLift, 0.0f};
    m_kind = kind;
    m_visible = 1;
    return true;
}

void CourseGateMarker::DrawPulsingRow(const qoMatrix& cameraWorld, QuadSink& sink) const {
    DrawRow(cameraWorld, sink, true);
}

void CourseGateMarker::DrawSteadyRow(const qoMatrix& cameraWorld, QuadSink& sink) const {
    DrawRow(cameraWorld, sink, false);
}

void CourseGateMarker::DrawRow(const qoMatrix& cameraWorld, QuadSink& sink, bool pulsing) const {
    if (m_visible == 0) {
        return;
    }
    const qoVector3 h = (m_second - m_first) * 0.5f;
    const qoVector3 mid = m_first + h;
    const float length = Length3(h);
    // Coinciding points have no direction, and the division below would be by zero.
    if (length <= 0.0f) {
        return;
    }
    // Scaled to 10 units along the line. Sprites start 10 either side of the middle and step
    // outwards by 20.
    const qoVector3 u = h * (10.0f / length);
    const float s = (qoMathSin(TruncateToInt(m_timer / kTimerTurn * 65536.0f)) + 1.0f) / 2.0f;
    float scaleA = pulsing ? s : 1.0f;
    float scaleB = pulsing ? 1.0f - s : 1.0f;
    const float size = pulsing ? 9.2f : 5.75f;
    // With a half length of 45, rest runs 35, 15, -5, which gives three pairs at 10, 30 and 50. At
    // exactly 30 the steady row draws two pairs and the pulsing row one, as their end tests
    // differ. Eight pairs is the limit, reaching 150 each way.
    float rest = length - 10.0f;
    qoVector3 a = mid + u;
    qoVector3 b = mid - u;
    for (int step = 0; step < kMaxSteps; ++step) {
        WriteSprite(sink, cameraWorld, a, size * scaleA, {255.0f, 255.0f, 255.0f, 255.0f});
        WriteSprite(sink, cameraWorld, b, size * scaleB, {255.0f, 255.0f, 255.0f, 255.0f});
        a = a + u * 2.0f;
        b = b - u * 2.0f;
        if (pulsing) {
            // Swapping each step makes neighbouring sprites pulse in opposite phase along the
            // whole line.
            std::swap(scaleA, scaleB);
        }
        rest -= 20.0f;
        if (pulsing ? rest <= 0.1f : rest < 0.0f) {
            break;
        }
    }
}
