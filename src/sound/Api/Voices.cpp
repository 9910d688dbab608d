/*
 * Controls and queries sounds that have been keyed on, mostly by handing a predicate over Request
 * to the one VoicePool held by the core. Ending a sound has two halves, one for the voices already
 * sounding and one for the elements still waiting to start. Setters funnel through SetParam, which
 * edits the stored request, and getters through GetParam, which reads it back from one voice.
 * Questions about tones and waves first look the tone up in the bank table, then search the pool
 * for a match. Reserving and releasing voices bypasses requests and switches a voice directly
 * between Free and Reserved.
 */
#include "sound/Api/Voices.h"

#include "sound/Core/Core.h"

using namespace QO::Sound2;

namespace {

VoicePool& Pool() {
    return GetCore().voices;
}

// Both calls are needed: releasing alone would let matching elements that still wait start after
// the key-off. Matching nothing is still a success.
qoSound2Result ReleaseAndDrop(const VoicePool::Selector& chosen) {
    Pool().Release(chosen);
    Pool().DropWaiting(chosen);
    return kOk;
}

// The member pointer picks the parameter, and `check` carries the caller's verdict on the value,
// so a refused value never reaches the pool.
template <typename T>
qoSound2Result SetParam(qoSound2Handle handle, T qoSound2KeyOnParam::*field, T value, qoSound2Result check = kOk) {
    // A zero handle outranks a bad value: volume -1 on handle 0 answers kBadHandle, not
    // kNegativeVolume.
    if (handle == 0 || check != kOk) {
        return handle == 0 ? kBadHandle : check;
    }
    return Pool().Change(handle, [=](Request& request) { request.param.*field = value; });
}

// The optional `convert` lets one stored field be read in two units, as volume is by
// qoSound2GetVolume and qoSound2GetDecibel. When no voice is found the output is left untouched,
// and callers below rely on that to keep their defaults.
template <typename T>
qoSound2Result GetParam(qoSound2Handle handle, T qoSound2KeyOnParam::*field, T* value, T (*convert)(T) = nullptr) {
    const Voice* voice = Pool().FindVoice(OfHandle(handle));
    if (!voice) {
        return kBadHandle;
    }
    const T stored = voice->request.param.*field;
    return Answer(value, convert ? convert(stored) : stored);
}

// Both ends are allowed. A NaN fails both comparisons and is refused.
qoSound2Result CheckAux(float level) {
    return level >= 0 && level <= 1 ? kOk : kFailed;
}

// Looks at a single voice, even when the handle has several. False may also mean that no voice was
// found.
bool IsFirstVoiceIn(qoSound2Handle handle, VoiceState state) {
    const Voice* voice = Pool().FindVoice(OfHandle(handle));
    return voice && voice->state == state;
}

// Compares addresses, not tone numbers, since tones of different banks may share a number.
bool IsKeyedOn(const Tone& tone) {
    return Pool().Has([&tone](const Request& request) { return request.tone.address == tone.address; });
}

// Moves a voice only out of the expected state, so a playing voice can be neither reserved nor
// freed this way. The range test must come first, as it guards the array access.
qoSound2Result MoveVoice(int index, VoiceState from, VoiceState to) {
    if (!IsIndex(index, kVoiceMax) || Pool().Voices()[index].state != from) {
        return kFailed;
    }
    Pool().Voices()[index].state = to;
    return kOk;
}

}  // namespace

// The answer comes from Release alone; whatever EndWaiting ended is not reported.
qoSound2Result qoSound2KeyOff(qoSound2Handle handle) {
    Pool().EndWaiting(handle);
    return Pool().Release(OfHandle(handle)) ? kOk : kBadHandle;
}

qoSound2Result qoSound2KeyStop(qoSound2Handle handle) {
    Pool().EndWaiting(handle);
    return Pool().Stop(OfHandle(handle)) ? kOk : kBadHandle;
}

