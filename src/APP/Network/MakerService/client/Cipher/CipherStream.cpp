#include "APP/Network/MakerService/client/Cipher/CipherStream.h"

// The block cipher's own calls: the providers offer Camellia only through contexts that allocate.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/camellia.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "APP/Network/MakerService/engine/Kovra.h"

namespace {

static_assert(sizeof(CAMELLIA_KEY) <= sizeof(camellia_schedule::words));
static_assert(alignof(CAMELLIA_KEY) <= alignof(camellia_schedule));

constexpr int kStreamKeyBits = 128;
constexpr std::int32_t kBlock = kCamelliaBlock;

CAMELLIA_KEY* KeyOf(camellia_schedule* schedule) {
    return std::launder(reinterpret_cast<CAMELLIA_KEY*>(schedule->words));
}

const CAMELLIA_KEY* KeyOf(const camellia_schedule* schedule) {
    return std::launder(reinterpret_cast<const CAMELLIA_KEY*>(schedule->words));
}

bool IsKeySize(int bits) {
    return bits == 128 || bits == 192 || bits == 256;
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    return kovra::Crc32Update(std::span(data, size), crc);
}

/// One block from `block` to the stream's output, which has room for it.
void BlockStep(CipherStream& stream, const std::uint8_t* block) {
    std::uint8_t input[kBlock];
    std::memcpy(input, block, kBlock);  // The output may be the input.
    std::uint8_t result[kBlock];
    if (stream.decrypt == kCipherEncrypt) {
        stream.dataCheck = Crc(input, kBlock, stream.dataCheck);
        for (int i = 0; i < kBlock; ++i) {
            input[i] ^= stream.chain[i];
        }
        Camellia_encrypt(input, result, KeyOf(&stream.schedule));
        std::memcpy(stream.chain, result, kBlock);
    } else {
        Camellia_decrypt(input, result, KeyOf(&stream.schedule));
        for (int i = 0; i < kBlock; ++i) {
            result[i] ^= stream.chain[i];
        }
        std::memcpy(stream.chain, input, kBlock);
        stream.dataCheck = Crc(result, kBlock, stream.dataCheck);
    }
    std::memcpy(stream.output, result, kBlock);
    stream.output += kBlock;
    stream.outputRoom -= kBlock;
    stream.outputCount += kBlock;
}

void TakeInput(CipherStream& stream, std::int32_t count) {
    stream.input += count;
    stream.inputLeft -= count;
}

void Run(CipherStream& stream) {
    if (stream.finished) {
        return;
    }
    if (stream.pending > 0) {
        const std::int32_t count = std::min(kBlock - stream.pending, stream.inputLeft);
        if (count > 0) {
            std::memcpy(stream.partial + stream.pending, stream.input, count);
            stream.pending += count;
            TakeInput(stream, count);
        }
        if (stream.pending == kBlock && stream.outputRoom >= kBlock) {
            BlockStep(stream, stream.partial);
            stream.pending = 0;
        }
    }
    while (stream.pending == 0 && stream.inputLeft >= kBlock && stream.outputRoom >= kBlock) {
        BlockStep(stream, stream.input);
        TakeInput(stream, kBlock);
    }
    if (stream.pending == 0 && stream.inputLeft > 0 && stream.inputLeft < kBlock) {
        std::memcpy(stream.partial, stream.input, stream.inputLeft);
        stream.pending = stream.inputLeft;
        stream.input = nullptr;
        stream.inputLeft = 0;
    }
}

}  // namespace

void camellia_set_key(int bits, const std::uint8_t* key, camellia_schedule* schedule) {
    if (IsKeySize(bits)) {
        Camellia_set_key(key, bits, KeyOf(schedule));
    }
}

// The schedule knows its own key size; the argument is kept for callers that hold keys of several sizes.
void camellia_encrypt_block(int bits, const std::uint8_t* input, const camellia_schedule* schedule,
                            std::uint8_t* output) {
    if (IsKeySize(bits)) {
        Camellia_encrypt(input, output, KeyOf(schedule));
    }
}

