// The developers' course selection script: its play lines (each a course data directory), and the names of its maps
// and time-attack courses. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Sys::Lua {
class State;
}

namespace Mode {

/// A list of one level of the selections: at most kMaxEntries names, each cut to kMaxText bytes.
struct MenuList {
    static constexpr int kMaxEntries = 10;
    static constexpr size_t kMaxText = 127;

    struct Entry {
        std::string name;
        int number = 0;  ///< The script's number of a play line; nothing reads it.
    };
    std::vector<Entry> entries;

    int GetCount() const { return static_cast<int>(entries.size()); }
    /// Cut to kMaxText at a character boundary.
    void Add(std::string name, int number = 0);
};

/// One play line: its menu entry and its course data directory.
struct PlayLines {
    MenuList menu;
    std::vector<std::string> directories;
};

class SelectScript {
public:
    /// Relative to the working directory, as the developers keep it beside the program.
    static constexpr const char* kPath = "data/Course/Info/ktr2_Select.lua";

    /// Runs the script in a state of its own; a script that cannot run is logged, and then every list is empty.
    SelectScript();
    ~SelectScript();
    SelectScript(const SelectScript&) = delete;
    SelectScript& operator=(const SelectScript&) = delete;

    PlayLines ReadPlayLines() const;
    /// "COURSE" gives the maps, "STAGE" the time-attack courses.
    MenuList ReadMenu(const char* menu) const;

private:
    /// A count of the script's, cut to the list's capacity with a log line; 0 for none or less.
    static int Capacity(int count, const char* what);

    std::unique_ptr<Sys::Lua::State> m_pState;
    bool m_bLoaded = false;
};

}  // namespace Mode
