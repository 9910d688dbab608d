// The download part: the engine's start and stop, the update check and the two reports on the timer thread, the
// engine's callbacks, package import and export, and the engine's figures and switches.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "APP/Network/MakerService/client/Detail/FormPosts.h"

namespace {

constexpr std::chrono::seconds kEnginePoll{1};
constexpr int kCodeInternal = 900;
constexpr int kCodeCheckCrc = 901;
constexpr int kCodeChunkCrc = 902;
constexpr int kCodeHttp = 904;
constexpr std::size_t kEnginePathLength = 63;
constexpr vantu_time kNever = {kVantuTimeNever, 0};

vantu_context& ContextOf(vantu_timer_entry* entry) {
    return *static_cast<vantu_context*>(entry->user);
}

bool IsRunning(vantu_context& context) {
    const std::lock_guard guard(context.lock);
    return context.isDownloadRunning;
}

void SetUpEntry(vantu_context& context, vantu_timer_entry& entry,
                int (*callback)(vantu_timer_entry*, const vantu_time&)) {
    entry.addHook = nullptr;
    entry.removeHook = nullptr;
    entry.callback = callback;
    entry.user = &context;
    entry.due = kNever;
}

void vantu_on_engine_version(vantu_context& context, vantu_version version) {
    {
        const std::lock_guard guard(context.lock);
        context.pendingVersion = version;
    }
    vantu_timer_set_due(&context.stateEntry, nullptr);
    vantu_timer_wake(&context.timer);
}

void vantu_on_engine_error(vantu_context& context, vantu_version version, const std::string& text, int code) {
    {
        const std::lock_guard guard(context.lock);
        context.errorVersion = version;
        const std::size_t length = std::min(text.size(), sizeof(context.errorText) - 1);
        std::memcpy(context.errorText, text.data(), length);
        context.errorText[length] = '\0';
        context.errorCode = code;
    }
    vantu_timer_set_due(&context.errorEntry, nullptr);
    vantu_timer_wake(&context.timer);
}

kovra::KovraParams MakeParams(vantu_context& context) {
    const std::lock_guard guard(context.lock);
    const vantu_download_info& download = context.download;
    kovra::KovraParams params;
    params.groupId = download.groupId;
    params.execVersion = context.board.gameVersion;
    params.extPort = download.servicePort;
    params.lanPort = download.lanPort;
    params.packetKey = {download.packetKey[0], download.packetKey[1]};
    params.lanSilent = download.lanSilent != 0;
    params.lineType = static_cast<kovra::LineType>(download.lineKind & 0xFF);
    // Only the two numbers are substituted: the directory is a path, never a format. It is not cut, since a
    // shortened pattern would name another file.
    const char* extension = context.update.passPhrase[0] != '\0' ? "pkc" : "pkg";
    const int length = std::snprintf(nullptr, 0, "%s/%%02d%%02d.%s", context.update.directory, extension);
    params.imagePathPattern.resize(static_cast<std::size_t>(std::max(length, 0)));
    std::snprintf(params.imagePathPattern.data(), params.imagePathPattern.size() + 1, "%s/%%02d%%02d.%s",
                  context.update.directory, extension);
    params.store = {
        .storePath = std::string(download.chunkPath).substr(0, kEnginePathLength),
        .size = static_cast<std::uint64_t>(download.storeSizeHigh) << 32 | download.storeSizeLow,
        .noZeroFill = download.noZeroFill != 0,
        .minMajor =
            download.minMajor < 0 ? static_cast<std::uint32_t>(-1) : static_cast<std::uint32_t>(download.minMajor),
    };
    vantu_context* user = &context;
    params.onMessage = [user](kovra::Version version, const std::string& text, int code) {
        vantu_on_engine_error(*user, version, text, code);
    };
    params.onComplete = [user](kovra::Version version) { vantu_on_engine_version(*user, version); };
    params.codeCheckCrc = kCodeCheckCrc;
    params.codeChunkCrc = kCodeChunkCrc;
    params.codeHttp = kCodeHttp;
    params.codeInternal = kCodeInternal;
    params.internalMessages = download.internalErrors != 0;
    params.cpuMask = static_cast<std::uint32_t>(download.cpuMask);
    params.allocHook = context.init.alloc;
    params.freeHook = context.init.release;
    params.pauseSecond = context.enginePauseSecond;
    return params;
}

bool WhileRunning(vantu_handle* handle, const auto& use) {
    vantu_context& context = **handle;
    if (!IsRunning(context)) {
        return false;
    }
    use(context.engine);
    return true;
}

}  // namespace

int vantu_check_cycle(vantu_timer_entry* entry, const vantu_time&) {
    vantu_context& context = ContextOf(entry);
    vantu_post_updatacheck(context);
    entry->due = kNever;
    context.stateEntry.due = {};
    kovra::Version pending = kovra::KovraGetNextIncomplete(context.engine);
    if (pending == 0) {
        pending = kovra::KovraGetNewestComplete(context.engine);
    }
    const std::lock_guard guard(context.lock);
    context.pendingVersion = pending;
    return 1;
}

