/*
 * Packs a scheduling request into one fixed-size message and writes it to the daemon's pipe. The
 * priority setters all end in qoThreadRequestPriority: a weight first becomes a priority number
 * through PriorityOf, and the self variants fill in the caller's own id. Each request opens and
 * closes the pipe anew, so a daemon that starts late is found by the next request.
 */
#include "engine/Thread/Scheduling.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr int kSent = 0;
constexpr int kNoDaemon = -1;
constexpr int kShortWrite = -2;

/// Small enough to cross the pipe in one piece, whatever other threads write.
struct Message {
    std::int32_t marker = -1;
    std::int32_t threadId = 0;
    qoSchedulingCommand command = qoSchedulingCommand::SetScheduling;
    std::int32_t first = 0;
    std::int32_t second = 0;
    char name[16] = {};  ///< Not terminated when it is full.
};
// Five 4-byte words and 16 characters leave no padding, and the struct's raw bytes are what goes
// through the pipe.
static_assert(sizeof(Message) == 36);

const char* g_daemonPipe = "/var/schedprd/pipe";

int PriorityOf(int policy, float weight) {
    // For the time-sharing policy the priority is a nice value.
    constexpr int kNicest = 19;
    constexpr int kLeastNice = -20;
    const int lowest = policy == SCHED_OTHER ? kNicest : sched_get_priority_min(policy);
    const int highest = policy == SCHED_OTHER ? kLeastNice : sched_get_priority_max(policy);
    // A weight of 0.25 under SCHED_OTHER gives 19 - 39 * 0.25 = 9.25, which is cut to 9.
    return static_cast<int>(lowest + (highest - lowest) * std::clamp<double>(weight, 0.0, 1.0));
}

}  // namespace

int qoThreadGetId() {
    return gettid();
}

int qoThreadRequestPriority(int threadId, qoSchedulingCommand command, int first, int second, const char* name) {
    Message message = {.threadId = threadId, .command = command, .first = first, .second = second};
    if (name != nullptr) {
        std::string_view(name).copy(message.name, sizeof(message.name));
    }
    // Without a reader, O_NONBLOCK makes opening a FIFO for writing fail at once instead of
    // waiting for one.
    const int pipe = open(g_daemonPipe, O_WRONLY | O_NONBLOCK | O_SYNC | O_CLOEXEC);
    if (pipe < 0) {
        return kNoDaemon;
    }
    const ssize_t written = write(pipe, &message, sizeof(message));
    close(pipe);
    // A failed write, as on a full pipe, gives -1, which differs from 36 too and so counts as
    // short.
    return written == sizeof(message) ? kSent : kShortWrite;
}

int qoThreadSetPriority(int threadId, int policy, int priority, const char* name) {
    return qoThreadRequestPriority(threadId, qoSchedulingCommand::SetScheduling, policy, priority, name);
}

int qoThreadSetSelfPriority(int policy, int priority, const char* name) {
    return qoThreadSetPriority(qoThreadGetId(), policy, priority, name);
}

int qoThreadSetPriorityWeight(int threadId, int policy, float weight, const char* name) {
    return qoThreadSetPriority(threadId, policy, PriorityOf(policy, weight), name);
}

int qoThreadSetSelfPriorityWeight(int policy, float weight, const char* name) {
    return qoThreadSetPriorityWeight(qoThreadGetId(), policy, weight, name);
}

void qoThreadSetDaemonPipe(const char* path) {
    g_daemonPipe = path;
}
