// What the game tells the race library: the set-up of a race, and the input of a frame.
// Lengths are in millimetres, speeds in millimetres a second, times in seconds.
#pragma once

#include "Vorna/Base/rkMath.h"
#include "Vorna/Interface/rkEnums.h"

#include <array>
#include <cstdint>

namespace rk {

struct LxData;

/// One car's build.
struct SConfigCarInfo {
    int eCarType = 0;
    Vec3 vFront{7.0f, 3.0f, 14.0f};  ///< Front tyres: half track, radius and axle position, in display units.
    Vec3 vRear{7.0f, 3.0f, -14.0f};  ///< Rear tyres, likewise.
    int nSporkNum = 5;               ///< Spokes of a wheel.
    bool bIsHighLift = false;        ///< Raised suspension.
};

/// Where a race starts and ends.
struct SConfigRaceField {
    int eStage = 0;
    int eStartAreaId = 0;
    float fStartAZ = 0.0f;          ///< Along the start area.
    float fGoalOdo = 100000000.0f;  ///< Measured like fStartAZ, along the route.
    float fStartPX = 0.0f;          ///< Across the road, positive to the right.
};

struct SConfigStory {
    int nLap = 0;           ///< How often the player has been through the story.
    int nLoss = 0;          ///< Losses so far in this episode.
    int eSeries = 0;        ///< The episode.
    int nCharacterNum = 0;  ///< Rivals, 0 to 3.
    std::array<SConfigCarInfo, kMaxRivals> rivalCar{};
};

/// Battle and Event.
struct SConfigBattle {
    int eRamp = 0;
    float fDistance = 2000000.0f;  ///< Length of the race; limited to 6..100 km.
    bool bNoBoost = false;         ///< No rubber band.
    int nSelfPlayerNo = 0;         ///< 0 to 3; decides the place on the grid.
    int nSelfPcbId = 0;            ///< This cabinet's link id, 0 to 3.
    int nRivalNum = 0;             ///< Linked cabinets, 0 to 3.
    std::array<int, kMaxRivals> nRivalPcbId{};
    std::array<int, kMaxRivals> nRivalPlayerNo{};
    std::array<SConfigCarInfo, kMaxRivals> rivalCar{};
    std::array<int, kMaxRivals> nRivalTunePower{};
    std::array<int, kMaxRivals> nRivalTuneHandling{};
};

struct SConfigTimeAttack {
    int eStage = 0;
    bool bOtherIsExist = false;  ///< With traffic.
};

/// Tuning of a competition champion's ghost, as the server sends it.
struct SConfigChampArg {
    static constexpr int kCount = 64;

    bool bEnable = false;
    std::array<float, kCount> fArg{};
};

struct SConfigTarget {
    int eRamp = 0;
    bool bShortCourse = false;
    bool bChampMode = false;  ///< The target is a competition champion.
    SConfigChampArg champArg;
    SConfigCarInfo car;
    int nTunePower = 0;
    int nTuneHandling = 0;
    int nLiveHour = 0;
    bool bCrown = false;
    int nTrail = 0;                    ///< Only printed; set-up goes by the data and its size.
    const void* pTrailData = nullptr;  ///< A buffer that rkSeqEndSave once filled; read during set-up only.
    int nTrailSize = 0;                ///< Bytes.
};

struct SConfigSampling {
    const char* pFileName = nullptr;  ///< Reserved; only its presence is printed.
    bool bRecordGhost = false;        ///< Honoured in the modes None, Story and Target.
};

/// The set-up of a race. The blocks that its game mode does not use are ignored.
struct SConfig {
    SConfigCarInfo myCar;
    int nTunePower = 0;
    int nTuneHandling = 0;
    ETransmission eTransMission = ETransmission::AT;
    EView ePlayView = EView::First;
    bool bIsCardPlay = false;
    bool bRetireEnable = false;  ///< Driving the wrong way may end the race.
    bool bRev = false;           ///< The car may go back more than 30 m.
    std::uint32_t nRndSeed = 0;  ///< The same on all linked cabinets.

    LxData* pSend = nullptr;                    ///< Written every frame; null without a link.
    std::array<LxData*, kMaxCabinets> pRecv{};  ///< By link id: where the caller puts each cabinet's latest packet.

    EGameMode GameMode = EGameMode::None;
    SConfigStory story;
    SConfigBattle battle;
    SConfigTimeAttack timeAttack;
    SConfigTarget target;
    SConfigSampling sampling;
    SConfigRaceField raceField;  ///< Used when the mode's block names no course of its own.
};

/// The player's controls in one frame.
/// The cabinet's own codings: the race's input filter turns them into the car's, once (CInputFilter::Step).
struct SSeqInput {
    static constexpr int kGateCount = 6;
    static constexpr int kBetweenGates = -1;

    float fAccel = 0.0f;            ///< 0 to 1; the filter's dead band ignores the first fifth of it.
    float fBrake = 0.0f;            ///< 0 to 1; the filter's dead band ignores the first 0.26 of it.
    float fSteer = 0.0f;            ///< -1 (left) to 1 (right).
    bool bSecondButton = false;     ///< Newly pressed; flashes the lights in Battle and Event.
    bool bViewButton = false;       ///< Newly pressed.
    int nShiftPos = kBetweenGates;  ///< Gate 0 to kGateCount - 1 is gear 1 to 6.
};

/// A development pad, which steers the map runner.
struct SPadInput {
    // Of `held`.
    static constexpr std::uint32_t kLookAround = 0x2;
    static constexpr std::uint32_t kShowLanes = 0x4;
    static constexpr std::uint32_t kMarkerRight = 0x2000;
    static constexpr std::uint32_t kMarkerLeft = 0x8000;
    // Of `pressed`.
    static constexpr std::uint32_t kPreviousMarker = 0x1000;
    static constexpr std::uint32_t kNextMarker = 0x4000;

    /// The two directions of a stick, each 0 to 32767.
    struct SAxis {
        std::int16_t positive = 0;
        std::int16_t negative = 0;
    };

    std::uint32_t held = 0;
    std::uint32_t pressed = 0;
    SAxis along;   ///< Positive is forward.
    SAxis across;  ///< Positive is right.
};

}  // namespace rk
