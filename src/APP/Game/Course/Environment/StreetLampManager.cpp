/*
 * Keeps the lamps of the sections in one table and answers which of them lie nearest to a point.
 * Initialize makes the table empty, the first IsLoading after it reads the files before it
 * returns, and Finalize drops it. A query offers the lamps of one section in turn to a sorted list
 * of fixed size.
 */
#include "APP/Game/Course/Environment/StreetLampManager.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Environment/RecordFile.h"
#include "APP/Game/Course/Environment/StageName.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/System/Log/Log.h"

namespace Game::StreetLampManager {
namespace {

/// By section index. Empty until loaded; from then on there is at least the entry 0, which has no lamps.
std::optional<std::vector<std::vector<StreetLamp>>> g_sections;

// Empty entries hold kReach, so one comparison with the last distance refuses a lamp out of reach,
// one too far for a full list, and a distance that is not a number.
void Offer(StreetLampList& list, const StreetLamp& lamp, float distance) {
    if (!(distance < list.distances.back())) {
        return;
    }
    // Equal distances keep the order of the file: among 10, 20, 20 and 1000, a lamp at 20 gets
    // place 3.
    const auto place = std::ranges::upper_bound(list.distances, distance) - list.distances.begin();
    std::shift_right(list.lamps.begin() + place, list.lamps.end(), 1);
    std::shift_right(list.distances.begin() + place, list.distances.end(), 1);
    list.lamps[place] = lamp;
    list.distances[place] = distance;
    list.count = std::min(list.count + 1, StreetLampList::kCapacity);
}

}  // namespace

bool Initialize() {
    g_sections.emplace();
    Sys::Printf(Sys::kLogInfo, "Game::StreetLampManager::Initialize() : finish\n");
    return true;
}

void Finalize() {
    if (!g_sections) {
        Sys::Printf(Sys::kLogError, "Game::StreetLampManager::Finalize() : It has not been generated yet\n");
    }
    g_sections.reset();
}

bool IsLoading() {
    if (!g_sections) {
        Sys::Printf(Sys::kLogError, "Game::StreetLampManager::IsLoading() : It has not been generated yet\n");
    } else if (g_sections->empty()) {
        // Entry 0 makes positions match section indices, and leaves the table no longer empty, so
        // that later calls read nothing.
        g_sections->emplace_back();
        const std::string stage = GetStageName();
        for (int section = 1; const int id = EnvParamManager::GetSectionIDOfIndex(section); ++section) {
            char path[256];
            std::snprintf(path, sizeof path, "sim:data/Effect/StreetLamp/%s/light_pos_sect%d.bin", stage.c_str(), id);
            g_sections->push_back(ReadRecordFile<StreetLamp>(path));
        }
    }
    return false;
}

StreetLampList GetNearLamps(const qoVector3& point, int section) {
    StreetLampList list;
    if (g_sections && section > 0 && section < std::ssize(*g_sections)) {
        for (const StreetLamp& lamp : (*g_sections)[section]) {
            Offer(list, lamp, Length(lamp.position - point));
        }
    }
    return list;
}

}  // namespace Game::StreetLampManager
