#include "APP/Network/MakerService/Manager/ManagerImpl.h"

#include <stdexcept>

#include "APP/Network/MakerService/Manager/Settings.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"

namespace Sys::Vantu {
namespace {

DownloadSettings MakeDownloadSettings(const Dependencies& dependencies) {
    const std::uint64_t storeSize = dependencies.storeSize;
    DownloadSettings settings;
    settings.groupId = kPacketGroupId;
    settings.servicePort = kServicePort;
    settings.lanPort = kLanPort;
    settings.chunkPath = kChunkPath;
    settings.s[0] = static_cast<std::int32_t>(storeSize & 0xFFFFFFFF);
    settings.s[1] = static_cast<std::int32_t>(storeSize >> 32);
    settings.lineKind = kBroadbandLine;
    settings.noWait = 1;
    settings.packetKey[0] = dependencies.packetKey[0];
    settings.packetKey[1] = dependencies.packetKey[1];
    return settings;
}

}  // namespace

Manager::Impl::Impl(const Dependencies& dependencies)
    : m_dependencies(dependencies), m_clock(*dependencies.clock), m_pLibrary(dependencies.makeLibrary()) {
    StartWorker();
    try {
        if (m_pLibrary->NetGlobalInitialize(0) < 0) {
            throw std::domain_error("VANTU_net_global_initialize(): failed");
        }
        m_bNetInitialized = true;
        const InitSettings init{kTimerPriority, kExchangeTimeout, m_dependencies.caFile, m_dependencies.serialKeyOrder};
        if (m_pLibrary->Initialize(init) < 0) {
            throw std::domain_error("VANTU_initialize(): failed");
        }
        m_bLibraryInitialized = true;
        m_nextTime = NowSeconds();
        const UpdateSettings update{kUpdateDirectory, m_dependencies.updatePassPhrase, HandleDecryptProgress};
        if (m_pLibrary->SetUpdateInfo(update) < 0) {
            throw std::domain_error("VANTU_set_update_info(): failed");
        }
        if (m_pLibrary->SetDownloadInfo(MakeDownloadSettings(m_dependencies)) < 0) {
            throw std::domain_error("VANTU_set_download_info(): failed");
        }
    } catch (...) {
        StopWorker();
        if (m_bLibraryInitialized) {
            m_pLibrary->Finalize();
        }
        if (m_bNetInitialized) {
            m_pLibrary->NetGlobalFinalize();
        }
        throw;
    }
}

Manager::Impl::~Impl() {
    Stop();
    // The worker goes first: its jobs use the library, and stopping it ends the update's and the import's waits.
    StopWorker();
    exitDownload();
    m_pLibrary->Finalize();
    m_pLibrary->NetGlobalFinalize();
}

void Manager::Impl::StartWorker() {
    if (m_worker.IsRunning()) {
        Printf(kLogWarning, " %s: worker: already started\n", kLogName);
        return;
    }
    Printf(kLogInfo, " %s: worker: starting...\n", kLogName);
    m_worker.Start();
    Printf(kLogInfo, " %s: worker: started\n", kLogName);
}

void Manager::Impl::StopWorker() {
    if (!m_worker.IsRunning()) {
        Printf(kLogWarning, " %s: worker: already stopped\n", kLogName);
        return;
    }
    Printf(kLogInfo, " %s: worker: stopping...\n", kLogName);
    {
        const std::scoped_lock lock(m_stateLock);
        m_bUpdateRequested = false;
        updateState = kNoUpdate;
    }
    m_stepSignal.notify_all();
    m_worker.Stop();
    Printf(kLogInfo, " %s: worker: stopped\n", kLogName);
}

common::Clock::UtcTime Manager::Impl::NowSeconds() const {
    return std::chrono::floor<std::chrono::seconds>(m_clock.Utc());
}

void Manager::Impl::SetErrorLocked(const boost::system::error_code& error) {
    m_error = error;
}

void Manager::Impl::ReportLocked(const boost::system::error_code& error) {
    m_error = error;
    m_dependencies.report(error);
}

void Manager::Impl::Start() {
    {
        const std::scoped_lock lock(m_stateLock);
        if (m_state != kStopped) {
            Printf(kLogWarning, " %s: already started\n", kLogName);
            return;
        }
        m_state = kAuthenticating;
    }
    m_worker.Queue([this] { boardMain(); });
    Printf(kLogInfo, " %s: started\n", kLogName);
}

void Manager::Impl::Stop() {
    {
        const std::scoped_lock lock(m_stateLock);
        if (m_state == kStopped) {
            Printf(kLogWarning, " %s: already stopped\n", kLogName);
            return;
        }
        if (m_bImportRunning) {
            Printf(kLogWarning, " %s: import: cancel...\n", kLogName);
            m_bImportRunning = false;
        }
    }
    m_stepSignal.notify_all();
    SetDownloadEnable(false);
    {
        const std::scoped_lock lock(m_stateLock);
        downloadState = kDownloadIdle;
    }
    StopBoardMain();
    const std::scoped_lock lock(m_stateLock);
    m_error.assign(0, boost::system::system_category());
    m_state = kStopped;
    Printf(kLogInfo, " %s: stopped\n", kLogName);
}

void Manager::Impl::Poll() {
    switch (Read(&Impl::m_state)) {
    case kAuthenticating:
        PollAuthenticating();
        break;
    case kClockToSet:
        if (!m_dependencies.isChecking()) {
            const std::int64_t offset = Read(&Impl::m_timeOffset) / 1000000;
            m_dependencies.setDate(m_clock.UtcSeconds() - offset);
            const std::scoped_lock lock(m_stateLock);
            m_state = kClockRequested;
        }
        break;
    case kClockRequested:
        if (!m_dependencies.isChecking()) {
            m_worker.Queue([this] { startDownload(); });
            const std::scoped_lock lock(m_stateLock);
            m_state = kRunning;
        }
        break;
    case kRunning: {
        const std::scoped_lock lock(m_stateLock);
        RefreshAuthentication();
        PollDownload();
        break;
    }
    case kUpdating: {
        const std::scoped_lock lock(m_stateLock);
        if (m_bUpdateRequested && (updateState == kUpdateFailed || updateState == kUpdateDone)) {
            if (updateState == kUpdateFailed) {
                m_dependencies.report(m_error);
            }
            m_state = kFinished;
        }
        break;
    }
    default:
        break;
    }
    m_stepSignal.notify_all();
}

int Manager::Impl::GetInfo(Info& info) {
    const std::scoped_lock lock(m_stateLock);
    info.error = m_error;
    info.targetVersion = m_targetVersion;
    info.latestVersion = m_latestVersion;
    info.completeVersion = m_completeVersion;
    info.downloadVersion = m_downloadVersion;
    info.downloadedSize = m_downloadedSize;
    info.totalSize = m_totalSize;
    info.remainingSize = m_remainingSize;
    info.decryptedSize = m_decryptedSize;
    info.decryptTotalSize = m_decryptTotalSize;
    return downloadState;
}

void Manager::Impl::OnDecryptProgress(std::uint64_t done, std::uint64_t total) {
    Printf(kLogInfo, " %s: DECRYPT PROGRESS %lld/%lld\n", kLogName, static_cast<long long>(done),
           static_cast<long long>(total));
    const std::scoped_lock lock(m_stateLock);
    m_decryptedSize = done;
    m_decryptTotalSize = total;
}

}  // namespace Sys::Vantu
