// The effects of the stage itself rather than of the cars: cherry petals round the player's car and at trees near it,
// the player car's head-light beam, and the sun's lens flare. The effect manager owns one, sets it up once a stage,
// updates and draws it once a frame and releases it at the end of a race. Main thread only.
#pragma once

#include <array>

#include "APP/Game/Car/Lighting/CarHeadlight.h"
#include "APP/Game/Effect/Particle/CherryPetals.h"
#include "engine/Draw/Primitives.h"

/// The sun's flare: eight sprites along the line from the sun through the screen's centre.
class SunLensFlare {
public:
    static constexpr int kSpriteCount = 8;
    static constexpr int kFirstTextureSlot = 38;

    struct Sprite {
        int textureSlot;
        float size;
        float distance;
    };
    static constexpr std::array<Sprite, kSpriteCount> kSprites = {{
        {38, 50, 40},
        {38, 75, 310},
        {41, 105, 560},
        {40, 140, 410},
        {39, 180, 150},
        {40, 215, 60},
        {42, 250, 220},
        {43, 290, 20},
    }};

    /// Projects the sun through the camera's view and the flare's own projection.
    void Project(const qoVector3& sun);
    /// The eight sprites for a screen of that size; none while not enabled or not on screen.
    void Draw(float width, float height) const;
    /// The sprites that Draw shows.
    std::array<qoSprite, kSpriteCount> MakeSprites(float width, float height) const;

    bool m_bEnabled = true;
    bool m_bOnScreen = false;
    qoVector3 m_sun;
    qoVector3 m_projected;  ///< Normalised device coordinates.
};

class StgEffectHandle {
public:
    virtual ~StgEffectHandle() = default;
    virtual bool IsLoading() const = 0;
    virtual void SetLensFlareOn(bool on) = 0;
    virtual void SetSunPosition(const qoVector3& position) = 0;
};

class StgEffect : public StgEffectHandle {
public:
    static constexpr int kTreeSwarmCount = 3;
    static constexpr float kTreeReach = 300.0f;
    static constexpr int kPetalSwitch = 8;
    static constexpr int kDayKind = 3;
    static constexpr int kNightKind = 4;

    StgEffect();
    ~StgEffect() override;

    bool IsLoading() const override { return false; }
    void SetLensFlareOn(bool on) override { m_bLensFlare = on; }
    void SetSunPosition(const qoVector3& position) override { m_sunPosition = position; }

    /// Once a stage: a second call does nothing until Release.
    void SetupStage(int lightKind);
    void Release();
    void Update(const bool* updateSwitches);
    void Draw(const bool* drawSwitches);
    void SetReady(bool ready) { m_bReady = ready; }

    /// The petals' strength at a speed in km/h.
    static float PetalStrength(float speed);
    /// The trees within reach of a point, in the table's order, at most three.
    static int FindTrees(const qoVector3& point, std::array<qoVector3, kTreeSwarmCount>& trees);

    bool IsStageSet() const { return m_bStageSet; }
    const CherryPetalsManager& GetCarPetals() const { return m_carPetals; }
    const CherryPetalsManager& GetTreePetals(int swarm) const { return m_treePetals[static_cast<std::size_t>(swarm)]; }
    const CarHeadlight& GetHeadlight() const { return m_headlight; }
    /// Whether the head light throws the player car's beam: on a night stage, while ready, once it has been updated
    /// with the car. Its two view-projections are then the beam's, parked out of reach while the car's lights are off.
    bool IsHeadlightInUse() const { return m_bNightBeam && m_bReady && m_bHeadlightUpdated; }
    const SunLensFlare& GetLensFlare() const { return m_lensFlare; }

private:
    bool m_bStageSet = false;
    bool m_bReady = true;              ///< Gates the head light.
    bool m_bNightBeam = false;         ///< The stage that is set is a night one, whose head light has its beam points.
    bool m_bHeadlightUpdated = false;  ///< Since the last reset of the head light.
    CherryPetalsManager m_carPetals;
    std::array<CherryPetalsManager, kTreeSwarmCount> m_treePetals;
    CarHeadlight m_headlight;
    SunLensFlare m_lensFlare;
    qoVector3 m_sunPosition{22800.0f, 2500.0f, 0.0f};
    bool m_bLensFlare = false;
};
