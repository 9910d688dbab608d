// How the rig takes the game server program off the network and brings it back, and how the program says it has.
#pragma once

#include <csignal>

namespace rig {

inline constexpr int kServerAwaySignal = SIGUSR1;
inline constexpr int kServerBackSignal = SIGUSR2;

/// Lines of its output.
inline constexpr char kServerAwayLine[] = "# away";
inline constexpr char kServerBackLine[] = "# back";

}  // namespace rig
