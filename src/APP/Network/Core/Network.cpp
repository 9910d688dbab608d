#include "APP/Network/Core/Network.h"

#include "APP/Network/Core/Controller.h"
#include "APP/Network/Core/Detail/NetworkImpl.h"
#include "APP/Network/Error/ServerCategory.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Sys {
namespace {

namespace pb = k529::protobuf;
using Net::kLogName;
using Impl = Network::Impl;

std::mutex g_instanceMutex;
std::shared_ptr<Impl> g_pInstance;

std::shared_ptr<Impl> Instance() {
    const std::lock_guard lock(g_instanceMutex);
    return g_pInstance;
}

void SetInstance(std::shared_ptr<Impl> instance) {
    const std::lock_guard lock(g_instanceMutex);
    g_pInstance.swap(instance);
}

/// Applies `function` to the instance; without one the answer is the zero of its type.
template <class Function, class... Arguments>
auto Call(Function function, Arguments&&... arguments) {
    using Result = std::invoke_result_t<Function, Impl&, Arguments...>;
    const std::shared_ptr<Impl> instance = Instance();
    return instance ? std::invoke(function, *instance, std::forward<Arguments>(arguments)...) : Result();
}

template <class Stub, class ChannelType>
std::shared_ptr<Stub> MakeFailingStub() {
    return std::make_shared<Stub>(new ChannelType(nullptr, nullptr), google::protobuf::Service::STUB_OWNS_CHANNEL);
}

Net::Local* LinkOrWarning(const std::shared_ptr<Impl>& instance, const char* caller) {
    Net::Local* link = instance ? instance->GetLink() : nullptr;
    if (!link) {
        Printf(kLogWarning, " %s: %s(): is not initialized\n", kLogName, caller);
    }
    return link;
}

}  // namespace

bool Network::Initialize(int cabinetCount) {
    return Initialize(cabinetCount, {});
}

bool Network::Initialize(int cabinetCount, const Net::Parts& parts) {
    Printf(kLogInfo, " %s: %s(): now initializing...\n", kLogName, __func__);
    Finalize();
    try {
        const auto instance = std::make_shared<Impl>(parts);
        instance->Initialize(cabinetCount);
        SetInstance(instance);
        return true;
    } catch (const std::exception& error) {
        Printf(kLogError, " %s: %s(): %s\n", kLogName, __func__, error.what());
        return false;
    }
}

void Network::Finalize() {
    if (const std::shared_ptr<Impl> instance = Instance()) {
        Printf(kLogInfo, " %s: %s(): now finalizing...\n", kLogName, __func__);
        instance->Finalize();
        SetInstance(nullptr);
        Printf(kLogInfo, " %s: %s(): finish\n", kLogName, __func__);
    }
}

void Network::Start(const std::string& boardSerial) {
    Call(&Impl::Start, boardSerial);
}

void Network::Stop() {
    Call(&Impl::Stop);
}

void Network::StartProxy() {
    Call(&Impl::StartProxy);
}

void Network::ClearProxyStorage() {
    Call(&Impl::ClearProxyStorage);
}

void Network::Renew() {
    Call(&Impl::Renew);
}

void Network::CheckNetwork(StatusWords& words) {
    words = {};
    Call(&Impl::CheckNetwork, words);
}

void Network::SetOffline(bool isOffline) {
    Call([&](Impl& impl) { impl.GetCabinet().isOffline = isOffline; });
}

void Network::SetRegion(int regionCode) {
    Call([&](Impl& impl) { impl.GetCabinet().regionCode = regionCode; });
}

void Network::SetTimeZoneOffset(int seconds) {
    Call([&](Impl& impl) { impl.GetCabinet().timeZoneOffset = seconds; });
}

bool Network::SetDate(std::time_t secondsSince1970) {
    return Call(&Impl::SetDate, secondsSince1970);
}

bool Network::StartNtp() {
    return Call(&Impl::StartNtp);
}

bool Network::StopNtp() {
    return Call(&Impl::StopNtp);
}

bool Network::StartCableCheck() {
    return Call(&Impl::StartCableCheck);
}

bool Network::StartLocalTest() {
    return Call(&Impl::StartLocalTest);
}

bool Network::StartOnlineCheck() {
    return Call(&Impl::StartOnlineCheck);
}

bool Network::StartWiFiCheck() {
    return Call(&Impl::StartWiFiCheck);
}

void Network::Reboot(const std::string& arguments) {
    Call(&Impl::Reboot, arguments);
}

