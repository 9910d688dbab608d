/*
 * Two effects share one scheme: Emit steps fixed groups of the pool, Step ages a living billboard
 * or starts one when some are pending, and drawing only reads the result. Aura flecks start at
 * random in a box round the position in m_matrix, with m_value as each group's chance, and then
 * rise on their own. Mask puffs start near the first two wheels at the caller's rate and stay
 * where they were born. Setup must come first for both; the aura also needs its matrix, value and
 * centre before Emit, as these place and pace the flecks.
 */
#include "APP/Game/Effect/Particle/Aura.h"

#include <cmath>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr int kRandomTop = 256;
constexpr int kAuraTextureSlot = 2;
constexpr int kMaskTextureSlot = 11;
constexpr float kLevelValues[clCarAuraManager::kLevelCount] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
constexpr float kFadeEdge = 0.9f;
constexpr float kFadeStart = 0.1f;

float Masked(EffectRandom& random, int mask) {
    return static_cast<float>(random.Next(0, kRandomTop) & mask);
}

}  // namespace

// The result keeps away from 0, so a puff clearly turns one way or the other: k from 0 to 40 gives
// -546 to -327.6, and 41 to 79 gives about 333 to 540.5, roughly 1.8 to 3 degrees a frame. A
// negative random would give a negative k and leave these ranges.
float SmokeSpin(int random) {
    const int k = random % 80;
    return k <= 40 ? (static_cast<float>(k) * 546.0f - 54600.0f) * 0.01f
                   : (static_cast<float>(k) * 546.0f + 10920.0f) * 0.01f;
}

int EffectAura::Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
                     EffectRandom& random) {
    if (m_life > 0.0f) {
        m_life -= dt;
        // The move is not scaled by dt, which agrees with Emit passing a dt of 1. The source is
        // not read here, so a fleck stays behind in the world when the car moves on.
        m_pos = m_pos + m_dir;
        const float c = m_lifeMax > 0 ? m_life / static_cast<float>(m_lifeMax) : 0.0f;
        // Alpha rises over the first tenth of the life and falls over the last: a c of 0.95 and a
        // c of 0.05 both give 0.5.
        if (c >= kFadeEdge) {
            m_color.a = 1.0f - (c - kFadeEdge) / (1.0f - kFadeEdge);
        } else if (c <= kFadeStart) {
            m_color.a = c / kFadeStart;
        } else {
            m_color.a = 1.0f;
        }
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    const qoVector3& d012 = direction.first;
    const qoVector3& d345 = direction.second;
    const float p = static_cast<float>(lifetime);
    const int r1 = random.Next(1, kRandomTop);
    // One draw sets both rise and life, so faster flecks also live longer. With r1 at 128, a rise
    // of 0.08 becomes 0.1 and a lifetime of 60 becomes 75.
    m_dir = {d345.x, d345.y + static_cast<float>(r1) / 256.0f * d345.y * 0.5f, d345.z};
    m_life = p + static_cast<float>(static_cast<int>(static_cast<float>(r1) / 256.0f * p * 0.5f));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    const int r2 = random.Next(1, kRandomTop);
    qoVector3 offset;
    // The same number gives distance and side: an even draw goes to the negative side, so 128
    // means minus half of d012.x.
    offset.x = static_cast<float>(r2) / 256.0f * d012.x * (r2 % 2 == 0 ? -1.0f : 1.0f);
    offset.y = d012.y + static_cast<float>(r2) / 256.0f * d012.y * 8.0f;
    const int r3 = random.Next(1, kRandomTop);
    offset.z = static_cast<float>(r3) / 256.0f * d012.z * (r3 % 2 == 0 ? -1.0f : 1.0f);
    m_anchor = offset;
    m_pos = source + offset;
    m_prevPos = m_pos;
    m_color.a = 0.0f;
    m_size = 0.3f;
    // No rate of growth here: DrawAura takes m_growth as the half height and m_size as the half
    // width.
    m_growth = 0.3f;
    const double degrees = static_cast<double>(r3) / 256.0 * 180.0;
    m_angle = static_cast<std::int32_t>(std::round(degrees * 65536.0 / 360.0));
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(kAuraTextureSlot);
    }
    return kStepSpawned;
}

