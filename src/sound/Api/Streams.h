// Long sounds, played straight from a file: a whole sound file, or (the Ex forms) one entry of a bank file.
//
// Every function answers kBadStream for an index that is none, unless it says otherwise.
#pragma once

#include <cstddef>

#include "sound/Api/Types.h"

enum qoSound2StreamState : int32_t {
    kqoSound2StreamIdle,
    kqoSound2StreamStarting,
    kqoSound2StreamCued,
    kqoSound2StreamPlaying,
    kqoSound2StreamPaused,
    kqoSound2StreamStopping,
};

/// Runs on the mixing thread.
using qoSound2StreamCallback = void (*)(int stream, void* user);

/// Init, SetBuffer for each stream, Allocate; only then may a stream start.
qoSound2Result qoSound2StreamInit(int count);
qoSound2Result qoSound2StreamSetBuffer(int stream, uint32_t readSize, uint32_t bankEntries, int unused1, int unused2,
                                       uint32_t ringFactor);
qoSound2Result qoSound2StreamAllocate();
qoSound2Result qoSound2StreamTerm();
qoSound2Result qoSound2StreamSetThreadPriority(int priority);
int qoSound2StreamGetCount();

/// These succeed once the stream's thread runs; what that finds wrong is told by qoSound2StreamGetLastError.
/// `offset` is where the source begins in the file, `position` the sample at which to start.
qoSound2Result qoSound2StreamStartEx(int stream, const char* path, uint32_t offset, int entry);
qoSound2Result qoSound2StreamStartExPos(int stream, const char* path, uint32_t offset, int entry, uint32_t position);
qoSound2Result qoSound2StreamStart(int stream, const char* path, uint32_t offset);
qoSound2Result qoSound2StreamStartPos(int stream, const char* path, uint32_t offset, uint32_t position);
qoSound2Result qoSound2StreamStartExFadeIn(int stream, const char* path, uint32_t offset, int entry, int ms);
qoSound2Result qoSound2StreamStartExFadeInPos(int stream, const char* path, uint32_t offset, int entry, int ms,
                                              uint32_t position);
qoSound2Result qoSound2StreamStartFadeIn(int stream, const char* path, uint32_t offset, int ms);
qoSound2Result qoSound2StreamStartFadeInPos(int stream, const char* path, uint32_t offset, int ms, uint32_t position);

/// A cued stream fills its buffer and waits to be played.
qoSound2Result qoSound2StreamCueEx(int stream, const char* path, uint32_t offset, int entry);
qoSound2Result qoSound2StreamCueExPos(int stream, const char* path, uint32_t offset, int entry, uint32_t position);
qoSound2Result qoSound2StreamCue(int stream, const char* path, uint32_t offset);
qoSound2Result qoSound2StreamCuePos(int stream, const char* path, uint32_t offset, uint32_t position);
qoSound2Result qoSound2StreamPlay(int stream);  ///< Also kEveryStream.
qoSound2Result qoSound2StreamPlayFadeIn(int stream, int ms);

/// Reads a bank file's header and waits for it. 0 when it cannot be read.
int qoSound2StreamGetEntryCount(int stream, const char* path, uint32_t offset);

qoSound2Result qoSound2StreamStop(int stream);  ///< Also kEveryStream.
qoSound2Result qoSound2StreamFadeOut(int stream, int ms);
qoSound2Result qoSound2StreamPause(int stream, bool pause);  ///< Also kEveryStream.
qoSound2Result qoSound2StreamSetPauseAllMode(int mode);      ///< 1: also streams of tones that are not pausable.

/// Level, send, pan, pitch and matrix return to their defaults when a play ends.
qoSound2Result qoSound2StreamSetDecibel(int stream, float decibel);
qoSound2Result qoSound2StreamSetVolume(int stream, float volume);
qoSound2Result qoSound2StreamGetDecibel(int stream, float* decibel);
qoSound2Result qoSound2StreamGetVolume(int stream, float* volume);
qoSound2Result qoSound2StreamSetVolumeFade(int stream, float volume, int ms);
qoSound2Result qoSound2StreamCancelFade(int stream);
qoSound2Result qoSound2StreamSetSendDecibel(int stream, float decibel);
qoSound2Result qoSound2StreamSetSendVolume(int stream, float volume);
qoSound2Result qoSound2StreamSetSendBus(int stream, int fxBus);
qoSound2Result qoSound2StreamSetBus(int stream, int bus);
qoSound2Result qoSound2StreamSetPan(int stream, float pan);
qoSound2Result qoSound2StreamSetPitch(int stream, int pitch);
qoSound2Result qoSound2StreamSetMatrixRow(int stream, const float* gains, int count, int row);
qoSound2Result qoSound2StreamSetMatrix(int stream, const float* gains, int count);
qoSound2Result qoSound2StreamSetEndCallback(int stream, qoSound2StreamCallback callback, void* user);
qoSound2Result qoSound2StreamSetLoopCallback(int stream, qoSound2StreamCallback callback, void* user);
qoSound2Result qoSound2StreamSetOpenParam(int stream, uint32_t value);  ///< For files named ".edat".

int qoSound2StreamGetState(int stream);   ///< A qoSound2StreamState.
bool qoSound2StreamIsBusy(int stream);    ///< False for an index that is none.
bool qoSound2StreamIsPaused(int stream);  ///< False for an index that is none.
bool qoSound2StreamIsReady(int stream);   ///< True for an index that is none.
int qoSound2StreamGetSampleCount(int stream);
int qoSound2StreamGetLength(int stream);
int qoSound2StreamGetPlayedSamples(int stream);
int qoSound2StreamGetPlayTime(int stream);
int qoSound2StreamGetBufferedBytes(int stream);
int qoSound2StreamGetBufferedSamples(int stream);
int qoSound2StreamGetBufferedTime(int stream);
qoSound2Result qoSound2StreamGetTotalDecibel(int stream, float* decibel);
int qoSound2StreamGetBus(int stream);
int qoSound2StreamGetTone3DType(int stream);
qoSound2Result qoSound2StreamGetLastError(int stream);  ///< Also clears it.

/// How streams read their files: stdio, unless others are installed while no stream runs. Failures are negative.
using qoSound2FileOpenFunc = int (*)(const char* path, uint32_t parameter);
using qoSound2FileCloseFunc = qoSound2Result (*)(int file);
using qoSound2FileReadFunc = int64_t (*)(int file, void* buffer, uint32_t size, uint32_t sizeHigh);
using qoSound2FileSeekFunc = int64_t (*)(int file, uint32_t offset, uint32_t offsetHigh);
using qoSound2FileCancelFunc = qoSound2Result (*)(int file);

qoSound2FileOpenFunc qoSound2SetFileOpenFunc(qoSound2FileOpenFunc function);
qoSound2FileCloseFunc qoSound2SetFileCloseFunc(qoSound2FileCloseFunc function);
qoSound2FileReadFunc qoSound2SetFileReadFunc(qoSound2FileReadFunc function);
qoSound2FileSeekFunc qoSound2SetFileSeekFunc(qoSound2FileSeekFunc function);
qoSound2FileCancelFunc qoSound2SetFileCancelFunc(qoSound2FileCancelFunc function);
qoSound2FileOpenFunc qoSound2GetFileOpenFunc();
qoSound2FileCloseFunc qoSound2GetFileCloseFunc();
qoSound2FileReadFunc qoSound2GetFileReadFunc();
qoSound2FileSeekFunc qoSound2GetFileSeekFunc();
qoSound2FileCancelFunc qoSound2GetFileCancelFunc();
