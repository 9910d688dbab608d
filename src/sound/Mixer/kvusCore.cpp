/*
 * Puts the mixer behind free functions that address channels and buses by number. kvusCoreInit
 * builds the one Core; a channel then goes through alloc, open, start and release, while setters
 * store values in shared fields that the mixing thread picks up as it works. Calls made through
 * With treat a bad index or a missing Core as nothing to do, whereas the plain getters and
 * kvusCoreChannelAlloc need a finished kvusCoreInit. Release is a request: the channel stays taken
 * until the mixing thread frees it at the end of a block.
 */
#include "sound/Mixer/kvusCore.h"

#include <mutex>
#include <thread>
#include <utility>

#include "sound/Mixer/Mixer.h"
#include "sound/Mixer/kvusCoreDevice.h"
#include "sound/Support/Memory.h"

using namespace kvus;
using QO::Sound2::IsIndex;

namespace {

constexpr int kEffectInstanceCount = 2;
constexpr int kMasterOutputBus = 0;
constexpr float kLowestPitch = 0.01f;

// The order matters: the device is given the mixer, so it is built after it and destroyed before
// it.
struct Core {
    Mixer mixer;
    kvusCoreDevice device{mixer};
};

Core* g_pCore = nullptr;

// Guards the two counters below and the search for a free channel. The mixing thread frees
// channels without taking it.
std::mutex g_allocationMutex;
int g_niNextChannel = 0;
uint32_t g_uiLastSerial = 0;

/// Answers `use(table[index])`, or 0 when there is no such entry.
template <typename Table, typename Use>
auto With(Table Mixer::*table, int index, Use use) {
    using Result = decltype(use((g_pCore->mixer.*table)[index]));
    // Result() is 0, false or a null callback, and for a `use` without a result simply nothing.
    return g_pCore && IsIndex(index, std::tuple_size_v<Table>) ? use((g_pCore->mixer.*table)[index]) : Result();
}

template <typename Use>
auto WithChannel(int index, Use use) {
    return With(&Mixer::channels, index, use);
}

void SetPitch(Channel& channel, float ratio) {
    const double rate = channel.format.sampleRate;
    ratio = ratio > 0 ? ratio : kLowestPitch;
    // Keeps a block's demand within the decode buffer. At 48000 Hz a ratio of 5 would need 1280
    // source frames, so it becomes 4, which needs 1024.
    if (ratio * rate * kBlockFrames / kOutputRate >= kMaxSourceFrames + 1) {
        ratio = static_cast<float>(kMaxSourceFrames / kBlockFrames * kOutputRate / rate);
    }
    channel.controls.pitch = ratio;
}

qoSound2Result Open(int index, Tag format, const DecoderInput& input) {
    const DecoderRecord* record = kvusCoreDecoderFind(format);
    if (!record) {
        return QO::Sound2::kNoDecoder;
    }
    if (!IsIndex(index, kChannelCount)) {
        return QO::Sound2::kFailed;
    }
    Channel& channel = g_pCore->mixer.channels[index];
    // The new decoder is built in the same work area, so the old one has to go first. The mixing
    // thread must not be using the channel at this point.
    channel.CloseDecoder();
    channel.decoder = record->create(channel.workArea);
    if (const qoSound2Result result = channel.decoder->Open(input, channel.format); result < 0) {
        channel.CloseDecoder();
        return result;
    }

    // Comes after the decoder's Open, because the pitch limit depends on the sample rate in the
    // format. A pitch set before opening is lost.
    SetPitch(channel, 1);
    auto& matrix = channel.controls.matrix;
    // Mono goes to both front speakers; otherwise source channel i goes to speaker i. Other cells
    // keep their values, and the volume stays as it was, which is 0 after allocation.
    if (channel.format.channels == 1) {
        matrix[0][QO::Sound2::kFrontLeft] = 1;
        matrix[0][QO::Sound2::kFrontRight] = 1;
    } else {
        for (int i = 0; i < kFrameChannels; ++i) {
            matrix[i][i] = 1;
        }
    }
    return QO::Sound2::kOk;
}

void Stop(Channel& channel) {
    channel.controls.pauseCount = 0;
    // wasPlaying is left alone: the mixing thread clears it after the channel's last block.
    channel.playing = false;
}

bool SetEffect(Bus& bus, int slot, Tag tag, void* state) {
    const EffectRecord* effect = kvusCoreEffectFind(tag);
    if (!IsIndex(slot, kEffectSlotCount) || (tag != 0 && !effect)) {
        return false;
    }
    if (effect) {
        // Written before the function, since RunBus runs a slot as soon as it sees one. An empty
        // slot thus cannot start with a stale state. Tag 0 empties the slot.
        bus.slots[slot].state = state;
    }
    bus.slots[slot].process = effect ? effect->process : nullptr;
    return true;
}

void ClearEffects(Bus& bus) {
    for (Bus::Slot& slot : bus.slots) {
        // A block in progress may already have fetched the function, so the effect's state must
        // stay valid until that block is done.
        slot.process = nullptr;
    }
}

}  // namespace

