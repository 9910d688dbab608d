// The layout of the chunk store: four copies of a header, then for each version its chunk table and its image.
//
// Which chunks are held is written nowhere: it is found out by checking the image against the table.
#pragma once

#include "APP/Network/MakerService/engine/Base/Coding.h"
#include "APP/Network/MakerService/engine/Base/Memory.h"

namespace kovra {

inline constexpr std::uint32_t kStoreFormat = 0x10040700;
inline constexpr std::size_t kHeaderCopies = 4;
inline constexpr std::uint64_t kHeaderSpacing = 65536;
inline constexpr std::uint32_t kMaxVersions = 99;

/// These two bound what an announcement can make the engine allocate or compute.
inline constexpr std::uint64_t kMaxImageSize = std::uint64_t{1} << 48;
inline constexpr std::uint32_t kMaxChunkSize = 64 << 20;

struct ChunkRecord {
    bool operator==(const ChunkRecord&) const = default;
    std::uint64_t End() const { return offset + size; }

    std::uint64_t offset = 0;  ///< In the image.
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
};

struct VersionEntry {
    std::uint64_t tableOffset = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t size = 0;
    Version version = 0;
    std::uint32_t chunkCount = 0;
    Md5 tableMd5{};  ///< Both of the table's records, without its padding.
    std::uint32_t tableCrc = 0;
    std::uint8_t mark = 0;  ///< Asks for the version to be fetched anew. This engine heeds it, but never sets it.
    std::array<std::uint8_t, 3> reserved{};
};

struct StoreHeader {
    std::span<const VersionEntry> Versions() const { return std::span(entries).first(versionCount); }
    std::uint32_t ComputeCrc() const;

    std::uint32_t magic = 0;
    std::uint32_t generation = 0;  ///< Counts the saves.
    std::uint32_t format = kStoreFormat;
    std::uint32_t versionCount = 0;
    std::array<VersionEntry, 145> entries{};  ///< By rising major.
    std::uint32_t crc = 0;
    std::array<std::uint8_t, 52> reserved{};
};

static_assert(sizeof(ChunkRecord) == 16 && sizeof(VersionEntry) == 56 && sizeof(StoreHeader) == 8192);

constexpr std::uint64_t StoreRoundUp4K(std::uint64_t size) {
    return (size + kPageSize - 1) / kPageSize * kPageSize;
}

constexpr std::uint64_t StoreChunkAreaStart() {
    return kHeaderCopies * kHeaderSpacing;
}

constexpr std::uint64_t StoreChunkInfoSize(std::uint32_t chunkCount) {
    return StoreRoundUp4K(std::uint64_t{chunkCount} * sizeof(ChunkRecord));
}

/// Where the next version's table starts.
constexpr std::uint64_t EndOf(const VersionEntry& entry) {
    return StoreRoundUp4K(entry.dataOffset + entry.size);
}

/// The entry of a version that follows those.
VersionEntry PlaceVersion(std::span<const VersionEntry> before, Version version, std::uint64_t size,
                          std::uint32_t chunkCount);

/// Whether an image of that size can be cut into so many chunks. None means that their number is not known yet.
bool IsPossibleChunkCount(std::uint64_t imageSize, std::uint64_t chunkCount);

/// Whether the chunks follow each other without a gap over the whole image. Each must start on a page, since it is
/// written in whole pages.
bool TilesImage(std::span<const ChunkRecord> chunks, std::uint64_t imageSize);

/// The newest sound header of which there are two equal copies, so that a save may be cut off anywhere; or null.
const StoreHeader* ElectHeader(std::span<const StoreHeader, kHeaderCopies> copies, std::uint32_t magic);

}  // namespace kovra