// Visits all voices instead of stopping at the first match, because one key-on may hold several.
// Repeating the call succeeds again while a voice is active.
qoSound2Result qoSound2KeyLoopOff(qoSound2Handle handle) {
    qoSound2Result result = kBadHandle;
    for (Voice& voice : Pool().Voices()) {
        if (voice.IsActive() && voice.request.handle == handle) {
            voice.loopEnded = true;
            result = kOk;
        }
    }
    return result;
}

// Only the range is checked, so a valid slot with nothing playing answers kOk.
qoSound2Result qoSound2KeyOffBank(int slot) {
    return IsIndex(slot, kBankMax) ? ReleaseAndDrop(OfSlot(slot)) : kBadBankSlot;
}

qoSound2Result qoSound2KeyOffBankById(uint32_t id) {
    const BankChoice bank = BankById(id);
    return bank.failure == kOk ? qoSound2KeyOffBank(bank.slot) : bank.failure;
}

// The group number is not checked; one that no request carries simply matches nothing.
qoSound2Result qoSound2KeyOffGroup(int group) {
    return ReleaseAndDrop([group](const Request& request) { return request.param.group == group; });
}

qoSound2Result qoSound2KeyOffAll() {
    return IsInitialized() ? ReleaseAndDrop(EveryRequest) : kNotInitialized;
}

qoSound2Result qoSound2KeyStopAll() {
    if (!IsInitialized()) {
        return kNotInitialized;
    }
    Pool().Stop(EveryRequest);
    Pool().DropWaiting(EveryRequest);
    return kOk;
}

qoSound2Result qoSound2PauseHandle(qoSound2Handle handle) {
    return Pool().SetPausedByHandle(handle, true) ? kOk : kBadHandle;
}

qoSound2Result qoSound2ResumeHandle(qoSound2Handle handle) {
    return Pool().SetPausedByHandle(handle, false) ? kOk : kBadHandle;
}

qoSound2Result qoSound2PauseAll() {
    return Pool().SetPauseAll(true) ? kOk : kFailed;
}

qoSound2Result qoSound2ResumeAll() {
    return Pool().SetPauseAll(false) ? kOk : kFailed;
}

// Any mode other than 1 acts as 0.
void qoSound2SetPauseAllMode(int mode) {
    Pool().SetPauseAllHoldsEveryTone(mode == 1);
}

bool qoSound2IsPauseAll() {
    return Pool().IsPauseAll();
}

// There is no upper limit here; only negative volumes are refused.
qoSound2Result qoSound2SetVolume(qoSound2Handle handle, float volume) {
    return SetParam(handle, &qoSound2KeyOnParam::volume, volume, volume < 0 ? kNegativeVolume : kOk);
}

// Volume is stored as a linear value, so decibels are converted first and then pass the same
// check.
qoSound2Result qoSound2SetDecibel(qoSound2Handle handle, float decibel) {
    return qoSound2SetVolume(handle, qoSound2DecibelToVolume(decibel));
}

qoSound2Result qoSound2SetPan(qoSound2Handle handle, float pan) {
    return SetParam(handle, &qoSound2KeyOnParam::pan, pan);
}

qoSound2Result qoSound2SetPitch(qoSound2Handle handle, int pitch) {
    return SetParam(handle, &qoSound2KeyOnParam::pitch, pitch);
}

qoSound2Result qoSound2SetSendDecibel(qoSound2Handle handle, float decibel) {
    return SetParam(handle, &qoSound2KeyOnParam::sendDecibel, decibel);
}

// The send level is stored in decibels, the reverse of volume. The conversion runs even for a
// negative volume, but SetParam returns the failure before using its result.
qoSound2Result qoSound2SetSendVolume(qoSound2Handle handle, float volume) {
    return SetParam(handle, &qoSound2KeyOnParam::sendDecibel, qoSound2VolumeToDecibel(volume),
                    volume < 0 ? kNegativeSendVolume : kOk);
}

qoSound2Result qoSound2SetAux1(qoSound2Handle handle, float level) {
    return SetParam(handle, &qoSound2KeyOnParam::aux1, level, CheckAux(level));
}

