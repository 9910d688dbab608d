/*
 * Keeps a table of streams addressed by index and offers them as plain functions.
 * qoSound2StreamInit fills the table and qoSound2StreamTerm empties it. In between, starting and
 * cueing go through Begin, changes to levels, buses and callbacks through Change, and questions
 * through Query, which reads the stream's status. These helpers answer an index outside the table
 * with kBadStream, so many public functions need no check of their own. MeterStreams uses the same
 * public calls to feed stream levels into ducking.
 */
#include "sound/Api/Streams.h"

#include <utility>

#include "sound/Core/Core.h"
#include "sound/Core/Levels.h"
#include "sound/Stream/CqoSound2Stream.h"
#include "sound/Stream/StreamTable.h"

using namespace QO::Sound2;

namespace {

using Stream = CqoSound2Stream;
using Intent = Stream::Intent;
using Settings = Stream::Settings;
using Status = Stream::Status;

// Serves both as the ceiling for a bank header and as the size used when the caller gives no entry
// count.
constexpr size_t kLargestBankHeader = 32768;

/// Not smart pointers: a process may exit while a stream's thread runs.
std::array<Stream*, kStreamMax> g_streams = {};
// Entries below this count are live streams and the rest are null. Find relies on that, so the
// count goes up only after a stream has been made.
int g_niCount = 0;
int g_niThreadPriority = 0;
// Holds the last error told for an index without a stream, since there is no stream to remember
// it.
qoSound2Result g_lastIndexError = kOk;

std::span<Stream*> Streams() {
    return std::span(g_streams).first(g_niCount);
}

// Gives null for an index outside the streams made so far, which callers turn into kBadStream.
Stream* Find(int index) {
    return IsIndex(index, g_niCount) ? g_streams[index] : nullptr;
}

// The index is judged before the sound system's state, so a bad index gives kBadStream even when
// nothing is initialized.
qoSound2Result Begin(int index, const Stream::Source& source, Intent intent, int fadeInMs = 0) {
    Stream* stream = Find(index);
    if (!stream) {
        return kBadStream;
    }
    return IsInitialized() ? stream->Begin(source, intent, fadeInMs) : kNotInitialized;
}

/// Acts on one stream, or on all for kEveryStream.
template <typename Act>
qoSound2Result ForOneOrAll(int index, Act act) {
    // An index that fits no stream simply matches nothing here, and the return below reports it.
    for (int each = 0; each < g_niCount; ++each) {
        if (index == each || index == kEveryStream) {
            act(*g_streams[each]);
        }
    }
    // For kEveryStream the answer is kOk even with an empty table. What act itself returns is
    // dropped, so callers that need a stream's own result must call the stream directly.
    return index == kEveryStream || Find(index) ? kOk : kBadStream;
}

// Hands the function to the stream, which runs it on its Settings and ToneParameters. A kOk says
// that the stream was found, not that the value was checked.
template <typename Function>
qoSound2Result Change(int index, Function change) {
    Stream* stream = Find(index);
    if (!stream) {
        return kBadStream;
    }
    stream->Change(change);
    return kOk;
}

// The field is chosen by member pointer and the value is captured by copy, so one template covers
// the float, int and enum fields of the mix.
template <typename T>
qoSound2Result SetMix(int index, T StreamMix::*field, T value) {
    return Change(index, [=](Settings& settings, ToneParameters&) { settings.mix.*field = value; });
}

template <typename T>
qoSound2Result SetSetting(int index, T Settings::*field, T value) {
    return Change(index, [=](Settings& settings, ToneParameters&) { settings.*field = value; });
}

/// Answers `ask(status)`.
template <typename Ask>
int Query(int index, Ask ask) {
    // Answers and error codes share the int that is returned: an unknown index gives kBadStream in
    // place of a value.
    Stream* stream = Find(index);
    return stream ? static_cast<int>(ask(stream->GetStatus())) : kBadStream;
}

// Multiplying before dividing keeps parts of a second: 24000 samples at 48000 Hz give 24000 * 1000
// / 48000 = 500, while dividing first would give 0. A rate of 0, with no format known, gives 0 and
// avoids the division.
uint64_t ToMs(uint64_t samples, const Status& status) {
    return status.format.sampleRate == 0 ? 0 : samples * 1000 / status.format.sampleRate;
}

// Turns bytes into samples by way of the block size. With 1024 bytes and 512 samples per block,
// 3072 bytes give 3072 * 512 / 1024 = 1536. Widening to 64 bits comes before the product, so the
// product does not wrap at 32 bits.
uint64_t BufferedSamples(const Status& status) {
    const StreamFormat& format = status.format;
    return format.bytesPerBlock == 0 ? 0
                                     : uint64_t{status.bufferedBytes} * format.samplesPerBlock / format.bytesPerBlock;
}

}  // namespace

