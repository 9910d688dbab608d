/*
 * Mixes the sounding channels into one master block of 256 frames. MixBlock makes a channel decode
 * just enough source frames, resamples them and adds them through the gain matrix to a dry mix
 * and, if it sends, to a send. The send passes through effect bus 0 into the dry mix, and that
 * through output bus 0 into masterBlock. EndBlock must follow: it reports progress by callbacks
 * and frees released channels. The work buffers are shared by the channels and buses, so these
 * steps cannot overlap.
 */
#include "sound/Mixer/Mixer.h"

#include <cstring>
#include <utility>

namespace kvus {
namespace {

/// One source channel of a resampled block.
struct BlockRow {
    const Block& block;
    int row;

    float operator()(int frame) const { return block[frame].lanes[row]; }
};

/// A resampled mono source.
struct MonoRow {
    const MonoBlock& block;

    float operator()(int frame) const { return block[frame]; }
};

/// For a mono source only the first lane of its frames is heard, so eight output frames are worked out at once, in the
/// same way as the pitch effect works out each of them.
KVUS_INNER_LOOP void ResampleMono(MonoBlock& destination, const Frame* source, const PitchParameters& pitch) {
    using Wholes = int __attribute__((vector_size(sizeof(Lanes))));
    constexpr Lanes kOffsets = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int first = 0; first < kBlockFrames; first += kFrameChannels) {
        const Lanes positions = pitch.start + (kOffsets + static_cast<float>(first)) * pitch.step;
        // The conversion cuts off the fraction. With a start of 0.5 and a step of 1.5, lane 2
        // stands at 3.5, so its value lies midway between frames 3 and 4.
        const Wholes wholes = __builtin_convertvector(positions, Wholes);
        const Lanes fractions = positions - __builtin_convertvector(wholes, Lanes);
        Lanes before;
        Lanes after;
#pragma GCC unroll 8
        for (int i = 0; i < kFrameChannels; ++i) {
            before[i] = source[wholes[i]].lanes[0];
            after[i] = source[wholes[i] + 1].lanes[0];
        }
        const Lanes values = before + (after - before) * fractions;
        std::memcpy(&destination[first], &values, sizeof(values));
    }
}

/// Adds one source channel to all speakers of the dry mix, and `sendLevel` times that to the send when there is one,
/// its gains moving in equal steps from `from` to `to`.
template <bool IsSent, typename Samples>
KVUS_INNER_LOOP void SpreadRow(Block& dry, Block& send, float sendLevel, Samples samples, const Frame& from,
                               const Frame& to) {
    constexpr int kStride = 4;
    const Lanes step = (to.lanes - from.lanes) / static_cast<float>(kBlockFrames);
    const Lanes steps[kStride] = {step, step * 2, step * 3, step * 4};
    Lanes gains = from.lanes;
    for (int first = 0; first < kBlockFrames; first += kStride) {
#pragma GCC unroll 4
        for (int i = 0; i < kStride; ++i) {
            // The step is added before use, so the ramp ends exactly where the next block takes
            // over: from 0 to 1, frame 0 gets 1/256 and frame 255 gets 1.
            const Lanes spread = (gains + steps[i]) * samples(first + i);
            dry[first + i].lanes += spread;
            if constexpr (IsSent) {
                send[first + i].lanes += spread * sendLevel;
            }
        }
        gains += steps[kStride - 1];
    }
}

/// Spreads the channel's source over the speakers, straight into the dry mix and the send. `rowOf(row)` gives the
/// samples of a source channel.
template <typename RowOf>
void ApplyMatrix(Channel& channel, RowOf rowOf, Block& dry, Block& send, float sendLevel) {
    const float volume = channel.controls.bus.gain;
    // The matrix and the stored gains have eight rows, so the format may have no more than eight
    // channels.
    for (uint32_t row = 0; row < channel.format.channels; ++row) {
        Frame target;
        for (int speaker = 0; speaker < kFrameChannels; ++speaker) {
            target.lanes[speaker] = volume * channel.controls.matrix[row][speaker];
        }
        Frame& current = channel.progress.gains[row];
        if (sendLevel > 0) {
            SpreadRow<true>(dry, send, sendLevel, rowOf(row), current, target);
        } else {
            SpreadRow<false>(dry, send, 0, rowOf(row), current, target);
        }
        // The next block's ramp starts here, which is how a new volume or matrix cell glides in
        // over one block without a jump.
        current = target;
    }
}

bool HasEffect(const Bus& bus) {
    return std::any_of(bus.slots.begin(), bus.slots.end(),
                       [](const Bus::Slot& slot) { return slot.process != nullptr; });
}

void ReportProgress(Channel& channel) {
    const EndState end = channel.progress.endState;
    const uint32_t frames = channel.progress.framesDecoded;
    channel.controls.onTick(frames, end);
    if (end == EndState::Ended) {
        // Cleared before onEnd runs, so that a callback which starts the channel again is not
        // undone afterwards.
        channel.playing = false;
        channel.wasPlaying = false;
        channel.controls.onEnd(frames, end);
    } else if (end == EndState::Looped) {
        channel.controls.onLoop(frames, end);
    }
}

void Free(Channel& channel) {
    channel.controls.bus.slots = {};
    channel.CloseDecoder();
    channel.playing = false;
    channel.wasPlaying = false;
    channel.releaseRequested = false;
    // Goes last: kvusCoreChannelAlloc may take the channel as soon as this is false.
    channel.inUse = false;
}

}  // namespace

