// A debug task's Lua test file and the run through its rows: opened once a launch, asked one global function at a
// time, and walked row by row with a wait between two rows. Main thread only.
#pragma once

#include <string>

#include "APP/System/Lua/LuaObject.h"

namespace tlayout::debug {

class TestFile {
public:
    /// `path`: a plain path from the working directory.
    explicit TestFile(const char* path) : m_path(path) {}

    /// Loads the file on the first call of a launch; false, with a line, when it did not load (now or before).
    bool open();

    /// For a function that takes no row.
    static constexpr int kNoRow = -1;

    /// The function's number for the 0-based row, truncated to int; false, with a line naming it, when the call
    /// fails.
    bool callInt(const char* function, int& value, int row = kNoRow);
    bool callText(const char* function, std::string& text, int row = kNoRow);

private:
    /// Leaves the result to be read and the function to be ended, once it answers true.
    bool call(const char* function, int row);

    const char* m_path;
    LuaObject m_lua{LuaObject::kDefaultStackSize};
};

/// Where a table task stands in its rows.
class TableRun {
public:
    /// False, with a line, for a table without rows: nothing is sent for it.
    bool start(const char* task, int rows, int waitSeconds);
    int getRow() const { return m_niRow; }
    int getRowCount() const { return m_niRows; }
    int getWaitFrames() const { return m_niWaitFrames; }
    /// After a row's success: true while rows are left, the wait then set.
    bool next();
    /// One frame of the wait: true once it has run out.
    bool tick() { return --m_niWaitFrames <= 0; }

private:
    int m_niRows = 0;
    int m_niRow = 0;
    int m_niWaitSeconds = 0;
    int m_niWaitFrames = 0;
};

}  // namespace tlayout::debug
