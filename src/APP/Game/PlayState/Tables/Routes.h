// How the game's ramps, courses and story stages lie on the race library's roads.
// An index outside its table gives the first row.
#pragma once

#include "APP/Game/PlayState/Tables/TableRows.h"
#include "Vorna/Interface/rkConfig.h"

namespace Mode {

struct RampRoute {
    const char* libraryName;
    int location;
    int course;  ///< The time-attack course that runs the same way.
};

const RampRoute& GetRampRoute(int ramp);
int GetLibraryRamp(int ramp);

/// The race library's stage of a time-attack course, and its ramp.
int GetCourseStage(int course);
int GetCourseStartRamp(int course);

/// The `index`th course on the map, or its first.
int FindCourseOnMap(MapIndex map, int index);

MapIndex GetMapOfRoad(int areaId);

/// The point `distance` mm along one of the race library's stages.
rk::SConfigRaceField FindStagePosition(int stage, float distance);

int GetRampOfStoryStage(int stage);

/// The story stage that best describes a race on `field`.
int FindStoryStage(const rk::SConfigRaceField& field);

}  // namespace Mode
