/*
 * Checks a container once and then answers lookups straight from its bytes. XmdSetup tests the
 * head, then the tables and entry ranges in the file's own byte order, and finally turns
 * big-endian tables into little-endian ones. The accessors read little-endian and test only the
 * index and the table flags, so they need a container that has passed XmdSetup. No state is kept
 * outside the buffer.
 */
#include "common/Xmd/Xmd.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kWordSize = sizeof(std::uint32_t);

std::uint32_t ToMachineOrder(std::uint32_t word, XmdByteOrder order) {
    return order == XmdByteOrder::Big ? __builtin_bswap32(word) : word;
}

XmdHead ReadHead(const void* container, XmdByteOrder order = XmdByteOrder::Little) {
    XmdHead head;
    // Copying needs no alignment, here and in ReadWord, so XmdIsValid can take a buffer at any
    // address.
    std::memcpy(&head, container, sizeof head);
    // Only these two fields are swapped. The byte-order field reads the same either way, so it can
    // be fetched before the order is known.
    head.flags = ToMachineOrder(head.flags, order);
    head.count = ToMachineOrder(head.count, order);
    return head;
}

std::uint32_t ReadWord(const void* container, std::size_t table, std::uint32_t index,
                       XmdByteOrder order = XmdByteOrder::Little) {
    std::uint32_t word = 0;
    std::memcpy(&word, static_cast<const std::uint8_t*>(container) + table + index * kWordSize, kWordSize);
    return ToMachineOrder(word, order);
}

bool HasKnownHead(const void* buffer, std::size_t length) {
    if (buffer == nullptr || length < sizeof(XmdHead)) {
        return false;
    }
    // A default-made head carries the expected magic and version.
    constexpr XmdHead kExpected;
    const XmdHead head = ReadHead(buffer);
    return std::ranges::equal(head.magic, kExpected.magic) && std::ranges::equal(head.version, kExpected.version) &&
           head.byteOrder <= XmdByteOrder::Big;
}

/// Whether the tables, read in `order`, and all that they point at lie inside the file.
bool FitsInFile(const void* buffer, std::size_t length, XmdByteOrder order) {
    const XmdHead head = ReadHead(buffer, order);
    // Has to come before the loop, whose table reads would otherwise run past the buffer.
    if (head.GetTablesEnd() > length) {
        return false;
    }
    for (std::uint32_t index = 0; index < head.count; ++index) {
        const std::size_t offset = ReadWord(buffer, head.GetOffsetTable(), index, order);
        const std::size_t size = head.flags & kXmdHasSizes ? ReadWord(buffer, head.GetSizeTable(), index, order) : 0;
        // In a file of 64 bytes, an entry at 48 may have 16 bytes but not 17. Without a size table
        // only the start is tested, and an offset equal to the length passes.
        if (offset + size > length) {
            return false;
        }
    }
    return true;
}

/// The byte-order flag stays as it is, which is why a file is set up only once.
void ConvertFromBigEndian(void* buffer) {
    auto* const bytes = static_cast<std::uint8_t*>(buffer);
    // Taken before the loop, which swaps the very count that this is worked out from.
    const std::size_t end = ReadHead(buffer, XmdByteOrder::Big).GetTablesEnd();
    for (std::size_t word = offsetof(XmdHead, flags); word < end; word += kWordSize) {
        std::reverse(bytes + word, bytes + word + kWordSize);
    }
}

}  // namespace

bool XmdSetup(void* buffer, std::size_t length) {
    if (reinterpret_cast<std::uintptr_t>(buffer) % kXmdAlignment != 0 || !HasKnownHead(buffer, length)) {
        return false;
    }
    const XmdByteOrder order = ReadHead(buffer).byteOrder;
    // Checked before anything is converted, so a rejected file is left as it was.
    if (!FitsInFile(buffer, length, order)) {
        return false;
    }
    if (order == XmdByteOrder::Big) {
        ConvertFromBigEndian(buffer);
    }
    return true;
}

bool XmdIsValid(const void* buffer, std::size_t length) {
    if (!HasKnownHead(buffer, length)) {
        return false;
    }
    // A file marked big-endian may have been converted already.
    return FitsInFile(buffer, length, XmdByteOrder::Little) || FitsInFile(buffer, length, ReadHead(buffer).byteOrder);
}

bool XmdHasFlag(const void* container, std::uint32_t mask) {
    return (ReadHead(container).flags & mask) != 0;
}

std::uint32_t XmdGetCount(const void* container) {
    return ReadHead(container).count;
}

const void* XmdGetData(const void* container, std::uint32_t index) {
    const XmdHead head = ReadHead(container);
    // Only the index is tested; the offset is used as XmdSetup found it.
    if (index >= head.count) {
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(container) + ReadWord(container, head.GetOffsetTable(), index);
}

void* XmdGetData(void* container, std::uint32_t index) {
    return const_cast<void*>(XmdGetData(static_cast<const void*>(container), index));
}

std::uint32_t XmdGetSize(const void* container, std::uint32_t index) {
    const XmdHead head = ReadHead(container);
    // A 0 may also be the recorded size of an empty entry, so it does not prove that the entry is
    // missing.
    return index < head.count && head.flags & kXmdHasSizes ? ReadWord(container, head.GetSizeTable(), index) : 0;
}

std::uint32_t XmdGetId(const void* container, std::uint32_t index) {
    const XmdHead head = ReadHead(container);
    return index < head.count && head.flags & kXmdHasIds ? ReadWord(container, head.GetIdTable(), index) : 0;
}

std::span<const std::uint8_t> XmdGetBytes(const void* container, std::size_t length, std::uint32_t index) {
    const auto* const entry = static_cast<const std::uint8_t*>(XmdGetData(container, index));
    if (entry == nullptr) {
        return {};
    }
    if (XmdHasFlag(container, kXmdHasSizes)) {
        return {entry, XmdGetSize(container, index)};
    }
    // Runs from the entry to the end of the file: with a length of 100 and an entry at 40, that is
    // 60 bytes, later entries included. The length must be the one given to XmdSetup.
    return {entry, static_cast<const std::uint8_t*>(container) + length};
}
