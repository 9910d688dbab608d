// Everything that shapes the engine's sound, as "emtis.tbl" and "engmap.tbl" hold it; fields are in the files' order.
//
// Levels and gains are in hundredths of a dB, counted up from silence to a group's full scale. Times are in model
// frames, thirty to a second, and steps are amounts for one of them.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

/// Base and Load follow the revolutions with their jitter; Road and Boost also follow the car's speed.
enum Group { kBaseGroup, kLoadGroup, kRoadGroup, kBoostGroup, kGroupCount };

inline constexpr std::array<int, kGroupCount> kVoicesInGroup = {4, 4, 3, 3};
inline constexpr int kVoiceCount = 14;
inline constexpr int kTuneLevelCount = 10;
inline constexpr int kNoTone = -1;

/// At which revolutions one sample is heard.
struct Envelope {
    int fadeInStart = 0;
    int fullFrom = 0;
    int pitchReference = 0;  ///< Here it plays at its own pitch.
    int fullUntil = 0;
    int fadeOutEnd = 0;
};

struct VoiceSetup {
    Envelope envelope;
    int tone = kNoTone;
};

/// Below `limit` revolutions a group falls off, to the share `floor` at none.
struct LowRevolutions {
    int limit = 0;
    float floor = 1;
};

/// The gains of a group that follows the throttle.
struct ThrottleGains {
    float peak = 0;
    float onAbovePeak = 0;
    float off = 0;

    float On() const { return peak + onAbovePeak; }
};

enum Variant { kVariantA, kVariantB, kVariantCount };

struct EngineRecord {
    std::array<VoiceSetup, kVoiceCount> voices;  ///< From its three voice maps, group after group.
    int levelOffset = 0;
    std::array<int, kGroupCount> groupOffsets = {};
    std::array<LowRevolutions, kGroupCount> low;
    float throttleOffSurge = 0;  ///< Added to the base group for a moment.
    std::array<float, kVariantCount> gearSurge = {};
    ThrottleGains load;
    float loadReboundB = 0;  ///< Above the off level.
    ThrottleGains boost;
    std::array<float, kVariantCount> boostDip = {};      ///< Above the current level.
    std::array<float, kVariantCount> boostRebound = {};  ///< Above the off level.
};

struct GearChangeRecord {
    int offsetDelay = 0;
    float offsetTarget = 0;  ///< Revolutions.
    float offsetStep = 0;
    float offsetReturnStep = 0;
    float loadDipStep = 0;
    float loadReboundScale = 0;
    float loadReturnScale = 0;
    float boostDipStep = 0;  ///< Variant B takes the next field for this too.
    float boostReboundScale = 0;
    float boostReturnScale = 0;
    float surgeRiseScale = 0;
    float surgeReturnScale = 0;
};

/// A chance is compared with a drawn 0 or 1: above 1 always, above 0 half of the time.
struct MisfireRecord {
    float armChance = 0;
    float cutChance = 0;
    int cutDelay = 0;
    float cutLengthScale = 0;
    int bangRevolutions = 0;
    float bangChance = 0;
    float bangLevelSpan = 0;
    float cutRatePercent = 0;
    float cutSpan = 0;
    int jitterDelay = 0;
    float jitterLengthScale = 0;
    float jitterRatePercent = 0;
    float jitterSpan = 0;  ///< Revolutions.
};

enum MisfireCause { kAtThrottleOn, kAtThrottleOff, kAtVariantB, kAtVariantA, kMisfireCauseCount };

struct TuneRecord {
    std::array<GearChangeRecord, kVariantCount> gearChanges;
    std::array<MisfireRecord, kMisfireCauseCount> misfires;
};

/// A factor by the car's speed: three points, fastest first.
struct SpeedCurve {
    struct Point {
        int speedKmh = 0;
        float value = 0;
    };

    std::array<Point, 3> points;

    float At(int speedKmh) const;
};

/// The curves come in pairs: for the way out and the way back, or for a length and a rate.
struct CurvePair {
    SpeedCurve first;
    SpeedCurve second;

    int TopSpeed() const { return std::max(first.points[0].speedKmh, second.points[0].speedKmh); }
};

struct GearChangeCurves {
    CurvePair load, boost, surge;
};

struct Curves {
    CurvePair loadOn;
    CurvePair boostOn;
    CurvePair off;  ///< For the load group, and for the boost group.
    CurvePair offSurge;
    std::array<GearChangeCurves, kVariantCount> gearChanges;
    CurvePair cuts;
    CurvePair jitter;
};

struct Constants {
    float revolutionsPerOctave = 1;
    float envelopeExponent = 1;
    std::array<float, kGroupCount> fullScale = {};
    std::array<float, kGroupCount> pitchSlope = {1, 1, 1, 1};
    float surgeSpeedFloor = 0;  ///< This and the next two: the share that remains at a standstill.
    float boostSpeedFloor = 0;
    float roadSpeedFloor = 0;
    float roadTopSpeed = 0;
    float bangLevelOffset = 0;
    float bangLevelSpan = 0;
    int cutHoldFrames = 0;
    float loadRiseScale = 0;
    float loadSettleScale = 0;
    float boostRiseScale = 0;
    float loadOffScale = 0;
    float boostOffScale = 0;
    float surgeRiseScale = 0;
    float surgeReturnScale = 0;
    int misfireToneCount = 0;
};

struct SoundTables {
    Constants constants;
    std::vector<EngineRecord> engines;
    std::vector<TuneRecord> tunes;
    Curves curves;
};

struct EngineChoice {
    int engine = 0;
    int tune = 0;
};

using EngineMap = std::vector<std::array<EngineChoice, kTuneLevelCount>>;  ///< By car type.

/// Nothing for a text that is cut short, or whose counts or indexes make no sense.
std::optional<SoundTables> ParseSoundTables(std::string_view text);
std::optional<EngineMap> ParseEngineMap(std::string_view text);

}  // namespace Engine
