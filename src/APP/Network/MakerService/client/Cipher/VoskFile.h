// Encrypted containers over a cipher stream: VOSK files (a 32-byte encrypted header, then the body) and sealed
// buffers (a 16-byte encrypted header, then the same body). A wrong pass phrase is found by the header's key check
// before anything is decrypted; a damaged body only by the data check.
//
// VOSK file, little-endian, after decrypting each header block on its own:
//   0 "VOSK", 4 version 0x0100, 6 0x01, 7 zeros, 16 plaintext length, 20 data check, 24 key check, 28 body length,
//   32 the body: the plaintext, zero-padded to whole blocks, in CBC mode with the fixed IV.
#pragma once

#include <cstdint>
#include <cstdio>

#include "APP/Network/MakerService/client/Cipher/CipherStream.h"

/// The IV of every file and buffer, its sixteen letters without the terminator: part of the format, not a secret.
inline constexpr char kVoskIvText[] = "qortimelvaskudre";
inline const std::uint8_t* const kVoskIv = reinterpret_cast<const std::uint8_t*>(kVoskIvText);
inline constexpr std::uint16_t kVoskVersion = 0x0100;
inline constexpr std::int32_t kVoskHeaderSize = 32;

struct VoskWriter {
    CipherStream stream;
    std::FILE* file = nullptr;
    std::uint32_t plainCount = 0;  ///< Bytes accepted.
    std::int32_t failed = 0;       ///< A write to the file went wrong.
    std::int32_t callerStorage = 0;
};

struct VoskReader {
    CipherStream stream;
    std::FILE* file = nullptr;
    std::uint16_t version = 0;
    std::uint8_t kind = 0;  ///< The byte at offset 6.
    std::uint32_t plainLength = 0;
    std::uint32_t dataCheck = 0;
    std::uint32_t keyCheck = 0;
    std::uint32_t bodyLength = 0;
    std::uint8_t plain[1024] = {};
    std::int32_t plainSize = 0;  ///< Bytes in `plain`.
    std::int32_t plainPosition = 0;
    std::int32_t atEnd = 0;
    std::uint32_t delivered = 0;
    std::int32_t callerStorage = 0;
};

std::size_t vosk_writer_size();
std::size_t vosk_reader_size();

/// Null when the file cannot be created. `memory` is null, or vosk_writer_size() bytes.
VoskWriter* vosk_writer_open(const char* path, const char* passPhrase, void* memory);
/// The length, or 0 when it is negative or the file refused a write.
std::int32_t vosk_writer_write(VoskWriter* writer, const void* data, std::int32_t length);
/// Writes the last block and the header. Bytes written by it, or 0 when any write of the file failed, in which case
/// the file does not open.
std::int32_t vosk_writer_close(VoskWriter* writer);

/// Null when the file does not open, is short, or fails a header check (pass phrase, version, magic).
VoskReader* vosk_reader_open(const char* path, const char* passPhrase, void* memory);
/// Bytes copied; 0 at the end of the plaintext.
std::int32_t vosk_reader_read(VoskReader* reader, void* buffer, std::int32_t length);
/// 1 when what has been read matches the header's data check. Meaningful once the whole body has been read.
std::int32_t vosk_reader_verify(const VoskReader* reader);
void vosk_reader_close(VoskReader* reader);

/// 0 done, 1 failed (also when a write failed).
std::int32_t vosk_encrypt_file(const char* plainPath, const char* voskPath, const char* passPhrase);
/// 0 done and checked; 1 failed. The output is created only once the pass phrase has proved right; a damaged body
/// still leaves what it decrypted to.
std::int32_t vosk_decrypt_file(const char* voskPath, const char* plainPath, const char* passPhrase);

enum : std::int32_t {
    kSealOk = 0,
    kSealNoRoom = 1,
    kSealBadLength = 2,
    kSealWrongPassPhrase = 3,
    kSealDamaged = 4,
};

/// Needs the length rounded up to whole blocks, plus 16. `sealedLength` may be null.
std::int32_t seal_buffer(const void* data, std::int32_t length, void* output, std::int32_t capacity,
                         std::int32_t* sealedLength, const char* passPhrase);
/// `plainLength` may be null.
std::int32_t unseal_buffer(const void* sealed, std::int32_t length, void* output, std::int32_t capacity,
                           std::int32_t* plainLength, const char* passPhrase);
