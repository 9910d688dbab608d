/*
 * Reads the text form of movies. Rows become a tree by their indentation, and the text of a single
 * line is then cut into a command, words and settings. A small recursive parser evaluates constant
 * expressions, with NaN carrying every failure up to the caller, and mistakes in the text are
 * thrown with their file and line.
 */
#include "tools/Movie/Form/Element.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace tools::movie {
namespace {

/// The length of the first token: it ends at a blank outside quotes and brackets.
size_t TokenLength(const Place& place, std::string_view text) {
    int depth = 0;
    bool quoted = false;
    size_t length = 0;
    for (; length < text.size() && (quoted || depth > 0 || text[length] != ' '); ++length) {
        const char c = text[length];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            // Skips the character after a backslash, so that an escaped quote does not end the
            // string. If the text ends there, the length runs past it, but the string is still
            // open and the check below fails.
            length += c == '\\' ? 1 : 0;
        } else {
            depth += (c == '(' ? 1 : 0) - (c == ')' ? 1 : 0);
        }
    }
    // A stray closing bracket leaves the depth at -1, which fails here as well.
    if (quoted || depth != 0) {
        place.Fail(quoted ? "a string does not end" : "the brackets do not match");
    }
    return length;
}

/// Gives NaN for what is no constant.
class Arithmetic {
public:
    explicit Arithmetic(const char* text) : m_pRest(text) {}

    double Whole() {
        const double value = Comparison();
        // Accepting the empty mark matches anywhere and serves only to skip trailing blanks.
        // Anything left after that makes the text no constant.
        return Accept("") && *m_pRest == '\0' ? value : NAN;
    }

private:
    bool Accept(std::string_view mark) {
        while (*m_pRest == ' ') {
            ++m_pRest;
        }
        const bool seen = std::string_view(m_pRest).starts_with(mark);
        m_pRest += seen ? mark.size() : 0;
        return seen;
    }

    double Comparison() {
        const double left = Sum();
        const bool wantsEqual = Accept("==");
        if (!wantsEqual && !Accept("!=")) {
            return left;
        }
        // One difference serves both operators: 3 == 3 gives (true == true) = 1, and 3 != 3 gives
        // (true == false) = 0. NaN is passed on first, since it would otherwise compare as unequal
        // and turn into a valid number.
        const double difference = left - Sum();
        return std::isnan(difference) ? difference : (difference == 0) == wantsEqual;
    }

    double Sum() {
        double value = Product();
        for (;;) {
            if (Accept("+")) {
                value += Product();
            } else if (Accept("-")) {
                value -= Product();
            } else {
                return value;
            }
        }
    }

    double Product() {
        double value = Factor();
        for (;;) {
            if (Accept("*")) {
                value *= Factor();
            } else if (Accept("/")) {
                value /= Factor();
            } else if (Accept("%")) {
                value = std::fmod(value, Factor());
            } else {
                return value;
            }
        }
    }

    double Factor() {
        if (Accept("-")) {
            return -Factor();
        }
        if (Accept("int(")) {
            return std::trunc(BracketRest());
        }
        if (Accept("(")) {
            return BracketRest();
        }
        // strtod would also take words such as "inf" and "nan", so a number has to begin with a
        // digit; ".5" is therefore no constant.
        if (std::isdigit(static_cast<unsigned char>(*m_pRest)) == 0) {
            return NAN;
        }
        char* end = nullptr;
        const double value = std::strtod(m_pRest, &end);
        m_pRest = end;
        return value;
    }

    double BracketRest() {
        const double value = Comparison();
        return Accept(")") ? value : NAN;
    }

    const char* m_pRest;
};

}  // namespace

void Place::Fail(const std::string& why) const {
    throw std::runtime_error(Text() + ": " + why);
}

std::vector<Line> ReadLines(const std::string& text, const std::string& file) {
    std::vector<Line> top;
    // The chain of lines that the next row may be indented under, outermost first. The pointers
    // survive growth of the vectors: a line is appended only after its earlier siblings have left
    // the chain, so a reallocation moves none that is still open.
    std::vector<std::pair<size_t, Line*>> open;
    std::istringstream stream(text);
    int number = 0;
    for (std::string row; std::getline(stream, row);) {
        const Place place{file, ++number};
        // A trailing backslash is replaced by the next row. The count moves on with each row
        // taken, while the place keeps the first one.
        for (std::string next; row.ends_with('\\') && std::getline(stream, next); ++number) {
            row.replace(row.size() - 1, 1, next);
        }
        const size_t indent = row.find_first_not_of(' ');
        if (indent == row.npos || row[indent] == '#') {
            continue;
        }
        if (row[indent] == '\t') {
            place.Fail("indent with blanks");
        }
        // After indents of 0 and 4, a row at 2 closes the 4 and becomes a child of the 0.
        while (!open.empty() && open.back().first >= indent) {
            open.pop_back();
        }
        std::vector<Line>& siblings = open.empty() ? top : open.back().second->children;
        siblings.push_back({place, row.substr(indent), {}});
        open.emplace_back(indent, &siblings.back());
    }
    return top;
}

Element ParseElement(const Place& place, const std::string& text) {
    Element element{place};
    for (size_t start = 0; (start = text.find_first_not_of(' ', start)) != text.npos && text[start] != '#';) {
        const std::string token = text.substr(start, TokenLength(place, std::string_view(text).substr(start)));
        start += token.size();
        // What comes first decides: by=(a == b) is a setting, split at its first equals sign,
        // while (a == b) and "a=b" are words because a bracket or a quote precedes the sign.
        const size_t mark = token.find_first_of("=(\"");
        if (element.command.empty()) {
            element.command = token;
        } else if (mark == token.npos || token[mark] != '=') {
            element.words.push_back(token);
        } else if (!element.settings.emplace(token.substr(0, mark), token.substr(mark + 1)).second) {
            place.Fail(token.substr(0, mark) + " is set twice");
        }
    }
    return element;
}

const std::string& Element::Word(size_t index) const {
    if (index >= words.size()) {
        place.Fail(command + " needs more words");
    }
    return words[index];
}

std::string Element::Setting(const std::string& key, const std::string& fallback) const {
    return settings.contains(key) ? settings.at(key) : fallback;
}

float Element::Number(const std::string& text) const {
    const std::optional<double> value = EvaluateConstant(text);
    if (!value) {
        place.Fail("'" + text + "' is no number");
    }
    return static_cast<float>(*value);
}

std::optional<double> EvaluateConstant(const std::string& text) {
    const double value = Arithmetic(text.c_str()).Whole();
    // Division by zero ends here too: 1/0 is infinite and so counts as no constant.
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::string LineDirective(const Place& place) {
    // The directive has to begin a line of its own, and callers append it to script that may not
    // end in a line break.
    return "\n#line " + std::to_string(place.line) + " " + place.file + "\n";
}

}  // namespace tools::movie
