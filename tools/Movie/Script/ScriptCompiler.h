// Compiles the script language of movies (docs/movies.md) to the player's byte code.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ByteReader.h"

namespace tools::movie {

/// The strings of one movie. Byte code and chunks name them by index.
class SymbolList {
public:
    std::uint32_t Intern(const std::string& text);
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
    std::map<std::string, std::uint32_t> m_indices;
};

struct Script {
    std::string text;  ///< A line `#line 12 file` inside it says where the next line came from.
    std::string file = "script";
    int firstLine = 1;
    /// Assigning a name that no `var` declares writes `_global`, which the game sees, instead of the clip.
    bool assignsGlobals = false;
};

/// A mistake throws std::runtime_error with "file:line: what is wrong".
common::Bytes CompileScript(const Script& script, SymbolList& symbols);

/// The variables that a script uses without declaring them.
std::set<std::string> FindFreeNames(const Script& script);

}  // namespace tools::movie
