// Playing tones, and controlling them by handle.
#pragma once

#include "sound/Api/Types.h"

enum class qoSound2VoiceState { Free, Playing, Started, Finished, Releasing, Paused, Reserved };

/// A key-on succeeds even when no voice could be had for it: ask qoSound2IsHandleActive. It is 3D when it has both a
/// listener and an emitter. Group -1 is the tone's own.
qoSound2Result qoSound2KeyOnHandleEx(int slot, int tone, int group, float volume, float pan, int pitch,
                                     float sendDecibel, float aux1, float aux2, const qoSound2Listener* listener,
                                     const qoSound2Emitter* emitter, qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnParamHandle(int slot, int tone, const qoSound2KeyOnParam* param, qoSound2Handle* handle);
qoSound2Result qoSound2KeySetOnGroupHandle(int slot, int tone, int group, float volume, float pan, int pitch,
                                           qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnGroupHandle(int slot, int tone, int group, qoSound2Handle* handle);
qoSound2Result qoSound2KeySetOnHandle(int slot, int tone, float volume, float pan, int pitch, qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnHandle(int slot, int tone, qoSound2Handle* handle);
qoSound2Result qoSound2InitKeyOnParam(qoSound2KeyOnParam* param);

qoSound2Result qoSound2KeyOnHandleExById(uint32_t id, int tone, int group, float volume, float pan, int pitch,
                                         float sendDecibel, float aux1, float aux2, const qoSound2Listener* listener,
                                         const qoSound2Emitter* emitter, qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnParamHandleById(uint32_t id, int tone, const qoSound2KeyOnParam* param,
                                            qoSound2Handle* handle);
qoSound2Result qoSound2KeySetOnGroupHandleById(uint32_t id, int tone, int group, float volume, float pan, int pitch,
                                               qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnGroupHandleById(uint32_t id, int tone, int group, qoSound2Handle* handle);
qoSound2Result qoSound2KeySetOnHandleById(uint32_t id, int tone, float volume, float pan, int pitch,
                                          qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnHandleById(uint32_t id, int tone, qoSound2Handle* handle);

/// A key-off lets the tone fade over its release time; a stop is immediate and waits for the mixer.
qoSound2Result qoSound2KeyOff(qoSound2Handle handle);
qoSound2Result qoSound2KeyStop(qoSound2Handle handle);
qoSound2Result qoSound2KeyLoopOff(qoSound2Handle handle);  ///< Only marks it: see qoSound2IsHandleLooping.
qoSound2Result qoSound2KeyOffBank(int slot);
qoSound2Result qoSound2KeyOffBankById(uint32_t id);
qoSound2Result qoSound2KeyOffGroup(int group);
qoSound2Result qoSound2KeyOffAll();
qoSound2Result qoSound2KeyStopAll();

qoSound2Result qoSound2PauseHandle(qoSound2Handle handle);
qoSound2Result qoSound2ResumeHandle(qoSound2Handle handle);
qoSound2Result qoSound2PauseAll();
qoSound2Result qoSound2ResumeAll();
void qoSound2SetPauseAllMode(int mode);  ///< 1: pause-all holds every voice; 0: only the pausable tones.
bool qoSound2IsPauseAll();

/// Setters reach every voice and delayed element of the handle at the next update; getters read its first voice.
qoSound2Result qoSound2SetVolume(qoSound2Handle handle, float volume);
qoSound2Result qoSound2SetDecibel(qoSound2Handle handle, float decibel);
qoSound2Result qoSound2SetPan(qoSound2Handle handle, float pan);
qoSound2Result qoSound2SetPitch(qoSound2Handle handle, int pitch);
qoSound2Result qoSound2SetSendDecibel(qoSound2Handle handle, float decibel);
qoSound2Result qoSound2SetSendVolume(qoSound2Handle handle, float volume);
qoSound2Result qoSound2SetAux1(qoSound2Handle handle, float level);
qoSound2Result qoSound2SetAux2(qoSound2Handle handle, float level);
qoSound2Result qoSound2SetVolPanPitchSend(qoSound2Handle handle, float volume, float pan, int pitch, float sendDecibel);
qoSound2Result qoSound2SetVolPanPitch(qoSound2Handle handle, float volume, float pan, int pitch);
qoSound2Result qoSound2SetDecibelPanPitch(qoSound2Handle handle, float decibel, float pan, int pitch);
qoSound2Result qoSound2GetVolume(qoSound2Handle handle, float* volume);
qoSound2Result qoSound2GetDecibel(qoSound2Handle handle, float* decibel);
qoSound2Result qoSound2GetPan(qoSound2Handle handle, float* pan);
qoSound2Result qoSound2GetPitch(qoSound2Handle handle, int* pitch);
qoSound2Result qoSound2GetSendDecibel(qoSound2Handle handle, float* decibel);
qoSound2Result qoSound2GetSendVolume(qoSound2Handle handle, float* volume);
qoSound2Result qoSound2GetAux1(qoSound2Handle handle, float* level);
qoSound2Result qoSound2GetAux2(qoSound2Handle handle, float* level);

/// Volume fades. A handle has one at a time.
qoSound2Result qoSound2FadeVolume(qoSound2Handle handle, float volume, int ms);
qoSound2Result qoSound2FadeOutAndOff(qoSound2Handle handle, int ms);
qoSound2Result qoSound2KeySetOnFadeIn(int slot, int tone, float volume, float pan, int pitch, int ms,
                                      qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnFadeIn(int slot, int tone, float volume, int ms, qoSound2Handle* handle);
qoSound2Result qoSound2KeySetOnFadeInById(uint32_t id, int tone, float volume, float pan, int pitch, int ms,
                                          qoSound2Handle* handle);
qoSound2Result qoSound2KeyOnFadeInById(uint32_t id, int tone, float volume, int ms, qoSound2Handle* handle);
bool qoSound2IsFadeDone(qoSound2Handle handle);
qoSound2Result qoSound2FadeCancel(qoSound2Handle handle);

/// A handle that was never issued is neither active nor ended.
bool qoSound2IsHandleActive(qoSound2Handle handle);
bool qoSound2IsHandleEnded(qoSound2Handle handle);
bool qoSound2IsHandlePaused(qoSound2Handle handle);
bool qoSound2IsHandleReleased(qoSound2Handle handle);
bool qoSound2IsHandleLooping(qoSound2Handle handle);
qoSound2Result qoSound2GetHandleGroup(qoSound2Handle handle, int toneId, int* group);  ///< Tone id -1: any.
bool qoSound2IsWaveKeyOn(int slot, int tone);
bool qoSound2IsToneKeyOnById(uint32_t id, int tone);
bool qoSound2IsToneElementsKeyOn(uint32_t id, int tone);
bool qoSound2IsBankKeyOn(uint32_t id);
qoSound2Handle qoSound2GetVoiceHandle(int voice);  ///< 0 for a free voice, or a number that is none.
qoSound2Result qoSound2GetVoiceState(int voice, qoSound2VoiceState* state);

/// A reserved voice is out of the pool, which leaves a mixer channel for a stream.
qoSound2Result qoSound2VoiceReserve(int* voice);
qoSound2Result qoSound2VoiceReserveIndex(int voice);
qoSound2Result qoSound2VoiceRelease(int voice);
