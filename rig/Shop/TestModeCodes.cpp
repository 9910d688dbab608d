#include "rig/Shop/TestModeCodes.h"

#include <span>

namespace rig {
namespace {

std::string Line(const char* key, std::span<const int> rows) {
    std::string line = std::string(key) + " =";
    for (const int row : rows) {
        line += " " + std::to_string(row);
    }
    return line + "\n";
}

}  // namespace

std::string FormatTestModeCodes() {
    return Line("test_mode.offline_on_drive", kOfflineOnDrive) + Line("test_mode.offline_off_drive", kOfflineOffDrive) +
           Line("test_mode.offline_on_terminal", kOfflineOnTerminal) +
           Line("test_mode.offline_off_terminal", kOfflineOffTerminal) +
           "test_mode.camera_presses = " + std::to_string(kCameraPresses) + "\n" +
           "test_mode.camera_window = " + std::to_string(kCameraWindowFrames) + "\n" +
           "test_mode.wifi_presses = " + std::to_string(kWiFiPresses) + "\n" +
           "test_mode.wifi_window = " + std::to_string(kWiFiWindowFrames) + "\n";
}

}  // namespace rig
