// Encrypts and decrypts byte streams with Camellia-128 in CBC mode, under a key made from a pass phrase, and keeps a
// CRC-32 of the plaintext as it goes. The base of the VOSK files and sealed buffers (VoskFile.h). No state of its own
// beyond the objects, no logging, no locks: one object belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

/// The expanded key of one block-cipher key.
struct camellia_schedule {
    alignas(16) std::uint8_t words[280] = {};
};

inline constexpr int kCamelliaBlock = 16;

/// 128, 192 or 256 bits; any other size leaves the schedule as it is.
void camellia_set_key(int bits, const std::uint8_t* key, camellia_schedule* schedule);
void camellia_encrypt_block(int bits, const std::uint8_t* input, const camellia_schedule* schedule,
                            std::uint8_t* output);
void camellia_decrypt_block(int bits, const std::uint8_t* input, const camellia_schedule* schedule,
                            std::uint8_t* output);

enum : std::int32_t {
    kCipherEncrypt = 0,
    kCipherDecrypt = 1,
};

/// What a stream waits for (cipher_stream_state).
enum : std::int32_t {
    kCipherIdle = 0,        ///< No input left, no partial block.
    kCipherOutputFull = 1,  ///< Less than a block of output room.
    kCipherPartial = 2,     ///< A partial block waits for input or room.
    kCipherFinished = 5,
    kCipherInputWaiting = 6,  ///< Input is left and no partial block.
};

/// One direction under one pass phrase. Create, feed and drain, finish, read the counters, destroy.
struct CipherStream {
    std::uint8_t chain[16] = {};    ///< The CBC chaining value; starts as the IV.
    std::uint8_t partial[16] = {};  ///< Collected between calls.
    std::int32_t pending = 0;       ///< Bytes in `partial`, 0 to 16.
    camellia_schedule schedule;
    std::int32_t decrypt = kCipherEncrypt;
    std::uint32_t keyCheck = 0;    ///< CRC-32 of the pass phrase; 0 for an empty one.
    std::uint32_t dataCheck = 0;   ///< CRC-32 of every plaintext block so far, padding included.
    std::int32_t outputCount = 0;  ///< Bytes produced; a multiple of 16.
    const std::uint8_t* input = nullptr;
    std::int32_t inputLeft = 0;
    std::uint8_t* output = nullptr;
    std::int32_t outputRoom = 0;
    std::int32_t finished = 0;
    std::int32_t callerStorage = 0;  ///< Destroy frees nothing.
};

/// Bytes of caller memory that a stream needs; aligned as for any object.
std::size_t cipher_stream_size();
/// `iv` is 16 bytes, or null for zeros. `memory` is null, or cipher_stream_size() bytes. Null when out of memory.
CipherStream* cipher_stream_create(const char* passPhrase, std::int32_t direction, const std::uint8_t* iv,
                                   void* memory);
void cipher_stream_destroy(CipherStream* stream);
/// The input stays referenced while 16 bytes or more of it wait for room.
void cipher_stream_feed(CipherStream* stream, const std::uint8_t* input, std::int32_t length);
/// `output` may be null with a room of 0, which only parks leftover input.
void cipher_stream_drain(CipherStream* stream, std::uint8_t* output, std::int32_t room);
/// Pads a partial block with zeros and writes it where there is room.
void cipher_stream_finish(CipherStream* stream);
std::int32_t cipher_stream_state(const CipherStream* stream);
std::uint32_t cipher_stream_key_check(const CipherStream* stream);
std::uint32_t cipher_stream_data_check(const CipherStream* stream);
std::int32_t cipher_stream_output_count(const CipherStream* stream);
/// One block in the stream's direction: no chaining, no check, no counter.
void cipher_stream_block_ecb(const CipherStream* stream, const std::uint8_t* input, std::uint8_t* output);
