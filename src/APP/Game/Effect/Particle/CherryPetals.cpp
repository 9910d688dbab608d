/*
 * Drives a fixed pool of falling petals in two modes, one around a tree's position and one near
 * the race camera. Emit turns strength and time scale into a whole number of new petals, then
 * walks the pool, where a live petal moves and a free one may spawn. DrawPetals collects the live
 * ones through Draw and submits them as one batch. Setup must come first, since Emit and both draw
 * calls do nothing without a pool.
 */
#include "APP/Game/Effect/Particle/CherryPetals.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/Scene/SceneManager.h"

namespace {

constexpr int kRandomTop = 256;
constexpr int kCameraRandomTop = 31;
constexpr int kTextureSlot = 32;
constexpr float kSpin = 273.06668f;
constexpr int kRaceScene = Game::kSceneRace;

/// A fresh value for each use, masked.
float Masked(EffectRandom& random, int top, int mask) {
    // The mask picks bits, not a range: 100 lets through only 0, 4, 32, 36, 64, 68, 96 and 100,
    // and with a top of 31 only 0 and 4.
    return static_cast<float>(random.Next(0, top) & mask);
}

void SetLook(EffectBillboard& petal, EffectRandom& random, int top, float scale) {
    petal.m_growth = 0.001f;
    petal.m_spin = kSpin;
    petal.m_color.a = 1.0f;
    petal.m_size = (0.8f + Masked(random, top, 100) * 0.4f / 100.0f) * scale;
    // The texture holds two petals side by side.
    const bool second = (random.Next(0, top) & 1) != 0;
    petal.m_uv = {second ? 0.5f : 0.0f, 0.0f, second ? 1.0f : 0.5f, 1.0f};
    petal.m_angle = static_cast<std::int32_t>(Masked(random, top, 63)) * 1024;
    if (petal.m_texture == -1) {
        petal.m_texture = EffectTextures::Get(kTextureSlot);
    }
}

// For a lifetime of 30 a tree petal gets 24 to 30 frames; a camera petal gets 24, as 24.24 is
// truncated.
int PetalLife(int lifetime, EffectRandom& random, int top) {
    const float p = static_cast<float>(lifetime);
    return static_cast<int>(p * 0.8f + p * 0.2f * Masked(random, top, 100) / 100.0f);
}

// Fades in a straight line with the remaining life: 6 of 24 frames gives 0.25. The test keeps a
// zero m_lifeMax out of the division.
float Alpha(const EffectBillboard& petal) {
    return petal.m_lifeMax > 0 ? petal.m_life / static_cast<float>(petal.m_lifeMax) : 0.0f;
}

}  // namespace

int EffectCherryPetals::StepTree(const qoVector3& source, const qoVector3& direction, int pending, int lifetime,
                                 float dt, EffectRandom& random) {
    if (m_life > 0.0f) {
        // Life runs on dt, while position, size and angle take one fixed step a call.
        m_life -= dt;
        m_anchor = source;
        m_vel.y += 0.05f;
        m_pos = m_pos + m_vel * 0.4f;
        m_size += m_growth;
        m_color.a = Alpha(*this);
        m_angle = AdvanceAngle(m_angle, m_spin);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    m_anchor = source;
    m_dir = direction;
    m_life = static_cast<float>(PetalLife(lifetime, random, kRandomTop));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    m_vel.y = (-Masked(random, kRandomTop, 15) - 20.0f) / 10.0f;
    // Gives 0.8 to 1.5, since the set bit 8 keeps the pull along the direction from vanishing. The
    // jitter below spans -1.5 to 1.6, so some petals still drift the other way.
    const float k = static_cast<float>((random.Next(0, kRandomTop) & 7) | 8) / 10.0f;
    m_vel.x = k * direction.x + (16.0f - Masked(random, kRandomTop, 31)) / 10.0f;
    m_vel.z = k * direction.z + (16.0f - Masked(random, kRandomTop, 31)) / 10.0f;
    m_offset.x = (8.0f - Masked(random, kRandomTop, 15)) * 0.25f;
    m_offset.y = (8.0f - Masked(random, kRandomTop, 15)) / 6.0f;
    m_offset.z = (8.0f - Masked(random, kRandomTop, 15)) * 0.25f;
    m_pos = m_anchor + m_offset;
    m_prevPos = m_pos;
    SetLook(*this, random, kRandomTop, 4.0f);
    return kStepSpawned;
}

int EffectCherryPetals::Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime,
                             float dt, EffectRandom& random) {
    if (m_life > 0.0f) {
        m_life -= dt;
        m_anchor = source;
        m_dir.y += 0.005f;
        m_pos = m_pos + (m_dir + m_vel) * 0.4f;
        m_size += m_growth;
        m_color.a = Alpha(*this);
        m_angle = AdvanceAngle(m_angle, m_spin);
        return kStepMoved;
    }
    if (pending <= 0) {
        return kStepIdle;
    }
    const qoVector3& side = direction.first;
    const qoVector3& wind = direction.second;
    constexpr int kTop = kCameraRandomTop;
    m_anchor = source;
    qoVector3 fall = (random.Next(0, kTop) & 1) != 0 ? -side : side;
    m_life = static_cast<float>(PetalLife(lifetime, random, kTop));
    m_lifeMax = static_cast<std::uint32_t>(m_life);
    // EmitCamera's wind has length 0.4 at high strength and is doubled as it stands; at low
    // strength it has length 1 and gets a jitter of -0.4375 to 0.5 on x and z.
    if (Length3(wind) < 0.5f) {
        m_vel = wind * 2.0f;
    } else {
        const float jx = (8.0f - Masked(random, kTop, 15)) * 0.0625f;
        const float jz = (8.0f - Masked(random, kTop, 15)) * 0.0625f;
        m_vel = {wind.x + jx, wind.y, wind.z + jz};
    }
    fall.x *= Masked(random, kTop, 15) * 0.0625f;
    fall.z *= Masked(random, kTop, 15) * 0.0625f;
    fall.y = -(Masked(random, kTop, 15) + 10.0f) * 0.0625f;
    m_dir = fall;
    // Starts the petal back along its own sideways drift: a fall.x of 0.5 puts it 60 units behind,
    // and the drift regains 0.2 a call. fall must already be scaled here.
    m_offset.x = (8.0f - Masked(random, kTop, 15)) / 10.0f - fall.x * 120.0f;
    m_offset.y = (16.0f - Masked(random, kTop, 63)) / 5.0f;
    m_offset.z = (8.0f - Masked(random, kTop, 15)) / 10.0f - fall.z * 120.0f;
    m_pos = m_anchor + m_offset;
    m_prevPos = m_pos;
    SetLook(*this, random, kTop, 1.5f);
    return kStepSpawned;
}

