#include "APP/Mode/Debug/TerminalTasks/TestTable.h"

#include "APP/System/Log/Log.h"

namespace tlayout::debug {
namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

bool TestFile::open() {
    if (m_lua.isOpen()) {
        Sys::Printf(Sys::kLogInfoD, "lua file already open %s\n", m_path);
    } else {
        m_lua.open(m_path);
    }
    if (m_lua.isError()) {
        Sys::Printf(Sys::kLogInfoD, "failed load lua file %s\n", m_path);
        return false;
    }
    return true;
}

bool TestFile::call(const char* function, int row) {
    const bool called = m_lua.selectFunction(function) && (row == kNoRow || m_lua.pushNumber(row)) && m_lua.call();
    if (!called) {
        m_lua.endFunction();
        Sys::Printf(Sys::kLogInfoD, "failed call lua function %s\n", function);
    }
    return called;
}

bool TestFile::callInt(const char* function, int& value, int row) {
    if (!call(function, row)) {
        return false;
    }
    value = static_cast<int>(m_lua.getReturnNumber());  // Toward zero.
    m_lua.endFunction();
    return true;
}

bool TestFile::callText(const char* function, std::string& text, int row) {
    if (!call(function, row)) {
        return false;
    }
    text = m_lua.getReturnStringAdrs();
    m_lua.endFunction();
    return true;
}

bool TableRun::start(const char* task, int rows, int waitSeconds) {
    if (rows <= 0) {
        Sys::Printf(Sys::kLogError, "%s: the table has no rows, nothing sent\n", task);
        return false;
    }
    m_niRows = rows;
    m_niRow = 0;
    m_niWaitSeconds = waitSeconds;
    m_niWaitFrames = 0;
    return true;
}

bool TableRun::next() {
    ++m_niRow;
    if (m_niRow >= m_niRows) {
        return false;
    }
    m_niWaitFrames = m_niWaitSeconds * kFramesPerSecond;
    return true;
}

}  // namespace tlayout::debug
