/*
 * Runs the pools behind the billboard effects. A manager's Emit gets whole emissions from
 * Accumulate and passes them to StepGroup, which sends the particles through Update to their
 * class's own Step and counts the results in m_count. BuildPool opens a pool's life and Release
 * ends it, with m_setup as the shared mark. Release empties the pool but keeps its length, so the
 * loops test for null.
 */
#include "APP/Game/Effect/Particle/EffectBillboard.h"

#include <chrono>

namespace {

struct KindRow {
    int textureSlot;
    int lifetime;
};

// Indexed by BillboardKind, so the rows must keep the enum's order: kCherryPetals is 7 and reads
// slot 32, lifetime 30. Raising the count without a new row still compiles and gives slot 0 and
// lifetime 0.
constexpr KindRow kKindRows[kBillboardKindCount] = {
    {16, 4}, {16, 2}, {12, 8}, {17, 16}, {17, 16}, {23, 10}, {2, 120}, {32, 30}, {11, 14},
};

constexpr float kAuraPhaseFrames = 240.0f;
constexpr int kAuraPhaseSteps = 256;

const KindRow& Row(BillboardKind kind) {
    return kKindRows[static_cast<int>(kind)];
}

}  // namespace

EffectRandom::EffectRandom() {
    // Set by the first construction, so seeds count nanoseconds from there, cut to their low 32
    // bits.
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    m_engine.seed(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
}

int EffectRandom::Next(int lo, int hi) {
    if (hi <= lo) {
        return lo;
    }
    return std::uniform_int_distribution<int>(lo, hi)(m_engine);
}

int GetKindTextureSlot(BillboardKind kind) {
    return Row(kind).textureSlot;
}

int GetKindLifetime(BillboardKind kind) {
    return Row(kind).lifetime;
}

void EffectBillboard::Clear() {
    m_kind = BillboardKind::kTireSmoke;
    m_anchor = {};
    m_lastSource = {};
    m_life = 0.0f;
    m_lifeMax = 0;
    m_spin = 0.0f;
    m_growth = 0.0f;
    m_vel = {};
    m_offset = {};
    m_prevPos = {};
    m_dir = {};
    m_pos = {};
    m_alphaBase = 0.0f;
    m_uv = {0.0f, 0.0f, 1.0f, 1.0f};
    m_size = 1.0f;
    m_sizeMax = 1.0f;
    m_angle = 0;
    m_color = {1.0f, 1.0f, 1.0f, 1.0f};
    m_vertexColor.fill({1.0f, 1.0f, 1.0f, 1.0f});
    m_texture = 0;
}

void EffectBillboard::Init(BillboardKind kind, EffectRandom& random) {
    m_pos = {};
    m_alphaBase = 0.0f;
    m_uv = {0.0f, 0.0f, 1.0f, 1.0f};
    m_size = 1.0f;
    m_sizeMax = 1.0f;
    m_angle = 0;
    m_color = {1.0f, 1.0f, 1.0f, 1.0f};
    m_vertexColor.fill({1.0f, 1.0f, 1.0f, 1.0f});
    m_kind = kind;
    m_texture = EffectTextures::Get(GetKindTextureSlot(kind));
    if (kind == BillboardKind::kAura) {
        // Flecks start at scattered points of their cycle.
        const int n = random.Next(1, kAuraPhaseSteps);
        // n is at least 1, so a fleck is alive without a pending emission; an n of 64 gives 60 of
        // the 240 frames.
        m_life = static_cast<float>(n) / kAuraPhaseSteps * kAuraPhaseFrames;
        m_lifeMax = static_cast<std::uint32_t>(m_life);
    }
}

int EffectBillboard::Step(const qoVector3& /*source*/, const BillboardDirection& /*direction*/, int /*pending*/,
                          int /*lifetime*/, float /*dt*/, EffectRandom& /*random*/) {
    return kStepIdle;
}

int EffectBillboard::Update(const qoVector3& source, const BillboardDirection& direction, int pending, float dt,
                            EffectRandom& random) {
    const int result = Step(source, direction, pending, GetKindLifetime(m_kind), dt, random);
    // Written after Step, so that a Step can still compare the new source with the last one.
    m_lastSource = source;
    return result;
}

void EffectBillboard::SetSmokeTint(bool shadow, const float* rgb) {
    if (m_kind == BillboardKind::kTireSmoke || m_kind == BillboardKind::kTireSmokeWheel) {
        // A live puff keeps its colour, so the tint has to be set before the Step that spawns it.
        if (!IsAlive()) {
            const float grey = shadow ? 0.5f : 1.0f;
            m_color.r = grey;
            m_color.g = grey;
            m_color.b = grey;
        }
    } else if (m_kind == BillboardKind::kAura) {
        m_color.r = rgb != nullptr ? rgb[0] : 1.0f;
        m_color.g = rgb != nullptr ? rgb[1] : 1.0f;
        m_color.b = rgb != nullptr ? rgb[2] : 1.0f;
    }
}

void EffectBillboard::ResolveTexture() {
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(GetKindTextureSlot(m_kind));
    }
}

