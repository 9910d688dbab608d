/*
 * Builds the container in memory: head, tables, then the entries in the order of Add. Build
 * reserves the tables first and fills in their words as it appends each entry.
 */
#include "tools/Xmd/XmdWriter.h"

#include <cstring>

namespace Tools {
namespace {

void SetTableWord(std::vector<std::uint8_t>& file, std::size_t table, std::size_t index, std::size_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    std::memcpy(file.data() + table + index * sizeof word, &word, sizeof word);
}

}  // namespace

void XmdWriter::Add(std::span<const std::uint8_t> bytes, std::uint32_t id) {
    m_entries.push_back({{bytes.begin(), bytes.end()}, id});
}

std::vector<std::uint8_t> XmdWriter::Build() const {
    const XmdHead head{.flags = m_uiFlags, .count = static_cast<std::uint32_t>(m_entries.size())};
    std::vector<std::uint8_t> file(head.GetTablesEnd());
    std::memcpy(file.data(), &head, sizeof head);

    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        // Must run before the insert, while the file's size is still the entry's start. Tables are
        // addressed by offset because growing the vector may move its storage.
        SetTableWord(file, head.GetOffsetTable(), index, file.size());
        if (m_uiFlags & kXmdHasSizes) {
            SetTableWord(file, head.GetSizeTable(), index, entry.bytes.size());
        }
        if (m_uiFlags & kXmdHasIds) {
            SetTableWord(file, head.GetIdTable(), index, entry.id);
        }
        file.insert(file.end(), entry.bytes.begin(), entry.bytes.end());
        // Rounds up to the alignment: 37 becomes 48, and 48 stays. The size table keeps the
        // unpadded length.
        file.resize((file.size() + kXmdAlignment - 1) / kXmdAlignment * kXmdAlignment);
    }
    return file;
}

}  // namespace Tools
