// Cuts a script into tokens.
#pragma once

#include <memory>

#include "tools/Movie/Script/ScriptCompiler.h"

namespace tools::movie {

struct ScriptPlace {
    std::shared_ptr<const std::string> file;
    int line = 0;

    [[noreturn]] void Fail(const std::string& why) const;
};

struct Token {
    enum class Kind { Word, Number, String, Mark, End };

    Kind kind = Kind::End;
    std::string text;  ///< Of a string: without its quotes and escapes.
    ScriptPlace place;
};

/// The last token is End.
std::vector<Token> ReadTokens(const Script& script);

}  // namespace tools::movie
