#include "APP/Network/MakerService/client/Cipher/VoskFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace {

constexpr std::int32_t kBlock = kCamelliaBlock;
constexpr std::int32_t kScratchSize = 1024;
constexpr std::int32_t kFilePiece = 4096;
constexpr char kMagic[] = "VOSK";
constexpr std::uint8_t kKind = 0x01;

constexpr std::int64_t RoundUp(std::int64_t length) {
    return (length + kBlock - 1) / kBlock * kBlock;
}

/// The second header block of a file, and the whole header of a sealed buffer.
struct SizesBlock {
    std::uint32_t plainLength = 0;
    std::uint32_t dataCheck = 0;
    std::uint32_t keyCheck = 0;
    std::uint32_t bodyLength = 0;
};

void WriteSizes(const SizesBlock& sizes, std::uint8_t* block) {
    common::ByteWriter writer;
    writer.Write(sizes.plainLength);
    writer.Write(sizes.dataCheck);
    writer.Write(sizes.keyCheck);
    writer.Write(sizes.bodyLength);
    std::memcpy(block, writer.View().data(), kBlock);
}

SizesBlock ReadSizes(const std::uint8_t* block) {
    common::ByteReader reader(block, kBlock);
    SizesBlock sizes;
    sizes.plainLength = reader.Read<std::uint32_t>();
    sizes.dataCheck = reader.Read<std::uint32_t>();
    sizes.keyCheck = reader.Read<std::uint32_t>();
    sizes.bodyLength = reader.Read<std::uint32_t>();
    return sizes;
}

bool WriteAll(std::FILE* file, const void* data, std::size_t size) {
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

template <typename T>
T* Place(void* memory) {
    T* object = memory != nullptr ? new (memory) T() : new (std::nothrow) T();
    if (object != nullptr) {
        object->callerStorage = memory != nullptr ? 1 : 0;
    }
    return object;
}

template <typename T>
void Release(T* object) {
    if (object->callerStorage) {
        object->~T();
    } else {
        delete object;
    }
}

/// Writes what the stream has produced into `scratch` since `before`.
bool FlushScratch(VoskWriter& writer, const std::uint8_t* scratch, std::int32_t before) {
    const std::int32_t produced = cipher_stream_output_count(&writer.stream) - before;
    return WriteAll(writer.file, scratch, static_cast<std::size_t>(produced));
}

/// Decrypts the next piece of the body into the reader's plaintext buffer.
void FillPlain(VoskReader& reader) {
    std::uint8_t body[kScratchSize];
    const std::size_t count = std::fread(body, 1, sizeof(body), reader.file);
    if (count < sizeof(body)) {
        reader.atEnd = 1;
    }
    const std::int32_t before = cipher_stream_output_count(&reader.stream);
    cipher_stream_feed(&reader.stream, body, static_cast<std::int32_t>(count));
    cipher_stream_drain(&reader.stream, reader.plain, sizeof(reader.plain));
    // A damaged body of no whole blocks leaves its tail parked, never referenced.
    cipher_stream_drain(&reader.stream, nullptr, 0);
    reader.plainSize = cipher_stream_output_count(&reader.stream) - before;
    reader.plainPosition = 0;
}

}  // namespace

std::size_t vosk_writer_size() {
    return sizeof(VoskWriter);
}

std::size_t vosk_reader_size() {
    return sizeof(VoskReader);
}

VoskWriter* vosk_writer_open(const char* path, const char* passPhrase, void* memory) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return nullptr;
    }
    VoskWriter* writer = Place<VoskWriter>(memory);
    if (writer == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    writer->file = file;
    const std::uint8_t placeholder[kVoskHeaderSize] = {};
    writer->failed = WriteAll(file, placeholder, sizeof(placeholder)) ? 0 : 1;
    cipher_stream_create(passPhrase, kCipherEncrypt, kVoskIv, &writer->stream);
    return writer;
}

std::int32_t vosk_writer_write(VoskWriter* writer, const void* data, std::int32_t length) {
    if (length < 0) {
        return 0;
    }
    cipher_stream_feed(&writer->stream, static_cast<const std::uint8_t*>(data), length);
    std::uint8_t scratch[kScratchSize];
    bool written = true;
    for (;;) {
        const std::int32_t before = cipher_stream_output_count(&writer->stream);
        cipher_stream_drain(&writer->stream, scratch, sizeof(scratch));
        written = FlushScratch(*writer, scratch, before) && written;
        const bool produced = cipher_stream_output_count(&writer->stream) != before;
        if (!produced || cipher_stream_state(&writer->stream) != kCipherOutputFull) {
            break;
        }
    }
    cipher_stream_drain(&writer->stream, nullptr, 0);
    writer->plainCount += static_cast<std::uint32_t>(length);
    if (!written) {
        writer->failed = 1;
        return 0;
    }
    return length;
}

