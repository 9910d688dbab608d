/*
 * Changes case, prints integers, searches text with wildcards and keeps text files as lists of
 * lines. A search runs MatchHere at one position after another and answers the first that fits, so
 * the leftmost match wins. The free functions keep no state between calls.
 */
#include "APP/System/Text/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>

namespace VXL {
namespace {

constexpr unsigned kDefaultBase = 10;
constexpr unsigned kMinBase = 2;
constexpr unsigned kMaxBase = 35;

// Takes an unsigned char because std::toupper is undefined for negative values other than EOF,
// which a plain char above 0x7F may become.
char ToUpperByte(unsigned char byte) {
    return static_cast<char>(std::toupper(byte));
}

char ToLowerByte(unsigned char byte) {
    return static_cast<char>(std::tolower(byte));
}

/// The length of the match that begins with the text, if there is one.
std::optional<std::size_t> MatchHere(std::string_view text, std::string_view pattern) {
    std::size_t matched = 0;
    while (!pattern.empty()) {
        const char token = pattern.front();
        pattern.remove_prefix(1);
        // Once the text is used up, only the end mark can still match. A remaining '*' fails too,
        // as it needs a character.
        if (token == kWildcardEnd || matched == text.size()) {
            const bool endsTogether = token == kWildcardEnd && matched == text.size();
            return endsTogether ? std::optional(matched) : std::nullopt;
        }
        if (token == '*') {
            // A run such as "*?*" counts as one '*'. The minimum covers a pattern with nothing but
            // wildcards left, where the search answers npos.
            pattern.remove_prefix(std::min(pattern.find_first_not_of("*?"), pattern.size()));
            // For "a*c" in "abbc", 'a' leaves matched at 1, the search from 2 finds 'c' at 3, and
            // the next round takes it for a length of 4.
            const std::size_t stop = pattern.empty() ? text.npos : text.find(pattern.front(), matched + 1);
            matched = std::min(stop, text.size());
        } else if (token == '?' || token == text[matched]) {
            ++matched;
        } else {
            return std::nullopt;
        }
    }
    return matched;
}

}  // namespace

void ToUpper(std::string& text) {
    std::ranges::transform(text, text.begin(), ToUpperByte);
}

void ToLower(std::string& text) {
    std::ranges::transform(text, text.begin(), ToLowerByte);
}

char* IntToString(std::span<char> buffer, int value, unsigned base) {
    if (buffer.empty()) {
        return buffer.data();
    }
    base = base == 0 ? kDefaultBase : base;
    char* end = buffer.data();
    if (base >= kMinBase && base <= kMaxBase) {
        // The last byte is kept back for the terminator. 255 in base 16 gives "ff" here and "FF"
        // after the transform.
        const auto written = std::to_chars(buffer.data(), &buffer.back(), value, static_cast<int>(base));
        end = written.ec == std::errc() ? written.ptr : buffer.data();
    }
    std::transform(buffer.data(), end, buffer.data(), ToUpperByte);
    *end = '\0';
    return buffer.data();
}

const char* FindWildcard(std::string_view text, std::string_view pattern, std::size_t* offset, std::size_t* length) {
    return FindWildcardFrom(text, pattern, offset, length, 0);
}

const char* FindWildcardFrom(std::string_view text, std::string_view pattern, std::size_t* offset, std::size_t* length,
                             std::size_t start) {
    std::size_t end = text.size();
    if (pattern.starts_with(kWildcardStart)) {
        pattern.remove_prefix(1);
        end = std::min(end, start + 1);
    }
    // A start at or behind the text's end skips the loop, so substr never throws and even an empty
    // pattern finds nothing.
    for (std::size_t position = start; position < end; ++position) {
        if (const std::optional<std::size_t> matched = MatchHere(text.substr(position), pattern)) {
            if (offset != nullptr) {
                *offset = position;
            }
            if (length != nullptr) {
                *length = *matched;
            }
            return text.data() + position;
        }
    }
    return nullptr;
}

bool LineList::Load(const std::string& path) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return file.is_open();
}

bool LineList::Save(const std::string& path) const {
    std::ofstream file(path);
    for (const std::string& line : lines) {
        file << line << '\n';
    }
    // Closing flushes the buffer, so a late write failure still shows in the state tested next.
    file.close();
    return file.good();
}

}  // namespace VXL
