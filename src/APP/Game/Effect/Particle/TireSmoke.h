// Smoke behind a sliding car, and the exhaust smoke of a smoke burst. One tire-smoke manager a race car, with two
// emitters at the rear wheels; the wheel-smoke managers are set up and released with them but never shown. Main
// thread only.
#pragma once

#include "APP/Game/Effect/Particle/EffectBillboard.h"

class EffectTireSmoke : public EffectBillboard {
public:
    /// The first rule; the burst's rule is StepRule(true, ...).
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
    /// `burst` chooses the rule that pulls far puffs back to the source instead of refusing them.
    int StepRule(bool burst, const qoVector3& source, const qoVector3& velocity, int pending, int lifetime, float dt,
                 EffectRandom& random);

private:
    void Spawn(bool burst, const qoVector3& source, const qoVector3& velocity, int pending, int lifetime,
               EffectRandom& random);
};

class EffectTireSmokeWheel : public EffectBillboard {};

class clTireSmokeManager : public EffectBillboardManager {
public:
    static constexpr int kPlayerPoolSize = 112;
    static constexpr int kRivalPoolSize = 48;
    static constexpr int kEmitterCount = 2;

    ~clTireSmokeManager() override { Release(); }

    /// The car slot: slot 0 gets the larger pool.
    void Setup(int slot) override;
    /// The velocity (or a burst's direction), four positions, of which the third and fourth emit, and their amounts.
    void Emit(const qoVector3& velocity, const std::array<qoVector3, 4>& positions, const std::array<float, 4>& amounts,
              bool shadow);
    void DrawSmoke(QuadSink& sink, int slot);

    void SetBurst(bool burst) { m_bBurst = m_bBurst || burst; }
    bool IsBurst() const { return m_bBurst; }

private:
    int GroupSize() const { return GetPoolSize() / kEmitterCount; }

    std::array<float, kEmitterCount> m_accumulators{};
    std::array<qoVector3, kEmitterCount> m_previousSources{};
    bool m_bShadow = false;
    bool m_bBurst = false;  ///< Once set, every later emission of the slot follows the burst's rule until Setup.
};

class clWheelSmokeManager : public EffectBillboardManager {
public:
    static constexpr int kPoolSize = 32;

    void Setup(int argument) override;
};
