// A CPU rival's parameter record, built from a story character's text or from a target's tune.
#pragma once

#include "Vorna/Car/Model/rkSuspension.h"
#include "Vorna/Car/Param/rkCarParam.h"
#include "Vorna/Car/Param/rkSpeedWeights.h"
#include "Vorna/Story/rkStoryConfig.h"

namespace rk {

/// Forces over the mass, mm/s².
struct SRivalDrive {
    float fCap = 0.0f;
    float fPower = 0.0f;      ///< Divided by the speed.
    float fFadeSpeed = 0.0f;  ///< The top speed, mm/s.
    float fOffset = 0.0f;
    float fBrake = 0.0f;
};

/// Where the rival enters and leaves the story, as odometers.
struct SRivalEvents {
    EEventFirst eFirst = EEventFirst::None;
    float fFirstOdo = 0.0f;
    EEventLast eLast = EEventLast::None;
    float fLastOdo = kFloatMax;
};

struct SRivalManner {
    float fBlockBehind = 0.0f;  ///< How hard it shuts the door on a player who comes from behind.
    float fBlockAhead = 0.0f;   ///< How hard it tucks in behind a player who is ahead.
    bool bPassPlayer = false;   ///< It steers round the player instead of running into him.
    float fWeave = 0.0f;
    bool bFlash = false;  ///< It flashes its headlights when it is on the player's tail.
};

struct SRivalParam : SCarParam {
    SStoryRivalFeature feature;  ///< As read; the race set-up takes the start configuration from it.
    bool bEndFlag = false;       ///< The rival is scenery: it is not ranked.
    float fSpeedScale = 1.0f;    ///< Stretches every speed.
    SpeedWeights weights;
    SRivalDrive drive;
    float fLongitudinalGain = 1.0f;
    float fLateralGain = 1.0f;
    SSuspensionParam suspension;
    SRivalEvents events;
    SRivalManner manner;
    float fFinishOdo = kFloatMax;
};

struct SStoryRivalSetup {
    ERegion eRegion = ERegion::None;
    int eCarType = 0;
    int eCharacter = 0;
    int nLap = 0;
    STireDimension tires;
    int nHandicap = 0;  ///< The player's losses: up to three of them slow the rival down.
    int nKind = 0;      ///< 1 to 3 makes it drive like one of the three exhibition characters.
    float fStartOdo = 0.0f;
    float fGoalOdo = 0.0f;
};

struct STargetRivalSetup {
    ERegion eRegion = ERegion::None;
    int eCarType = 0;
    STireDimension tires;
    int nPower = 0;
    int nHandling = 0;
    int nPlayerPower = 0;
    int nPlayerHandling = 0;
    bool bUsePlayerLevels = false;  ///< It drives at the pace of the player's tune, without a band.
    float fGoalOdo = 0.0f;
};

/// The record lives in the builder.
class CRivalParamBuilder {
public:
    /// Reads the character from the story's rival file.
    SRivalParam& BuildStory(const SStoryRivalSetup& setup);
    /// The same with the character's block at hand.
    SRivalParam& BuildStory(const SStoryRivalSetup& setup, const SStoryRivalFeature& feature);
    SRivalParam& BuildTarget(const STargetRivalSetup& setup);

private:
    void SetDefaults(int carType, const STireDimension& tires, float goalOdo);
    void ApplyFeature(const SStoryRivalSetup& setup, const SStoryRivalFeature& feature);
    void ApplyBand(const STargetRivalSetup& setup);
    void BlendSpeedRows(ERegion region, float ratio);
    void BlendGrip(float ratio);

    SRivalParam m_param;
};

}  // namespace rk
