#include "APP/Network/MakerService/engine/Store/ChunkLists.h"

#include "common/ByteWriter.h"

namespace kovra {
namespace {

constexpr std::size_t kCrcSize = sizeof(std::uint32_t);

std::optional<ChunkList> IfSound(const common::ByteReader& reader, ChunkList chunks, std::uint64_t imageSize) {
    return reader.IsOk() && TilesImage(chunks, imageSize) ? std::optional(std::move(chunks)) : std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> CountChunks(const vantu_version_entry& entry) {
    if (entry.checkSize < sizeof(CheckFileHead) + kCrcSize || entry.checkSize % kCrcSize != 0) {
        return std::nullopt;
    }
    const std::uint64_t count = (entry.checkSize - sizeof(CheckFileHead)) / kCrcSize;
    return IsPossibleChunkCount(entry.imageSize, count) ? std::optional<std::uint32_t>(count) : std::nullopt;
}

std::optional<ChunkList> ReadCheckFile(common::ByteSpan file, std::uint64_t imageSize) {
    common::ByteReader reader(file);
    const auto head = reader.Read<CheckFileHead>();
    const std::uint64_t chunkSize = std::min(head.chunkSize, imageSize);
    if (head.imageSize != imageSize || chunkSize > kMaxChunkSize) {
        return std::nullopt;
    }
    ChunkList chunks;
    for (std::uint64_t offset = 0; !reader.IsAtEnd(); offset = chunks.back().End()) {
        const auto size = static_cast<std::uint32_t>(std::min(chunkSize, imageSize - offset));
        chunks.push_back({offset, size, reader.Read<std::uint32_t>()});
    }
    return IfSound(reader, std::move(chunks), imageSize);
}

std::optional<ChunkList> ReadPeerTable(common::ByteSpan table, std::uint64_t imageSize) {
    common::ByteReader reader(table);
    ChunkList chunks;
    while (!reader.IsAtEnd()) {
        const auto offset = reader.ReadBigEndian<std::uint64_t>();
        const auto size = reader.ReadBigEndian<std::uint64_t>();
        chunks.push_back({offset, static_cast<std::uint32_t>(size), reader.ReadBigEndian<std::uint32_t>()});
        if (size > kMaxChunkSize) {
            reader.Fail();
        }
    }
    return IfSound(reader, std::move(chunks), imageSize);
}

common::Bytes WriteCheckFile(std::span<const ChunkRecord> chunks) {
    common::ByteWriter writer;
    writer.Write(CheckFileHead{.imageSize = chunks.back().End(), .chunkSize = chunks.front().size});
    for (const ChunkRecord& chunk : chunks) {
        writer.Write(chunk.crc);
    }
    return writer.Take();
}

common::Bytes WritePeerTable(std::span<const ChunkRecord> chunks) {
    common::ByteWriter writer;
    for (const ChunkRecord& chunk : chunks) {
        writer.WriteBigEndian(chunk.offset);
        writer.WriteBigEndian(std::uint64_t{chunk.size});
        writer.WriteBigEndian(chunk.crc);
    }
    return writer.Take();
}

}  // namespace kovra
