/*
 * Forks a child, turns it into another program and follows it until its exit status is known. The
 * constructor prepares the argument and environment arrays, then the child goes through Become,
 * which ends in the new program or in _exit. The parent keeps the child's id, and Wait stores the
 * status once waitpid reports the end. Signal and Stop build on that stored status.
 */
#include "rig/Host/Process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace rig {
namespace {

constexpr std::chrono::milliseconds kPollInterval(2);

std::vector<std::string> MergeEnvironment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // With A=1 inherited and A set to 2 in `changes`, A=1 is dropped here and A=2 is added
        // below, so the old value cannot hide the new one.
        if (!changes.contains(text.substr(0, text.find('=')))) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    // execvpe finds the end of both arrays by this null. The other pointers borrow from `texts`,
    // which has to outlive them.
    pointers.push_back(nullptr);
    return pointers;
}

bool RedirectOutput(const char* path) {
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return file >= 0 && dup2(file, STDOUT_FILENO) >= 0 && dup2(file, STDERR_FILENO) >= 0;
}

[[noreturn]] void Become(const ProcessSettings& settings, pid_t parent, char** arguments, char** environment) {
    // A signal mask survives fork and exec, so a SIGTERM blocked in the starting thread would stay
    // blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (settings.beforeExec) {
        settings.beforeExec();
    }
    // Asked for after beforeExec, because a change of credentials clears it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended before prctl took effect, no death signal would come; a changed parent
    // id reveals that.
    const bool ready = getppid() == parent && (settings.output.empty() || RedirectOutput(settings.output.c_str())) &&
                       (settings.directory.empty() || chdir(settings.directory.c_str()) == 0);
    if (ready) {
        execvpe(arguments[0], arguments, environment);
    }
    // Unlike exit, this leaves alone the exit handlers and unwritten stdio buffers copied from the
    // parent.
    _exit(Process::kCouldNotStart);
}

}  // namespace

Process::Process(const ProcessSettings& settings) {
    const std::vector<std::string> entries = MergeEnvironment(settings.environment);
    std::vector<char*> environment = Pointers(entries);
    std::vector<char*> arguments = Pointers(settings.command);
    const pid_t parent = getpid();

    m_id = fork();
    if (m_id < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start " + settings.command.at(0));
    }
    if (m_id == 0) {
        Become(settings, parent, arguments.data(), environment.data());
    }
}

void Process::Signal(int signal) {
    // Once the child is reaped, its id may belong to another process.
    if (!m_status) {
        kill(m_id, signal);
    }
}

std::optional<int> Process::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_status) {
        int status = 0;
        // The child is looked at before the deadline, so a timeout of zero still polls once, as
        // IsRunning needs.
        if (waitpid(m_id, &status, WNOHANG) != 0) {
            // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
            m_status = WIFSIGNALED(status) ? kSignalled + WTERMSIG(status) : WEXITSTATUS(status);
        } else if (std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    return m_status;
}

int Process::Stop(std::chrono::milliseconds grace) {
    Signal(SIGTERM);
    while (!Wait(grace)) {
        Signal(SIGKILL);
    }
    return *m_status;
}

}  // namespace rig
