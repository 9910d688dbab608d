// The scripts of a map's environment, as the tables that data/Course/Info/EnvParamTools.lua answers from.
#pragma once

#include <string>

#include "tools/Course/Scenery/Palette.h"
#include "tools/Course/Scenery/Region.h"

namespace scenery {

std::string WritePlan(const Region& region);
std::string WriteStages(const Region& region);
std::string WriteTunnels(const Region& region);
std::string WriteShadows(const Region& region);
std::string WriteEffects(const Region& region);
std::string WriteFog(const Region& region, const Look& look);

}  // namespace scenery
