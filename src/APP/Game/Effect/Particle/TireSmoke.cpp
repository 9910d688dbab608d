/*
 * Keeps a fixed pool of smoke puffs for each manager, half for each of two emitters. Emit steps
 * the living puffs and lets dead ones start again as far as the emitter's amount allows. StepRule
 * does both jobs for one puff and reports which it did, so that Emit can count. DrawSmoke then
 * reads the positions, sizes and colours that the last Emit left. Emit and DrawSmoke return at
 * once until the manager is set up.
 */
#include "APP/Game/Effect/Particle/TireSmoke.h"

#include <algorithm>

#include "APP/Game/Scene/SceneManager.h"

namespace {

constexpr int kRandomTop = 256;
constexpr int kTextureSlot = 16;
constexpr float kSlowSpeed = 7250.0f;  ///< Speeds in the race library's units.
constexpr float kFastSpeed = 14500.0f;
constexpr float kTopSpeed = 29000.0f;
constexpr float kNearSource = 2.0f;
constexpr float kMovedSource = 3.2f;
constexpr float kFadeNear = 40.0f;
constexpr float kFadeFar = 60.0f;

float Masked(EffectRandom& random, int mask) {
    // The mask picks bits, not a range: 31 gives 0 to 31, but 100 keeps only the bits 64, 32 and
    // 4, so it gives one of 0, 4, 32, 36, 64, 68, 96 and 100.
    return static_cast<float>(random.Next(0, kRandomTop) & mask);
}

/// How far a puff may lie from its source.
float Reach(bool burst, float speed) {
    if (burst) {
        return 23.0f + std::clamp((speed - kSlowSpeed) / kSlowSpeed * 13.5f, 0.0f, 17.0f);
    }
    return speed < kFastSpeed ? 20.0f : 30.0f;
}

}  // namespace

int EffectTireSmoke::Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime,
                          float dt, EffectRandom& random) {
    return StepRule(false, source, direction.first, pending, lifetime, dt, random);
}

