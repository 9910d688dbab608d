// What the maker's file server answers: the header of a ranged reply, taken in byte by byte as the loop does, and
// the check file of a version, or the same bytes as a chunk table that a peer sends.
#include <cstdlib>

#include "APP/Network/MakerService/engine/Download/RangedHttp.h"
#include "APP/Network/MakerService/engine/Store/ChunkLists.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

using namespace kovra;

constexpr std::uint64_t kPage = 4096;
/// The loop gives up on a longer header; the target reads every beginning of it.
constexpr std::size_t kMaxReply = 2048;

using fuzz::Require;

void ReadHeader(std::string_view reply) {
    for (std::size_t length = 0; length <= reply.size(); ++length) {
        const HttpResHeader header = HttpParseResHeader(reply.substr(0, length));
        Require(header.contentLength == 0 || header.contentLength == HttpResHeader::kNoLength ||
                (header.contentLength > 0 && (header.status == 200 || header.status == 206)));
        if (header.contentLength != 0 || header.status != 0) {
            Require(reply.substr(0, length).find("\r\n\r\n") != std::string_view::npos);
            return;
        }
    }
}

void RequireTiles(const ChunkList& chunks, std::uint64_t imageSize) {
    std::uint64_t end = 0;
    for (const ChunkRecord& chunk : chunks) {
        Require(chunk.offset == end && chunk.offset % kPage == 0 && chunk.size > 0 && chunk.size <= kMaxChunkSize);
        end = chunk.End();
    }
    Require(!chunks.empty() && end == imageSize);
}

void ReadTables(common::ByteSpan bytes) {
    common::ByteReader reader(bytes);
    const std::uint64_t imageSize = reader.Read<CheckFileHead>().imageSize;
    if (const std::optional chunks = ReadCheckFile(bytes, imageSize)) {
        RequireTiles(*chunks, imageSize);
        Require(ReadCheckFile(WriteCheckFile(*chunks), imageSize) == chunks);
        Require(ReadPeerTable(WritePeerTable(*chunks), imageSize) == chunks);
    }
    // A peer's table says nothing of the image's size, which the version list gives: take the end of its last record.
    if (bytes.size() >= kPeerRecordSize) {
        common::ByteReader last(bytes.last(kPeerRecordSize));
        const auto offset = last.ReadBigEndian<std::uint64_t>();
        const std::uint64_t peerImageSize = offset + last.ReadBigEndian<std::uint64_t>();
        if (const std::optional chunks = ReadPeerTable(bytes, peerImageSize)) {
            RequireTiles(*chunks, peerImageSize);
            Require(ReadPeerTable(WritePeerTable(*chunks), peerImageSize) == chunks);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const auto cut = [](std::uint64_t imageSize, std::uint32_t chunkSize) {
        ChunkList chunks;
        for (std::uint64_t offset = 0; offset < imageSize; offset += chunkSize) {
            chunks.push_back({offset,
                              static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize, imageSize - offset)),
                              static_cast<std::uint32_t>(offset * 2654435761u)});
        }
        return chunks;
    };
    const auto text = [](std::string_view reply) { return common::Bytes(reply.begin(), reply.end()); };
    fuzz::WriteSeeds(*argc, *argv,
                     {
                         WriteCheckFile(cut(5 * kPage + 17, 2 * kPage)),
                         WriteCheckFile(cut(kPage, kPage)),
                         WritePeerTable(cut(9 * kPage, 4 * kPage)),
                         text("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-99/1000\r\n"
                              "Content-Length: 100\r\n\r\n"),
                         text("HTTP/1.0 200 OK\r\nContent-Length:4096\r\nConnection: close\r\n\r\nbody"),
                         text("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic\r\n\r\n"),
                     });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadHeader(std::string_view(reinterpret_cast<const char*>(data), size).substr(0, kMaxReply));
    ReadTables({data, size});
    return 0;
}