std::int32_t vosk_writer_close(VoskWriter* writer) {
    std::uint8_t last[kBlock];
    const std::int32_t before = cipher_stream_output_count(&writer->stream);
    cipher_stream_drain(&writer->stream, last, sizeof(last));
    cipher_stream_finish(&writer->stream);
    const std::int32_t lastSize = cipher_stream_output_count(&writer->stream) - before;
    bool written = writer->failed == 0 && FlushScratch(*writer, last, before);

    std::uint8_t plainHeader[kVoskHeaderSize] = {};
    std::memcpy(plainHeader, kMagic, 4);
    plainHeader[4] = kVoskVersion & 0xFF;
    plainHeader[5] = kVoskVersion >> 8;
    plainHeader[6] = kKind;
    WriteSizes({.plainLength = writer->plainCount,
                .dataCheck = cipher_stream_data_check(&writer->stream),
                .keyCheck = cipher_stream_key_check(&writer->stream),
                .bodyLength = static_cast<std::uint32_t>(cipher_stream_output_count(&writer->stream))},
               plainHeader + kBlock);
    std::uint8_t header[kVoskHeaderSize];
    cipher_stream_block_ecb(&writer->stream, plainHeader, header);
    cipher_stream_block_ecb(&writer->stream, plainHeader + kBlock, header + kBlock);
    // A file whose body did not go out whole keeps its zero header, which no reader opens.
    if (written) {
        written = std::fseek(writer->file, 0, SEEK_SET) == 0 && WriteAll(writer->file, header, sizeof(header));
    }
    written = std::fclose(writer->file) == 0 && written;
    cipher_stream_destroy(&writer->stream);
    Release(writer);
    return written ? lastSize + kVoskHeaderSize : 0;
}

VoskReader* vosk_reader_open(const char* path, const char* passPhrase, void* memory) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    std::uint8_t header[kVoskHeaderSize];
    if (std::fread(header, 1, sizeof(header), file) != sizeof(header)) {
        std::fclose(file);
        return nullptr;
    }
    VoskReader* reader = Place<VoskReader>(memory);
    if (reader == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    reader->file = file;
    cipher_stream_create(passPhrase, kCipherDecrypt, kVoskIv, &reader->stream);
    std::uint8_t plainHeader[kVoskHeaderSize];
    cipher_stream_block_ecb(&reader->stream, header, plainHeader);
    cipher_stream_block_ecb(&reader->stream, header + kBlock, plainHeader + kBlock);
    reader->version = static_cast<std::uint16_t>(plainHeader[4] | plainHeader[5] << 8);
    reader->kind = plainHeader[6];
    const SizesBlock sizes = ReadSizes(plainHeader + kBlock);
    reader->plainLength = sizes.plainLength;
    reader->dataCheck = sizes.dataCheck;
    reader->keyCheck = sizes.keyCheck;
    reader->bodyLength = sizes.bodyLength;
    if (reader->keyCheck != cipher_stream_key_check(&reader->stream) || reader->version != kVoskVersion ||
        std::memcmp(plainHeader, kMagic, 4) != 0) {
        vosk_reader_close(reader);
        return nullptr;
    }
    return reader;
}

std::int32_t vosk_reader_read(VoskReader* reader, void* buffer, std::int32_t length) {
    auto* destination = static_cast<std::uint8_t*>(buffer);
    std::int32_t copied = 0;
    while (copied < length && reader->delivered < reader->plainLength) {
        if (reader->plainPosition == reader->plainSize) {
            if (reader->atEnd) {
                break;
            }
            FillPlain(*reader);
            continue;
        }
        const std::int64_t count = std::min<std::int64_t>(
            {length - copied, reader->plainSize - reader->plainPosition, reader->plainLength - reader->delivered});
        std::memcpy(destination + copied, reader->plain + reader->plainPosition, static_cast<std::size_t>(count));
        copied += static_cast<std::int32_t>(count);
        reader->plainPosition += static_cast<std::int32_t>(count);
        reader->delivered += static_cast<std::uint32_t>(count);
    }
    return copied;
}

std::int32_t vosk_reader_verify(const VoskReader* reader) {
    return cipher_stream_data_check(&reader->stream) == reader->dataCheck ? 1 : 0;
}

void vosk_reader_close(VoskReader* reader) {
    if (reader == nullptr) {
        return;
    }
    std::fclose(reader->file);
    cipher_stream_destroy(&reader->stream);
    Release(reader);
}

