// Cherry petals on the spring stages: a swarm round the camera that follows the player's car, and swarms that fall
// from trees. The stage effect owns four managers and draws them itself. Main thread only.
#pragma once

#include <optional>

#include "APP/Game/Effect/Particle/EffectBillboard.h"

class EffectCherryPetals : public EffectBillboard {
public:
    /// Round the camera: the pair of directions is the car's side axis and the wind.
    int Step(const qoVector3& source, const BillboardDirection& direction, int pending, int lifetime, float dt,
             EffectRandom& random) override;
    /// From a tree, falling along the direction.
    int StepTree(const qoVector3& source, const qoVector3& direction, int pending, int lifetime, float dt,
                 EffectRandom& random);
};

class CherryPetalsManager : public EffectBillboardManager {
public:
    static constexpr int kPoolSize = 64;
    static constexpr int kQuadCap = 64;

    enum Mode : int {
        kTree = 0,
        kCamera = 3,
    };

    CherryPetalsManager() { m_mode = kCamera; }
    ~CherryPetalsManager() override { Release(); }

    /// The mode: petals from a tree (0) or round the camera (3); 1 and 2 emit nothing.
    void Setup(int mode) override;
    void Draw(QuadSink& sink) override;
    /// Strength 0 to 1; a tree without a source lets its petals fall and spawns none.
    void Emit(float strength, std::optional<qoVector3> source);
    /// With the flag set, one batch of the live petals.
    void DrawPetals(bool flag);

private:
    void EmitTree(float strength, std::optional<qoVector3> source, float dt);
    void EmitCamera(float strength, float dt);

    float m_accumulator = 0.0f;
};
