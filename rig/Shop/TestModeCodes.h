// The access codes of the test mode's hidden items that the rig's shop writes into every cabinet's site.conf, and
// its scenarios play: the rows of the game settings screen on which the service key works the offline switch, and the
// presses that show the camera test and the Wi-Fi test.
#pragma once

#include <string>

namespace rig {

// The rows' text ids: 67 the cabinet number, 68 the IC card, 69 the card vendor, 70 the magnetic card, 71 force
// feedback, 72 the versus rule, 15 the exit.
inline constexpr int kOfflineOnDrive[] = {69, 68, 15, 67, 68, 67, 71, 67, 69, 67, 68, 15, 71, 67, 69,
                                          67, 15, 67, 68, 69, 67, 15, 67, 69, 67, 69, 71, 15, 68};
inline constexpr int kOfflineOffDrive[] = {15, 67, 71, 68, 67, 69, 71, 67, 68, 67, 69, 15,
                                           71, 69, 15, 71, 69, 71, 68, 69, 68, 67, 71};
inline constexpr int kOfflineOnTerminal[] = {15, 72, 70, 15, 70, 68, 69, 15, 69, 72, 69, 15, 72,
                                             68, 69, 72, 70, 72, 15, 72, 68, 69, 72, 15, 68};
inline constexpr int kOfflineOffTerminal[] = {68, 72, 15, 70, 15, 70, 68, 15, 70, 69, 68,
                                              15, 68, 70, 72, 69, 70, 15, 72, 15, 68, 70};

inline constexpr int kCameraPresses = 7;
inline constexpr int kCameraWindowFrames = 300;
inline constexpr int kWiFiPresses = 9;
inline constexpr int kWiFiWindowFrames = 300;

/// The lines of site.conf.
std::string FormatTestModeCodes();

}  // namespace rig
