// The state behind Sys::Network. NetworkImpl.cpp holds its parts and routes, SelfCheck.cpp the self-check, and
// Commands.cpp the tests and commands of the monitor.
#pragma once

#include <atomic>

#include "APP/Network/Core/Detail/Authentication.h"
#include "APP/Network/Core/Detail/Channel.h"
#include "APP/Network/Core/Detail/MonitorJobs.h"
#include "APP/Network/Core/Network.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/Network/Link/Local.h"

namespace Sys {

/// The main thread changes the state, and publishes what other threads need in m_shared. No part is called under
/// m_mutex. See Network.h for what the functions do.
class Network::Impl : public std::enable_shared_from_this<Impl> {
public:
    explicit Impl(Net::Parts parts);

    void Initialize(int cabinetCount);
    void Finalize();
    void Start(const std::string& boardSerial);
    void Stop();
    void ProveTerminalFrames();
    void StartProxy();
    void ClearProxyStorage();
    void Renew();
    void CheckNetwork(StatusWords& words);
    bool IsChecking() const;

    bool SetDate(std::time_t secondsSince1970);
    bool StartNtp();
    bool StopNtp();
    bool StartCableCheck();
    bool StartLocalTest();
    bool StartOnlineCheck();
    bool StartWiFiCheck();
    void Reboot(const std::string& arguments);
    bool CheckPackage(const std::string& path);
    Net::CheckState GetPackageCheckResult() const { return m_ePackageCheck; }

    void GetSystemInfo(SystemInfoRequestData& data) const;
    boost::system::error_code ExplainTimeout(bool isHostUnknown) const;
    void Download(const std::string& url, const std::string& saveFile, DownloadCompletion completion) const;

    void SetPcbId(int pcbId);
    void SetGroupId(int groupId);
    int GetPcbId() const { return m_niPcbId; }
    int GetGroupId() const { return m_niGroupId; }

    Net::Cabinet& GetCabinet() { return m_cabinet; }
    Net::Transport& GetTransport() const { return *m_pTransport; }
    Net::Local* GetLink() const { return m_pLink.get(); }  ///< Null without a link.
    Net::Local* GetRunningLink() const;
    const std::shared_ptr<k529::protobuf::Rpc_Stub>& GetRpcStub() const { return m_pRpcStub; }
    const std::shared_ptr<k529::protobuf::Resource_Stub>& GetResourceStub() const { return m_pResourceStub; }

private:
    /// The self-check runs from Address to Authentication, and ends in Done whether or not it passed.
    enum class Step { Idle, Renewal, Address, Cable, Gateway, Authentication, Done };

    struct Shared {
        SystemInfoRequestData info;  ///< Without the link's slots, which are read when asked for.
        Net::Cabinet cabinet;
        boost::system::error_code localError;
        std::optional<Arcauth::GameServer> gameServer;  ///< Present while authenticated.
        std::uint32_t terminalAddress = 0;              ///< Where it was last heard.
        std::string terminalSerial;                     ///< What it last said it was; its certificate must name it.
    };

    void StartParts();
    void StopParts();
    void StopLinkAndRelay();
    void StartDownloader();
    void PumpParts();
    Net::Route FindRoute();

    void BeginSelfCheck();
    void CheckAddress();
    void OnSelfCheckCable(const protobuf::Reply& reply);
    void CheckGateway();
    void RunStep(Step step, Net::MonitorJobs::Job job);
    void FinishLocalCheck(const boost::system::error_code& error);
    void PollAuthentication();
    void OnCableChecked(protobuf::State state);
    bool HasCable() const;

    void Publish();
    void PublishRegistration();
    bool StartJob(Net::MonitorJobs::Job job);
    bool ControlNtp(const std::string& argument);

    template <class Change>
    void ChangeInfo(Change change) {
        const std::lock_guard lock(m_mutex);
        change(m_shared.info);
    }

    // Fixed by Initialize.
    const Net::NetworkSettings m_settings = Net::NetworkSettings::Load();
    const Net::Parts m_parts;
    Net::MonitorJobs m_jobs;
    const std::shared_ptr<Net::Transport> m_pTransport =
        std::make_shared<Net::Transport>(m_settings.caFile, m_settings.shopIdentity);
    std::unique_ptr<Net::Local> m_pLink;
    std::shared_ptr<k529::protobuf::Rpc_Stub> m_pRpcStub;
    std::shared_ptr<k529::protobuf::Resource_Stub> m_pResourceStub;

    // Main thread only.
    Net::Cabinet m_cabinet;
    Net::LocalNetworkInfo m_local;
    Arcauth::Authentication m_authentication{*m_pTransport, m_settings, m_parts.makerService.get()};
    Net::CheckState m_eLocalState = Net::CheckState::None;
    boost::system::error_code m_localError;

    std::atomic<Step> m_eStep = Step::Idle;
    std::atomic<Net::CheckState> m_ePackageCheck = Net::CheckState::None;
    std::atomic<int> m_niPcbId = 0;
    std::atomic<int> m_niGroupId = 0;

    mutable std::mutex m_mutex;
    Shared m_shared;
};

}  // namespace Sys
