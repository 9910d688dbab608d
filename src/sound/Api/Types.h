// The sound library's result codes, limits and small records.
#pragma once

#include <cstdint>

/// 0 for success; every failure is negative.
using qoSound2Result = int32_t;

/// Names one key-on, with all the voices and delayed elements that it started. Never 0.
using qoSound2Handle = uint32_t;

// The members start at zero, so a default vector is the origin or no movement, depending on its
// use.
struct qoSound2Vector {
    float x = 0;
    float y = 0;
    float z = 0;

    // Compares the members exactly, with no tolerance: 0.0 equals -0.0, but a vector holding a NaN
    // does not even equal itself.
    bool operator==(const qoSound2Vector&) const = default;
};

// By default it rests at the origin, facing along +z with +y up. A caller that sets front should
// set up to match, since nothing here keeps the two at right angles.
struct qoSound2Listener {
    qoSound2Vector position;
    // The value depends on the update rate: 10 units a second at 50 updates a second is 0.2 here.
    qoSound2Vector velocity;  ///< Displacement in one update.
    qoSound2Vector front = {0, 0, 1};
    qoSound2Vector up = {0, 1, 0};
    int32_t angleCurve = -1;  ///< A curve of the configuration, or none.
};

struct qoSound2Emitter {
    qoSound2Vector position;
    qoSound2Vector velocity;  ///< Displacement in one update.
    // The record holds no facing vector to derive this from, so the caller works it out and stores
    // it.
    float angle = 0;          ///< Degrees between its facing and the direction to the listener.
};

// Member order matters: qoSound2SetVolPanPitchSend fills the first four by position, so swapping
// two of the floats would still compile and mix up their values. Volume is linear while the send
// level is in decibels, so the defaults 1 and 0 both mean unchanged.
struct qoSound2KeyOnParam {
    float volume = 1;
    float pan = 0;
    int32_t pitch = 0;
    float sendDecibel = 0;
    // qoSound2SetAux1 and qoSound2SetAux2 accept 0 to 1 inclusive for these two levels.
    float aux1 = 1;
    float aux2 = 1;
    int32_t group = -1;  ///< -1: the tone's own.
};

