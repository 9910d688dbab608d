// The operator's network tests, and the other commands that the monitor carries out.
#include "APP/Network/Core/Detail/NetworkImpl.h"
#include "APP/System/Log/Log.h"

namespace Sys {
namespace {

using namespace std::chrono_literals;
using Net::CheckState;
using Net::kLogName;
using Info = SystemInfoRequestData;
using Job = Net::MonitorJobs::Job;

// Replaces the 30 second default of a Job for the local and the online test.
constexpr std::chrono::seconds kLongTestTimeout = 3min;
constexpr std::chrono::seconds kPackageTimeout = 15min;
constexpr std::chrono::seconds kRebootRetryPeriod = 1s;
constexpr int kTotalLoss = 100;

/// Once the job is over, whatever has not passed has failed.
CheckState ResultOf(const protobuf::Status& status, bool isDone = true) {
    // Failure is the fallback for anything final that is not OK. A missing status counts like
    // Checking: Running while the job goes on, Failed once it is over.
    if (status.state() == protobuf::State_OK) {
        return CheckState::Passed;
    }
    const bool isPending = !status.has_state() || status.state() == protobuf::State_Checking;
    return isPending && !isDone ? CheckState::Running : CheckState::Failed;
}

// Finds the status by address, so the order of the pings in the reply does not matter. An address
// without an answer gets the default status, which has no state: Running before the end, Failed
// after it.
CheckState PingResultOf(const protobuf::Reply& reply, std::uint32_t address, bool isDone = true) {
    const auto found = std::ranges::find(reply.ping(), address, &protobuf::Status::address);
    return ResultOf(found != reply.ping().end() ? *found : protobuf::Status::default_instance(), isDone);
}

void SetLocalTest(Info& info, CheckState state, int hopCount) {
    info.cable = state;
    info.gatewayPing = state;
    info.shopRouterPing = state;
    info.hopCount = hopCount;
}

}  // namespace

// Folds Busy and NotSent into false. A caller that must tell them apart, like CheckPackage, calls
// m_jobs.Start itself.
bool Network::Impl::StartJob(Job job) {
    return !IsChecking() && m_jobs.Start(std::move(job)) == Net::MonitorJobs::Outcome::Started;
}

bool Network::Impl::SetDate(std::time_t secondsSince1970) {
    // The command carries 32 unsigned bits, so -1 or 4294967296 is refused here instead of
    // wrapping to another date.
    if (!std::in_range<std::uint32_t>(secondsSince1970)) {
        return false;
    }
    Job job{.activity = "set date"};
    job.command.set_set_date(static_cast<std::uint32_t>(secondsSince1970));
    job.onDone = [](const protobuf::Reply& reply) {
        // A job that timed out or was abandoned has no final status, so it is logged as failed
        // too.
        if (ResultOf(reply.set_date()) != CheckState::Passed) {
            Printf(kLogError, " %s: set date failed\n", kLogName);
        }
    };
    return StartJob(std::move(job));
}

bool Network::Impl::ControlNtp(const std::string& argument) {
    protobuf::Command command;
    command.set_ntp(argument);
    // Tell does not wait for a reply: true means that the command was sent, not that the monitor
    // carried it out. It may go out while a job runs.
    return !IsChecking() && m_jobs.Tell(command);
}

bool Network::Impl::StartNtp() {
    return ControlNtp(m_cabinet.RunsRelay() ? m_settings.terminalNtpFile : m_settings.driveNtpFile);
}

bool Network::Impl::StopNtp() {
    return ControlNtp("stop");
}

bool Network::Impl::StartCableCheck() {
    Job job{.activity = "cable checking"};
    job.command.set_check_cable(m_local.interfaceName);
    job.onDone = [this](const protobuf::Reply& reply) {
        // ChangeInfo releases m_mutex before OnCableChecked is called, so that call is free to
        // lock it again.
        ChangeInfo([&](Info& info) { info.cable = ResultOf(reply.check_cable()); });
        OnCableChecked(reply.check_cable().state());
    };
    // Without a cable no job starts, and info.cable keeps its last value.
    return HasCable() && StartJob(std::move(job));
}

bool Network::Impl::StartLocalTest() {
    if (IsChecking()) {
        return false;
    }
    // With no interface there is nothing to test, so the verdict is Failed with 0 hops at once.
    if (m_local.interfaceName.empty()) {
        ChangeInfo([](Info& info) { SetLocalTest(info, CheckState::Failed, 0); });
        return false;
    }
    const bool isShopGateway = m_settings.gateway == 0 || m_local.gateway == m_settings.gateway;
    const std::uint32_t gateway = isShopGateway ? m_local.gateway : 0;
    const std::uint32_t router = m_authentication.GetGrant().shop.routerAddress;

    Job job{.activity = "local testing", .timeout = kLongTestTimeout};
    job.command.set_check_cable(m_local.interfaceName);
    // An address of 0 must not be added: the job ends early only when the reply has as many ping
    // statuses as the command has pings.
    if (gateway != 0) {
        job.command.add_ping(gateway);
    }
    if (router != 0) {
        job.command.add_ping(router);
        job.command.set_trace_route(router);
    }
    // Captures the addresses by value, since the callbacks run after this function has returned.
    const auto show = [this, gateway, router](const protobuf::Reply& reply, bool isDone) {
        const CheckState trace = router != 0 ? ResultOf(reply.trace_route(), isDone) : CheckState::Failed;
        ChangeInfo([&](Info& info) {
            info.cable = ResultOf(reply.check_cable(), isDone);
            info.gatewayPing = gateway != 0 ? PingResultOf(reply, gateway, isDone) : CheckState::Failed;
            info.shopRouterPing = router != 0 ? PingResultOf(reply, router, isDone) : CheckState::Failed;
            // While the trace runs the count stays kNotMeasured. After that a negative value is
            // shown as 0.
            info.hopCount =
                trace == CheckState::Running ? Info::kNotMeasured : std::max(reply.trace_route().value(), 0);
        });
    };
    job.onProgress = [show](const protobuf::Reply& reply) { show(reply, false); };
    job.onDone = [show](const protobuf::Reply& reply) { show(reply, true); };

    if (!StartJob(std::move(job))) {
        // Replaces the results of an earlier test, so that they are not taken for this one's.
        ChangeInfo([](Info& info) { SetLocalTest(info, CheckState::None, Info::kNotMeasured); });
        return false;
    }
    // An empty reply shows what is being tested as Running until the first real reply comes, and
    // what was left out as Failed.
    show({}, false);
    return true;
}

bool Network::Impl::StartOnlineCheck() {
    // Unless the site names a host, the way to the game server is the one that matters.
    const std::string& gameServer = m_authentication.GetGrant().gameServer.uri;
    // The game server's host is used only when the setting is empty and authentication has passed.
    // Before that the setting is sent even if it is empty.
    const bool isNamed = !m_settings.onlineCheckHost.empty() || m_authentication.GetState() != CheckState::Passed;
    Job job{.activity = "online checking", .timeout = kLongTestTimeout};
    job.command.set_check_packet(isNamed ? m_settings.onlineCheckHost : URI(gameServer).GetHost().value_or(""));
    job.onDone = [this](const protobuf::Reply& reply) {
        const protobuf::Status& status = reply.check_packet();
        ChangeInfo([&](Info& info) {
            info.online = ResultOf(status);
            // The measured values count only for a passed check. Otherwise the time is 0 and the
            // loss is 100.
            info.onlineResponseTime = info.online == CheckState::Passed ? status.value2() : 0;
            info.onlineLoss = info.online == CheckState::Passed ? status.value() : kTotalLoss;
        });
    };
    if (!StartJob(std::move(job))) {
        return false;
    }
    // Set only after the start, so a refused check leaves the last result in place.
    ChangeInfo([](Info& info) { info.online = CheckState::Running; });
    return true;
}

bool Network::Impl::StartWiFiCheck() {
    if (IsChecking()) {
        return false;
    }
    const std::uint32_t address = m_settings.wiFiAddress;
    Job job{.activity = "wifi checking"};
    job.command.add_ping(address);
    job.onDone = [this, address](const protobuf::Reply& reply) {
        ChangeInfo([&](Info& info) { info.wiFi = PingResultOf(reply, address); });
    };
    // Its callers wait for a verdict without a time-out, so a check that cannot run has failed.
    const bool isStarted = address != 0 && StartJob(std::move(job));
    // An address of 0 or a busy monitor gives Failed. The early return above, during a check,
    // leaves the last verdict as it was.
    ChangeInfo([&](Info& info) { info.wiFi = isStarted ? CheckState::Running : CheckState::Failed; });
    return isStarted;
}

void Network::Impl::Reboot(const std::string& arguments) {
    if (m_parts.relay) {
        m_parts.relay->stop();
    }
    protobuf::Command command;
    command.set_reboot(arguments);
    // Blocks the calling thread, with a second between tries, until the command has been sent.
    // Tell needs no free job slot, so a running job does not hold the reboot back.
    while (!m_jobs.Tell(command)) {
        Printf(kLogWarning, " %s: retry reboot\n", kLogName);
        std::this_thread::sleep_for(kRebootRetryPeriod);
    }
    Printf(kLogInfo, " %s: reboot now...\n", kLogName);
}

bool Network::Impl::CheckPackage(const std::string& path) {
    if (IsChecking()) {
        return false;
    }
    // Before the job starts, since the main thread may finish it at once.
    const CheckState previous = m_ePackageCheck.exchange(CheckState::Running);
    // The exchange lets one caller through at a time. Here it wrote Running over Running, so there
    // is nothing to restore.
    if (previous == CheckState::Running) {
        return false;
    }
    Job job{.activity = "check pkg file", .timeout = kPackageTimeout};
    job.command.set_check_pkg(path);
    job.onDone = [this](const protobuf::Reply& reply) { m_ePackageCheck = ResultOf(reply.check_pkg()); };
    const Net::MonitorJobs::Outcome outcome = m_jobs.Start(std::move(job));
    if (outcome != Net::MonitorJobs::Outcome::Started) {
        // Busy means that another job holds the monitor, so the earlier verdict returns: Passed
        // stays Passed. A command that could not be sent counts as Failed.
        m_ePackageCheck = outcome == Net::MonitorJobs::Outcome::Busy ? previous : CheckState::Failed;
    }
    return outcome == Net::MonitorJobs::Outcome::Started;
}

}  // namespace Sys
