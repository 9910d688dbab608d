// A downloaded version made ready for installation at the next system start: the packages exported into the update
// directory, each one's signature verified by the network core, and the directory marked.
#include <algorithm>
#include <filesystem>

#include "APP/Network/MakerService/Manager/ManagerImpl.h"
#include "APP/Network/MakerService/Manager/Settings.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"

namespace Sys::Vantu {
namespace {

namespace fs = std::filesystem;
using Sys::Error::DebugError;
using Sys::Error::VersionUpError;

constexpr char kJob[] = "update";
constexpr char kPackageSuffix[] = ".pkg";

bool EndsWithPackageSuffix(const std::string& name, bool ignoreCase) {
    constexpr std::size_t kLength = sizeof(kPackageSuffix) - 1;
    if (name.size() < kLength) {
        return false;
    }
    return std::equal(name.end() - kLength, name.end(), kPackageSuffix, [ignoreCase](char a, char b) {
        return ignoreCase ? std::tolower(static_cast<unsigned char>(a)) == b : a == b;
    });
}

/// The package files that marking the directory would count, in the order of their names.
std::vector<fs::path> ListPackages(const fs::path& directory) {
    std::vector<fs::path> packages;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && EndsWithPackageSuffix(entry->path().filename().string(), true)) {
            packages.push_back(entry->path());
        }
    }
    std::sort(packages.begin(), packages.end());
    return packages;
}

}  // namespace

bool Manager::Impl::IsUpdateLocked() const {
    return m_currentVersion != 0 && m_latestVersion != 0 && m_currentVersion < m_latestVersion;
}

bool Manager::Impl::IsUpdate() {
    const std::scoped_lock lock(m_stateLock);
    return IsUpdateLocked();
}

void Manager::Impl::CheckUpdateDirectory() {
    Printf(kLogInfo, " %s: checking update directory...\n", kLogName);
    {
        const std::scoped_lock lock(m_stateLock);
        updateState = kUpdating;
    }
    const fs::path directory = kUpdateDirectory;
    std::error_code error;
    // Packages without a marker were never verified, since the update job marks only what passed: they go.
    if (!fs::exists(directory / kMarkerName, error) && !ListPackages(directory).empty()) {
        Printf(kLogError, " %s: unverified update files, cleanup...\n", kLogName);
        const int result = m_pLibrary->UpdatePathClean(kUpdateDirectory);
        const std::scoped_lock lock(m_stateLock);
        if (result < 0) {
            Printf(kLogError, " %s: VANTU_update_path_clean(): returns %d\n", kLogName, result);
            SetErrorLocked(VersionUpError::Failed);
        }
        m_bRebootPending = false;
        updateState = kNoUpdate;
        return;
    }

    const int result = m_pLibrary->UpdatePathApply(kUpdateDirectory);
    Printf(kLogInfo, " %s: VANTU_update_path_apply(): returns %d\n", kLogName, result);
    if (result == -2) {
        Printf(kLogError, " %s: bad update file, cleanup...\n", kLogName);
        const int cleaned = m_pLibrary->UpdatePathClean(kUpdateDirectory);
        const std::scoped_lock lock(m_stateLock);
        if (cleaned < 0) {
            Printf(kLogError, " %s: VANTU_update_path_clean(): returns %d\n", kLogName, cleaned);
            SetErrorLocked(VersionUpError::Failed);
        } else {
            Printf(kLogError, " %s: cleanup done.\n", kLogName);
        }
        m_bRebootPending = false;
        updateState = kNoUpdate;  // Nothing is left to install.
        return;
    }
    const std::scoped_lock lock(m_stateLock);
    if (result == 1) {
        Printf(kLogInfo, " %s: update is ready.\n", kLogName);
        m_bRebootPending = true;
        updateState = kUpdateDone;
    } else if (result < 0) {
        Printf(kLogError, " %s: can not open update file.\n", kLogName);
        SetErrorLocked(DebugError::General);
        m_bRebootPending = false;
        updateState = kUpdateFailed;
    } else {
        m_bRebootPending = false;
        updateState = kNoUpdate;
    }
}

void Manager::Impl::StartUpdate() {
    const std::scoped_lock lock(m_stateLock);
    if (m_bUpdateRequested || updateState == kUpdateFailed) {
        return;
    }
    if (m_bRebootPending) {
        updateState = kUpdateDone;
        return;
    }
    m_bUpdateRequested = true;
    updateState = kUpdating;
    m_state = kUpdating;
    m_worker.Queue([this] { update(); });
}

bool Manager::Impl::IsCancelled() {
    const std::scoped_lock lock(m_stateLock);
    if (!m_bUpdateRequested) {
        Printf(kLogWarning, " %s: update: canceled\n", kLogName);
        return true;
    }
    return false;
}

/// Ends when the download has caught up, or when the update is no longer wanted.
bool Manager::Impl::WaitForCompleteVersion(std::uint32_t latest) {
    while (m_pLibrary->DownloadGetCompleteVersion() < latest) {
        if (IsCancelled()) {
            return false;
        }
        m_clock.SleepFor(std::chrono::seconds(1));
    }
    return true;
}

