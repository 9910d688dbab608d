// One stream: a thread that reads a file piece by piece into the ring of a mixer channel.
#pragma once

#include "sound/Api/Streams.h"
#include "sound/Mixer/kvusCore.h"
#include "sound/Stream/StreamMix.h"
#include "sound/Support/Memory.h"
#include "sound/Support/Thread.h"

/// The game's thread, the stream's own and the mixing thread share it under one mutex, which nobody holds across a
/// file call or a copy of sound data.
class CqoSound2Stream final : public CqoSound2Thread {
public:
    static constexpr int kWholeFile = -1;

    enum class Intent { Play, Cue, CountEntries };

    struct Source {
        const char* path = nullptr;
        uint32_t offset = 0;  ///< Where the source begins in the file.
        int entry = kWholeFile;
        uint32_t startSample = 0;
    };

    struct Callback {
        qoSound2StreamCallback function = nullptr;
        void* user = nullptr;
    };

    /// What the caller may set at any time.
    struct Settings {
        QO::Sound2::StreamMix mix;
        Callback onEnd;
        Callback onLoop;
        uint32_t openParameter = 0;
        bool pausesWhateverTheTone = false;
    };

    struct Status {
        qoSound2StreamState state = kqoSound2StreamIdle;
        QO::Sound2::StreamFormat format;
        QO::Sound2::StreamMix mix;
        bool fed = false;  ///< Data has reached the decoder.
        uint32_t playedSamples = 0;
        uint32_t bufferedBytes = 0;
        uint32_t entryCount = 0;  ///< Of the bank whose header was read last.
    };

    explicit CqoSound2Stream(int index);
    ~CqoSound2Stream() override;  ///< Stops it and waits.

    /// While it is idle.
    void SetBufferSizes(size_t read, size_t ring, size_t bankHeader);
    bool AllocateBuffers();

    /// Waits for a stream that is stopping.
    qoSound2Result Begin(const Source& source, Intent intent, int fadeInMs);
    void WaitUntilIdle();
    void Play(int fadeInMs);
    void Pause(bool pause);
    qoSound2Result Stop();
    qoSound2Result FadeOut(int ms);
    qoSound2Result FadeTo(float volume, int ms);

    /// Calls `change(Settings&, ToneParameters&)`; the result is heard from the next block on.
    template <typename Function>
    void Change(Function change) {
        const std::lock_guard lock(m_mutex);
        change(m_settings, m_format.tone);
    }

    Status GetStatus();
    qoSound2Result Fail(qoSound2Result error);  ///< Makes it the last error.
    qoSound2Result TakeLastError();

private:
    // The stream's own thread.
    void Run() override;
    qoSound2Result PlayFile();
    qoSound2Result FindEntry(uint32_t& recordOffset, uint32_t& waveOffset);
    qoSound2Result OpenChannel(uint32_t waveOffset);
    qoSound2Result Pump();
    void Feed(common::ByteSpan bytes, kvus::FeedEnd end);
    int64_t ReadAt(uint64_t position, std::span<uint8_t> bytes) const;
    void Finish(qoSound2Result result);

    // The mixing thread.
    void OnBlock();
    void OnEnd();
    void Notify(Callback Settings::*callback);

    // With the mutex held.
    bool IsRunning() const { return m_state == kqoSound2StreamStarting || m_state == kqoSound2StreamPlaying; }
    bool IsPausable() const;
    void StartChannel();
    qoSound2Result RequestEnd();

    const int m_niIndex;
    size_t m_readSize = 0;
    size_t m_ringSize = 0;
    size_t m_bankHeaderSize = 0;
    QO::Sound2::Buffer m_readBuffer;
    QO::Sound2::Buffer m_ring;
    QO::Sound2::Buffer m_bankHeader;
    std::array<uint8_t, QO::Sound2::kStreamHeadSize> m_head = {};
    std::array<char, 259> m_path = {};
    Source m_source;

    CqoSound2Mutex m_mutex;
    CqoSound2Cond m_changed{m_mutex};                   ///< There is room in the ring, or the state has changed.
    qoSound2StreamState m_state = kqoSound2StreamIdle;  ///< Idle, starting, playing or stopping.
    Intent m_intent = Intent::Play;
    Settings m_settings;
    QO::Sound2::StreamFormat m_format;
    int m_niFile = -1;
    int m_niChannel = kvus::kNoChannel;
    size_t m_bytesToFeed = 0;  ///< What the thread waits to find room for.
    uint32_t m_uiEntryCount = 0;
    bool m_bFed = false;
    bool m_bPaused = false;
    qoSound2Result m_lastError = QO::Sound2::kOk;
};
