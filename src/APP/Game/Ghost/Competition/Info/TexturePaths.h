// Where the competition's texture files lie in the data tree.
#pragma once

#include <string>

#include "common/Text.h"

inline std::string MakeCompetitionTexturePath(std::string_view folder, const std::string& name) {
    return common::FormatMessageText("data/MENU/GhostCompetitionTargetResource/Tex/%s/%s/%s.qot", {folder, name, name});
}

inline std::string GetConventionTexturePath(int conventionID, bool isRace) {
    return MakeCompetitionTexturePath(isRace ? "ConventionOfRace" : "ConventionOfMenu",
                                      common::FormatMessageText("Convention_%02d", {conventionID}));
}

/// The menu sizes of the first colour, then those of the next.
inline std::string GetMenuNamePlatePath(int patternID) {
    return MakeCompetitionTexturePath("NamePlateOfMenu", common::FormatMessageText("NamePlate_%02d", {patternID}));
}

inline std::string GetRaceNamePlatePath(int patternID, int colorID) {
    return MakeCompetitionTexturePath("NamePlateOfRace",
                                      common::FormatMessageText("NamePlate_%02d_%02d", {patternID, colorID}));
}