bool Network::IsChecking() {
    return Call(&Impl::IsChecking);
}

void Network::GetSystemInfo(SystemInfoRequestData& data) {
    Call(&Impl::GetSystemInfo, data);
}

std::string Network::GetProxy() {
    return Call([](Impl& impl) { return impl.GetTransport().GetProxy(); });
}

bool Network::CheckPackage(const std::string& path) {
    return Call(&Impl::CheckPackage, path);
}

Net::CheckState Network::GetPackageCheckResult() {
    return Call(&Impl::GetPackageCheckResult);
}

std::shared_ptr<pb::Rpc_Stub> Network::GetRpcStub() {
    const std::shared_ptr<Impl> instance = Instance();
    return instance ? instance->GetRpcStub() : MakeFailingStub<pb::Rpc_Stub, RpcChannel>();
}

std::shared_ptr<pb::Resource_Stub> Network::GetResourceStub() {
    const std::shared_ptr<Impl> instance = Instance();
    return instance ? instance->GetResourceStub() : MakeFailingStub<pb::Resource_Stub, ResChannel>();
}

boost::system::error_code Network::MakeErrorCode(const Controller& controller) {
    using Error::DebugError;
    using Net::Error::ProtocolError;
    struct Row {
        std::string_view status;
        boost::system::error_code error;
    };
    static const Row kRows[] = {
        {"400", DebugError::BadRequest},
        {"403", DebugError::Forbidden},
        {"404", DebugError::NotFound},
        {"406", ProtocolError::Revision},
        {"409", DebugError::Forbidden},
        {"410", {}},
        {"411", DebugError::LengthRequired},
        {"413", DebugError::RequestEntryTooLarge},
        {"500", ProtocolError::InternalServer},
        {"501", DebugError::NotImplemented},
        {"502", ProtocolError::InconsistentServer},
        {"503", ProtocolError::ServiceUnavailable},
    };

    if (!controller.Failed()) {
        return {};
    }
    const std::string text = controller.ErrorText();
    if (text.starts_with("504")) {
        const std::shared_ptr<Impl> instance = Instance();
        return instance ? instance->ExplainTimeout(text == "504 Gateway Timeout(Host Not Found)")
                        : Server::Error::ServerError::NotAuthenticated;
    }
    const auto row = std::ranges::find_if(kRows, [&](const Row& row) { return text.starts_with(row.status); });
    return row != std::end(kRows) ? row->error : DebugError::General;
}

void Network::Download(const std::string& url, const std::string& saveFile, DownloadCompletion completion) {
    if (const std::shared_ptr<Impl> instance = Instance()) {
        instance->Download(url, saveFile, std::move(completion));
    } else {
        completion(Error::DebugError::General);
    }
}

boost::asio::io_context& Network::GetIoService() {
    const std::shared_ptr<Impl> instance = Instance();
    if (!instance) {
        throw std::logic_error("the network is not initialized");
    }
    return instance->GetTransport().GetIoService();
}

bool Network::PostMessage(const pb::Message& message) {
    return Call([&](Impl& impl) { return impl.GetLink() && impl.GetLink()->post_message(&message); });
}

bool Network::GetLanMessages(std::vector<pb::Message>& messages, bool clear) {
    return Call([&](Impl& impl) {
        Net::Local* link = impl.GetRunningLink();
        if (link) {
            link->GetMessages(messages, clear);
        }
        return link != nullptr;
    });
}

bool Network::ClearLanMessages() {
    return Call([](Impl& impl) {
        Net::Local* link = impl.GetLink();
        if (link) {
            link->clear_messages();
        }
        return link != nullptr;
    });
}

void Network::SetSelfPcbId(int pcbId) {
    Call(&Impl::SetPcbId, pcbId);
}

int Network::GetSelfPcbId() {
    return Call(&Impl::GetPcbId);
}

void Network::SetSelfGroupId(int groupId) {
    Call(&Impl::SetGroupId, groupId);
}

int Network::GroupId() {
    return Call(&Impl::GetGroupId);
}

void Network::SetSessionTimeout(int seconds) {
    const std::shared_ptr<Impl> instance = Instance();
    if (Net::Local* link = LinkOrWarning(instance, __func__)) {
        link->SetSessionTimeout(seconds);
    }
}

int Network::SessionTimeout() {
    const std::shared_ptr<Impl> instance = Instance();
    const Net::Local* link = LinkOrWarning(instance, __func__);
    return link ? link->GetSessionTimeout() : 0;
}

}  // namespace Sys
