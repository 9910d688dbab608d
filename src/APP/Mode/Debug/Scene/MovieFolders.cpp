/*
 * Collects the folders below the movie root when a list is constructed and keeps their sorted
 * names beside a scrolling cursor. A tool hands its pad words to StepKeys, asks GetChosen for the
 * name once that returns true, and shows what Text builds. The names and the cursor's count are
 * set together in the constructor and have to stay equal, because the cursor is used as an index
 * into the names.
 */
#include "APP/Mode/Debug/Scene/MovieFolders.h"

#include <algorithm>
#include <cstdio>

#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Log/Log.h"
#include "engine/File/File.h"

namespace {

using namespace EditorKeys;

constexpr int kListWidth = 70;

}  // namespace

std::vector<std::string> FindMovieFolders() {
    std::vector<std::string> names;
    QO::File::FindData found;
    const std::string pattern = std::string(kMovieRoot) + "*";
    // A search value of 0 or below counts as nothing found: the result is empty and there is no
    // search to close.
    if (const std::int32_t search = qoFileFindFirst(pattern.c_str(), &found); search > 0) {
        do {
            Sys::Printf(Sys::kLogInfo, "find %s\n", found.name);
            if (!found.IsDirectory()) {
                // In a do-while, continue still evaluates the condition, so a plain file moves the
                // search on to the next entry.
                continue;
            }
            Sys::Printf(Sys::kLogInfo, "QOD_FILE_IS_DIR  \n");
            if (found.name[0] != '.') {
                names.emplace_back(found.name);
            }
        } while (qoFileFindNext(search, &found) >= 0);
        qoFileFindClose(search);
    }
    std::ranges::sort(names);
    return names;
}

MovieFolderList::MovieFolderList() : m_names(FindMovieFolders()) {
    const int count = static_cast<int>(m_names.size());
    // The page shrinks with the list: 3 folders give 3 rows and 12 give 5, and left and right then
    // move by that many.
    m_list.Init(std::min(count, kMovieListRows));
    m_list.SetCount(count);
}

bool MovieFolderList::StepKeys(const Mode::PadWords& pad) {
    if (Repeated(pad, kUp)) {
        m_list.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_list.Move(1);
    } else if (Repeated(pad, kLeft)) {
        m_list.Move(-m_list.GetRows());
    } else if (Repeated(pad, kRight)) {
        m_list.Move(m_list.GetRows());
    } else if (Pressed(pad, kDecide)) {
        return !m_names.empty();
    }
    return false;
}

bool MovieFolderList::IsCancelled(const Mode::PadWords& pad) const {
    return Pressed(pad, kBack);
}

const std::string& MovieFolderList::GetChosen() const {
    // Being static, the empty name outlives the call, so a reference can be returned for a cursor
    // outside the names too.
    static const std::string kNone;
    const int cursor = m_list.GetCursor();
    return cursor >= 0 && cursor < static_cast<int>(m_names.size()) ? m_names[static_cast<std::size_t>(cursor)] : kNone;
}

std::string MovieFolderList::Text() const {
    char title[48];
    std::snprintf(title, sizeof title, "DATA [%3d/%3d]", m_list.GetCursor() + 1, m_list.GetCount());
    std::string text;
    AppendDebugLine(text, title, kListWidth, 0);
    AppendDebugLine(text, "", kListWidth, 0);
    for (int item = m_list.GetTop(); item <= m_list.GetTop() + m_list.GetRows(); ++item) {
        std::string row(m_list.Mark(item));
        if (item < m_list.GetCount()) {
            char number[16];
            std::snprintf(number, sizeof number, "%2d ", item + 1);
            row += number + m_names[static_cast<std::size_t>(item)];
        }
        AppendDebugLine(text, row, kListWidth, 0);
    }
    return text;
}