int EffectTireSmoke::StepRule(bool burst, const qoVector3& source, const qoVector3& velocity, int pending, int lifetime,
                              float dt, EffectRandom& random) {
    const float speed = Length3(velocity);
    // A living puff is only moved and a dead one only started, so one call never does both. A puff
    // beyond its reach dies here and answers idle; it can start again in a later call.
    if (m_life > 0.0f) {
        m_life -= dt;
        if (Length3(m_anchor - source) > Reach(burst, speed)) {
            m_life = -1.0f;
            return kStepIdle;
        }
        m_size = std::min(m_size * m_growth, m_sizeMax);
        m_growth += 0.01f;
        m_pos.y += 0.05f;
        m_color.a = m_lifeMax > 0 ? m_alphaBase * m_life / static_cast<float>(m_lifeMax) : 0.0f;
        m_angle = AdvanceAngle(m_angle, m_spin);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    Spawn(burst, source, velocity, pending, lifetime, random);
    return m_life > 0.0f ? kStepSpawned : kStepIdle;
}

void EffectTireSmoke::Spawn(bool burst, const qoVector3& source, const qoVector3& velocity, int pending, int lifetime,
                            EffectRandom& random) {
    const float speed = Length3(velocity);
    const float a = static_cast<float>(pending);
    // h places the puff between the source (0) and the last source (1): 0.5 for a pending of 2,
    // 0.75 for 4. A pending of 1 gives 0, lifted to 0.01. StepRule has already turned away 0,
    // which would divide by zero.
    const float h = std::clamp(1.0f - 1.0f / a, 0.01f, burst ? 0.9f : 0.99f);
    if (pending == 1) {
        m_anchor = source;
    } else {
        const qoVector3 d = m_lastSource - source;
        if (Length3(d) > kMovedSource) {
            const float jx = (16.0f - Masked(random, 31)) / 32.0f;
            const float jz = (16.0f - Masked(random, 31)) / 32.0f;
            m_anchor = source + d * h + qoVector3{jx, h, jz};
        } else {
            // A slow source: the puff starts round the source, never at the place of its last life.
            const float jx = (16.0f - Masked(random, 31)) / 16.0f;
            const float jy = Masked(random, 31) / 32.0f;
            const float jz = (16.0f - Masked(random, 31)) / 16.0f;
            m_anchor = source + qoVector3{jx, jy, jz};
        }
    }
    m_anchor.y -= 3.0f;
    const float reach = Reach(burst, speed);
    if (Length3(m_anchor - source) > reach) {
        // A refused puff stays dead, so StepRule answers idle and Emit does not count it off. A
        // burst pulls the puff in to 45 percent of its distance instead: 40 away becomes 18.
        if (!burst) {
            m_life = -1.0f;
            return;
        }
        m_anchor = source * 0.55f + m_anchor * 0.45f;
    }
    m_dir = velocity;
    const float b = static_cast<float>(lifetime);
    // Slow cars leave longer-lived smoke. A lifetime of 20 becomes 60 at rest (50 in a burst), 40
    // at speed 14500, 20 at 29000 and 19 above that, where the fraction is cut. A result of 0
    // means no puff, which StepRule tests.
    const float c = std::clamp(b * (kTopSpeed - speed) / kFastSpeed, -0.9f, burst ? 1.5f * b : 2.0f * b);
    m_life = static_cast<float>(static_cast<int>(b + c));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    const float ox = (8.0f - Masked(random, 15)) / 10.0f;
    const float oz = (8.0f - Masked(random, 15)) / 10.0f;
    m_pos = {m_anchor.x + ox, m_anchor.y, m_anchor.z + oz};
    m_prevPos = m_pos;
    m_growth = 1.05f;
    const int k = random.Next(0, kRandomTop) % 80;
    // k runs from 0 to 79, and the spin keeps away from zero: -546 to -327.6 for k up to 40,
    // 333.06 to 540.54 above it.
    m_spin = k <= 40 ? (static_cast<float>(k) * 546.0f - 54600.0f) * 0.01f
                     : (static_cast<float>(k) * 546.0f + 10920.0f) * 0.01f;
    float l = 0.0f;
    // The alpha loss is 0.125 at speed 29000, jumps to 0.25 just above it and stops at 0.3 from
    // 34800. A burst loses 0.15 at any speed above 29000, because l is then over 5.
    if (speed > kTopSpeed) {
        l = 2.0f * speed / 11600.0f;
        if (l <= (burst ? 3.0f : 6.0f)) {
            l *= 0.05f;
        } else {
            l = burst ? 0.15f : 0.3f;
        }
    } else {
        l = speed / 11600.0f * 0.05f;
    }
    m_alphaBase = 0.6f - h * 0.05f - l;
    m_color.a = m_alphaBase;
    // The start size is 14.4 to 21.6 plus up to 13.86 for a slow car, and the cap is drawn
    // separately from 28.8 to 43.2. A start above the cap is cut to it in the first moving step.
    m_size = std::clamp((kTopSpeed - speed) / kTopSpeed * 14.0f * h, 0.0f, 16.0f) +
             (0.8f + Masked(random, 100) * 0.4f / 100.0f) * 18.0f;
    m_sizeMax = (0.8f + Masked(random, 100) * 0.4f / 100.0f) * 36.0f;
    m_angle = static_cast<std::int32_t>(Masked(random, 100) * 65536.0f / 100.0f);
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(kTextureSlot);
    }
}

void clTireSmokeManager::Setup(int slot) {
    if (m_setup) {
        return;
    }
    BuildPool<EffectTireSmoke>(slot == 0 ? kPlayerPoolSize : kRivalPoolSize, BillboardKind::kTireSmoke);
    m_mode = slot;
    m_accumulators.fill(0.0f);
    m_previousSources.fill({});
    m_bShadow = false;
    m_bBurst = false;
}

