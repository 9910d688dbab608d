// Tab- and comma-separated tables held in memory.
//
// Between double quotes, separators and line ends are ordinary characters. The quotes stay part of the cell, but a
// doubled quote reads as one. A text that ends with a line break has a last row without cells.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Sys::Utility {

template <class Char>
class BasicSV {
public:
    virtual ~BasicSV() = default;

    /// Empty where the table has no such cell.
    virtual std::basic_string<Char> GetCell(unsigned row, unsigned column) const = 0;
    virtual int GetRowNum() const = 0;
    virtual int GetMaxColumnNum() const = 0;
};

using ISV = BasicSV<char>;
using IWSV = BasicSV<wchar_t>;

template <class Char, Char kSeparator>
class SeparatedTable final : public BasicSV<Char> {
public:
    /// An 8-bit table takes the bytes as they are. A wide one reads little-endian UTF-16, or UTF-32 when that form's
    /// byte-order mark opens the bytes, and skips the mark.
    static std::shared_ptr<SeparatedTable> Create(std::span<const std::uint8_t> bytes);

    explicit SeparatedTable(std::basic_string<Char> text);
    SeparatedTable(const SeparatedTable&) = delete;
    SeparatedTable& operator=(const SeparatedTable&) = delete;

    std::basic_string<Char> GetCell(unsigned row, unsigned column) const override;
    int GetRowNum() const override { return static_cast<int>(m_rows.size()); }
    int GetMaxColumnNum() const override { return m_niMaxColumnNum; }

private:
    using Cell = std::basic_string_view<Char>;

    static std::size_t FindCellEnd(Cell text);

    const std::basic_string<Char> m_text;
    std::vector<std::vector<Cell>> m_rows;
    int m_niMaxColumnNum = 0;
};

using Tsv = SeparatedTable<char, '\t'>;
using Csv = SeparatedTable<char, ','>;
using TsvUTF16 = SeparatedTable<wchar_t, L'\t'>;
using CsvUTF16 = SeparatedTable<wchar_t, L','>;

}  // namespace Sys::Utility
