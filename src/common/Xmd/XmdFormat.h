// The layout of an XMD container, shared by its reader and its writer.
//
// The head is followed by the table of entry offsets and, as the flags say, a table of sizes and a table of
// identifiers. Each table holds one 32-bit word an entry and is padded to 16 bytes. The entries follow.
#pragma once

#include <cstddef>
#include <cstdint>

enum XmdFlag : std::uint32_t {
    kXmdHasSizes = 1,
    kXmdHasIds = 2,
};

enum class XmdByteOrder : std::uint8_t { Little = 0, Big = 1 };

inline constexpr std::size_t kXmdAlignment = 16;

struct XmdHead {
    char magic[3] = {'X', 'M', 'D'};
    XmdByteOrder byteOrder = XmdByteOrder::Little;
    char version[4] = "001";
    std::uint32_t flags = 0;  ///< XmdFlag bits.
    std::uint32_t count = 0;

    constexpr std::size_t GetTableSize() const {
        return (count * sizeof(std::uint32_t) + kXmdAlignment - 1) / kXmdAlignment * kXmdAlignment;
    }
    constexpr std::size_t GetOffsetTable() const { return sizeof(XmdHead); }
    constexpr std::size_t GetSizeTable() const { return GetOffsetTable() + GetTableSize(); }
    constexpr std::size_t GetIdTable() const { return GetSizeTable() + (flags & kXmdHasSizes ? GetTableSize() : 0); }
    constexpr std::size_t GetTablesEnd() const { return GetIdTable() + (flags & kXmdHasIds ? GetTableSize() : 0); }
};
static_assert(sizeof(XmdHead) == 16);