void Channel::CloseDecoder() {
    if (decoder) {
        // The decoder lives in the channel's work area, so it is destroyed in place and no memory
        // is freed.
        std::destroy_at(std::exchange(decoder, nullptr));
    }
}

void BlockTimes::Add(uint32_t microseconds) {
    constexpr uint32_t kWindow = 46;
    last = microseconds;
    m_uiTotal += microseconds;
    m_uiPeak = std::max(m_uiPeak, microseconds);
    if (++m_uiCount == kWindow) {
        // Taking the sums also zeroes them for the next window, so `average` and `peak` describe
        // the last full window of 46 blocks, about 245 ms.
        average = std::exchange(m_uiTotal, 0) / std::exchange(m_uiCount, 0);
        peak = std::exchange(m_uiPeak, 0);
    }
}

Mixer::~Mixer() {
    for (Channel& channel : channels) {
        channel.CloseDecoder();
    }
}

void Mixer::MixBlock() {
    m_dry = {};
    m_send = {};
    m_niSendBus = kNoSendBus;
    for (Channel& channel : channels) {
        // One reading of `playing` decides both whether the channel is mixed and what wasPlaying
        // becomes. After a stop, wasPlaying is still true for one pass, which gives the last
        // block.
        if (const bool playing = channel.playing; playing || channel.wasPlaying) {
            channel.wasPlaying = playing;
            MixChannel(channel);
        }
    }

    // Without an effect, the sends would only double the dry sound.
    RunBus(fxBuses[0], HasEffect(fxBuses[0]) ? float{fxBuses[0].gain} : 0, m_send, m_dry);
    masterBlock = {};
    RunBus(outputBuses[0], outputBuses[0].gain, m_dry, masterBlock);
}

/// Only the channels of one send bus are heard in the effect bus: the first, in channel order, that a channel sends to.
void Mixer::MixChannel(Channel& channel) {
    Resample(channel);
    const float level = channel.controls.sendLevel;
    const int bus = channel.controls.sendBus;
    const bool isSent = level > 0 && (m_niSendBus == kNoSendBus || m_niSendBus == bus);
    m_niSendBus = isSent ? bus : m_niSendBus;
    if (IsMono(channel)) {
        ApplyMatrix(
            channel, [this](int) { return MonoRow{m_mono}; }, m_dry, m_send, isSent ? level : 0);
    } else {
        ApplyMatrix(
            channel,
            [this](int row) {
                return BlockRow{Current(), row};
            },
            m_dry, m_send, isSent ? level : 0);
    }
}

