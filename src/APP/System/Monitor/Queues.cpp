#include "APP/System/Monitor/Queues.h"

#include <mqueue.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/system/system_error.hpp>

namespace Sys::Monitor {
namespace {

// Smaller than the system's default, which would let one user's quota hold the queues of only five runs.
constexpr long kQueueDepth = 10;
constexpr long kMessageBytes = 1024;

pid_t g_gamePid = 0;

/// Answers errno, or 0.
int Create(const std::string& name) {
    mq_attr attributes{};
    attributes.mq_maxmsg = kQueueDepth;
    attributes.mq_msgsize = kMessageBytes;
    const mqd_t queue = mq_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR, &attributes);
    if (queue < 0) {
        return errno;
    }
    mq_close(queue);
    return 0;
}

}  // namespace

Queues::Queues() {
    g_gamePid = getpid();
    Unlink();  // A crashed run may have had this pid.
    for (const std::string& name : {GetCommandName(), GetReplyName()}) {
        if (const int error = Create(name)) {
            Unlink();
            throw boost::system::system_error(error, boost::system::system_category(), "mq_open");
        }
    }
}

pid_t Queues::GetGamePid() {
    return g_gamePid;
}

std::string Queues::GetCommandName() {
    return "/Sys.Monitor.Command." + std::to_string(g_gamePid);
}

std::string Queues::GetReplyName() {
    return "/Sys.Monitor.Reply." + std::to_string(g_gamePid);
}

void Queues::Unlink() {
    mq_unlink(GetCommandName().c_str());
    mq_unlink(GetReplyName().c_str());
}

}  // namespace Sys::Monitor
