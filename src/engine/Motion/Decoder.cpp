/*
 * Reads sampled motion through whichever of two stateless decoders an atomic pointer currently
 * selects. Both are static objects, so a reference from GetDecoder stays valid after a switch but
 * keeps naming the decoder it was taken from.
 */
#include "engine/Motion/Decoder.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/Core/Print.h"

namespace QO::Motion {

namespace {

// Positions in 16-bit words from the start of a block.
enum BlockWord { kFrameCount, kGroupCount, kFirstSample };
constexpr int kChannelsPerGroup = 3;

std::int16_t Word(const void* block, std::ptrdiff_t index) {
    std::int16_t word = 0;
    // Copying lets a block start at any address, even an odd one.
    std::memcpy(&word, static_cast<const char*>(block) + index * sizeof(word), sizeof(word));
    return word;
}

unsigned LowAddressBits(const void* block) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(block));
}

const Decoder g_baseDecoder;
const Int16Decoder g_int16Decoder;
// Starts at the 16-bit decoder, so decoding works before the first InitDecoder.
std::atomic<const Decoder*> g_pDecoder = &g_int16Decoder;

}  // namespace

int Decoder::DecodeNbAtom(const void* block) const {
    qoPrint("QO::Motion::Decoder::DecodeNbAtom( 0x%08x )\n", LowAddressBits(block));
    return 0;
}

int Decoder::DecodeNbFrame(const void* block) const {
    qoPrint("QO::Motion::Decoder::DecodeNbFrame( 0x%08x )\n", LowAddressBits(block));
    return 0;
}

// Leaves the output untouched, so the caller's old values remain.
void Decoder::DecodeSample(float*, const void*, int, int) const {}

void Decoder::DecodeFrame(float*, const void*, int, int) const {}

int Int16Decoder::DecodeNbAtom(const void* block) const {
    return kChannelsPerGroup * Word(block, kGroupCount);
}

int Int16Decoder::DecodeNbFrame(const void* block) const {
    return Word(block, kFrameCount);
}

// With 2 groups there are 6 channels, so channel 1 of frame 3 is word 2 + 3 * 6 + 1 = 21. The
// frame is widened first because large counts can multiply beyond an int.
void Int16Decoder::DecodeSample(float* out, const void* block, int frame, int channel) const {
    *out = Word(block, kFirstSample + std::ptrdiff_t{frame} * DecodeNbAtom(block) + channel);
}

void Int16Decoder::DecodeFrame(float* out, const void* block, int frame, int count) const {
    for (int channel = 0; channel < count; ++channel) {
        DecodeSample(&out[channel], block, frame, channel);
    }
}

const Decoder& GetDecoder() {
    return *g_pDecoder;
}

void InitDecoder() {
    g_pDecoder = &g_int16Decoder;
}

void TermDecoder() {
    g_pDecoder = &g_baseDecoder;
}

}  // namespace QO::Motion
