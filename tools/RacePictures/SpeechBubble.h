// The speech bubble of the story's loading screen: a rival's words, painted with an outline font.
#pragma once

#include <string>
#include <vector>

#include "tools/Font/TypeFace.h"
#include "tools/Texture/Image.h"

namespace tools {

/// What a rival says before an episode's race.
struct Words {
    std::string speaker;
    std::string text;  ///< Plain ASCII.
};

/// The screen draws the bubble at 1000 x 260: a picture of nearly that shape keeps the letters' shapes.
inline constexpr int kBubbleWidth = 768;
inline constexpr int kBubbleHeight = 200;

/// A white bubble, its tail towards the speaker at the lower left, the name above the words. The largest type that
/// keeps the words within two lines is taken. Throws std::runtime_error for a character that a face lacks.
Image PaintSpeechBubble(TypeFace& face, TypeFace& boldFace, const Words& words);

/// The text broken at spaces into lines no wider than `width` pixels at `pixelSize`; a word wider than that stands
/// alone on its line.
std::vector<std::string> BreakLines(TypeFace& face, int pixelSize, const std::string& text, float width);

}  // namespace tools
