// The part of the effects that turns each race car's records into particles and lamp sprites: tire smoke, sparks,
// after-fire, the aura and its mask, the head-lamp glare and tail-lamp glow of the race cars and of the 18 other cars,
// and the street lamps' glow and the course marker. Owned by the effect manager, which updates it after the car effects
// and calls its draws from its render scenes. Particles come only from the slots whose car effect is active. Main
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "APP/Game/Effect/Car/CarEffect.h"
#include "APP/Game/Effect/Car/CarLampGlow.h"
#include "APP/Game/Effect/Car/CourseGlow.h"
#include "APP/Game/Effect/Particle/AfterFire.h"
#include "APP/Game/Effect/Particle/Aura.h"
#include "APP/Game/Effect/Particle/CarSpark.h"
#include "APP/Game/Effect/Particle/TireSmoke.h"

class TextureRender;

class CarEffectWork {
public:
    static constexpr int kCarCount = 4;
    static constexpr int kOtherCarCount = 18;
    static constexpr int kLampRecordCount = kCarCount + kOtherCarCount;
    static constexpr int kSwitchCount = 12;
    static constexpr int kFlashFrames = 7;  ///< The head lamps flash while the counter is at most this.

    /// The render scenes that the work draws for; -1 is a texture render.
    enum SceneKind : int {
        kSceneTextureRender = -1,
        kSceneFar = Game::kSceneRoadLights,  ///< What a wet road mirrors: head-lamp glare seen from afar.
        kSceneMain = Game::kSceneRace,
        kSceneAuraMask = Game::kSceneAuraMask,
    };

    /// The spark groups, four slots each: a wall's contact, the same thrown low, a body scrape and a hit.
    enum SparkGroup : int { kContactSparks, kLowContactSparks, kScrapeSparks, kHitSparks, kSparkGroupCount };
    /// The crowd spark groups: a wall's contact, and a body scrape along the ground.
    enum CrowdSparkGroup : int { kContactCrowd, kScrapeCrowd, kCrowdGroupCount };
    /// What each spark memory remembers.
    enum SparkMemoryKind : int { kContactMemory, kScrapeMemory, kHitMemory, kMemoryCount };

    /// A contact that has ended still sparks from here for a while.
    struct SparkMemory {
        float intensity = 0.0f;
        qoVector3 point;
        std::int32_t counter = 0;
    };

    CarEffectWork();
    ~CarEffectWork();
    CarEffectWork(const CarEffectWork&) = delete;
    CarEffectWork& operator=(const CarEffectWork&) = delete;

    void Clear();
    void SetStageKind(int kind) { m_niStageKind = kind; }
    /// Slots outside 0 to 3, and other cars outside 0 to 17, are ignored by all of these.
    void SetCar(int slot, int carId);
    void SetOtherCar(int index, int carId);
    void ResetCar(int slot);
    void ResetOtherCar(int index);
    void ResetAll();
    void SetOtherCarSwitch(bool on) { m_bOtherCars = on; }

    /// Once a frame, after the car effects.
    void Update(const bool* updateSwitches, bool firstPerson, const std::array<CarEffect, kCarCount>& cars);
    /// `renderTexture` filters the aura by render texture, -1 for none.
    void Draw(const bool* drawSwitches, int sceneKind, std::int32_t renderTexture);
    void DrawSparks(const bool* drawSwitches, int sceneKind);

    void SetAfterFireFlag(int slot, int flag);
    void SetTailLampGlowEnable(int slot, bool enable);
    void SetHeadLampGlareEnable(int slot, bool enable);
    void SetHeadLampFlash(int slot, bool flash);
    /// True while the slot's head lamps flash; the car display lights the car ahead more strongly then.
    bool IsHeadLampFlash(int slot) const;
    void SetSmokeBurst(int slot, bool burst);
    void ClearSmokeBursts() { m_smokeBursts.fill(false); }
    /// For event scenes; -1 after Clear.
    void SetAuraMaskValue(int slot, float value);

    // The aura, which menus and the race introduction set up.
    void ResetAura(int slot);
    void SetAuraMatrix(int slot, const qoMatrix& matrix);
    void SetAuraColor(int slot, const qoColor& color);
    /// Level 0 to 4.
    void SetAuraValue(int slot, int level);
    void SetAuraTextureRender(int slot, TextureRender* target);
    void SetAuraDisp(int slot, bool display);
    /// Forgets a render that is going away.
    void ForgetRender(const TextureRender* render);

