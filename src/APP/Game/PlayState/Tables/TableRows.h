// The rows of the built-in tables of areas, ramps, courses and story episodes. GameInfo hands them out.
#pragma once

#include <array>
#include <string>

#include "APP/Game/PlayState/Records/FixedText.h"

namespace Mode {

inline constexpr int kAreaCount = 10;
inline constexpr int kRampCount = 29;
inline constexpr int kCourseCount = 26;        ///< For time attack.
inline constexpr int kRankedCourseCount = 19;  ///< The others are the developers'.
inline constexpr int kStoryStageCount = 27;
inline constexpr int kRegionIdCount = 47;

/// Which scenery is loaded.
enum MapIndex : int { kMapMetro, kMapHakone, kMapNagoya, kMapOsaka, kMapFukuoka, kMapWestern, kMapCount };

// A `location` is an index for GameInfo::GetLocationText.

/// An area of the target and versus races.
struct AreaEntry {
    int location;
    int firstRamp;
    int lastRamp;
    int contentLevel;  ///< From which on it is offered.
};

/// Where a target, versus or story race starts.
struct StageEntry {
    int area;  ///< Index for GameInfo::GetAreaEntry.
    int areaLocation;
    int courseLocation;
    int rampLocation;
    int goalLocation;
};

struct TimeAttackCourseText {
    std::string courseName;
    std::string sectionName;  ///< Where it starts.
    bool valid = false;       ///< Players may choose it.
};

/// A piece of road or a stage of the race library.
struct RoadInfo {
    const char* name = "";
    float length = 0.0f;  ///< mm.
};

struct BgmPair {
    int first = -1;   ///< From the start.
    int second = -1;  ///< After the interval event.
};

struct StoryEpisodeEntry {
    enum FinishFlags : unsigned { kFinishTypeA = 0x1, kFinishTypeB = 0x2, kFinishHasMusic = 0x4 };

    enum DisplayFlags : unsigned {
        kSpecialFinish = 0x02,  ///< The race can end in an event on a set of its own.
        kSpecialFinishByDay = 0x04,
        kSpecialFinishByNight = 0x08,
        kStartType = 0x10,  ///< The start event depends on the player's gearbox.
        kCarEventAtStart = 0x20,
        kCarEventAtResume = 0x40,
        kCarEventAtFinish = 0x80,
    };

    std::array<int, 3> rivalCarId{-1, -1, -1};
    std::array<int, 3> rivalKind{-1, -1, -1};  ///< The race library's story character.
    int series = 0;                            ///< The race library's episode; the first, where there are two parts.
    bool hasSecondPart = false;
    int stage = 0;  ///< Index for GameInfo::GetStoryStageEntry.
    bool night = true;
    std::array<BgmPair, 6> bgm{};  ///< By the player's BGM number.
    unsigned finishFlags = 0;
    unsigned displayFlags = 0;
};

struct ClassName {
    int id = 0;  ///< Tens: the group, from 1 up. Units: the step in it, 0 the highest. 0 for a novice.
    FixedText<28> text;
};

/// For SoundManager::startPlayerEngineCtrl.
struct EngineSoundInfo {
    int engineType = 0;
    int tuneLevel = 0;  ///< 0 to 9.
    int valveType = 0;
    bool useRev = false;
};

}  // namespace Mode
