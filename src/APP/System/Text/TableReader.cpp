/*
 * Splits a text into rows of cells once, in the constructor, and serves lookups from the result.
 * Create first turns the bytes into text, by way of DecodeWide for wide characters. The cells are
 * views into m_text, which must therefore neither change nor move; GetCell copies a cell before it
 * reduces the doubled quotes.
 */
#include "APP/System/Text/TableReader.h"

#include <algorithm>

#include "common/ByteReader.h"

namespace Sys::Utility {
namespace {

constexpr wchar_t kByteOrderMark = L'\uFEFF';

template <class Unit>
std::wstring ReadUnits(common::ByteSpan bytes) {
    // The division drops an incomplete unit at the end. Each unit becomes one wchar_t, so a UTF-16
    // surrogate pair stays two characters.
    const std::vector<Unit> units = common::ByteReader(bytes).ReadArray<Unit>(bytes.size() / sizeof(Unit));
    return std::wstring(units.begin(), units.end());
}

std::wstring DecodeWide(common::ByteSpan bytes) {
    // With a four-byte wchar_t, the bytes FF FE 00 00 equal the mark, while UTF-16 text that opens
    // with FF FE 41 00 reads as 0x0041FEFF and does not.
    const bool isUtf32 = common::ByteReader(bytes).Read<wchar_t>() == kByteOrderMark;
    std::wstring text = isUtf32 ? ReadUnits<std::uint32_t>(bytes) : ReadUnits<std::uint16_t>(bytes);
    if (text.starts_with(kByteOrderMark)) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

template <class Char, Char kSeparator>
auto SeparatedTable<Char, kSeparator>::Create(std::span<const std::uint8_t> bytes) -> std::shared_ptr<SeparatedTable> {
    if constexpr (std::is_same_v<Char, wchar_t>) {
        return std::make_shared<SeparatedTable>(DecodeWide(bytes));
    } else {
        return std::make_shared<SeparatedTable>(std::string(common::AsText(bytes)));
    }
}

template <class Char, Char kSeparator>
SeparatedTable<Char, kSeparator>::SeparatedTable(std::basic_string<Char> text) : m_text(std::move(text)), m_rows(1) {
    Cell rest = m_text;
    const auto skip = [&rest](Char character) {
        const bool found = rest.starts_with(character);
        rest.remove_prefix(found ? 1 : 0);
        return found;
    };
    // Each round takes a cell and the separator or line break behind it, so even an empty cell
    // makes progress. In a comma table, "a,b\r\nc" gives one row with a and b, one with c, and a
    // maximum of two columns.
    while (!rest.empty()) {
        const std::size_t length = FindCellEnd(rest);
        m_rows.back().push_back(rest.substr(0, length));
        m_niMaxColumnNum = std::max(m_niMaxColumnNum, static_cast<int>(m_rows.back().size()));
        rest.remove_prefix(length);
        if (!rest.empty() && !skip(kSeparator)) {
            skip('\r');
            skip('\n');
            m_rows.emplace_back();
        }
    }
}

template <class Char, Char kSeparator>
std::basic_string<Char> SeparatedTable<Char, kSeparator>::GetCell(unsigned row, unsigned column) const {
    if (row >= m_rows.size() || column >= m_rows[row].size()) {
        return {};
    }
    constexpr Char kDoubledQuote[] = {'"', '"', 0};
    std::basic_string<Char> cell(m_rows[row][column]);
    // Searching on from behind the kept quote stops it from pairing again: four quotes in a row
    // become two.
    for (std::size_t at = cell.find(kDoubledQuote); at != cell.npos; at = cell.find(kDoubledQuote, at + 1)) {
        cell.erase(at, 1);
    }
    return cell;
}

/// A doubled quote leaves a quoted stretch and enters it again, so counting quotes is enough.
template <class Char, Char kSeparator>
std::size_t SeparatedTable<Char, kSeparator>::FindCellEnd(Cell text) {
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '"') {
            quoted = !quoted;
        } else if (!quoted && (text[at] == kSeparator || text[at] == '\r' || text[at] == '\n')) {
            return at;
        }
    }
    return text.size();
}

// The members are defined here and not in the header, so a further character type or separator
// needs its own line.
template class SeparatedTable<char, '\t'>;
template class SeparatedTable<char, ','>;
template class SeparatedTable<wchar_t, L'\t'>;
template class SeparatedTable<wchar_t, L','>;

}  // namespace Sys::Utility