// Streams that are neither playing nor paused fail the decibel query and are skipped. The result
// tells whether at least one level was added.
bool QO::Sound2::MeterStreams(Ducking& ducking) {
    bool any = false;
    for (int index = 0; index < g_niCount; ++index) {
        if (float decibel = 0; qoSound2StreamGetTotalDecibel(index, &decibel) == kOk) {
            ducking.AddLevel(qoSound2StreamGetBus(index), decibel);
            any = true;
        }
    }
    return any;
}

int QO::Sound2::GetStreamThreadPriority() {
    return g_niThreadPriority;
}

qoSound2Result qoSound2StreamInit(int count) {
    // The limit is kStreamMax + 1 because count is a number of streams, not an index, so a full
    // table is allowed. A count of 0 succeeds and leaves the table as if not initialized.
    if (!IsIndex(count, kStreamMax + 1)) {
        return kFailed;
    }
    if (g_niCount != 0) {
        return kAlreadyInitialized;
    }
    // The count itself is the loop variable, so at any moment it covers just the streams already
    // made. If one cannot be made, qoSound2StreamTerm takes down those before it and no others.
    for (; g_niCount < count; ++g_niCount) {
        // The table takes over ownership from the smart pointer; qoSound2StreamTerm gives it back
        // through HookDeleter.
        g_streams[g_niCount] = MakeOwned<Stream>(g_niCount).release();
        if (!g_streams[g_niCount]) {
            qoSound2StreamTerm();
            return kFailed;
        }
    }
    return kOk;
}

qoSound2Result qoSound2StreamSetBuffer(int index, uint32_t readSize, uint32_t bankEntries, int, int,
                                       uint32_t ringFactor) {
    Stream* stream = Find(index);
    if (!stream) {
        return kBadStream;
    }
    // Room for the fixed header plus one 32-bit value per entry: 100 entries need
    // sizeof(BankHeader) + 400 bytes.
    const size_t bankHeader = sizeof(BankHeader) + bankEntries * sizeof(uint32_t);
    // A ring factor of 0 stands for 2, so a read size of 65536 gives a ring of 131072 bytes. With
    // no entry count the header gets the largest size, and a larger computed size is cut to it.
    stream->SetBufferSizes(readSize, size_t{readSize} * (ringFactor == 0 ? 2 : ringFactor),
                           bankEntries == 0 ? kLargestBankHeader : std::min(bankHeader, kLargestBankHeader));
    return kOk;
}

// Stops at the first stream that is busy or cannot get its buffers. Streams before it keep what
// they were given.
qoSound2Result qoSound2StreamAllocate() {
    for (int index = 0; index < g_niCount; ++index) {
        if (qoSound2StreamIsBusy(index) || !g_streams[index]->AllocateBuffers()) {
            return kFailed;
        }
    }
    return kOk;
}

qoSound2Result qoSound2StreamTerm() {
    if (g_niCount == 0) {
        return kNotInitialized;
    }
    // All are idle before any goes: a callback of one may still ask about another.
    qoSound2StreamStop(kEveryStream);
    // Stop has been asked of all streams before the first wait, so they can wind down side by
    // side.
    ForOneOrAll(kEveryStream, [](Stream& stream) { stream.WaitUntilIdle(); });
    for (Stream*& stream : Streams()) {
        // The slot is set to null before the stream is destroyed, so Find no longer hands it out
        // while its destructor runs.
        HookDeleter()(std::exchange(stream, nullptr));
    }
    // Reset last, because Streams() above takes its range from this count.
    g_niCount = 0;
    return kOk;
}

