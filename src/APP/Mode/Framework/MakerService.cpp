/*
 * Translates the maker service's static Manager into the two forms that the modes use: a status
 * snapshot for the play state, and an UpdateClient for the start-up and test modes. The client
 * holds no state, so all its instances drive the same Manager.
 */
#include "APP/Mode/Framework/MakerService.h"

#include "APP/Network/MakerService/Manager/Manager.h"

namespace Mode {
namespace {

using Sys::Vantu::Manager;

// Tells a download of unknown size from one that stands at 0 percent.
constexpr int kNoDownload = -1;

/// Out of 100; `none` without a total.
int Percent(std::uint64_t done, std::uint64_t total, int none) {
    // Multiplied before dividing, as done / total alone would be 0 until the end. The result is
    // cut, not rounded: 150 of 400 gives 37.
    return total == 0 ? none : static_cast<int>(done * 100 / total);
}

// A value outside Checking to OK becomes None, so callers see no state that the enum lacks.
ESystemState ToSystemState(int state) {
    return state >= ESystemState_Checking && state <= ESystemState_OK ? static_cast<ESystemState>(state)
                                                                      : ESystemState_None;
}

class VantuUpdateClient final : public UpdateClient {
public:
    Info PeekInfo() const override {
        Manager::Info info;
        Manager::PeekInfo(info);
        return {.error = info.error, .updateVersion = info.latestVersion};
    }
    bool IsStarted() const override { return Manager::IsStarted(); }
    void StartUpdate() override { Manager::StartUpdate(); }
    void Stop() override { Manager::Stop(); }
    void Finalize() override { Manager::Finalize(); }
};

}  // namespace

VantuStatus ReadVantuStatus() {
    Manager::Info info;
    const int download = Manager::PeekInfo(info);
    VantuStatus status;
    status.authentication = ToSystemState(Manager::GetAuthState());
    // The authentication is reported even before the manager has started; the other fields keep
    // their defaults until then.
    if (!Manager::IsStarted()) {
        return status;
    }
    status.update = ToSystemState(Manager::GetUpdateState());
    status.download = ToSystemState(download);
    status.updateAvailable = Manager::IsUpdate();
    status.newerVersion = download == Manager::kDownloaded;
    status.updatePercent = Percent(info.decryptedSize, info.decryptTotalSize, 0);
    status.downloadRevision = info.downloadVersion;
    status.updateRevision = info.latestVersion;
    status.downloadPercent = Percent(info.downloadedSize, info.totalSize, kNoDownload);
    return status;
}

std::shared_ptr<UpdateClient> MakeVantuUpdateClient() {
    return std::make_shared<VantuUpdateClient>();
}

}  // namespace Mode
