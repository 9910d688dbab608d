/*
 * Runs the voices and the queue of elements that start later. A key-on walks its chain of
 * elements: those due now are bound to a voice by Bind, the others are queued, and OpenChannels
 * then opens channels for what was bound. StartDueElements takes the same path for queued elements
 * once their delay or wait is over. Voice and channel adapter share an index, and UpdateChannels
 * frees an active voice whose adapter is not open, which also clears up after failed starts. A
 * handle of 0 marks an empty entry throughout.
 */
#include "sound/Core/VoicePool.h"

#include <tuple>
#include <utility>

#include "sound/Core/ToneRandom.h"

namespace QO::Sound2 {
namespace {

// Free entries never reach the selector, so it need not deal with them.
bool IsChosen(const Request& request, const VoicePool::Selector& chosen) {
    return request.handle != 0 && chosen(request);
}

// With EndChainIfStarted on each element, a chain is a list of alternatives of which the first
// that starts is the last one tried.
bool EndsChain(ElementMode mode, bool started) {
    return mode == (started ? ElementMode::EndChainIfStarted : ElementMode::EndChainIfFailed);
}

template <typename T>
T Deviation(const ToneRecord& record, T ToneParameters::*range, ToneRecord::RandomSign sign) {
    return DrawDeviation(record.parameters.*range, (record.randomSigns & sign) != 0);
}

}  // namespace

// The groups are copied, so there may be no more of them than m_groups holds. Allocate rejects
// numbers from the count upwards.
void VoicePool::SetGroups(std::span<const GroupRecord> groups) {
    std::copy(groups.begin(), groups.end(), m_groups.begin());
    m_niGroupCount = groups.size();
}

qoSound2Result VoicePool::KeyOn(int slot, int toneNumber, const qoSound2KeyOnParam& param,
                                const std::optional<Scene3D>& scene, qoSound2Handle* handle) {
    if (param.volume < 0) {
        return kNegativeVolume;
    }
    // When the counter overflows to 0 it goes on at 1, since 0 means no handle. The number is used
    // up and handed out before the tone is looked up, so a failed key-on may also have written
    // one.
    m_lastHandle = std::max(m_lastHandle + 1, 1u);
    if (!handle) {
        return kNullHandleOutput;
    }
    *handle = m_lastHandle;
    if (const qoSound2Result result = m_banks.Check(slot); result != kOk) {
        return result;
    }
    const std::optional<Tone> tone = m_banks.FindTone(slot, toneNumber);
    if (!tone) {
        return kToneNotFound;
    }

    Starts starts;
    const qoSound2Result result = WalkElements({*handle, slot, *tone, param, scene}, param.group, starts);
    return result == kOk ? OpenChannels(starts) : result;
}

// The request is a copy whose tone moves along the chain; with two further elements the loop runs
// three times. An element that fails to start is no error by itself, so the result can be kOk with
// nothing sounding.
qoSound2Result VoicePool::WalkElements(Request request, int group, Starts& starts) {
    const uint8_t* awaitedTone = nullptr;
    int earliestDelayMs = 0;
    for (int left = request.tone.record.furtherElements;; --left) {
        const ToneParameters& element = request.Parameters();
        const ElementMode mode = element.elementMode;
        // The asked group is kept apart from the request, because -1 has to be resolved anew for
        // each element.
        request.param.group = group == -1 ? element.group : group;
        // If a deciding element waits 100 ms, the next one may not ask for less than 100.
        if (earliestDelayMs > 0 && element.startDelayMs < earliestDelayMs) {
            return kDelaysNotAscending;
        }

        // An element that waits for a release is queued even with no delay of its own.
        if (element.startDelayMs > 0 || awaitedTone) {
            Enqueue({request, element.startDelayMs, awaitedTone});
            // An element that decides about the rest of the chain must not be overtaken by it.
            const bool decides = mode == ElementMode::EndChainIfStarted || mode == ElementMode::EndChainIfFailed;
            earliestDelayMs = decides ? element.startDelayMs : 0;
        } else if (starts.IsFull()) {
            return kFailed;
        } else if (EndsChain(mode, Bind(request, starts) == kOk)) {
            return kOk;
        }
        // Makes the next element wait for this one, which is found again later by its handle and
        // tone address.
        awaitedTone = mode == ElementMode::NextWaitsForRelease ? request.tone.address : nullptr;

        if (left <= 0) {
            return kOk;
        }
        const std::optional<Tone> next = m_banks.FindTone(request.slot, request.tone.NextElement());
        if (!next) {
            return kToneNotFound;
        }
        request.tone = *next;
    }
}

/// A full queue drops the element.
void VoicePool::Enqueue(const WaitingElement& element) {
    for (WaitingElement& entry : m_waiting) {
        if (entry.request.handle == 0) {
            entry = element;
            return;
        }
    }
}

/// The random values are drawn in a fixed order: focus, chance, level, pitch, pan.
qoSound2Result VoicePool::Bind(const Request& request, Starts& starts) {
    const ToneRecord& record = request.tone.record;
    const ToneParameters& tone = record.parameters;
    Voice voice{.request = request, .state = VoiceState::Started};
    // The focus comes first because the placement needs it, and the placement comes before the
    // allocation because a 3D voice's priority depends on distance.
    voice.drawn.focus =
        std::clamp(tone.focus + Deviation(record, &ToneParameters::focusRange, ToneRecord::kFocusSign), -1.0f, 1.0f);
    if (request.scene) {
        const Context3D* context = GetContext3D();
        if (!context ||
            context->Place(*request.scene, request.tone, voice.drawn.focus, voice.placement.emplace()) != kOk) {
            return kPlacementFailed;
        }
    }
    // A tone that always sounds takes no draw, so it leaves the random sequence alone.
    if (tone.probability != ToneParameters::kAlways && !DrawChance(tone.probability)) {
        return kDroppedByChance;
    }
    const int index = Allocate(request.param.group, voice.Priority());
    // Allocate returns either an index or a result code, which relies on the codes for failure
    // being negative.
    if (index < 0) {
        return index;
    }

    voice.drawn.decibel = tone.decibel + Deviation(record, &ToneParameters::decibelRange, ToneRecord::kDecibelSign);
    voice.drawn.pitch =
        static_cast<float>(tone.pitch) + Deviation(record, &ToneParameters::pitchRange, ToneRecord::kPitchSign);
    if (!request.scene) {
        voice.drawn.pan = tone.pan + Deviation(record, &ToneParameters::panRange, ToneRecord::kPanSign);
    }
    // The voice may be a stolen one, so its old sound is ended first. Storing the new voice now,
    // before its channel opens, makes it count as taken for the next elements of the same walk.
    m_adapters[index].Stop();
    m_adapters[index].Close();
    m_voices[index] = voice;
    starts.voices[starts.count++] = index;
    return kOk;
}

/// A free voice; else the one that is missed least: releasing, then lowest in priority, then oldest.
int VoicePool::Allocate(int group, int priority) const {
    if (!IsIndex(group, m_niGroupCount)) {
        return kBadGroup;
    }
    const GroupRecord& rule = m_groups[group];
    if (rule.voiceLimit < 1) {
        return kGroupHasNoVoices;
    }
    const auto isInGroup = [group](const Voice& voice) {
        return voice.IsActive() && voice.request.param.group == group;
    };
    const int inGroup = std::count_if(m_voices.begin(), m_voices.end(), isInGroup);
    // A full group has to replace one of its own voices, even if others are free, or it would
    // exceed its limit.
    const bool isFull = inGroup == rule.voiceLimit;
    if (inGroup > rule.voiceLimit) {
        return kFailed;
    }
    if (isFull && rule.forbidsStealing) {
        return kGroupFull;
    }

    const auto worth = [](const Voice& voice) {
        // Tuples compare from left to right and false sorts before true, so releasing voices go
        // first. A lower handle is an older key-on as long as the counter has not started over.
        return std::tuple(voice.state != VoiceState::Releasing, voice.Priority(), voice.request.handle);
    };
    const Voice* victim = nullptr;
    for (const Voice& voice : m_voices) {
        if (!isFull && voice.IsAvailable()) {
            return &voice - m_voices.data();
        }
        const bool isCandidate = isFull ? isInGroup(voice) : voice.IsActive();
        if (isCandidate && (!victim || worth(voice) < worth(*victim))) {
            victim = &voice;
        }
    }
    if (!victim) {
        return kFailed;
    }
    // An equal priority is enough to steal. A higher one protects its voice even while that is
    // releasing.
    return priority < victim->Priority() ? kNoVoice : victim - m_voices.data();
}

/// After a failure the remaining voices stay without a channel, and the next update frees them.
qoSound2Result VoicePool::OpenChannels(const Starts& starts) {
    for (const int index : std::span(starts.voices).first(starts.count)) {
        Voice& voice = m_voices[index];
        ChannelAdapter& adapter = m_adapters[index];
        const Tone& tone = voice.request.tone;
        const std::optional<MixParameters> mix = voice.ComputeMix();
        if (!mix) {
            // Without a usable bus the channel stays closed, and UpdateChannels frees the voice.
            continue;
        }
        if (const qoSound2Result result = adapter.Open(tone, m_banks.Find(voice.request.slot)->WaveOf(tone));
            result != kOk) {
            return result;
        }
        // The mix and the pause state are set before the start, so that nothing sounds at a wrong
        // level or during a pause.
        adapter.Apply(*mix);
        FollowPause(index);
        if (voice.state != VoiceState::Paused) {
            adapter.Start();
        }
    }
    return kOk;
}

// Started and paused voices do not age. The play time also stands still during a release, so an
// unfinished fade-in stays where it was while the release fades out.
void VoicePool::StepTimers(int elapsedMs) {
    for (Voice& voice : m_voices) {
        if (voice.state == VoiceState::Playing) {
            voice.playMs += elapsedMs;
        } else if (voice.state == VoiceState::Releasing) {
            voice.releaseMs += elapsedMs;
        }
    }
}

// A held element stands still. Otherwise the wait for a release comes first and the delay runs
// after it, beginning in the same step. A delay of 20 with steps of 16 goes to 4 and then -12, so
// it is over in the second step.
void VoicePool::CountDown(WaitingElement& element, int elapsedMs) {
    if (element.request.handle == 0 || IsHeld(element.request)) {
        return;
    }
    if (element.WaitsForRelease()) {
        const Voice* awaited = FindVoice([&element](const Request& request) {
            return request.handle == element.request.handle && request.tone.address == element.awaitedTone;
        });
        // A voice that is already gone counts as released, or the element might wait forever.
        element.released = !awaited || awaited->state == VoiceState::Releasing;
    }
    if (!element.WaitsForRelease() && element.delayMs > 0) {
        element.delayMs -= elapsedMs;
    }
}

void VoicePool::StartDueElements(int elapsedMs) {
    for (WaitingElement& element : m_waiting) {
        CountDown(element, elapsedMs);
    }

    Starts starts;
    for (WaitingElement& element : m_waiting) {
        // When the list of starts is full, the remaining elements stay queued for a later step.
        if (element.request.handle == 0 || element.delayMs > 0 || element.WaitsForRelease() || starts.IsFull()) {
            continue;
        }
        // The entry is emptied before Bind, so the request has to be moved out first.
        const Request request = std::exchange(element, {}).request;
        if (EndsChain(request.Parameters().elementMode, Bind(request, starts) == kOk)) {
            // Clears the rest of the chain, including entries that this loop has yet to reach.
            DropWaiting(OfHandle(request.handle));
        }
    }
    // The result is not needed: a voice left without a channel is freed by UpdateChannels.
    OpenChannels(starts);
}

void VoicePool::UpdateChannels() {
    for (int index = 0; index < kVoiceMax; ++index) {
        Voice& voice = m_voices[index];
        ChannelAdapter& adapter = m_adapters[index];
        // Done for inactive voices too, and before the test below, which relies on the adapter's
        // present state.
        adapter.Poll();
        if (!voice.IsActive()) {
            continue;
        }
        if (!adapter.IsOpen()) {
            voice = {};
            continue;
        }
        if (voice.state == VoiceState::Started) {
            voice.state = VoiceState::Playing;
        }
        // A finished release only stops the adapter here; the voice is kept until the adapter is
        // no longer open. Without a mix the channel keeps its last parameters.
        if (const std::optional<MixParameters> mix = voice.ComputeMix(); mix && mix->stop) {
            adapter.Stop();
        } else if (mix) {
            adapter.Apply(*mix);
        }
    }
}

// Starts the fade-out, which StepTimers and ComputeMix carry on. A voice already releasing keeps
// its progress, as releaseMs is not reset. Waiting elements are not affected.
bool VoicePool::Release(const Selector& chosen) {
    bool any = false;
    for (int index = 0; index < kVoiceMax; ++index) {
        Voice& voice = m_voices[index];
        if (IsChosen(voice.request, chosen)) {
            // A paused voice is stopped instead of being left to fade.
            if (voice.state == VoiceState::Paused) {
                m_adapters[index].Stop();
            }
            voice.state = VoiceState::Releasing;
            any = true;
        }
    }
    return any;
}

// Ends the voices without a fade and frees them at once, unlike Release. Queued elements stay and
// need DropWaiting.
bool VoicePool::Stop(const Selector& chosen) {
    bool any = false;
    for (int index = 0; index < kVoiceMax; ++index) {
        if (IsChosen(m_voices[index].request, chosen)) {
            m_adapters[index].Stop();
            m_adapters[index].Close();
            m_voices[index] = {};
            any = true;
        }
    }
    kvusCoreWaitForReleases();
    return any;
}

void VoicePool::DropWaiting(const Selector& chosen) {
    for (WaitingElement& element : m_waiting) {
        if (IsChosen(element.request, chosen)) {
            element = {};
        }
    }
}

// Elements waiting for a release are let go and still run their delay, while those that only wait
// for time are removed.
void VoicePool::EndWaiting(qoSound2Handle handle) {
    for (WaitingElement& element : m_waiting) {
        if (element.request.handle != handle) {
            continue;
        }
        if (element.awaitedTone) {
            element.released = true;
        } else {
            element = {};
        }
    }
}

// A pause by handle always holds. Pause-all spares tones without the pausable flag unless it is
// set to hold every tone.
bool VoicePool::IsHeld(const Request& request) const {
    const bool isPausable = m_bPauseAllHoldsEveryTone || (request.Parameters().flags & ToneParameters::kPausable);
    return request.pausedByHandle || (m_bPauseAll && isPausable);
}

/// Pauses a voice that is held, and resumes one that no longer is.
void VoicePool::FollowPause(int index) {
    Voice& voice = m_voices[index];
    const bool isPaused = voice.state == VoiceState::Paused;
    if (!isPaused && voice.IsActive() && IsHeld(voice.request)) {
        // Remembers whether the voice was started, playing or releasing, so that a release
        // interrupted by the pause can go on afterwards.
        voice.stateBeforePause = std::exchange(voice.state, VoiceState::Paused);
    } else if (isPaused && !m_bPauseAll && !voice.request.pausedByHandle) {
        voice.state = voice.stateBeforePause;
    }
    m_adapters[index].SetPaused(voice.state == VoiceState::Paused);
}

// The flag is set first because FollowPause reads it. Waiting elements are marked too and stop
// counting down, but the return value tells only whether a voice was found.
bool VoicePool::SetPausedByHandle(qoSound2Handle handle, bool paused) {
    Change(handle, [paused](Request& request) { request.pausedByHandle = paused; });
    bool any = false;
    for (int index = 0; index < kVoiceMax; ++index) {
        if (IsChosen(m_voices[index].request, OfHandle(handle))) {
            FollowPause(index);
            any = true;
        }
    }
    return any;
}

bool VoicePool::SetPauseAll(bool paused) {
    // Stores the new state before the voices are brought in line with it, and reports false if
    // nothing changed.
    if (std::exchange(m_bPauseAll, paused) == paused) {
        return false;
    }
    for (int index = 0; index < kVoiceMax; ++index) {
        FollowPause(index);
    }
    return true;
}

// One handle can cover several voices and waiting elements, so the change may run more than once.
// It has to be refused for 0, which empty entries carry.
qoSound2Result VoicePool::Change(qoSound2Handle handle, const std::function<void(Request&)>& change) {
    qoSound2Result result = kBadHandle;
    const auto visit = [&](Request& request) {
        if (handle != 0 && request.handle == handle) {
            change(request);
            result = kOk;
        }
    };
    for (Voice& voice : m_voices) {
        visit(voice.request);
    }
    for (WaitingElement& element : m_waiting) {
        visit(element.request);
    }
    return result;
}

// Counts waiting elements as well, so a key-on whose sound has yet to start is found.
bool VoicePool::Has(const Selector& chosen) const {
    const auto holdsOne = [&chosen](const auto& holder) { return IsChosen(holder.request, chosen); };
    return std::any_of(m_voices.begin(), m_voices.end(), holdsOne) ||
           std::any_of(m_waiting.begin(), m_waiting.end(), holdsOne);
}

// Returns the first match in pool order and ignores the queue. The pointer refers to a pool entry
// that a later key-on may reuse.
Voice* VoicePool::FindVoice(const Selector& chosen) {
    for (Voice& voice : m_voices) {
        if (IsChosen(voice.request, chosen)) {
            return &voice;
        }
    }
    return nullptr;
}

}  // namespace QO::Sound2
