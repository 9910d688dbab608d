// How the debug tasks talk to the game server: through the terminal's own request holders, one call at a time. A task
// sends only on a holder that has no call out, for the holders are the pages' too and a call that a task left behind
// may still be answered; and sends nothing for a player when nobody is logged in. Main thread only.
#pragma once

#include <cstdint>

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout::debug {

/// The server code of a holder whose call has not ended yet.
inline constexpr int kNotDone = -1;

/// The player whose card was loaded last at the terminal, once the login has been answered; 0 when nobody is.
std::uint32_t loggedInUser(const CRPCCtrlResSet& holders);

/// False, with a line, when nobody is logged in: the task then sends nothing.
bool requireLoggedIn(std::uint32_t userId, const char* task);

/// Once the holder's call has ended, its server code: 0 success, anything else an error (kNoResult when the answer
/// carried none). kNotDone until then.
int pollServerCode(const RPCCtrlResBase& holder);

/// Lets go of the holder's last call and sends this one; false, with a line, while a call is still out on it.
template <class Response, class Service, class Request>
bool sendRequest(RPCCtrlRes<Response>& holder,
                 void (Service::*method)(google::protobuf::RpcController*, const Request*, Response*,
                                         google::protobuf::Closure*),
                 const Request& request) {
    if (holder.isOut()) {
        Sys::Printf(Sys::kLogError, "debug task: %s not sent, its holder still waits\n",
                    request.GetDescriptor()->name().c_str());
        return false;
    }
    holder.send(method, [&](Request& sent) { sent = request; });
    return true;
}

}  // namespace tlayout::debug