bool kvusCoreInit(uint32_t /*deviceFlags*/) {
    if (g_pCore) {
        return true;
    }
    void* memory = kvusCoreAllocAligned(alignof(Core), sizeof(Core));
    if (!memory) {
        return false;
    }
    kvusCoreDecoderClear();
    RegisterPcmDecoders();
    RegisterVagDecoder();
    RegisterCompressedDecoder();
    kvusCoreEffectClear();
    // Has to come before the Core is built: the mixer's members look up the mix, pitch and volume
    // effects in their initializers and use the records without a null check.
    RegisterStandardEffects();

    g_pCore = new (memory) Core;
    g_pCore->device.Open();
    kvusCoreEffectInstanceTableCreate(kEffectInstanceCount);
    return true;
}

bool kvusCoreTerm() {
    // The mixing thread goes first: it may be running an instance.
    const bool closed = g_pCore && g_pCore->device.Close();
    kvusCoreEffectInstanceTableDestroy();
    if (!closed) {
        return false;
    }
    // Closes the decoders that are still open, through the mixer's destructor.
    std::destroy_at(g_pCore);
    kvusCoreFree(std::exchange(g_pCore, nullptr));
    kvusCoreDecoderClear();
    kvusCoreEffectClear();
    return true;
}

int kvusCoreGetChannelCount() {
    return kChannelCount;
}

int kvusCoreGetBusCount() {
    return kOutputBusCount;
}

uint32_t kvusCoreGetBlockCount() {
    return g_pCore->mixer.blockCount;
}

uint32_t kvusCoreGetLastBlockTime() {
    return g_pCore->mixer.times.last;
}

uint32_t kvusCoreGetAverageBlockTime() {
    return g_pCore->mixer.times.average;
}

uint32_t kvusCoreGetPeakBlockTime() {
    return g_pCore->mixer.times.peak;
}

uint32_t kvusCoreGetAllocFailures() {
    return g_pCore->mixer.allocFailures;
}

int kvusCoreGetChannelsInUse() {
    return g_pCore->mixer.channelsInUse;
}

const Block* kvusCoreGetMasterBlock() {
    // Points at the live buffer, which the next MixBlock clears and fills again.
    return &g_pCore->mixer.masterBlock;
}

void kvusCoreSetBlockCallback(BlockCallback callback) {
    g_pCore->mixer.onBlock.Set(callback);
}

BlockCallback kvusCoreGetBlockCallback() {
    return g_pCore->mixer.onBlock.Get();
}

