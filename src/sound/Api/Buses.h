// The tree of buses: a sound's level, pan and pitch are offset by the sums along its bus's chain. Bus 0 is the master.
//
// Getters answer 0 for a bus that is not in use.
#pragma once

#include "sound/Api/Types.h"

qoSound2Result qoSound2BusSetVol(int bus, float decibel);
qoSound2Result qoSound2BusSetPan(int bus, float pan);
qoSound2Result qoSound2BusSetPitch(int bus, int pitch);
qoSound2Result qoSound2BusSet(int bus, float decibel, float pan, int pitch);
qoSound2Result qoSound2BusSetVolFade(int bus, float decibel, int ms);
qoSound2Result qoSound2BusMuteOn(int bus, int ms);
qoSound2Result qoSound2BusMuteOff(int bus, int ms);
qoSound2Result qoSound2BusReset(int bus);  ///< Back to its configuration; also kEveryBus.
qoSound2Result qoSound2BusSetDuckOffset(int bus, float decibel);
float qoSound2BusGetVol(int bus);
float qoSound2BusGetPan(int bus);
int qoSound2BusGetPitch(int bus);
float qoSound2BusGetDuckOffset(int bus);
float qoSound2BusGetLevel(int bus);  ///< Its volume with the offsets of muting and ducking.
int qoSound2BusGetParent(int bus);   ///< kBadBus for a bus that is not in use.
float qoSound2BusGetTotalVol(int bus);
float qoSound2BusGetTotalPan(int bus);
int qoSound2BusGetTotalPitch(int bus);
bool qoSound2BusIsMute(int bus);  ///< Itself, or a bus above it.

qoSound2Result qoSound2SetFxBusCount(int count);  ///< 0 to 3, although it starts at 4.
int qoSound2GetFxBusCount();
qoSound2Result qoSound2FxBusSetVol(int fxBus, float decibel);
float qoSound2FxBusGetVol(int fxBus);
qoSound2Result qoSound2FxBusSetVolFade(int fxBus, float decibel, int ms);
qoSound2Result qoSound2FxBusSetEffect(int fxBus, int effect);  ///< Negative: none.
qoSound2Result qoSound2FxBusSetEffect16(int fxBus, uint16_t effect);
bool qoSound2FxBusTakeChanged(int fxBus);
qoSound2Result qoSound2FxBusMuteOn(int fxBus, int ms);
qoSound2Result qoSound2FxBusMuteOff(int fxBus, int ms);
bool qoSound2FxBusIsMute(int fxBus);
float qoSound2FxBusGetTotalVol(int fxBus);

float qoSound2GetMasterVolume();
qoSound2Result qoSound2SetMasterVolume(float volume);

/// A ducker pulls its target bus down while the metered level of its source bus is at or above the threshold.
struct qoSound2DuckerInfo {
    int32_t sourceBus = 0;
    int32_t targetBus = 0;
    float thresholdDecibel = 0;
    float attackSeconds = 0;
    float releaseSeconds = 0;
    float depthDecibel = 0;
    bool active = false;
    bool releasing = false;
    float levelDecibel = 0;
    float offsetDecibel = 0;
};

void qoSound2MeterOn();
void qoSound2MeterOff();
float qoSound2GetBusMeter(int bus);  ///< Only the sources of duckers are metered.
qoSound2Result qoSound2GetDuckerInfo(int ducker, qoSound2DuckerInfo* info);
