// The effects of one race car slot: the light its head lamps throw on the road ahead, the tail-lamp trail of a rival,
// and the four skid marks. The car display hands over the car's records once a frame; the car effect work reads them
// for its particles. The effect manager owns four, one a slot. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Game/Effect/Car/SkidMarkRibbon.h"
#include "APP/Game/Effect/Car/TailLampTrail.h"
#include "Vorna/Interface/rkCarRecords.h"

/// The light of the head lamps on the road: two quads ahead of the car.
class HeadLampRoadLight {
public:
    static constexpr int kTextureSlot = 3;

    HeadLampRoadLight() { Setup(); }

    void Setup();
    /// The quads under the matrix, from `nearDistance` to `farDistance` ahead.
    void Build(const qoMatrix& matrix, bool lampState, float nearDistance, float farDistance);
    void Draw() const;
    void SetLightsOn(bool on) { m_bLightsOn = on; }

    bool IsLightsOn() const { return m_bLightsOn; }
    const std::array<EffectVertex, 4>& GetQuad(int quad) const { return m_quads[static_cast<std::size_t>(quad)]; }

private:
    std::array<std::array<EffectVertex, 4>, 2> m_quads{};
    bool m_bLightsOn = false;
    bool m_bLampState = false;
    qoMatrix m_matrix = qoMatrix::Identity();
};

class CarEffectHandle {
public:
    virtual ~CarEffectHandle() = default;
    virtual void SetMatrix(const qoMatrix& matrix) = 0;
    virtual const qoMatrix& GetMatrix() const = 0;
    virtual void SetCarState(const rk::SInfoCarDisp* disp, const rk::SInfoCarEffect* effect) = 0;
    virtual bool IsLoading() const = 0;
};

class CarEffect : public CarEffectHandle {
public:
    static constexpr int kWheelCount = 4;
    static constexpr float kMarkWidth = 2.0f;
    static constexpr float kIdleGroundOffset = 1.0f;

    /// Which switch of a draw row shows what.
    enum Switch : int {
        kRoadLightSwitch = 0,
        kSkidMarkSwitch = 4,
        kTrailSwitch = 5,
    };

    CarEffect();
    ~CarEffect() override;

    void SetMatrix(const qoMatrix& matrix) override { m_matrix = matrix; }
    const qoMatrix& GetMatrix() const override { return m_matrix; }
    void SetCarState(const rk::SInfoCarDisp* disp, const rk::SInfoCarEffect* effect) override;
    bool IsLoading() const override { return false; }

    /// Nothing when already active.
    void Start(int slot, int carId, bool night);
    void Stop();
    void Update(bool firstPerson);
    void Draw(const bool* drawSwitches);
    /// In the scene of the road lights.
    void DrawRoadLight(const bool* drawSwitches) const;
    void DrawSkidMarks(const bool* drawSwitches) const;

    bool IsActive() const { return m_bActive; }
    int GetCarId() const { return m_carId; }
    int GetSlot() const { return m_slot; }
    void SetReady(bool ready) { m_bReady = ready; }
    const rk::SInfoCarDisp& GetDisp() const { return m_disp; }
    const rk::SInfoCarEffect& GetEffect() const { return m_effect; }
    HeadLampRoadLight& GetRoadLight() { return m_roadLight; }
    TailLampTrailSlot& GetTrailSlot() { return m_trailSlot; }
    const SkidMarkRibbon& GetRibbon(int wheel) const { return *m_ribbons[static_cast<std::size_t>(wheel)]; }

private:
    void SetupRibbons(float frontOffset, float rearOffset);

    rk::SInfoCarDisp m_disp;
    rk::SInfoCarEffect m_effect;
    int m_carId = -1;
    int m_slot = 0;
    bool m_bNight = false;
    qoMatrix m_matrix = qoMatrix::Identity();
    bool m_bActive = false;
    bool m_bReady = true;
    HeadLampRoadLight m_roadLight;
    TailLampTrailSlot m_trailSlot;
    std::array<std::unique_ptr<SkidMarkRibbon>, kWheelCount> m_ribbons;
};
