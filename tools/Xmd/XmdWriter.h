// Packs entries into an XMD container.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/Xmd/XmdFormat.h"

namespace Tools {

class XmdWriter {
public:
    /// `flags` chooses the optional tables (XmdFlag bits).
    explicit XmdWriter(std::uint32_t flags = kXmdHasSizes | kXmdHasIds) : m_uiFlags(flags) {}

    /// Copies the bytes as the next entry.
    void Add(std::span<const std::uint8_t> bytes, std::uint32_t id = 0);

    /// The little-endian file. Every entry starts on a 16-byte boundary.
    std::vector<std::uint8_t> Build() const;

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        std::uint32_t id;
    };

    std::uint32_t m_uiFlags;
    std::vector<Entry> m_entries;
};

}  // namespace Tools
