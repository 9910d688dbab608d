// The modes of the main loop, and the kind of race that a play has chosen.
#pragma once

#include <cstdint>

namespace Mode {

/// The ids from kModeDebugMenu to 70 are the developers' modes.
enum ModeId : int32_t {
    kModeNone = -1,
    kModeStartUp = 0,
    kModeWarning = 1,
    kModeTest = 2,
    kModeBatchSetting = 3,
    kModeStoryRace = 4,
    kModeEndingRace = 5,  ///< A race that stores no result.
    kModeTargetRace = 6,
    kModeTimeAttackRace = 7,
    kModeVersusRace = 8,
    kModeDriveMenu = 9,
    kModeTerminal = 10,
    kModeAttract = 11,
    kModeTerminalAttract = 12,
    kModeAttractMovie = 13,
    kModeTerminalAttractMovie = 14,
    kModeEndingMovie = 15,
    kModeNetworkDummy = 16,
    kModeDebugMenu = 17,
    kModeDebugCourse = 29,     ///< A demonstration race on the course that the developer has chosen.
    kModeDebugMapViewer = 30,  ///< The course alone, flown over or ridden along its paths.
    kModeDebugCarDisplay = 32,
    kModeDebugCardTools = 53,  ///< The card tools, whose first entry is the terminal's UI.
    kModeExit = 72,
};

struct ModeIds {
    ModeId current = kModeNone;
    ModeId previous = kModeNone;
    ModeId next = kModeNone;
};

/// The scripts' "GAMEMODE". The mode ids, the race library and the server protocol each number these differently.
enum class PlayMode : int32_t { None, Story, Target, TimeAttack, Versus };

}  // namespace Mode
