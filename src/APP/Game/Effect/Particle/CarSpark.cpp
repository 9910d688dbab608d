/*
 * Three kinds of spark share the pool scheme: an Emit call steps the whole pool, and Step moves a
 * living spark or starts one while some are pending. Streak sparks leave the contact and fly
 * straight, whereas crowd sparks are flashes carried along with it, and the ground kind also
 * drifts. The variant given to CarCrowdSparkManager::Setup fixes the kind, and Emit and
 * DrawByTexture rely on that choice for the meaning of direction, m_vel and m_offset. Emit has to
 * go on being called at a rate of 0, or living sparks would stop ageing.
 */
#include "APP/Game/Effect/Particle/CarSpark.h"

#include <algorithm>

#include "APP/Game/Scene/SceneManager.h"

namespace {

constexpr int kSparkTextureSlot = 12;
constexpr int kSparkRandomTop = 1024;
constexpr int kRandomTop = 256;
constexpr float kStreakHalfHeight = 0.75f;
constexpr float kSmallContact = 0.6f;
constexpr float kLargeFlash = 6.5f;

// A mask of 1023 needs a top of 1024 to cover its range. A mask of 100 gives just eight values
// between 0 and 100, in uneven steps.
float Masked(EffectRandom& random, int top, int mask) {
    return static_cast<float>(random.Next(0, top) & mask);
}

// Gives about 80 to 100 percent of the lifetime in whole frames: a lifetime of 20 with a draw of
// 64 is 18.56, cut to 18.
int CrowdLife(int lifetime, EffectRandom& random) {
    const float p = static_cast<float>(lifetime);
    return static_cast<int>(p * 0.8f + p * 0.2f * Masked(random, kRandomTop, 100) / 100.0f);
}

void RandomFlip(EffectBillboard& spark, EffectRandom& random) {
    const bool flip = (random.Next(0, kRandomTop) & 1) != 0;
    // An odd draw swaps the two v ends, which mirrors the texture so that neighbouring flashes
    // look less alike.
    spark.m_uv = {0.0f, flip ? 1.0f : 0.0f, 1.0f, flip ? 0.0f : 1.0f};
}

float Alpha(const EffectBillboard& spark) {
    return spark.m_lifeMax > 0 ? spark.m_life / static_cast<float>(spark.m_lifeMax) : 0.0f;
}

}  // namespace

void SetCrowdSparkFrame(EffectBillboard& spark) {
    const float a = Alpha(spark);
    spark.m_color.a = a;
    // An alpha of 0.5 gives frame 2, and frame 5 comes only once the life is used up. The clamp
    // matters there, because the last step can take m_life below 0 and the frame past the last
    // slot.
    const int frame = std::clamp(static_cast<int>((1.0f - a) * 5.0f), 0, 5);
    spark.m_texture = EffectTextures::Get(CarCrowdSparkManager::kFirstTextureSlot + frame);
}

int EffectCarSpark::Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime,
                         float dt, EffectRandom& random) {
    if (m_life > 0.0f) {
        // Kept from before the move, because Draw stretches the streak from m_prevPos to m_pos:
        // its length is the distance flown in one step.
        const qoVector3 previous = m_anchor;
        m_life -= dt;
        m_anchor = m_anchor + m_vel * dt;
        m_pos = m_anchor;
        m_prevPos = previous;
        m_color.a = Alpha(*this);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    // Removing this draw would shift the numbers that the later draws receive.
    random.Next(0, kSparkRandomTop);  // The first value is left unused.
    const auto jitter = [&] { return Masked(random, kSparkRandomTop, 100) * 3.0f / 100.0f - 1.5f; };
    const float jx = jitter();
    const float jy = jitter();
    const float jz = jitter();
    m_anchor = source + qoVector3{jx, jy, jz};
    const qoVector3& d = direction.first;
    m_dir = Unit(d);
    const float o = std::clamp(Length3(d) / 500.0f, 0.4f, 1.5f);
    const float p = static_cast<float>(lifetime);
    // A harder push gives a longer life, but with o at most 1.5 it stays within the lifetime. For
    // a lifetime of 30, an o of 1 and a draw of 64, 12 + 7.68 is cut to 19.
    m_life =
        static_cast<float>(static_cast<int>(p * 0.4f + p * 0.4f * o * Masked(random, kSparkRandomTop, 100) / 100.0f));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    const float e1 = Masked(random, kSparkRandomTop, 1023);
    const float e2 = Masked(random, kSparkRandomTop, 1023);
    // With o at 1 and both draws at 512 the speed is 1.75 + 2 = 3.75. The vertical part is then
    // cut by lift, 0.2 to just under 0.7, which keeps the sparks low.
    const float speed = o * (e1 / 1024.0f * 0.5f + 1.5f) + e2 * 4.0f / 1024.0f;
    const float lift = Masked(random, kSparkRandomTop, 1023) * 0.5f / 1024.0f + 0.2f;
    m_vel = {m_dir.x * speed * 1.8f, speed * m_dir.y * lift * 1.8f, m_dir.z * speed * 1.8f};
    // The first move is made at birth, so the streak already has a length when first drawn; with
    // both ends on the same point its quad would be flat.
    m_prevPos = m_anchor;
    m_anchor = m_anchor + m_vel * dt;
    m_pos = m_anchor;
    m_color.a = 1.0f;
    m_angle = 0;
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(kSparkTextureSlot);
    }
    return kStepSpawned;
}

