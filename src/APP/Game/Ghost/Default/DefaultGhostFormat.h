// The default-ghost files: an XMD container whose first entry is a header, the rows, and the drivers' names.
// The entry is little-endian whatever the container is.
#pragma once

#include <array>
#include <cstdint>

/// The columns of a row.
enum DefaultGhostKind : std::uint32_t {
    kGhostCarId,
    kGhostRegionId,
    kGhostSearchNumber,
    kGhostManufacturer,
    kGhostModel,
    kGhostVisualModel,
    kGhostDefaultColor,
    kGhostCustomColor,
    kGhostWheel,
    kGhostWheelColor,
    kGhostAero,
    kGhostBonnet,
    kGhostWing,
    kGhostMirror,
    kGhostSticker,
    kGhostStickerColor,
    kGhostNeon,
    kGhostTrunk,
    kGhostTunePower,
    kGhostTuneHandling,
    kGhostLevel,
    kGhostTitle,
    kGhostClass,  ///< The protocol's `level`.
    kGhostKindCount,
};

using DefaultGhostValues = std::array<std::int32_t, kGhostKindCount>;

struct DefaultGhostFileHeader {
    std::array<std::uint32_t, 2> reserved{};
    std::uint32_t rowCount = 0;
    std::uint32_t padding = 0;
};

struct DefaultGhostFileRow {
    std::uint32_t nameOffset = 0;  ///< From the start of the entry, to UTF-8 that ends in a zero.
    std::uint32_t reserved = 0;
    DefaultGhostValues values{};
};

static_assert(sizeof(DefaultGhostFileHeader) == 16 && sizeof(DefaultGhostFileRow) == 100);
