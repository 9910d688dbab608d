/*
 * Reads a message table as lines of text, without running it as a script, and keeps an id and a
 * text for each group of lines. Load fetches the file, Poll parses the bytes and frees them, and
 * the getters then answer by index in file order. Before parsing, the getters log a warning and
 * answer with 0, null or the id that stands for none.
 */
#include "APP/System/Message/MessageDataBaseFile.h"

#include <algorithm>
#include <cstdlib>

#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageFormat.h"
#include "common/ByteReader.h"

namespace Sys {
namespace {

using namespace MessageFormat;

constexpr std::size_t kNotFound = std::string_view::npos;

// The lines are views into the given text and live only as long as it does. Even an empty text
// yields one line, which GetMessageListTopLineRow relies on when it takes the last row.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    do {
        lines.push_back(text.substr(0, text.find(kLineEnd)));
        // The last line may lack a line end, so the step is limited to what is left.
        text.remove_prefix(std::min(lines.back().size() + kLineEnd.size(), text.size()));
    } while (!text.empty());
    return lines;
}

std::int32_t ParseId(std::string_view line) {
    constexpr int kDecimal = 10;
    // The key counts only when a comma follows it; otherwise the number is read from the start of
    // the line.
    if (const std::size_t key = line.find(kIdKey); key != kNotFound && line.find(',', key) != kNotFound) {
        line.remove_prefix(key + kIdKey.size());
    }
    // strtol needs a terminated string, hence the copy. It stops at the first character that is no
    // digit and gives 0 when there is no number.
    const long number = std::strtol(std::string(line).c_str(), nullptr, kDecimal);
    // An id too large is pinned to the limit: 3000000000 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<long>(number, INT32_MIN, INT32_MAX));
}

std::string ResolveEscapes(std::string_view text) {
    std::string resolved;
    while (!text.empty()) {
        if (text.starts_with(kEscapedQuote)) {
            resolved += '"';
            text.remove_prefix(kEscapedQuote.size());
        } else if (text.starts_with(kEscapedLineEnd)) {
            resolved += kLineEnd;
            text.remove_prefix(kEscapedLineEnd.size());
        } else {
            // Anything that is not one of the two escapes is copied byte by byte, so UTF-8
            // sequences pass unchanged.
            resolved += text.front();
            text.remove_prefix(1);
        }
    }
    return resolved;
}

std::string ParseText(std::string_view line) {
    if (const std::size_t key = line.find(kTextKey); key != kNotFound) {
        const std::string_view rest = line.substr(key + kTextKey.size());
        // The ending with a break is looked for anywhere in the rest, the plain one only at the
        // line's very end.
        if (const std::size_t end = rest.find(kTextEndWithBreak); end != kNotFound) {
            return ResolveEscapes(rest.substr(0, end));
        }
        if (rest.ends_with(kTextEnd)) {
            return ResolveEscapes(rest.substr(0, rest.size() - kTextEnd.size()));
        }
    }
    // A line in neither form is kept whole, with its escapes unresolved.
    return std::string(line);
}

}  // namespace

void MessageDataBaseFile::Load(const char* path) {
    Release();
    if (!File::LoadSync(path, m_handle) || m_handle.result != File::Handle::kSucceeded) {
        Printf(kLogError, "[MessageDataBaseFile::%s] cannot read %s\n", __func__, path);
    }
    Printf(kLogInfo, "---- MessageDataBase:%s Loading File (%s)----\n", "LoadMessageDataBase", path);
}

bool MessageDataBaseFile::Poll() {
    // True means busy. A failed read is only logged by Load, and it keeps answering true here.
    if (m_handle.result != File::Handle::kSucceeded) {
        return true;
    }
    if (m_handle.data != nullptr) {
        Parse(common::AsText(m_handle.GetBytes()));
        // The bytes can go now, because Parse has copied the ids and texts into the groups.
        File::FreeData(m_handle);
    }
    return false;
}

void MessageDataBaseFile::Release() {
    File::FreeData(m_handle);
    File::InitHandle(m_handle);
    m_bParsed = false;
    // Ends the life of every pointer that GetMessage has handed out.
    m_groups.clear();
    m_uiMaxMessageID = 0;
}

void MessageDataBaseFile::Parse(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    m_groups.clear();
    m_uiMaxMessageID = 0;
    // Groups have a fixed number of lines, so one extra line in the file would shift all that
    // follow. A last group cut off before its text line is dropped.
    for (std::size_t row = GetMessageListTopLineRow(lines); row + kTextLine < lines.size(); row += kGroupLines) {
        // Looked for only in a group's first line.
        if (lines[row].find(kListClosing) != kNotFound) {
            break;
        }
        m_groups.push_back({ParseId(lines[row + kIdLine]), ParseText(lines[row + kTextLine])});
        m_uiMaxMessageID = std::max(m_uiMaxMessageID, static_cast<std::uint32_t>(m_groups.back().id));
    }
    m_bParsed = true;
}

const char* MessageDataBaseFile::GetMessage(int index) const {
    const Group* const group = FindGroup(index, __func__);
    // An empty text is answered as null, which the database treats as having none.
    return group != nullptr && !group->text.empty() ? group->text.c_str() : nullptr;
}

std::int32_t MessageDataBaseFile::GetMessageID(int index) const {
    const Group* const group = FindGroup(index, __func__);
    return group != nullptr ? group->id : kNoMessageID;
}

int MessageDataBaseFile::GetMessageNum() const {
    return CheckParsed(__func__) ? static_cast<int>(m_groups.size()) : 0;
}

std::int32_t MessageDataBaseFile::GetMaxMessageID() const {
    return CheckParsed(__func__) ? static_cast<std::int32_t>(m_uiMaxMessageID) : 0;
}

/// Without an opening line the list begins with the file.
std::size_t MessageDataBaseFile::GetMessageListTopLineRow(std::span<const std::string_view> lines) {
    // The last row is not searched, so the row after a match exists: of five lines, rows 0 to 3
    // are searched and the list starts at row 4 at the latest.
    const std::size_t lastRow = lines.size() - 1;
    std::size_t top = 0;
    for (std::size_t row = 0; row < lastRow && top == 0; ++row) {
        if (lines[row].find(kListOpening) != kNotFound) {
            top = row + 1;
        }
    }
    Printf(kLogInfo, "[MessageDataBaseFile::%s] m_pMessageListTop:%s Row:%d/%d\n", __func__,
           std::string(lines[top]).c_str(), static_cast<int>(top), static_cast<int>(lastRow));
    return top;
}

// The caller's name is passed in so that the warning names the getter that was used too early.
bool MessageDataBaseFile::CheckParsed(const char* caller) const {
    if (!m_bParsed) {
        Printf(kLogWarning, "[MessageDataBaseFile::%s] None MessageDBFile !!!\n", caller);
    }
    return m_bParsed;
}

const MessageDataBaseFile::Group* MessageDataBaseFile::FindGroup(int index, const char* caller) const {
    if (!CheckParsed(caller)) {
        return nullptr;
    }
    if (index < 0 || index >= GetMessageNum()) {
        Printf(kLogWarning, "[MessageDataBaseFile::%s] Over IndexID %d/%d !!!\n", caller, index, GetMessageNum());
        return nullptr;
    }
    return &m_groups[index];
}

}  // namespace Sys
