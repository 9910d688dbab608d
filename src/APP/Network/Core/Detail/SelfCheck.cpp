// The self-check: the address, the cable, the gateway, and then the authentication.
#include "APP/Network/Core/Detail/NetworkImpl.h"
#include "APP/Network/Error/NetworkCategory.h"
#include "APP/System/Error/DebugCategory.h"

namespace Sys {
namespace {

using Net::CheckState;
using Net::Error::NetworkError;
using Job = Net::MonitorJobs::Job;

constexpr std::chrono::seconds kRenewalTimeout{120};

}  // namespace

bool Network::Impl::IsChecking() const {
    const Step step = m_eStep;
    return (step != Step::Idle && step != Step::Done) || m_jobs.IsBusy();
}

void Network::Impl::CheckNetwork(StatusWords& words) {
    m_jobs.Poll();
    if (m_eStep == Step::Address && !m_jobs.IsBusy()) {
        CheckAddress();
    } else if (m_eStep == Step::Authentication || m_eStep == Step::Done) {
        PumpParts();
        PollAuthentication();
    }
    Publish();

    words[kLocalNetwork] = m_eLocalState;
    words[kAuthentication] = m_authentication.GetState();
    words[kMakerService] = m_authentication.GetMakerServiceState();
    if (m_eLocalState == CheckState::Failed && words[kAuthentication] == CheckState::None) {
        words[kAuthentication] = CheckState::Failed;  // It will not be tried, so nobody should wait for it.
    }
}

void Network::Impl::BeginSelfCheck() {
    m_authentication.Stop();
    m_eLocalState = CheckState::Running;
    m_localError.clear();
    m_eStep = Step::Address;
    PublishRegistration();
}

void Network::Impl::Renew() {
    if (m_eStep == Step::Idle || IsChecking()) {
        return;
    }
    StopLinkAndRelay();
    BeginSelfCheck();
    Publish();

    // Whatever comes of it, the self-check judges the address that the cabinet then has.
    Job job{.activity = "renew dhcp", .timeout = kRenewalTimeout};
    job.command.set_renew_dhcp(HasCable() ? m_local.interfaceName : "");
    job.onDone = [this](const protobuf::Reply&) {
        Net::ClearLocalNetworkInfo(m_local);
        m_eStep = Step::Address;
    };
    RunStep(Step::Renewal, std::move(job));
}

/// The job's callback is dropped when the network has been stopped meanwhile.
void Network::Impl::RunStep(Step step, Job job) {
    job.onDone = [this, step, onDone = std::move(job.onDone)](const protobuf::Reply& reply) {
        if (m_eStep == step) {
            onDone(reply);
        }
    };
    m_eStep = step;
    const Net::MonitorJobs::Outcome outcome = m_jobs.Start(std::move(job));
    if (outcome == Net::MonitorJobs::Outcome::Busy) {
        m_eStep = Step::Address;  // Another thread's package check has slipped in: begin again after it.
    } else if (outcome == Net::MonitorJobs::Outcome::NotSent) {
        FinishLocalCheck(Error::DebugError::General);
    }
}

/// The monitor only deals with the interfaces of a cabinet's board.
bool Network::Impl::HasCable() const {
    return m_local.interfaceName.starts_with("eth");
}

void Network::Impl::CheckAddress() {
    Net::GetLocalNetworkInfo(m_local);
    if (!HasCable()) {
        CheckGateway();
        return;
    }
    Job job{.activity = "cable checking"};
    job.command.set_check_cable(m_local.interfaceName);
    job.onDone = [this](const protobuf::Reply& reply) { OnSelfCheckCable(reply); };
    RunStep(Step::Cable, std::move(job));
}

void Network::Impl::OnSelfCheckCable(const protobuf::Reply& reply) {
    if (reply.check_cable().state() == protobuf::State_NG) {
        FinishLocalCheck(NetworkError::Disconnected);
    } else {
        CheckGateway();
    }
}

void Network::Impl::CheckGateway() {
    const std::uint32_t gateway = m_local.gateway;
    if (m_local.address == 0) {
        FinishLocalCheck(NetworkError::NoAddress);
    } else if (m_settings.gateway != 0 && ((m_settings.gateway ^ m_local.address) & m_local.netmask) != 0) {
        FinishLocalCheck(NetworkError::WrongAddress);
    } else if (m_settings.gateway != 0 && gateway != m_settings.gateway) {
        FinishLocalCheck(NetworkError::RouterMismatch);
    } else if (gateway == 0) {
        FinishLocalCheck({});
    } else {
        Job job{.activity = "gateway checking"};
        job.command.add_ping(gateway);
        job.onDone = [this](const protobuf::Reply& reply) {
            const bool answers = reply.ping_size() > 0 && reply.ping(0).state() == protobuf::State_OK;
            FinishLocalCheck(answers ? boost::system::error_code() : NetworkError::RouterDisconnected);
        };
        RunStep(Step::Gateway, std::move(job));
    }
}

void Network::Impl::FinishLocalCheck(const boost::system::error_code& error) {
    m_localError = error;
    m_eLocalState = error ? CheckState::Failed : CheckState::Passed;
    StartParts();
    if (error || m_cabinet.isOffline) {
        m_eStep = Step::Done;
        return;
    }
    m_authentication.Start(m_cabinet, m_local);
    m_eStep = Step::Authentication;
}

void Network::Impl::PollAuthentication() {
    m_authentication.Poll();
    const CheckState state = m_authentication.GetState();
    if (m_eStep != Step::Authentication || state == CheckState::Running) {
        return;
    }
    if (state == CheckState::Passed && m_parts.relay && m_cabinet.RunsRelay()) {
        m_parts.relay->SetGameServer(m_authentication.GetGrant().gameServer, m_settings.caFile);
    }
    PublishRegistration();
    Publish();
    m_eStep = Step::Done;
}

/// The cable is watched between plays. A tool without a verdict changes nothing.
void Network::Impl::OnCableChecked(protobuf::State state) {
    if (m_eStep != Step::Done) {
        return;
    }
    if (state == protobuf::State_NG) {
        m_eLocalState = CheckState::Failed;
        m_localError = NetworkError::Disconnected;
    } else if (state == protobuf::State_OK && m_localError == NetworkError::Disconnected) {
        StopLinkAndRelay();
        BeginSelfCheck();
    }
}

}  // namespace Sys
