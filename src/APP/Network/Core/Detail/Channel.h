// Turns the calls of the generated stubs into HTTP requests, and their answers back into messages.
#pragma once

#include <google/protobuf/service.h>

#include "APP/Network/Core/Detail/Cabinet.h"
#include "APP/Network/Core/Detail/Transport.h"
#include "APP/Network/Core/Parts.h"

namespace Sys::Net {

/// Where a request goes at this moment.
struct Route {
    Cabinet sender;
    std::string baseUri;     ///< Empty while there is nobody to ask.
    std::string serverName;  ///< What the certificate of the server at `baseUri` must name; empty for its host.
    int timeoutSeconds = 0;
    bool isInShop = false;
    std::shared_ptr<LogPart> log;    ///< Null where requests are not logged.
    std::shared_ptr<LogPart> watch;  ///< Null where nobody watches.
};

class Channel : public google::protobuf::RpcChannel {
public:
    /// Without a transport every call fails at once.
    Channel(std::shared_ptr<Transport> transport, std::function<Route()> findRoute)
        : m_pTransport(std::move(transport)), m_findRoute(std::move(findRoute)) {}

    void CallMethod(const google::protobuf::MethodDescriptor* method, google::protobuf::RpcController* controller,
                    const google::protobuf::Message* request, google::protobuf::Message* response,
                    google::protobuf::Closure* done) final;

private:
    /// With the URL's path and query only.
    virtual Transport::Request Encode(const std::string& name, const google::protobuf::Message& request) const = 0;

    std::shared_ptr<Transport> m_pTransport;
    std::function<Route()> m_findRoute;
};

}  // namespace Sys::Net

namespace Sys {

/// POST /method/NAME
class RpcChannel final : public Net::Channel {
public:
    using Channel::Channel;

private:
    Net::Transport::Request Encode(const std::string& name, const google::protobuf::Message& request) const override;
};

/// GET /resource/NAME?QUERY
class ResChannel final : public Net::Channel {
public:
    using Channel::Channel;

private:
    Net::Transport::Request Encode(const std::string& name, const google::protobuf::Message& request) const override;
};

}  // namespace Sys
