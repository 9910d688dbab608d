// What the team pages share beyond their base: the store keys of the founding and the search, and the one way a team
// page sends a request. Main thread only.
#pragma once

#include "APP/Network/Core/Network.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {

/// The name being founded or entered, as the keyboard had it.
inline constexpr const char* kKeyTeamName = "t_teamname";
/// The name that the search by name looked for.
inline constexpr const char* kKeySearchedName = "t_search_teamname";

/// Lets go of the holder's call before and sends this one; the communication page waits for its answer.
template <class Response, class Request, class Method>
void SendTeamRequest(RPCCtrlRes<Response>& holder, Method method, const Request& request) {
    holder.prepare();
    holder.begin().Send(*Sys::Network::GetRpcStub(), method, request);
}

}  // namespace tlayout
