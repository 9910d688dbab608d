// A line of a content source: some words, and settings of the form key=value. "#" starts a comment.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tools {

struct SourceLine {
    std::string place;  ///< File and line.
    std::vector<std::string> words;
    std::map<std::string, std::string> settings;

    [[noreturn]] void Fail(const std::string& why) const;
    const std::string& Word(size_t index) const;
    bool Has(const std::string& key) const { return settings.contains(key); }
    std::string Text(const std::string& key, const std::string& fallback = "") const;
    double Number(const std::string& key, double fallback) const;
    std::vector<std::string> List(const std::string& key) const;  ///< Separated by commas.
};

/// Without the empty lines.
std::vector<SourceLine> ReadSourceLines(const std::filesystem::path& path);

std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace tools
