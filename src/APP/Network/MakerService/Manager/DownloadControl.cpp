// The library's download main: the engine's switches by cabinet kind, the update check after the authentication and
// then once a day, and the figures and download state that the game shows.
#include "APP/Network/Error/VantuCategory.h"
#include "APP/Network/MakerService/Manager/ManagerImpl.h"
#include "APP/Network/MakerService/Manager/Settings.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"

namespace Sys::Vantu {
namespace {

using Error::VantuError;
using Sys::Error::DebugError;

constexpr std::chrono::seconds kDay{86400};
constexpr int kEngineRunning = 2;

}  // namespace

bool Manager::Impl::SetDownloadEnable(bool enable) {
    const std::scoped_lock lock(m_downloadLock);
    if (!m_bDownloadMainRunning) {
        return false;
    }
    m_pLibrary->DownloadEnable(enable);
    return true;
}

void Manager::Impl::startDownload() {
    const std::scoped_lock lock(m_stateLock);
    if (downloadState == kDownloading) {
        Printf(kLogWarning, " %s: %s(): aleady started\n", kLogName, "startDownload");
        return;
    }
    downloadState = kDownloading;
    m_bDownloadRequested = false;
    m_worker.Queue([this] { runDownload(); });
}

void Manager::Impl::runDownload() {
    {
        const std::scoped_lock downloadLock(m_downloadLock);
        if (!m_bDownloadMainRunning) {
            if (const int result = m_pLibrary->DownloadMain(); result < 0) {
                Printf(kLogError, " %s: VANTU_download_main(): failed: %d\n", kLogName, result);
                const std::scoped_lock lock(m_stateLock);
                ReportLocked(DebugError::General);
                downloadState = kDownloadFailed;
                if (authState == kAuthRunning) {
                    authState = kAuthPassed;  // The start-up need not wait for downloads that cannot come.
                }
                return;
            }
            Printf(kLogInfo, " %s: VANTU_download_main(): start\n", kLogName);
            const std::scoped_lock lock(m_stateLock);
            m_bDownloadMainRunning = true;
        }
    }
    bool isTerminal = false;
    bool isRelay = false;
    {
        const std::scoped_lock lock(m_stateLock);
        isTerminal = m_bTerminal;
        isRelay = m_bRelay;
    }
    // Downloads stay off until the start-up sequence is over. A drive cabinet fetches only from the shop, a relay only
    // from the service.
    m_pLibrary->DownloadEnable(false);
    m_pLibrary->DownloadSetLan(!isRelay);
    m_pLibrary->DownloadSetExternal(isTerminal || isRelay);
    m_pLibrary->DownloadSetLanFullspeed(true);
    m_pLibrary->DownloadSetExtFullspeed(false);
    requestDownload(NowSeconds());
}

void Manager::Impl::requestDownload(UtcTime requestTime) {
    const int result = m_pLibrary->DownloadRequest();
    if (result < 0) {
        Printf(kLogError, " %s: VANTU_download_request(): failed: %d\n", kLogName, result);
    }
    const std::scoped_lock lock(m_stateLock);
    m_bRequestFailed = result != 0 && result != 2;
    switch (result) {
    case 0:
    case 2:
        downloadState = m_bStoreMissing ? kDownloadFailed : kDownloading;
        break;
    case -1:
        SetErrorLocked(VantuError::Refused);
        break;
    case -2:
        SetErrorLocked(VantuError::TimedOut);
        break;
    default:
        SetErrorLocked(DebugError::General);
        break;
    }
    if (m_bRequestFailed) {
        downloadState = kDownloadFailed;
    }
    const auto midnight = std::chrono::floor<std::chrono::days>(requestTime);
    UtcTime next = midnight + std::chrono::seconds(m_phaseOffset - m_utcOffset + kRequestAnchor);
    while (next <= requestTime) {
        next += kDay;
    }
    m_nextTime = next;
    m_bDownloadRequested = true;
}

void Manager::Impl::PollDownload() {
    if (!m_bDownloadRequested || m_pLibrary->DownloadGetState() != kEngineRunning) {
        return;
    }
    if (importState == kImportRunning) {
        return;
    }
    if (importState == kImportNone && downloadState == kDownloadFailed) {
        importState = kImportFailed;
    } else if (importState == kImportNone) {
        const std::uint64_t used = m_pLibrary->DownloadGetPartitionUsed();
        const std::uint64_t size = m_pLibrary->DownloadGetPartitionSize();
        Printf(kLogInfo, " %s: partition utilization: %lld/%lld\n", kLogName, static_cast<long long>(used),
               static_cast<long long>(size));
        if (size == 0) {
            Printf(kLogError, " %s: chunk partition not found\n", kLogName);
            ReportLocked(DebugError::General);
            authState = kAuthPassed;
            downloadState = kDownloadFailed;
            importState = kImportFailed;
            m_bStoreMissing = true;
            return;
        }
        if (!m_bImportRunning) {
            importState = kImportRunning;
            m_bImportRunning = true;
            m_worker.Queue([this] { import(); });
        }
        return;
    }
    if (authState == kAuthRunning) {
        authState = kAuthPassed;
        m_pLibrary->DownloadEnable(true);  // Only now: after the first request, and after the import.
    }

    // A cabinet without a store can fetch nothing, so the start-up must not wait for what the service offers.
    m_bStoreMissing = m_bStoreMissing || m_pLibrary->DownloadGetPartitionSize() == 0;
    m_targetVersion = m_pLibrary->DownloadGetTargetVersion();
    m_latestVersion = m_bStoreMissing ? 0 : m_pLibrary->DownloadGetLatestVersion();
    m_completeVersion = m_pLibrary->DownloadGetCompleteVersion();
    m_downloadVersion = m_pLibrary->DownloadGetCurrentVersion();
    m_downloadedSize = m_pLibrary->DownloadGetCompFileSize(m_downloadVersion);
    m_totalSize = m_pLibrary->DownloadGetFileSize(m_downloadVersion);
    m_remainingSize = m_pLibrary->DownloadGetRemaining();

    const bool isComplete = m_pLibrary->DownloadIsComplete();
    if (m_bRequestFailed || m_bStoreMissing) {
        downloadState = kDownloadFailed;
    } else if (m_completeVersion == 0) {
        downloadState = m_downloadVersion != 0 ? kDownloading : kDownloadIdle;
    } else if (m_completeVersion >= m_latestVersion && m_completeVersion > m_currentVersion) {
        downloadState = kDownloaded;
    } else {
        downloadState = isComplete ? kDownloadIdle : kDownloading;
    }

    // Without a target there is nothing to wait for: the next request still comes at its time.
    const bool isDone = isComplete || m_targetVersion == 0;
    if (isDone && (!m_nextTime || m_clock.Utc() >= *m_nextTime)) {
        m_bDownloadRequested = false;
        const UtcTime now = NowSeconds();
        m_worker.Queue([this, now] { requestDownload(now); });
    }
}

void Manager::Impl::exitDownload() {
    {
        const std::scoped_lock downloadLock(m_downloadLock);
        if (m_bDownloadMainRunning) {
            if (const int result = m_pLibrary->DownloadExit(); result < 0) {
                Printf(kLogError, " %s: VANTU_download_exit(): failed: %d\n", kLogName, result);
            } else {
                Printf(kLogWarning, " %s: VANTU_download_exit(): stoped\n", kLogName);
            }
            const std::scoped_lock lock(m_stateLock);
            m_bDownloadMainRunning = false;
        }
    }
    const std::scoped_lock lock(m_stateLock);
    downloadState = kDownloadIdle;
}

}  // namespace Sys::Vantu
