#include "APP/Network/MakerService/Manager/Manager.h"

#include <algorithm>
#include <mutex>
#include <sstream>

#include "APP/Network/Core/Network.h"
#include "APP/Network/MakerService/Manager/ManagerImpl.h"
#include "APP/Network/MakerService/Manager/Settings.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Log/Log.h"
#include "platform/Site/SiteSettings.h"

namespace Sys::Vantu {
namespace {

using Impl = Manager::Impl;

constexpr unsigned kSilent = 0;

std::mutex g_instanceMutex;
std::shared_ptr<Impl> g_pInstance;

/// The instance, for the length of one call. Without one, logs the call's name at `level` unless that is kSilent.
std::shared_ptr<Impl> GetInstance(const char* name, unsigned level) {
    std::shared_ptr<Impl> instance;
    {
        const std::scoped_lock lock(g_instanceMutex);
        instance = g_pInstance;
    }
    if (!instance && level != kSilent) {
        Printf(level, " vantu: %s(): no instance\n", name);
    }
    return instance;
}

}  // namespace

Dependencies::Dependencies()
    : makeLibrary(MakeClientLibrary),
      clock(&common::Clock::System()),
      isChecking(Network::IsChecking),
      setDate(Network::SetDate),
      checkPackage(Network::CheckPackage),
      getPackageCheckResult([] { return static_cast<int>(Network::GetPackageCheckResult()); }),
      report([](const boost::system::error_code& error) { ErrorLog::Put(error); }),
      frontHost(platform::SiteSetting("maker.front_host")),
      secondFrontHost(platform::SiteSetting("maker.front_host_2")),
      otherHost(platform::SiteSetting("maker.other_host")),
      updatePassPhrase(platform::SiteSetting("maker.update_pass_phrase")),
      storeSize(static_cast<std::uint64_t>(
          platform::SiteNumber("maker.store_size", static_cast<std::int64_t>(kDefaultStoreSize)))),
      caFile(platform::SiteSetting("maker.ca_file")),
      serialKeyOrder(platform::SiteSetting("maker.serial_key_order")),
      packetKey{} {
    // Two numbers, apart by a space or a comma; anything else leaves the key 0, 0.
    std::string text = platform::SiteSetting("maker.packet_key");
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream key(text);
    std::uint32_t words[2] = {};
    if (key >> words[0] >> words[1]) {
        packetKey[0] = words[0];
        packetKey[1] = words[1];
    }
}

void HandleDecryptProgress(std::uint64_t done, std::uint64_t total) {
    // No reference is taken: the worker that calls this must never be the one that destroys the instance.
    const std::scoped_lock lock(g_instanceMutex);
    if (g_pInstance) {
        g_pInstance->OnDecryptProgress(done, total);
    }
}

void Manager::Initialize() {
    Initialize(Dependencies());
}

void Manager::Initialize(const Dependencies& dependencies) {
    {
        const std::scoped_lock lock(g_instanceMutex);
        if (g_pInstance) {
            Printf(kLogWarning, " vantu: already initialized\n");
            return;
        }
    }
    try {
        auto instance = std::make_shared<Impl>(dependencies);
        {
            const std::scoped_lock lock(g_instanceMutex);
            g_pInstance = std::move(instance);
        }
        Printf(kLogInfo, " vantu: %s(): finish\n", "Initialize");
    } catch (const std::exception& error) {
        Printf(kLogError, " vantu: %s(): %s\n", "Initialize", error.what());
    } catch (...) {
        Printf(kLogError, " vantu: %s(): unknown exception\n", "Initialize");
    }
}

void Manager::Finalize() {
    std::shared_ptr<Impl> instance;
    {
        const std::scoped_lock lock(g_instanceMutex);
        instance = std::move(g_pInstance);
        g_pInstance.reset();
    }
    if (!instance) {
        Printf(kLogWarning, " vantu: already finalized\n");
        return;
    }
    instance.reset();
    Printf(kLogInfo, " vantu: %s(): finish\n", "Finalize");
}

void Manager::Start() {
    if (const auto instance = GetInstance("Start", kLogError)) {
        instance->Start();
    }
}

void Manager::Stop() {
    if (const auto instance = GetInstance("Stop", kLogWarning)) {
        instance->Stop();
    }
}

void Manager::Poll() {
    if (const auto instance = GetInstance("Poll", kSilent)) {
        instance->Poll();
    }
}

bool Manager::SetBoardInfo(const BoardInfo& board) {
    const auto instance = GetInstance("SetBoardInfo", kLogError);
    return instance && instance->SetBoardInfo(board);
}

bool Manager::SetAuthInfo(const AuthInfo& auth) {
    const auto instance = GetInstance("SetAuthInfo", kLogError);
    return instance && instance->SetAuthInfo(auth);
}

int Manager::GetIdent(Ident& ident) {
    const auto instance = GetInstance("GetIdent", kLogWarning);
    return instance ? instance->GetIdent(ident) : kIdentNone;
}

int Manager::GetAuthState() {
    const auto instance = GetInstance("GetAuthState", kSilent);
    return instance ? instance->Read(&Impl::authState) : kAuthIdle;
}

bool Manager::SetDownloadEnable(bool enable) {
    const auto instance = GetInstance("SetDownloadEnable", kLogWarning);
    return instance && instance->SetDownloadEnable(enable);
}

int Manager::GetDownloadState() {
    const auto instance = GetInstance("GetDownloadState", kLogWarning);
    return instance ? instance->Read(&Impl::downloadState) : kDownloadIdle;
}

int Manager::GetInfo(Info& info) {
    const auto instance = GetInstance("GetInfo", kLogWarning);
    return instance ? instance->GetInfo(info) : kDownloadIdle;
}

int Manager::PeekInfo(Info& info) {
    const auto instance = GetInstance("PeekInfo", kSilent);
    return instance ? instance->GetInfo(info) : kDownloadIdle;
}

bool Manager::IsUpdate() {
    const auto instance = GetInstance("IsUpdate", kLogWarning);
    return instance && instance->IsUpdate();
}

void Manager::StartUpdate() {
    if (const auto instance = GetInstance("StartUpdate", kLogError)) {
        instance->StartUpdate();
    }
}

int Manager::GetUpdateState() {
    const auto instance = GetInstance("GetUpdateState", kLogWarning);
    return instance ? instance->Read(&Impl::updateState) : kNoUpdate;
}

bool Manager::IsReboot() {
    const auto instance = GetInstance("IsReboot", kLogWarning);
    return instance && instance->Read(&Impl::m_bRebootPending);
}

bool Manager::IsStarted() {
    const auto instance = GetInstance("IsStarted", kSilent);
    return instance && instance->Read(&Impl::m_state) != Impl::kStopped;
}

bool Manager::IsBusy() {
    const auto instance = GetInstance("IsBusy", kSilent);
    if (!instance) {
        return false;
    }
    const int state = instance->Read(&Impl::m_state);
    return state != Impl::kStopped && state != Impl::kRunning && state != Impl::kFinished;
}

}  // namespace Sys::Vantu
