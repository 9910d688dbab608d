/*
 * Turns the race library's values into names and back, and answers simple questions about areas,
 * stages and ramps. Every name lookup goes through NameOf, directly or by way of NameUnlessZero,
 * and every search through FindName, so range and match rules live in one place each. The short
 * tables for the enums are kept here, the long ones in the shared header. The length and position
 * getters read the course records instead. Nothing here keeps state, and the names handed out are
 * string literals, which the caller must not free.
 */
#include "Vorna/Interface/rkNames.h"

#include "Vorna/Course/rkCourse.h"
#include "Vorna/Interface/rkNameTables.h"

using namespace rk;

namespace {

// These tables follow the order of their enums, as the enum value is the index. A new enumerator
// needs its name at the same place.
constexpr const char* kTransmissionNames[] = {"AT", "MT"};
constexpr const char* kViewNames[] = {"1st", "3rd", "etc"};
constexpr const char* kGameModeNames[] = {"NONE",   "MapRunner",  "Ending", "Story",
                                          "Battle", "TimeAttack", "Target", "Event"};
constexpr const char* kStateNames[] = {"NONE",   "CountDown", "Run",  "Retire", "SlowDown", "StopWait",
                                       "TimeUp", "GoalWait",  "Goal", "Defeat", "Suspend"};
constexpr const char* kJctSelectNames[] = {"NONE", "Deciding", "Left", "Right"};
constexpr const char* kSideNames[] = {"Both", "Left", "Right"};
constexpr const char* kArrowNames[] = {
    "NONE",        "Red_Left",     "Red_Right",     "Red_S_Left",     "Red_S_Right",
    "Orange_Left", "Orange_Right", "Orange_S_Left", "Orange_S_Right", "Blue_Left",
    "Blue_Right",  "Caution",      "Green_Forward", "Green_Left",     "Green_Right",
};

// Takes plain numbers and scoped enums alike, which is why the value is cast explicitly.
template <class Value>
const char* NameOf(NameTable table, Value value) {
    // A negative value wraps to a huge index: -1 becomes the largest std::size_t. The one
    // comparison below thus rejects both ends.
    const auto index = static_cast<std::size_t>(value);
    return index < table.size() ? table[index] : nullptr;
}

// The tables do hold "NONE" at 0, and a search for it gives 0, but these getters hide it so that
// the caller can test for null.
const char* NameUnlessZero(NameTable table, int value) {
    return value != 0 ? NameOf(table, value) : nullptr;
}

}  // namespace

const char* rkGetCarTypeName(int carType) {
    return NameOf(kCarTypeNames, carType);
}
const char* rkGetTransmissionName(ETransmission transmission) {
    return NameOf(kTransmissionNames, transmission);
}
const char* rkGetViewName(EView view) {
    return NameOf(kViewNames, view);
}
const char* rkGetGameModeName(EGameMode mode) {
    return NameOf(kGameModeNames, mode);
}
const char* rkGetStateName(ERaceState state) {
    return NameOf(kStateNames, state);
}
const char* rkGetJctSelectName(EJctSelect select) {
    return NameOf(kJctSelectNames, select);
}
const char* rkGetSideName(ESide side) {
    return NameOf(kSideNames, side);
}
const char* rkGetArrowName(EArrow arrow) {
    return NameOf(kArrowNames, arrow);
}
const char* rkGetRegionName(ERegion region) {
    return NameOf(kRegionNames, region);
}
const char* rkGetGuideName(int guide) {
    return NameOf(kGuideNames, guide);
}
const char* rkGetStoryCharacterName(int character) {
    return NameOf(kStoryCharacterNames, character);
}
const char* rkGetEpisodeName(int episode) {
    return NameOf(kEpisodeNames, episode);
}
const char* rkGetAreaName(int area) {
    return NameUnlessZero(kAreaNames, area);
}
const char* rkGetStageName(int stage) {
    return NameUnlessZero(kStageNames, stage);
}
const char* rkGetRampName(int ramp) {
    return NameUnlessZero(kRampNames, ramp);
}

int rkFindCarType(std::string_view name) {
    return FindName(kCarTypeNames, name);
}
ETransmission rkFindTransmission(std::string_view name) {
    // FindName stays within the table, so the result is a real enumerator. Without a match it is
    // AT; likewise First for a view and Both for a side.
    return ETransmission{FindName(kTransmissionNames, name)};
}
EView rkFindView(std::string_view name) {
    return EView{FindName(kViewNames, name)};
}
EGameMode rkFindGameMode(std::string_view name) {
    return EGameMode{FindName(kGameModeNames, name)};
}
ERaceState rkFindState(std::string_view name) {
    return ERaceState{FindName(kStateNames, name)};
}
EJctSelect rkFindJctSelect(std::string_view name) {
    return EJctSelect{FindName(kJctSelectNames, name)};
}
ESide rkFindSide(std::string_view name) {
    return ESide{FindName(kSideNames, name)};
}
EArrow rkFindArrow(std::string_view name) {
    return EArrow{FindName(kArrowNames, name)};
}
int rkFindGuide(std::string_view name) {
    return FindName(kGuideNames, name);
}
int rkFindStoryCharacter(std::string_view name) {
    return FindName(kStoryCharacterNames, name);
}
int rkFindEpisode(std::string_view name) {
    return FindName(kEpisodeNames, name);
}
int rkFindArea(std::string_view name) {
    return FindName(kAreaNames, name);
}
int rkFindStage(std::string_view name) {
    return FindName(kStageNames, name);
}
int rkFindRamp(std::string_view name) {
    return FindName(kRampNames, name);
}

float rkGetAreaLength(int area) {
    const SArea* record = GetAreaById(area);
    // An unknown id has no record and counts as length 0.
    return record != nullptr ? record->length : 0.0f;
}

float rkGetStageLength(int stage) {
    return SumLengths(GetStage(stage).areas);
}

int rkGetStageFirstArea(int stage) {
    const AreaList areas = GetStage(stage).areas;
    // A stage without areas has to be caught first, as front() on an empty list is undefined.
    return areas.empty() ? 0 : areas.front()->id;
}

int rkGetRampArea(int ramp) {
    // The record is read without a check here, so the 0 for an unknown ramp has to come from
    // GetRamp itself.
    return GetRamp(ramp).areaId;
}

float rkGetRampAZ(int ramp) {
    return GetRamp(ramp).az;
}
