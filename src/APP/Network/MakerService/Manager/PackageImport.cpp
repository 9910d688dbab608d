// Packages of an older series, one file per version, offered to the download engine once per authentication cycle
// when the store does not yet hold that version whole. Each is verified by the network core first.
#include <filesystem>
#include <map>

#include "APP/Network/MakerService/Manager/ManagerImpl.h"
#include "APP/Network/MakerService/Manager/Settings.h"
#include "APP/System/Log/Log.h"

namespace Sys::Vantu {
namespace {

namespace fs = std::filesystem;

constexpr char kJob[] = "import";

enum PackageCheck { kCheckRunning = 1, kCheckBad = 2, kCheckGood = 3 };

/// "MMmm.pkg", nothing before or after: major and minor in two decimal digits each.
std::optional<std::uint32_t> ReadPackageVersion(const std::string& name) {
    constexpr std::string_view kSuffix = ".pkg";
    constexpr std::size_t kDigits = 4;
    if (name.size() != kDigits + kSuffix.size() || !name.ends_with(kSuffix) ||
        name.find_first_not_of("0123456789") != kDigits) {
        return std::nullopt;
    }
    const std::uint32_t major = std::stoul(name.substr(0, 2));
    const std::uint32_t minor = std::stoul(name.substr(2, 2));
    return major << 16 | minor;
}

}  // namespace

Manager::Impl::Verdict Manager::Impl::AwaitVerdict(Lock& lock, const std::string& path,
                                                   const std::function<bool()>& isWanted) {
    for (;;) {
        if (!isWanted()) {
            return Verdict::Cancelled;
        }
        if (m_dependencies.checkPackage(path)) {
            break;
        }
        m_stepSignal.wait(lock);
    }
    for (;;) {
        if (!isWanted()) {
            return Verdict::Cancelled;
        }
        switch (m_dependencies.getPackageCheckResult()) {
        case kCheckRunning:
            m_stepSignal.wait(lock);
            break;
        case kCheckGood:
            return Verdict::Good;
        case kCheckBad:
            return Verdict::Bad;
        default:
            return Verdict::Unchecked;
        }
    }
}

void Manager::Impl::import() {
    std::error_code error;
    const fs::path directory = fs::absolute(fs::path(kUpdateDirectory) / kOldSeriesFolder, error);
    std::map<std::uint32_t, std::string> packages;
    bool hasFailed = false;
    if (!fs::is_directory(directory, error)) {
        Printf(kLogWarning, " %s: %s(): directory not found, old_series_path=%s\n", kLogName, kJob, directory.c_str());
    } else {
        Printf(kLogInfo, " %s: %s(): old_series_path=%s\n", kLogName, kJob, directory.c_str());
        for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (entry->is_directory(error)) {
                Printf(kLogWarning, " %s: %s(): [%s] is directory\n", kLogName, kJob, name.c_str());
            } else if (const std::optional<std::uint32_t> version = ReadPackageVersion(name)) {
                Printf(kLogInfo, " %s: %s(): %s is .pkg file\n", kLogName, kJob, name.c_str());
                packages.emplace(*version, name);
            } else {
                Printf(kLogWarning, " %s: %s(): %s is not .pkg file\n", kLogName, kJob, name.c_str());
            }
        }
    }

    for (const auto& [version, name] : packages) {
        const std::uint64_t downloaded = m_pLibrary->DownloadGetCompFileSize(version);
        const std::uint64_t total = m_pLibrary->DownloadGetFileSize(version);
        const int major = static_cast<int>(version >> 16);
        const int minor = static_cast<int>(version & 0xFFFF);
        if (downloaded == total && total != 0) {
            Printf(kLogInfo, " %s: version %02d.%02d: %lld/%lld, completed\n", kLogName, major, minor,
                   static_cast<long long>(downloaded), static_cast<long long>(total));
            continue;
        }
        Printf(kLogWarning, " %s: version %02d.%02d: %lld/%lld, incomplete\n", kLogName, major, minor,
               static_cast<long long>(downloaded), static_cast<long long>(total));
        const fs::path path = directory / name;
        Verdict verdict = Verdict::Unchecked;
        {
            Lock lock(m_stateLock);
            verdict = AwaitVerdict(lock, path.string(), [this] { return m_bImportRunning; });
            if (verdict == Verdict::Cancelled) {
                importState = kImportNone;
                return;
            }
            if (verdict == Verdict::Unchecked) {
                Printf(kLogError, " %s: %s(): can't check file: %s\n", kLogName, kJob, name.c_str());
                importState = kImportFailed;
                m_bImportRunning = false;
                return;
            }
        }
        if (verdict == Verdict::Good) {
            Printf(kLogInfo, " %s: %s(): good file: %s\n", kLogName, kJob, name.c_str());
            if (m_pLibrary->DownloadImport(path.string(), version, kImportBufferSize) != 0) {
                // The file stays, so that a later cycle can offer it again.
                Printf(kLogError, " %s: %s(): failure: %s\n", kLogName, kJob, name.c_str());
                hasFailed = true;
                continue;
            }
            Printf(kLogInfo, " %s: %s(): succeed: %s\n", kLogName, kJob, name.c_str());
        } else {
            Printf(kLogError, " %s: %s(): bad file: %s\n", kLogName, kJob, name.c_str());
        }
        std::error_code removal;
        if (fs::remove(path, removal)) {
            Printf(kLogInfo, " %s: %s(): remove: %s\n", kLogName, kJob, path.c_str());
        } else {
            Printf(kLogError, " %s: %s(): can not remove: %s\n", kLogName, kJob, path.c_str());
        }
    }
    const std::scoped_lock lock(m_stateLock);
    m_bImportRunning = false;
    importState = hasFailed ? kImportFailed : kImportDone;
}

}  // namespace Sys::Vantu
