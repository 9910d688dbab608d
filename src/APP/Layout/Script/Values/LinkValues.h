// The game-info values that depend on the other cabinets of the shop.
#pragma once

namespace script {

/// There is nobody whom this cabinet could challenge.
bool IsNoOtherDrive();

/// 0, 1 or 2 for two, three or four cabinets in event mode; otherwise 3.
int GetConnectedDrives();

// Where the cabinets of an event stand. All are false outside event mode.

bool IsEventEntry();     ///< All have answered, and two or more take part.
bool IsEventCancel();    ///< All have answered, and too few take part.
bool IsEventEntryEnd();  ///< Nobody is still entering.
/// Those that raced have all come back. A cabinet that waited for the next race joins them first, and answers false.
bool IsEventRaceEnd();

}  // namespace script
