// Cars on a loop course, stepped in the race's order but without its rules.
#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "Vorna/Car/Player/rkMyCar.h"
#include "Vorna/Ghost/rkTrailCar.h"
#include "Vorna/Hit/rkHitDriver.h"
#include "Vorna/Rival/rkRivalController.h"
#include "Vorna/Traffic/rkSelfOtherPool.h"

namespace rk::test {

inline constexpr int kSecond = 60;  ///< Frames.

/// 180 m wide, flat and all but straight.
inline constexpr std::string_view kProvingGround = "Dev_Ground";

struct TrackSetup {
    std::string_view stage = kProvingGround;
    float az = 200000.0f;
    float px = 0.0f;
    float kmh = 120.0f;
    int power = 0;
    int handling = 0;
    int carType = 23;
    ETransmission transmission = ETransmission::AT;
    SMyCarRules rules;
};

struct TestRival {
    CRivalParamBuilder builder;
    CRivalCar car;
    CRivalController controller;
};

class TestTrack {
public:
    explicit TestTrack(const TrackSetup& setup = {});

    /// The rival starts `ahead` of the player, at his speed.
    TestRival& AddRival(const SStoryRivalFeature& feature, float ahead, float px, int losses = 0);
    void AddTraffic(int preset, std::uint32_t seed = 1, int linkCount = 0, int playerNo = 0);
    bool AddGhost(const char* path);

    void Step(const SMyCarInput& input);
    void Run(int frames, const SMyCarInput& input);
    /// Holds a place across the road at a share of the speed that the course allows the car.
    SMyCarInput Follow(float px = 0.0f, float pace = 1.0f) const;

    float Kmh() const { return player.GetSpeed() * kToKmh; }

    CAreaProcessorLoop route;
    CMyCar player;
    std::deque<TestRival> rivals;
    std::unique_ptr<CSelfOtherPool> traffic;
    std::unique_ptr<TrailCar> ghost;
    CSoundListener listener;
    CVoicePools voices;
    bool isPlayerSolid = true;  ///< Otherwise he is only the reference that the traffic and the band need.

private:
    void MoveCars(const SMyCarInput& input);
    void Collide();
    void FinishCars();

    CVehicleParamBuilder m_builder;
    STrailParam m_ghostParam;
    std::vector<const CRivalCar*> m_rivalCars;
    CHitDriver m_hits;
    CBandGroup m_band;
};

}  // namespace rk::test
