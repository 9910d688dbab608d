/*
 * Checks menu scripts against declared command signatures and gathers the mistakes, at most one
 * for a line, instead of stopping at the first. Declare, DeclareMessages and AddScript only
 * collect, in any order; Check must come after them, because a script may use labels, layouts and
 * names that another provides. Collect first pools what the scripts provide. CheckLine then goes
 * through a line's arguments, and Matches decides whether one alternative of a pattern accepts an
 * argument.
 */
#include "tools/MenuScript/Checker/ScriptChecker.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "APP/Layout/Script/Format/ScriptFormat.h"

namespace tools {
namespace {

constexpr std::string_view kRepeated = "...";
constexpr std::string_view kFile = "<file>";
constexpr std::string_view kMessagePrefix = "mi:";

/// The pattern of argument `number`, from 1; empty when the command takes no such argument.
std::string GetPattern(const std::vector<std::string>& patterns, size_t number) {
    // Past the last pattern, only a repeated one still applies.
    if (patterns.empty() || (number > patterns.size() && !patterns.back().ends_with(kRepeated))) {
        return "";
    }
    // With the patterns "<label>" and "<number>...", argument 5 is held to the second and yields
    // "<number>", without the dots.
    const std::string& pattern = patterns[std::min(number, patterns.size()) - 1];
    return pattern.substr(0, pattern.find(kRepeated));
}

// One leading minus and then digits only: "-12" passes; "-", "+5", "1.5" and the empty string do
// not. The size of the number is not looked at.
bool IsNumber(std::string_view token) {
    token.remove_prefix(token.starts_with('-') ? 1 : 0);
    return !token.empty() && token.find_first_not_of("0123456789") == token.npos;
}

}  // namespace

void ScriptChecker::Declare(const std::string& text) {
    for (const std::string_view source : script::Split(text, '\n')) {
        // Here '#' starts a comment anywhere in a line; in a script it does so only as the first
        // character.
        std::istringstream line(std::string(source.substr(0, source.find('#'))));
        std::string word;
        if (!(line >> word)) {
            continue;
        }
        const std::vector<std::string> rest(std::istream_iterator<std::string>(line), {});
        if (word == "name") {
            // So "name" can't be declared as a command.
            m_hostNames.insert(rest.begin(), rest.end());
        } else if (const auto [row, added] = m_signatures.emplace(word, rest); !added && row->second != rest) {
            throw std::runtime_error("the command " + word + " is declared in two ways");
        }
    }
}

void ScriptChecker::DeclareMessages(const std::string& text) {
    for (const std::string_view source : script::Split(text, '\n')) {
        std::istringstream line(std::string(source.substr(0, source.find('#'))));
        std::string id;
        // Ids are kept and compared as text, so "mi:7" does not find a row "007".
        if (line >> id && IsNumber(id)) {
            m_messages.insert(id);
        }
    }
}

void ScriptChecker::AddScript(const std::string& name, const std::string& text) {
    // Adding a second text under the same name appends its lines to the first.
    Script& added = m_scripts[name];
    int number = 0;
    for (const std::string_view source : script::Split(text, '\n')) {
        // Counted before blank lines and comments are skipped, so that mistakes show the line's
        // place in the source.
        ++number;
        if (source.empty() || source.starts_with('#')) {
            continue;
        }
        const std::vector<std::string_view> tokens = script::Split(source, ',');
        // The tokens are copied, as the views point into the caller's text. Spaces around commas
        // stay part of a token.
        added.lines.push_back({number, {tokens.begin(), tokens.end()}});
        if (tokens.front() == "label" && tokens.size() > 1) {
            // A multiset, so that CheckLine can see a label that is defined twice.
            added.labels.emplace(tokens[1]);
        }
    }
}

ScriptChecker::Known ScriptChecker::Collect() const {
    Known known = {.names = m_hostNames};
    known.names.emplace(script::kCancelNextName);
    for (const auto& [name, source] : m_scripts) {
        known.labels.insert(source.labels.begin(), source.labels.end());
        for (const auto& [number, tokens] : source.lines) {
            const auto signature = m_signatures.find(tokens.front());
            for (size_t i = 1; i < tokens.size() && signature != m_signatures.end(); ++i) {
                if (GetPattern(signature->second, i).ends_with(kFile)) {
                    // Taken even if no such movie exists: the misspelt load is then reported at
                    // its own line and not again wherever the layout is used.
                    known.layouts.insert(tokens[i]);
                }
            }
            // A name may stand for a layout that is then loaded under that string.
            if (tokens.front() == "setNameStr" && tokens.size() > 2) {
                known.names.insert(tokens[1]);
                if (m_movieExists(tokens[2])) {
                    known.layouts.insert(tokens[2]);
                }
            }
        }
    }
    return known;
}

std::vector<std::string> ScriptChecker::Check() const {
    const Known known = Collect();
    std::vector<std::string> mistakes;
    for (const auto& [name, source] : m_scripts) {
        // A wrong number of lines is reported once for the script, and its lines are still
        // checked.
        if (source.lines.empty() || source.lines.size() > script::kMaxLines) {
            mistakes.push_back(name + ".txt: needs from 1 to " + std::to_string(script::kMaxLines) + " commands");
        }
        for (const Line& line : source.lines) {
            if (const std::string why = CheckLine(line, source, known); !why.empty()) {
                mistakes.push_back(name + ".txt:" + std::to_string(line.number) + ": " + why);
            }
        }
    }
    return mistakes;
}

std::string ScriptChecker::CheckLine(const Line& line, const Script& source, const Known& known) const {
    const std::vector<std::string>& tokens = line.tokens;
    // Tested first, since the invisible character would otherwise make the last word look
    // misspelt.
    if (tokens.back().ends_with('\r')) {
        return "ends with a carriage return";
    }
    const auto signature = m_signatures.find(tokens.front());
    if (signature == m_signatures.end()) {
        return "\"" + tokens.front() + "\" is no command";
    }
    if (tokens.size() - 1 > script::kMaxArguments) {
        return "too many arguments";
    }
    // Each of the defining lines is reported.
    if (tokens.front() == "label" && tokens.size() > 1 && source.labels.count(tokens[1]) > 1) {
        return "the label " + tokens[1] + " is defined twice";
    }

    // An argument that is left out reads as empty, but a repeated one need not be there at all.
    const std::vector<std::string>& patterns = signature->second;
    // A repeated last pattern is not required: "<label>" and "<number>..." need one argument.
    const size_t required = patterns.size() - (!patterns.empty() && patterns.back().ends_with(kRepeated) ? 1 : 0);
    // Runs to the larger count, so that both missing and surplus arguments are seen. With three
    // patterns and one argument given, numbers 2 and 3 are checked as empty strings, which a "-"
    // in the pattern accepts.
    for (size_t number = 1; number <= std::max(required, tokens.size() - 1); ++number) {
        const std::string token = number < tokens.size() ? tokens[number] : "";
        const std::string pattern = GetPattern(patterns, number);
        const std::string what =
            "argument " + std::to_string(number) + " of " + tokens.front() + ", \"" + token + "\",";
        if (token.size() > script::kMaxTokenBytes) {
            return what + " is too long";
        }
        // Comes before the patterns, so a reference to an unknown message fails even where "mi:*"
        // would accept it.
        if (token.starts_with(kMessagePrefix) && !m_messages.contains(token.substr(kMessagePrefix.size()))) {
            return what + " is no message of the scripts' table";
        }
        const auto matches = [&](std::string_view choice) {
            return Matches(std::string(choice), token, source, known);
        };
        // A known name passes under whatever pattern the argument has, as its string is set
        // elsewhere.
        if (!known.names.contains(token) && !std::ranges::any_of(script::Split(pattern, '|'), matches)) {
            return what + (pattern.empty() ? " is one too many" : " is not " + pattern);
        }
    }
    return "";
}

bool ScriptChecker::Matches(const std::string& choice, const std::string& token, const Script& source,
                            const Known& known) const {
    // These word lists do not change, so the map is built once; the next one depends on the token
    // and the script and is built for each call.
    static const std::map<std::string, std::span<const std::string_view>> kLists = {
        {"<tone>", script::kToneNames}, {"<layer>", script::kLayerKinds},           {"<music>", script::kMusicKinds},
        {"<fade>", script::kFadeKinds}, {"<background>", script::kBackgroundTypes},
    };
    const std::map<std::string, bool> kinds = {
        {"<label>", source.labels.contains(token)},
        {"<any-label>", known.labels.contains(token)},
        {"<layout>", known.layouts.contains(token)},
        {"<script>", m_scripts.contains(token)},
        {"<number>", IsNumber(token)},
        {"-", token.empty()},
    };
    if (const auto list = kLists.find(choice); list != kLists.end()) {
        return script::FindWord(list->second, token) >= 0;
    }
    if (const auto kind = kinds.find(choice); kind != kinds.end()) {
        return kind->second;
    }
    if (choice.ends_with(kFile)) {
        const std::string folder = choice.substr(0, choice.size() - kFile.size());
        return token == script::ToUpper(token) && m_movieExists(folder + token);
    }
    if (choice.ends_with('*')) {
        // "mi:*" accepts what starts with "mi:", and "*" alone accepts everything, even an empty
        // argument.
        return token.starts_with(choice.substr(0, choice.size() - 1));
    }
    // A plain word must match exactly. An unknown kind in a signature also ends here and matches
    // only its own spelling.
    return token == choice;
}

}  // namespace tools
