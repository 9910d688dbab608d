// What the team pages share beyond their base: the store keys of the founding and the search. Main thread only.
#pragma once

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/Events.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {

/// The name being founded or entered, as the keyboard had it.
inline constexpr const char* kKeyTeamName = "t_teamname";
/// The name that the search by name looked for.
inline constexpr const char* kKeySearchedName = "t_search_teamname";

}  // namespace tlayout
