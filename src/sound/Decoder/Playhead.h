// Where a decoder stands in its sound, in samples, and what happens when it gets to the end.
#pragma once

#include "sound/Decoder/Decoder.h"

namespace kvus {

struct Playhead {
    static constexpr uint64_t kUnknownEnd = UINT64_MAX;  ///< A stream without a loop ends with its last feed.

    uint64_t position = 0;
    uint64_t end = kUnknownEnd;
    std::optional<uint64_t> loopStart;  ///< Below `end`.

    uint64_t Remaining() const { return end - position; }
    int LoopLimit() const { return loopStart ? DecoderInfo::kEndless : 0; }

    EndState Advance(uint64_t samples) {
        position += samples;
        if (position < end) {
            return EndState::Playing;
        }
        if (!loopStart) {
            return EndState::Ended;
        }
        position = *loopStart;
        return EndState::Looped;
    }
};

/// The decoding loop that all formats share. `Format` has Fill, which gives some of the frames asked for, or none when
/// it has no data; OnLoop; and IsOutOfData, which says whether more can come.
template <typename Format>
size_t DecodeWith(Format& format, Playhead& playhead, std::span<Frame> frames, EndState& end) {
    size_t produced = 0;
    while (produced < frames.size()) {
        const size_t wanted = std::min<uint64_t>(frames.size() - produced, playhead.Remaining());
        const size_t filled = wanted == 0 ? 0 : format.Fill(frames.subspan(produced, wanted));
        produced += filled;
        const EndState reached = playhead.Advance(filled);
        if (reached == EndState::Looped) {
            end = EndState::Looped;
            format.OnLoop();
        } else if (reached == EndState::Ended || format.IsOutOfData()) {
            end = EndState::Ended;
            break;
        } else if (filled == 0) {
            break;
        }
    }
    return produced;
}

}  // namespace kvus
