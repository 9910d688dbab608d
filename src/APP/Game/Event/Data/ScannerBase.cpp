/*
 * Finds tags in a flat character buffer by scanning forward and cuts out the text behind them.
 * FindPath does the searching; Find, Locate and HasBefore choose its range, and the readers take
 * the value at the index Locate returns, with numbers going through ReadText first. Only SetText,
 * SkipTo and Rewind change the cursor, so several fields of one record can be read in any order
 * before the caller skips on.
 */
#include "APP/Game/Event/Data/ScannerBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Text.h"

namespace {

/// The tag number `index` of a path: from its "<" up to and including the next ">".
std::string_view TagOfPath(std::string_view path, int index) {
    // For "<A><B>" and index 1 the loop steps past the first ">", so the search for "<" starts at
    // 3 and gives "<B>".
    std::size_t begin = 0;
    for (int skipped = 0; skipped < index; ++skipped) {
        const std::size_t close = path.find('>', begin);
        if (close == std::string_view::npos) {
            return {};
        }
        begin = close + 1;
    }
    begin = path.find('<', begin);
    if (begin == std::string_view::npos) {
        return {};
    }
    const std::size_t close = path.find('>', begin);
    if (close == std::string_view::npos) {
        return {};
    }
    return path.substr(begin, close - begin + 1);
}

}  // namespace

void ScannerBase::SetText(std::span<const std::uint8_t> bytes) {
    m_text.assign(bytes.begin(), bytes.end());
    // An index into the old text would mean nothing in the new one.
    m_niCursor = 0;
}

void ScannerBase::SetText(std::string_view text) {
    m_text.assign(text.begin(), text.end());
    m_niCursor = 0;
}

std::optional<int> ScannerBase::FindPath(std::string_view path, int start, int end) const {
    const int tags = static_cast<int>(std::count(path.begin(), path.end(), '>'));
    end = std::min(end, GetLength());
    if (tags == 0 || start < 0) {
        return std::nullopt;
    }
    // Tags that differ from the expected one are passed over and the matches so far are kept, so
    // "<A><B>" is found in "<A><X><B>1" with index 9.
    int matched = 0;
    int i = start;
    while (true) {
        const std::string_view expected = TagOfPath(path, matched);
        while (i < end && m_text[i] != '<') {
            ++i;
        }
        if (i >= end) {
            return std::nullopt;
        }
        const int open = i;
        while (i < end && m_text[i] != '>') {
            ++i;
        }
        if (i >= end) {
            return std::nullopt;
        }
        ++i;
        if (i >= end) {
            return std::nullopt;
        }
        const std::string_view tag(m_text.data() + open, static_cast<std::size_t>(i - open));
        if (tag == expected) {
            ++matched;
            if (matched == tags) {
                return i;
            }
        }
    }
}

std::optional<int> ScannerBase::Find(std::string_view path, bool fromCursor) const {
    return FindPath(path, fromCursor ? m_niCursor : 0, GetLength());
}

bool ScannerBase::SkipTo(std::string_view path) {
    const std::optional<int> found = Find(path);
    if (!found) {
        return false;
    }
    m_niCursor = *found;
    return true;
}

bool ScannerBase::HasBefore(std::string_view path, const char* limit) const {
    if (limit != nullptr) {
        // The limit is itself searched from the cursor, so it is the next such tag, not the first
        // in the text.
        if (const std::optional<int> end = Find(limit)) {
            return FindPath(path, m_niCursor, *end).has_value();
        }
    }
    return Find(path).has_value();
}

std::optional<int> ScannerBase::Locate(std::string_view path, const char* limit) const {
    int end = GetLength();
    if (limit != nullptr) {
        if (const std::optional<int> found = Find(limit)) {
            end = *found;
        }
    }
    return FindPath(path, m_niCursor, end);
}

bool ScannerBase::ReadText(std::string& destination, std::string_view path, const char* limit) const {
    const std::optional<int> begin = Locate(path, limit);
    if (!begin) {
        return false;
    }
    // The index lies inside the text, as FindPath refuses a tag that ends it, so first can be
    // dereferenced. Reading "<A>" from "<A><B>" gives an empty value and true.
    const auto first = m_text.begin() + *begin;
    const auto close = std::find(first, m_text.end(), '<');
    if (close == m_text.end()) {
        return false;
    }
    const std::string_view value(&*first, static_cast<std::size_t>(close - first));
    destination = common::CutUtf8(value, kValueSize - 1);
    return true;
}

bool ScannerBase::ReadText(char* destination, std::size_t size, std::string_view path, const char* limit) const {
    std::string text;
    if (size == 0 || !ReadText(text, path, limit)) {
        return false;
    }
    common::CopyUtf8(std::span<char>(destination, size), text);
    return true;
}

bool ScannerBase::ReadInt(std::int32_t& destination, std::string_view path, const char* limit) const {
    std::string text;
    if (!ReadText(text, path, limit)) {
        return false;
    }
    // 3000000000 becomes 2147483647 whatever the width of long: strtol saturates at its own range
    // and the clamp does the rest. An empty value reads as 0 and still succeeds.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    destination = static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
    return true;
}

bool ScannerBase::ReadFloat(float& destination, std::string_view path, const char* limit) const {
    std::string text;
    if (!ReadText(text, path, limit)) {
        return false;
    }
    destination = static_cast<float>(std::strtod(text.c_str(), nullptr));
    return true;
}
