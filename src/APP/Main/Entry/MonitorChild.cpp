#include "APP/Main/Entry/MonitorChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "APP/System/Log/Log.h"
#include "APP/System/Monitor/Server.h"

namespace Sys {
namespace {

sigset_t TerminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        sigaddset(&signals, signal);
    }
    return signals;
}

/// The child's whole life; answers its exit status. No exception may carry it back into the game's code.
int RunMonitor() noexcept {
    try {
        // Blocked before any thread exists, so that only sigwait ever receives them.
        const sigset_t signals = TerminationSignals();
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

        Monitor::Server server;
        if (!server.Start()) {
            return EXIT_FAILURE;
        }
        int signal = 0;
        sigwait(&signals, &signal);
        Printf(kLogInfo, "main(): child: termination(%d)\n", signal);
        server.Stop();
        return EXIT_SUCCESS;
    } catch (...) {
        return EXIT_FAILURE;
    }
}

}  // namespace

MonitorChild::MonitorChild() {
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    if (m_pid == 0) {
        _exit(RunMonitor());
    }
}

MonitorChild::~MonitorChild() {
    if (m_pid != kReaped) {
        kill(m_pid, SIGTERM);
        TEMP_FAILURE_RETRY(waitpid(m_pid, nullptr, WUNTRACED));
    }
}

bool MonitorChild::HasExited() {
    if (m_pid != kReaped && waitpid(m_pid, nullptr, WNOHANG) > 0) {
        m_pid = kReaped;
    }
    return m_pid == kReaped;
}

}  // namespace Sys