namespace QO::Sound2 {

inline constexpr int kBankMax = 64;
inline constexpr int kToneMax = 2048;  ///< In one bank.
inline constexpr int kVoiceMax = 192;
inline constexpr int kGroupMax = 64;
inline constexpr int kBusMax = 64;
// With 64 ordinary buses numbered 0 to 63, the four effect buses are 64 to 67. Raising kBusMax
// moves them all.
inline constexpr int kFxBusMax = 4;  ///< Effect bus n is bus kBusMax + n.
inline constexpr int kEffectMax = 32;
inline constexpr int kOutputModeMax = 10;
inline constexpr int kDuckerMax = 16;
inline constexpr int kAngleCurveMax = 8;
inline constexpr int k3DTypeMax = 32;
inline constexpr int k3DCurvePoints = 10;
inline constexpr int kStreamMax = 8;

inline constexpr int kMasterBus = 0;
// Lies above 67, the last effect bus, so it cannot be mistaken for a real one. Keep it so if the
// bus limits grow.
inline constexpr int kEveryBus = 255;    ///< For qoSound2BusReset.
// IsIndex rejects -1, so a call that accepts this value has to test for it before its range check.
inline constexpr int kEveryStream = -1;  ///< For playing, pausing and stopping streams.
// As an amplitude, -90 dB is about 0.00003 of full level.
inline constexpr float kSilentDecibel = -90;

/// The order of gains and of matrix columns.
enum Speaker { kFrontLeft, kFrontRight, kCentre, kLowFrequency, kRearLeft, kRearRight, kSpeakerCount };

// Puts the number in the low bits under a set sign bit: Failure(0x0A) is 0x8000000A as a bit
// pattern. The number must not be negative, as the sum would then overflow.
constexpr qoSound2Result Failure(int number) {
    return INT32_MIN + number;
}

// Where two names share a value, the family of the call says which is meant.
inline constexpr qoSound2Result kOk = 0;
// Number 0 still gives INT32_MIN, so this stays distinct from kOk.
inline constexpr qoSound2Result kFailed = Failure(0x00);
// This value is shared by three names, so a switch that lists two of them as cases does not
// compile. The numbers 0x04, 0x05 and 0x07 are each shared by two names.
inline constexpr qoSound2Result kBadBus = Failure(0x01);
inline constexpr qoSound2Result kCannotOpenFile = Failure(0x01);
inline constexpr qoSound2Result kNoDecoder = Failure(0x01);
inline constexpr qoSound2Result kBadWaveHeader = Failure(0x03);
inline constexpr qoSound2Result kNoFileHandle = Failure(0x04);
inline constexpr qoSound2Result kNoDecoderMemory = Failure(0x04);
inline constexpr qoSound2Result kBadFxBusCount = Failure(0x05);
inline constexpr qoSound2Result kBadFileHandle = Failure(0x05);
inline constexpr qoSound2Result kBadFxBus = Failure(0x06);
inline constexpr qoSound2Result kBadEffect = Failure(0x07);
inline constexpr qoSound2Result kSeekFailed = Failure(0x07);
// From here on each name has a value of its own.
inline constexpr qoSound2Result kBadStream = Failure(0x0A);
inline constexpr qoSound2Result kStreamIdle = Failure(0x0B);
inline constexpr qoSound2Result kStreamFileNotOpened = Failure(0x0D);
inline constexpr qoSound2Result kToneNotFound = Failure(0x0F);
inline constexpr qoSound2Result kNoVoice = Failure(0x10);
inline constexpr qoSound2Result kGroupHasNoVoices = Failure(0x11);
// Besides handle 0, the getters in Voices.cpp answer this when they find no voice for the handle,
// so it does not prove that the handle was never issued.
inline constexpr qoSound2Result kBadHandle = Failure(0x12);
inline constexpr qoSound2Result kDroppedByChance = Failure(0x13);
inline constexpr qoSound2Result kBadGroup = Failure(0x14);
inline constexpr qoSound2Result kNullHandleOutput = Failure(0x15);
// qoSound2GetVoiceState answers this for a bad index, but reserving or releasing a voice with the
// same index answers kFailed.
inline constexpr qoSound2Result kBadVoice = Failure(0x16);
inline constexpr qoSound2Result kUnplayableFormat = Failure(0x17);
// Only values below zero earn this from qoSound2SetVolume; zero itself is accepted.
inline constexpr qoSound2Result kNegativeVolume = Failure(0x18);
inline constexpr qoSound2Result kNegativeSendVolume = Failure(0x19);
inline constexpr qoSound2Result kBadChannelLayout = Failure(0x1A);
inline constexpr qoSound2Result kBankTableFull = Failure(0x1B);
inline constexpr qoSound2Result kBankStackEmpty = Failure(0x1C);
inline constexpr qoSound2Result kBadBankVersion = Failure(0x1D);
inline constexpr qoSound2Result kBadBankSlot = Failure(0x1E);
inline constexpr qoSound2Result kUnknownBankId = Failure(0x1F);
inline constexpr qoSound2Result kBankSlotEmpty = Failure(0x20);
inline constexpr qoSound2Result kBankSlotInUse = Failure(0x21);
inline constexpr qoSound2Result kNullStateOutput = Failure(0x22);
inline constexpr qoSound2Result kNullIdOutput = Failure(0x23);
inline constexpr qoSound2Result kNullBankImage = Failure(0x24);
inline constexpr qoSound2Result kNullWaveData = Failure(0x25);
inline constexpr qoSound2Result kWaveTableFull = Failure(0x26);
inline constexpr qoSound2Result kWaveMemoryFull = Failure(0x27);
inline constexpr qoSound2Result kAlreadyInitialized = Failure(0x28);
inline constexpr qoSound2Result kNotInitialized = Failure(0x29);
inline constexpr qoSound2Result kNegativeMasterVolume = Failure(0x2A);
inline constexpr qoSound2Result kBadOutputMode = Failure(0x2B);
inline constexpr qoSound2Result kBadLevelConstant = Failure(0x2C);
inline constexpr qoSound2Result kPlacementFailed = Failure(0x2D);
inline constexpr qoSound2Result k3DNotInitialized = Failure(0x2E);
inline constexpr qoSound2Result kBadSpeaker = Failure(0x2F);
inline constexpr qoSound2Result k3DAlreadyInitialized = Failure(0x30);
inline constexpr qoSound2Result kNullPosition = Failure(0x31);
inline constexpr qoSound2Result kNullVelocity = Failure(0x32);
inline constexpr qoSound2Result kNullListener = Failure(0x33);
inline constexpr qoSound2Result kBad3DType = Failure(0x34);
inline constexpr qoSound2Result kNullDistanceOutput = Failure(0x35);
inline constexpr qoSound2Result kBad3DConfigVersion = Failure(0x36);
inline constexpr qoSound2Result kNull3DConfig = Failure(0x37);
inline constexpr qoSound2Result kNullAngleOutput = Failure(0x38);
inline constexpr qoSound2Result kNullDistanceColumn = Failure(0x39);
inline constexpr qoSound2Result kNullVolumeColumn = Failure(0x3A);
inline constexpr qoSound2Result kZeroFrontVector = Failure(0x3B);
inline constexpr qoSound2Result kBadDistanceFactor = Failure(0x3C);
inline constexpr qoSound2Result kBadSoundSpeed = Failure(0x3D);
inline constexpr qoSound2Result kBadDopplerLimit = Failure(0x3E);
inline constexpr qoSound2Result kBadRolloff = Failure(0x3F);
inline constexpr qoSound2Result kBadConfigVersion = Failure(0x40);
inline constexpr qoSound2Result kNullConfig = Failure(0x41);
inline constexpr qoSound2Result kBadBankKind = Failure(0x42);
inline constexpr qoSound2Result kGroupFull = Failure(0x43);
inline constexpr qoSound2Result kStreamReadFailed = Failure(0x44);
inline constexpr qoSound2Result kBadStreamEntry = Failure(0x45);
inline constexpr qoSound2Result kUnusableStreamFormat = Failure(0x46);
inline constexpr qoSound2Result kUnknownStreamKind = Failure(0x47);
inline constexpr qoSound2Result kStreamThreadFailed = Failure(0x48);
inline constexpr qoSound2Result kBadConfigKind = Failure(0x49);
inline constexpr qoSound2Result kBad3DConfigKind = Failure(0x4A);
inline constexpr qoSound2Result kDelaysNotAscending = Failure(0x4B);

/// Whether `index` addresses one of `count` things.
constexpr bool IsIndex(int64_t index, int64_t count) {
    // Widening to 64 bits keeps both signed and unsigned 32-bit arguments intact: an int of -1
    // stays negative and fails, and a uint32_t of 4294967295 stays large instead of turning into
    // -1. With a count of 0 no index passes.
    return index >= 0 && index < count;
}

}  // namespace QO::Sound2
