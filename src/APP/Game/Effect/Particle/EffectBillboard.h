// The particles of the cars' and the stage's billboard effects, and the fixed pool that each kind's manager owns.
//
// A manager is built with its owner, gets its pool from Setup when a car or a stage is assigned, steps it once a frame
// with its family's Emit, writes the live particles as quads into the caller's array at draw time, and loses the pool
// in Release. A particle is free while its life is 0 or less; Step spawns a free one when emissions are pending.
// Lives, speeds and growth are per frame at 60 frames a second, scaled by the scene's time scale. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "APP/Game/Effect/Particle/EffectDraw.h"

/// Whole random numbers in closed ranges. One serves a manager; tests seed it to repeat a run.
class EffectRandom {
public:
    /// Seeded from the time since the program started.
    EffectRandom();

    void Seed(std::uint32_t seed) { m_engine.seed(seed); }
    /// lo to hi, both included; lo when hi is not above it.
    int Next(int lo, int hi);

private:
    std::mt19937 m_engine;
};

/// The kinds, in the order of their table: the particle class, its texture slot and its lifetime parameter.
enum class BillboardKind : std::int32_t {
    kTireSmoke,
    kTireSmokeWheel,
    kCarSpark,
    kCarCrowdSpark,
    kCarCrowdSparkGround,
    kAfterFire,
    kAura,
    kCherryPetals,
    kAuraMask,
};
inline constexpr int kBillboardKindCount = 9;

int GetKindTextureSlot(BillboardKind kind);
/// A life in frames, or the base of one, as each family reads it.
int GetKindLifetime(BillboardKind kind);

/// What a particle is spawned or moved towards: a direction, or a pair of vectors where a family needs two.
struct BillboardDirection {
    qoVector3 first;
    qoVector3 second;
};

/// What Step reports.
enum BillboardStep : int {
    kStepIdle = 0,     ///< Free, and nothing pending.
    kStepSpawned = 1,  ///< Took one pending emission.
    kStepMoved = 2,    ///< Alive.
};

/// One particle. The families derive from it and add no data.
class EffectBillboard {
public:
    EffectBillboard() { Clear(); }
    virtual ~EffectBillboard() = default;

    void Clear();
    /// Puts the look back to its defaults, keeps the motion, and takes the kind's texture.
    void Init(BillboardKind kind, EffectRandom& random);
    /// Moves a live particle, or spawns a free one while `pending` is above 0.
    virtual int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
                     EffectRandom& random);
    /// Step with the kind's lifetime, then remembers the source.
    int Update(const qoVector3& source, const BillboardDirection& direction, int pending, float dt,
               EffectRandom& random);
    /// Smoke: a free puff turns grey in shadow and white outside; an aura fleck takes the colour, or white for none.
    void SetSmokeTint(bool shadow, const float* rgb);

    bool IsAlive() const { return m_life > 0.0f; }
    /// The texture of the kind's slot, when the particle has none yet.
    void ResolveTexture();

    BillboardKind m_kind = BillboardKind::kTireSmoke;
    qoVector3 m_anchor;      ///< The emitter position the particle belongs to.
    qoVector3 m_lastSource;  ///< The source of the last Update.
    float m_life = 0.0f;     ///< Frames left; alive above 0.
    std::uint32_t m_lifeMax = 0;
    float m_spin = 0.0f;    ///< Angle added a frame, 1/65536 turns.
    float m_growth = 0.0f;  ///< Size change a frame.
    qoVector3 m_vel;
    qoVector3 m_offset;   ///< From the anchor.
    qoVector3 m_prevPos;  ///< The drawn position of the frame before.
    qoVector3 m_dir;      ///< Fixed at the spawn.
    qoVector3 m_pos;      ///< The quad's centre.
    float m_alphaBase = 0.0f;
    std::array<float, 4> m_uv{};  ///< Left u, top v, right u, bottom v.
    float m_size = 1.0f;
    float m_sizeMax = 1.0f;
    std::int32_t m_angle = 0;  ///< About the view axis, 1/65536 turns.
    qoColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<qoColor, 4> m_vertexColor{};
    std::int32_t m_texture = 0;  ///< A global texture index; -1 for none yet.
};

/// The fixed pool of one kind's particles. The families derive from it.
class EffectBillboardManager {
public:
    EffectBillboardManager() = default;
    virtual ~EffectBillboardManager();
    EffectBillboardManager(const EffectBillboardManager&) = delete;
    EffectBillboardManager& operator=(const EffectBillboardManager&) = delete;

    /// Builds the pool once; the argument is each family's own.
    virtual void Setup(int /*argument*/) {}
    /// Appends the live particles as quads.
    virtual void Draw(QuadSink& /*sink*/) {}

    void ResetState();
    /// Deletes the particles and keeps the pool's length, empty, for the next Setup.
    void Release();
    /// Frees every particle at once.
    void KillAll();
    /// -1 without a pool, and for an index outside it.
    std::int32_t GetTexture(int index) const;
    /// Sets each entry of `shown` whose texture in `textures` a live particle carries; nothing before Setup.
    void MarkShownTextures(std::span<const std::int32_t> textures, std::span<bool> shown) const;

    bool IsSetup() const { return m_setup; }
    int GetCount() const { return m_count; }
    int GetPoolSize() const { return static_cast<int>(m_billboards.size()); }
    EffectBillboard* GetBillboard(int index) const;
    EffectRandom& GetRandom() { return m_random; }

    std::int32_t m_mode = 0;
    std::int32_t m_count = 0;  ///< Alive or spawned in the last Emit.
    bool m_disp = true;
    bool m_setup = false;

protected:
    /// Sets m_setup and fills the pool with `size` particles of class T.
    template <class T>
    bool BuildPool(int size, BillboardKind kind);
    /// Steps particles first to first + count - 1 with `pending` emissions, counting them; answers what is left.
    int StepGroup(int first, int count, const qoVector3& source, const BillboardDirection& direction, int pending,
                  float dt);
    /// Takes the fraction of the accumulator on, and answers its whole part.
    static int Accumulate(float& accumulator, float amount);

    std::vector<std::unique_ptr<EffectBillboard>> m_billboards;
    EffectRandom m_random;
};

template <class T>
bool EffectBillboardManager::BuildPool(int size, BillboardKind kind) {
    if (m_setup) {
        return false;
    }
    m_setup = true;
    m_billboards.resize(static_cast<std::size_t>(size));
    for (std::unique_ptr<EffectBillboard>& billboard : m_billboards) {
        billboard = std::make_unique<T>();
        billboard->Init(kind, m_random);
    }
    return true;
}

/// Writes a camera-facing quad round a centre, with the particle's rectangle and a colour on the 0 to 255 scale.
void WriteFacingQuad(std::span<EffectVertex> quad, const qoVector3& centre, const qoVector3& right, const qoVector3& up,
                     const std::array<float, 4>& uv, const qoColor& color);
/// The colour on the 0 to 255 scale.
qoColor ToByteScale(const qoColor& color);
/// The particle's angle advanced by its spin, keeping the remainder of a division by 0xFFFF.
std::int32_t AdvanceAngle(std::int32_t angle, float spin);
