// Reads the race library's text files line by line and token by token. Any content is safe to read.
#pragma once

#include <cstddef>
#include <string_view>

#include "Vorna/Base/rkFile.h"

namespace rk {

/// Replaces commas and curly braces by blanks, so that a list may be written with or without them.
void NormaliseConfigLine(char* line);
/// Reads up to and with the first line that contains the label; false, with a message, at the end of the file.
bool FindLabel(std::FILE* file, const char* label);

/// The next line of a file; an empty one at its end. After a token that does not scan, no later one does.
class CConfigLine {
public:
    static constexpr std::size_t kCapacity = 257;  ///< 255 characters, the line's end and the end mark.

    explicit CConfigLine(std::FILE* file);
    CConfigLine(const CConfigLine&) = delete;
    CConfigLine& operator=(const CConfigLine&) = delete;

    /// Scans the values in order and returns how many it reached; the others stay as they were.
    int Scan(auto&... values) {
        int count = 0;
        ((count += ScanOne(values) ? 1 : 0), ...);
        return count;
    }
    bool ScanAll(auto&... values) { return Scan(values...) == sizeof...(values); }

private:
    bool ScanOne(std::string_view& word);  ///< The word lasts as long as the line.
    bool ScanOne(bool& value);
    bool ScanOne(int& value);
    bool ScanOne(float& value);
    bool ScanNumber(auto& value);

    char m_text[kCapacity] = {};
    std::string_view m_rest;
};

inline bool Contains(std::string_view word, std::string_view part) {
    return word.find(part) != std::string_view::npos;
}

}  // namespace rk
