#include "APP/Mode/Debug/TerminalTasks/RequestCycle.h"

namespace tlayout::debug {

std::uint32_t loggedInUser(const CRPCCtrlResSet& holders) {
    // The answer is the network thread's until its call has ended.
    return holders.m_loadUser.isDone() ? holders.m_loadUser.response().user_id() : 0;
}

bool requireLoggedIn(std::uint32_t userId, const char* task) {
    if (userId == 0) {
        Sys::Printf(Sys::kLogError, "%s: nobody is logged in, nothing sent\n", task);
        return false;
    }
    return true;
}

int pollServerCode(const RPCCtrlResBase& holder) {
    if (!holder.isDone()) {
        return kNotDone;
    }
    return holder.getResResult().m_usResult;
}

}  // namespace tlayout::debug
