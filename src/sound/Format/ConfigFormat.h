// The layouts of config.bin and config_3d.bin, shared by the library and the tool that writes them.
#pragma once

#include <array>

#include "sound/Api/Sound3D.h"

namespace QO::Sound2 {

struct ConfigSignature {
    uint32_t unused = 0;
    uint8_t kind = 1;
    std::array<uint8_t, 2> version = {2, 3};
    uint8_t padding = 0;
};

struct ConfigTable {
    uint32_t count = 0;
    uint32_t offset = 0;  ///< From the start of the image.
};

struct ConfigHeader {
    ConfigSignature signature;
    uint32_t unused = 0;
    uint32_t levelsOffset = 0;
    ConfigTable buses;
    ConfigTable fxBuses;
    ConfigTable effects;
    ConfigTable groups;
    ConfigTable outputModes;
    ConfigTable duckers;
    ConfigTable angleCurves;
};
static_assert(sizeof(ConfigHeader) == 72);

struct LevelRecord {
    float headroomDecibel = 12;         ///< Taken off every sound.
    float minDecibel = kSilentDecibel;  ///< Silence.
    float foldDownDecibel = -3;         ///< For a rear speaker that is folded into its front speaker.
    float kneeDecibel = -45;            ///< Where the two lines of the level curve meet.
    float kneeVolume = 0.1f;
    float reservedLevel = 0;
    uint32_t unused[2] = {};
};
static_assert(sizeof(LevelRecord) == 32);

struct BusRecord {
    int32_t parent = -1;  ///< Negative: a top of the tree.
    float decibel = 0;
    float pan = 0;
    int32_t pitch = 0;
};

struct FxBusRecord {
    int32_t parent = -1;
    float decibel = 0;
    int32_t effect = -1;
    uint32_t unused = 0;
};

struct EffectRecord {
    int32_t kind = 0;
    uint32_t unused[3] = {};
};

struct GroupRecord {
    int32_t voiceLimit = 0;
    int32_t forbidsStealing = 0;  ///< Not 0: a key-on into the full group is dropped.
    uint32_t unused[2] = {};
};

struct OutputModeRecord {
    std::array<int32_t, kSpeakerCount> angles = {-30, 30, 0, 0, -110, 110};
    uint32_t unused[2] = {};
};

struct DuckerRecord {
    int32_t sourceBus = 0;
    int32_t targetBus = 0;
    float thresholdDecibel = 0;
    float attackSeconds = 0;  ///< 0: at once.
    float releaseSeconds = 0;
    float depthDecibel = 0;  ///< 0: switched off.
    uint32_t unused[2] = {};
};

struct AngleCurveRecord {
    std::array<float, 7> decibels = {};  ///< Every 30 degrees, from ahead to behind.
    float offsetDecibel = 0;
};

/// Type records follow. Each is a qoSound2_3DType whose volume, send and low-frequency columns are in dB.
struct Config3DHeader {
    ConfigSignature signature;
    int32_t typeCount = 0;
    int32_t typeRecordSize = sizeof(qoSound2_3DType);
    float distanceFactor = 1;
    float soundSpeed = 340;
    float dopplerLimit = 2;
    float rolloff = 1;
};
static_assert(sizeof(Config3DHeader) == 32 && sizeof(qoSound2_3DType) == 304);

}  // namespace QO::Sound2
