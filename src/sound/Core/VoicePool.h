// The 192 voices, and the elements that wait for one.
#pragma once

#include <functional>

#include "sound/Core/BankTable.h"
#include "sound/Core/Config.h"
#include "sound/Core/Voice.h"

namespace QO::Sound2 {

class VoicePool {
public:
    /// Picks requests, whether they sound or wait. It is never asked about an empty one.
    using Selector = std::function<bool(const Request&)>;

    explicit VoicePool(const BankTable& banks) : m_banks(banks) {}

    void SetGroups(std::span<const GroupRecord> groups);

    qoSound2Result KeyOn(int slot, int tone, const qoSound2KeyOnParam& param, const std::optional<Scene3D>& scene,
                         qoSound2Handle* handle);

    /// The three steps of an update, in this order.
    void StepTimers(int elapsedMs);
    void StartDueElements(int elapsedMs);
    void UpdateChannels();

    /// These answer whether any voice was chosen.
    bool Release(const Selector& chosen);
    bool Stop(const Selector& chosen);  ///< Returns once the mixer has let go of their waves.
    bool SetPausedByHandle(qoSound2Handle handle, bool paused);

    void DropWaiting(const Selector& chosen);

    /// After a key-off: elements that waited for it may start, and those that only waited for their time never do.
    void EndWaiting(qoSound2Handle handle);

    /// False when it already was so.
    bool SetPauseAll(bool paused);
    bool IsPauseAll() const { return m_bPauseAll; }
    void SetPauseAllHoldsEveryTone(bool every) { m_bPauseAllHoldsEveryTone = every; }

    /// Changes the voices and waiting elements of a handle; kBadHandle when it has none.
    qoSound2Result Change(qoSound2Handle handle, const std::function<void(Request&)>& change);

    bool WasIssued(qoSound2Handle handle) const { return handle != 0 && handle <= m_lastHandle; }
    bool Has(const Selector& chosen) const;
    Voice* FindVoice(const Selector& chosen);
    std::span<Voice, kVoiceMax> Voices() { return m_voices; }

private:
    static constexpr int kWaitingMax = 64;
    static constexpr size_t kStartsAtOnceMax = 32;

    struct WaitingElement {
        Request request;
        int delayMs = 0;
        const uint8_t* awaitedTone = nullptr;  ///< The element whose release it waits for.
        bool released = false;

        bool WaitsForRelease() const { return awaitedTone && !released; }
    };

    /// Voices that have been bound and whose channels are still to be opened.
    struct Starts {
        std::array<int, kStartsAtOnceMax> voices;
        size_t count = 0;

        bool IsFull() const { return count == voices.size(); }
    };

    qoSound2Result WalkElements(Request request, int group, Starts& starts);
    void Enqueue(const WaitingElement& element);
    qoSound2Result Bind(const Request& request, Starts& starts);
    int Allocate(int group, int priority) const;
    qoSound2Result OpenChannels(const Starts& starts);
    void CountDown(WaitingElement& element, int elapsedMs);
    bool IsHeld(const Request& request) const;
    void FollowPause(int index);

    const BankTable& m_banks;
    std::array<Voice, kVoiceMax> m_voices;
    std::array<ChannelAdapter, kVoiceMax> m_adapters;
    std::array<WaitingElement, kWaitingMax> m_waiting;
    std::array<GroupRecord, kGroupMax> m_groups = {};
    int m_niGroupCount = kGroupMax;
    qoSound2Handle m_lastHandle = 0;
    bool m_bPauseAll = false;
    bool m_bPauseAllHoldsEveryTone = false;
};

inline VoicePool::Selector OfHandle(qoSound2Handle handle) {
    return [handle](const Request& request) { return request.handle == handle; };
}

inline VoicePool::Selector OfSlot(int slot) {
    return [slot](const Request& request) { return request.slot == slot; };
}

inline bool EveryRequest(const Request& /*request*/) {
    return true;
}

}  // namespace QO::Sound2
