/*
 * Plays a file, or one entry of a bank, through a mixer channel that is fed from the stream's own
 * thread. Begin starts that thread; Run opens the file, PlayFile finds the data and opens the
 * channel, Pump reads and feeds piece by piece, and Finish gives the channel back and returns the
 * state to idle. On the mixing thread, OnBlock steps the fades and wakes a waiting Feed, and OnEnd
 * stops the stream. The shared state is guarded by m_mutex, and m_changed signals its changes. The
 * buffers must be allocated before Begin.
 */
#include "sound/Stream/CqoSound2Stream.h"

#include <utility>

#include "common/Text.h"
#include "sound/Stream/StreamTable.h"

using namespace QO::Sound2;

namespace {

constexpr size_t kMinimumStackSize = 16384;

bool TakesOpenParameter(std::string_view path) {
    return path.find(".edat") != path.npos || path.find(".EDAT") != path.npos;
}

CqoSound2Stream& StreamOf(void* user) {
    return *static_cast<CqoSound2Stream*>(user);
}

}  // namespace

CqoSound2Stream::CqoSound2Stream(int index) : CqoSound2Thread(kMinimumStackSize), m_niIndex(index) {}

// Stop only asks for the end. The thread and the mixer's callbacks use this object and its ring,
// so it has to last until Finish has set the state to idle.
CqoSound2Stream::~CqoSound2Stream() {
    Stop();
    WaitUntilIdle();
}

void CqoSound2Stream::SetBufferSizes(size_t read, size_t ring, size_t bankHeader) {
    m_readSize = read;
    m_ringSize = ring;
    m_bankHeaderSize = bankHeader;
}

// Only for an idle stream: the assignments replace buffers that the thread and the mixer use
// during playback.
bool CqoSound2Stream::AllocateBuffers() {
    m_readBuffer = Buffer(m_readSize);
    m_ring = Buffer(m_ringSize);
    m_bankHeader = Buffer(m_bankHeaderSize);
    return m_readBuffer.Bytes().size() == m_readSize && m_ring.Bytes().size() == m_ringSize &&
           m_bankHeader.Bytes().size() == m_bankHeaderSize;
}

qoSound2Result CqoSound2Stream::Begin(const Source& source, Intent intent, int fadeInMs) {
    const std::lock_guard lock(m_mutex);
    // A ring of one byte would make Pump's pieces 0 bytes long, and its position would never
    // advance.
    const bool hasBuffers = !m_readBuffer.Bytes().empty() && m_ring.Bytes().size() > 1;
    if (IsRunning() || !hasBuffers || !source.path || std::strlen(source.path) >= m_path.size()) {
        return m_lastError = kFailed;
    }
    // A former run may still be in Finish, which resets the mix, the flags and the state that are
    // set up below.
    m_changed.WaitUntil([this] { return m_state == kqoSound2StreamIdle; });

    common::CopyUtf8(m_path, source.path);
    m_source = source;
    // The caller's string need not outlive this call, so the thread opens the file by the stream's
    // own copy.
    m_source.path = m_path.data();
    m_intent = intent;
    m_format = {};
    m_uiEntryCount = 0;
    m_bPaused = false;

    SetPriority(GetStreamThreadPriority());
    // Run first takes the mutex that is held here, so it cannot go on before the fade and the
    // Starting state below are set. If the start fails, the state stays idle.
    if (Start() != 0) {
        return m_lastError = kStreamThreadFailed;
    }
    Detach();
    m_settings.mix.FadeIn(fadeInMs);
    m_state = kqoSound2StreamStarting;
    return m_lastError = kOk;
}

void CqoSound2Stream::WaitUntilIdle() {
    const std::lock_guard lock(m_mutex);
    m_changed.WaitUntil([this] { return m_state == kqoSound2StreamIdle; });
}

// Releases a cued stream. If a piece has been fed, the channel starts here; otherwise the changed
// intent makes Feed start it after the first piece.
void CqoSound2Stream::Play(int fadeInMs) {
    const std::lock_guard lock(m_mutex);
    if (m_state == kqoSound2StreamStarting && m_intent == Intent::Cue) {
        m_intent = Intent::Play;
        m_settings.mix.FadeIn(fadeInMs);
        if (m_bFed) {
            StartChannel();
        }
    }
}

bool CqoSound2Stream::IsPausable() const {
    return m_settings.pausesWhateverTheTone || (m_format.tone.flags & ToneParameters::kPausable);
}

