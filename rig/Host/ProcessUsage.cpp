/*
 * Adds up the memory, descriptors and threads of a process tree by walking /proc. AddProcess adds
 * one process to a total and hands back its children, which MeasureProcess keeps in a list until
 * none is left to visit. The tree goes on running meanwhile, so the figures do not all belong to
 * one instant.
 */
#include "rig/Host/ProcessUsage.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace rig {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kBytesPerKibibyte = 1024;

int CountEntries(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

/// A line of /proc/PID/status such as "VmRSS:   123456 kB".
bool ReadKibibytes(const std::string& line, const std::string& field, std::uint64_t& bytes) {
    if (!line.starts_with(field + ":")) {
        return false;
    }
    // For "VmRSS:   123456 kB", stoull skips the blanks after the colon and stops before " kB":
    // 123456 * 1024 = 126418944 bytes.
    bytes += std::stoull(line.substr(field.size() + 1)) * kBytesPerKibibyte;
    return true;
}

/// Adds one process, and answers its children.
std::vector<pid_t> AddProcess(pid_t process, ProcessUsage& usage) {
    const fs::path folder = fs::path("/proc") / std::to_string(process);
    std::ifstream status(folder / "status");
    // A stream that cannot be opened does not throw by itself. The directory iterators below throw
    // filesystem_error, which is a system_error too, so one handler in MeasureProcess covers both.
    if (!status) {
        throw std::system_error(ENOENT, std::generic_category(), "no status of process " + std::to_string(process));
    }
    for (std::string line; std::getline(status, line);) {
        ReadKibibytes(line, "VmRSS", usage.residentBytes) || ReadKibibytes(line, "VmHWM", usage.peakResidentBytes);
    }
    usage.descriptors += CountEntries(folder / "fd");
    std::vector<pid_t> children;
    // The kernel lists children under the thread that they belong to, so the list of the main
    // thread alone could miss some.
    for (const fs::directory_entry& task : fs::directory_iterator(folder / "task")) {
        ++usage.threads;
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) {
            children.push_back(child);
        }
    }
    ++usage.processes;
    return children;
}

}  // namespace

ProcessUsage MeasureProcess(pid_t process) {
    ProcessUsage usage;
    // Outside the try block, so that a failure on the root process reaches the caller.
    std::vector<pid_t> waiting = AddProcess(process, usage);
    while (!waiting.empty()) {
        const pid_t child = waiting.back();
        waiting.pop_back();
        try {
            // Filled apart from the total, so a child that vanishes halfway through AddProcess
            // leaves no partial figures in it.
            ProcessUsage own;
            const std::vector<pid_t> grandchildren = AddProcess(child, own);
            usage.residentBytes += own.residentBytes;
            usage.peakResidentBytes += own.peakResidentBytes;
            usage.descriptors += own.descriptors;
            usage.threads += own.threads;
            usage.processes += own.processes;
            waiting.insert(waiting.end(), grandchildren.begin(), grandchildren.end());
        } catch (const std::system_error&) {
            // It has ended since its parent named it.
        }
    }
    return usage;
}

}  // namespace rig