int EffectAuraMask::Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime,
                         float dt, EffectRandom& random) {
    if (m_life > 0.0f) {
        m_life -= dt;
        m_color.a = m_lifeMax > 0 ? 0.6f * m_life / static_cast<float>(m_lifeMax) : 0.0f;
        m_angle = AdvanceAngle(m_angle, m_spin);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    // After a jump of more than 10 units the puff is set back to fill the gap: a pending of 1, 2
    // or 3 puts it one third, two thirds or the whole way back to m_lastSource.
    if (Length3(source - m_lastSource) > 10.0f) {
        m_anchor = source + (m_lastSource - source) * (static_cast<float>(pending) / 3.0f);
    } else {
        m_anchor = source;
    }
    // Emit raised the source by 3.5, so without a jump the puff starts 0.5 above the wheel
    // position.
    m_anchor.y -= 3.0f;
    m_dir = direction.first;
    const float p = static_cast<float>(lifetime);
    // The life is about 80 to 100 percent of the lifetime, cut to a whole number so that m_lifeMax
    // equals it and the fade starts from a ratio of 1.
    m_life = static_cast<float>(static_cast<int>(p * 0.8f + p * 0.2f * Masked(random, 100) / 100.0f));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    const float ox = (8.0f - Masked(random, 15)) / 10.0f;
    const float oz = (8.0f - Masked(random, 15)) / 10.0f;
    m_pos = {m_anchor.x + ox, m_anchor.y, m_anchor.z + oz};
    m_spin = SmokeSpin(random.Next(0, kRandomTop));
    m_color.a = 0.6f;
    m_size = (0.8f + Masked(random, 100) * 0.4f / 100.0f) * 30.0f;
    m_angle = static_cast<std::int32_t>(Masked(random, 100) * 65536.0f / 100.0f);
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(kMaskTextureSlot);
    }
    return kStepSpawned;
}

void clCarAuraManager::Setup(int carId) {
    m_carID = carId;
    if (CarDispManager* const cars = CarDispManager::GetInstance()) {
        qoVector4 bound;
        if (cars->GetCarBodyBound(bound, carId)) {
            m_center = {bound.Xyz(), bound.w};
        } else {
            // The pool is still built after this. m_center keeps its former value until SetCenter
            // supplies one.
            Sys::Printf(Sys::kLogWarningD, "clCarAuraManager::Setup(). GetCarCenterPos() faild....m_carID[ %d ]\n",
                        carId);
        }
    }
    BuildPool<EffectAura>(kPoolSize, BillboardKind::kAura);
}

void clCarAuraManager::Reset() {
    m_carID = -1;
    m_color = {1.0f, 1.0f, 1.0f, 1.0f};
    m_value = 0.0f;
    m_valueLevel = 0;
    m_center = {};
    m_pRender = nullptr;
}

bool clCarAuraManager::SetValue(int level) {
    if (level < 0 || level >= kLevelCount) {
        return false;
    }
    m_valueLevel = level;
    m_value = kLevelValues[level];
    return true;
}

void clCarAuraManager::Emit() {
    if (!m_setup || !m_disp) {
        return;
    }
    m_count = 0;
    const qoVector3 source = m_matrix.Row(3);
    const float r = m_center.size;
    // The first vector is the reach of the spawn box, the second the velocity. A size of 24
    // spreads flecks up to 10 in x and 24 in z, along the world axes, since only the position of
    // m_matrix is used.
    const BillboardDirection direction{{10.0f * r / 24.0f, 0.0f, r}, {0.0f, 0.08f, 0.0f}};
    const int groupSize = kPoolSize / kGroupCount;
    for (int group = 0; group < kGroupCount; ++group) {
        const int n = m_random.Next(0, kRandomTop);
        // A group gets one fleck or none. At a value of 0.2 the draw n must be 205 or more; at 1.0
        // any draw passes.
        const int pending = static_cast<float>(n) / 256.0f >= 1.0f - m_value ? 1 : 0;
        StepGroup(group * groupSize, groupSize, source, direction, pending, 1.0f);
    }
}

