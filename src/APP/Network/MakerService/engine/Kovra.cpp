#include "APP/Network/MakerService/engine/Kovra.h"

#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/Download/DownloadLoop.h"
#include "APP/Network/MakerService/engine/EngineState.h"

namespace kovra {
namespace {

constexpr int kMainNice = 1;
constexpr int kDownloadNice = 3;
constexpr std::chrono::milliseconds kSettlePause{1};

using State = KovraEngine::State;

void FileErrorCallback(const KovraParams& params, const std::string& text) {
    if (params.onMessage && params.codeInternal != 0) {
        params.onMessage(0, text, params.codeInternal);
    }
}

void RunWorkers(State& state) {
    const KovraParams& params = state.params;
    LanDlServer lanServer(state.store);
    lanServer.LanDlServerStart(params.lanPort, {params.groupId, params.packetKey});
    KovraDownloader downloader(params, state.store);
    ThreadHandle downloadThread;
    downloadThread.ThreadStart([&] { DownloadLoop(params, downloader, state.store).SubImageDownload(); },
                               kDownloadNice);

    std::unique_lock guard(state.lock);
    state.downloader = &downloader;
    state.lanServer = &lanServer;
    state.changed.Notify();
    state.changed.Wait(guard, [&state] { return state.stopRequested.load(); });
    state.downloader = nullptr;
    state.lanServer = nullptr;
}

void RunMain(State& state) {
    const CancelDisable endsOnRequest;
    SetPauseSecond(state.params.pauseSecond);
    state.store.FileInitialize(state.params.groupId, state.params.store,
                               [&state](const std::string& text) { FileErrorCallback(state.params, text); });
    RunWorkers(state);
    state.store.FileFinalize();
}

template <typename Method, typename... Arguments>
auto CallDownloader(KovraEngine& engine, Method method, const Arguments&... arguments) {
    return engine.state->WithWorkers(
        [&](KovraDownloader& downloader, LanDlServer&) { return (downloader.*method)(arguments...); });
}

bool HasWorkers(KovraEngine& engine) {
    return engine.state->WithWorkers([](KovraDownloader&, LanDlServer&) { return true; });
}

/// Without rows while there is no download that they could tell of.
StoreStatus GetStoreStatus(KovraEngine& engine) {
    return HasWorkers(engine) ? engine.state->store.GetStatus() : StoreStatus();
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

    std::unique_lock guard(state.lock);
    state.params = params;
    state.startTime = std::time(nullptr);
    state.stopRequested = false;
    if (state.mainThread.ThreadStart([&state] { RunMain(state); }, kMainNice, params.cpuMask)) {
        state.changed.Wait(guard, [&state] { return state.downloader != nullptr; });
    }
}

bool KovraIsRunning(KovraEngine& engine) {
    return HasWorkers(engine) && engine.state->store.FileIsStartupDone();
}

void KovraRequestStop(KovraEngine& engine) {
    const std::scoped_lock guard(engine.state->lock);
    engine.state->stopRequested = true;
    engine.state->store.Abort();
    engine.state->changed.Notify();
}

bool KovraIsStopped(KovraEngine& engine) {
    return !engine.state->mainThread.ThreadIsAlive();
}

void KovraSetEnable(KovraEngine& engine, bool enable) {
    CallDownloader(engine, &KovraDownloader::SubSetEnable, enable);
}

void KovraSetBusy(KovraEngine& engine, bool busy) {
    engine.state->WithWorkers([busy](KovraDownloader& downloader, LanDlServer& lanServer) {
        lanServer.LanDlServerSetBusy(busy);
        downloader.SubSetBusy(busy);
    });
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
    engine.state->WithWorkers([fullSpeed](KovraDownloader& downloader, LanDlServer& lanServer) {
        lanServer.LanDlServerSetFullSpeed(fullSpeed);
        downloader.SubSetLanFullSpeed(fullSpeed);
    });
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
    return engine.state->WithWorkers(
        [](KovraDownloader&, LanDlServer& lanServer) { return lanServer.LanDlServerGetStatus(); });
}

Version KovraGetTargetVersion(KovraEngine& engine) {
    return KovraGetStatus(engine).target.version;
}

std::uint64_t KovraGetStoredBytes(KovraEngine& engine) {
    return KovraGetStatus(engine).target.storedBytes;
}

std::uint64_t KovraGetImageSize(KovraEngine& engine) {
    return KovraGetStatus(engine).target.imageSize;
}

std::uint32_t KovraGetProgress(KovraEngine& engine, std::uint32_t scale) {
    const VersionFigures target = KovraGetStatus(engine).target;
    return target.imageSize != 0 ? static_cast<std::uint32_t>(target.storedBytes * scale / target.imageSize) : 0;
}

bool KovraIsDownloadDone(KovraEngine& engine) {
    const Version target = KovraGetTargetVersion(engine);
    const StoreStatus store = GetStoreStatus(engine);
    return target != 0 && store.StoreProgressAllDone() && store.StoreUnflushedTotal() == 0 &&
           store.StoreProgressOfMajor(MajorOf(target)) == target;
}

bool KovraGetExtKeyAvail(KovraEngine& engine) {
    return KovraGetStatus(engine).extKeyAvail;
}

bool KovraGetExtAvail(KovraEngine& engine) {
    return KovraGetStatus(engine).extAvail;
}

Version KovraGetLanMaxDownload(KovraEngine& engine) {
    return KovraGetStatus(engine).peers.GetHighest(&Peer::downloadVersion);
}

Version KovraGetLanMaxComplete(KovraEngine& engine) {
    return KovraGetStatus(engine).peers.GetHighest(&Peer::completeVersion);
}

Version KovraGetLanMaxExec(KovraEngine& engine) {
    return KovraGetStatus(engine).peers.GetHighest(&Peer::execVersion);
}

Address KovraGetExtPeerAddress(KovraEngine& engine) {
    return KovraGetStatus(engine).peers.GetElected();
}

int KovraGetExtPeerCount(KovraEngine& engine) {
    return KovraGetStatus(engine).peers.CountExternal();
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
    const DownloaderStatus status = KovraGetStatus(engine);
    return stored + (status.chunkVersion == version ? status.chunkBytes : 0);
}

std::uint64_t KovraGetRemaining(KovraEngine& engine) {
    const std::uint64_t remaining = GetStoreStatus(engine).StoreProgressRemaining();
    return remaining - std::min(remaining, KovraGetStatus(engine).chunkBytes);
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
    const bool wasEnabled = KovraGetStatus(engine).switches.enable;
    KovraSetEnable(engine, false);
    while (HasWorkers(engine) && !CallDownloader(engine, &KovraDownloader::SubIsSettled)) {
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
