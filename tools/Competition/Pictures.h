// Paints the ghost competition's titles and name plates.
#pragma once

#include <string>

#include "tools/Font/TypeFace.h"
#include "tools/Texture/Image.h"

namespace tools {

/// `caption` is ASCII.
Image PaintConventionTitle(TypeFace& face, int conventionID, const std::string& caption);

/// Dark enough for a white name to be read on it.
Image PaintNamePlate(int patternID, int groupID, int colorID, unsigned sizeType);

}  // namespace tools
