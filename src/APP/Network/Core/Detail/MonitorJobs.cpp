/*
 * Holds at most one job and pairs it with the monitor's replies by sequence number. Start sends
 * the command and sets the deadline; each Poll then drains the replies, keeps the latest one that
 * fits and ends the job when it is answered or late. Jobs make no progress unless Poll is called.
 * Callbacks run after the lock is released, so they may start the next job.
 */
#include "APP/Network/Core/Detail/MonitorJobs.h"

#include <algorithm>
#include <utility>

#include "APP/Network/Core/Detail/Cabinet.h"
#include "APP/System/Log/Log.h"

namespace Sys::Net {
namespace {

bool IsFinal(const protobuf::Status& status) {
    return status.has_state() && status.state() != protobuf::State_Checking;
}

/// Each field of a command has its status under the same number in the reply.
bool IsAnswered(const protobuf::Command& command, const protobuf::Reply& reply) {
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // Lists only the fields that are set, so a command waits for just what it asked.
    command.GetReflection()->ListFields(command, &fields);
    return std::ranges::all_of(fields, [&](const google::protobuf::FieldDescriptor* field) {
        if (field->number() == protobuf::Command::kSequenceFieldNumber) {
            return true;
        }
        if (field->number() == protobuf::Command::kPingFieldNumber) {
            // Two pings with one status so far are not answered yet.
            return reply.ping_size() == command.ping_size() && std::ranges::all_of(reply.ping(), IsFinal);
        }
        const auto* answer = reply.GetDescriptor()->FindFieldByNumber(field->number());
        // A status that the reply lacks reads as the default message, which has no state and so is
        // not final.
        return IsFinal(static_cast<const protobuf::Status&>(reply.GetReflection()->GetMessage(reply, answer)));
    });
}

}  // namespace

MonitorJobs::Outcome MonitorJobs::Start(Job job) {
    const std::lock_guard lock(m_mutex);
    if (m_job) {
        return Outcome::Busy;
    }
    if (!Send(job.command)) {
        Printf(kLogWarning, " %s: retry %s...\n", kLogName, job.activity);
        // The second try gets a new sequence number, which Send writes into the command; Poll
        // compares replies with that one.
        if (!Send(job.command)) {
            Printf(kLogError, " %s: %s failed\n", kLogName, job.activity);
            return Outcome::NotSent;
        }
    }
    Printf(kLogInfo, " %s: %s...\n", kLogName, job.activity);
    m_reply.Clear();
    m_deadline = std::chrono::steady_clock::now() + job.timeout;
    m_job = std::move(job);
    return Outcome::Started;
}

bool MonitorJobs::Tell(protobuf::Command command) {
    const std::lock_guard lock(m_mutex);
    return Send(command);
}

bool MonitorJobs::Send(protobuf::Command& command) {
    command.set_sequence(++m_uiSequence);
    return m_client.Send(command);
}

bool MonitorJobs::IsBusy() const {
    const std::lock_guard lock(m_mutex);
    return m_job.has_value();
}

void MonitorJobs::Poll() {
    std::unique_lock lock(m_mutex);
    bool hasNews = false;
    for (protobuf::Reply reply; m_client.Receive(reply) && reply.ByteSizeLong() > 0; reply.Clear()) {
        // Replies to Tell or to an earlier job carry another number and are dropped.
        if (m_job && reply.sequence() == m_job->command.sequence()) {
            m_reply = reply;
            hasNews = true;
        }
    }
    if (!m_job) {
        return;
    }
    const protobuf::Reply reply = m_reply;
    Callback callback = hasNews ? m_job->onProgress : Callback();
    // Checked even without news, or a silent monitor would never run into the deadline. The last
    // reply goes to onDone instead of onProgress.
    if (IsAnswered(m_job->command, reply) || std::chrono::steady_clock::now() > m_deadline) {
        callback = std::exchange(m_job, std::nullopt)->onDone;
    }
    lock.unlock();
    if (callback) {
        callback(reply);
    }
}

void MonitorJobs::Abandon() {
    std::unique_lock lock(m_mutex);
    const std::optional<Job> job = std::exchange(m_job, std::nullopt);
    const protobuf::Reply reply = m_reply;
    lock.unlock();
    if (job && job->onDone) {
        // Passes on the latest reply, so statuses that were final by then still count.
        job->onDone(reply);
    }
}

}  // namespace Sys::Net