void CherryPetalsManager::Setup(int mode) {
    // BuildPool refuses when a pool exists, so a second Setup keeps the old mode and accumulator
    // until Release.
    if (BuildPool<EffectCherryPetals>(kPoolSize, BillboardKind::kCherryPetals)) {
        m_mode = mode;
        m_accumulator = 0.0f;
    }
}

void CherryPetalsManager::Emit(float strength, std::optional<qoVector3> source) {
    if (!m_setup) {
        return;
    }
    m_count = 0;
    const float dt = Game::SceneManager::GetTimeScale();
    if (CarDispManager::GetInstance() == nullptr) {
        return;
    }
    if (m_mode == kTree) {
        EmitTree(strength, source, dt);
    } else if (m_mode == kCamera) {
        EmitCamera(strength, dt);
    }
}

void CherryPetalsManager::EmitTree(float strength, std::optional<qoVector3> source, float dt) {
    // Runs even without a source, so the emissions of that time are dropped and do not burst out
    // when a source returns.
    int pending = Accumulate(m_accumulator, dt * strength);
    if (!source) {
        pending = 0;
    }
    const qoVector3 direction = Unit({0.5f, -0.2f, 0.5f});
    const int lifetime = GetKindLifetime(BillboardKind::kCherryPetals);
    // StepGroup would reach the camera's Step through Update, so this loop calls StepTree and does
    // the bookkeeping of both itself.
    for (const std::unique_ptr<EffectBillboard>& billboard : m_billboards) {
        if (!billboard) {
            continue;
        }
        auto& petal = static_cast<EffectCherryPetals&>(*billboard);
        const qoVector3 at = source.value_or(petal.m_lastSource);
        const int result = petal.StepTree(at, direction, pending, lifetime, dt, m_random);
        petal.m_lastSource = at;
        if (result == kStepSpawned) {
            --pending;
            ++m_count;
        } else if (result == kStepMoved) {
            ++m_count;
        }
    }
}

void CherryPetalsManager::EmitCamera(float strength, float dt) {
    const int pending = Accumulate(m_accumulator, dt * strength * 3.0f);
    const Game::SceneCamera& camera = Game::SceneManager::GetCamera(kRaceScene);
    const qoVector3 ahead = camera.GetEye() + Unit(camera.GetDirection());
    rk::SInfoCarDisp car;
    CarDispManager::GetInstance()->GetPlayerCarRecord(car);
    const qoMatrix body = Game::ToEngine(car.body);
    qoVector3 side = Unit(body.Row(0));
    const qoVector3 forward = Unit(body.Row(2));
    qoVector3 wind;
    float reach = 0.0f;
    // At a strength of 0.5 the source lies 60 units ahead along the car's forward axis; below 0.4
    // it stays at 16 and the wind turns against the car.
    if (strength >= 0.4f) {
        wind = forward * 0.4f;
        reach = strength * 120.0f;
    } else {
        wind = -forward;
        reach = 16.0f;
        if (strength > 0.0f) {
            side = side * (strength - 2.0f);
        }
    }
    const qoVector3 source = ahead + qoVector3{0.0f, 10.0f, 0.0f} + forward * reach;
    StepGroup(0, kPoolSize, source, {side, wind}, pending, dt);
}

void CherryPetalsManager::Draw(QuadSink& sink) {
    if (!m_setup) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    int written = 0;
    for (const std::unique_ptr<EffectBillboard>& petal : m_billboards) {
        if (!petal || !petal->IsAlive()) {
            continue;
        }
        const std::span<EffectVertex> quad = sink.Next();
        if (quad.empty()) {
            return;
        }
        const qoMatrix m = RotateZ(camera, petal->m_angle);
        // h is half the quad's side, so a size of 4 draws a quad 2 units wide.
        const float h = petal->m_size * 0.25f;
        WriteFacingQuad(quad, petal->m_pos, m.Row(0) * h, m.Row(1) * h, petal->m_uv,
                        {255.0f, 255.0f, 255.0f, petal->m_color.a * 255.0f});
        if (++written >= kQuadCap) {
            return;
        }
    }
}

void CherryPetalsManager::DrawPetals(bool flag) {
    if (!m_setup || !m_disp || !flag) {
        return;
    }
    std::array<EffectVertex, kQuadCap * 4> vertices{};
    QuadSink sink(vertices);
    Draw(sink);
    // Petal 0's texture stands for the whole batch. It is first in line to spawn, so it is also
    // the first to pick up a late texture.
    const std::int32_t texture = GetTexture(0);
    if (sink.GetQuadCount() == 0 || texture == -1) {
        return;
    }
    DrawEffectBatch({.flags = 0x502, .texture = texture, .depth = -30.0f}, sink.GetVertices());
}
