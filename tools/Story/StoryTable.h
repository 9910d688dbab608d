// The story's table, content/story/episodes.txt, whose head explains its columns.
#pragma once

#include <string>
#include <string_view>

namespace story {

/// The race library's two configuration texts.
struct StoryTexts {
    std::string series;
    std::string rivals;
};

/// Throws std::runtime_error with the line at fault.
StoryTexts CompileStory(std::string_view table);

}  // namespace story
