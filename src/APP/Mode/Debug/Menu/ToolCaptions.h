// The line that names the open developer tool and its keys, over the bottom of whatever the tool draws, so that a
// developer always sees which tool he is in and how to work it. Main thread only.
#pragma once

#include <string>

#include "APP/Mode/Base/Base.h"

namespace Mode {

/// The tool's name and mode id, as the debug menu lists it: "DEBUG_SOUND (33)"; empty for the game's own modes.
std::string NameTool(ModeId id);

/// The tool's keys, one or two lines, the exit chord last; empty for a mode that is not a developer tool.
std::string DescribeToolKeys(ModeId id);

/// Queues the name and the keys over everything else of the frame; nothing for a mode that is not a tool.
void DrawToolCaption(ModeId id);

}  // namespace Mode
