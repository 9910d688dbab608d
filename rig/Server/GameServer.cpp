/*
 * Answers a cabinet's power-on, the game's methods and its resources through one Handler, which
 * GameServer puts behind an Http::Server between Start and Stop. A request is recorded, matched
 * against the faults and, if none strikes, served from the World, all under the handler's mutex.
 * Its answer is finished when its completion runs, which Stall and Hold put off by parking the
 * completion in the handler. The Handler outlives each Http::Server, so faults, recorded requests,
 * certificate and database carry over a restart.
 */
#include "rig/Server/GameServer.h"

#include <algorithm>
#include <mutex>

#include "APP/Network/Form/Decimal.h"
#include "APP/Network/Form/Form.h"
#include "APP/Network/Http/Server.h"
#include "APP/Network/Http/URI.h"
#include "APP/System/Protobuf/Revision.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

namespace Http = Sys::Http;

constexpr size_t kMostClients = 64;
constexpr size_t kSerialLength = 12;
constexpr std::string_view kMethodFolder = "/method/";
constexpr std::string_view kResourceFolder = "/resource/";
constexpr std::string_view kUserAgentPrefix = "K529 Client; ";

Http::Reply Failure(int status, std::string_view detail) {
    Http::Reply reply = Http::StockReply(status);
    Http::Headers::Replace(reply.headers, "X-Error-Message", detail);
    return reply;
}

Http::Reply Success(std::string content, std::string_view contentType) {
    return {Http::kOk, {}, std::move(content), std::string(contentType)};
}

// An absent header reads as an empty string, so a request without a Content-Type simply fails the
// comparison in ServeMethod.
std::string HeaderOf(const Http::Request& request, std::string_view name) {
    const auto header = Http::Headers::Find(request.headers, name);
    return header != request.headers.end() ? header->value : std::string();
}

// Takes the 12 characters after the prefix: "K529 Client; 123456789012 x" gives "123456789012". An
// agent with another beginning gives an empty serial, and one that ends early gives a shorter one;
// neither is refused here.
std::string SerialOf(const Http::Request& request) {
    const std::string agent = HeaderOf(request, "User-Agent");
    return agent.starts_with(kUserAgentPrefix) ? agent.substr(kUserAgentPrefix.size(), kSerialLength) : std::string();
}

class Handler final : public Http::RequestHandlerBase {
public:
    // The identity and the world are built from m_settings, not from the parameter, which has been
    // moved from by then. This relies on m_settings being declared first among the three.
    Handler(const CertificateAuthority& authority, GameServerSettings settings)
        : m_settings(std::move(settings)),
          m_identity{m_settings.alsoNamed.empty() ? std::vector{m_settings.host}
                                                  : std::vector{m_settings.host, m_settings.alsoNamed},
                     m_settings.directory / "server-cert.pem",
                     m_settings.directory / "server-key.pem",
                     {}},
          m_world(m_settings.directory / "game.db", m_settings.shop) {
        authority.Issue(m_identity);
    }

    bool IsSecure() const override { return true; }

    void SetupTls(Http::TlsContext& context) override {
        Http::UseCertificate(context, m_identity.certificateFile, m_identity.keyFile, m_identity.passPhrase);
    }

    void HandleRequest(const Http::Request& request, Http::Reply& reply, Completion completion) override {
        // Called before the mutex is taken, so the callback may itself use GameServer methods that
        // lock it, such as AddFault. It also sees requests that a fault then strikes.
        if (m_settings.onRequest) {
            m_settings.onRequest(request);
        }
        const std::lock_guard lock(mutex);
        // Recorded before the faults are looked at, so that GetReceived also lists requests that
        // were never answered.
        received.push_back(request);
        // The first fault with strikes left wins. A used-up fault stays in the list with a count
        // of 0 and is passed over, so a later one with the same prefix can then strike.
        const auto fault = std::ranges::find_if(
            faults, [&](const Fault& fault) { return fault.count > 0 && request.uri.starts_with(fault.pathPrefix); });
        if (fault == faults.end()) {
            reply = Serve(request);
        } else {
            --fault->count;
            if (fault->kind == Fault::Kind::Stall) {
                // The copy kept here outlives this call and holds the connection open. A Drop
                // takes the same return below without keeping one, so its completion goes away
                // without having run.
                stalled.push_back(completion);
            }
            if (fault->kind == Fault::Kind::Hold) {
                // Only pointers to the request and the reply are kept, so they are valid only
                // until this completion has run or been dropped. The reply stays unfilled until
                // ReleaseHeld.
                held.push_back({&request, &reply, std::move(completion)});
                return;
            }
            if (fault->kind != Fault::Kind::Answer) {
                return;
            }
            reply = Failure(fault->status, fault->detail);
            reply.content = fault->body;
        }
        Http::FinishReply(reply);
        completion();
    }

