/*
 * Cuts a script's text into tokens, each carrying the file and line it came from. ReadTokens calls
 * Next until End arrives; Next first drops spaces, comments and #line directives, then chooses the
 * kind of token by its first character. All reading goes through Take, which shortens m_rest and
 * counts the line breaks in one step, so text and place stay together. Bad input ends in
 * ScriptPlace::Fail, which throws, so a caller gets the whole list or none of it.
 */
#include "tools/Movie/Script/Lexer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tools::movie {
namespace {

/// Longest first.
constexpr std::string_view kMarks[] = {">>>=", "===", "!==", ">>>", "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||",
                                       "++",   "--",  "+=",  "-=",  "*=",  "/=",  "%=", "&=", "|=", "^=", "<<", ">>",
                                       "+",    "-",   "*",   "/",   "%",   "&",   "|",  "^",  "~",  "!",  "<",  ">",
                                       "=",    "?",   ":",   ";",   ",",   ".",   "(",  ")",  "[",  "]",  "{",  "}"};

constexpr std::string_view kLineDirective = "#line ";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

class Lexer {
public:
    explicit Lexer(const Script& script)
        : m_rest(script.text), m_place{std::make_shared<std::string>(script.file), script.firstLine} {}

    Token Next() {
        SkipSpace();
        if (m_rest.empty()) {
            return {Token::Kind::End, "the end", m_place};
        }
        // Digits are tested before words, because IsWordCharacter accepts them too.
        if (IsDigit(m_rest.front())) {
            return {Token::Kind::Number, TakeNumber(), m_place};
        }
        if (IsWordCharacter(m_rest.front())) {
            return {Token::Kind::Word, Take(std::ranges::find_if_not(m_rest, IsWordCharacter) - m_rest.begin()),
                    m_place};
        }
        if (m_rest.front() == '"' || m_rest.front() == '\'') {
            return {Token::Kind::String, TakeString(), m_place};
        }
        // The first mark that fits wins, so '>>>=' has to be tried before '>>', or it would come
        // out in pieces.
        for (const std::string_view mark : kMarks) {
            if (m_rest.starts_with(mark)) {
                return {Token::Kind::Mark, Take(mark.size()), m_place};
            }
        }
        m_place.Fail("stray character '" + Take(1) + "'");
    }

private:
    std::string Take(size_t count) {
        // substr clamps the count, so the npos of a failed find takes all that is left, as for a
        // // comment on the last line.
        const std::string taken(m_rest.substr(0, count));
        m_rest.remove_prefix(taken.size());
        m_place.line += static_cast<int>(std::ranges::count(taken, '\n'));
        return taken;
    }

    void SkipSpace() {
        while (!m_rest.empty()) {
            if (std::isspace(static_cast<unsigned char>(m_rest.front())) != 0) {
                Take(1);
            } else if (m_rest.starts_with("//")) {
                Take(m_rest.find('\n'));
            } else if (m_rest.starts_with("/*")) {
                SkipComment();
            } else if (m_rest.starts_with(kLineDirective)) {
                FollowLineDirective();
            } else {
                return;
            }
        }
    }

    void SkipComment() {
        const size_t end = m_rest.find("*/", 2);
        if (end == m_rest.npos) {
            m_place.Fail("the comment does not end");
        }
        Take(end + 2);
    }

    void FollowLineDirective() {
        Take(kLineDirective.size());
        const int line = std::atoi(Take(m_rest.find(' ')).c_str());
        Take(1);
        m_place = {std::make_shared<std::string>(Take(m_rest.find('\n'))), line - 1};
    }

    std::string TakeNumber() {
        const bool isHex = m_rest.starts_with("0x");
        size_t length = 1;
        for (; length < m_rest.size(); ++length) {
            const char c = m_rest[length];
            // '1e-5' stays one number, but '0x1e-5' is cut into '0x1e', '-' and '5', because e is
            // a digit there.
            const bool isExponentSign = !isHex && (c == '-' || c == '+') && m_rest[length - 1] == 'e';
            if (!IsWordCharacter(c) && c != '.' && !isExponentSign) {
                break;
            }
        }
        return Take(length);
    }

    std::string TakeString() {
        const char quote = Take(1).front();
        std::string text;
        // An empty rest does not start with the quote, so an unclosed string reaches the failure
        // in TakeStringCharacter.
        while (!m_rest.starts_with(quote)) {
            const char c = TakeStringCharacter();
            text += c == '\\' ? Unescape(TakeStringCharacter()) : c;
        }
        Take(1);
        return text;
    }

    char TakeStringCharacter() {
        if (m_rest.empty() || m_rest.front() == '\n') {
            m_place.Fail("the string does not end");
        }
        return Take(1).front();
    }

    char Unescape(char c) const {
        // The two tables run in parallel: 't' has index 2 here, and the tab has index 2 below.
        constexpr std::string_view kWritten = "nrt\\'\"";
        constexpr std::string_view kMeant = "\n\r\t\\'\"";
        const size_t index = kWritten.find(c);
        if (index == kWritten.npos) {
            m_place.Fail(std::string("unknown escape \\") + c);
        }
        return kMeant[index];
    }

    std::string_view m_rest;
    ScriptPlace m_place;
};

}  // namespace

void ScriptPlace::Fail(const std::string& why) const {
    // The file pointer is dereferenced, so a default ScriptPlace must not get here.
    throw std::runtime_error(*file + ":" + std::to_string(line) + ": " + why);
}

std::vector<Token> ReadTokens(const Script& script) {
    Lexer lexer(script);
    std::vector<Token> tokens;
    do {
        tokens.push_back(lexer.Next());
    } while (tokens.back().kind != Token::Kind::End);
    return tokens;
}

}  // namespace tools::movie