qoSound2Result qoSound2SetAux2(qoSound2Handle handle, float level) {
    return SetParam(handle, &qoSound2KeyOnParam::aux2, level, CheckAux(level));
}

// Starts with qoSound2SetVolume to check the handle and the sign of the volume, so a refused call
// leaves pan, pitch and send as they were.
qoSound2Result qoSound2SetVolPanPitchSend(qoSound2Handle handle, float volume, float pan, int pitch,
                                          float sendDecibel) {
    if (const qoSound2Result result = qoSound2SetVolume(handle, volume); result != kOk) {
        return result;
    }
    qoSound2KeyOnParam param{volume, pan, pitch, sendDecibel};
    // The whole record is replaced below, so without these two reads the aux levels would fall
    // back to 1. They come from one voice and are then written to all requests of the handle.
    qoSound2GetAux1(handle, &param.aux1);
    qoSound2GetAux2(handle, &param.aux2);
    return Pool().Change(handle, [&param](Request& request) {
        // The group is taken from each request in turn: elements in groups 3 and 5 stay in 3 and
        // 5, where one shared value would merge them.
        param.group = request.param.group;
        request.param = param;
    });
}

// Reads the send level back only to pass it on unchanged; if that read fails, 0 dB is used.
qoSound2Result qoSound2SetVolPanPitch(qoSound2Handle handle, float volume, float pan, int pitch) {
    float sendDecibel = 0;
    qoSound2GetSendDecibel(handle, &sendDecibel);
    return qoSound2SetVolPanPitchSend(handle, volume, pan, pitch, sendDecibel);
}

qoSound2Result qoSound2SetDecibelPanPitch(qoSound2Handle handle, float decibel, float pan, int pitch) {
    return qoSound2SetVolPanPitch(handle, qoSound2DecibelToVolume(decibel), pan, pitch);
}

qoSound2Result qoSound2GetVolume(qoSound2Handle handle, float* volume) {
    return GetParam(handle, &qoSound2KeyOnParam::volume, volume);
}

qoSound2Result qoSound2GetDecibel(qoSound2Handle handle, float* decibel) {
    return GetParam(handle, &qoSound2KeyOnParam::volume, decibel, qoSound2VolumeToDecibel);
}

qoSound2Result qoSound2GetPan(qoSound2Handle handle, float* pan) {
    return GetParam(handle, &qoSound2KeyOnParam::pan, pan);
}

qoSound2Result qoSound2GetPitch(qoSound2Handle handle, int* pitch) {
    return GetParam(handle, &qoSound2KeyOnParam::pitch, pitch);
}

qoSound2Result qoSound2GetSendDecibel(qoSound2Handle handle, float* decibel) {
    return GetParam(handle, &qoSound2KeyOnParam::sendDecibel, decibel);
}

qoSound2Result qoSound2GetSendVolume(qoSound2Handle handle, float* volume) {
    return GetParam(handle, &qoSound2KeyOnParam::sendDecibel, volume, qoSound2DecibelToVolume);
}

qoSound2Result qoSound2GetAux1(qoSound2Handle handle, float* level) {
    return GetParam(handle, &qoSound2KeyOnParam::aux1, level);
}

qoSound2Result qoSound2GetAux2(qoSound2Handle handle, float* level) {
    return GetParam(handle, &qoSound2KeyOnParam::aux2, level);
}

bool qoSound2IsHandleActive(qoSound2Handle handle) {
    return Pool().WasIssued(handle) && Pool().Has(OfHandle(handle));
}

// Without the WasIssued test, a number that was never a handle would look like one that has ended.
bool qoSound2IsHandleEnded(qoSound2Handle handle) {
    return Pool().WasIssued(handle) && !Pool().Has(OfHandle(handle));
}

bool qoSound2IsHandlePaused(qoSound2Handle handle) {
    return IsFirstVoiceIn(handle, VoiceState::Paused);
}

bool qoSound2IsHandleReleased(qoSound2Handle handle) {
    return IsFirstVoiceIn(handle, VoiceState::Releasing);
}

