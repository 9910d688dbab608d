// A line of a movie's text form, with the lines that are indented under it. docs/movies.md is the manual.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools::movie {

struct Place {
    std::string file;  ///< Inside a template, it begins with the place where that was used.
    int line = 0;

    std::string Text() const { return file + ":" + std::to_string(line); }
    [[noreturn]] void Fail(const std::string& why) const;
};

/// As it stands in its file.
struct Line {
    Place place;
    std::string text;
    std::vector<Line> children;
};

std::vector<Line> ReadLines(const std::string& text, const std::string& file);

/// Cut into its parts. Strings keep their quotes, and expressions their brackets.
struct Element {
    Place place;
    std::string command;
    std::vector<std::string> words;
    std::map<std::string, std::string> settings;
    std::string script;  ///< The body of `script` and `frame`.
    std::vector<Element> children;

    const std::string& Word(size_t index) const;
    std::string Setting(const std::string& key, const std::string& fallback = "") const;
    /// The value of a word or setting that must be known when the movie is compiled.
    float Number(const std::string& text) const;
};

Element ParseElement(const Place& place, const std::string& text);

/// Of numbers, + - * / %, comparisons for equality, and brackets. Nothing for any other text.
std::optional<double> EvaluateConstant(const std::string& text);

/// Makes a script's mistakes be reported at that place.
std::string LineDirective(const Place& place);

}  // namespace tools::movie
