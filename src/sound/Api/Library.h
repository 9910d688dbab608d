// Starting, stepping and ending the sound library; its hooks, its configuration and its level curve.
#pragma once

#include <cstddef>

#include "common/ByteReader.h"
#include "sound/Api/Types.h"

/// Everything that the library allocates comes through these. Do not change them between Init and Term.
using qoSound2MemAllocFunc = void* (*)(size_t size);
using qoSound2MemFreeFunc = void (*)(void* address);
void qoSound2SetMemAllocFunc(qoSound2MemAllocFunc function);
void qoSound2SetMemFreeFunc(qoSound2MemFreeFunc function);
qoSound2MemAllocFunc qoSound2GetMemAllocFunc();
qoSound2MemFreeFunc qoSound2GetMemFreeFunc();

/// Opens the output and applies the configuration, which is copied. After a failure, still call qoSound2Term.
/// Until then only the hooks, the level constants, the buses and the speaker layouts may be used.
qoSound2Result qoSound2Init(common::ByteSpan config);
qoSound2Result qoSound2InitEx(common::ByteSpan config, uint32_t deviceFlags);
qoSound2Result qoSound2SetConfig(common::ByteSpan config);
qoSound2Result qoSound2LoadConfigFile(const char* path);  ///< Always fails: the library takes images only.
qoSound2Result qoSound2Update(uint32_t elapsedMs);        ///< Once a frame.
qoSound2Result qoSound2Term();                            ///< End the streams and the 3D context first.

int qoSound2GetConfigBusCount();
int qoSound2GetConfigFxBusCount();
int qoSound2GetConfigEffectCount();
int qoSound2GetConfigOutputModeCount();
int qoSound2GetConfigDuckerCount();
int qoSound2GetConfigAngleCurveCount();
int qoSound2GetBankMax();
int qoSound2GetToneMax();
int qoSound2GetVoiceMax();

qoSound2Result qoSound2SetHeadroomDecibel(float decibel);
qoSound2Result qoSound2SetMinDecibel(float decibel);
qoSound2Result qoSound2SetFoldDownDecibel(float decibel);
qoSound2Result qoSound2SetKneeDecibel(float decibel);
qoSound2Result qoSound2SetKneeVolume(float volume);
qoSound2Result qoSound2SetReservedLevel(float level);
float qoSound2GetHeadroomDecibel();
float qoSound2GetMinDecibel();
float qoSound2GetFoldDownDecibel();
float qoSound2GetKneeDecibel();
float qoSound2GetKneeVolume();
float qoSound2GetReservedLevel();

/// The level curve: two straight lines that meet at the knee. It is not 20 log10; by default volume 0.5 is -25 dB.
float qoSound2DecibelToVolume(float decibel);
float qoSound2VolumeToDecibel(float volume);

/// Angle curves shape a 3D voice's level by its direction from the listener. They start switched off.
void qoSound2AngleCurveOn();
void qoSound2AngleCurveOff();
qoSound2Result qoSound2GetAngleCurveDecibel(int curve, float angle, float* decibel);

inline constexpr size_t kqoSound2VersionSize = 77;
void qoSound2GetVersionString(std::span<char, kqoSound2VersionSize> text);