// Stores the number for GetStreamThreadPriority to hand out; nothing is applied to a running
// thread here.
qoSound2Result qoSound2StreamSetThreadPriority(int priority) {
    g_niThreadPriority = priority;
    return kOk;
}

int qoSound2StreamGetCount() {
    return g_niCount;
}

qoSound2Result qoSound2StreamStartEx(int index, const char* path, uint32_t offset, int entry) {
    return Begin(index, {path, offset, entry}, Intent::Play);
}

qoSound2Result qoSound2StreamStartExPos(int index, const char* path, uint32_t offset, int entry, uint32_t position) {
    return Begin(index, {path, offset, entry, position}, Intent::Play);
}

// Leaves entry and position at the defaults of Stream::Source.
qoSound2Result qoSound2StreamStart(int index, const char* path, uint32_t offset) {
    return Begin(index, {path, offset}, Intent::Play);
}

// Position comes after entry in the source, so kWholeFile has to be named here to reach it.
qoSound2Result qoSound2StreamStartPos(int index, const char* path, uint32_t offset, uint32_t position) {
    return Begin(index, {path, offset, Stream::kWholeFile, position}, Intent::Play);
}

qoSound2Result qoSound2StreamStartExFadeIn(int index, const char* path, uint32_t offset, int entry, int ms) {
    return Begin(index, {path, offset, entry}, Intent::Play, ms);
}

qoSound2Result qoSound2StreamStartExFadeInPos(int index, const char* path, uint32_t offset, int entry, int ms,
                                              uint32_t position) {
    return Begin(index, {path, offset, entry, position}, Intent::Play, ms);
}

qoSound2Result qoSound2StreamStartFadeIn(int index, const char* path, uint32_t offset, int ms) {
    return Begin(index, {path, offset}, Intent::Play, ms);
}

qoSound2Result qoSound2StreamStartFadeInPos(int index, const char* path, uint32_t offset, int ms, uint32_t position) {
    return Begin(index, {path, offset, Stream::kWholeFile, position}, Intent::Play, ms);
}

// The Cue calls build the same sources as the Start calls and differ in the intent;
// qoSound2StreamPlay is the call that then sets a stream playing.
qoSound2Result qoSound2StreamCueEx(int index, const char* path, uint32_t offset, int entry) {
    return Begin(index, {path, offset, entry}, Intent::Cue);
}

qoSound2Result qoSound2StreamCueExPos(int index, const char* path, uint32_t offset, int entry, uint32_t position) {
    return Begin(index, {path, offset, entry, position}, Intent::Cue);
}

qoSound2Result qoSound2StreamCue(int index, const char* path, uint32_t offset) {
    return Begin(index, {path, offset}, Intent::Cue);
}

qoSound2Result qoSound2StreamCuePos(int index, const char* path, uint32_t offset, uint32_t position) {
    return Begin(index, {path, offset, Stream::kWholeFile, position}, Intent::Cue);
}

qoSound2Result qoSound2StreamPlay(int index) {
    return ForOneOrAll(index, [](Stream& stream) { stream.Play(0); });
}

qoSound2Result qoSound2StreamPlayFadeIn(int index, int ms) {
    return ForOneOrAll(index, [ms](Stream& stream) { stream.Play(ms); });
}

// Borrows the stream to read a bank's entry count, and blocks the caller until that is done. A
// busy stream is refused with kFailed so that its sound is not disturbed. A bad index does not
// count as busy and gets kBadStream from Begin.
int qoSound2StreamGetEntryCount(int index, const char* path, uint32_t offset) {
    const qoSound2Result result =
        qoSound2StreamIsBusy(index) ? kFailed : Begin(index, {path, offset, 0}, Intent::CountEntries);
    if (result != kOk) {
        return result;
    }
    Find(index)->WaitUntilIdle();
    return Find(index)->GetStatus().entryCount;
}

