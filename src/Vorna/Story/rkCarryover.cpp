/*
 * Saves a suspended race as text, reads it back and judges whether it can be resumed. The text has
 * one line for each general value and then one for each car, and Load relies on the order in which
 * Save writes them. Load checks only that the lines scan, so CanResume has to follow before the
 * record is used.
 */
#include "Vorna/Story/rkCarryover.h"

#include <utility>

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Interface/rkNames.h"
#include "Vorna/Story/rkConfigReader.h"

namespace rk {
namespace {

constexpr float kLongestDistance = 100000.0f * kMetre;
constexpr float kLongestTime = 100000.0f;
constexpr float kWidestPx = 100.0f * kMetre;
constexpr float kHighestSpeed = 1000.0f * kKmh;

// A NaN fails both comparisons and so lies in no range.
bool Within(float value, float low, float high) {
    return value >= low && value <= high;
}

bool ReadField(std::FILE* file, const char* name, auto& value) {
    // The temporary line ends with this statement, so this suits values that are copied out, not
    // words, which point into the line.
    const bool isRead = CConfigLine(file).ScanAll(value);
    if (!isRead) {
        Print("########## LOAD ERROR SCarryover::%s\n", name);
    }
    return isRead;
}

bool ReadStage(std::FILE* file, int& stage) {
    CConfigLine line(file);
    std::string_view name;
    if (!line.ScanAll(name)) {
        Print("########## LOAD ERROR SCarryover::eStage\n");
        return false;
    }
    stage = rkFindStage(name);
    // An unknown name is only a warning and leaves stage 0; a line without any word fails the
    // load.
    if (stage == 0) {
        Print(" Warning: Stage Name Invaild\n");
    }
    return true;
}

bool IsOnRoute(const SCoursePos& place, const CAreaProcessorBase& route) {
    // The null test comes first because the area's length is read next.
    if (place.area == nullptr || !Within(place.az, 0.0f, place.area->length) ||
        !Within(place.base, -kLongestDistance, kLongestDistance) || !Within(place.px, -kWidestPx, kWidestPx)) {
        return false;
    }
    // Locate starts at the stored index and looks for the place's own area. Only a cursor that
    // comes back unchanged shows that the area stands at that index of this route.
    SAreaCursor cursor{place.area, place.index};
    route.Locate(cursor, *place.area, 0.0f);
    return cursor.area == place.area && cursor.index == place.index;
}

}  // namespace

bool SCarryover::Load(const char* path) {
    const FilePtr opened = OpenFile(path, "r");
    if (!opened) {
        Print("########### SCarryover Load Open Error : %s\n", path);
        return false;
    }
    std::FILE* file = opened.get();
    int view = 0;
    // The chain stops at the first line that fails. Values read before it stay in the record, so a
    // failed load can leave a mixture.
    if (!ReadStage(file, eStage) || !ReadField(file, "TravelDist", TravelDist) ||
        !ReadField(file, "RemainDist", RemainDist) || !ReadField(file, "RestTime", RestTime) ||
        !ReadField(file, "TotalTime", TotalTime) || !ReadField(file, "eView", view)) {
        return false;
    }
    eView = view > 0 ? EView::Third : EView::First;

    for (int car = 0; car < kMaxRacers; ++car) {
        CConfigLine line(file);
        SCoursePos& place = pos[car];
        std::string_view area;
        if (!line.ScanAll(bExist[car], place.index, area, place.az, place.base, place.px, fRate[car])) {
            Print("########## LOAD ERROR SCarryover:: [%d]\n", car);
            return false;
        }
        // Save writes NULL for a place without an area. Should the lookup give a null area,
        // IsOnRoute rejects the place.
        place.area = GetAreaById(rkFindArea(area));
    }
    return true;
}

bool SCarryover::Save(const char* path) const {
    FilePtr file = OpenFile(path, "w");
    if (!file) {
        Print("################## SCarryover Load Open Error : %s\n", path);
        return false;
    }
    std::fprintf(file.get(), "%s\n%f\n%f\n%f\n%f\n%d\n", NameOrNone(rkGetStageName(eStage)), TravelDist, RemainDist,
                 RestTime, TotalTime, static_cast<int>(eView));
    for (int car = 0; car < kMaxRacers; ++car) {
        const SCoursePos& place = pos[car];
        // The braces and commas are for the human reader: CConfigLine turns them into blanks,
        // which leaves the seven words that Load scans.
        std::fprintf(file.get(), "    %s,\t{ %d, %s,  %f, %f,  %f }, %f \n", BoolName(bExist[car]), place.index,
                     place.area != nullptr ? rkGetAreaName(place.area->id) : "NULL", place.az, place.base, place.px,
                     fRate[car]);
    }
    // The file is handed over for closing, and the result of that is the result of the save.
    return CloseWritten(std::move(file));
}

bool SCarryover::CanResume(const CAreaProcessorBase& route) const {
    for (int car = 0; car < kMaxRacers; ++car) {
        // Cars that are not in the race are skipped, so their places and speeds may hold anything.
        if (bExist[car] && !(IsOnRoute(pos[car], route) && Within(fRate[car], 0.0f, kHighestSpeed))) {
            return false;
        }
    }
    return bExist[kPlayerIndex] && Within(TravelDist, -kLongestDistance, kLongestDistance) &&
           Within(RemainDist, -kLongestDistance, kLongestDistance) && Within(RestTime, 0.0f, kLongestTime) &&
           Within(TotalTime, 0.0f, kLongestTime);
}

}  // namespace rk
