/*
 * Flame puffs live in one fixed pool, with a quarter of the slots for each muffler. Setup must
 * build the pool first, since the emit and draw methods return at once without it. Emit looks up
 * the muffler positions for EmitAt, which turns the throttle value into puffs due and steps each
 * group. Step ages a living puff or starts one in a free slot, so the emit call is also needed
 * while the value is 0, or flames already lit would freeze. Drawing changes no puff.
 */
#include "APP/Game/Effect/Particle/AfterFire.h"

#include <algorithm>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Scene/SceneManager.h"

namespace {

constexpr float kBurstValue = 0.4f;  ///< The last frame of a released throttle fires at this rate.
constexpr float kOffValue = 0.01f;
constexpr float kPuffsPerFrame = 6.0f;
constexpr float kReachSingle = 3.6f;
constexpr float kReachTwin = 6.4f;
constexpr float kReachOther = 3.0f;
constexpr float kHalfExtent = 0.25f;

// A mask of 15 gives 0 to 15, but 100 is not a range: its bits let through only 0, 4, 32, 36, 64,
// 68, 96 and 100.
float Masked(EffectRandom& random, int mask) {
    return static_cast<float>(random.Next(0, 256) & mask);
}

}  // namespace

int EffectAfterFire::Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime,
                          float dt, EffectRandom& random) {
    if (m_life > 0.0f) {
        m_life -= dt;
        // The offset from the old anchor has to be taken before the anchor moves, so that
        // m_prevPos is the last place carried along with the muffler.
        m_prevPos = m_pos - m_anchor + source;
        m_anchor = source;
        const float age = (static_cast<float>(m_lifeMax) - m_life) * 0.04f;
        const float reach = 7.0f * Length3(m_dir);
        if (m_vel.x > m_dir.x * reach) {
            m_vel.x *= 0.9f;
        }
        if (m_vel.z > m_dir.z * reach) {
            m_vel.z *= 0.9f;
        }
        m_vel.y *= 0.9f;
        m_pos = m_anchor + m_offset + qoVector3{m_vel.x, m_vel.y + m_dir.y, m_vel.z} * age;
        // m_growth is negative, so the puff shrinks in the first half of its life and swells in
        // the second: at a dt of 1 it loses 0.015 a step, then gains 0.018.
        if (m_life > static_cast<float>(m_lifeMax) / 2.0f) {
            m_size += dt * m_growth;
        } else {
            m_size += -1.2f * dt * m_growth;
        }
        const float a = m_lifeMax > 0 ? m_life / static_cast<float>(m_lifeMax) : 0.0f;
        m_color.a = a;
        m_color.r = std::clamp(a * a, 0.3f, 1.0f);
        m_color.g = m_color.r;
        // Life left picks the flame frame: an a of 1 gives 0 and 0.5 gives 4. The last step can
        // take m_life below 0, and the clamp then holds the frame at 8, the last of the nine
        // slots.
        const int frame = std::clamp(static_cast<int>((1.0f - a) * 8.0f), 0, 8);
        m_texture = EffectTextures::Get(AfterFireManager::kFirstTextureSlot + frame);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    const qoVector3& d = direction.first;
    m_anchor = source;
    m_dir = Unit(d);
    const float length = Length3(d);
    m_life = static_cast<float>(lifetime);
    m_lifeMax = static_cast<std::uint32_t>(lifetime);
    const float r1 = Masked(random, 15);
    const float r2 = Masked(random, 15);
    const float r3 = Masked(random, 15);
    const float r4 = Masked(random, 100);
    const float r5 = Masked(random, 100);
    m_vel = {m_dir.x * 11.25f + (7.5f - r1) * 0.7f, m_dir.y + (7.5f - r2), m_dir.z * 11.25f + (7.5f - r3) * 0.7f};
    m_growth = -0.015f;
    m_offset = {};
    m_pos = source;
    m_prevPos = source;
    m_color = {1.0f, 1.0f, 1.0f, 1.0f};
    // The length of the direction acts on the size alone, since m_dir is normalised: a length of
    // 3.6 gives a size of 2.88 to 4.32.
    m_size = length * (0.8f + r4 * 0.4f / 100.0f);
    m_angle = static_cast<std::int32_t>(r5 * 65536.0f / 100.0f);
    m_texture = EffectTextures::Get(AfterFireManager::kFirstTextureSlot);
    return kStepSpawned;
}

AfterFireManager::~AfterFireManager() {
    Release();
    m_carId = -1;
    m_afterFireFlag = 0;
    m_bLastAboveBurst = false;
}

void AfterFireManager::Setup(int carId) {
    if (!BuildPool<EffectAfterFire>(kPoolSize, BillboardKind::kAfterFire)) {
        return;
    }
    m_accumulators.fill(0.0f);
    m_afterFireFlag = 0;
    m_bLastAboveBurst = false;
    m_aeroPart = 0;
    m_carId = carId;
}

void AfterFireManager::Emit(const qoVector3& exhaust, const qoMatrix& carMatrix, float value) {
    if (!m_setup) {
        return;
    }
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return;
    }
    CarMufflerRecord mufflers;
    cars->GetCarMuffler(mufflers, m_carId, m_aeroPart, m_afterFireFlag > 0);
    EmitAt(exhaust, carMatrix, value, mufflers);
}

void AfterFireManager::EmitAt(const qoVector3& exhaust, const qoMatrix& carMatrix, float value,
                              const CarMufflerRecord& mufflers) {
    if (!m_setup) {
        return;
    }
    m_count = 0;
    const float dt = Game::SceneManager::GetTimeScale();
    float rate = value;
    // A throttle let go from above 0.4 fires for one more call: 0.8 followed by 0 gives a rate of
    // 0.4, which adds 2.4 puffs at a dt of 1. A second 0 finds the flag cleared and adds none.
    if (m_bLastAboveBurst && value < kOffValue) {
        rate = kBurstValue;
    }
    const float reach = m_afterFireFlag == 0 ? kReachSingle : m_afterFireFlag == 1 ? kReachTwin : kReachOther;
    const BillboardDirection direction{exhaust * reach, {}};
    for (int i = 0; i < kMufflerCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const qoVector3 world = TransformPoint(carMatrix, mufflers.position[at]);
        // A missing muffler adds no puffs, but its group is still stepped so that puffs alive
        // there can burn out.
        const float mufflerRate = mufflers.isPresent[at] ? rate : 0.0f;
        const int pending = Accumulate(m_accumulators[at], dt * mufflerRate * kPuffsPerFrame);
        StepGroup(i * kGroupSize, kGroupSize, world, direction, pending, dt);
    }
    m_bLastAboveBurst = value > kBurstValue;
}

void AfterFireManager::DrawByTexture(QuadSink& sink, std::int32_t texture) {
    if (!m_setup) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    int written = 0;
    for (const std::unique_ptr<EffectBillboard>& billboard : m_billboards) {
        if (!billboard || !billboard->IsAlive() || (texture != -1 && billboard->m_texture != texture)) {
            continue;
        }
        const qoMatrix m = RotateZ(camera, billboard->m_angle);
        const float h = billboard->m_size * kHalfExtent;
        const std::span<EffectVertex> quad = sink.Next();
        if (quad.empty()) {
            return;
        }
        WriteFacingQuad(quad, billboard->m_pos, m.Row(0) * h, m.Row(1) * h, billboard->m_uv,
                        ToByteScale(billboard->m_color));
        if (++written >= kQuadCap) {
            return;
        }
    }
}
