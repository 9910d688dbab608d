// The names of the car tools' screens, as the rig's probe reports them: "DebugCarDisp/PAGE/CURSOR" once the viewer has
// run a frame, "DebugRootCarDataCheck/ENTRY" for the check's own menu, and "CarDataCheck/STATE/ROW" with the state
// "selection", "menu", "running" or "loading" while the car is made, and "DebugMenuCar/MOVIEMODE/MOVIE/PART".
#pragma once

#include <string>

namespace Mode {

class Base;

/// Empty for a mode that is none of them.
std::string DescribeCarTool(const Base& mode);

}  // namespace Mode
