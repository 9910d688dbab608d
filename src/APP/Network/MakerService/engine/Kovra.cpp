#include "APP/Network/MakerService/engine/Kovra.h"

#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/Download/DownloadLoop.h"
#include "APP/Network/MakerService/engine/EngineState.h"

namespace kovra {
namespace {

constexpr int kMainNice = 1;
constexpr int kLanServerNice = 4;
constexpr int kDownloadNice = 3;
constexpr std::uint64_t kEndPollMs = 100;
constexpr std::chrono::milliseconds kSettlePause{1};

using State = KovraEngine::State;

/// Runs its clean-up when it goes, also while its thread unwinds from a cancellation.
template <typename CleanUp>
class AtEnd {
public:
    explicit AtEnd(CleanUp cleanUp) : m_cleanUp(std::move(cleanUp)) {}
    ~AtEnd() {
        const CancelDisable noCancel;
        m_cleanUp();
    }
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

private:
    CleanUp m_cleanUp;
};

void FileErrorCallback(const KovraParams& params, const std::string& text) {
    if (params.onMessage && params.codeInternal != 0) {
        params.onMessage(0, text, params.codeInternal);
    }
}

/// Serves the shop until it is cancelled.
void RunLanServer(State& state) {
    LanDlServer lanServer(state.store);
    {
        const std::scoped_lock guard(state.lock);
        state.lanServer = &lanServer;
        state.lanServerState = LanServerState::Running;
    }
    const AtEnd ended([&state] {
        const std::scoped_lock guard(state.lock);
        state.lanServer = nullptr;
        state.lanServerState = LanServerState::Ended;
    });
    lanServer.LanDlServerStart(state.params.lanPort, {state.params.groupId, state.params.packetKey});
    state.threadReady.Post();
    lanServer.LanDlServerRun(state.params.lanPort);
}

/// Downloads until it is cancelled.
void RunDownload(State& state) {
    KovraDownloader downloader(state.store);
    downloader.SubDownloaderInit(state.params);
    DownloadLoop loop(state.params, downloader, state.store);
    {
        const std::scoped_lock guard(state.lock);
        state.downloader = &downloader;
        state.downloadState = DownloadState::Running;
        state.enableValue = downloader.SubGetEnable();
    }
    const AtEnd ended([&state, &downloader] {
        {
            const std::scoped_lock guard(state.lock);
            state.downloader = nullptr;
            state.downloadState = std::uncaught_exceptions() != 0 ? DownloadState::Cancelled : DownloadState::Ended;
        }
        downloader.SubDownloaderFinal();
    });
    state.threadReady.Post();
    loop.SubImageDownload();
}

/// Waits until the thread has set itself up, unless it could not be started.
void StartWorker(State& state, ThreadHandle& thread, std::function<void()> body, int niceIncrement) {
    state.threadReady.Reset();
    if (thread.ThreadStart(std::move(body), niceIncrement)) {
        state.threadReady.Wait();
    }
}

void KovraCancelDownload(State& state) {
    const std::scoped_lock guard(state.lock);
    if (state.downloader != nullptr && state.downloadThread.ThreadIsAlive()) {
        state.downloadThread.ThreadCancel();
    }
}

void KovraCancelLanServer(State& state) {
    const std::scoped_lock guard(state.lock);
    if (state.lanServer != nullptr && state.lanServerThread.ThreadIsAlive()) {
        state.lanServerThread.ThreadCancel();
    }
}

/// A thread that is no longer alive needs no lock to be joined.
bool KovraDownloadEnded(State& state) {
    const std::scoped_lock guard(state.lock);
    if (state.downloadThread.ThreadIsAlive()) {
        return false;
    }
    state.downloadThread.ThreadJoin();
    return true;
}

bool KovraLanServerEnded(State& state) {
    const std::scoped_lock guard(state.lock);
    if (state.lanServerThread.ThreadIsAlive()) {
        return false;
    }
    state.lanServerThread.ThreadJoin();
    return true;
}

void RunMain(State& state) {
    const CancelDisable endsOnRequest;
    SetPauseSecond(state.params.pauseSecond);
    state.engineState = EngineState::Starting;
    state.store.FileInitialize(state.params.groupId, state.params.store,
                               [&state](const std::string& text) { FileErrorCallback(state.params, text); });
    StartWorker(
        state, state.lanServerThread, [&state] { RunLanServer(state); }, kLanServerNice);
    StartWorker(
        state, state.downloadThread, [&state] { RunDownload(state); }, kDownloadNice);
    state.engineState = EngineState::Running;
    state.startedSignal.Post();

    state.stopSignal.Wait();
    KovraCancelLanServer(state);
    KovraCancelDownload(state);
    while (!KovraDownloadEnded(state) || !KovraLanServerEnded(state)) {
        SleepMs(kEndPollMs);
    }
    state.store.FileFinalize();
    state.engineState = EngineState::Stopped;
}

template <typename Method, typename... Arguments>
auto CallDownloader(KovraEngine& engine, Method method, const Arguments&... arguments) {
    return engine.state->WithDownloader(
        [&](KovraDownloader& downloader) { return (downloader.*method)(arguments...); });
}

bool HasDownloader(KovraEngine& engine) {
    return engine.state->WithDownloader([](KovraDownloader&) { return true; });
}

/// Without rows while there is no download that they could tell of.
StoreStatus GetStoreStatus(KovraEngine& engine) {
    return HasDownloader(engine) ? engine.state->store.GetStatus() : StoreStatus();
}

/// With the store's lock held.
Result ExportMajor(State& state, std::uint32_t major) {
    // A flush that saves the header writes no chunks.
    state.store.FileFlush();
    state.store.FileFlush();
    const std::optional<VersionEntry> entry = state.store.StoreVersionOfMajor(major);
    if (!entry || major < state.store.StoreMinMajor() || state.store.StoreUnflushedTotal() != 0) {
        return kFailure;
    }
    const std::string path = MakeImagePath(state.params.imagePathPattern, entry->version);
    return state.store.FileExportVersion(path, entry->version) == kOk ? kOk : kFailure;
}

}  // namespace

KovraEngine::KovraEngine() : state(std::make_unique<State>()) {}

KovraEngine::~KovraEngine() {
    KovraRequestStop(*this);
    state->mainThread.ThreadJoin();
}

void KovraStart(KovraEngine& engine, const KovraParams& params) {
    State& state = *engine.state;
    KovraRequestStop(engine);
    state.mainThread.ThreadJoin();
    SetAllocationHooks(params.allocHook, params.freeHook);

    state.startTime = std::time(nullptr);
    state.stopSignal.Reset();
    state.startedSignal.Reset();
    state.downloadState = DownloadState::NotStarted;
    state.lanServerState = LanServerState::NotStarted;
    state.engineState = EngineState::Stopped;
    state.params = params;
    state.stopRequested = false;
    if (state.mainThread.ThreadStart([&state] { RunMain(state); }, kMainNice, params.cpuMask)) {
        state.startedSignal.Wait();
    }
}

bool KovraIsRunning(KovraEngine& engine) {
    if (!engine.state->mainThread.ThreadIsAlive()) {
        engine.state->mainThread.ThreadJoin();
    }
    return engine.state->engineState == EngineState::Running && engine.state->store.FileIsStartupDone();
}

void KovraRequestStop(KovraEngine& engine) {
    const std::scoped_lock guard(engine.state->lock);
    engine.state->stopRequested = true;
    engine.state->store.Abort();
    engine.state->stopSignal.Post();
}

bool KovraIsStopped(KovraEngine& engine) {
    if (engine.state->mainThread.ThreadIsAlive()) {
        return false;
    }
    engine.state->mainThread.ThreadJoin();
    return engine.state->engineState == EngineState::Stopped;
}

void KovraSetEnable(KovraEngine& engine, bool enable) {
    engine.state->WithDownloader([&engine, enable](KovraDownloader& downloader) {
        engine.state->enableValue = enable;
        downloader.SubSetEnable(enable);
    });
}

void KovraSetBusy(KovraEngine& engine, bool busy) {
    engine.state->WithLanServer([busy](LanDlServer& lanServer) { lanServer.LanDlServerSetBusy(busy); });
    CallDownloader(engine, &KovraDownloader::SubSetBusy, busy);
}

void KovraSetExtAllowed(KovraEngine& engine, bool allowed) {
    CallDownloader(engine, &KovraDownloader::SubSetExtAllowed, allowed);
}

void KovraSetLanAllowed(KovraEngine& engine, bool allowed) {
    CallDownloader(engine, &KovraDownloader::SubSetLanAllowed, allowed);
}

void KovraSetExtFullSpeed(KovraEngine& engine, bool fullSpeed) {
    CallDownloader(engine, &KovraDownloader::SubSetExtFullSpeed, fullSpeed);
}

void KovraSetLanFullSpeed(KovraEngine& engine, bool fullSpeed) {
    engine.state->WithLanServer([fullSpeed](LanDlServer& lanServer) { lanServer.LanDlServerSetFullSpeed(fullSpeed); });
    CallDownloader(engine, &KovraDownloader::SubSetLanFullSpeed, fullSpeed);
}

void KovraSetAnnounceExt(KovraEngine& engine, bool announce) {
    CallDownloader(engine, &KovraDownloader::SubSetAnnounceExt, announce);
}

void KovraSetAnnounceExtAlways(KovraEngine& engine, bool always) {
    CallDownloader(engine, &KovraDownloader::SubSetAnnounceExtAlways, always);
}

void KovraSetVersionList(KovraEngine& engine, std::span<const vantu_version_entry> list) {
    CallDownloader(engine, &KovraDownloader::SubSetVersionList, list);
}

void KovraSetServerInfo(KovraEngine& engine, const std::optional<vantu_download_param>& info) {
    CallDownloader(engine, &KovraDownloader::SubSetServerInfo, info);
}

void KovraExpirePeers(KovraEngine& engine, int seconds) {
    CallDownloader(engine, &KovraDownloader::SubPeerExpire, seconds);
}

void KovraAnnounceNow(KovraEngine& engine) {
    CallDownloader(engine, &KovraDownloader::SubRequestAnnounce);
}

DownloaderStatus KovraGetStatus(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubCopyStatus);
}