int kvusCoreChannelAlloc() {
    Mixer& mixer = g_pCore->mixer;
    const std::lock_guard lock(g_allocationMutex);
    for (int tried = 0; tried < kChannelCount; ++tried) {
        // The search begins after the channel given out last, so a freed number is not reused at
        // once: after channel 3 it tries 4 first and wraps round.
        const int index = (g_niNextChannel + tried) % kChannelCount;
        Channel& channel = mixer.channels[index];
        if (!channel.inUse) {
            channel.controls = {};
            channel.progress = {};
            channel.format = {.sampleRate = kOutputRate};
            // Skips 0 when the counter wraps, so 0, which kvusCoreChannelGetSerial answers for a
            // bad index, belongs to no allocated channel.
            g_uiLastSerial = std::max(g_uiLastSerial + 1, 1u);
            channel.serial = g_uiLastSerial;
            channel.inUse = true;
            ++mixer.channelsInUse;
            g_niNextChannel = (index + 1) % kChannelCount;
            return index;
        }
    }
    ++mixer.allocFailures;
    return kNoChannel;
}

qoSound2Result kvusCoreChannelOpen(int index, Tag format, common::ByteSpan descriptor, common::ByteSpan data) {
    return Open(index, format, {.descriptor = descriptor, .data = data});
}

qoSound2Result kvusCoreChannelOpenStream(int index, Tag format, common::ByteSpan descriptor, std::span<uint8_t> ring) {
    return Open(index, format, {.descriptor = descriptor, .ring = ring});
}

void kvusCoreChannelStart(int index) {
    WithChannel(index, [](Channel& channel) {
        // Without an opened decoder this does nothing. It also drops all pauses, however many were
        // counted.
        if (channel.decoder) {
            channel.controls.pauseCount = 0;
            channel.playing = true;
        }
    });
}

void kvusCoreChannelPause(int index, bool pause) {
    WithChannel(index, [pause](Channel& channel) {
        const int before = channel.controls.pauseCount;
        // Pauses nest: after two pauses, one resume leaves a count of 1 and the channel silent. A
        // resume at 0 stays at 0 and changes nothing.
        const int after = std::max(before + (pause ? 1 : -1), 0);
        channel.controls.pauseCount = after;
        if (channel.decoder && (before == 0) != (after == 0)) {
            channel.playing = after == 0;
        }
    });
}

void kvusCoreChannelStop(int index) {
    WithChannel(index, Stop);
}

int kvusCoreChannelRelease(int index) {
    const bool released = WithChannel(index, [](Channel& channel) {
        if (channel.releaseRequested || !channel.inUse) {
            return false;
        }
        Stop(channel);
        // Counted down before the request is made, because the channel may be freed and allocated
        // again right after it. A second release gets kNoChannel.
        --g_pCore->mixer.channelsInUse;
        channel.releaseRequested = true;
        return true;
    });
    return released ? index : kNoChannel;
}

bool kvusCoreChannelIsReleased(int index, uint32_t serial) {
    // The serial tells owners apart: if the channel was given out again under a new serial, the
    // old owner's release is complete. A bad index counts as released too.
    return !WithChannel(index, [serial](Channel& channel) { return channel.inUse && channel.serial == serial; });
}

void kvusCoreChannelWaitReleased(int index, uint32_t serial) {
    // Channels are freed in EndBlock, hence the sleep of one block. Calling this from a mixer
    // callback would wait forever, as those run on the thread that does the freeing.
    while (!kvusCoreChannelIsReleased(index, serial)) {
        std::this_thread::sleep_for(kBlockTime);
    }
}

void kvusCoreWaitForReleases() {
    // Goes through the channels once, so a release requested for one already passed is not waited
    // for.
    for (const Channel& channel : g_pCore->mixer.channels) {
        while (channel.releaseRequested) {
            std::this_thread::sleep_for(kBlockTime);
        }
    }
}

bool kvusCoreChannelIsActive(int index) {
    return WithChannel(index, [](Channel& channel) {
        return channel.playing || channel.wasPlaying || channel.controls.pauseCount > 0;
    });
}

