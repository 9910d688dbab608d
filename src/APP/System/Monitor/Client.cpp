/*
 * Passes commands to the monitor and fetches its replies as serialized protobuf messages over two
 * non-blocking queues. Handles share one Impl, so GetError tells of the last Send through any of
 * them. Send checks, serializes and queues a command; Receive takes at most one reply and leaves
 * GetError alone.
 */
#include "APP/System/Monitor/Client.h"

#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Monitor/MessageQueue.h"
#include "APP/System/Monitor/Queues.h"
#include "APP/System/Protobuf/system.pb.h"
#include "common/SharedInstance.h"

namespace Sys::Monitor {
namespace {

constexpr char kLogName[] = "monitor.client";

}  // namespace

class Client::Impl {
public:
    static std::shared_ptr<Impl> GetInstance() { return common::SharedInstance<Impl>(); }

    MessageQueue commands{Queues::GetCommandName()};
    MessageQueue replies{Queues::GetReplyName()};
    boost::system::error_code lastError;
};

Client::Client() : m_pImpl(Impl::GetInstance()) {}

bool Client::Send(const protobuf::Command& command) {
    // Set first, so that each early return leaves an error behind; only the end of Send clears it.
    // A queue's own error goes to the log, and GetError still gives General.
    m_pImpl->lastError = Error::DebugError::General;
    if (!command.IsInitialized()) {
        Printf(kLogError, " %s: request: is not initialized\n", kLogName);
        return false;
    }
    std::string bytes;
    if (!command.SerializeToString(&bytes)) {
        Printf(kLogError, " %s: request: illegal message\n", kLogName);
        return false;
    }
    const unsigned priority = command.has_set_date() ? MessageQueue::GetHighPriority() : MessageQueue::kNormalPriority;
    boost::system::error_code error;
    m_pImpl->commands.Send(bytes, priority, error);
    if (error) {
        Printf(kLogError, " %s: send: %s\n", kLogName, error.message().c_str());
        return false;
    }
    m_pImpl->lastError.clear();
    return true;
}

bool Client::Receive(protobuf::Reply& reply) {
    boost::system::error_code error;
    const std::string bytes = m_pImpl->replies.Receive(error);
    // An empty queue is the normal case for a caller that polls, so it counts as success.
    if (error == boost::system::errc::resource_unavailable_try_again) {
        return true;
    }
    if (error) {
        Printf(kLogError, " %s: receive: %s\n", kLogName, error.message().c_str());
        return false;
    }
    if (bytes.empty()) {
        Printf(kLogWarning, " %s: receive: no data\n", kLogName);
        return false;
    }
    // Parsed into a local, so that `reply` keeps its old content when the bytes are malformed or a
    // required field is missing.
    protobuf::Reply received;
    if (!received.ParsePartialFromString(bytes)) {
        Printf(kLogWarning, " %s: receive: illigal message\n", kLogName);
        return false;
    }
    if (!received.IsInitialized()) {
        Printf(kLogWarning, " %s: receive: is not initialized\n", kLogName);
        return false;
    }
    reply = std::move(received);
    return true;
}

boost::system::error_code Client::GetError() const {
    return m_pImpl->lastError;
}

}  // namespace Sys::Monitor