LanServerStatus KovraGetLanServerStatus(KovraEngine& engine) {
    return engine.state->WithLanServer([](LanDlServer& lanServer) { return lanServer.LanDlServerGetStatus(); });
}

Version KovraGetTargetVersion(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetTargetVersion);
}

std::uint64_t KovraGetStoredBytes(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetStoredBytes);
}

std::uint64_t KovraGetImageSize(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetImageSize);
}

std::uint32_t KovraGetProgress(KovraEngine& engine, std::uint32_t scale) {
    const auto [stored, size] = engine.state->WithDownloader([](KovraDownloader& downloader) {
        return downloader.SubGetTargetVersion() != 0
                   ? std::pair(downloader.SubGetStoredBytes(), downloader.SubGetImageSize())
                   : std::pair<std::uint64_t, std::uint64_t>();
    });
    return size != 0 ? static_cast<std::uint32_t>(stored * scale / size) : 0;
}

bool KovraIsDownloadDone(KovraEngine& engine) {
    const Version target = KovraGetTargetVersion(engine);
    const StoreStatus store = GetStoreStatus(engine);
    return target != 0 && store.StoreProgressAllDone() && store.StoreUnflushedTotal() == 0 &&
           store.StoreProgressOfMajor(MajorOf(target)) == target;
}