    World& GetWorld() { return m_world; }

    /// A request that waits for its answer; the server's connection keeps both until the completion has run.
    struct Held {
        const Http::Request* request;
        Http::Reply* reply;
        Completion completion;
    };

    /// Fills in a held request's reply, under the mutex.
    void Answer(const Held& waiting) {
        *waiting.reply = Serve(*waiting.request);
        // The completion is left to the caller, which runs it once the mutex is free.
        Http::FinishReply(*waiting.reply);
    }

    std::mutex mutex;  ///< Guards the world and the fields below.
    std::string ownUri;
    std::vector<Fault> faults;
    std::vector<Completion> stalled;
    std::vector<Held> held;
    std::vector<Http::Request> received;

private:
    // Expects the mutex to be held, since it can reach the world. A std::invalid_argument thrown
    // anywhere below, for instance while a query is decoded, becomes a 400 with its text; other
    // exceptions pass through to the caller.
    Http::Reply Serve(const Http::Request& request) try {
        const Sys::URI uri(request.uri);
        const std::string path = uri.GetPath().value_or("");
        if (!request.isSecure) {
            return Failure(Http::kUpgradeRequired, {});
        }
        if (path == Sys::Arcauth::kPowerOnPath) {
            return Authenticate(request);
        }
        if (path.starts_with(kMethodFolder)) {
            return ServeMethod(request, path.substr(kMethodFolder.size()));
        }
        if (path.starts_with(kResourceFolder)) {
            return ServeResource(request, path.substr(kResourceFolder.size()), uri.GetRawQuery().value_or(""));
        }
        return Failure(Http::kNotFound, {});
    } catch (const std::invalid_argument& error) {
        return Failure(Http::kBadRequest, error.what());
    }

    Http::Reply Authenticate(const Http::Request& request) const {
        const auto powerOn = Sys::Arcauth::DecodePowerOn(request.content);
        if (request.method != "POST" || !powerOn) {
            return Failure(Http::kBadRequest, {});
        }
        // Both tests are needed: the length alone would admit letters, and the number alone a
        // shorter serial. Twelve digits do not fit in 32 bits, hence the 64-bit type.
        if (powerOn->serial.size() != kSerialLength || !Sys::Net::ParseDecimal<std::uint64_t>(powerOn->serial)) {
            return Failure(Http::kForbidden, "Unknown Board");
        }
        Sys::Arcauth::Grant grant{m_settings.gameServer, m_settings.shop};
        // Filled in for each request rather than at construction, because the port may be known
        // only after Start.
        if (grant.gameServer.uri.empty()) {
            grant.gameServer.uri = ownUri;
        }
        return Success(Sys::Arcauth::EncodeGrant(grant), "application/octet-stream");
    }

    Http::Reply ServeMethod(const Http::Request& request, const std::string& name) {
        const auto* method = pb::Rpc::descriptor()->FindMethodByName(name);
        if (!method) {
            return Failure(Http::kNotFound, {});
        }
        if (request.method != "POST") {
            return Failure(Http::kMethodNotAllowed, {});
        }
        if (HeaderOf(request, "Content-Type") != Sys::Protobuf::kContentType) {
            return Failure(Http::kNotAcceptable, {});
        }
        const auto message = NewMessage(method->input_type());
        // Parses without insisting on required fields and then checks them separately, so broken
        // bytes and a missing field get the same 400.
        if (!message->ParsePartialFromString(request.content) || !message->IsInitialized()) {
            return Failure(Http::kBadRequest, "Illegal Message");
        }
        return Perform(request, *method, *message);
    }

    Http::Reply ServeResource(const Http::Request& request, const std::string& name, const std::string& query) {
        const auto* method = pb::Resource::descriptor()->FindMethodByName(name);
        if (!method) {
            return Failure(Http::kNotFound, {});
        }
        if (request.method != "GET" && request.method != "HEAD") {
            return Failure(Http::kMethodNotAllowed, {});
        }
        const auto message = NewMessage(method->input_type());
        if (!Sys::Net::DecodeQuery(query, *message)) {
            return Failure(Http::kBadRequest, "Illegal Query");
        }
        // Any race may change a resource. A relay then asks each time, and keeps its copy for when the server is away.
        Http::Reply reply = Perform(request, *method, *message);
        // Set on whatever Perform returned, so a failure from the world carries it too.
        Http::Headers::Set(reply.headers, "Cache-Control", "max-age=0");
        return reply;
    }

    // The common end of methods and resources: the world fills a new message of the method's
    // output type and returns an HTTP status. With any status but 200 the message is discarded,
    // even if partly filled.
    Http::Reply Perform(const Http::Request& request, const google::protobuf::MethodDescriptor& method,
                        const google::protobuf::Message& message) {
        const auto response = NewMessage(method.output_type());
        const int status = m_world.Perform(SerialOf(request), message, *response);
        return status == Http::kOk ? Success(response->SerializeAsString(), Sys::Protobuf::kContentType)
                                   : Failure(status, {});
    }

