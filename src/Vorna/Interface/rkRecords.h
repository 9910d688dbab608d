// What the race library tells the game about the race. The records of single cars are in rkCarRecords.h.
// Lengths are in millimetres and times in seconds unless a field says otherwise.
#pragma once

#include "Vorna/Base/rkMath.h"
#include "Vorna/Interface/rkEnums.h"

#include <array>

namespace rk {

struct SSeqState {
    ERaceState eState = ERaceState::None;
    bool bIsReady = true;   ///< Always set.
    bool bIsLoaded = true;  ///< Always set.
};

struct SRaceStatus {
    float fCountDown = 0.0f;
    float fRestTime = 0.0f;
    float fRaceTime = 0.0f;                     ///< Without a card, cut to hundredths plus 0.0005.
    std::array<float, kMaxRacers> fRestDist{};  ///< To the goal, by car index; kFloatMax for an empty slot.
    float fRetireCountDown = 0.0f;              ///< Falls from 4 while the player drives the wrong way.
    bool bRetireWarning = false;
};

struct SMeterInfo {
    bool bValid = false;
    EView eView = EView::First;
    float fSpeed = 0.0f;      ///< km/h.
    float fTacho = 0.0f;      ///< 0.04 to 1.
    float fBoost = 0.0f;      ///< bar.
    int nGear = 0;            ///< 0 is neutral.
    bool bShiftLamp = false;  ///< Already blinking.
    int nShiftLampLevel = 0;  ///< 0 to 7.
};

struct SPlayResult {
    int nRank = 0;  ///< 0 is first.
    float fClearTime = 0.0f;
    float fAdvantage = 0.0f;  ///< Lead over the best rival; negative when behind.
    float fMileage = 0.0f;
    int bFinished = 0;       ///< 1 when the race ended at the goal.
    int nRoughOrSmooth = 0;  ///< Wall contacts: -1 smooth, 0, 1 rough.
    int nWildOrCool = 0;     ///< Impacts on rivals: -1 cool, 0, 1 wild.
};

/// What happened during the run, for titles and the server's statistics.
struct SPlayLog {
    bool bZoneEntered = false;           ///< Touched a wall or a pier.
    bool bZoneSectionsComplete = false;  ///< Crashed into every pier of the stage.
    bool bTrafficHit = false;
    bool bRaceCarHit = false;
    bool bHeadOnTrafficHit = false;
    bool bHeadOnRaceCarHit = false;
    bool bGlancingHits = false;  ///< Shoved small traffic cars aside.
    bool bLongContact = false;   ///< Leaned on rivals for more than 13 s.
    bool bFastInZone = false;    ///< Crashed hard above 170 km/h.
    bool bManyFlashes = false;
    bool bZone16KeptInLine = false;        ///< Took the toll plaza on the left.
    bool bLongDriveInMarkedAreas = false;  ///< Drove on the verge for more than 8 s.
    int eAreaId = 0;                       ///< Where the play ended.
    float fAZ = 0.0f;                      ///< Metres along that area.
    bool bTimeUp = false;
    bool bRetire = false;
    float fRestSec = 0.0f;
};

struct SPlayerArea {
    int eAreaId = 0;
    float fAZ = 0.0f;
};

struct SPlayerPose {
    int eAreaId = 0;
    int nSection = 0;
    float fZ = 0.0f;        ///< Display units.
    float fX = 0.0f;        ///< Display units.
    float fHeading = 0.0f;  ///< Radians: atan2(x, z) of the direction the car faces.
};

struct SStageProgress {
    EView eView = EView::First;
    EArrow eProgress = EArrow::None;  ///< What the road ahead does.
};

/// By rival: element 0 is car 1.
struct SStoryRivalGap {
    std::array<float, kMaxRivals> fGap{};  ///< Positive while the player is ahead.
    std::array<bool, kMaxRivals> bShown{};
    std::array<bool, kMaxRivals> bEnd{};  ///< The rival is scenery and takes no place in the ranking.
};

struct STimeAttackSections {
    static constexpr int kMaxSections = 8;

    int nPassed = 0;
    std::array<float, kMaxSections> fTime{};  ///< The completed sections, then the running one.
};

struct SBattleInfo {
    int nRank = 0;
    std::array<float, kMaxRivals> fGap{};  ///< Positive while the player is ahead.
};

struct STargetDistance {
    bool bLost = false;  ///< Level with the target or behind it.
    float fGap = 0.0f;   ///< Positive while the player is ahead; a multiple of 10.
};

struct SStoryInfo {
    int nReserved = 0;  ///< Left as the caller set it.
    float fStart = 0.0f;
    float fGoal = 0.0f;
    float fPlayerOdoMax = 0.0f;
    std::array<float, kMaxRivals> fRivalOdoMax{};  ///< Left as they are for empty slots.
    int nHitCar = 0;                               ///< The rival that the player touches, else 0.
    bool bGoal = false;
    int nFirstCar = 0;                        ///< Car index of the winner.
    int nSecondCar = 0;                       ///< Car index of the runner-up.
    std::array<bool, kMaxRacers> bCarFlag{};  ///< Cleared for the cars that take part.
};

struct SJunctionInfo {
    EJctSelect eSelect = EJctSelect::None;
    int eLeftAreaId = 0;
    int eRightAreaId = 0;
    float fDistance = 0.0f;  ///< To the point where the branch is decided.
};

/// The guide signs of the roads not taken.
struct SJunctionGuide {
    int eBehind = 0;
    int eAhead = 0;
};

/// Three points across the road.
struct SRoadPoints {
    Vec3 left;
    Vec3 right;
    Vec3 point;
};

/// A car on the opposite carriageway, which takes no part in the race.
struct SBackgroundCar {
    int eCarType = 0;
    Mtx matrix;  ///< Display units; like a body matrix, its z axis points ahead.
};

struct STexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

/// A triangle of the road or its walls around the player, in display units.
struct SEffectTriangle {
    std::array<Vec3, 3> position{};
    std::array<STexCoord, 3> texCoord{};
};

}  // namespace rk
