// The texts that the target screens make themselves, from the message database. Main thread only.
#pragma once

#include <string>

namespace TargetMenuTexts {

inline constexpr int kFirstBlockName = 26101;    ///< The names of the challenge map's ten blocks follow.
inline constexpr int kGhostLevelFormat = 26111;  ///< The name of a ghost level, from its number.

/// The block's name, or the block's and the course's joined by "・"; `course` -1 for the block alone.
const char* MakeChallengeTitleText(std::string& text, int block, int course);

/// The name of a ghost level 1 to 10.
const char* MakeLevelText(std::string& text, int level);

}  // namespace TargetMenuTexts
