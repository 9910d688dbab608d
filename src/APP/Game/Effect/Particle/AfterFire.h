// Flame puffs at the mufflers when the throttle is released. One manager a race car: four groups of 32 puffs, one
// group a muffler. Main thread only.
#pragma once

#include "APP/Game/Car/Tables/CarShapeRecords.h"
#include "APP/Game/Effect/Particle/EffectBillboard.h"

class EffectAfterFire : public EffectBillboard {
public:
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
};

class AfterFireManager : public EffectBillboardManager {
public:
    static constexpr int kPoolSize = 128;
    static constexpr int kGroupSize = 32;
    static constexpr int kMufflerCount = 4;
    static constexpr int kFirstTextureSlot = 23;
    static constexpr int kFrameCount = 9;
    static constexpr int kQuadCap = 128;  ///< A call.

    ~AfterFireManager() override;

    /// The car id; clears the rates, the flag, the last value and the aero part.
    void Setup(int carId) override;
    void Draw(QuadSink& sink) override { DrawByTexture(sink, -1); }
    /// Only the puffs of that texture; -1 for all.
    void DrawByTexture(QuadSink& sink, std::int32_t texture);

    /// Fires along the exhaust direction at the car's mufflers while `value` is above 0; the car display gives them.
    void Emit(const qoVector3& exhaust, const qoMatrix& carMatrix, float value);
    /// The same with the mufflers given.
    void EmitAt(const qoVector3& exhaust, const qoMatrix& carMatrix, float value, const CarMufflerRecord& mufflers);

    int m_carId = -1;
    int m_afterFireFlag = 0;  ///< 1 for a car with twin mufflers; chooses the flame's reach.
    int m_aeroPart = 0;

private:
    std::array<float, kMufflerCount> m_accumulators{};
    bool m_bLastAboveBurst = false;  ///< The last frame's value was above 0.4.
};
