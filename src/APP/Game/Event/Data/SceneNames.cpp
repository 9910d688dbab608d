/*
 * Maps ids to names and names back to ids for six tables, and splits a stage-and-time id into its
 * parts. An id is the position in its array, so inserting or reordering entries changes what
 * stored ids mean. GetName holds the range rules and FindId searches through GetName, which keeps
 * the two directions in agreement. Car names come from the car catalogue instead of an array here.
 */
#include "APP/Game/Event/Data/SceneNames.h"

#include "APP/Game/Car/Catalog/CarCatalog.h"

namespace SceneNames {
namespace {

constexpr const char* kStages[kStageCount] = {"OOSAKA", "TOKYOU", "HAKONE", "NAGOYA", "FUKUOKA", "STORY"};
constexpr const char* kStageRoots[kStageRootCount] = {"LOW",   "LOW_1", "LOW_2", "LOW_3", "LOW_4",
                                                      "LOW_5", "LOW_6", "LOW_7", "LOW_8", "LOW_9"};
// NIGHT has id 1, between Day_1 at 0 and Day_2 at 2.
constexpr const char* kStageDays[kStageDayCount] = {"Day_1", "NIGHT", "Day_2", "Day_3", "Day_4"};

struct StageTime {
    const char* name;
    int stage;
    int time;  ///< 0 morning, 1 night.
};

// The mornings come first, then the nights, so an id is stage + 6 * time: entry 8 is stage 2 at
// night. The tab between area and time is part of the name, and FindId needs it to match.
constexpr StageTime kStageTimes[kStageTimeCount] = {
    {"阪神エリア\t朝", 0, 0}, {"東京エリア\t朝", 1, 0},     {"箱根エリア\t朝", 2, 0}, {"名古屋エリア\t朝", 3, 0},
    {"福岡エリア\t朝", 4, 0}, {"ストーリー専用\t朝", 5, 0}, {"阪神エリア\t夜", 0, 1}, {"東京エリア\t夜", 1, 1},
    {"箱根エリア\t夜", 2, 1}, {"名古屋エリア\t夜", 3, 1},   {"福岡エリア\t夜", 4, 1}, {"ストーリー専用\t夜", 5, 1},
};

// clang-format off
constexpr const char* kAreas[kAreaCount] = {
    "EAreaId_NONE", "EAreaId_OsDojima", "EAreaId_OsChuo", "EAreaId_OsHonmachi", "EAreaId_OsTonbori", "EAreaId_OsNanba", "EAreaId_OsEbisu", "EAreaId_OsHorie", "EAreaId_OsAwaza", "EAreaId_KgHeiwa_Up", "EAreaId_KgHeiwa_Down", "EAreaId_KgK1_In", "EAreaId_KgK1_Out", "EAreaId_KgTokai_Up", "EAreaId_KgTokai_Down", "EAreaId_KgShowa_Up", "EAreaId_KgShowa_Down", "EAreaId_KgDaikoku_In", "EAreaId_KgDaikoku_Out", "EAreaId_KgAirport_In", "EAreaId_KgAirport_Out", "EAreaId_KgBridge_In", "EAreaId_KgBridge_Out", "EAreaId_KgYokohama_In", "EAreaId_KgYokohama_Out", "EAreaId_KgFutou_AirportToBridge", "EAreaId_KgFutou_AirportToDaikoku", "EAreaId_KgFutou_BridgeToAirport", "EAreaId_KgFutou_BridgeToDaikoku", "EAreaId_KgFutou_DaikokuToAirport", "EAreaId_KgFutou_DaikokuToBridge", "EAreaId_KgMugi_DaikokuToK1", "EAreaId_KgMugi_DaikokuToYokohama", "EAreaId_KgMugi_K1ToDaikoku", "EAreaId_KgMugi_K1ToYokohama", "EAreaId_KgMugi_YokohamaToDaikoku", "EAreaId_KgMugi_YokohamaToK1", "EAreaId_TkAri_N9ToOoi", "EAreaId_TkAri_N9ToRainbow", "EAreaId_TkAri_OoiToN9", "EAreaId_TkAri_OoiToRainbow", "EAreaId_TkAri_RainbowToN9", "EAreaId_TkAri_RainbowToOoi", "EAreaId_TkC1_In", "EAreaId_TkC1_Out", "EAreaId_TkEdo_C1ToGinza", "EAreaId_TkEdo_C1ToN9", "EAreaId_TkEdo_GinzaToC1", "EAreaId_TkEdo_GinzaToN9", "EAreaId_TkEdo_N9ToC1", "EAreaId_TkEdo_N9ToGinza", "EAreaId_TkGinza_Down", "EAreaId_TkGinza_Up", "EAreaId_TkHama_C1ToGinza", "EAreaId_TkHama_C1ToShiba", "EAreaId_TkHama_GinzaToC1", "EAreaId_TkHama_GinzaToShiba", "EAreaId_TkHama_ShibaToC1", "EAreaId_TkHama_ShibaToGinza", "EAreaId_TkN9_In", "EAreaId_TkN9_Out", "EAreaId_TkOoi_Down", "EAreaId_TkOoi_North", "EAreaId_TkOoi_South", "EAreaId_TkOoi_West", "EAreaId_TkRainbow_Out", "EAreaId_TkRainbow_In", "EAreaId_TkShibaura_Down", "EAreaId_TkShibaura_Up", "EAreaId_TkTennouzu_Down", "EAreaId_TkTennouzu_Up", "EAreaId_TkTokyokou_Down", "EAreaId_TkTokyokou_Up", "EAreaId_HkFor", "EAreaId_HkForToBack", "EAreaId_HkBack", "EAreaId_HkBackToFor", "EAreaId_NgMarunouchi", "EAreaId_NgHigashikataha", "EAreaId_FkEast", "EAreaId_FkEastToWest", "EAreaId_FkWest", "EAreaId_FkWestToEast", "EAreaId_Ground",
};
// clang-format on

}  // namespace

int GetCount(Table table) {
    switch (table) {
    case Table::Stage:
        return kStageCount;
    case Table::StageRoot:
        return kStageRootCount;
    case Table::StageDay:
        return kStageDayCount;
    case Table::Car:
        return kCarCount;
    case Table::StageTime:
        return kStageTimeCount;
    case Table::Area:
        return kAreaCount;
    }
    // Reached only by a value outside the enum; a count of 0 makes GetName answer null and FindId
    // -1.
    return 0;
}

const char* GetName(Table table, int id) {
    if (id < 0) {
        return nullptr;
    }
    // Comes before the range check, which would turn a large id away. Id 12 gives LOW_9, whose own
    // id is 9, so FindId does not give the 12 back.
    if (table == Table::StageRoot) {
        return kStageRoots[id < kStageRootCount ? id : kStageRootCount - 1];
    }
    if (id >= GetCount(table)) {
        return nullptr;
    }
    switch (table) {
    case Table::Stage:
        return kStages[id];
    case Table::StageDay:
        return kStageDays[id];
    case Table::Car:
        return getCarIdName(id);
    case Table::StageTime:
        return kStageTimes[id].name;
    case Table::Area:
        return kAreas[id];
    // Answered above; the case keeps each table named in the switch.
    case Table::StageRoot:
        break;
    }
    return nullptr;
}

int FindId(Table table, std::string_view name) {
    const int count = GetCount(table);
    // Stops at the table's count, so ids that GetName would clamp to the last stage root are not
    // visited. The comparison is exact, case included, and the lowest id wins when two names are
    // equal.
    for (int id = 0; id < count; ++id) {
        const char* const candidate = GetName(table, id);
        // A null name must not reach the comparison, which would read through it.
        if (candidate != nullptr && name == candidate) {
            return id;
        }
    }
    return -1;
}

bool GetStageTime(int id, int& stage, int& zero, int& time) {
    if (id < 0 || id >= kStageTimeCount) {
        return false;
    }
    stage = kStageTimes[id].stage;
    // Written as 0 for each valid entry: id 8 gives stage 2, zero 0 and time 1.
    zero = 0;
    time = kStageTimes[id].time;
    return true;
}

}  // namespace SceneNames
