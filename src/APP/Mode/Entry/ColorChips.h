// The colour chips of the menus' colour rows: the two tones of a paint as the movies' button states read them.
#pragma once

#include <optional>
#include <string>

namespace Mode {

struct ChipTones {
    int kind = 0;  ///< The paint's icon kind.
    int red1 = 0, green1 = 0, blue1 = 0;
    int red2 = 0, green2 = 0, blue2 = 0;
};

/// A default colour (custom 0) or custom colour n of a car; nothing when the colour data has no such paint.
std::optional<ChipTones> GetChipTones(int makerId, int carId, int defaultColor, int customColor);

/// The paint's name, or an empty text.
std::string GetPaintName(int carId, int defaultColor, int customColor);

}  // namespace Mode