// A single stream is stopped directly so that its own result reaches the caller, which ForOneOrAll
// would drop. Without such a stream, kEveryStream stops them all and other values give kBadStream.
qoSound2Result qoSound2StreamStop(int index) {
    Stream* one = Find(index);
    return one ? one->Stop() : ForOneOrAll(index, [](Stream& stream) { stream.Stop(); });
}

// Works on a single stream; kEveryStream is not handled as it is in Stop, Play and Pause.
qoSound2Result qoSound2StreamFadeOut(int index, int ms) {
    Stream* stream = Find(index);
    return stream ? stream->FadeOut(ms) : kBadStream;
}

qoSound2Result qoSound2StreamSetVolumeFade(int index, float volume, int ms) {
    Stream* stream = Find(index);
    return stream ? stream->FadeTo(volume, ms) : kBadStream;
}

qoSound2Result qoSound2StreamCancelFade(int index) {
    return SetMix(index, &StreamMix::fade, StreamMix::FadeKind::None);
}

qoSound2Result qoSound2StreamPause(int index, bool pause) {
    return ForOneOrAll(index, [pause](Stream& stream) { stream.Pause(pause); });
}

// Only mode 1 switches the setting on; other values switch it off. It reaches the streams that
// exist now, so streams made by a later qoSound2StreamInit are not affected by this call.
qoSound2Result qoSound2StreamSetPauseAllMode(int mode) {
    for (int index = 0; index < g_niCount; ++index) {
        SetSetting(index, &Settings::pausesWhateverTheTone, mode == 1);
    }
    return kOk;
}

qoSound2Result qoSound2StreamSetDecibel(int index, float decibel) {
    return SetMix(index, &StreamMix::decibel, decibel);
}

qoSound2Result qoSound2StreamSetSendDecibel(int index, float decibel) {
    return SetMix(index, &StreamMix::sendDecibel, decibel);
}

qoSound2Result qoSound2StreamSetPan(int index, float pan) {
    return SetMix(index, &StreamMix::pan, pan);
}

qoSound2Result qoSound2StreamSetPitch(int index, int pitch) {
    return SetMix(index, &StreamMix::pitch, pitch);
}

// The mix stores decibels, so the volume is converted on the way in and qoSound2StreamGetVolume
// converts it back.
qoSound2Result qoSound2StreamSetVolume(int index, float volume) {
    return qoSound2StreamSetDecibel(index, qoSound2VolumeToDecibel(volume));
}

qoSound2Result qoSound2StreamSetSendVolume(int index, float volume) {
    return qoSound2StreamSetSendDecibel(index, qoSound2VolumeToDecibel(volume));
}

qoSound2Result qoSound2StreamGetDecibel(int index, float* decibel) {
    return Query(index, [=](const Status& status) { return Answer(decibel, status.mix.decibel); });
}

qoSound2Result qoSound2StreamGetVolume(int index, float* volume) {
    return Query(index,
                 [=](const Status& status) { return Answer(volume, qoSound2DecibelToVolume(status.mix.decibel)); });
}

qoSound2Result qoSound2StreamSetSendBus(int index, int fxBus) {
    return Change(index, [=](Settings&, ToneParameters& tone) { tone.fxBus = fxBus; });
}

qoSound2Result qoSound2StreamSetBus(int index, int bus) {
    return Change(index, [=](Settings&, ToneParameters& tone) { tone.bus = bus; });
}

qoSound2Result qoSound2StreamSetMatrixRow(int index, const float* gains, int count, int row) {
    // The stream records the failure for null gains or a bad row. A bad index passes this test on
    // purpose of the stream check and gets kBadStream from Change.
    if (Stream* stream = Find(index); stream && (!gains || !IsIndex(row, kSpeakerCount))) {
        return stream->Fail(kFailed);
    }
    return Change(index, [=](Settings& settings, ToneParameters&) {
        // The matrix comes into being with the first row that is set; later calls change their row
        // in the same matrix.
        Matrix& matrix = settings.mix.matrix ? *settings.mix.matrix : settings.mix.matrix.emplace();
        for (int speaker = 0; speaker < kSpeakerCount; ++speaker) {
            // The whole row is rewritten. With a count of 2, speakers 0 and 1 get the clamped
            // gains and the others 0; gains beyond kSpeakerCount are not read.
            matrix[row][speaker] = speaker < count ? ClampGain(gains[speaker]) : 0;
        }
    });
}

