#pragma once

#include <string>

namespace Game {

/// The folder name of the play state's map and time of day in the effect data, such as "TKYN".
std::string GetStageName();

}  // namespace Game
