// The layout of a sound bank (.qob): a header, a table of tone offsets, the tone records and the wave data.
#pragma once

#include "sound/Api/Types.h"
#include "sound/Format/WaveFormat.h"

namespace QO::Sound2 {

/// A stream reads this much from the start of its tone record or sound file, so that much must be there.
inline constexpr uint32_t kStreamHeadSize = 1024;

struct BankHeader {
    uint8_t kind = 1;
    std::array<uint8_t, 2> version = {2, 1};
    uint8_t unused1[5] = {};
    uint32_t id = 0;
    uint32_t toneCount = 0;
    uint32_t waveOffset = 0;  ///< From the start of the image.
    uint32_t waveSize = 0;
    uint32_t toneTableOffset = sizeof(BankHeader);  ///< Streams expect the table right behind the header.
    uint32_t unused2 = 0;
};
static_assert(sizeof(BankHeader) == 32);

/// The format has codes up to 11. These three can be played; of the others only the length can be asked.
enum class WaveCode : int32_t { Pcm = 1, Vag = 2, Compressed = 7 };

/// How an element of a chained tone bears on the elements behind it.
enum class ElementMode : int32_t { Play, EndChainIfStarted, EndChainIfFailed, NextWaitsForRelease };

/// How a tone is played.
struct ToneParameters {
    static constexpr int32_t kUnscaledPriority = 1000;  ///< From here on, distance does not lower a priority.
    static constexpr int32_t kAlways = 100;
    static constexpr uint32_t kPausable = 1;

    int32_t nextElement = -1;  ///< A tone number; negative: the following one.
    float decibel = 0;
    float lowFrequencyDecibel = kSilentDecibel;
    int32_t pitch = 0;
    float pan = 0;
    float stereoWidth = 0;  ///< Degrees by which the two channels move apart.
    float focus = 1;        ///< 1 a point, 0 all around, -1 the point mirrored front to back.
    int32_t startDelayMs = 0;
    float centreShare = 0;  ///< 0 to 1.
    int32_t type3D = 0;
    float aux1Limit = 1;
    float aux2Limit = 1;
    int32_t bus = 0;
    int32_t group = 0;
    int32_t fxBus = 0;
    float sendDecibel = kSilentDecibel;
    int32_t priority = 0;
    int32_t probability = kAlways;  ///< Percent.
    ElementMode elementMode = ElementMode::Play;
    uint32_t flags = kPausable;
    int32_t fadeInMs = 0;
    uint32_t unused[3] = {};
    int32_t releaseMs = 0;
    float boostDecibel = 0;  ///< Added while the voice is louder than the knee.
    int32_t pitchRange = 0;  ///< This and the next three: how far a key-on's value may stray.
    float decibelRange = 0;
    float panRange = 0;
    float focusRange = 0;
    float pitchScale = -1;  ///< For the caller's, the buses' and the doppler pitch; negative: unscaled.
    std::array<int32_t, 4> userData = {};
};

/// The wave's sub-header follows it.
struct ToneRecord {
    static constexpr uint32_t kLoops = 1;
    enum RandomSign : uint32_t { kPitchSign = 1, kDecibelSign = 2, kPanSign = 4, kFocusSign = 8 };

    Tag streamTag = MakeTag("wav");
    uint32_t waveIdentity = 0;  ///< Tones that agree in this and in `waveOffset` play the same wave.
    int32_t id = 0;
    WaveCode waveCode = WaveCode::Pcm;
    uint32_t randomSigns = 0;  ///< Which ranges stray to either side.
    uint32_t waveSize = 0;
    uint32_t waveOffset = 0;  ///< From the start of the wave data.
    int32_t subHeaderSize = 0;
    uint32_t loopStart = 0;   ///< Bytes.
    uint32_t loopLength = 0;  ///< Bytes; 0: no loop.
    uint32_t flags = 0;
    int32_t furtherElements = 0;
    ToneParameters parameters;
};
static_assert(sizeof(ToneRecord) == 188);

/// One tone, read from a bank image.
struct Tone {
    int number = 0;
    const uint8_t* address = nullptr;  ///< Of its record: what makes two tones the same.
    ToneRecord record;
    common::ByteSpan subHeader;

    int NextElement() const { return record.parameters.nextElement < 0 ? number + 1 : record.parameters.nextElement; }
    int ChannelCount() const;  ///< -1 for a format without a usable layout.
    uint32_t SampleCount() const;
    uint32_t SampleRate() const;
};

std::optional<BankHeader> ReadBankHeader(common::ByteSpan image);

/// Nothing when there is no such tone, or its record does not lie inside the image.
std::optional<Tone> ReadTone(common::ByteSpan image, int number);

/// Whether every tone, wave and loop lies inside the image and the wave data, and every chain names tones of the bank.
bool IsBankSound(common::ByteSpan image, size_t waveDataSize);

}  // namespace QO::Sound2
