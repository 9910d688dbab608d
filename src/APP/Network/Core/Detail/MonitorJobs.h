// Has the monitor carry out one command at a time, and follows it to its end.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

#include "APP/System/Monitor/Client.h"
#include "APP/System/Protobuf/system.pb.h"

namespace Sys::Net {

/// Any thread. Callbacks run inside Poll or Abandon, with no lock held.
class MonitorJobs {
public:
    using Callback = std::function<void(const protobuf::Reply&)>;

    struct Job {
        const char* activity = "";  ///< For the log: "cable checking".
        protobuf::Command command;
        Callback onDone = {};      ///< If the job timed out or was abandoned, statuses are missing or still Checking.
        Callback onProgress = {};  ///< For every reply before the last.
        std::chrono::seconds timeout{30};
    };

    enum class Outcome { Started, Busy, NotSent };

    /// A failed send is tried once more.
    Outcome Start(Job job);

    /// Sends a command whose replies nobody waits for, even while a job runs.
    bool Tell(protobuf::Command command);

    bool IsBusy() const;
    void Poll();
    void Abandon();

private:
    bool Send(protobuf::Command& command);

    mutable std::mutex m_mutex;
    Monitor::Client m_client;
    std::uint32_t m_uiSequence = 0;
    std::optional<Job> m_job;
    protobuf::Reply m_reply;  ///< The job's latest.
    std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace Sys::Net
