/*
 * Ties the game's own numbers for ramps, courses, areas and story stages to the race library's
 * stages and roads, and to the texts on screen. A ramp leads to a course, the course to a library
 * stage by name, and the stage to its list of roads. FindStoryStage goes the other way and scores
 * every story ramp against a race's position. The tables refer to one another by row number, so
 * moving a row means changing those numbers too.
 */
#include "APP/Game/PlayState/Tables/Routes.h"

#include <algorithm>
#include <iterator>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "Vorna/Course/rkCourse.h"
#include "Vorna/Interface/rkNames.h"

namespace Mode {
namespace {

/// The message id of each location: 0 to 9 the areas, 10 to 32 the courses, then the ramps.
constexpr int kLocationMessages[] = {
    26064, 80002, 26066, 26067, 26069, 26071, 26068, 26070, 26072, 26073, 52001, 52002, 52004, 52006, 52010,
    52008, 52013, 52016, 52017, 52018, 52018, 52019, 52021, 52023, 52026, 52029, 52033, 52037, 52000, 52038,
    52039, 80379, 80380, 52063, 52064, 52065, 52066, 52067, 52070, 52068, 52069, 52071, 52072, 52073, 52074,
    52075, 52076, 52078, 52064, 52063, 52077, 52079, 52060, 52061, 52062, 52080, 52081, 52082,
};

// lastRamp has to rise from row to row and end at the last ramp, since GetAreaOfRamp takes the
// first row that reaches the ramp: ramp 12 passes 3, 5 and 9 and stops at 13, which is area 3.
constexpr AreaEntry kAreas[kAreaCount] = {
    {0, 0, 3, 0},   {1, 4, 5, 0},   {2, 6, 9, 0},   {3, 10, 13, 0}, {6, 14, 16, 3},
    {4, 17, 20, 0}, {7, 21, 21, 2}, {5, 22, 22, 0}, {8, 23, 26, 1}, {9, 27, 28, 2},
};

constexpr RampRoute kRamps[kRampCount] = {
    {"C1In_Kandabashi", 33, 0},
    {"C1In_Shiodome", 34, 0},
    {"C1Out_Kandabashi", 33, 1},
    {"C1Out_Shibakouen", 35, 1},
    {"N9In_Ariake", 36, 2},
    {"N9Out_Kiba", 37, 3},
    {"TrIn_Airport", 39, 4},
    {"TrIn_Daikoku", 40, 4},
    {"TrOut_13", 38, 5},
    {"TrOut_Airport", 39, 5},
    {"KgDown_Shibaura", 41, 6},
    {"KgDown_Haneda", 42, 6},
    {"KgUp_Haneda", 42, 7},
    {"KgUp_Shioiri", 43, 7},
    {"YsIn_Shiodome", 48, 8},
    {"YsOut_Kyobashi", 54, 9},
    {"YsOut_Kandabashi", 49, 9},
    {"KgDown_Higashikanagawa", 44, 10},
    {"KgDown_Minatomirai", 45, 10},
    {"KgUp_Shinyamashita", 46, 11},
    {"KgUp_Minatomirai", 45, 11},
    {"NgR_Marunouchi", 50, 12},
    {"Os_Tonbori", 47, 13},
    {"Fk_Meinohama", 51, 14},
    {"Fk_Nishikouen", 55, 14},
    {"Fk_Hakata", 56, 14},
    {"Fk_Hanmichibashi", 57, 14},
    {"HkFor", 52, 15},
    {"HkBack", 53, 16},
};

/// The story stages are the ramps without these.
constexpr int kRampsOutsideTheStory[] = {24, 25};
// Keeps the number of story stages in step with both tables, so that every stage finds a ramp.
static_assert(kRampCount - std::size(kRampsOutsideTheStory) == kStoryStageCount);

struct CourseRow {
    const char* stageName;
    int location;
};

constexpr int kUnnamedCourse = 28;

/// In the order of the server's rankings.
constexpr CourseRow kCourses[kCourseCount] = {
    {"TA_C1In", 10},
    {"TA_C1Out", 11},
    {"TA_RingLeft", 12},
    {"TA_RingRight", 13},
    {"TA_TrelvoEast", 14},
    {"TA_TrelvoWest", 15},
    {"TA_K1_Down", 16},
    {"TA_K1_Up", 17},
    {"TA_YaesuIn", 18},
    {"TA_YaesuOut", 19},
    {"TA_YokohamaIn", 21},
    {"TA_YokohamaOut", 22},
    {"TA_Nagoya", 23},
    {"TA_Osaka", 24},
    {"TA_Fukuoka", 25},
    {"TA_HakoneFor", 29},
    {"TA_HakoneBack", 30},
    {"TA_TokyoAll", 31},
    {"TA_KanagawaAll", 32},
    {"TA_L3L4In", kUnnamedCourse},
    {"TA_L3L4Out", kUnnamedCourse},
    {"TA_L4L5In", kUnnamedCourse},
    {"TA_L4L5Out", kUnnamedCourse},
    {"TA_L5L3In", kUnnamedCourse},
    {"TA_L5L3Out", kUnnamedCourse},
    {"TA_WesternAll", kUnnamedCourse},
};

struct MapRange {
    int lastAreaId;
    MapIndex map;
};

// Searched from the top, so lastAreaId must rise: ids up to 8 are Osaka, 9 to 84 Metro, 85 to 88
// Hakone, and those above 94 fall through to Western.
constexpr MapRange kMapRanges[] = {
    {8, kMapOsaka}, {84, kMapMetro}, {88, kMapHakone}, {90, kMapNagoya}, {94, kMapFukuoka},
};

template <typename Row, size_t Count>
const Row& RowOrFirst(const Row (&table)[Count], int index) {
    // The cast turns a negative index into a huge one, so a single comparison catches both ends.
    return table[static_cast<size_t>(index) < Count ? index : 0];
}

// Needs a ramp within kRamps; a larger one would give kAreaCount, which is no row.
int GetAreaOfRamp(int ramp) {
    const auto area = std::ranges::find_if(kAreas, [ramp](const AreaEntry& row) { return ramp <= row.lastRamp; });
    return static_cast<int>(area - kAreas);
}

/// The game's ramp at which a course starts, or -1.
int FindStartRamp(int course) {
    for (int ramp = 0; ramp < kRampCount; ++ramp) {
        if (GetLibraryRamp(ramp) == GetCourseStartRamp(course)) {
            return ramp;
        }
    }
    return -1;
}

/// How well a ramp stands for a race on `field`: by the roads that its course shares, and above all by the start.
int RateRamp(int ramp, const rk::SConfigRaceField& field) {
    constexpr int kSameStartRating = 1000;
    const rk::AreaList course = rk::GetStage(GetCourseStage(kRamps[ramp].course)).areas;
    const rk::AreaList race = rk::GetStage(field.eStage).areas;
    // The two bonuses add up: a ramp in the start area whose course also contains that area gets
    // 2000, and the roads decide between equals. A course of 12 areas with 9 in the race adds 9 -
    // 3 = 6, making 2006.
    int rating = rkGetRampArea(GetLibraryRamp(ramp)) == field.eStartAreaId ? kSameStartRating : 0;
    for (const rk::SArea* area : course) {
        // Areas are matched by address, which relies on the library keeping one object for each.
        rating += std::ranges::count(race, area) > 0 ? 1 : -1;
    }
    return std::ranges::count(course, rk::GetAreaById(field.eStartAreaId)) > 0 ? rating + kSameStartRating : rating;
}

RoadInfo MakeRoadInfo(const char* name, float length) {
    return {name != nullptr ? name : "", length};
}

}  // namespace

const RampRoute& GetRampRoute(int ramp) {
    return RowOrFirst(kRamps, ramp);
}

int GetLibraryRamp(int ramp) {
    return rkFindRamp(GetRampRoute(ramp).libraryName);
}

int GetCourseStage(int course) {
    return rkFindStage(RowOrFirst(kCourses, course).stageName);
}

int GetCourseStartRamp(int course) {
    return rk::GetStage(GetCourseStage(course)).startRamp;
}

int FindCourseOnMap(MapIndex map, int index) {
    std::vector<int> courses;
    for (int course = 0; course < kCourseCount; ++course) {
        if (GetMapOfRoad(rkGetRampArea(GetCourseStartRamp(course))) == map) {
            courses.push_back(course);
        }
    }
    // An index outside the list gives the map's first course, but a map without courses makes at()
    // throw.
    return courses.at(static_cast<size_t>(index) < courses.size() ? index : 0);
}

MapIndex GetMapOfRoad(int areaId) {
    for (const MapRange& range : kMapRanges) {
        if (areaId <= range.lastAreaId) {
            return range.map;
        }
    }
    return kMapWestern;
}

rk::SConfigRaceField FindStagePosition(int stage, float distance) {
    for (const rk::SArea* area : rk::GetStage(stage).areas) {
        const float length = rkGetAreaLength(area->id);
        // Each area passed takes its length off the distance, so with lengths 500 and 700 a
        // distance of 900 ends 400 into the second. A negative distance becomes 0 in the first
        // area.
        if (distance < length) {
            return {.eStage = stage, .eStartAreaId = area->id, .fStartAZ = std::max(distance, 0.0f)};
        }
        distance -= length;
    }
    // A distance past the end of the stage leads back to its first area.
    return {.eStage = stage, .eStartAreaId = rkGetStageFirstArea(stage)};
}

int GetRampOfStoryStage(int stage) {
    int ramp = stage >= 0 && stage < kStoryStageCount ? stage : 0;
    for (const int skipped : kRampsOutsideTheStory) {
        // Adding one for each skipped ramp works only while the list ascends: stage 23 stays 23,
        // while stage 24 becomes 25 at the first entry and 26 at the second.
        ramp += ramp >= skipped ? 1 : 0;
    }
    return ramp;
}

int FindStoryStage(const rk::SConfigRaceField& field) {
    int best = 0;
    for (int stage = 1; stage < kStoryStageCount; ++stage) {
        // Only a higher rating replaces the best, so the lowest stage wins a tie, and some stage
        // is returned even if no road is shared.
        if (RateRamp(GetRampOfStoryStage(stage), field) > RateRamp(GetRampOfStoryStage(best), field)) {
            best = stage;
        }
    }
    return best;
}

AreaEntry GameInfo::GetAreaEntry(int area) {
    return RowOrFirst(kAreas, area);
}

std::vector<int> GameInfo::GetOfferedAreas() {
    std::vector<int> areas;
    for (int area = 0; area < kAreaCount; ++area) {
        if (kAreas[area].contentLevel <= Sys::VersionInfo::GetInstance().GetContentLevelCapped()) {
            areas.push_back(area);
        }
    }
    return areas;
}

StageEntry GameInfo::GetTargetStageEntry(int ramp) {
    const RampRoute& route = GetRampRoute(ramp);
    // Taking the number back from the row applies the fallback here too: ramp 99 gets row 0, hence
    // area 0 rather than an index off the end of kAreas.
    const int area = GetAreaOfRamp(static_cast<int>(&route - kRamps));
    return {area, kAreas[area].location, kCourses[route.course].location, route.location, kAreas[area].location};
}

StageEntry GameInfo::GetStoryStageEntry(int stage) {
    return GetTargetStageEntry(GetRampOfStoryStage(stage));
}

TimeAttackCourseText GameInfo::GetTimeAttackCourseText(int course) {
    // A course outside the table gets a default text here, not the first row's.
    if (course < 0 || course >= kCourseCount) {
        return {};
    }
    TimeAttackCourseText text;
    text.courseName = GetLocationText(kCourses[course].location);
    // A course gets its name alone when no ramp of the game starts it or when it lies past the
    // ranked ones.
    if (const int ramp = FindStartRamp(course); ramp >= 0 && course < kRankedCourseCount) {
        text.sectionName = GetLocationText(kRamps[ramp].location);
        text.valid = kAreas[GetAreaOfRamp(ramp)].contentLevel <= Sys::VersionInfo::GetInstance().GetContentLevel();
    }
    return text;
}

const char* GameInfo::GetLocationText(int location) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(RowOrFirst(kLocationMessages, location));
}

RoadInfo GameInfo::GetAreaInfo(int areaId) {
    return MakeRoadInfo(rkGetAreaName(areaId), rkGetAreaLength(areaId));
}

RoadInfo GameInfo::GetStageInfo(int stage) {
    return MakeRoadInfo(rkGetStageName(stage), rkGetStageLength(stage));
}

}  // namespace Mode
