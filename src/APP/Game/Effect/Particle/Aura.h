// The aura, a cloud of rising light flecks round a car, mostly drawn into a menu's texture render; and the aura mask,
// dark puffs at a car's first two wheels that only the mask's render scene draws, for event scenes. One of each a race
// car slot. Main thread only.
#pragma once

#include "APP/Game/Effect/Particle/EffectBillboard.h"

class TextureRender;

class EffectAura : public EffectBillboard {
public:
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
};

class EffectAuraMask : public EffectBillboard {
public:
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
};

/// Where a car's body has its centre, and how large it is.
struct CarCenterRecord {
    qoVector3 centre;
    float size = 0.0f;
};

class clCarAuraManager : public EffectBillboardManager {
public:
    static constexpr int kPoolSize = 64;
    static constexpr int kGroupCount = 8;
    static constexpr int kQuadCap = 128;
    static constexpr int kVerticesPerFleck = 8;
    static constexpr int kLevelCount = 5;

    ~clCarAuraManager() override { Release(); }

    /// The car id; the car display gives its centre.
    void Setup(int carId) override;
    /// Keeps the pool.
    void Reset();
    void SetMatrix(const qoMatrix& matrix) { m_matrix = matrix; }
    void SetColor(const qoColor& color) { m_color = color; }
    /// Level 0 to 4 gives 0.2 to 1.0; any other level is refused.
    bool SetValue(int level);
    void SetTextureRender(TextureRender* render) { m_pRender = render; }
    /// The centre, for a car whose centre the caller knows.
    void SetCenter(const CarCenterRecord& centre) { m_center = centre; }

    void Emit();
    /// Eight vertices a fleck. With a render texture id other than -1, only for the render that has that texture.
    void DrawAura(QuadSink& sink, std::int32_t renderTexture);

    int m_carID = -1;
    qoMatrix m_matrix = qoMatrix::Identity();  ///< Its position is the emitter.
    qoColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_value = 0.0f;  ///< 0 to 1.
    int m_valueLevel = 0;
    CarCenterRecord m_center;
    TextureRender* m_pRender = nullptr;  ///< Not owned; cleared when the render goes.
};

class clAuraMaskManager : public EffectBillboardManager {
public:
    static constexpr int kPoolSize = 64;
    static constexpr int kGroupSize = 32;
    static constexpr int kQuadCap = 64;

    ~clAuraMaskManager() override { Release(); }

    void Setup(int argument) override;
    void Draw(QuadSink& sink) override;
    void Emit(const qoVector3& velocity, const std::array<qoVector3, 4>& wheels, const std::array<float, 4>& values);

private:
    std::array<float, 2> m_accumulators{};
};

/// The spin of a smoke-like puff from a random value, in 1/65536 turns a frame.
float SmokeSpin(int random);
