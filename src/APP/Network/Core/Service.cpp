#include "APP/Network/Core/Service.h"

#include <google/protobuf/descriptor.h>

#include <deque>
#include <mutex>

#include "APP/Network/Core/Controller.h"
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

struct Service::Call {
    Network::Controller controller;
    std::unique_ptr<Message> response;
    boost::system::error_code error;
};

/// Shared with the calls that are out, which may outlive the service.
struct Service::Inbox {
    std::mutex mutex;
    std::deque<std::shared_ptr<Call>> finished;
    int pendingCount = 0;
};

Service::Service(std::string logName) : m_logName(std::move(logName)), m_pInbox(std::make_shared<Inbox>()) {}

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
    {
        const std::lock_guard lock(m_pInbox->mutex);
        ++m_pInbox->pendingCount;
    }
    stub->CallMethod(method, &call->controller, request.get(), call->response.get(),
                     google::protobuf::NewCallback(&OnDone, m_pInbox, call));
    return true;
}

void Service::OnDone(std::shared_ptr<Inbox> inbox, std::shared_ptr<Call> call) {
    call->error = ErrorOf(call->controller, *call->response);
    const std::lock_guard lock(inbox->mutex);
    inbox->finished.push_back(std::move(call));
    --inbox->pendingCount;
}

void Service::Update() {
    std::deque<std::shared_ptr<Call>> finished;
    {
        const std::lock_guard lock(m_pInbox->mutex);
        finished.swap(m_pInbox->finished);
    }
    for (const std::shared_ptr<Call>& call : finished) {
        m_error = call->error;
        if (!Dispatch(*call->response)) {
            Printf(kLogWarning, " %s: %s: not handled\n", m_logName.c_str(), call->response->GetTypeName().c_str());
        }
        OnDispatched();
    }
}

bool Service::IsBusy() const {
    const std::lock_guard lock(m_pInbox->mutex);
    return m_pInbox->pendingCount > 0;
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
