// How the size and the name of a movie's text choose its font and its place.
#pragma once

#include <string_view>

namespace Sys::Flash {

class Instance;

/// `instance` may be null.
int GetDynamicTextFont(std::string_view fieldName, int size, const Instance* instance);
int GetStaticTextFont(std::string_view key, int size, const Instance* instance);

/// Pixels from the top of a field to its first base line.
int GetBaseLine(int size);

/// Of "<p><font>text</font></p>" the text, and of anything that is not like that, all of it.
std::string_view StripMarkup(std::string_view text);

}  // namespace Sys::Flash
