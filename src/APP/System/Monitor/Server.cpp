/*
 * Receives commands from the game and carries them out one job at a time, reporting progress after
 * each step. Start opens the queues, stops the NTP service and then creates two threads: one runs
 * the jobs, the other watches for the game's end. A received command is merged into m_command,
 * Dispatch picks one job from it, and Work runs the job and sends m_reply. Both messages belong to
 * the command thread once it runs, so they need no lock. Stop ends the running tool's wait and the
 * threads before it closes the queues.
 */
#include "APP/System/Monitor/Server.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>

#include "APP/System/Log/Log.h"
#include "APP/System/Monitor/MessageQueue.h"
#include "APP/System/Monitor/Queues.h"
#include "APP/System/Monitor/SystemTools.h"
#include "common/SharedInstance.h"
#include "common/SignalsBlocked.h"

namespace Sys::Monitor {
namespace {

using protobuf::State;
using protobuf::Status;

constexpr std::chrono::milliseconds kWatchdogPeriod{100};

/// An orphan's new parent need not be process 1, so this asks for the game itself.
bool IsGameGone() {
    const pid_t game = Queues::GetGamePid();
    // The second test lets a server run inside the game's own process, where the parent is some
    // other process.
    return getppid() != game && getpid() != game;
}

// A negative count means that the route gave no answer: -1 becomes None, 0 becomes NG and 3
// becomes OK.
State StateOfHopCount(int hopCount) {
    if (hopCount < 0) {
        return protobuf::State_None;
    }
    return hopCount > 0 ? protobuf::State_OK : protobuf::State_NG;
}

}  // namespace

// Only asks for the end. In the use shown in Queues.h, sigwait takes the signal and the main
// thread then calls Stop.
void Terminate() {
    kill(getpid(), SIGTERM);
}

class Server::Impl {
public:
    explicit Impl(const ServerSettings& settings) : m_settings(settings) {}
    ~Impl() { Stop(); }

    bool Start();
    void Stop();
    bool IsStopped() const { return m_bStopped; }

private:
    using Check = bool (*)(const std::string&);
    using Job = State (SystemTools::*)(const std::string&);

    void StartWatchdog();
    void OnWatchdog(const std::stop_token& stop) const;
    void WaitCommand();
    void OnCommand();
    void ReceiveCommand();
    bool Dispatch();
    void Work(Status& status, bool isAccepted, const std::function<State()>& job);
    void WorkOnText(Status& status, const std::string& argument, Check check, Job job);
    void SetDate();
    void Ping();
    void TraceRoute();
    void CheckPacket();
    void Reboot();
    void SendReply();

    // `terminate` is called on the watchdog's or the command queue's thread. It must not call Stop
    // itself, since Stop joins both.
    const ServerSettings m_settings;
    // Atomic, because the command thread reads it between jobs while another thread may be in
    // Stop.
    std::atomic<bool> m_bStopped = true;
    std::stop_source m_stop;
    // Empty until Start fills it, which happens before the first Dispatch.
    std::optional<SystemTools> m_tools;
    MessageQueue m_commands;
    MessageQueue m_replies;
    std::jthread m_watchdog;

