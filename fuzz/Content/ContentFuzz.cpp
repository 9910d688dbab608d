// A content file that the game server lists for download: a gzip image of a texture file, which the promotion
// screen unpacks and loads picture by picture. The input is taken as the download, and also as the texture file that
// the target packs first, so that the texture files of the data tree make seeds. Every picture that the loader's walk
// accepts lies within the unpacked image.
#include <zlib.h>

#include <cstdlib>

#include "APP/System/Data/Gzip.h"
#include "engine/Core/Print.h"
#include "engine/Memory/Memory.h"
#include "engine/Texture/TextureFormat.h"
#include "fuzz/Support/Require.h"

namespace {

constexpr int kGzipWindowBits = 15 + 16;  ///< zlib's way of asking for a gzip head and tail.
constexpr int kMemoryLevel = 8;

using fuzz::Require;

std::string Pack(std::span<const std::uint8_t> plain) {
    z_stream stream{};
    Require(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                         Z_DEFAULT_STRATEGY) == Z_OK);
    std::string packed(deflateBound(&stream, plain.size()), '\0');
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    Require(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

void LoadDownload(std::span<const std::uint8_t> download) {
    Gzip::String pictures;
    if (!Gzip::Decompress(pictures, download)) {
        return;
    }
    const common::ByteSpan image(reinterpret_cast<const std::uint8_t*>(pictures.data()), pictures.size());
    QO::Texture::CheckFile(image);
    QO::Texture::FileReader file(image);
    if (!file.IsLoadable()) {
        return;
    }
    for (int n = 0; n < file.Head().PictureCount; ++n) {
        QO::Texture::Picture picture;
        if (file.Next(picture) != nullptr) {
            return;
        }
        const auto* start = static_cast<const std::uint8_t*>(picture.start);
        Require(start >= image.data() && start <= image.data() + image.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    constexpr std::size_t kHeapSize = 64 << 20;
    qoMemoryInitSizes(kHeapSize, 0);
    qoSetLogSink([](qoLogLevel, const char*, std::va_list) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    LoadDownload(input);
    const std::string packed = Pack(input);
    LoadDownload({reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()});
    return 0;
}
