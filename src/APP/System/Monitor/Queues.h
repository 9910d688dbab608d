// The two queues between the game and its monitor. They are private to one run, since the monitor obeys them as root.
//
//     Sys::Monitor::Queues queues;     // in the game, before the fork and before any thread
//     if (fork() == 0) {
//         Sys::Monitor::Server server;  // with SIGHUP, SIGINT, SIGQUIT and SIGTERM blocked
//         server.Start(); sigwait(...); server.Stop();
//     }
#pragma once

#include <sys/types.h>

#include <string>

namespace Sys::Monitor {

/// One at a time in a process.
class Queues {
public:
    /// Creates both, empty and for this user alone. Throws boost::system::system_error.
    Queues();
    ~Queues() { Unlink(); }
    Queues(const Queues&) = delete;
    Queues& operator=(const Queues&) = delete;

    /// The process that created them; a forked child gets the same answers.
    static pid_t GetGamePid();
    static std::string GetCommandName();
    static std::string GetReplyName();

    /// Removes the names. Whoever has a queue open can go on using it.
    static void Unlink();
};

}  // namespace Sys::Monitor