/// Positions are kept in whole 1/48000 of a source frame, so that no error adds up from block to block.
void Mixer::Resample(Channel& channel) {
    Channel::Progress& progress = channel.progress;
    const auto step = static_cast<uint32_t>(channel.format.sampleRate * channel.controls.pitch);
    const uint32_t afterBlock = step * kBlockFrames + progress.fraction;
    const uint32_t atLastFrame = afterBlock - step;
    const uint32_t nextFraction = afterBlock % kOutputRate;
    // Counts the frames, from the next block's first position on, that this block has to decode
    // already: 0, 1 or 2. The last output frame also needs the source frame after it, unless it
    // falls exactly on one. At 44100 Hz and pitch 1, from fraction 0, afterBlock is 11289600, or
    // 235 frames and a fraction of 9600; the carry is 1 + 1 - 0 = 2, so 237 frames are decoded now
    // and 235 in the next block. At 48000 Hz the carry is 0.
    const int nextCarry = 1 + (nextFraction != 0) - (atLastFrame % kOutputRate == 0);

    Decode(channel, std::max(static_cast<int>(afterBlock / kOutputRate) - progress.carry + nextCarry, 0));

    PitchParameters pitch{.step = static_cast<float>(step) / kOutputRate,
                          .start = static_cast<float>(progress.fraction) / kOutputRate};
    const Frame* source = &m_decoded[kHistoryFrames - progress.carry];
    if (IsMono(channel)) {
        ResampleMono(m_mono, source, pitch);
    } else {
        m_resample(Current().data(), source, kBlockFrames, &pitch);
    }
    progress.fraction = nextFraction;
    progress.carry = nextCarry;
}

void Mixer::Decode(Channel& channel, int frameCount) {
    Channel::Progress& progress = channel.progress;
    const std::span<Frame> fresh = std::span(m_decoded).subspan(kHistoryFrames, frameCount + kHistoryFrames);

    EndState end = EndState::Playing;
    const size_t produced = channel.decoder->Decode(fresh.first(frameCount), end);
    // Silences what the decoder did not deliver and the two frames behind the request, which
    // interpolation may touch.
    std::fill(fresh.begin() + produced, fresh.end(), Frame{});
    if (produced == 0) {
        std::fill_n(m_decoded.begin(), kHistoryFrames, Frame{});
    } else {
        std::copy_n(progress.history.begin(), kHistoryFrames, m_decoded.begin());
        // Must follow the copy above: with a frameCount of 1, the last two frames are the newer
        // history frame and the new one.
        std::copy_n(m_decoded.begin() + frameCount, kHistoryFrames, progress.history.begin());
        progress.framesDecoded += produced;
        progress.blocksMixed += 1;
    }

    // With a loopLimit of 2, the first two loops are reported as loops and the third becomes the
    // end.
    if (end == EndState::Looped && channel.format.loopLimit != DecoderInfo::kEndless &&
        ++progress.loopCount > channel.format.loopLimit) {
        end = EndState::Ended;
    }
    progress.endState = end;
}

void Mixer::RunBus(const Bus& bus, float gain, const Block& input, Block& output) {
    // The gain comes ahead of the effects, so a bus turned down to 0 still lets a reverb ring out.
    Scale(Current(), input, gain);
    for (const Bus::Slot& slot : bus.slots) {
        if (const EffectProcess process = slot.process) {
            // Effects cannot work in place, so each writes to the other buffer, and the swap makes
            // its result the next slot's input. The outcome ends up in Current() however many
            // slots are filled.
            process(Other().data(), Current().data(), kBlockFrames, slot.state);
            Swap();
        }
    }
    Add(output, Current());
}

void Mixer::Scale(Block& destination, const Block& source, float gain) {
    VolumeParameters flat;
    flat.start.lanes += gain;
    flat.end = flat.start;
    m_scale(destination.data(), source.data(), kBlockFrames, &flat);
}

void Mixer::Add(Block& destination, const Block& source) {
    m_mix(destination.data(), source.data(), kBlockFrames, nullptr);
}

void Mixer::EndBlock() {
    for (Channel& channel : channels) {
        if (channel.playing && channel.wasPlaying) {
            ReportProgress(channel);
        }
    }
    // A second pass, so that a release made in a callback above, even for an earlier channel, is
    // carried out in this block.
    for (Channel& channel : channels) {
        if (channel.releaseRequested) {
            Free(channel);
        }
    }
    onBlock(uint32_t{blockCount});
    blockCount += 1;
}

}  // namespace kvus