int EffectCarCrowdSpark::Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime,
                              float dt, EffectRandom& random) {
    const qoVector3& q = direction.first;
    const float length = Length3(q);
    if (m_life > 0.0f) {
        m_life -= dt;
        m_prevPos = m_pos - m_anchor + source;
        m_anchor = source;
        m_pos = m_anchor + m_offset;
        // Shrinks a large flash once the contact weakens. Emit passes a length of 0.5 for a
        // contact behind the car, so a size of 8 drops to 4 in one step and, now under 6.5, is
        // left alone afterwards.
        if (m_size > kLargeFlash && length < kSmallContact) {
            m_size *= length;
            m_sizeMax *= length;
        }
        SetCrowdSparkFrame(*this);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    m_anchor = source;
    m_dir = q;
    m_life = static_cast<float>(CrowdLife(lifetime, random));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    const float w = Masked(random, kRandomTop, 31) + 12.0f;
    // A stronger contact narrows the sideways scatter: a length of 1 gives a b of 1 and a spread
    // of 0.45, while 0.5 is held at a b of 0.6 and gives 0.53.
    const float b = std::clamp((length - 0.6f) * 2.5f, 0.6f, 1.5f);
    const float spread = 0.65f - 0.2f * b;
    const float sx = 16.0f - Masked(random, kRandomTop, 31);
    const float vy = Masked(random, kRandomTop, 15) * 0.5f + 10.0f;
    const float sz = 16.0f - Masked(random, kRandomTop, 31);
    // Step does not move the flash by this velocity. DrawByTexture takes its x and z as the
    // heading in which the quad is stretched.
    m_vel = {q.x * w + spread * sx, vy, w * q.z + spread * sz};
    const float c =
        length < kSmallContact ? Masked(random, kRandomTop, 31) / 12.0f - 1.5f : Masked(random, kRandomTop, 31) / 10.0f;
    m_offset = {0.0f, c, 0.0f};
    m_pos = m_anchor + m_offset;
    m_prevPos = m_pos;
    m_color.a = 1.0f;
    m_angle = 0;
    RandomFlip(*this, random);
    m_size = length * ((Masked(random, kRandomTop, 31) * 0.4f / 32.0f + 0.8f) * 8.6f);
    // The length counts twice here, as m_size already contains it: at 0.5 the stretch is half of
    // m_size, at 1 it equals it.
    m_sizeMax = length * m_size;
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(CarCrowdSparkManager::kFirstTextureSlot);
    }
    return kStepSpawned;
}

