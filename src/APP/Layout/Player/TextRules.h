// How the size and the name of a movie's text choose its font and its place.
#pragma once

#include <cstddef>
#include <string_view>

namespace Sys::Flash {

class Instance;

inline constexpr std::size_t kMostStrippedBytes = 511;

/// `instance` may be null.
int GetDynamicTextFont(std::string_view fieldName, int size, const Instance* instance);
int GetStaticTextFont(std::string_view key, int size, const Instance* instance);

/// Pixels from the top of a field to its first base line.
int GetBaseLine(int size);

/// Of "<p><font>text</font></p>" the text, at most kMostStrippedBytes of it, and of anything that is not like that, all
/// of it.
std::string_view StripMarkup(std::string_view text);

}  // namespace Sys::Flash
