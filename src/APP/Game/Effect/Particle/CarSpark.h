// Sparks where a car scrapes: short straight streaks thrown from the contact (body sparks), and larger flashes at a
// wall or on the ground (crowd sparks). Per race car four body-spark managers and two crowd-spark managers. Main
// thread only.
#pragma once

#include "APP/Game/Effect/Particle/EffectBillboard.h"

class EffectCarSpark : public EffectBillboard {
public:
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
};

class EffectCarCrowdSpark : public EffectBillboard {
public:
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
};

/// Takes the velocity and the car's side axis as its pair of directions.
class EffectCarCrowdSpark_Ground : public EffectBillboard {
public:
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
};

class CarSparkManager : public EffectBillboardManager {
public:
    static constexpr int kPoolSize = 32;
    static constexpr int kQuadCap = 32;

    void Setup(int argument) override;
    void Draw(QuadSink& sink) override;
    /// Throws sparks away from the push vector at the source; `rate` is in sparks a frame over 6.
    void Emit(const qoVector3& push, const qoVector3& source, float rate);

private:
    float m_accumulator = 0.0f;
};

class CarCrowdSparkManager : public EffectBillboardManager {
public:
    static constexpr int kPoolSize = 16;
    static constexpr int kQuadCap = 16;
    static constexpr int kGroundVariant = 1;
    static constexpr int kFirstTextureSlot = 17;

    /// The variant: 1 for ground sparks.
    void Setup(int variant) override;
    void Draw(QuadSink& sink) override { DrawByTexture(sink, -1); }
    void DrawByTexture(QuadSink& sink, std::int32_t texture);
    /// `speedWeight` is 0 to 1.
    void Emit(const qoVector3& direction, const qoVector3& source, float rate, const qoMatrix& carMatrix,
              float speedWeight);

private:
    float m_accumulator = 0.0f;
    int m_niVariant = 0;
};

/// Which texture a crowd spark shows as it ages: slot 17 and five more.
void SetCrowdSparkFrame(EffectBillboard& spark);
