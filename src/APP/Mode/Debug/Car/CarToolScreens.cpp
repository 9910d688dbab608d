/*
 * Turns the running mode into one slash-separated string by trying a dynamic_cast to the car
 * viewer, the car menu and the check's root in turn, and falls through to an empty string when
 * none fits.
 */
#include "APP/Mode/Debug/Car/CarToolScreens.h"

#include "APP/Mode/Debug/Car/CarDataCheck.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/Mode/Debug/Car/DebugMenuCar.h"
#include "APP/Mode/Debug/Car/DebugRootCarDataCheck.h"

namespace Mode {
namespace {

// The states are ranked: a pending check reads as loading even if it also counts as running or in
// its menu, and selection is what remains.
std::string DescribeCheck(const CarDataCheck& check) {
    const char* state = "selection";
    if (check.IsPending()) {
        state = "loading";
    } else if (check.IsRunning()) {
        state = "running";
    } else if (check.IsViewMode()) {
        state = "menu";
    }
    return std::string("CarDataCheck/") + state + "/" + std::to_string(check.GetRow());
}

}  // namespace

std::string DescribeCarTool(const Base& mode) {
    if (const auto* viewer = dynamic_cast<const DebugCarDisp*>(&mode)) {
        return viewer->GetFrames() == 0
                   ? ""
                   : "DebugCarDisp/" + std::to_string(viewer->GetPage()) + "/" + std::to_string(viewer->GetCursor());
    }
    if (const auto* menuCar = dynamic_cast<const DebugMenuCar*>(&mode)) {
        return "DebugMenuCar/" + std::to_string(menuCar->IsMovieMode() ? 1 : 0) + "/" +
               std::to_string(menuCar->GetMovie()) + "/" + std::to_string(menuCar->GetPartValue());
    }
    if (const auto* root = dynamic_cast<const DebugRootCarDataCheck*>(&mode)) {
        // Once the root holds a CarDataCheck, its own cursor is no longer reported, so the answer
        // is empty while the phase is not kRunning.
        if (const auto* check = dynamic_cast<const CarDataCheck*>(root->GetCheck())) {
            return root->GetPhase() == DebugRootCarDataCheck::kRunning ? DescribeCheck(*check) : "";
        }
        return "DebugRootCarDataCheck/" + std::to_string(root->GetCursor());
    }
    return "";
}

}  // namespace Mode
