// A decoder turns the data of one mixer channel into frames. Decoders are plug-ins, chosen by format tag.
#pragma once

#include <cstddef>

#include "sound/Api/Types.h"
#include "sound/Decoder/Source.h"
#include "sound/Mixer/Frame.h"
#include "sound/Mixer/Registry.h"

namespace kvus {

enum class EndState { Playing, Ended, Looped };

/// What a decoder is opened on.
struct DecoderInput {
    common::ByteSpan descriptor;  ///< Read during the open only, unless it also holds the data.
    common::ByteSpan data;        ///< A whole wave; when empty, the descriptor's own.
    std::span<uint8_t> ring;      ///< For a stream, in place of the data.
};

struct DecoderInfo {
    static constexpr int kEndless = -1;

    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    int loopLimit = 0;  ///< How often the source may wrap to its loop.
};

/// Opened by the channel's owner; from then on it belongs to the mixing thread, but for the feeding of its source.
class Decoder {
public:
    virtual ~Decoder() = default;

    virtual qoSound2Result Open(const DecoderInput& input, DecoderInfo& info) = 0;

    /// Fills the first of `frames` and answers how many; fewer than all at the end, or when a stream has run dry.
    /// A mono sample goes to all eight lanes. `end` is only written when the data ends or wraps.
    virtual size_t Decode(std::span<Frame> frames, EndState& end) = 0;

    Source& GetSource() { return m_source; }

protected:
    Source m_source;
};

/// Room for a decoder inside its channel.
struct alignas(std::max_align_t) WorkArea {
    std::byte bytes[256];
};

struct DecoderRecord {
    Tag tag = 0;
    Decoder* (*create)(WorkArea& area) = nullptr;
};

template <typename T>
Decoder* CreateDecoder(WorkArea& area) {
    static_assert(sizeof(T) <= sizeof(WorkArea) && alignof(T) <= alignof(WorkArea));
    return new (&area) T;
}

inline constexpr float kSampleScale = 1.0f / 32768;

inline bool IsPlayable(uint32_t channels, uint32_t sampleRate) {
    return channels >= 1 && channels <= kFrameChannels && sampleRate > 0;
}

void RegisterPcmDecoders();
void RegisterVagDecoder();
void RegisterCompressedDecoder();

}  // namespace kvus

/// Up to nine. Answers the tag, or 0 when the table is full.
kvus::Tag kvusCoreDecoderRegister(const kvus::DecoderRecord& record);
void kvusCoreDecoderClear();
bool kvusCoreDecoderIsRegistered(kvus::Tag tag);
const kvus::DecoderRecord* kvusCoreDecoderFind(kvus::Tag tag);
