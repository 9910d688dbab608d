#include "APP/Network/MakerService/engine/Store/StoreFormat.h"

namespace kovra {
namespace {

bool IsSound(const StoreHeader& header, std::uint32_t magic) {
    if (header.magic != magic || header.format != kStoreFormat || header.crc != header.ComputeCrc() ||
        header.versionCount > kMaxVersions) {
        return false;
    }
    const std::span<const VersionEntry> versions = header.Versions();
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const VersionEntry& entry = versions[i];
        const VersionEntry due = PlaceVersion(versions.first(i), entry.version, entry.size, entry.chunkCount);
        if (!IsPossibleChunkCount(entry.size, entry.chunkCount) || entry.tableOffset != due.tableOffset ||
            entry.dataOffset != due.dataOffset ||
            (i > 0 && MajorOf(entry.version) <= MajorOf(versions[i - 1].version))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint32_t StoreHeader::ComputeCrc() const {
    return Crc32Update(BytesOf(*this).first(offsetof(StoreHeader, crc)));
}

VersionEntry PlaceVersion(std::span<const VersionEntry> before, Version version, std::uint64_t size,
                          std::uint32_t chunkCount) {
    const std::uint64_t start = before.empty() ? StoreChunkAreaStart() : EndOf(before.back());
    return {.tableOffset = start,
            .dataOffset = start + StoreChunkInfoSize(chunkCount),
            .size = size,
            .version = version,
            .chunkCount = chunkCount};
}

bool IsPossibleChunkCount(std::uint64_t imageSize, std::uint64_t chunkCount) {
    if (imageSize > kMaxImageSize || chunkCount > UINT32_MAX) {
        return false;
    }
    return chunkCount == 0 ||
           (chunkCount <= StoreRoundUp4K(imageSize) / kPageSize && chunkCount * kMaxChunkSize >= imageSize);
}

bool TilesImage(std::span<const ChunkRecord> chunks, std::uint64_t imageSize) {
    std::uint64_t end = 0;
    for (const ChunkRecord& chunk : chunks) {
        if (chunk.offset != end || chunk.offset % kPageSize != 0 || chunk.size == 0 || chunk.size > kMaxChunkSize) {
            return false;
        }
        end = chunk.End();
    }
    return !chunks.empty() && end == imageSize;
}

const StoreHeader* ElectHeader(std::span<const StoreHeader, kHeaderCopies> copies, std::uint32_t magic) {
    const StoreHeader* elected = nullptr;
    for (const StoreHeader& copy : copies) {
        const auto isEqual = [&copy](const StoreHeader& other) {
            return std::ranges::equal(BytesOf(copy), BytesOf(other));
        };
        if ((elected == nullptr || copy.generation > elected->generation) && IsSound(copy, magic) &&
            std::ranges::count_if(copies, isEqual) >= 2) {
            elected = &copy;
        }
    }
    return elected;
}

}  // namespace kovra
