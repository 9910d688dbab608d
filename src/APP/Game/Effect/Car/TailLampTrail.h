// The light streaks that a rival's tail lamps leave on the screen while the camera follows it, and the short flare at
// both lamps when it starts braking. The points are kept in camera space, so that a streak shows the lamps' motion
// relative to the viewer. Every car effect has a slot; the player's car (slot 0) never has a trail. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "APP/Game/Effect/Particle/EffectBillboard.h"

class CTailLampTrail {
public:
    static constexpr int kSampleCount = 20;
    static constexpr int kTextureSlot = 15;
    static constexpr int kFlareTextureSlot = 14;

    struct Sample {
        std::int32_t segment = 0;
        qoVector3 upper1;
        qoVector3 lower1;
        qoVector3 upper2;
        qoVector3 lower2;
        float life = 0.0f;
    };

    explicit CTailLampTrail(int carId) : m_carId(carId) {}
    virtual ~CTailLampTrail() = default;

    void Feed(const qoMatrix& carMatrix, bool inView, int aeroPart);
    /// -1 without the trail's texture.
    int Draw();
    void Reset();
    void SetBrake(int brake) { m_brake = brake; }
    /// A change from 1 to 0 ends the segment.
    void SetEmit(bool emit);

    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetTail() const { return m_tail; }
    std::int32_t GetSegment() const { return m_segment; }
    const Sample& GetSample(int index) const { return m_samples[static_cast<std::size_t>(index)]; }
    /// The ring index of the newest sample.
    int GetNewest() const { return static_cast<int>((m_tail + m_count + kSampleCount - 1) % kSampleCount); }
    bool IsDirty() const { return m_bDirty; }
    /// Whether the last Draw showed the flare.
    bool IsFlareShown() const { return m_bFlareShown; }

    float m_fadeSpeed = 0.0f;  ///< Life lost a frame is 0.01 times this.
    float m_width = 2.5f;      ///< Base half height of a streak.
    float m_scale = 1.0f;      ///< Of the half height, by distance.

    EffectRandom& GetRandom() { return m_random; }

private:
    void SetUp();
    void Age();
    void Emit(const qoVector3& lamp1, const qoVector3& lamp2);
    void RebuildQuads();
    void DrawFlare();
    bool GetLamps(qoVector3& lamp1, qoVector3& lamp2) const;

    bool m_bDirty = false;
    int m_carId;
    int m_aeroPart = 0;
    int m_state = 0;  ///< 0 until the first feed sets it up.
    std::uint32_t m_count = 0;
    std::uint32_t m_tail = 0;
    std::int32_t m_segment = 0;  ///< Increases whenever emission is interrupted.
    bool m_bEmit = false;
    bool m_bPreviousInView = false;
    std::array<Sample, kSampleCount> m_samples{};
    std::array<std::array<qoVector3, 8>, kSampleCount> m_quads{};  ///< Per ring index: 4 corners a lamp.
    qoMatrix m_carMatrix = qoMatrix::Identity();
    qoMatrix m_cameraMatrix = qoMatrix::Identity();
    int m_brake = 0;
    int m_flareArmed = 0;
    int m_flareFrames = 0;
    bool m_bFlareShown = false;
    EffectRandom m_random;  ///< The streak's jitter of height.
};

class TailLampTrailUnit {
public:
    TailLampTrailUnit(int slot, int carId);

    void Feed(const qoMatrix& carMatrix);
    void Draw();
    void Reset();
    void SetBrake(int brake);
    void SetEmit(bool emit);

    CTailLampTrail* GetTrail() const { return m_pTrail.get(); }

private:
    int m_slot;
    bool m_bNoTrail;  ///< The player's car.
    std::unique_ptr<CTailLampTrail> m_pTrail;
    int m_aeroPart = 0;
};

class TailLampTrailSlot {
public:
    static constexpr int kDrawSwitch = 5;

    void Create(int carId, int slot);
    void Destroy() { m_pUnit.reset(); }
    void Feed(const qoMatrix& carMatrix);
    void Draw(const bool* drawSwitches);
    void Reset();
    void SetEmit(bool emit);
    void SetBrake(int brake);

    TailLampTrailUnit* GetUnit() const { return m_pUnit.get(); }

private:
    int m_carId = -1;
    std::unique_ptr<TailLampTrailUnit> m_pUnit;
};
