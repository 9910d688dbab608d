/*
 * Runs a Lua script once, in the constructor, and turns the answers of its functions into the
 * lists of the selections. The calls go through CallFirst, which catches a Lua error, logs it and
 * hands its text back as the result, so a failing function spoils one entry or empties one list
 * but does not stop the program. If the script did not load, both readers return empty lists
 * without calling it.
 */
#include "APP/Mode/Debug/Course/SelectScript.h"

#include <algorithm>

#include "APP/System/Log/Log.h"
#include "APP/System/Lua/Binding.h"
#include "common/Text.h"

namespace Mode {
namespace {

constexpr const char* kLanguage = "JPN";

/// A call's first result; after a failure the error's text, which the lists then show in the entry's place.
struct CallResult {
    Sys::Lua::Value value;
    std::string error;

    std::string Text() const { return error.empty() ? value.ToString() : error; }
    int Number() const { return error.empty() ? value.ToInt() : 0; }  ///< An error text reads as 0.
};

constexpr int kNoLine = -1;

/// `line` names the play line in the failure's log line, for the play lines' functions; kNoLine for the others.
template <class... Arguments>
CallResult CallFirst(const Sys::Lua::State& state, const char* function, int line, Arguments... arguments) {
    try {
        const std::vector<Sys::Lua::Value> results = state.Global(function).Call(arguments...);
        // A function that returns nothing counts as a success with a default value.
        return {.value = results.empty() ? Sys::Lua::Value() : results.front()};
    } catch (const Sys::Lua::Error& error) {
        if (line >= 0) {
            Sys::Printf(Sys::kLogError, "DebugCourseSelect::Setup_MenuList() : failed call lua function %s(%d)\n",
                        function, line);
        } else {
            Sys::Printf(Sys::kLogError, "%s の実行に失敗しました。\n", function);
            Sys::Printf(Sys::kLogError, "Lua Error Message [%s]\n", error.what());
        }
        // A name then shows the error in the menu, while a count reads as 0 and leaves its list
        // empty.
        return {.error = error.what()};
    }
}

}  // namespace

void MenuList::Add(std::string name, int number) {
    // The limit is in bytes: of a long name in three-byte characters 42 remain, 126 bytes, as a
    // 43rd would pass 127.
    entries.push_back({.name = std::string(common::CutUtf8(name, kMaxText)), .number = number});
}

SelectScript::SelectScript() : m_pState(std::make_unique<Sys::Lua::State>()) {
    if (const Sys::Lua::Status status = m_pState->RunFile(kPath); !status) {
        Sys::Printf(Sys::kLogError, "%s のLoadに失敗しました。\n", kPath);
        Sys::Printf(Sys::kLogError, "Lua Error Message [%s]\n", status.message.c_str());
        return;
    }
    m_bLoaded = true;
}

SelectScript::~SelectScript() = default;

int SelectScript::Capacity(int count, const char* what) {
    if (count > MenuList::kMaxEntries) {
        Sys::Printf(Sys::kLogWarning, "SelectScript: %d %s, of which the first %d are offered\n", count, what,
                    MenuList::kMaxEntries);
        return MenuList::kMaxEntries;
    }
    // A negative count becomes 0, so the callers' loops do not run; 12 would have become 10 above.
    return std::max(count, 0);
}

PlayLines SelectScript::ReadPlayLines() const {
    PlayLines lines;
    if (!m_bLoaded) {
        return lines;
    }
    const int count = Capacity(CallFirst(*m_pState, "GetPlayLine", kNoLine).Number(), "play lines");
    for (int line = 0; line < count; ++line) {
        // The line is passed twice: first for the log, then as the Lua function's argument. Play
        // lines count from 0.
        const std::string name = CallFirst(*m_pState, "GetUserPlayInfoMenu", line, line).Text();
        const int number = CallFirst(*m_pState, "GetUserPlayInfoUser", line, line).Number();
        lines.menu.Add(name, number);
        const std::string directory = CallFirst(*m_pState, "GetUserPlayInfoSdir", line, line).Text();
        // Added once for each menu entry, so the same index finds a line's name and its directory.
        lines.directories.emplace_back(common::CutUtf8(directory, MenuList::kMaxText));
    }
    return lines;
}

MenuList SelectScript::ReadMenu(const char* menu) const {
    MenuList list;
    if (!m_bLoaded) {
        return list;
    }
    // Compares the text, not the pointers; anything but "COURSE" is read with the stage names.
    const bool courses = std::string_view(menu) == "COURSE";
    const char* nameFunction = courses ? "GetCourseJapanese" : "GetStageJapanese";
    const int count = Capacity(CallFirst(*m_pState, "GetMenuMember", kNoLine, menu, kLanguage).Number(), menu);
    // The names count from 1.
    for (int member = 1; member <= count; ++member) {
        // A failed name still takes its place, so entry i stays the script's member i + 1.
        list.Add(CallFirst(*m_pState, nameFunction, kNoLine, member).Text());
    }
    return list;
}

}  // namespace Mode
