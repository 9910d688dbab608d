// A call through the network's stubs that the test waits for.
#pragma once

#include <atomic>
#include <stdexcept>

#include "APP/Network/Core/Controller.h"
#include "APP/System/Protobuf/service.pb.h"
#include "tests/Support/TestSupport.h"

namespace test {

// Sends a request on construction and records its completion. The closure and the stub hold
// pointers into this object, so it must stay in place until the call completes.
template <class Response>
class ServerCall {
public:
    /// Sends the request to the method or resource that takes its type.
    explicit ServerCall(const google::protobuf::Message& request) {
        using Stub = std::shared_ptr<google::protobuf::Service>;
        for (const Stub& stub : {Stub(Sys::Network::GetRpcStub()), Stub(Sys::Network::GetResourceStub())}) {
            for (int index = 0; index < stub->GetDescriptor()->method_count(); ++index) {
                const auto* method = stub->GetDescriptor()->method(index);
                // Each message type has one descriptor, so comparing pointers finds the method. If
                // none takes this type, nothing is sent and Wait throws in the end.
                if (method->input_type() == request.GetDescriptor()) {
                    stub->CallMethod(method, &controller, &request, &response,
                                     google::protobuf::NewCallback(this, &ServerCall::OnDone));
                }
            }
        }
    }

    ServerCall& Wait() {
        if (!WaitUntil([this] { return completions > 0; })) {
            throw std::runtime_error("the call did not complete");
        }
        return *this;
    }

    // Waits first, as the controller has no final result before completion.
    boost::system::error_code Error() { return Sys::Network::MakeErrorCode(Wait().controller); }

    Sys::Network::Controller controller;
    Response response;
    // Atomic because the completion may come on another thread than the one that waits.
    std::atomic<int> completions = 0;

private:
    void OnDone() { ++completions; }
};

}  // namespace test
