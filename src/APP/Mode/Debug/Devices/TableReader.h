// The word filter's test tables: a Lua chunk whose ReadTable(reader) calls reader:Append(word, expected) for each
// test word, in the order the filter is to judge them. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Sys::Lua {
class LuabindPack;
}

namespace Mode {

class TableReader {
public:
    struct Entry {
        std::string text;  ///< UTF-8.
        bool expected;     ///< The filter should find a forbidden word in it.
    };

    /// Makes the class "TableReader" known to the pack's state: `TableReader(pack)` makes one there, on a pack that
    /// the script has been handed, and `reader:Append(word, expected)` fills it.
    explicit TableReader(Sys::Lua::LuabindPack& pack);

    /// A null text, nil in Lua, is skipped.
    void Append(const char* text, bool expected);

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

}  // namespace Mode
