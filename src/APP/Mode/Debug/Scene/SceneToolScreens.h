// The names of the event-scene tools' screens, as the rig's probe reports them: "EventEditor/MODE/TITLE",
// "SceneTools/CURSOR", "CarCopy/STEP", "MiniGame/STATE", "MoviePlayer/STATE", "MoviePreview/STATE".
#pragma once

#include <string>

namespace Mode {

class Base;

/// Empty for a mode that is none of them.
std::string DescribeSceneTool(const Base& mode);

}  // namespace Mode
