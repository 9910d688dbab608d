// Finds what the interpreter would pass over in silence: misspelt words, and labels and layouts that do not exist.
// docs/menu-script.md describes the signatures.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools {

class ScriptChecker {
public:
    /// Is asked with a movie's name, as "COM/CMN_BG00".
    explicit ScriptChecker(std::function<bool(const std::string&)> movieExists)
        : m_movieExists(std::move(movieExists)) {}

    /// Each line is a command word and a pattern for each of its arguments, or "name" and name strings that hosts set.
    void Declare(const std::string& text);
    void AddScript(const std::string& name, const std::string& text);
    /// The rows of the scripts' message table, as "50034  FREE PLAY": an argument "mi:N" must name one of them.
    void DeclareMessages(const std::string& text);

    /// One line for each mistake, as "NAME.txt:12: ...".
    std::vector<std::string> Check() const;

private:
    struct Line {
        int number = 0;
        std::vector<std::string> tokens;
    };

    struct Script {
        std::vector<Line> lines;
        std::multiset<std::string> labels;
    };

    /// What all the scripts together provide: layouts and name strings outlive a script, or come from its host.
    struct Known {
        std::set<std::string> labels;
        std::set<std::string> layouts;
        std::set<std::string> names;
    };

    Known Collect() const;
    std::string CheckLine(const Line& line, const Script& script, const Known& known) const;
    bool Matches(const std::string& choice, const std::string& token, const Script& script, const Known& known) const;

    std::function<bool(const std::string&)> m_movieExists;
    std::map<std::string, std::vector<std::string>> m_signatures;
    std::set<std::string> m_hostNames;
    std::set<std::string> m_messages;
    std::map<std::string, Script> m_scripts;
};

}  // namespace tools
