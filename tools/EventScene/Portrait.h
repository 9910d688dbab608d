// The speakers' portraits of the event scenes: head and shoulders of a person, painted from a few colours.
#pragma once

#include <string>

#include "tools/Texture/Image.h"

namespace tools {

enum class HairStyle {
    kShort,  ///< Cropped above the ears.
    kSwept,  ///< A fringe that falls to one side.
    kLong,   ///< Down to the shoulders.
};

/// Throws std::invalid_argument for a name that is none of "short", "swept" and "long".
HairStyle ParseHairStyle(const std::string& name);

struct PortraitLook {
    Color skin;
    Color hair;
    Color eyes;
    Color coat;
    Color backdrop;
    HairStyle style = HairStyle::kShort;
};

/// A square picture, `size` pixels wide, the face in its upper middle and the shoulders at its foot.
Image PaintPortrait(const PortraitLook& look, int size);

}  // namespace tools
