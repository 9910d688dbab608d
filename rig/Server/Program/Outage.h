// How the rig takes the game server program off the network and brings it back, holds some of its answers back for a
// while, and how the program says it has done so.
#pragma once

#include <csignal>

namespace rig {

inline constexpr int kServerAwaySignal = SIGUSR1;
inline constexpr int kServerBackSignal = SIGUSR2;

/// The first holds back the answers to the requests whose target begins with the text of the file kServerHoldFile in
/// the server's directory; the second gives them.
inline int ServerHoldSignal() {
    return SIGRTMIN + 1;
}
inline int ServerReleaseSignal() {
    return SIGRTMIN + 2;
}
inline constexpr char kServerHoldFile[] = "hold";
/// Has the next two requests whose target begins with the text of the file kServerDeclineFile answered with a server
/// error: a cabinet asks once more when the first ends its kept connection.
inline int ServerDeclineSignal() {
    return SIGRTMIN + 3;
}
inline constexpr char kServerDeclineFile[] = "decline";

/// Lines of its output.
inline constexpr char kServerAwayLine[] = "# away";
inline constexpr char kServerBackLine[] = "# back";
inline constexpr char kServerHoldLine[] = "# holding";
inline constexpr char kServerReleaseLine[] = "# released";
inline constexpr char kServerDeclineLine[] = "# declining";

}  // namespace rig
