/*
 * Gathers what the chunks of three kinds of sound files say into one WaveInfo. Each public reader
 * gives ReadChunks its container and form tags and a handler; ReadChunks walks the chunks, and the
 * handler copies what it knows and ignores the rest. The wave data is only located, not read, so
 * the start of a file is enough if the chunks that matter lie in it.
 */
#include "sound/Format/WaveFormat.h"

#include <cmath>

namespace QO::Sound2 {
namespace {

using common::ByteReader;

struct Chunk {
    Tag id = 0;
    uint32_t offset = 0;  ///< Of the payload.
    uint32_t size = 0;
    ByteReader payload;  ///< As much of it as is at hand.
};

using ChunkHandler = void (*)(Chunk& chunk, WaveInfo& info);

/// Hands every chunk whose head lies in `bytes` to `handle`, stepping into lists.
std::optional<WaveInfo> ReadChunks(common::ByteSpan bytes, Tag container, Tag form, ChunkHandler handle) {
    ByteReader reader(bytes);
    // RIFF stores its sizes little-endian, the other containers big-endian.
    const auto readSize = [&] {
        return container == MakeTag("RIFF") ? reader.Read<uint32_t>() : reader.ReadBigEndian<uint32_t>();
    };
    const Tag foundContainer = reader.Read<Tag>();
    // The container's own size is passed over; the bytes at hand bound the walk.
    readSize();
    if (foundContainer != container || reader.Read<Tag>() != form) {
        return std::nullopt;
    }

    WaveInfo info;
    while (true) {
        // Braced initialisers run from left to right, so the id is read before the size.
        Chunk chunk{.id = reader.Read<Tag>(), .size = readSize()};
        if (!reader.IsOk()) {
            return info;
        }
        if (chunk.id == MakeTag("LIST")) {
            // Only the list's type is skipped, so its members come up next as if they were
            // top-level chunks.
            reader.Skip(sizeof(Tag));
            continue;
        }
        chunk.offset = reader.Position();
        // A payload that runs past the bytes at hand is clipped, while chunk.size keeps the
        // announced size.
        chunk.payload = reader.Slice(chunk.offset, std::min<size_t>(chunk.size, reader.Remaining()));
        handle(chunk, info);
        // Chunks are padded to an even length: size 5 moves on by 6.
        reader.Skip(size_t{chunk.size} + chunk.size % 2);
    }
}

/// An 80-bit extended float, as whole hertz; 0 for what is no rate.
uint32_t ReadExtendedRate(ByteReader& reader) {
    constexpr int kBias = 16383;
    constexpr int kMantissaBits = 63;
    const int signAndExponent = reader.ReadBigEndian<uint16_t>();
    // The mantissa carries its leading 1, hence the extra 63. For 44100 the exponent is 16398 and
    // the mantissa 44100 * 2^48; 16398 - 16383 - 63 = -48 brings back 44100. A set sign bit makes
    // the exponent so large that the result fails the test below.
    const double rate = std::ldexp(reader.ReadBigEndian<uint64_t>(), signAndExponent - kBias - kMantissaBits);
    return rate <= UINT32_MAX ? static_cast<uint32_t>(rate) : 0;
}

void HandleRiffChunk(Chunk& chunk, WaveInfo& info) {
    // The loops follow a 36-byte header, and 8 more bytes precede the start of the first one.
    constexpr size_t kFirstLoopOffset = 44;
    switch (chunk.id) {
    case MakeTag("fmt "): {
        const auto format = chunk.payload.Read<WaveFormatRecord>();
        info.format = format.format;
        info.channels = format.channels;
        info.sampleRate = format.sampleRate;
        info.bytesPerBlock = format.bytesPerFrame;
        break;
    }
    case MakeTag("smpl"): {
        chunk.payload.Skip(kFirstLoopOffset);
        const auto loop = chunk.payload.Read<WaveInfo::Loop>();
        if (loop.end > loop.start) {
            info.loop = loop;
        }
        break;
    }
    case MakeTag("data"):
        info.dataOffset = chunk.offset;
        info.dataSize = chunk.size;
        break;
    }
}

void HandleAiffChunk(Chunk& chunk, WaveInfo& info) {
    constexpr uint32_t kSoundDataPrefix = 8;
    if (chunk.id == MakeTag("COMM")) {
        info.channels = chunk.payload.ReadBigEndian<uint16_t>();
        chunk.payload.Skip(sizeof(uint32_t));
        // Needs the channel count read above: 16 bits and 2 channels make 4 bytes.
        info.bytesPerBlock = chunk.payload.ReadBigEndian<uint16_t>() / 8 * info.channels;
        info.sampleRate = ReadExtendedRate(chunk.payload);
    } else if (chunk.id == MakeTag("SSND") && chunk.size >= kSoundDataPrefix) {
        // The samples lie behind an 8-byte prefix. The size test in the condition keeps the
        // subtraction from wrapping.
        info.dataOffset = chunk.offset + kSoundDataPrefix;
        info.dataSize = chunk.size - kSoundDataPrefix;
    }
}

void HandleTxsfChunk(Chunk& chunk, WaveInfo& info) {
    ByteReader& payload = chunk.payload;
    switch (chunk.id) {
    case MakeTag("sfmt"):
        payload.Skip(sizeof(uint16_t));
        info.channels = payload.ReadBigEndian<uint16_t>();
        info.sampleRate = payload.ReadBigEndian<uint32_t>();
        info.sampleCount = payload.ReadBigEndian<uint32_t>();
        payload.Skip(sizeof(uint32_t));
        info.bytesPerBlock = payload.ReadBigEndian<uint16_t>();
        info.samplesPerBlock = payload.ReadBigEndian<uint16_t>();
        break;
    case MakeTag("loop"):
        info.loop = {.start = payload.ReadBigEndian<uint32_t>(), .end = payload.ReadBigEndian<uint32_t>()};
        break;
    case MakeTag("sdat"):
        info.dataOffset = chunk.offset;
        info.dataSize = chunk.size;
        break;
    }
}

}  // namespace

std::optional<WaveInfo> ReadRiffWave(common::ByteSpan bytes) {
    return ReadChunks(bytes, MakeTag("RIFF"), MakeTag("WAVE"), HandleRiffChunk);
}

std::optional<WaveInfo> ReadAiff(common::ByteSpan bytes) {
    return ReadChunks(bytes, MakeTag("FORM"), MakeTag("AIFF"), HandleAiffChunk);
}

std::optional<WaveInfo> ReadTxsf(common::ByteSpan bytes) {
    return ReadChunks(bytes, MakeTag("TXSF"), kCompressed, HandleTxsfChunk);
}

}  // namespace QO::Sound2
