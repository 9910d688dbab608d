// The mixer: 192 channels, each decoded, resampled and spread over the speakers once every 256 frames.
//
// The owner of a channel calls from its own thread, and the change holds from the next block on. Callbacks run on the
// mixing thread. A channel or bus number that is none does nothing and answers 0.
#pragma once

#include "sound/Decoder/Decoder.h"

namespace kvus {

inline constexpr int kChannelCount = 192;
inline constexpr int kOutputBusCount = 8;
inline constexpr int kFxBusCount = 10;
inline constexpr int kEffectSlotCount = 4;
inline constexpr int kNoChannel = -1;

struct ChannelCallback {
    void (*function)(void* user, uint32_t framesDecoded, EndState end) = nullptr;
    void* user = nullptr;
};

struct BlockCallback {
    void (*function)(void* user, uint32_t block) = nullptr;
    void* user = nullptr;
};

}  // namespace kvus

/// Opens the output device, and ends the process when that fails. False without memory.
bool kvusCoreInit(uint32_t deviceFlags);
bool kvusCoreTerm();

int kvusCoreGetChannelCount();
int kvusCoreGetBusCount();
uint32_t kvusCoreGetBlockCount();
uint32_t kvusCoreGetLastBlockTime();     ///< Microseconds of work.
uint32_t kvusCoreGetAverageBlockTime();  ///< Over the last 46 blocks, like the peak.
uint32_t kvusCoreGetPeakBlockTime();
uint32_t kvusCoreGetAllocFailures();
int kvusCoreGetChannelsInUse();
const kvus::Block* kvusCoreGetMasterBlock();  ///< To be read on the mixing thread.
void kvusCoreSetBlockCallback(kvus::BlockCallback callback);
kvus::BlockCallback kvusCoreGetBlockCallback();

int kvusCoreChannelAlloc();  ///< kNoChannel when all are taken.
qoSound2Result kvusCoreChannelOpen(int channel, kvus::Tag format, common::ByteSpan descriptor, common::ByteSpan data);
qoSound2Result kvusCoreChannelOpenStream(int channel, kvus::Tag format, common::ByteSpan descriptor,
                                         std::span<uint8_t> ring);
void kvusCoreChannelStart(int channel);
void kvusCoreChannelPause(int channel, bool pause);  ///< Pauses nest.
void kvusCoreChannelStop(int channel);

/// Only marks the channel: the mixing thread frees it at the end of a block, and may read its data until then.
int kvusCoreChannelRelease(int channel);
bool kvusCoreChannelIsReleased(int channel, uint32_t serial);
void kvusCoreChannelWaitReleased(int channel, uint32_t serial);
void kvusCoreWaitForReleases();  ///< Until every channel that is marked now has been freed.
uint32_t kvusCoreChannelGetSerial(int channel);

bool kvusCoreChannelIsActive(int channel);  ///< Playing or paused.
bool kvusCoreChannelIsPaused(int channel);
bool kvusCoreChannelHasEnded(int channel);
uint32_t kvusCoreChannelGetPlayTime(int channel);  ///< Milliseconds.
uint32_t kvusCoreChannelGetFramesDecoded(int channel);

void kvusCoreChannelSetVolume(int channel, float volume);
float kvusCoreChannelGetVolume(int channel);
void kvusCoreChannelSetSendLevel(int channel, float level);
void kvusCoreChannelSetSendBus(int channel, int bus);  ///< Of each block, only the first bus that is sent to is heard.
void kvusCoreChannelSetOutputBus(int channel, int bus);
int kvusCoreChannelGetOutputBus(int channel);
void kvusCoreChannelSetPitch(int channel, float ratio);  ///< Limited to 1024 source frames a block.
float kvusCoreChannelGetPitch(int channel);

/// A row holds one source channel's gains. The mixer ramps to new gains over one block.
void kvusCoreChannelSetMatrixRow(int channel, std::span<const float> gains, int row);
void kvusCoreChannelSetMatrixCell(int channel, float gain, int row, int column);

size_t kvusCoreChannelFeed(int channel, common::ByteSpan bytes, kvus::FeedEnd end);
size_t kvusCoreChannelFreeSpace(int channel);
size_t kvusCoreChannelBufferedBytes(int channel);

void kvusCoreChannelSetTickCallback(int channel, kvus::ChannelCallback callback);  ///< After each block it played.
void kvusCoreChannelSetEndCallback(int channel, kvus::ChannelCallback callback);
void kvusCoreChannelSetLoopCallback(int channel, kvus::ChannelCallback callback);
kvus::ChannelCallback kvusCoreChannelGetTickCallback(int channel);
kvus::ChannelCallback kvusCoreChannelGetEndCallback(int channel);
kvus::ChannelCallback kvusCoreChannelGetLoopCallback(int channel);

/// Only output bus 0 and effect bus 0 are mixed; the other buses, and a channel's own effects, are merely stored.
/// An effect that is not registered is refused; tag 0 empties the slot.
void kvusCoreChannelClearEffects(int channel);
bool kvusCoreChannelSetEffect(int channel, int slot, kvus::Tag effect, void* state);
void kvusCoreBusSetGain(int bus, float gain);
float kvusCoreBusGetGain(int bus);
void kvusCoreSetMasterGain(float gain);
float kvusCoreGetMasterGain();
void kvusCoreBusSetOutput(int bus, int outputBus);
int kvusCoreBusGetOutput(int bus);
void kvusCoreBusClearEffects(int bus);
bool kvusCoreBusSetEffect(int bus, int slot, kvus::Tag effect, void* state);
void kvusCoreFxBusSetGain(int fxBus, float gain);
void kvusCoreFxBusClearEffects(int fxBus);
bool kvusCoreFxBusSetEffect(int fxBus, int slot, kvus::Tag effect, void* state);
bool kvusCoreFxBusAttachInstance(int fxBus, int instance);