// The caller holds the mutex. The mix is applied before the start, so that the first block already
// has its levels. A pause asked for during the start was only noted in m_bPaused and takes effect
// here.
void CqoSound2Stream::StartChannel() {
    m_settings.mix.ApplyTo(m_niChannel, m_format);
    m_bPaused = m_bPaused && IsPausable();
    if (m_bPaused) {
        kvusCoreChannelPause(m_niChannel, true);
    } else {
        kvusCoreChannelStart(m_niChannel);
    }
    m_state = kqoSound2StreamPlaying;
}

void CqoSound2Stream::Pause(bool pause) {
    const std::lock_guard lock(m_mutex);
    // The mixer's pauses nest, so only a change is passed on: pause, pause, resume reaches the
    // channel as one pause and one resume. Before playback, only the flag is kept.
    if (IsPausable() && std::exchange(m_bPaused, pause) != pause && m_state == kqoSound2StreamPlaying) {
        kvusCoreChannelPause(m_niChannel, pause);
    }
}

// The caller holds the mutex. The thread may be blocked in a file read, which the cancel function
// ends, or waiting in Feed or Finish, which the signal ends; the stop is requested first so that
// those waits find it. A repeated call still answers kOk until the stream is idle.
qoSound2Result CqoSound2Stream::RequestEnd() {
    if (IsRunning()) {
        m_state = kqoSound2StreamStopping;
        kvusCoreChannelStop(m_niChannel);
        RequestStop();
        if (m_niFile >= 0) {
            qoSound2GetFileCancelFunc()(m_niFile);
        }
        m_changed.Signal();
    }
    return m_state == kqoSound2StreamIdle ? kStreamIdle : kOk;
}

qoSound2Result CqoSound2Stream::Stop() {
    const std::lock_guard lock(m_mutex);
    return RequestEnd();
}

qoSound2Result CqoSound2Stream::FadeOut(int ms) {
    const std::lock_guard lock(m_mutex);
    const bool wasFadingOut = m_settings.mix.fade == StreamMix::FadeKind::Out;
    // OnBlock does not step fades during a pause, so a paused stream would never finish fading and
    // is ended at once, like one that is not playing yet.
    if (m_state == kqoSound2StreamPlaying && !m_bPaused && m_settings.mix.FadeOut(ms)) {
        return wasFadingOut ? kFailed : kOk;
    }
    return RequestEnd();
}

qoSound2Result CqoSound2Stream::FadeTo(float volume, int ms) {
    const std::lock_guard lock(m_mutex);
    if (!IsRunning()) {
        return m_lastError = kFailed;
    }
    return m_settings.mix.FadeTo(volume, ms);
}

CqoSound2Stream::Status CqoSound2Stream::GetStatus() {
    const std::lock_guard lock(m_mutex);
    Status status{m_state, m_format, m_settings.mix, m_bFed, kvusCoreChannelGetFramesDecoded(m_niChannel)};
    status.bufferedBytes = kvusCoreChannelBufferedBytes(m_niChannel);
    status.entryCount = m_uiEntryCount;
    // Paused and Cued are worked out for the answer only; under a pause, m_state remains Playing.
    if (kvusCoreChannelIsPaused(m_niChannel)) {
        status.state = kqoSound2StreamPaused;
    } else if (m_state == kqoSound2StreamStarting && m_intent == Intent::Cue && m_bFed) {
        status.state = kqoSound2StreamCued;
    }
    return status;
}

qoSound2Result CqoSound2Stream::Fail(qoSound2Result error) {
    const std::lock_guard lock(m_mutex);
    return m_lastError = error;
}

qoSound2Result CqoSound2Stream::TakeLastError() {
    const std::lock_guard lock(m_mutex);
    // Reading the error clears it, so it is reported once.
    return std::exchange(m_lastError, kOk);
}

void CqoSound2Stream::Run() {
    std::unique_lock lock(m_mutex);
    const uint32_t parameter = TakesOpenParameter(m_source.path) ? m_settings.openParameter : 0;
    lock.unlock();

    // The file is opened without the mutex, so that Stop is not held up by a slow open. Such a
    // stop finds no file to cancel and is noticed later, by IsStopRequested.
    const int file = qoSound2GetFileOpenFunc()(m_source.path, parameter);
    if (file < 0) {
        Finish(kStreamFileNotOpened);
        return;
    }
    lock.lock();
    m_niFile = file;
    lock.unlock();

    const qoSound2Result result = PlayFile();

    lock.lock();
    // RequestEnd cancels under the mutex. With the number cleared before the close, it cannot
    // cancel a file that is already closed.
    m_niFile = -1;
    lock.unlock();
    qoSound2GetFileCloseFunc()(file);
    Finish(result);
}

