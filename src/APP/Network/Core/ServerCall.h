// Sends a call to the game server on the network object's stub of the method's service: the resource service for the
// methods of Resource, the RPC service for those of Rpc. The stub is held while the call is made; the request is
// copied before this returns.
//
//     Sys::Net::SendToServer(m_load.Begin(), &pb::Rpc::load_car, request);
//
// Owners send through this and never take a stub themselves, so that which service answers a method is decided here.
#pragma once

#include <type_traits>

#include "APP/Network/Core/Network.h"
#include "APP/Network/Core/PendingCall.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Sys::Net {

/// A method of `Service` goes to the resource service; every other to the RPC service.
template <typename Service>
inline constexpr bool kIsResourceService = std::is_same_v<Service, k529::protobuf::Resource>;

/// Sends `request` with `call`'s controller and closure, the answer landing in `response`: for a call whose class
/// makes its response itself.
template <typename Service, typename Request, typename Response>
void SendToServer(CallState& call, Response& response,
                  void (Service::*method)(google::protobuf::RpcController*, const Request*, Response*,
                                          google::protobuf::Closure*),
                  const Request& request) {
    if constexpr (kIsResourceService<Service>) {
        const std::shared_ptr<k529::protobuf::Resource_Stub> stub = Network::GetResourceStub();
        (static_cast<Service&>(*stub).*method)(&call.GetController(), &request, &response, call.MakeClosure());
    } else {
        static_assert(std::is_same_v<Service, k529::protobuf::Rpc>, "the game server answers Rpc and Resource");
        const std::shared_ptr<k529::protobuf::Rpc_Stub> stub = Network::GetRpcStub();
        (static_cast<Service&>(*stub).*method)(&call.GetController(), &request, &response, call.MakeClosure());
    }
}

template <typename Service, typename Request, typename Response>
void SendToServer(PendingCall<Response>& call,
                  void (Service::*method)(google::protobuf::RpcController*, const Request*, Response*,
                                          google::protobuf::Closure*),
                  const Request& request) {
    SendToServer(call, call.GetResponse(), method, request);
}

}  // namespace Sys::Net