std::int32_t vosk_encrypt_file(const char* plainPath, const char* voskPath, const char* passPhrase) {
    std::FILE* input = std::fopen(plainPath, "rb");
    if (input == nullptr) {
        return 1;
    }
    VoskWriter* writer = vosk_writer_open(voskPath, passPhrase, nullptr);
    if (writer == nullptr) {
        std::fclose(input);
        return 1;
    }
    bool good = true;
    std::uint8_t piece[kFilePiece];
    std::size_t count = 0;
    do {
        count = std::fread(piece, 1, sizeof(piece), input);
        good = vosk_writer_write(writer, piece, static_cast<std::int32_t>(count)) == static_cast<std::int32_t>(count) &&
               good;
    } while (count == sizeof(piece));
    good = std::ferror(input) == 0 && good;
    good = vosk_writer_close(writer) != 0 && good;
    std::fclose(input);
    return good ? 0 : 1;
}

std::int32_t vosk_decrypt_file(const char* voskPath, const char* plainPath, const char* passPhrase) {
    VoskReader* reader = vosk_reader_open(voskPath, passPhrase, nullptr);
    if (reader == nullptr) {
        return 1;
    }
    std::FILE* output = std::fopen(plainPath, "wb");
    if (output == nullptr) {
        vosk_reader_close(reader);
        return 1;
    }
    bool good = true;
    std::uint8_t piece[kFilePiece];
    for (std::int32_t count = 0; (count = vosk_reader_read(reader, piece, sizeof(piece))) > 0;) {
        good = WriteAll(output, piece, static_cast<std::size_t>(count)) && good;
    }
    good = reader->delivered == reader->plainLength && vosk_reader_verify(reader) == 1 && good;
    good = std::fclose(output) == 0 && good;
    vosk_reader_close(reader);
    return good ? 0 : 1;
}

std::int32_t seal_buffer(const void* data, std::int32_t length, void* output, std::int32_t capacity,
                         std::int32_t* sealedLength, const char* passPhrase) {
    if (length < 0) {
        return kSealBadLength;
    }
    const std::int64_t needed = RoundUp(length) + kBlock;
    if (capacity < needed) {
        return kSealNoRoom;
    }
    auto* out = static_cast<std::uint8_t*>(output);
    CipherStream stream;
    cipher_stream_create(passPhrase, kCipherEncrypt, kVoskIv, &stream);
    cipher_stream_feed(&stream, static_cast<const std::uint8_t*>(data), length);
    cipher_stream_drain(&stream, out + kBlock, capacity - kBlock);
    cipher_stream_finish(&stream);
    std::uint8_t header[kBlock];
    WriteSizes({.plainLength = static_cast<std::uint32_t>(length),
                .dataCheck = cipher_stream_data_check(&stream),
                .keyCheck = cipher_stream_key_check(&stream),
                .bodyLength = static_cast<std::uint32_t>(cipher_stream_output_count(&stream))},
               header);
    cipher_stream_block_ecb(&stream, header, out);
    cipher_stream_destroy(&stream);
    if (sealedLength != nullptr) {
        *sealedLength = static_cast<std::int32_t>(needed);
    }
    return kSealOk;
}

std::int32_t unseal_buffer(const void* sealed, std::int32_t length, void* output, std::int32_t capacity,
                           std::int32_t* plainLength, const char* passPhrase) {
    if (length < 2 * kBlock) {
        return kSealBadLength;
    }
    const auto* in = static_cast<const std::uint8_t*>(sealed);
    auto* out = static_cast<std::uint8_t*>(output);
    CipherStream stream;
    cipher_stream_create(passPhrase, kCipherDecrypt, kVoskIv, &stream);
    std::uint8_t header[kBlock];
    cipher_stream_block_ecb(&stream, in, header);
    const SizesBlock sizes = ReadSizes(header);
    std::int32_t result = kSealOk;
    if (sizes.keyCheck != cipher_stream_key_check(&stream)) {
        result = kSealWrongPassPhrase;
    } else if (sizes.plainLength > static_cast<std::uint32_t>(std::max(capacity, 0))) {
        result = kSealNoRoom;
    } else if (length != RoundUp(sizes.plainLength) + kBlock) {
        result = kSealBadLength;
    } else {
        const std::int32_t whole = static_cast<std::int32_t>(sizes.plainLength) / kBlock * kBlock;
        cipher_stream_feed(&stream, in + kBlock, whole);
        cipher_stream_drain(&stream, out, whole);
        if (const std::int32_t rest = static_cast<std::int32_t>(sizes.plainLength) - whole; rest > 0) {
            std::uint8_t last[kBlock];
            cipher_stream_feed(&stream, in + kBlock + whole, kBlock);
            cipher_stream_drain(&stream, last, kBlock);
            std::memcpy(out + whole, last, static_cast<std::size_t>(rest));
        }
        if (cipher_stream_data_check(&stream) != sizes.dataCheck) {
            result = kSealDamaged;
        } else if (plainLength != nullptr) {
            *plainLength = static_cast<std::int32_t>(sizes.plainLength);
        }
    }
    cipher_stream_destroy(&stream);
    return result;
}
