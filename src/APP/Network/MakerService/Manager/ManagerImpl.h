// The manager's one object: the client library's handle, the worker and the state words. Every state word, flag and
// copied value is guarded by m_stateLock; m_downloadLock guards the start and stop of the library's download main and
// is taken before m_stateLock, never inside it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "APP/Network/MakerService/Manager/Manager.h"
#include "APP/Network/MakerService/Manager/Worker.h"
#include "common/Clock.h"

namespace Sys::Vantu {

/// The library's progress callback, which carries no context: hands the figures to the instance, if there is one.
void HandleDecryptProgress(std::uint64_t done, std::uint64_t total);

class Manager::Impl {
public:
    /// Throws when the library cannot be set up; nothing is left running then.
    explicit Impl(const Dependencies& dependencies);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Start();
    void Stop();
    void Poll();

    bool SetBoardInfo(const BoardInfo& board);
    bool SetAuthInfo(const AuthInfo& auth);
    int GetIdent(Ident& ident);

    bool SetDownloadEnable(bool enable);
    int GetInfo(Info& info);
    bool IsUpdate();
    void StartUpdate();
    void OnDecryptProgress(std::uint64_t done, std::uint64_t total);

    /// A field read under the state lock.
    template <typename T>
    T Read(const T Impl::*field) {
        const std::scoped_lock lock(m_stateLock);
        return this->*field;
    }

private:
    friend class Manager;

    /// The manager's own state.
    enum State { kStopped, kAuthenticating, kClockToSet, kClockRequested, kRunning, kUpdating, kFinished };

    using UtcTime = common::Clock::UtcTime;
    using Lock = std::unique_lock<std::mutex>;

    enum ImportState { kImportNone = 0, kImportRunning = 1, kImportFailed = 2, kImportDone = 3 };

    /// How a wait for the network core's verdict on a package ended.
    enum class Verdict { Good, Bad, Unchecked, Cancelled };

    // Life cycle (ManagerImpl.cpp).
    void StartWorker();
    void StopWorker();
    UtcTime NowSeconds() const;
    void SetErrorLocked(const boost::system::error_code& error);
    void ReportLocked(const boost::system::error_code& error);  ///< Sets it and records it in the error log.

    // Board authentication (BoardAuthentication.cpp).
    void boardMain();
    void requestAuth();
    void PollAuthenticating();
    void ApplyTimeOffset(const AuthResult& result);
    void RefreshAuthentication();  ///< With the state lock held.
    void ScheduleRetryLocked(bool isDue);
    void StopBoardMain();

    // Software download control (DownloadControl.cpp).
    void startDownload();
    void runDownload();
    void requestDownload(UtcTime requestTime);
    void PollDownload();  ///< With the state lock held.
    void exitDownload();

    // Update application (UpdateApplication.cpp).
    void CheckUpdateDirectory();
    void update();
    bool IsUpdateLocked() const;
    bool WaitForCompleteVersion(std::uint32_t latest);
    void RemoveOldSeries();
    Verdict VerifyPackages();
    void FailUpdate();
    bool IsCancelled();  ///< The update is no longer wanted.

    // Update package import (PackageImport.cpp).
    void import();
    /// With the state lock held; `isWanted` tells whether the job is still to go on.
    Verdict AwaitVerdict(Lock& lock, const std::string& path, const std::function<bool()>& isWanted);

    const Dependencies m_dependencies;
    common::Clock& m_clock;
    std::unique_ptr<Library> m_pLibrary;
    Worker m_worker;
    bool m_bLibraryInitialized = false;
    bool m_bNetInitialized = false;

    std::mutex m_stateLock;
    std::mutex m_downloadLock;
    std::condition_variable m_stepSignal;  ///< Notified at the end of every Poll, and when the worker stops.

    int m_state = kStopped;
    int authState = kAuthIdle;
    int downloadState = kDownloadIdle;
    int updateState = kNoUpdate;
    int importState = kImportNone;
    bool m_bRebootPending = false;
    std::optional<AuthResult> m_authResult;
    std::int64_t m_timeOffset = 0;  ///< Microseconds: the cabinet's clock minus the service's.
    boost::system::error_code m_error{0, boost::system::system_category()};
    std::uint32_t m_currentVersion = 0;
    std::uint32_t m_targetVersion = 0;
    std::uint32_t m_latestVersion = 0;
    std::uint32_t m_completeVersion = 0;
    std::uint32_t m_downloadVersion = 0;
    std::uint64_t m_downloadedSize = 0;
    std::uint64_t m_totalSize = 0;
    std::uint64_t m_remainingSize = 0;
    std::uint64_t m_decryptedSize = 0;
    std::uint64_t m_decryptTotalSize = 0;
    bool m_bTerminal = false;
    bool m_bRelay = false;
    bool m_bBoardMainRunning = false;
    bool m_bDownloadMainRunning = false;
    bool m_bDownloadRequested = false;
    bool m_bRequestFailed = false;  ///< The last download request failed; downloadState stays 2 until one succeeds.
    bool m_bStoreMissing = false;   ///< The engine has no store: nothing can be downloaded, so nothing is announced.
    bool m_bImportRunning = false;
    bool m_bUpdateRequested = false;
    bool m_bSecondRegion = false;
    bool m_bRetryScheduled = false;
    int m_utcOffset = 32400;            ///< Seconds, until the board tells.
    int m_phaseOffset = 0;              ///< 0 to 599 seconds, from the serial: spreads the shop's daily exchanges.
    std::optional<UtcTime> m_nextTime;  ///< Of the next retry of the authentication, or of the next download request.
};

}  // namespace Sys::Vantu
