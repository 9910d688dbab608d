/*
 * Splits a text file into records of plain words and key=value settings, and reads typed values
 * from them. Each record carries its file and line, which Fail puts before every message, so
 * callers need not track where a value came from.
 */
#include "tools/Support/SourceLine.h"

#include <fstream>
#include <sstream>

namespace tools {

void SourceLine::Fail(const std::string& why) const {
    throw std::runtime_error(place + ": " + why);
}

const std::string& SourceLine::Word(size_t index) const {
    if (index >= words.size()) {
        Fail("a word is missing");
    }
    return words[index];
}

std::string SourceLine::Text(const std::string& key, const std::string& fallback) const {
    return Has(key) ? settings.at(key) : fallback;
}

// The value is parsed into the parameter itself, so an absent key leaves the fallback to be
// returned. Only the start has to be a number: "12px" reads as 12.
double SourceLine::Number(const std::string& key, double fallback) const {
    if (Has(key) && !(std::istringstream(Text(key)) >> fallback)) {
        Fail(key + " is no number");
    }
    return fallback;
}

// An absent key and one with nothing after the "=" fail alike.
std::vector<std::string> SourceLine::List(const std::string& key) const {
    if (Text(key).empty()) {
        Fail(key + " is missing");
    }
    return Split(Text(key), ',');
}

// "a,,b" gives three parts with an empty one in the middle, but a separator at the end adds none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::vector<SourceLine> lines;
    int number = 0;
    for (std::string text; std::getline(file, text);) {
        SourceLine line{path.string() + ":" + std::to_string(++number)};
        std::istringstream words(text);
        // A "#" starts a comment only at the beginning of a word, so "a#b" stays whole. A setting
        // is cut at its first "=", and a repeated key keeps its last value.
        for (std::string word; words >> word && !word.starts_with('#');) {
            if (const size_t equals = word.find('='); equals != word.npos) {
                line.settings[word.substr(0, equals)] = word.substr(equals + 1);
            } else {
                line.words.push_back(word);
            }
        }
        // A line that holds only settings is dropped as well, so Word(0) exists in each line
        // returned.
        if (!line.words.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace tools