void clCarAuraManager::DrawAura(QuadSink& sink, std::int32_t renderTexture) {
    if (!m_setup || !m_disp) {
        return;
    }
    if (renderTexture != -1 &&
        (m_pRender == nullptr || m_pRender->GetTexture() != static_cast<std::uint32_t>(renderTexture))) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    int written = 0;
    for (const std::unique_ptr<EffectBillboard>& fleck : m_billboards) {
        if (!fleck || !fleck->IsAlive()) {
            continue;
        }
        const std::span<EffectVertex> group = sink.Next();
        // Eight vertices are written below, so a shorter group would be overrun.
        if (group.size() < kVerticesPerFleck) {
            return;
        }
        const qoMatrix m = RotateZ(camera, fleck->m_angle);
        const qoVector3 right = m.Row(0) * fleck->m_size;
        const qoVector3 up = m.Row(1) * fleck->m_growth;
        const qoVector3& p = fleck->m_pos;
        const auto& uv = fleck->m_uv;
        const float halfU = (uv[0] + uv[2]) * 0.5f;
        // Two quads meet at the centre line, so its two corners appear in both. The texture lies
        // on its side: u runs along the height, from uv[2] at the bottom through halfU to uv[0] at
        // the top, and v runs across the width.
        const std::array<qoVector3, kVerticesPerFleck> corners = {
            p - right - up, p + right - up, p + right, p - right, p - right, p + right, p + right + up, p - right + up};
        const std::array<std::array<float, 2>, kVerticesPerFleck> uvs = {{{uv[2], uv[1]},
                                                                          {uv[2], uv[3]},
                                                                          {halfU, uv[3]},
                                                                          {halfU, uv[1]},
                                                                          {halfU, uv[1]},
                                                                          {halfU, uv[3]},
                                                                          {uv[0], uv[3]},
                                                                          {uv[0], uv[1]}}};
        const qoColor color{m_color.r * 255.0f * fleck->m_color.r, m_color.g * 255.0f * fleck->m_color.g,
                            m_color.b * 255.0f * fleck->m_color.b, m_color.a * fleck->m_color.a * 255.0f};
        for (std::size_t i = 0; i < kVerticesPerFleck; ++i) {
            group[i].position = corners[i];
            group[i].u = uvs[i][0];
            group[i].v = uvs[i][1];
            group[i].color = color;
        }
        if (++written >= kQuadCap) {
            return;
        }
    }
}

void clAuraMaskManager::Setup(int /*argument*/) {
    if (BuildPool<EffectAuraMask>(kPoolSize, BillboardKind::kAuraMask)) {
        m_accumulators.fill(0.0f);
    }
}

void clAuraMaskManager::Emit(const qoVector3& velocity, const std::array<qoVector3, 4>& wheels,
                             const std::array<float, 4>& values) {
    if (!m_setup) {
        return;
    }
    m_count = 0;
    const float dt = Game::SceneManager::GetTimeScale();
    const qoVector3 d = Unit(velocity);
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const qoVector3 source = wheels[at] + qoVector3{0.0f, 3.5f, 0.0f} - d * 4.0f;
        // Each wheel has its own accumulator and half of the pool. A value of 1 adds two puffs a
        // call at a dt of 1.
        const int pending = Accumulate(m_accumulators[at], values[at] * 2.0f * dt);
        StepGroup(i * kGroupSize, kGroupSize, source, {d, {}}, pending, dt);
    }
}

void clAuraMaskManager::Draw(QuadSink& sink) {
    if (!m_setup) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    int written = 0;
    for (const std::unique_ptr<EffectBillboard>& puff : m_billboards) {
        if (!puff || !puff->IsAlive()) {
            continue;
        }
        const std::span<EffectVertex> quad = sink.Next();
        if (quad.empty()) {
            return;
        }
        const qoMatrix m = RotateZ(camera, puff->m_angle);
        const float e = puff->m_size * 0.4f;
        qoVector3 centre = puff->m_pos + m.Row(2) * e;
        centre.y += e;
        const float lifeMax = static_cast<float>(puff->m_lifeMax);
        // The puff grows denser with age, from 127.5 at birth towards 255 at the end of its life.
        // The test avoids a division by zero.
        const float alpha = lifeMax > 0.0f ? (1.0f - puff->m_life / (2.0f * lifeMax)) * 255.0f : 0.0f;
        // The mask's program reads the colour on the 0 to 1 scale and the alpha on the 0 to 255 scale.
        WriteFacingQuad(quad, centre, m.Row(0) * e, m.Row(1) * e, puff->m_uv, {1.0f, 1.0f, 1.0f, alpha});
        if (++written >= kQuadCap) {
            return;
        }
    }
}