// Positions count from the source's offset. The upper 32 bits go to the seek function separately:
// 5 GiB, 0x140000000, gives 1 there. The result may be short or an error, so callers compare it
// with the size they need.
int64_t CqoSound2Stream::ReadAt(uint64_t position, std::span<uint8_t> bytes) const {
    position += m_source.offset;
    if (qoSound2GetFileSeekFunc()(m_niFile, position, position >> 32) < 0) {
        return kSeekFailed;
    }
    return qoSound2GetFileReadFunc()(m_niFile, bytes.data(), bytes.size(), 0);
}

qoSound2Result CqoSound2Stream::PlayFile() {
    uint32_t recordOffset = 0;
    uint32_t waveOffset = 0;
    if (m_source.entry != kWholeFile) {
        const qoSound2Result result = FindEntry(recordOffset, waveOffset);
        const std::lock_guard lock(m_mutex);
        // To count the entries, the bank header is enough: the thread ends here without a channel,
        // and FindEntry has stored the count.
        if (result != kOk || m_intent == Intent::CountEntries) {
            return result;
        }
    }
    // After a requested stop this error is not recorded, because Finish skips it.
    if (ReadAt(recordOffset, m_head) != std::ssize(m_head) || IsStopRequested()) {
        return kStreamReadFailed;
    }
    const qoSound2Result result = OpenChannel(waveOffset);
    return result == kOk ? Pump() : result;
}

qoSound2Result CqoSound2Stream::FindEntry(uint32_t& recordOffset, uint32_t& waveOffset) {
    const int64_t size = ReadAt(0, m_bankHeader.Bytes());
    // A file smaller than the buffer gives a short read, and an error may be negative; the reader
    // gets only the bytes that were really read.
    common::ByteReader reader(m_bankHeader.Bytes().first(std::max<int64_t>(size, 0)));
    const auto header = reader.Read<BankHeader>();
    if (!reader.IsOk()) {
        return kStreamReadFailed;
    }
    const std::lock_guard lock(m_mutex);
    m_uiEntryCount = header.toneCount;
    waveOffset = header.waveOffset;
    // The table of 32-bit record offsets follows the header, so entry 3 lies 12 bytes into it. An
    // entry beyond the bytes read is refused too, which means the header buffer must be large
    // enough for the table.
    reader.Skip(m_source.entry * sizeof(uint32_t));
    recordOffset = reader.Read<uint32_t>();
    return reader.IsOk() && IsIndex(m_source.entry, header.toneCount) ? kOk : kBadStreamEntry;
}

qoSound2Result CqoSound2Stream::OpenChannel(uint32_t waveOffset) {
    StreamFormat format;
    if (const qoSound2Result result = ReadStreamFormat(m_head, waveOffset, format); result != kOk) {
        return result;
    }
    const std::lock_guard lock(m_mutex);
    m_format = format;
    // If a later step fails, the channel stays in m_niChannel and Finish releases it.
    m_niChannel = kvusCoreChannelAlloc();
    if (m_niChannel == kvus::kNoChannel) {
        return kNoVoice;
    }
    kvusCoreChannelSetSendBus(m_niChannel, format.tone.fxBus);
    kvusCoreChannelSetTickCallback(m_niChannel, {[](void* user, auto...) { StreamOf(user).OnBlock(); }, this});
    kvusCoreChannelSetEndCallback(m_niChannel, {[](void* user, auto...) { StreamOf(user).OnEnd(); }, this});
    kvusCoreChannelSetLoopCallback(m_niChannel,
                                   {[](void* user, auto...) { StreamOf(user).Notify(&Settings::onLoop); }, this});
    return format.OpenDecoder(m_niChannel, m_ring.Bytes());
}

