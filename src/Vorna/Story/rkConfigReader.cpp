/*
 * Splits lines of text into words and converts them to numbers and flags. A line object copies one
 * line from the file, blanks out its punctuation and then consumes it word by word from the front.
 */
#include "Vorna/Story/rkConfigReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

template <class Number>
bool ParseNumber(std::string_view word, Number& value) {
    // from_chars does not accept a leading plus sign.
    if (word.starts_with('+')) {
        word.remove_prefix(1);
    }
    Number parsed{};
    // Characters after the number are ignored, so "12km" reads as 12; "inf" and "nan" are refused.
    if (std::from_chars(word.begin(), word.end(), parsed).ec != std::errc{} || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

void NormaliseConfigLine(char* line) {
    std::replace_if(
        line, line + std::strlen(line), [](char c) { return c == ',' || c == '{' || c == '}'; }, ' ');
}

bool FindLabel(std::FILE* file, const char* label) {
    char line[CConfigLine::kCapacity];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (Contains(line, label)) {
            return true;
        }
    }
    Print("ERROR : cannot find \"%s\" .\n", label);
    return false;
}

CConfigLine::CConfigLine(std::FILE* file) {
    if (std::fgets(m_text, sizeof m_text, file) != nullptr) {
        NormaliseConfigLine(m_text);
        m_rest = m_text;
    }
}

bool CConfigLine::ScanOne(std::string_view& word) {
    const std::size_t first = m_rest.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return false;
    }
    // For the last word the search finds nothing, and substr cuts the huge length to what is left.
    word = m_rest.substr(first, m_rest.find_first_of(kBlanks, first) - first);
    m_rest.remove_prefix(first + word.size());
    return true;
}

bool CConfigLine::ScanOne(bool& value) {
    std::string_view word;
    if (!ScanOne(word)) {
        return false;
    }
    // Any other word, even "TRUE" or "1", reads as false and still counts as scanned.
    value = Contains(word, "true");
    return true;
}

bool CConfigLine::ScanNumber(auto& value) {
    std::string_view word;
    if (ScanOne(word) && ParseNumber(word, value)) {
        return true;
    }
    // Dropping the rest keeps later words out of the wrong fields: "12 x 7" scanned into three
    // integers yields only 12.
    m_rest = {};
    return false;
}

bool CConfigLine::ScanOne(int& value) {
    return ScanNumber(value);
}

bool CConfigLine::ScanOne(float& value) {
    return ScanNumber(value);
}

}  // namespace rk