void camellia_decrypt_block(int bits, const std::uint8_t* input, const camellia_schedule* schedule,
                            std::uint8_t* output) {
    if (IsKeySize(bits)) {
        Camellia_decrypt(input, output, KeyOf(schedule));
    }
}

std::size_t cipher_stream_size() {
    return sizeof(CipherStream);
}

CipherStream* cipher_stream_create(const char* passPhrase, std::int32_t direction, const std::uint8_t* iv,
                                   void* memory) {
    CipherStream* stream = memory != nullptr ? new (memory) CipherStream() : new (std::nothrow) CipherStream();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->callerStorage = memory != nullptr ? 1 : 0;
    const std::size_t length = std::strlen(passPhrase);
    std::uint8_t digest[EVP_MAX_MD_SIZE] = {};
    unsigned int digestSize = 0;
    EVP_Digest(passPhrase, length, digest, &digestSize, EVP_sha1(), nullptr);
    camellia_set_key(kStreamKeyBits, digest, &stream->schedule);
    OPENSSL_cleanse(digest, sizeof(digest));
    stream->keyCheck = Crc(reinterpret_cast<const std::uint8_t*>(passPhrase), length, 0);
    stream->decrypt = direction == kCipherDecrypt ? kCipherDecrypt : kCipherEncrypt;
    if (iv != nullptr) {
        std::memcpy(stream->chain, iv, kBlock);
    }
    return stream;
}

void cipher_stream_destroy(CipherStream* stream) {
    if (stream == nullptr) {
        return;
    }
    const bool callerStorage = stream->callerStorage != 0;
    OPENSSL_cleanse(&stream->schedule, sizeof(stream->schedule));
    if (callerStorage) {
        stream->~CipherStream();
    } else {
        delete stream;
    }
}

void cipher_stream_feed(CipherStream* stream, const std::uint8_t* input, std::int32_t length) {
    stream->input = input;
    stream->inputLeft = std::max(length, 0);
    Run(*stream);
}

void cipher_stream_drain(CipherStream* stream, std::uint8_t* output, std::int32_t room) {
    stream->output = output;
    stream->outputRoom = output != nullptr ? std::max(room, 0) : 0;
    Run(*stream);
}

void cipher_stream_finish(CipherStream* stream) {
    if (stream->finished) {
        return;
    }
    if (stream->pending > 0) {
        std::memset(stream->partial + stream->pending, 0, kBlock - stream->pending);
        stream->pending = kBlock;
        if (stream->outputRoom >= kBlock) {
            BlockStep(*stream, stream->partial);
            stream->pending = 0;
        }
    }
    stream->finished = 1;
}

std::int32_t cipher_stream_state(const CipherStream* stream) {
    if (stream->finished) {
        return kCipherFinished;
    }
    if (stream->inputLeft == 0 && stream->pending == 0) {
        return kCipherIdle;
    }
    if (stream->outputRoom < kBlock) {
        return kCipherOutputFull;
    }
    if (stream->inputLeft > 0 && stream->pending == 0) {
        return kCipherInputWaiting;
    }
    return kCipherPartial;
}

std::uint32_t cipher_stream_key_check(const CipherStream* stream) {
    return stream->keyCheck;
}

std::uint32_t cipher_stream_data_check(const CipherStream* stream) {
    return stream->dataCheck;
}

std::int32_t cipher_stream_output_count(const CipherStream* stream) {
    return stream->outputCount;
}

void cipher_stream_block_ecb(const CipherStream* stream, const std::uint8_t* input, std::uint8_t* output) {
    if (stream->decrypt == kCipherEncrypt) {
        Camellia_encrypt(input, output, KeyOf(&stream->schedule));
    } else {
        Camellia_decrypt(input, output, KeyOf(&stream->schedule));
    }
}
