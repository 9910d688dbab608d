// Cutting and filling in texts that come from data files, servers and peers.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace common {

/// The longest start of `text` that has at most `maxBytes` bytes and does not end inside a UTF-8 character.
std::string_view CutUtf8(std::string_view text, size_t maxBytes);

/// Puts as much of `text` as fits into a fixed field, by CutUtf8, and fills the rest (at least one byte) with zeros.
void CopyUtf8(std::span<char> field, std::string_view text);

/// One value for FormatMessageText.
struct FormatArgument {
    FormatArgument(std::integral auto number) : value(static_cast<int64_t>(number)) {}
    FormatArgument(std::floating_point auto number) : value(static_cast<double>(number)) {}
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}
    FormatArgument(const char* text) : value(std::string_view(text ? text : "")) {}

    std::variant<int64_t, double, std::string_view> value;
};

/// Fills in the conversions of a message text: %d %i %u %x %X, %f %g, %s and %%, with printf's flags and with a width
/// and a precision of up to two digits. Message texts are data: a conversion that is unknown, has no argument left or
/// meets one of another kind stays in the text as it is.
std::string FormatMessageText(std::string_view format, std::initializer_list<FormatArgument> arguments);

}  // namespace common