bool kvusCoreChannelIsPaused(int index) {
    return WithChannel(index, [](Channel& channel) { return channel.controls.pauseCount > 0; });
}

bool kvusCoreChannelHasEnded(int index) {
    return WithChannel(index, [](Channel& channel) {
        // The end state outlives the freeing of the channel and is reset by the next allocation. A
        // channel that was merely stopped does not count as ended.
        return !channel.playing && !channel.wasPlaying && channel.progress.endState == EndState::Ended;
    });
}

uint32_t kvusCoreChannelGetPlayTime(int index) {
    // A block lasts 5.333 ms, so 100 blocks answer 533. This is output time, whatever the pitch;
    // blocks for which the decoder gave no frames are not counted.
    constexpr float kBlockMs = 1000.0f * kBlockFrames / kOutputRate;
    return WithChannel(index,
                       [](Channel& channel) { return static_cast<uint32_t>(channel.progress.blocksMixed * kBlockMs); });
}

void kvusCoreChannelSetPitch(int index, float ratio) {
    WithChannel(index, [ratio](Channel& channel) { SetPitch(channel, ratio); });
}

void kvusCoreChannelSetMatrixRow(int index, std::span<const float> gains, int row) {
    // A short span leaves the remaining speakers as they were, and gains beyond the eighth are
    // ignored by the check in the cell setter.
    for (size_t column = 0; column < gains.size(); ++column) {
        kvusCoreChannelSetMatrixCell(index, gains[column], row, column);
    }
}

void kvusCoreChannelSetMatrixCell(int index, float gain, int row, int column) {
    if (IsIndex(row, kFrameChannels) && IsIndex(column, kFrameChannels)) {
        WithChannel(index, [=](Channel& channel) { channel.controls.matrix[row][column] = gain; });
    }
}

size_t kvusCoreChannelFeed(int index, common::ByteSpan bytes, FeedEnd end) {
    // Not for use after a release, since the mixing thread then destroys the decoder.
    return WithChannel(
        index, [=](Channel& channel) { return channel.decoder ? channel.decoder->GetSource().Feed(bytes, end) : 0; });
}

size_t kvusCoreChannelFreeSpace(int index) {
    return WithChannel(index,
                       [](Channel& channel) { return channel.decoder ? channel.decoder->GetSource().FreeSpace() : 0; });
}

uint32_t kvusCoreChannelGetSerial(int index) {
    // The return type is spelled out so that With answers a plain number and not the shared
    // field's own type.
    return WithChannel(index, [](Channel& channel) -> uint32_t { return channel.serial; });
}

uint32_t kvusCoreChannelGetFramesDecoded(int index) {
    return WithChannel(index, [](Channel& channel) -> uint32_t { return channel.progress.framesDecoded; });
}

float kvusCoreChannelGetVolume(int index) {
    return WithChannel(index, [](Channel& channel) -> float { return channel.controls.bus.gain; });
}

int kvusCoreChannelGetOutputBus(int index) {
    return WithChannel(index, [](Channel& channel) -> int { return channel.controls.bus.outputBus; });
}

float kvusCoreChannelGetPitch(int index) {
    return WithChannel(index, [](Channel& channel) -> float { return channel.controls.pitch; });
}

void kvusCoreChannelSetVolume(int index, float volume) {
    WithChannel(index, [volume](Channel& channel) { channel.controls.bus.gain = volume; });
}

void kvusCoreChannelSetSendLevel(int index, float level) {
    // Multiplies what is left after volume and matrix: a volume of 0.5 and a level of 0.5 send a
    // quarter.
    WithChannel(index, [level](Channel& channel) { channel.controls.sendLevel = level; });
}

void kvusCoreChannelSetSendBus(int index, int bus) {
    WithChannel(index, [bus](Channel& channel) { channel.controls.sendBus = bus; });
}

void kvusCoreChannelSetOutputBus(int index, int bus) {
    WithChannel(index, [bus](Channel& channel) { channel.controls.bus.outputBus = bus; });
}