qoSound2Result CqoSound2Stream::Pump() {
    // With at most half a ring at a time, the next piece fits before the ring has run dry.
    const size_t pieceSize = std::min(m_readBuffer.Bytes().size(), m_ring.Bytes().size() / 2);
    const uint64_t startBlock = m_source.startSample / m_format.samplesPerBlock;
    // The start is rounded down to a whole block: sample 1000 with 512 samples a block begins at
    // block 1. A start past the end is cut to the data size, which leaves an empty piece to end or
    // loop with.
    size_t position = std::min<uint64_t>(startBlock * m_format.bytesPerBlock, m_format.dataSize);

    while (!IsStopRequested()) {
        // The last piece is cut to the rest: 1000 bytes in pieces of 400 are read as 400, 400 and
        // 200.
        const auto piece = m_readBuffer.Bytes().first(std::min(pieceSize, m_format.dataSize - position));
        if (ReadAt(m_format.dataOffset + position, piece) != std::ssize(piece)) {
            return kStreamReadFailed;
        }
        position += piece.size();
        if (position < m_format.dataSize) {
            Feed(piece, kvus::FeedEnd::More);
        } else if (m_format.loopLength != 0) {
            Feed(piece, kvus::FeedEnd::Loop);
            // A looping stream leaves this loop only by a stop or a failed read.
            position = m_format.loopStart;
        } else {
            Feed(piece, kvus::FeedEnd::Final);
            break;
        }
    }
    return kOk;
}

void CqoSound2Stream::Feed(common::ByteSpan bytes, kvus::FeedEnd end) {
    std::unique_lock lock(m_mutex);
    // OnBlock compares the free space with this size and signals only when the piece fits.
    m_bytesToFeed = bytes.size();
    m_changed.WaitUntil([this] { return IsStopRequested() || kvusCoreChannelFreeSpace(m_niChannel) >= m_bytesToFeed; });
    lock.unlock();

    // Fed without the mutex, which OnBlock needs on the mixing thread. The channel number cannot
    // change meanwhile, as only this thread sets it.
    kvusCoreChannelFeed(m_niChannel, bytes, end);

    lock.lock();
    m_bFed = true;
    // A cued stream stays silent with its first piece fed until Play. After a stop the state is no
    // longer Starting, so nothing is started.
    if (m_state == kqoSound2StreamStarting && m_intent == Intent::Play) {
        StartChannel();
    }
}

/// What has been fed plays out, also after a failed read; the channel's end then stops the stream.
void CqoSound2Stream::Finish(qoSound2Result result) {
    std::unique_lock lock(m_mutex);
    if (result != kOk && !IsStopRequested()) {
        m_lastError = result;
    }
    if (m_bFed) {
        kvusCoreChannelFeed(m_niChannel, {}, kvus::FeedEnd::Final);
        // OnEnd requests this stop when the channel has played out. A cued stream whose data is
        // all fed also waits here, for Play or Stop.
        m_changed.WaitUntil([this] { return IsStopRequested(); });
    }
    m_state = kqoSound2StreamStopping;
    // From here on, calls from other threads reach kNoChannel and do nothing to the mixer.
    const int channel = std::exchange(m_niChannel, kvus::kNoChannel);
    // Waiting with the mutex held could deadlock: OnBlock takes it on the mixing thread, which has
    // to finish its block to free the channel.
    lock.unlock();

    // The mixer may read the ring and call back until it has freed the channel.
    const uint32_t serial = kvusCoreChannelGetSerial(channel);
    kvusCoreChannelRelease(channel);
    kvusCoreChannelWaitReleased(channel, serial);

    lock.lock();
    // Reset only now that the channel is freed and no callback can use the mix any more.
    m_settings.mix = {};
    m_bFed = false;
    m_bPaused = false;
    m_state = kqoSound2StreamIdle;
    m_changed.Signal();
}

void CqoSound2Stream::OnBlock() {
    const std::lock_guard lock(m_mutex);
    if (m_state != kqoSound2StreamPlaying) {
        return;
    }
    // A pause holds the fade where it is. When StepFade answers true the stream ends, through
    // RequestEnd because the mutex is already held.
    if (!m_bPaused && m_settings.mix.StepFade()) {
        RequestEnd();
        return;
    }
    m_settings.mix.ApplyTo(m_niChannel, m_format);
    if (kvusCoreChannelFreeSpace(m_niChannel) >= m_bytesToFeed) {
        m_changed.Signal();
    }
}

void CqoSound2Stream::OnEnd() {
    // Comes first, so that the stream already counts as stopping when the onEnd callback asks for
    // its status.
    Stop();
    Notify(&Settings::onEnd);
}

/// The callback runs without the mutex, so that it may call the stream functions.
void CqoSound2Stream::Notify(Callback Settings::*which) {
    std::unique_lock lock(m_mutex);
    // Copied under the mutex, so that the function and its user pointer belong together.
    const Callback callback = m_settings.*which;
    lock.unlock();
    if (callback.function) {
        callback.function(m_niIndex, callback.user);
    }
}
