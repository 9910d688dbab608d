// The two forms in which a chunk table travels: the file server's check file, and the table that a peer sends.
#pragma once

#include "APP/Network/MakerService/engine/Store/StoreFormat.h"

namespace kovra {

using ChunkList = std::vector<ChunkRecord>;

/// Little-endian. A 32-bit CRC for each chunk follows.
struct CheckFileHead {
    std::uint64_t imageSize = 0;
    std::uint64_t chunkSize = 0;
};

/// Big-endian: a 64-bit offset, a 64-bit size and the CRC.
inline constexpr std::size_t kPeerRecordSize = 20;

/// The number of chunks that the entry's sizes tell of; nothing when they cannot be true.
std::optional<std::uint32_t> CountChunks(const vantu_version_entry& entry);

/// Each gives nothing unless the chunks tile an image of that size.
std::optional<ChunkList> ReadCheckFile(common::ByteSpan file, std::uint64_t imageSize);
std::optional<ChunkList> ReadPeerTable(common::ByteSpan table, std::uint64_t imageSize);

/// For chunks that tile an image.
common::Bytes WriteCheckFile(std::span<const ChunkRecord> chunks);
common::Bytes WritePeerTable(std::span<const ChunkRecord> chunks);

}  // namespace kovra
