// Conversions between wide strings (one code point an element), UTF-8 and Shift-JIS. They never fail. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Sys::Utility {

/// Values above 0x3FFFFFF are dropped.
std::string WideToUtf8(std::wstring_view text);

/// An unfinished sequence is dropped, and a stray continuation byte ends the text.
std::wstring Utf8ToWide(std::string_view text);

/// Both know JIS X 0208 and the half-width katakana; any other character becomes a full-width blank.
std::string WideToSjis(std::wstring_view text);
std::wstring SjisToWide(std::string_view text);

/// UTF-8 with every printable ASCII character in its full-width form and the space as the ideographic space; any
/// other byte is kept.
std::string AsciiToFullWidth(std::string_view text);

}  // namespace Sys::Utility
