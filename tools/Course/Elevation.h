// The last step of building a network: heights and banking.
#pragma once

#include "tools/Course/Network.h"

namespace course {

/// Puts every road on its region's terrain, banks its bends, and bridges roads that cross. Needs the widths.
void RaiseRoads(AreaTable& areas);

}  // namespace course
