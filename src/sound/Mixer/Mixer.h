// The mixer's state, and the two steps that the mixing thread runs for every block.
#pragma once

#include <atomic>

#include "sound/Mixer/Effects.h"
#include "sound/Mixer/kvusCore.h"

namespace kvus {

using QO::Sound2::Shared;

inline constexpr int kMaxSourceFrames = 1024;  ///< In one block: four times the output rate.

using MonoBlock = std::array<float, kBlockFrames>;

/// A function and its user value. The function is written last and read first.
template <typename Callback>
class SharedCallback {
public:
    void Set(Callback callback) {
        m_user = callback.user;
        m_function = callback.function;
    }
    Callback Get() const { return {m_function, m_user}; }

    template <typename... Arguments>
    void operator()(Arguments... arguments) const {
        if (const Callback callback = Get(); callback.function) {
            callback.function(callback.user, arguments...);
        }
    }

private:
    Shared<decltype(Callback::function)> m_function;
    Shared<void*> m_user;
};

struct Bus {
    struct Slot {
        Shared<void*> state;
        Shared<EffectProcess> process;  ///< Null: empty.
    };

    Shared<int> outputBus;
    Shared<float> gain = 1.0f;
    std::array<Slot, kEffectSlotCount> slots;
};

struct Channel {
    /// What the owner sets. Allocation resets it.
    struct Controls {
        Bus bus = {.gain = 0.0f};  ///< Its gain is the channel's volume.
        Shared<int> sendBus;
        Shared<float> sendLevel;
        Shared<float> pitch = 1.0f;
        Shared<int> pauseCount;
        std::array<std::array<Shared<float>, kFrameChannels>, kFrameChannels> matrix;  ///< [source][speaker]
        SharedCallback<ChannelCallback> onTick, onEnd, onLoop;
    };

    /// What the mixing thread carries from block to block. Allocation resets it.
    struct Progress {
        std::array<Frame, 2> history;             ///< The last two source frames.
        std::array<Frame, kFrameChannels> gains;  ///< The matrix, with the volume, as the last block left it.
        uint32_t fraction = 0;                    ///< Position inside a source frame, in 1/48000.
        int carry = 0;                            ///< History frames that the next block starts with.
        int loopCount = 0;
        Shared<EndState> endState;
        Shared<uint32_t> framesDecoded;
        Shared<uint32_t> blocksMixed;
    };

    Shared<bool> inUse;
    Shared<bool> releaseRequested;
    Shared<uint32_t> serial;
    Shared<bool> playing;
    Shared<bool> wasPlaying;  ///< When the last block was mixed. A stopped channel sounds for one more block.
    Controls controls;
    Progress progress;

    // Written by the open, before the channel plays.
    DecoderInfo format = {.sampleRate = kOutputRate};
    Decoder* decoder = nullptr;  ///< In the work area.
    WorkArea workArea;

    void CloseDecoder();
};

/// Microseconds of work for each block, averaged over windows of about a quarter of a second.
class BlockTimes {
public:
    void Add(uint32_t microseconds);

    Shared<uint32_t> last, average, peak;

private:
    uint32_t m_uiCount = 0;
    uint32_t m_uiTotal = 0;
    uint32_t m_uiPeak = 0;
};

class Mixer {
public:
    ~Mixer();

    void MixBlock();  ///< Into masterBlock.
    void EndBlock();  ///< Callbacks, and the freeing of released channels.

    std::array<Channel, kChannelCount> channels;
    std::array<Bus, kOutputBusCount> outputBuses;
    std::array<Bus, kFxBusCount> fxBuses;
    Block masterBlock;
    SharedCallback<BlockCallback> onBlock;
    Shared<uint32_t> blockCount;
    BlockTimes times;
    std::atomic<uint32_t> allocFailures = 0;
    std::atomic<int> channelsInUse = 0;

private:
    static constexpr int kNoSendBus = -1;
    static constexpr int kHistoryFrames = 2;

    void MixChannel(Channel& channel);
    void Decode(Channel& channel, int frameCount);
    void Resample(Channel& channel);
    void RunBus(const Bus& bus, float gain, const Block& input, Block& output);
    void Scale(Block& destination, const Block& source, float gain);
    void Add(Block& destination, const Block& source);

    static bool IsMono(const Channel& channel) { return channel.format.channels == 1; }
    Block& Current() { return m_work[m_niCurrent]; }
    Block& Other() { return m_work[1 - m_niCurrent]; }
    void Swap() { m_niCurrent = 1 - m_niCurrent; }

    const EffectProcess m_mix = kvusCoreEffectFind(kMixEffect)->process;
    const EffectProcess m_resample = kvusCoreEffectFind(kPitchEffect)->process;
    const EffectProcess m_scale = kvusCoreEffectFind(kVolumeEffect)->process;

    /// The history, the new frames (at the pitch limit a few more than the nominal maximum) and two of silence.
    std::array<Frame, kMaxSourceFrames + 8> m_decoded;
    std::array<Block, 2> m_work;
    alignas(sizeof(Lanes)) MonoBlock m_mono;  ///< A mono source's first lane, resampled.
    int m_niCurrent = 0;
    Block m_dry;
    Block m_send;
    int m_niSendBus = kNoSendBus;  ///< The one that is heard in this block.
};

}  // namespace kvus
