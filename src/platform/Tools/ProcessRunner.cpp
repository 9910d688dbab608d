#include "platform/Tools/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace platform {
namespace {

constexpr int kPollMilliseconds = 20;
constexpr size_t kReadBytes = 8192;
constexpr int kSignalled = 128;

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<pid_t> Spawn(ToolCommand command, ToolOutput output, int pipeEnd) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (output == ToolOutput::None) {
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&files, pipeEnd, STDOUT_FILENO);
    }
    if (output == ToolOutput::Merged) {
        posix_spawn_file_actions_adddup2(&files, pipeEnd, STDERR_FILENO);
    } else if (output != ToolOutput::Standard) {
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    // The monitor blocks the termination signals; a tool that inherited that could not be ended.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> environment = {"LANG=C", "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    pid_t child = 0;
    const int error = posix_spawn(&child, command.front().c_str(), &files, &attributes, PointersTo(command).data(),
                                  PointersTo(environment).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? std::optional(child) : std::nullopt;
}

void ReadAvailable(int pipeEnd, std::string& text) {
    char buffer[kReadBytes];
    for (ssize_t count = 0; (count = read(pipeEnd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, count);
    }
}

/// Goes by the child's end and not by the pipe's, which a daemon that it leaves behind may hold open for ever.
std::optional<int> ReadUntilExit(pid_t child, int pipeEnd, std::string& text, const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        ReadAvailable(pipeEnd, text);
        if (ended < 0) {
            break;
        }
        if (ended == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalled + WTERMSIG(status);
        }
        pollfd readable{pipeEnd, POLLIN, 0};
        poll(&readable, 1, kPollMilliseconds);
    }
    return std::nullopt;
}

}  // namespace

ToolResult ProcessRunner::Run(const ToolCommand& command, ToolOutput output, std::stop_token stop) {
    ToolCommand whole = m_launcher;
    whole.insert(whole.end(), command.begin(), command.end());
    int ends[2];
    if (command.empty() || pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    const auto [readEnd, writeEnd] = ends;
    fcntl(readEnd, F_SETFL, O_NONBLOCK);

    ToolResult result;
    std::string text;
    if (const std::optional<pid_t> child = Spawn(std::move(whole), output, writeEnd)) {
        result.exitStatus = ReadUntilExit(*child, readEnd, text, stop);
    }
    close(readEnd);
    close(writeEnd);

    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        result.lines.push_back(line);
    }
    return result;
}

}  // namespace platform
