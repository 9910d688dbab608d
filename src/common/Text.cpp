/*
 * Cuts text at UTF-8 character boundaries and fills printf-style conversions from typed arguments.
 * FormatMessageText goes from one percent sign to the next, measures the prefix there and hands it
 * to Convert with the letter and the next argument. Convert lets a conversion reach snprintf only
 * when its letter suits the type that the argument holds. What it refuses is kept as plain text.
 */
#include "common/Text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace common {
namespace {

constexpr size_t kMaxDigits = 2;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

size_t SkipAny(std::string_view text, size_t from, std::string_view set, size_t limit = std::string_view::npos) {
    // The search answers npos when the rest lies wholly in the set; the minimum turns that into
    // the text's end.
    const size_t end = std::min(text.find_first_not_of(set, from), text.size());
    return from + std::min(end - from, limit);
}

/// The length of the "%", flags, width and precision with which `text` begins.
size_t MeasurePrefix(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789";
    // Starts at 1, behind the percent sign. Of "%123d" this takes "%12", so the 3 is met as the
    // letter and the conversion is refused.
    size_t end = SkipAny(text, SkipAny(text, 1, "-+ #0"), kDigits, kMaxDigits);
    if (text.substr(end).starts_with('.')) {
        end = SkipAny(text, end + 1, kDigits, kMaxDigits);
    }
    return end;
}

template <typename T>
std::string Print(const std::string& conversion, T value) {
    // The first call only measures; a negative result, an error, becomes an empty text.
    std::string text(std::max(std::snprintf(nullptr, 0, conversion.c_str(), value), 0), '\0');
    std::snprintf(text.data(), text.size() + 1, conversion.c_str(), value);
    return text;
}

std::optional<std::string> Convert(const std::string& prefix, char letter, const FormatArgument& argument) {
    const auto isOneOf = [letter](std::string_view letters) { return letters.find(letter) != letters.npos; };
    if (const auto* integer = std::get_if<int64_t>(&argument.value); integer && isOneOf("diuxX")) {
        // Integers are held in 64 bits, so "%5d" has to be printed as "%5lld".
        return Print(prefix + "ll" + letter, static_cast<long long>(*integer));
    }
    if (const auto* real = std::get_if<double>(&argument.value); real && isOneOf("fg")) {
        return Print(prefix + letter, *real);
    }
    if (const auto* text = std::get_if<std::string_view>(&argument.value); text && letter == 's') {
        // The copy supplies the terminating zero, which a string_view need not have.
        return Print(prefix + letter, std::string(*text).c_str());
    }
    return std::nullopt;
}

}  // namespace

std::string_view CutUtf8(std::string_view text, size_t maxBytes) {
    size_t size = std::min(text.size(), maxBytes);
    // Looks at the first byte to be dropped. With the bytes 61 C3 A9 and a limit of 2, A9
    // continues a character, so the size falls to 1 and C3 goes too.
    while (size > 0 && size < text.size() && IsContinuationByte(text[size])) {
        --size;
    }
    return text.substr(0, size);
}

void CopyUtf8(std::span<char> field, std::string_view text) {
    if (field.empty()) {
        return;
    }
    const std::string_view kept = CutUtf8(text, field.size() - 1);
    std::fill(std::copy(kept.begin(), kept.end(), field.begin()), field.end(), '\0');
}

std::string FormatMessageText(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    const FormatArgument* next = arguments.begin();
    for (size_t percent = format.find('%'); percent != format.npos; percent = format.find('%')) {
        result += format.substr(0, percent);
        format.remove_prefix(percent);

        const size_t prefix = MeasurePrefix(format);
        std::optional<std::string> converted;
        if (prefix < format.size() && next != arguments.end()) {
            converted = Convert(std::string(format.substr(0, prefix)), format[prefix], *next);
        }
        if (converted) {
            result += *converted;
            format.remove_prefix(prefix + 1);
            ++next;
        } else {
            // The argument is not used up here, so the next conversion gets it.
            result += '%';
            format.remove_prefix(format.starts_with("%%") ? 2 : 1);
        }
    }
    return result += format;
}

}  // namespace common
