/*
 * Wraps a queue descriptor that is opened non-blocking, so a full or empty queue shows as an error
 * code. The descriptor and message size are set by Open and used by the rest. A polling thread, if
 * asked for, runs until CancelNotify, which Close calls first.
 */
#include "APP/System/Monitor/MessageQueue.h"

#include <poll.h>
#include <unistd.h>

#include <boost/system/system_error.hpp>

namespace Sys::Monitor {
namespace {

constexpr int kCancelCheckMilliseconds = 100;

boost::system::error_code LastError() {
    return {errno, boost::system::system_category()};
}

}  // namespace

unsigned MessageQueue::GetHighPriority() {
    // Priorities run from 0 to one below the limit: 32768 gives 32767.
    return static_cast<unsigned>(sysconf(_SC_MQ_PRIO_MAX) - 1);
}

void MessageQueue::Open(const std::string& name) {
    Close();
    m_descriptor = mq_open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    mq_attr attributes{};
    if (!IsOpen() || mq_getattr(m_descriptor, &attributes) != 0) {
        // Read before Close, whose calls can overwrite errno.
        const boost::system::error_code error = LastError();
        Close();
        throw boost::system::system_error(error, name);
    }
    m_messageBytes = attributes.mq_msgsize;
}

void MessageQueue::Close() {
    // The thread polls a copy of the descriptor, so it must end before that is closed.
    CancelNotify();
    if (IsOpen()) {
        mq_close(m_descriptor);
        m_descriptor = -1;
    }
}

void MessageQueue::Send(std::string_view message, unsigned priority, boost::system::error_code& error) const {
    const bool isSent = mq_send(m_descriptor, message.data(), message.size(), priority) == 0;
    error = isSent ? boost::system::error_code() : LastError();
}

std::string MessageQueue::Receive(boost::system::error_code& error) const {
    // mq_receive fails with EMSGSIZE on a buffer smaller than the queue's message size.
    std::string message(m_messageBytes, '\0');
    const ssize_t length = mq_receive(m_descriptor, message.data(), message.size(), nullptr);
    error = length >= 0 ? boost::system::error_code() : LastError();
    message.resize(error ? 0 : length);
    return message;
}

void MessageQueue::AsyncNotify(std::function<void()> handler) {
    CancelNotify();
    m_notifier = std::jthread([descriptor = m_descriptor, handler = std::move(handler)](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pollfd readable{descriptor, POLLIN, 0};
            // This fires as long as a message waits, so a handler that takes none is called again
            // at once.
            if (poll(&readable, 1, kCancelCheckMilliseconds) > 0) {
                handler();
            }
        }
    });
}

}  // namespace Sys::Monitor
