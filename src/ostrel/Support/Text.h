// Formatting and number parsing, always in the C locale whatever the process has chosen.
#pragma once

#include <cstdarg>
#include <string_view>

#include "ostrel/Support/Memory.h"

namespace ostrel {

/// Replaces `text` by the formatted text; false, with `text` empty, when the formatting fails.
bool format_into(String& text, const char* format, std::va_list arguments);

/// Each writes at most size - 1 characters (min(size, count) - 1) and a NUL, and answers as vsnprintf does.
int vsprintf_s(char* buffer, size_type size, const char* format, std::va_list arguments);
[[gnu::format(printf, 3, 4)]] int sprintf_s(char* buffer, size_type size, const char* format, ...);
[[gnu::format(printf, 4, 5)]] int _snprintf_s(char* buffer, size_type size, size_type count, const char* format, ...);

/// A number is read from this many bytes at most, so that converting a text takes bounded time.
inline constexpr size_type kMaxNumeralLength = 128;

/// strtol, saturating at 32 bits. `whole`, if given, tells whether the text is that number and nothing else.
si32 parse_int(std::string_view text, int base, bool* whole);
/// The same for strtod, narrowed to a float.
flt parse_float(std::string_view text, bool* whole);

/// Prints a broken precondition of the player's own code to standard error and aborts, in every build.
[[noreturn]] void abort_on_misuse(const char* expression);

}  // namespace ostrel
