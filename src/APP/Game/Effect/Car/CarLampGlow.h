// The glare of a car's head lamps and the glow of its tail lamps as the camera sees them: light sprites at the lamps,
// sized and faded by distance and angle. The car effect work holds 22 of each, four for the race cars and 18 for the
// other cars on the road. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Game/Effect/Particle/EffectBillboard.h"
#include "APP/Game/Scene/SceneTable.h"

/// The two glare strengths, near and far, 0 to 1.
struct GlarePair {
    float nearGlare = 0.0f;
    float farGlare = 0.0f;
};

/// Models 62 to 66 are special vehicles with car ids of their own; -1 for any other model.
int GetSpecialCarId(int model);

class HeadLampGlare {
public:
    static constexpr int kTextureSlot = 7;
    static constexpr int kSceneMain = Game::kSceneRace;
    static constexpr int kSceneFar = Game::kSceneRoadLights;  ///< Draws the glare that the wet road mirrors.

    void Reset();
    void Start(int carId, bool startFlag, bool night);
    /// Null glare counts as none.
    void Update(int model, const qoMatrix& carMatrix, const GlarePair* glare, std::int32_t angleOffset);
    /// Scene 3 draws the far set.
    void Draw(QuadSink& sink, int sceneKind) const;

    int m_carId = -1;
    int m_aeroPart = 0;
    bool m_bSpecial = false;
    bool m_bStartFlag = false;
    bool m_bNight = false;
    bool m_bActive = false;
    bool m_bEnabled = true;
    std::int32_t m_texture = -1;
    float m_alphaA = 1.0f;
    float m_alphaB = 1.0f;
    float m_sizeA = 1.0f;
    float m_sizeB = 1.0f;
    std::int32_t m_angleA = 0;
    std::int32_t m_angleB = 0;
    int m_lampCount = 0;
    bool m_bFlash = false;                 ///< With it clear at most two lamps are drawn.
    std::array<qoVector3, 4> m_pointsA{};  ///< Pushed towards the main camera.
    std::array<qoVector3, 4> m_pointsB{};  ///< Pushed towards the far scene's camera.
    float m_flicker = 0.0f;
    bool m_bFlickerFalling = false;

private:
    void UpdateFarSet(float farGlare, float k1, std::int32_t angleOffset);
    EffectRandom m_random;
};

class TailLampGlow {
public:
    static constexpr int kTextureSlot = 8;
    static constexpr int kSpecialTextureSlotA = 36;
    static constexpr int kSpecialTextureSlotB = 37;

    void Reset();
    void Start(int carId);
    void Update(int model, const qoMatrix& carMatrix, float strength, std::int32_t angleOffset);
    /// Only when the record's texture is that one.
    void Draw(QuadSink& sink, std::int32_t texture) const;

    int m_carId = -1;
    int m_aeroPart = 0;
    bool m_bSpecial = false;
    bool m_bActive = false;
    bool m_bEnabled = true;
    std::int32_t m_texture = -1;
    float m_alpha = 1.0f;
    float m_size = 1.0f;
    std::int32_t m_angle = 0;
    int m_lampCount = 0;
    std::array<qoVector3, 4> m_points{};
};
