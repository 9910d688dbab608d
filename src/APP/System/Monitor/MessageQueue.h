// One end of a POSIX message queue. Sending and receiving never wait.
#pragma once

#include <mqueue.h>

#include <boost/system/error_code.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace Sys::Monitor {

/// What takes no error code throws boost::system::system_error.
class MessageQueue {
public:
    static constexpr unsigned kNormalPriority = 0;
    static unsigned GetHighPriority();

    MessageQueue() = default;
    explicit MessageQueue(const std::string& name) { Open(name); }
    ~MessageQueue() { Close(); }

    /// The queue must exist. An open one is closed first.
    void Open(const std::string& name);
    void Close();
    bool IsOpen() const { return m_descriptor >= 0; }

    void Send(std::string_view message, unsigned priority, boost::system::error_code& error) const;

    /// The oldest message of the highest priority. An empty queue gives EAGAIN.
    std::string Receive(boost::system::error_code& error) const;

    /// From now on a thread of the queue's own runs the handler whenever a message is waiting, also one that was there
    /// before: unlike with mq_notify, none can slip in between two registrations.
    void AsyncNotify(std::function<void()> handler);

    /// Waits for a handler that is running, so it must not be called by one.
    void CancelNotify() { m_notifier = {}; }

private:
    mqd_t m_descriptor = -1;
    size_t m_messageBytes = 0;
    std::jthread m_notifier;
};

}  // namespace Sys::Monitor