bool KovraGetExtKeyAvail(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetExtKeyAvail);
}

bool KovraGetExtAvail(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetExtAvail);
}

Version KovraGetLanMaxDownload(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetLanMaxDownload);
}

Version KovraGetLanMaxComplete(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetLanMaxComplete);
}

Version KovraGetLanMaxExec(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetLanMaxExec);
}

Address KovraGetExtPeerAddress(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetExtPeerAddress);
}

int KovraGetExtPeerCount(KovraEngine& engine) {
    return CallDownloader(engine, &KovraDownloader::SubGetExtPeerCount);
}

bool KovraIsStoreOk(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreOpenFlag();
}

int KovraGetFileError(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreLastFileError();
}

std::uint64_t KovraGetStoreSize(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreSize();
}

std::uint64_t KovraGetStoreUsedEnd(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreUsedEnd();
}

std::uint32_t KovraGetRequiredMajor(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreMinMajor();
}

Version KovraFindVersion(KovraEngine& engine, std::uint32_t major) {
    const Version version = GetStoreStatus(engine).StoreProgressOfMajor(major);
    return version != kNoSuchMajor ? version : 0;
}

std::uint64_t KovraGetVersionSize(KovraEngine& engine, Version version) {
    return GetStoreStatus(engine).StoreProgressSize(version);
}