qoSound2Result qoSound2StreamSetMatrix(int index, const float* gains, int count) {
    return qoSound2StreamSetMatrixRow(index, gains, count, 0);
}

// Callback and user pointer are stored as one value in a single change, so a new callback is not
// paired with the old pointer.
qoSound2Result qoSound2StreamSetEndCallback(int index, qoSound2StreamCallback callback, void* user) {
    return SetSetting(index, &Settings::onEnd, {callback, user});
}

qoSound2Result qoSound2StreamSetLoopCallback(int index, qoSound2StreamCallback callback, void* user) {
    return SetSetting(index, &Settings::onLoop, {callback, user});
}

qoSound2Result qoSound2StreamSetOpenParam(int index, uint32_t value) {
    return SetSetting(index, &Settings::openParameter, value);
}

// The index is tested first because qoSound2StreamGetState answers a bad one with an error code,
// which would otherwise be compared as if it were a state.
bool qoSound2StreamIsBusy(int index) {
    return Find(index) && qoSound2StreamGetState(index) != kqoSound2StreamIdle;
}

bool qoSound2StreamIsPaused(int index) {
    return qoSound2StreamGetState(index) == kqoSound2StreamPaused;
}

// A bad index counts as ready, so a loop that waits for this does not hang on a stream that does
// not exist.
bool qoSound2StreamIsReady(int index) {
    return !Find(index) || Find(index)->GetStatus().fed;
}

int qoSound2StreamGetState(int index) {
    return Query(index, [](const Status& status) { return status.state; });
}

int qoSound2StreamGetSampleCount(int index) {
    return Query(index, [](const Status& status) { return status.format.sampleCount; });
}

int qoSound2StreamGetLength(int index) {
    return Query(index, [](const Status& status) { return ToMs(status.format.sampleCount, status); });
}

int qoSound2StreamGetPlayedSamples(int index) {
    return Query(index, [](const Status& status) { return status.playedSamples; });
}

int qoSound2StreamGetPlayTime(int index) {
    return Query(index, [](const Status& status) { return ToMs(status.playedSamples, status); });
}

int qoSound2StreamGetBufferedBytes(int index) {
    return Query(index, [](const Status& status) { return status.bufferedBytes; });
}

int qoSound2StreamGetBufferedSamples(int index) {
    return Query(index, [](const Status& status) { return BufferedSamples(status); });
}

// Goes from bytes to samples to milliseconds: 1536 buffered samples at 48000 Hz are 32 ms.
int qoSound2StreamGetBufferedTime(int index) {
    return Query(index, [](const Status& status) { return ToMs(BufferedSamples(status), status); });
}

int qoSound2StreamGetBus(int index) {
    return Query(index, [](const Status& status) { return status.format.tone.bus; });
}

int qoSound2StreamGetTone3DType(int index) {
    return Query(index, [](const Status& status) { return status.format.tone.type3D; });
}

// Gives kFailed and leaves the caller's value alone unless the stream is playing or paused.
// MeterStreams depends on this to pass over idle and cued streams.
qoSound2Result qoSound2StreamGetTotalDecibel(int index, float* decibel) {
    return Query(index, [=](const Status& status) {
        const bool isPlaying = status.state == kqoSound2StreamPlaying || status.state == kqoSound2StreamPaused;
        return isPlaying ? Answer(decibel, status.mix.TotalDecibel(status.format.tone)) : kFailed;
    });
}

qoSound2Result qoSound2StreamGetLastError(int index) {
    if (Stream* stream = Find(index)) {
        return stream->TakeLastError();
    }
    // Like a stream's own error, this one is told once.
    const qoSound2Result error = g_niCount == 0 ? kNotInitialized : kBadStream;
    // The first call gives the error and stores it; the next finds the same error stored, gives
    // kOk and clears it. A different error in between is told at once.
    return g_lastIndexError = g_lastIndexError == error ? kOk : error;
}