int vantu_state_cycle(vantu_timer_entry* entry, const vantu_time& now) {
    vantu_context& context = ContextOf(entry);
    vantu_post_downloadstate(context);
    const bool usesFileServer = kovra::KovraGetExtAvail(context.engine);
    std::int32_t interval = 0;
    {
        const std::lock_guard guard(context.lock);
        interval = usesFileServer ? context.infoInterval : context.lanInfoInterval;
    }
    entry->due = interval <= 0 ? kNever : vantu_time{now.seconds + interval, now.nanoseconds};
    return 1;
}

int vantu_error_cycle(vantu_timer_entry* entry, const vantu_time&) {
    vantu_context& context = ContextOf(entry);
    entry->due = kNever;
    vantu_version version = 0;
    char text[sizeof(context.errorText)];
    std::int32_t code = 0;
    {
        // Taken before the exchange, so that a message that arrives meanwhile waits for the next report.
        const std::lock_guard guard(context.lock);
        version = context.errorVersion;
        std::memcpy(text, context.errorText, sizeof(text));
        code = context.errorCode;
        context.errorCode = 0;
    }
    if (code != 0) {
        vantu_post_downloaderror(context, version, text, code);
    }
    return 1;
}

std::int32_t VANTU_download_main(vantu_handle* handle) {
    vantu_context& context = **handle;
    bool noWait = false;
    {
        const std::lock_guard guard(context.lock);
        if (context.isDownloadRunning) {
            return -3;
        }
        context.errorText[0] = '\0';
        context.pendingVersion = 0;
        context.latestVersion = 0;
        context.errorVersion = 0;
        context.errorCode = 0;
        context.infoInterval = 0;
        context.lanInfoInterval = 0;
        context.checkResult = -3;
        noWait = context.download.noWait != 0;
    }
    SetUpEntry(context, context.checkEntry, vantu_check_cycle);
    SetUpEntry(context, context.stateEntry, vantu_state_cycle);
    SetUpEntry(context, context.errorEntry, vantu_error_cycle);
    vantu_timer_add(&context.timer, &context.checkEntry);
    vantu_timer_add(&context.timer, &context.stateEntry);
    vantu_timer_add(&context.timer, &context.errorEntry);
    vantu_timer_wake(&context.timer);
    kovra::KovraStart(context.engine, MakeParams(context));
    {
        const std::lock_guard guard(context.lock);
        context.isDownloadRunning = true;
    }
    while (!noWait && !kovra::KovraIsRunning(context.engine)) {
        std::this_thread::sleep_for(kEnginePoll);
    }
    return 0;
}

std::int32_t VANTU_download_request(vantu_handle* handle) {
    vantu_context& context = **handle;
    if (!IsRunning(context)) {
        return -3;
    }
    vantu_timer_run_now(&context.checkEntry);
    const std::lock_guard guard(context.lock);
    return context.checkResult;
}

std::int32_t VANTU_download_exit(vantu_handle* handle) {
    vantu_context& context = **handle;
    if (!IsRunning(context)) {
        return -3;
    }
    vantu_timer_remove(&context.checkEntry);
    vantu_timer_remove(&context.stateEntry);
    kovra::KovraRequestStop(context.engine);
    while (!kovra::KovraIsStopped(context.engine)) {
        std::this_thread::sleep_for(kEnginePoll);
    }
    {
        const std::lock_guard guard(context.lock);
        context.isDownloadRunning = false;
    }
    vantu_timer_remove(&context.errorEntry);
    return 0;
}

std::int32_t VANTU_download_get_state(vantu_handle* handle) {
    vantu_context& context = **handle;
    if (!IsRunning(context)) {
        return 0;
    }
    return kovra::KovraIsRunning(context.engine) ? 2 : 1;
}

vantu_version VANTU_download_get_latest_version(vantu_handle* handle) {
    vantu_context& context = **handle;
    const std::lock_guard guard(context.lock);
    return context.latestVersion;
}

std::int32_t VANTU_download_enable(vantu_handle* handle, std::int32_t enable) {
    WhileRunning(handle, [enable](kovra::KovraEngine& engine) { kovra::KovraSetEnable(engine, enable != 0); });
    return 0;
}

std::int32_t VANTU_download_import(vantu_handle* handle, const char* path, vantu_version version,
                                   std::uint32_t bufferSize) {
    kovra::Result result = kovra::kFailure;
    WhileRunning(handle, [&](kovra::KovraEngine& engine) {
        result = kovra::KovraImportVersion(engine, path, version, bufferSize);
    });
    return result;
}

std::int32_t VANTU_download_export_single(vantu_handle* handle, std::uint32_t major) {
    kovra::Result result = kovra::kFailure;
    WhileRunning(handle, [&](kovra::KovraEngine& engine) { result = kovra::KovraExportVersion(engine, major); });
    return result;
}

std::int32_t VANTU_download_export_all(vantu_handle* handle, std::uint32_t count) {
    kovra::Result result = kovra::kFailure;
    WhileRunning(handle, [&](kovra::KovraEngine& engine) { result = kovra::KovraExportAll(engine, count); });
    return result;
}