    // Finds the compiled class for a descriptor known only at run time. New() hands over
    // ownership, which the unique_ptr takes at once.
    static std::unique_ptr<google::protobuf::Message> NewMessage(const google::protobuf::Descriptor* type) {
        return std::unique_ptr<google::protobuf::Message>(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    }

    const GameServerSettings m_settings;
    const ServerIdentity m_identity;
    World m_world;
};

}  // namespace

// The port begins as the one asked for and becomes the one obtained. A null server means stopped.
class GameServer::Impl {
public:
    std::string host;
    std::uint16_t port;
    std::shared_ptr<Handler> handler;
    std::unique_ptr<Http::Server> server = {};
};

GameServer::GameServer(const CertificateAuthority& authority, GameServerSettings settings)
    : m_pImpl(new Impl{settings.host, settings.port, std::make_shared<Handler>(authority, settings)}) {}

GameServer::~GameServer() {
    Stop();
}

void GameServer::Start() {
    Impl& impl = *m_pImpl;
    // A second Start while running changes nothing. The member is set last, so a Start that throws
    // leaves the server stopped and can be tried again.
    if (impl.server) {
        return;
    }
    auto server = std::make_unique<Http::Server>(Sys::Net::ParseAddress(impl.host).value(), impl.port, kMostClients);
    // Requests can arrive as soon as the server runs. They wait at this mutex until ownUri is set,
    // or an early power-on could be granted an empty address. Declared after the server, the lock
    // is also released first if something throws.
    const std::lock_guard lock(impl.handler->mutex);
    server->Start(impl.handler);
    // Stored before GetUri reads it. With port 0 this keeps the number that was assigned, so the
    // next Start asks for the same one.
    impl.port = server->GetPort();
    impl.handler->ownUri = GetUri();
    impl.server = std::move(server);
}

void GameServer::Stop() {
    // Moving the pointer out marks the server as stopped, so a repeated Stop, or the destructor
    // after one, does nothing.
    if (const std::unique_ptr<Http::Server> server = std::move(m_pImpl->server)) {
        server->Stop();
        // Locked only after the server has stopped, so that a request still in HandleRequest can
        // get the mutex and finish.
        const std::lock_guard lock(m_pImpl->handler->mutex);
        m_pImpl->handler->stalled.clear();
        m_pImpl->handler->held.clear();
    }
}

std::string GameServer::GetUri() const {
    return "https://" + m_pImpl->host + ":" + std::to_string(m_pImpl->port);
}

std::string GameServer::GetSiteSettings() const {
    return "arcauth.server = " + GetUri() + "\n";
}

void GameServer::AddFault(Fault fault) {
    const std::lock_guard lock(m_pImpl->handler->mutex);
    m_pImpl->handler->faults.push_back(std::move(fault));
}

void GameServer::ClearFaults() {
    const std::lock_guard lock(m_pImpl->handler->mutex);
    m_pImpl->handler->faults.clear();
    // Parked completions are destroyed without being run, so held requests go unanswered here,
    // unlike in ReleaseHeld.
    m_pImpl->handler->stalled.clear();
    m_pImpl->handler->held.clear();
}

void GameServer::ReleaseHeld() {
    Handler& handler = *m_pImpl->handler;
    std::vector<Handler::Held> held;
    {
        const std::lock_guard lock(handler.mutex);
        // Removed under the same lock that empties the list, so no request can be newly held
        // between the two and left behind.
        std::erase_if(handler.faults, [](const Fault& fault) { return fault.kind == Fault::Kind::Hold; });
        held.swap(handler.held);
        for (const Handler::Held& waiting : held) {
            handler.Answer(waiting);
        }
    }
    // Run after the lock is gone, so that whatever a completion sets off does not find the mutex
    // taken by this thread.
    for (const Handler::Held& waiting : held) {
        waiting.completion();
    }
}

std::vector<Http::Request> GameServer::GetReceived(const std::string& pathPrefix) const {
    const std::lock_guard lock(m_pImpl->handler->mutex);
    std::vector<Http::Request> requests;
    // Copies, so the caller can read the result while the server goes on recording.
    std::ranges::copy_if(m_pImpl->handler->received, std::back_inserter(requests),
                         [&](const Http::Request& request) { return request.uri.starts_with(pathPrefix); });
    return requests;
}

void GameServer::Publish(const google::protobuf::Message& announcement) {
    // The world is shared with the request threads, so an announcement goes in between two
    // requests, not during one.
    const std::lock_guard lock(m_pImpl->handler->mutex);
    m_pImpl->handler->GetWorld().Publish(announcement);
}

}  // namespace rig