void Manager::Impl::RemoveOldSeries() {
    std::error_code error;
    const fs::path directory = fs::absolute(fs::path(kUpdateDirectory) / kOldSeriesFolder, error);
    if (!fs::is_directory(directory, error)) {
        return;
    }
    Printf(kLogInfo, " %s: %s(): old_series_path=%s\n", kLogName, kJob, directory.c_str());
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory(error)) {
            Printf(kLogWarning, " %s: %s(): [%s] is directory\n", kLogName, kJob, name.c_str());
        } else if (EndsWithPackageSuffix(name, false)) {
            std::error_code removal;
            if (fs::remove(entry->path(), removal)) {
                Printf(kLogInfo, " %s: %s(): remove: %s\n", kLogName, kJob, entry->path().c_str());
            } else {
                Printf(kLogError, " %s: %s(): can not remove: %s\n", kLogName, kJob, entry->path().c_str());
            }
        } else {
            Printf(kLogWarning, " %s: %s(): %s is not .pkg file\n", kLogName, kJob, name.c_str());
        }
    }
}

/// Every package that the marking would count must pass, or nothing is marked.
Manager::Impl::Verdict Manager::Impl::VerifyPackages() {
    for (const fs::path& package : ListPackages(kUpdateDirectory)) {
        Lock lock(m_stateLock);
        const Verdict verdict = AwaitVerdict(lock, package.string(), [this] { return m_bUpdateRequested; });
        if (verdict == Verdict::Cancelled) {
            Printf(kLogWarning, " %s: update: canceled\n", kLogName);
            return verdict;
        }
        if (verdict != Verdict::Good) {
            Printf(kLogError, " %s: %s(): bad file: %s\n", kLogName, kJob, package.c_str());
            return verdict;
        }
        Printf(kLogInfo, " %s: %s(): good file: %s\n", kLogName, kJob, package.c_str());
    }
    return Verdict::Good;
}

void Manager::Impl::FailUpdate() {
    const std::scoped_lock lock(m_stateLock);
    SetErrorLocked(VersionUpError::Failed);
    m_pLibrary->UpdateClean();
    updateState = kUpdateFailed;
}

void Manager::Impl::update() {
    std::uint32_t latest = 0;
    {
        const std::scoped_lock lock(m_stateLock);
        if (!IsUpdateLocked()) {
            Printf(kLogWarning, " %s: update is not ready.\n", kLogName);
            SetErrorLocked(DebugError::General);
            updateState = kUpdateFailed;
            return;
        }
        latest = m_latestVersion;
    }
    if (!WaitForCompleteVersion(latest)) {
        return;
    }
    m_pLibrary->DownloadEnable(false);
    Printf(kLogInfo, " %s: cleaning update directory...\n", kLogName);
    int result = m_pLibrary->UpdateClean();
    Printf(kLogInfo, " %s: VANTU_update_clean(): returns %d\n", kLogName, result);
    if (IsCancelled()) {
        return;
    }
    RemoveOldSeries();

    // A package that is missing leaves the update incomplete, whichever major it belongs to.
    bool hasFailed = result < 0;
    const std::uint32_t latestMajor = latest >> 16;
    for (std::uint32_t major = 1; major <= latestMajor; ++major) {
        Printf(kLogInfo, " %s: exporting major version %d...\n", kLogName, static_cast<int>(major));
        result = m_pLibrary->DownloadExportSingle(major);
        Printf(kLogInfo, " %s: VANTU_download_export_single(): returns %d\n", kLogName, result);
        hasFailed = hasFailed || result < 0;
    }
    if (hasFailed) {
        FailUpdate();
        return;
    }
    if (IsCancelled()) {
        return;
    }
    if (!m_dependencies.updatePassPhrase.empty()) {
        Printf(kLogInfo, " %s: decrypting update files...\n", kLogName);
        result = m_pLibrary->UpdateDecrypt();
        Printf(kLogInfo, " %s: VANTU_update_decrypt(): returns %d\n", kLogName, result);
        if (result < 0) {
            FailUpdate();
            return;
        }
        if (IsCancelled()) {
            return;
        }
    }
    if (const Verdict verdict = VerifyPackages(); verdict != Verdict::Good) {
        if (verdict != Verdict::Cancelled) {
            FailUpdate();
        }
        return;
    }

    Printf(kLogInfo, " %s: applying update files...\n", kLogName);
    result = m_pLibrary->UpdateApply();
    Printf(kLogInfo, " %s: VANTU_update_apply(): returns %d\n", kLogName, result);
    const std::scoped_lock lock(m_stateLock);
    if (result == 1) {
        Printf(kLogInfo, " %s: update is ready. rebooting system...\n", kLogName);
        m_bRebootPending = true;
        updateState = kUpdateDone;
    } else if (result == 0) {
        Printf(kLogInfo, " %s: no update.\n", kLogName);
        m_bRebootPending = false;
        updateState = kUpdateDone;
    } else {
        SetErrorLocked(VersionUpError::Failed);
        m_bRebootPending = false;
        updateState = kUpdateFailed;
    }
}

}  // namespace Sys::Vantu