    int GetStageKind() const { return m_niStageKind; }
    const clTireSmokeManager& GetTireSmoke(int slot) const { return m_tireSmoke[Index(slot)]; }
    const CarSparkManager& GetSpark(int group, int slot) const { return m_sparks[Index(group * kCarCount + slot)]; }
    const CarCrowdSparkManager& GetCrowdSpark(int group, int slot) const {
        return m_crowdSparks[Index(group * kCarCount + slot)];
    }
    const AfterFireManager& GetAfterFire(int slot) const { return m_afterFire[Index(slot)]; }
    const clCarAuraManager& GetAura(int slot) const { return m_aura[Index(slot)]; }
    const clAuraMaskManager& GetAuraMask(int slot) const { return m_auraMask[Index(slot)]; }
    const HeadLampGlare& GetHeadLampGlare(int record) const { return m_headLampGlare[Index(record)]; }
    const TailLampGlow& GetTailLampGlow(int record) const { return m_tailLampGlow[Index(record)]; }
    const SparkMemory& GetSparkMemory(int memory, int slot) const {
        return m_sparkMemories[Index(memory)][Index(slot)];
    }
    const LampGlowPool& GetLampGlowPool() const { return m_lampGlowPool; }
    const CourseGateMarker& GetGateMarker() const { return m_gateMarker; }
    /// Seeds every particle manager, so that a run repeats.
    void SeedRandom(std::uint32_t seed);

private:
    enum SwitchCopy : int {
        kCopySmoke,
        kCopySparks,
        kCopyAfterFire,
        kCopyTailLampGlow,
        kCopyAura,
        kCopyPetals,
        kCopyGlare,
        kCopyStreetLamps,
        kCopyAuraMask,
        kCopyCount,
    };

    static bool IsSlot(int slot) { return static_cast<unsigned>(slot) < kCarCount; }
    static bool IsOther(int index) { return static_cast<unsigned>(index) < kOtherCarCount; }
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    void UpdateSlot(int slot, const bool* updateSwitches, bool firstPerson, const CarEffect& car);
    void UpdateSmoke(int slot, const bool* updateSwitches, const rk::SInfoCarEffect& effect, const qoMatrix& body,
                     bool shadow, int carId, int aero);
    void UpdateContactSparks(int slot, const bool* updateSwitches, bool firstPerson, const rk::SInfoCarEffect& effect,
                             const qoMatrix& body, float speed);
    void UpdateBodySparks(int slot, const bool* updateSwitches, bool firstPerson, const rk::SInfoCarEffect& effect,
                          const qoMatrix& body);
    void UpdateLamps(int slot, int model, const rk::SInfoCarDisp& disp, const qoMatrix& body, int aero);
    void UpdateOtherCars();
    void UpdateCourseGlow();

    void DrawSmoke();
    void DrawAfterFire();
    void DrawTailLampGlow();
    void DrawAura(std::int32_t renderTexture);
    void DrawHeadLampGlare(int sceneKind);
    void DrawStreetLamps();
    void DrawGateMarker();
    void DrawEffectPoints();
    void DrawAuraMask();

    int m_niStageKind = 0;
    bool m_bOtherCars = true;
    std::array<clTireSmokeManager, kCarCount> m_tireSmoke;
    std::array<clWheelSmokeManager, kCarCount> m_wheelSmoke;
    std::array<bool, kCarCount> m_smokeBursts{};
    std::array<CarSparkManager, kCarCount * kSparkGroupCount> m_sparks;              ///< By SparkGroup, then slot.
    std::array<CarCrowdSparkManager, kCarCount * kCrowdGroupCount> m_crowdSparks;    ///< By CrowdSparkGroup.
    std::array<std::array<SparkMemory, kCarCount>, kMemoryCount> m_sparkMemories{};  ///< By SparkMemoryKind.
    std::array<AfterFireManager, kCarCount> m_afterFire;
    std::array<TailLampGlow, kLampRecordCount> m_tailLampGlow;
    std::array<clCarAuraManager, kCarCount> m_aura;
    std::array<HeadLampGlare, kLampRecordCount> m_headLampGlare;
    std::array<int, kCarCount> m_flashCounters{};
    LampGlowPool m_lampGlowPool;
    CourseGateMarker m_gateMarker;
    std::array<clAuraMaskManager, kCarCount> m_auraMask;
    float m_auraMaskTimer = 0.0f;
    std::array<float, kCarCount> m_auraMaskValues{};
    std::array<bool, kCopyCount> m_switchCopies{};
    /// Where each batch's vertices are written before the draw copies them: kept, as the writer zeroes each quad that
    /// it hands out and the draw reads only those.
    std::vector<EffectVertex> m_vertices;

    /// The first `count` of m_vertices.
    std::span<EffectVertex> Vertices(int count);
};