// One voice is enough: its tone must have the loop flag, and qoSound2KeyLoopOff must not have
// marked it.
bool qoSound2IsHandleLooping(qoSound2Handle handle) {
    const auto voices = Pool().Voices();
    return std::any_of(voices.begin(), voices.end(), [handle](const Voice& voice) {
        return voice.request.handle == handle && (voice.request.tone.record.flags & ToneRecord::kLoops) &&
               !voice.loopEnded;
    });
}

// The tone id matters because the elements of one handle can be in different groups; with -1 the
// first voice found answers.
qoSound2Result qoSound2GetHandleGroup(qoSound2Handle handle, int toneId, int* group) {
    const Voice* voice = Pool().FindVoice([=](const Request& request) {
        return request.handle == handle && (toneId == -1 || request.tone.record.id == toneId);
    });
    return voice ? Answer(group, voice->request.param.group) : kBadHandle;
}

bool qoSound2IsWaveKeyOn(int slot, int number) {
    const std::optional<Tone> tone = GetCore().banks.FindTone(slot, number);
    // Matches on the wave and not the tone, so another tone that plays the same wave counts too.
    // It dereferences `tone`, so it may run only after the test in the return statement.
    const auto playsWave = [&tone](const Request& request) {
        const ToneRecord& record = request.tone.record;
        return record.waveIdentity == tone->record.waveIdentity && record.waveOffset == tone->record.waveOffset;
    };
    return tone && (Pool().FindVoice(playsWave) ||
                    Pool().Has([&](const Request& request) { return request.slot == slot && playsWave(request); }));
}

bool qoSound2IsToneKeyOnById(uint32_t id, int number) {
    const std::optional<Tone> tone = GetCore().banks.FindTone(qoSound2GetBankSlotById(id), number);
    return tone && IsKeyedOn(*tone);
}

// Follows the chain of elements from the given tone until one is keyed on.
bool qoSound2IsToneElementsKeyOn(uint32_t id, int number) {
    const int slot = qoSound2GetBankSlotById(id);
    std::optional<Tone> element = GetCore().banks.FindTone(slot, number);
    // The first element counts as well: with 2 further elements, `left` runs 2, 1, 0 and three are
    // tested. The count also ends the walk if the links form a circle, and a missing element ends
    // it early.
    for (int left = element ? element->record.furtherElements : 0; element && left >= 0; --left) {
        if (IsKeyedOn(*element)) {
            return true;
        }
        element = GetCore().banks.FindTone(slot, element->NextElement());
    }
    return false;
}

// A request stores its slot and not the bank's id, so the id is read from the bank in that slot.
bool qoSound2IsBankKeyOn(uint32_t id) {
    return Pool().Has([id](const Request& request) { return GetCore().banks.Find(request.slot)->header.id == id; });
}

qoSound2Handle qoSound2GetVoiceHandle(int voice) {
    return IsIndex(voice, kVoiceMax) ? Pool().Voices()[voice].request.handle : 0;
}

qoSound2Result qoSound2GetVoiceState(int voice, qoSound2VoiceState* state) {
    return IsIndex(voice, kVoiceMax) ? Answer(state, Pool().Voices()[voice].state) : kBadVoice;
}

// Takes the lowest free voice. With a null output the loop never runs, so no voice is reserved
// that the caller could not learn of.
qoSound2Result qoSound2VoiceReserve(int* voice) {
    for (int index = 0; voice && index < kVoiceMax; ++index) {
        // The attempt is itself the test: it fails on any voice that is not free and changes
        // nothing there.
        if (qoSound2VoiceReserveIndex(index) == kOk) {
            return Answer(voice, index);
        }
    }
    return kFailed;
}

qoSound2Result qoSound2VoiceReserveIndex(int voice) {
    return MoveVoice(voice, VoiceState::Free, VoiceState::Reserved);
}

qoSound2Result qoSound2VoiceRelease(int voice) {
    return MoveVoice(voice, VoiceState::Reserved, VoiceState::Free);
}
