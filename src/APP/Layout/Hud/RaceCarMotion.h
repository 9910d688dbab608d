// Plays a recorded flight of up to four cars and a camera during the opponents' introduction before a race: the
// frames become poses of the race cars and the race view's camera, and from frame 201 each car's aura fades in. The
// introduction screen owns it. Main thread only.
//
//     motion.LoadMotion(path);  while (motion.IsLoading()) ...;
//     motion.SetCarNum(n);  motion.SetCar(slot, player, car, aura, value, tires, content) per car;
//     motion.Start();  each frame motion.Update();  motion.Stop();  motion.Release();
#pragma once

#include <array>
#include <string>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/System/File/File.h"

namespace ostrel {
class Content;
}

/// The aura round each car of the introduction.
class RaceIntroductionAuraEffect {
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kFirstAuraFrame = 200;  ///< The aura shows after it.

    virtual ~RaceIntroductionAuraEffect() = default;

    /// Nothing more for an aura whose power is none.
    void Setup(int slot, int carId, std::uint32_t aura);
    /// One frame of slot 0 to 3 with the car's pose.
    void Step(int slot, const rk::SInfoCarDisp& pose, int frame, ostrel::Content* content);

    struct Slot {
        int carId = -1;
        std::array<qoColor, 3> colors{};  ///< The first one's alpha starts at 0.
        int power = -1;
    };

    const Slot& GetSlot(int slot) const { return m_slots[slot]; }

private:
    std::array<Slot, kSlotCount> m_slots{};
};

class RaceCarMotion {
public:
    static constexpr int kCarCount = 4;
    static constexpr int kNoSlot = -1;

    RaceCarMotion();
    virtual ~RaceCarMotion();

    void LoadMotion(const std::string& path);
    /// True while the file loads; false once it has been read, or failed.
    bool IsLoading();
    bool IsLoaded() const { return m_bLoaded; }
    void Release();

    /// 1 to 4; any other is ignored.
    void SetCarNum(int count);
    /// Ignored unless both `slot` and `player` are 0 to 3.
    void SetCar(int slot, int player, int carId, std::uint32_t aura, int value, int tireIncrement,
                ostrel::Content* content);
    void SetHold(bool hold) { m_bHold = hold; }

    void Start();
    void Stop();
    void Update();

    /// The pose of car slot `slot` at `frame`; false when its track has no such frame.
    bool GetCarPose(int slot, int frame, rk::SInfoCarDisp& pose) const;
    /// The car slot that race car `car` shows: that of the car-th player, in player order, who has one. A track
    /// that ends early leaves its race car standing and moves no other car into its place.
    int GetSlotOfRaceCar(int car) const;

    float GetFrame() const { return m_fFrame; }
    float GetFrameCount() const { return m_fFrameCount; }
    int GetCarNum() const { return m_niCarNum; }
    const RaceIntroductionAuraEffect& GetAura() const { return m_aura; }

private:
    void UpdateCamera(int frame);

    RacePhase m_phase;
    float m_fFrame = 0.0f;
    float m_fFrameCount = 0.0f;  ///< Of car track 0.
    int m_niCarNum = 1;
    std::array<int, kCarCount> m_carIds{-1, -1, -1, -1};
    std::array<int, kCarCount> m_tireIncrements{};
    std::array<int, kCarCount> m_values{};
    std::array<int, kCarCount> m_slotOfPlayer{kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    std::array<std::uint32_t, kCarCount> m_auras{};
    Sys::File::Handle m_file;
    bool m_bLoading = false;
    bool m_bLoaded = false;
    SceneMovieData m_movie;
    SceneMovieCameraSet m_cameras;
    std::array<EventSceneCarData, kCarCount> m_cars;
    bool m_bHold = false;
    bool m_bAura = false;
    ostrel::Content* m_pContent = nullptr;
    RaceIntroductionAuraEffect m_aura;
};