std::uint64_t KovraGetVersionStored(KovraEngine& engine, Version version) {
    return GetStoreStatus(engine).StoreProgressReceived(version);
}

std::uint64_t KovraGetVersionBytes(KovraEngine& engine, Version version) {
    const std::uint64_t stored = KovraGetVersionStored(engine, version);
    return stored + CallDownloader(engine, &KovraDownloader::SubGetChunkBytesOf, version);
}

std::uint64_t KovraGetRemaining(KovraEngine& engine) {
    const std::uint64_t remaining = GetStoreStatus(engine).StoreProgressRemaining();
    return remaining - std::min(remaining, CallDownloader(engine, &KovraDownloader::SubGetChunkBytes));
}

bool KovraIsVersionComplete(KovraEngine& engine, Version version) {
    const StoreStatus store = GetStoreStatus(engine);
    return store.StoreUnflushedTotal() == 0 && store.StoreProgressOfMajor(MajorOf(version)) == version &&
           store.StoreProgressIsDone(version);
}

Version KovraGetNewestComplete(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreProgressNewestDone();
}

Version KovraGetNextIncomplete(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreProgressFirstOpen();
}

bool KovraChkActive(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreChkFlag();
}

std::uint32_t KovraChkDone(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreChkDone();
}

std::uint32_t KovraChkTotal(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreChkTotal();
}

Version KovraGetScanVersion(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreScanVersion();
}

std::uint64_t KovraGetScanSize(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreScanSize();
}

std::uint64_t KovraGetScanDataEnd(KovraEngine& engine) {
    return GetStoreStatus(engine).StoreScanDataEnd();
}

void KovraEraseFrom(KovraEngine& engine, std::uint32_t major) {
    ChunkStore& store = engine.state->store;
    std::unique_lock lock = store.FileLock();
    for (std::uint32_t index = 0; index < store.StoreVersionCount(); ++index) {
        if (const Version version = store.StoreVersionAt(index); MajorOf(version) >= major) {
            store.FileTruncateVersions(version);
            lock.unlock();
            CallDownloader(engine, &KovraDownloader::SubSetRescan);
            return;
        }
    }
}

Result KovraImportVersion(KovraEngine& engine, const std::string& path, Version version, std::uint32_t chunkSize) {
    const bool wasEnabled =
        engine.state->WithDownloader([&engine](KovraDownloader&) { return engine.state->enableValue; });
    KovraSetEnable(engine, false);
    while (HasDownloader(engine) && !CallDownloader(engine, &KovraDownloader::SubIsSettled)) {
        std::this_thread::sleep_for(kSettlePause);
    }
    std::unique_lock lock = engine.state->store.FileLock();
    const Result result = engine.state->store.FileImportVersion(path, version, chunkSize);
    lock.unlock();
    CallDownloader(engine, &KovraDownloader::SubSetRescan);
    if (wasEnabled) {
        KovraSetEnable(engine, true);
    }
    return result;
}

Result KovraExportVersion(KovraEngine& engine, std::uint32_t major) {
    const auto lock = engine.state->store.FileLock();
    return ExportMajor(*engine.state, major);
}

Result KovraExportAll(KovraEngine& engine, std::uint32_t count) {
    const auto lock = engine.state->store.FileLock();
    Result result = count != 0 ? kOk : kFailure;
    for (std::uint32_t major = 1; major <= count && result == kOk; ++major) {
        result = ExportMajor(*engine.state, major);
    }
    return result;
}

std::string MakeImagePath(const std::string& imagePathPattern, Version version) {
    constexpr std::string_view kNumber = "%02d";
    std::string path = imagePathPattern;
    for (const std::uint32_t number : {MinorOf(version), MajorOf(version)}) {
        if (const std::size_t place = path.rfind(kNumber); place != std::string::npos) {
            path.replace(place, kNumber.size(), Format("%02u", number));
        }
    }
    return path;
}

}  // namespace kovra