std::int32_t VANTU_update_apply(vantu_handle* handle) {
    vantu_update_info update;
    VANTU_get_update_info(handle, &update);
    return VANTU_update_path_apply(update.directory);
}

std::int32_t VANTU_update_clean(vantu_handle* handle) {
    vantu_update_info update;
    VANTU_get_update_info(handle, &update);
    return VANTU_update_path_clean(update.directory);
}

std::int32_t VANTU_update_decrypt(vantu_handle*) {
    return -1;
}

std::int32_t VANTU_download_is_complete(vantu_handle* handle) {
    return kovra::KovraIsDownloadDone((**handle).engine) ? 1 : 0;
}

std::uint64_t VANTU_download_get_remaining(vantu_handle* handle) {
    return kovra::KovraGetRemaining((**handle).engine);
}

std::uint64_t VANTU_download_get_file_size(vantu_handle* handle, vantu_version version) {
    return kovra::KovraGetVersionSize((**handle).engine, version);
}

std::uint64_t VANTU_download_get_comp_file_size(vantu_handle* handle, vantu_version version) {
    return kovra::KovraGetVersionStored((**handle).engine, version);
}

vantu_version VANTU_download_find_version(vantu_handle* handle, std::uint32_t major) {
    return kovra::KovraFindVersion((**handle).engine, major);
}

vantu_version VANTU_download_get_complete_version(vantu_handle* handle) {
    return kovra::KovraGetNewestComplete((**handle).engine);
}

vantu_version VANTU_download_get_current_version(vantu_handle* handle) {
    return kovra::KovraGetNextIncomplete((**handle).engine);
}

vantu_version VANTU_download_get_target_version(vantu_handle* handle) {
    return kovra::KovraGetTargetVersion((**handle).engine);
}

std::int32_t VANTU_download_set_ext_fullspeed(vantu_handle* handle, std::int32_t flag) {
    kovra::KovraSetExtFullSpeed((**handle).engine, flag != 0);
    return 0;
}

std::int32_t VANTU_download_set_lan_fullspeed(vantu_handle* handle, std::int32_t flag) {
    kovra::KovraSetLanFullSpeed((**handle).engine, flag != 0);
    return 0;
}

std::int32_t VANTU_download_set_busy(vantu_handle* handle, std::int32_t flag) {
    kovra::KovraSetBusy((**handle).engine, flag != 0);
    return 0;
}

std::int32_t VANTU_download_set_external(vantu_handle* handle, std::int32_t flag) {
    kovra::KovraSetExtAllowed((**handle).engine, flag != 0);
    return 0;
}

std::int32_t VANTU_download_set_lan(vantu_handle* handle, std::int32_t flag) {
    kovra::KovraSetLanAllowed((**handle).engine, flag != 0);
    return 0;
}

std::uint64_t VANTU_download_get_partition_size(vantu_handle* handle) {
    return kovra::KovraGetStoreSize((**handle).engine);
}

std::uint64_t VANTU_download_get_partition_used(vantu_handle* handle) {
    return kovra::KovraGetStoreUsedEnd((**handle).engine);
}

std::int32_t VANTU_download_get_file_error(vantu_handle* handle) {
    return kovra::KovraGetFileError((**handle).engine);
}

std::int64_t VANTU_download_job_value(vantu_handle* handle, vantu_job_value which, std::int32_t argument,
                                      std::uint32_t* done, std::uint32_t* total) {
    kovra::KovraEngine& engine = (**handle).engine;
    const auto put = [](std::uint32_t* output, std::uint32_t value) {
        if (output != nullptr) {
            *output = value;
        }
    };
    put(done, 0);
    put(total, 0);
    switch (which) {
    case vantu_job_value::LanMaxComplete:
        return kovra::KovraGetLanMaxComplete(engine);
    case vantu_job_value::LanMaxDownload:
        return kovra::KovraGetLanMaxDownload(engine);
    case vantu_job_value::LanMaxExec:
        return kovra::KovraGetLanMaxExec(engine);
    case vantu_job_value::ExtPeerAddress:
        return kovra::KovraGetExtPeerAddress(engine);
    case vantu_job_value::ExtPeerCount:
        return kovra::KovraGetExtPeerCount(engine);
    case vantu_job_value::AnnounceExtAlways:
        kovra::KovraSetAnnounceExtAlways(engine, argument != 0);
        return 0;
    case vantu_job_value::AnnounceExt:
        kovra::KovraSetAnnounceExt(engine, argument != 0);
        return 0;
    case vantu_job_value::StoreOk:
        return kovra::KovraIsStoreOk(engine) ? 1 : 0;
    case vantu_job_value::StoreCheck:
        if (!kovra::KovraChkActive(engine)) {
            return 0;
        }
        put(done, kovra::KovraChkDone(engine));
        put(total, kovra::KovraChkTotal(engine));
        return 1;
    case vantu_job_value::StoreTruncation:
        return 0;
    }
    return 0;
}
