// The names of the race and course tools' screens, as the rig's probe reports them: "DebugDevMode/PAGE/KIND/ROWS",
// with the page's first rows as "r0,r1,r2", "DebugConfirm/PAGE", "DebugEntry/STATE",
// "DebugLayoutViewer/SCRIPT/LINE/CURSOR" (the script's state and current line, and the list's cursor),
// "DebugCourseSelect/LEVEL", "DebugDemoSelect/LEVEL", "DebugCourse" once its race has loaded, "DebugMapViewer" and
// "DebugSelkT/PHASE".
#pragma once

#include <string>

namespace Mode {

class Base;

/// Empty for a mode that is none of them.
std::string DescribeRaceTool(const Base& mode);

}  // namespace Mode