void kvusCoreChannelSetTickCallback(int index, ChannelCallback callback) {
    WithChannel(index, [callback](Channel& channel) { channel.controls.onTick.Set(callback); });
}

ChannelCallback kvusCoreChannelGetTickCallback(int index) {
    return WithChannel(index, [](Channel& channel) { return channel.controls.onTick.Get(); });
}

void kvusCoreChannelSetEndCallback(int index, ChannelCallback callback) {
    WithChannel(index, [callback](Channel& channel) { channel.controls.onEnd.Set(callback); });
}

ChannelCallback kvusCoreChannelGetEndCallback(int index) {
    return WithChannel(index, [](Channel& channel) { return channel.controls.onEnd.Get(); });
}

void kvusCoreChannelSetLoopCallback(int index, ChannelCallback callback) {
    WithChannel(index, [callback](Channel& channel) { channel.controls.onLoop.Set(callback); });
}

ChannelCallback kvusCoreChannelGetLoopCallback(int index) {
    return WithChannel(index, [](Channel& channel) { return channel.controls.onLoop.Get(); });
}

void kvusCoreChannelClearEffects(int index) {
    WithChannel(index, [](Channel& channel) { ClearEffects(channel.controls.bus); });
}

bool kvusCoreChannelSetEffect(int index, int slot, Tag effect, void* state) {
    return WithChannel(index, [=](Channel& channel) { return SetEffect(channel.controls.bus, slot, effect, state); });
}

void kvusCoreBusSetGain(int index, float gain) {
    With(&Mixer::outputBuses, index, [gain](Bus& bus) { bus.gain = gain; });
}

void kvusCoreBusClearEffects(int index) {
    With(&Mixer::outputBuses, index, ClearEffects);
}

bool kvusCoreBusSetEffect(int index, int slot, Tag effect, void* state) {
    return With(&Mixer::outputBuses, index, [=](Bus& bus) { return SetEffect(bus, slot, effect, state); });
}

void kvusCoreFxBusSetGain(int index, float gain) {
    With(&Mixer::fxBuses, index, [gain](Bus& bus) { bus.gain = gain; });
}

void kvusCoreFxBusClearEffects(int index) {
    With(&Mixer::fxBuses, index, ClearEffects);
}

bool kvusCoreFxBusSetEffect(int index, int slot, Tag effect, void* state) {
    return With(&Mixer::fxBuses, index, [=](Bus& bus) { return SetEffect(bus, slot, effect, state); });
}

bool kvusCoreFxBusAttachInstance(int index, int instance) {
    // An instance number that is none yields tag 0, which empties slot 0 and answers true.
    return kvusCoreFxBusSetEffect(index, 0, kvusCoreEffectInstanceGetTag(instance),
                                  kvusCoreEffectInstanceGetState(instance));
}

float kvusCoreBusGetGain(int index) {
    return With(&Mixer::outputBuses, index, [](Bus& bus) -> float { return bus.gain; });
}

void kvusCoreBusSetOutput(int index, int outputBus) {
    With(&Mixer::outputBuses, index, [outputBus](Bus& bus) { bus.outputBus = outputBus; });
}

int kvusCoreBusGetOutput(int index) {
    return With(&Mixer::outputBuses, index, [](Bus& bus) -> int { return bus.outputBus; });
}

void kvusCoreSetMasterGain(float gain) {
    // MixBlock runs the whole dry mix through this bus, with the gain applied ahead of the bus's
    // effects.
    kvusCoreBusSetGain(kMasterOutputBus, gain);
}

float kvusCoreGetMasterGain() {
    return kvusCoreBusGetGain(kMasterOutputBus);
}

size_t kvusCoreChannelBufferedBytes(int index) {
    return WithChannel(index,
                       [](Channel& channel) { return channel.decoder ? channel.decoder->GetSource().Available() : 0; });
}
