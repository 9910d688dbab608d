#include "APP/Network/Core/Service.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "APP/Network/Core/PendingCall.h"
#include "APP/Network/Error/ServerCategory.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Sys {
namespace {

using google::protobuf::Message;

boost::system::error_code ErrorOf(const Network::Controller& controller, const Message& response) {
    if (controller.Failed()) {
        const boost::system::error_code error = Network::MakeErrorCode(controller);
        return error ? error : Error::DebugError::General;
    }
    const auto* field = response.GetDescriptor()->FindFieldByName("error");
    if (field && response.GetReflection()->GetEnumValue(response, field) != k529::protobuf::ERR_SUCCESS) {
        return Server::Error::ServerError::Refused;
    }
    return {};
}

}  // namespace

/// Answers go to the hooks in the order in which they came back, which this counts across all services.
std::atomic<std::uint64_t> g_arrivals = 0;

struct Service::Call final : Net::CallState {
    Call() : CallState([this](const Network::Controller&) { arrival = ++g_arrivals; }) {}

    std::unique_ptr<Message> response;
    std::uint64_t arrival = 0;  ///< Written before the call is done.
};

Service::Service(std::string logName) : m_logName(std::move(logName)) {}

Service::~Service() = default;

bool Service::Request(const std::string& operation) {
    std::shared_ptr<google::protobuf::Service> stub = Network::GetRpcStub();
    if (!stub->GetDescriptor()->FindMethodByName(operation)) {
        stub = Network::GetResourceStub();
    }
    const auto* method = stub->GetDescriptor()->FindMethodByName(operation);
    if (!method) {
        Printf(kLogError, " %s: %s: no match\n", m_logName.c_str(), operation.c_str());
        return false;
    }
    const std::unique_ptr<Message> request(stub->GetRequestPrototype(method).New());
    if (!Fill(*request)) {
        Printf(kLogError, " %s: %s: no support\n", m_logName.c_str(), request->GetTypeName().c_str());
        return false;
    }
    if (!request->IsInitialized()) {
        Printf(kLogError, " %s: %s: is not initialized\n", m_logName.c_str(), request->GetTypeName().c_str());
        return false;
    }

    const auto call = std::make_shared<Call>();
    call->response.reset(stub->GetResponsePrototype(method).New());
    m_calls.push_back(call);
    stub->CallMethod(method, &call->GetController(), request.get(), call->response.get(), call->MakeClosure());
    return true;
}

void Service::Update() {
    std::vector<std::shared_ptr<Call>> finished;
    std::erase_if(m_calls, [&](const std::shared_ptr<Call>& call) {
        if (call->IsDone()) {
            finished.push_back(call);
        }
        return call->IsDone();
    });
    std::ranges::sort(finished, {}, [](const std::shared_ptr<Call>& call) { return call->arrival; });
    for (const std::shared_ptr<Call>& call : finished) {
        m_error = ErrorOf(call->GetController(), *call->response);
        if (!Dispatch(*call->response)) {
            Printf(kLogWarning, " %s: %s: not handled\n", m_logName.c_str(), call->response->GetTypeName().c_str());
        }
        OnDispatched();
    }
}

bool Service::IsBusy() const {
    return std::ranges::any_of(m_calls, [](const std::shared_ptr<Call>& call) { return !call->IsDone(); });
}

bool Service::Fill(Message& request) {
#define SYS_TRY_FILL(name, RequestType, ResponseType)                         \
    if (auto* typed = dynamic_cast<k529::protobuf::RequestType*>(&request)) { \
        return Fill##name(*typed);                                            \
    }
    SYS_SERVER_OPERATIONS(SYS_TRY_FILL)
#undef SYS_TRY_FILL
    return false;
}

bool Service::Dispatch(const Message& response) {
#define SYS_TRY_DISPATCH(name, RequestType, ResponseType)                                   \
    if (const auto* typed = dynamic_cast<const k529::protobuf::ResponseType*>(&response)) { \
        return On##name(*typed);                                                            \
    }
    SYS_SERVER_OPERATIONS(SYS_TRY_DISPATCH)
#undef SYS_TRY_DISPATCH
    return false;
}

}  // namespace Sys
