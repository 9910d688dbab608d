/*
 * Turns the running mode into a short screen name by trying one dynamic cast after another and
 * adding the numbers that its getters give, joined by slashes. It changes nothing in the mode, and
 * a mode that matches no cast gives an empty string.
 */
#include "APP/Mode/Debug/RaceSetup/RaceToolScreens.h"

#include "APP/Mode/Debug/Course/CourseSelections.h"
#include "APP/Mode/Debug/Course/DebugCourse.h"
#include "APP/Mode/Debug/Course/DebugMapViewer.h"
#include "APP/Mode/Debug/LayoutViewer/DebugLayoutViewer.h"
#include "APP/Mode/Debug/RaceSetup/DebugConfirm.h"
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"
#include "APP/Mode/Debug/RaceSetup/DebugEntry.h"
#include "APP/Mode/Debug/SelkT/DebugSelkT.h"

namespace Mode {

std::string DescribeRaceTool(const Base& mode) {
    if (const auto* setUp = dynamic_cast<const DebugDevMode*>(&mode)) {
        constexpr int kRowsShown = 3;
        std::string rows;
        for (int row = 0; row < kRowsShown; ++row) {
            // The comma goes before the second and third row, so rows 4, 0 and 7 read as 4,0,7.
            rows += (row > 0 ? "," : "") + std::to_string(setUp->GetRow(row));
        }
        return "DebugDevMode/" + std::to_string(setUp->GetPage()) + "/" + std::to_string(setUp->GetKind()) + "/" + rows;
    }
    if (const auto* confirm = dynamic_cast<const DebugConfirm*>(&mode)) {
        return "DebugConfirm/" + std::to_string(confirm->GetPage());
    }
    if (const auto* entry = dynamic_cast<const DebugEntry*>(&mode)) {
        return "DebugEntry/" + std::to_string(entry->GetState());
    }
    if (const auto* viewer = dynamic_cast<const DebugLayoutViewer*>(&mode)) {
        return "DebugLayoutViewer/" + std::to_string(viewer->GetScript().GetState()) + "/" +
               std::to_string(viewer->GetScript().GetCurrentLine()) + "/" + std::to_string(viewer->GetCursor());
    }
    if (const auto* select = dynamic_cast<const DebugCourseSelect*>(&mode)) {
        return "DebugCourseSelect/" + std::to_string(select->GetLevel());
    }
    if (const auto* demo = dynamic_cast<const DebugDemoSelect*>(&mode)) {
        return "DebugDemoSelect/" + std::to_string(demo->GetLevel());
    }
    if (const auto* course = dynamic_cast<const DebugCourse*>(&mode)) {
        // Leaving is tested before the frame count, so a course that is left before its first
        // frame still gives the name with the tilde. Otherwise a count of 0 gives the same empty
        // string as a mode that is none of these tools, and a caller cannot tell the two apart.
        if (course->IsLeaving()) {
            return "DebugCourse~";
        }
        return course->GetFrames() == 0 ? "" : "DebugCourse";
    }
    if (const auto* bench = dynamic_cast<const DebugSelkT*>(&mode)) {
        return "DebugSelkT/" + std::to_string(bench->GetPhase());
    }
    if (dynamic_cast<const DebugMapViewer*>(&mode) != nullptr) {
        return "DebugMapViewer";
    }
    return {};
}

}  // namespace Mode