void clTireSmokeManager::Emit(const qoVector3& velocity, const std::array<qoVector3, 4>& positions,
                              const std::array<float, 4>& amounts, bool shadow) {
    if (!m_setup) {
        return;
    }
    m_bShadow = shadow;
    m_count = 0;
    const float dt = Game::SceneManager::GetTimeScale();
    const qoVector3 d = Unit(velocity) * 3.0f;
    const int group = GroupSize();
    for (int i = 0; i < kEmitterCount; ++i) {
        const std::size_t w = static_cast<std::size_t>(2 + i);
        const qoVector3 source = positions[w] + qoVector3{0.0f, 3.5f, 0.0f} - d;
        float amount = amounts[w] * 2.0f * dt;
        if (Length3(source - m_previousSources[static_cast<std::size_t>(i)]) < kNearSource) {
            amount *= 0.5f;
        }
        int n = Accumulate(m_accumulators[static_cast<std::size_t>(i)], amount);
        const int frameCount = n;
        // The loop goes on after n reaches 0, because living puffs still need their step. With 112
        // puffs, emitter 0 owns 0 to 55 and emitter 1 owns 56 to 111.
        for (int j = i * group; j < (i + 1) * group; ++j) {
            EffectBillboard* const billboard = m_billboards[static_cast<std::size_t>(j)].get();
            if (billboard == nullptr) {
                continue;
            }
            billboard->SetSmokeTint(shadow, nullptr);
            // While two or more are left to start, each puff is told the full number of this call;
            // the last gets 1 and so starts at the source. With 4 to start, the values are 4, 4, 4
            // and 1.
            const int pending = n < 2 ? n : frameCount;
            auto& puff = static_cast<EffectTireSmoke&>(*billboard);
            const int result = m_bBurst ? puff.StepRule(true, source, velocity, pending,
                                                        GetKindLifetime(BillboardKind::kTireSmoke), dt, m_random)
                                        : puff.Update(source, {velocity, {}}, pending, dt, m_random);
            if (m_bBurst) {
                puff.m_lastSource = source;
            }
            if (result == kStepSpawned) {
                --n;
                ++m_count;
            } else if (result == kStepMoved) {
                ++m_count;
            }
        }
        m_previousSources[static_cast<std::size_t>(i)] = source;
    }
}

void clTireSmokeManager::DrawSmoke(QuadSink& sink, int slot) {
    if (!m_setup) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    const qoVector3 eye = camera.Row(3);
    const int cap = GetPoolSize();
    int written = 0;
    for (const std::unique_ptr<EffectBillboard>& puff : m_billboards) {
        if (!puff || !puff->IsAlive()) {
            continue;
        }
        const qoMatrix m = RotateZ(camera, puff->m_angle);
        float e = puff->m_size * 0.25f;
        qoVector3 centre = puff->m_pos + m.Row(2) * e;
        centre.y += 0.6f * e;
        float fade = 1.0f;
        if (slot != 0 && !m_bBurst) {
            const float distance = Length3(centre - eye);
            if (distance < kFadeFar) {
                // Smoke near the camera shrinks and thins together: at distance 50 both are
                // halved, and at 40 or less the puff is passed over before a quad is taken from
                // the sink.
                fade = (distance - kFadeNear) / (kFadeFar - kFadeNear);
                if (fade <= 0.0f) {
                    continue;
                }
                e *= fade;
            }
        }
        const std::span<EffectVertex> quad = sink.Next();
        if (quad.empty()) {
            return;
        }
        qoColor color = ToByteScale(puff->m_color);
        color.a *= fade;
        WriteFacingQuad(quad, centre, m.Row(0) * e, m.Row(1) * e, puff->m_uv, color);
        if (++written >= cap) {
            return;
        }
    }
}

void clWheelSmokeManager::Setup(int /*argument*/) {
    BuildPool<EffectTireSmokeWheel>(kPoolSize, BillboardKind::kTireSmokeWheel);
}