void EffectBillboardManager::MarkShownTextures(std::span<const std::int32_t> textures, std::span<bool> shown) const {
    if (!m_setup) {
        return;
    }
    for (const std::unique_ptr<EffectBillboard>& billboard : m_billboards) {
        if (!billboard || !billboard->IsAlive()) {
            continue;
        }
        for (std::size_t i = 0; i < textures.size() && i < shown.size(); ++i) {
            // Entries are set but not cleared here, so several managers can add to one array; the
            // caller must start it off cleared.
            shown[i] = shown[i] || textures[i] == billboard->m_texture;
        }
    }
}

EffectBillboardManager::~EffectBillboardManager() {
    Release();
}

void EffectBillboardManager::ResetState() {
    m_mode = 0;
    m_count = 0;
    m_disp = true;
    m_setup = false;
}

void EffectBillboardManager::Release() {
    if (!m_setup) {
        return;
    }
    for (std::unique_ptr<EffectBillboard>& billboard : m_billboards) {
        billboard.reset();
    }
    // Clears m_setup, which lets BuildPool run again, and puts m_mode back to 0.
    ResetState();
}

void EffectBillboardManager::KillAll() {
    if (!m_setup) {
        return;
    }
    for (const std::unique_ptr<EffectBillboard>& billboard : m_billboards) {
        if (billboard) {
            billboard->m_life = 0.0f;
        }
    }
}

std::int32_t EffectBillboardManager::GetTexture(int index) const {
    const EffectBillboard* const billboard = GetBillboard(index);
    return m_setup && billboard != nullptr ? billboard->m_texture : -1;
}

EffectBillboard* EffectBillboardManager::GetBillboard(int index) const {
    if (index < 0 || index >= GetPoolSize()) {
        return nullptr;
    }
    return m_billboards[static_cast<std::size_t>(index)].get();
}

// Pending emissions go to the free particles with the lowest indices: with 2 pending, particle 0
// alive and 1 to 3 free, 1 and 2 spawn and 3 stays idle. m_count is only added to, so an Emit has
// to zero it first and can then step several groups.
int EffectBillboardManager::StepGroup(int first, int count, const qoVector3& source,
                                      const BillboardDirection& direction, int pending, float dt) {
    for (int i = first; i < first + count && i < GetPoolSize(); ++i) {
        EffectBillboard* const billboard = m_billboards[static_cast<std::size_t>(i)].get();
        if (billboard == nullptr) {
            continue;
        }
        const int result = billboard->Update(source, direction, pending, dt, m_random);
        if (result == kStepSpawned) {
            ++m_count;
            --pending;
        } else if (result == kStepMoved) {
            ++m_count;
        }
    }
    return pending;
}

int EffectBillboardManager::Accumulate(float& accumulator, float amount) {
    accumulator += amount;
    // Two amounts of 0.7 answer 0 and then 1, with 0.4 carried over, so low rates still emit.
    const int whole = static_cast<int>(accumulator);
    accumulator -= static_cast<float>(whole);
    return whole;
}

void WriteFacingQuad(std::span<EffectVertex> quad, const qoVector3& centre, const qoVector3& right, const qoVector3& up,
                     const std::array<float, 4>& uv, const qoColor& color) {
    if (quad.size() < 4) {
        return;
    }
    // right and up are half extents. The corners run top left, bottom left, bottom right, top
    // right, and the u and v indices must follow the same order.
    quad[0].position = centre - right + up;
    quad[0].u = uv[0];
    quad[0].v = uv[1];
    quad[1].position = centre - right - up;
    quad[1].u = uv[0];
    quad[1].v = uv[3];
    quad[2].position = centre + right - up;
    quad[2].u = uv[2];
    quad[2].v = uv[3];
    quad[3].position = centre + right + up;
    quad[3].u = uv[2];
    quad[3].v = uv[1];
    for (int i = 0; i < 4; ++i) {
        quad[static_cast<std::size_t>(i)].color = color;
    }
}

qoColor ToByteScale(const qoColor& color) {
    return {color.r * 255.0f, color.g * 255.0f, color.b * 255.0f, color.a * 255.0f};
}

std::int32_t AdvanceAngle(std::int32_t angle, float spin) {
    // The 64-bit step lets a sum above the 32-bit range be reduced before it is narrowed. 65400
    // plus 273.07 gives 65673, then 138. The remainder keeps the sign, so a negative spin can give
    // negative angles.
    const std::int64_t next = static_cast<std::int64_t>(static_cast<double>(angle) + static_cast<double>(spin));
    return static_cast<std::int32_t>(next % 0xFFFF);
}
