#include "APP/Mode/Debug/RaceSetup/RaceToolScreens.h"

#include "APP/Mode/Debug/Course/CourseSelections.h"
#include "APP/Mode/Debug/Course/DebugCourse.h"
#include "APP/Mode/Debug/Course/DebugMapViewer.h"
#include "APP/Mode/Debug/RaceSetup/DebugConfirm.h"
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"

namespace Mode {

std::string DescribeRaceTool(const Base& mode) {
    if (const auto* setUp = dynamic_cast<const DebugDevMode*>(&mode)) {
        constexpr int kRowsShown = 3;
        std::string rows;
        for (int row = 0; row < kRowsShown; ++row) {
            rows += (row > 0 ? "," : "") + std::to_string(setUp->GetRow(row));
        }
        return "DebugDevMode/" + std::to_string(setUp->GetPage()) + "/" + std::to_string(setUp->GetKind()) + "/" + rows;
    }
    if (const auto* confirm = dynamic_cast<const DebugConfirm*>(&mode)) {
        return "DebugConfirm/" + std::to_string(confirm->GetPage());
    }
    if (const auto* select = dynamic_cast<const DebugCourseSelect*>(&mode)) {
        return "DebugCourseSelect/" + std::to_string(select->GetLevel());
    }
    if (const auto* demo = dynamic_cast<const DebugDemoSelect*>(&mode)) {
        return "DebugDemoSelect/" + std::to_string(demo->GetLevel());
    }
    if (const auto* course = dynamic_cast<const DebugCourse*>(&mode)) {
        return course->IsLeaving() ? "DebugCourse~" : "DebugCourse";
    }
    if (dynamic_cast<const DebugMapViewer*>(&mode) != nullptr) {
        return "DebugMapViewer";
    }
    return {};
}

}  // namespace Mode