    // Used by Start, and from then on by the command queue's thread alone.
    std::uint32_t m_uiSequence = 0;
    protobuf::Command m_command;  ///< What is left to do.
    protobuf::Reply m_reply;      ///< Every status of the sequence; sent whole after each change.
};

bool Server::Impl::Start() {
    // The exchange lets one caller through; a Start on a running server changes nothing and
    // answers true.
    if (!m_bStopped.exchange(false)) {
        return true;
    }
    try {
        m_commands.Open(Queues::GetCommandName());
        m_replies.Open(Queues::GetReplyName());
        // A stop source stays stopped once asked, so a new start needs a new one, and tools that
        // hold its token.
        m_stop = {};
        m_tools.emplace(*m_settings.runner, m_stop.get_token());
        m_tools->init(m_settings.bootSettingsFile);

        // Before any command is taken, since one with a new sequence would drop it.
        m_command.Clear();
        m_command.set_ntp("stop");
        // Runs the NTP job on the caller's thread. The command thread does not exist yet, so the
        // two never share m_command or m_reply.
        Dispatch();

        // A thread inherits the signal mask of its creator, so this must stand before the two
        // threads are made and last until both are.
        const common::SignalsBlocked blocked;
        WaitCommand();
        StartWatchdog();
        return true;
    } catch (const std::exception& error) {
        Printf(kLogError, " %s: %s(): %s\n", kServerLogName, "Start", error.what());
        // m_bStopped is already false here, so Stop does its full work, whichever step threw. It
        // also removes the queue names, so a later Start needs them to be created again.
        Stop();
        return false;
    }
}

void Server::Impl::Stop() {
    if (m_bStopped.exchange(true)) {
        return;
    }
    // Comes before the joins below: closing the command queue waits for its handler, which may be
    // in the middle of a tool.
    m_stop.request_stop();
    // Assigning an empty jthread asks the old one to stop and joins it.
    m_watchdog = {};
    m_commands.Close();
    m_replies.Close();
    Queues::Unlink();
}

void Server::Impl::StartWatchdog() {
    m_watchdog = std::jthread([this](const std::stop_token& stop) { OnWatchdog(stop); });
}

void Server::Impl::OnWatchdog(const std::stop_token& stop) const {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any timer;
    while (!stop.stop_requested()) {
        // Nothing notifies this timer. It wakes every 100 ms to ask for the game, or at once when
        // a stop is requested, so Stop does not wait out the period.
        if (timer.wait_for(lock, stop, kWatchdogPeriod, IsGameGone)) {
            // Called once, since the thread ends right after.
            m_settings.terminate();
            return;
        }
    }
}

void Server::Impl::WaitCommand() {
    m_commands.AsyncNotify([this] { OnCommand(); });
}

/// The queue is asked again between two jobs, so that a new sequence replaces the work in hand.
void Server::Impl::OnCommand() {
    do {
        // Takes at most one message per round. With a ping and a reboot pending, a command with a
        // new sequence that arrives during the ping drops the reboot before it is dispatched.
        ReceiveCommand();
    } while (!m_bStopped && Dispatch());
}

void Server::Impl::ReceiveCommand() {
    boost::system::error_code error;
    const std::string bytes = m_commands.Receive(error);
    // Usual between jobs: nothing new has come, and Dispatch goes on with what is left.
    if (error == boost::system::errc::resource_unavailable_try_again) {
        return;
    }
    protobuf::Command command;
    if (error) {
        Printf(kLogError, " %s: receive: %s\n", kServerLogName, error.message().c_str());
        // Any other queue error would come back on each try, so the server gives up.
        m_settings.terminate();
    } else if (bytes.empty()) {
        Printf(kLogInfo, " %s: receive: no data\n", kServerLogName);
    } else if (!command.ParsePartialFromString(bytes)) {
        Printf(kLogWarning, " %s: receive: illegal message\n", kServerLogName);
    } else if (!command.IsInitialized()) {
        Printf(kLogWarning, " %s: receive: is not initialized\n", kServerLogName);
    } else {
        // A command without a sequence, or with the current one, adds to the work in hand. A
        // different number, higher or lower, starts afresh with an empty reply.
        if (command.has_sequence() && command.sequence() != m_uiSequence) {
            m_uiSequence = command.sequence();
            m_command.Clear();
            m_reply.Clear();
            m_reply.set_sequence(m_uiSequence);
        }
        // Merging replaces single fields and appends repeated ones: pings to two addresses
        // followed by a ping to a third leave three to do.
        m_command.MergeFrom(command);
    }
}

/// Does the most urgent job of the command; false when none is left.
bool Server::Impl::Dispatch() {
    // The order of the branches is the order of urgency, whatever order the fields arrived in.
    // Each field is cleared only after its job, because the job reads its argument from m_command
    // by reference.
    if (m_command.has_set_date()) {
        SetDate();
        m_command.clear_set_date();
    } else if (m_command.has_ntp()) {
        WorkOnText(*m_reply.mutable_ntp(), m_command.ntp(), IsSafeArgument, &SystemTools::ControlNtp);
        m_command.clear_ntp();
    } else if (m_command.has_check_cable()) {
        WorkOnText(*m_reply.mutable_check_cable(), m_command.check_cable(), IsInterface, &SystemTools::CheckCable);
        m_command.clear_check_cable();
    } else if (m_command.has_renew_dhcp()) {
        WorkOnText(*m_reply.mutable_renew_dhcp(), m_command.renew_dhcp(), IsInterfaceOrEmpty, &SystemTools::RenewDhcp);
        m_command.clear_renew_dhcp();
    } else if (m_command.has_sync_date()) {
        WorkOnText(*m_reply.mutable_sync_date(), m_command.sync_date(), IsHost, &SystemTools::SyncDate);
        m_command.clear_sync_date();
    } else if (!m_command.ping().empty()) {
        Ping();
        m_command.clear_ping();
    } else if (m_command.has_trace_route()) {
        TraceRoute();
        m_command.clear_trace_route();
    } else if (m_command.has_check_packet()) {
        CheckPacket();
        m_command.clear_check_packet();
    } else if (m_command.has_reboot()) {
        Reboot();
        m_command.clear_reboot();
    } else if (m_command.has_check_pkg()) {
        WorkOnText(*m_reply.mutable_check_pkg(), m_command.check_pkg(), IsSafeArgument, &SystemTools::CheckPackage);
        m_command.clear_check_pkg();
    } else {
        return false;
    }
    return true;
}

// An accepted job sends two replies, Checking and then its verdict. A refused one sends NG alone,
// and `job` is not called. `status` must be part of m_reply, since that is what SendReply sends.
void Server::Impl::Work(Status& status, bool isAccepted, const std::function<State()>& job) {
    if (isAccepted) {
        status.set_state(protobuf::State_Checking);
        SendReply();
    }
    status.set_state(isAccepted ? job() : protobuf::State_NG);
    SendReply();
}

void Server::Impl::WorkOnText(Status& status, const std::string& argument, Check check, Job job) {
    // Drops values that an earlier job of the same kind left in this sequence.
    status.Clear();
    status.set_name(argument);
    Work(status, check(argument), [&] { return std::invoke(job, *m_tools, argument); });
}

void Server::Impl::SetDate() {
    const std::uint32_t date = m_command.set_date();
    // Not cleared first: the value and the state, the two fields used here, are both overwritten.
    Status& status = *m_reply.mutable_set_date();
    status.set_value(static_cast<std::int32_t>(date));
    Work(status, IsValidDate(date), [&] { return m_tools->SetDate(date); });
}

void Server::Impl::Ping() {
    m_reply.clear_ping();
    for (const std::uint32_t address : m_command.ping()) {
        Status& status = *m_reply.add_ping();
        status.set_address(address);
        // Checked for each address, so after a Stop the remaining ones are answered with NG and no
        // tool is started.
        Work(status, !m_bStopped, [&] { return m_tools->Ping(address); });
    }
}

void Server::Impl::TraceRoute() {
    Status& status = *m_reply.mutable_trace_route();
    status.Clear();
    status.set_address(m_command.trace_route());
    Work(status, true, [&] {
        // The job stores the hop count itself, so the count and the state go out in the same
        // reply.
        status.set_value(m_tools->TraceRoute(status.address()));
        return StateOfHopCount(status.value());
    });
}

void Server::Impl::CheckPacket() {
    Status& status = *m_reply.mutable_check_packet();
    status.Clear();
    status.set_name(m_command.check_packet());
    Work(status, IsHost(status.name()), [&] {
        const SystemTools::PacketTest test = m_tools->CheckPacket(status.name());
        status.set_value(test.loss);
        status.set_value2(test.averageTime);
        return test.state;
    });
}

void Server::Impl::Reboot() {
    Status& status = *m_reply.mutable_reboot();
    Work(status, IsRebootArguments(m_command.reboot()), [&] { return m_tools->Reboot(m_command.reboot()); });
    // The game idles until the machine goes down. Where it will not, the monitor's end makes the game exit.
    if (status.state() == protobuf::State_OK && m_settings.runner->IsSimulated()) {
        m_settings.terminate();
    }
}

/// The game does not poll during a race. On a full queue the oldest reply makes room, so that the last is never lost.
void Server::Impl::SendReply() {
    const std::string bytes = m_reply.SerializeAsString();
    boost::system::error_code error;
    m_replies.Send(bytes, MessageQueue::kNormalPriority, error);
    // Replies all have one priority, so Receive removes the oldest. Little is lost with it, as the
    // new reply repeats the statuses of its sequence: with ten waiting in a queue of ten, the
    // first goes and the eleventh fits.
    if (error == boost::system::errc::resource_unavailable_try_again) {
        m_replies.Receive(error);
        m_replies.Send(bytes, MessageQueue::kNormalPriority, error);
    }
}

Server::Server(const ServerSettings& settings) : m_pImpl(common::SharedInstance<Impl>(settings)) {}

bool Server::Start() {
    return m_pImpl->Start();
}

void Server::Stop() {
    m_pImpl->Stop();
}

bool Server::IsStopped() const {
    return m_pImpl->IsStopped();
}

}  // namespace Sys::Monitor