int EffectCarCrowdSpark_Ground::Step(const qoVector3& source, const BillboardDirection& direction, int pending,
                                     int lifetime, float dt, EffectRandom& random) {
    if (m_life > 0.0f) {
        m_life -= dt;
        m_prevPos = m_pos - m_anchor + source;
        m_anchor = source;
        // The velocity decays by step while e grows with age, so the flash runs out and then draws
        // back: at a dt of 1 the drift peaks about ten steps in, at some 0.35 of the starting
        // velocity.
        m_vel = m_vel * 0.9f;
        const float e = (static_cast<float>(m_lifeMax) - m_life) * 0.1f;
        m_pos = {m_anchor.x + e * m_vel.x, m_anchor.y + m_offset.y + e * (m_vel.y + m_dir.y), m_anchor.z + e * m_vel.z};
        if (m_size > kLargeFlash) {
            m_size *= 0.9f;
            m_sizeMax *= 0.9f;
        }
        SetCrowdSparkFrame(*this);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    const qoVector3& v = direction.first;
    const qoVector3& side = direction.second;
    m_anchor = source;
    m_dir = Unit(v);
    m_life = static_cast<float>(CrowdLife(lifetime, random));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    m_vel = v;
    // The length of side tells where the contact is: Emit passes a unit vector for one behind the
    // car and three times the side axis otherwise. The first case starts lower, from -1.5 to about
    // 0.7.
    const float c =
        Length3(side) < 1.2f ? Masked(random, kRandomTop, 31) / 14.0f - 1.5f : Masked(random, kRandomTop, 31) / 12.0f;
    const int n = 16 - random.Next(0, kRandomTop) % 32;
    // Keeps the sideways factor at least 5 from zero: 2 becomes 5, while 0 and -3 become -5.
    const int k = n > 0 ? std::max(n, 5) : std::min(n, -5);
    // Only y places the flash. The x and z parts are the heading that DrawByTexture reads for this
    // kind.
    m_offset = {side.x * static_cast<float>(k) * 0.8f + v.x, c, side.z * static_cast<float>(k) * 0.8f + v.z};
    m_pos = m_anchor + qoVector3{0.0f, c, 0.0f};
    m_prevPos = m_pos;
    m_color.a = 1.0f;
    RandomFlip(*this, random);
    m_size = (Masked(random, kRandomTop, 31) * 0.4f / 32.0f + 0.8f) * 6.0f;
    m_sizeMax = m_size;
    m_angle = 0;
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(CarCrowdSparkManager::kFirstTextureSlot);
    }
    return kStepSpawned;
}

void CarSparkManager::Setup(int /*argument*/) {
    if (BuildPool<EffectCarSpark>(kPoolSize, BillboardKind::kCarSpark)) {
        m_accumulator = 0.0f;
    }
}

void CarSparkManager::Emit(const qoVector3& push, const qoVector3& source, float rate) {
    if (!m_setup) {
        return;
    }
    m_count = 0;
    const float dt = Game::SceneManager::GetTimeScale();
    const int pending = Accumulate(m_accumulator, dt * rate * 6.0f);
    StepGroup(0, kPoolSize, source, {-push, {}}, pending, dt);
}

void CarSparkManager::Draw(QuadSink& sink) {
    if (!m_setup) {
        return;
    }
    const qoVector3 h{0.0f, kStreakHalfHeight, 0.0f};
    int written = 0;
    for (const std::unique_ptr<EffectBillboard>& spark : m_billboards) {
        if (!spark || !spark->IsAlive()) {
            continue;
        }
        const std::span<EffectVertex> quad = sink.Next();
        if (quad.empty()) {
            return;
        }
        // The quad stands upright along the world's y axis and is not turned to the camera.
        const std::array<qoVector3, 4> corners = {spark->m_prevPos - h, spark->m_prevPos + h, spark->m_pos + h,
                                                  spark->m_pos - h};
        const std::array<std::array<float, 2>, 4> uvs = {{{spark->m_uv[0], spark->m_uv[1]},
                                                          {spark->m_uv[0], spark->m_uv[3]},
                                                          {spark->m_uv[2], spark->m_uv[3]},
                                                          {spark->m_uv[2], spark->m_uv[1]}}};
        for (std::size_t i = 0; i < 4; ++i) {
            quad[i].position = corners[i];
            quad[i].u = uvs[i][0];
            quad[i].v = uvs[i][1];
            quad[i].color = {255.0f, 255.0f, 255.0f, spark->m_color.a * 255.0f};
        }
        if (++written >= kQuadCap) {
            return;
        }
    }
}

void CarCrowdSparkManager::Setup(int variant) {
    // A second call keeps the first variant, because the sparks in the pool are already of that
    // kind and a changed m_niVariant alone would no longer match them.
    if (m_setup) {
        return;
    }
    m_niVariant = variant;
    if (variant == kGroundVariant) {
        BuildPool<EffectCarCrowdSpark_Ground>(kPoolSize, BillboardKind::kCarCrowdSparkGround);
    } else {
        BuildPool<EffectCarCrowdSpark>(kPoolSize, BillboardKind::kCarCrowdSpark);
    }
    m_accumulator = 0.0f;
}

void CarCrowdSparkManager::Emit(const qoVector3& direction, const qoVector3& source, float rate,
                                const qoMatrix& carMatrix, float speedWeight) {
    if (!m_setup) {
        return;
    }
    m_count = 0;
    const float dt = Game::SceneManager::GetTimeScale();
    const qoVector3 side = carMatrix.Row(0);
    const qoVector3 forward = carMatrix.Row(2);
    // The contact's distance ahead of the car's position along its forward axis; below -0.1 it
    // counts as behind.
    const float f = Dot3(forward, source - carMatrix.Row(3));
    const bool behind = f < -0.1f;
    const float weight = speedWeight * 0.4f + 0.6f;
    BillboardDirection spawn;
    if (m_niVariant == kGroundVariant) {
        const qoVector3 sideAxis = behind ? Unit(side) : side * 3.0f;
        const float g = behind ? 18.0f : 75.0f;
        const float r = static_cast<float>(m_random.Next(0, kRandomTop) & 31);
        // Flashes started by one call share r. With a speedWeight of 0.5 the weight is 0.8, so an
        // r of 10 gives a speed of 68 against direction, or 22.4 for a contact behind.
        spawn = {Unit(direction) * (-(r + g) * weight), sideAxis};
    } else {
        // The length is the strength that EffectCarCrowdSpark::Step reads: 0.5 behind, otherwise
        // 0.6 to 1.0 for a speedWeight of 0 to 1.
        spawn = {Unit(direction) * (behind ? -0.5f : -weight), {}};
    }
    const int pending = Accumulate(m_accumulator, dt * rate * 2.0f);
    StepGroup(0, kPoolSize, source, spawn, pending, dt);
}

void CarCrowdSparkManager::DrawByTexture(QuadSink& sink, std::int32_t texture) {
    if (!m_setup) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    const bool ground = m_niVariant == kGroundVariant;
    int written = 0;
    for (const std::unique_ptr<EffectBillboard>& spark : m_billboards) {
        if (!spark || !spark->IsAlive() || (texture != -1 && spark->m_texture != texture)) {
            continue;
        }
        const qoMatrix m = RotateZ(camera, spark->m_angle);
        const float e = spark->m_size * 0.5f;
        const qoVector3 right = m.Row(0) * e;
        const qoVector3 up = m.Row(1) * e;
        const qoVector3 motion = ground ? qoVector3{spark->m_offset.x, 0.0f, spark->m_offset.z}
                                        : qoVector3{spark->m_vel.x, 0.0f, spark->m_vel.z};
        const qoVector3 h = Unit(motion);
        // The quad reaches ten times as far ahead as back: an m_sizeMax of 8 gives 16 ahead of the
        // centre and 1.6 behind it, so the flash seems to shoot out of the contact.
        const qoVector3 ahead = h * (2.0f * spark->m_sizeMax);
        const qoVector3 behindPart = h * (0.2f * spark->m_sizeMax);
        const qoVector3 x = ground ? right : up;
        const qoVector3& centre = spark->m_prevPos;
        const std::span<EffectVertex> quad = sink.Next();
        if (quad.empty()) {
            return;
        }
        const std::array<qoVector3, 4> corners = {centre + x + ahead, centre - x + ahead, centre - x - behindPart,
                                                  centre + x - behindPart};
        const std::array<std::array<float, 2>, 4> uvs = {{{spark->m_uv[0], spark->m_uv[1]},
                                                          {spark->m_uv[0], spark->m_uv[3]},
                                                          {spark->m_uv[2], spark->m_uv[3]},
                                                          {spark->m_uv[2], spark->m_uv[1]}}};
        for (std::size_t i = 0; i < 4; ++i) {
            quad[i].position = corners[i];
            quad[i].u = uvs[i][0];
            quad[i].v = uvs[i][1];
            quad[i].color = {255.0f, 255.0f, 255.0f, spark->m_color.a * 255.0f};
        }
        if (++written >= kQuadCap) {
            return;
        }
    }
}
