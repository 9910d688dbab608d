/*
 * Decides for each cabinet request whether the relay answers it itself, serves it from the cache,
 * or forwards it to the game server. HandleRequest calls Route, which checks the path and the
 * connection and hands over to RouteMethod or RouteResource. A forwarded request lives in a
 * Handler, whose results come back to OnForwarded; there it is sent again, or stocked, entered in
 * the standings and answered. m_mutex guards the clients, the server settings, the stock and the
 * standings, and is released before results are reported or completed. SetGameServer has to come
 * before anything can be forwarded.
 */
#include "APP/Network/Relay/RequestHandler.h"

#include <boost/asio/io_context.hpp>

#include "APP/Network/Error/ServerCategory.h"
#include "APP/Network/Relay/Handler.h"
#include "APP/Network/Relay/LogName.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "APP/System/Version/VersionInfo.h"
#include "platform/Site/SiteSettings.h"

namespace Sys::Net {
namespace {

/// Why the server failed a request at its last try: it gave no answer, or a 500 to a request sent again. None when it
/// answered otherwise, and none either for what says nothing of the server: a request that could not be made, a
/// damaged reply or a handshake that failed.
boost::system::error_code ServerFailure(int32_t result) {
    using Server::Error::ServerError;
    switch (result) {
    case Http::kTimedOut:
        return ServerError::TimedOut;
    case Http::kHostNotFound:
        return ServerError::HostNotFound;
    case Http::kConnectionFailed:
        return ServerError::Refused;
    case Http::kInternalServerError:
        return Error::ProtocolError::InternalServer;
    default:
        return {};
    }
}

constexpr char kCertificateChainFile[] = "data/Network/certs/terminal-cert_k529.pem";
constexpr char kPrivateKeyFile[] = "data/Network/private/terminal-key_k529.pem";
/// The shop's own authority: it has issued every cabinet its certificate, named by its board serial.
constexpr char kShopAuthorityFile[] = "data/Network/certs/k529-ca-cert.pem";

constexpr int kProxiedTimeoutSeconds = 10;
constexpr int kRetryOnceLimit = 1;
constexpr int kDistantLoadUserFactor = 3;

}  // namespace

// The three clients differ only in the reply timeout, which uploads have to themselves.
RequestHandler::Clients::Clients(boost::asio::io_context& ioService, const std::string& proxy,
                                 const std::string& caFile, int replyTimeout, int uploadReplyTimeout,
                                 bool addsErrorMessage)
    : method(ioService, proxy, caFile, replyTimeout, 0, 0, addsErrorMessage),
      resource(ioService, proxy, caFile, replyTimeout, 0, 0, addsErrorMessage),
      upload(ioService, proxy, caFile, uploadReplyTimeout, 0, 0, addsErrorMessage) {}

RequestHandler::RequestHandler(boost::asio::io_context& ioService, const std::string& boardSerial,
                               const RelaySettings& settings)
    : m_ioService(ioService),
      m_boardSerial(boardSerial),
      m_settings(settings),
      m_cache(*settings.clock),
      m_flushTimer(ioService),
      m_crowns(boardSerial, *settings.clock) {}

void RequestHandler::SetupTls(Http::TlsContext& context) {
    Http::UseCertificate(context, kCertificateChainFile, kPrivateKeyFile, GetKeyPassword());
    // The name in the certificate demanded here is what IsOwnSerial compares a cabinet's stated
    // serial with.
    Http::RequireClientCertificate(context, kShopAuthorityFile);
}

std::string RequestHandler::GetKeyPassword() const {
    return platform::SiteSetting("relay.key_pass_phrase");
}

void RequestHandler::SetProxy(const std::string& proxy) {
    const std::scoped_lock lock(m_mutex);
    m_proxy = proxy;
    // Replaces all three clients and gives them ten-second reply timeouts, while keeping the
    // authority file set last. A later SetGameServer builds them anew with its own timeouts and
    // this proxy.
    m_clients.emplace(m_ioService, m_proxy, m_caFile, kProxiedTimeoutSeconds, kProxiedTimeoutSeconds, false);
}

void RequestHandler::SetGameServer(const Arcauth::GameServer& server, const std::string& caFile) {
    Printf(
        kLogInfo,
        " %s: game_server_uri=%s, reply_timeout=%d, server_timeout=%d, upload_reply_timeout=%d, max_retry_count=%d\n",
        kRelayLogName, server.uri.c_str(), server.replyTimeout, server.serverTimeout, server.uploadReplyTimeout,
        server.maxRetryCount);
    const bool isLocal = URI(server.uri).GetHost() == "localhost";

    const std::scoped_lock lock(m_mutex);
    if (isLocal) {
        CancelClients();
    }
    // The address and the clients change under one lock, so whoever finds m_gameServer.uri filled
    // while holding m_mutex may also dereference m_clients.
    m_gameServer = server;
    m_caFile = caFile;
    m_clients.emplace(m_ioService, m_proxy, m_caFile, server.replyTimeout, server.uploadReplyTimeout, true);
    Printf(kLogInfo, " %s: changed usr agents\n", kRelayLogName);
}

void RequestHandler::Resume() {
    const std::scoped_lock lock(m_mutex);
    // A second call without a Stop in between must not start another flush of the stock.
    if (!m_bRunning) {
        m_bRunning = true;
        FlushNext();
    }
}

void RequestHandler::Stop() {
    const std::scoped_lock lock(m_mutex);
    // Has to be cleared before the cancelling below: the cancelled sends end in OnForwarded, which
    // reads this flag so as neither to retry them after a time-out nor to report them as a failure
    // of the server.
    m_bRunning = false;
    m_flushTimer.cancel();
    CancelClients();
}

// Needs m_mutex held by the caller. There are no clients before the first SetProxy or
// SetGameServer.
void RequestHandler::CancelClients() {
    if (m_clients) {
        m_clients->method.Cancel();
        m_clients->resource.Cancel();
        m_clients->upload.Cancel();
    }
}

// The stock is not emptied, so uploads that wait there are still due to go out.
void RequestHandler::ResetData() {
    const std::scoped_lock lock(m_mutex);
    m_crowns.init_crown();
    m_rankings.InitRankings();
    m_cache.Clear();
}

// The routing says who owns the completion. For Answered and Cached it is called here, once; for
// Forwarded it has passed to the Handler, and the reply must not be touched here any more, since
// the answer may come on its own at any time.
void RequestHandler::HandleRequest(const Http::Request& request, Http::Reply& reply, Completion completion) {
    const Call call{request, reply, completion};
    Routing routing;
    try {
        // Besides malformed addresses this catches what the Handler's constructor throws, such as
        // std::bad_optional_access for a client without an IPv4 address. The cabinet then gets a
        // 400 instead of no answer.
        routing = Route(call);
    } catch (const std::exception&) {
        routing = Answer(call, Http::kBadRequest);
    }

    if (routing == Routing::Answered) {
        Http::FinishReply(reply);
        // Reaches every plain-text answer but a 400: the 426 from Route, and also a 404 or the
        // answer to OPTIONS.
        if (!request.isSecure && reply.status != Http::kBadRequest) {
            Http::Headers::Set(reply.headers, "Upgrade", "TLS/1.0, HTTP/1.1");
        }
    }
    if (routing != Routing::Forwarded) {
        completion();
    }
}

RequestHandler::Routing RequestHandler::Answer(const Call& call, int32_t status) {
    call.reply = Http::StockReply(status);
    return Routing::Answered;
}

RequestHandler::Routing RequestHandler::Route(const Call& call) {
    const URI uri(call.request.uri);
    const URI::Component path = uri.GetPath();
    if (!path || path->find("..") != std::string::npos) {
        return Answer(call, Http::kBadRequest);
    }
    if (call.request.method == "OPTIONS") {
        call.reply = Http::StockReply(Http::kOk);
        Http::Headers::Set(call.reply.headers, "Allow", "CONNECT, DELETE, GET, HEAD, OPTIONS, POST, PUT");
        return Routing::Answered;
    }

    const std::size_t slash = path->rfind('/');
    if (slash == std::string::npos) {
        return Answer(call, Http::kBadRequest);
    }
    const std::string directory = path->substr(0, slash);
    // "/method/load_user" splits into "/method" and "load_user". "/method/a/b" gives the directory
    // "/method/a", and "/method" alone an empty one; both end in 404.
    const std::string name = path->substr(slash + 1);
    if (directory != "/method" && directory != "/resource") {
        return Answer(call, Http::kNotFound);
    }
    // The raw path is what goes upstream. With escapes it could name another host, or hide an upload from the stock.
    if (uri.GetRawPath() != path) {
        return Answer(call, Http::kBadRequest);
    }
    // Tested after the path, so an unknown path gets 404 on a plain connection too, and only a
    // known directory asks for the upgrade.
    if (!call.request.isSecure) {
        return Answer(call, Http::kUpgradeRequired);
    }
    return directory == "/method" ? RouteMethod(call, uri, name) : RouteResource(call, uri, name);
}

/// Crowns, locks, results and whatever goes upstream go by the serial that a cabinet states, so it must be its own,
/// wherever in the User-Agent it stands. What the relay serves from its cache or its standings is the same for every
/// cabinet, and is not held up by this.
bool RequestHandler::IsOwnSerial(const Http::Request& request) {
    // One foreign serial among several is enough to refuse. A request that states none passes,
    // which is why ServeLockCrown asks for a serial itself.
    for (const std::string& serial : StatedSerials(request.headers)) {
        if (serial != request.clientName) {
            Printf(kLogWarning, " %s: serial %s is not the certificate's, uri=%s\n", kRelayLogName, serial.c_str(),
                   request.uri.c_str());
            return false;
        }
    }
    return true;
}

RequestHandler::Routing RequestHandler::RouteMethod(const Call& call, const URI& uri, const std::string& name) {
    Printf(kLogInfo, " %s: method_name=%s\n", kRelayLogName, name.c_str());
    if (!IsOwnSerial(call.request)) {
        return Answer(call, Http::kForbidden);
    }
    // Answered before the lock below, because ServeLockCrown takes m_mutex itself, and before the
    // test for a game server, because crowns can be locked without one.
    if (name == "lock_crown") {
        ServeLockCrown(call.request, call.reply);
        return Routing::Answered;
    }

    const std::scoped_lock lock(m_mutex);
    if (m_gameServer.uri.empty()) {
        return Answer(call, Http::kForbidden);
    }
    const std::string target = UpstreamTarget(uri);
    Printf(kLogInfo, " %s: method_uri=%s\n", kRelayLogName, target.c_str());

    // The cabinet gets 202 as soon as the upload is in the stock, long before the server has seen
    // it. Hence the null completion: the server's answer has nobody waiting for it. If the stock
    // does not take the upload, the cabinet hears 503 and can try again.
    if (name == "register_ghost_trail") {
        if (!Append(std::make_shared<Handler>(call.request, target, m_boardSerial, call.reply, nullptr))) {
            return Answer(call, Http::kServiceUnavailable);
        }
        // Only an upload that found the stock empty sets off the sending; a later one queues
        // behind those already there.
        if (m_stock.size() == 1) {
            FlushNext();
        }
        return Answer(call, Http::kAccepted);
    }
    const auto handler = std::make_shared<Handler>(call.request, target, m_boardSerial, call.reply, call.completion);
    Forward(m_clients->method, handler, MethodTimeout(*uri.GetRawPath()));
    return Routing::Forwarded;
}

RequestHandler::Routing RequestHandler::RouteResource(const Call& call, const URI& uri, const std::string& name) {
    Printf(kLogInfo, " %s: resource_name=%s\n", kRelayLogName, name.c_str());
    if (name == "crown_list") {
        ServeCrownList(call.reply);
        return Routing::Answered;
    }
    if (name == "ranking") {
        ServeRanking(call.reply);
        return Routing::Answered;
    }

    const std::scoped_lock lock(m_mutex);
    if (m_gameServer.uri.empty()) {
        return Answer(call, Http::kForbidden);
    }
    const std::string target = UpstreamTarget(uri);
    const bool isHead = call.request.method == "HEAD";
    // A lookup that fails may still leave a stale copy in call.reply, which the Handler made below
    // recognises by its 200 status. Nothing in between may reset the reply if the request is to be
    // forwarded.
    if ((isHead || call.request.method == "GET") && m_cache.Lookup(target, call.request.headers, call.reply)) {
        Printf(kLogInfo, " %s: used cache entity, resource_uri=%s\n", kRelayLogName, target.c_str());
        // The cache fills in the whole entity, but an answer to HEAD must not have a body.
        if (isHead) {
            call.reply.content.clear();
        }
        // Unlike Answered, this keeps HandleRequest from running FinishReply over what the cache
        // has filled in.
        return Routing::Cached;
    }
    Printf(kLogInfo, " %s: resource_uri=%s\n", kRelayLogName, target.c_str());
    if (!IsOwnSerial(call.request)) {
        return Answer(call, Http::kForbidden);
    }
    const auto handler = std::make_shared<Handler>(call.request, target, m_boardSerial, call.reply, call.completion);
    Forward(m_clients->resource, handler, m_gameServer.serverTimeout);
    return Routing::Forwarded;
}

// The result is also the key under which the cache looks up and stores. The path can be
// dereferenced because Route has found it present and equal to the raw one. The path "/resource/x"
// with the query "a=1" becomes the server's address followed by "/resource/x?a=1".
std::string RequestHandler::UpstreamTarget(const URI& uri) const {
    const URI::Component& query = uri.GetRawQuery();
    return m_gameServer.uri + *uri.GetRawPath() + (query ? "?" + *query : "");
}

// With a serverTimeout of 20, load_user gets 20 * 3 = 60 seconds in the REGION_EXPORT2 region, and
// 20 elsewhere; other methods get 20 everywhere.
int RequestHandler::MethodTimeout(std::string_view target) const {
    const bool isDistant = VersionInfo::GetInstance().GetRegionCode() == VersionInfo::REGION_EXPORT2;
    return m_gameServer.serverTimeout * (isDistant && target.ends_with("/load_user") ? kDistantLoadUserFactor : 1);
}

void RequestHandler::Forward(Http::Client& client, const HandlerPtr& handler, int timeoutSeconds) {
    // The callback owns both this object and the handler, so neither can go away while the send is
    // under way. Handler::Send demands that of its caller.
    const auto onResult = [self = shared_from_this(), handler](int32_t result) { self->OnForwarded(result, handler); };
    handler->Send(client, onResult, timeoutSeconds);
}

void RequestHandler::OnForwarded(int32_t result, const HandlerPtr& handler) {
    // Every try renews the stamp, so Age counts from the latest result and not from the first.
    handler->Stamp(*m_settings.clock);
    bool wasCancelled = false;
    bool isStocked = false;
    {
        const std::scoped_lock lock(m_mutex);
        if (ShouldResend(result, handler)) {
            if (handler->GetMethod() == "POST") {
                Forward(m_clients->method, handler, MethodTimeout(handler->GetTarget()));
            } else {
                Forward(m_clients->resource, handler, m_gameServer.serverTimeout);
            }
            // The cabinet stays unanswered for now; the result of the new try comes back to this
            // method.
            return;
        }
        wasCancelled = !m_bRunning;
        // ShouldResend puts a stocked handler at the back, and the lock has been held since, so a
        // look at the last entry tells whether it was this one.
        isStocked = !m_stock.empty() && m_stock.back() == handler;
    }
    // The shop learns at once that its server is away, and not only at the next check of its own.
    const boost::system::error_code failure = ServerFailure(result);
    const bool isAnswer = result > 0;  // An HTTP status: the server, or a proxy before it, has answered.
    if ((failure || isAnswer) && !wasCancelled && m_settings.onServerResult) {
        m_settings.onServerResult(failure);
    }
    // Runs without m_mutex, which hookResponse and Recache take themselves. It comes before
    // Complete, so that a cabinet that has its answer already finds its result in the standings.
    hookResponse(result, *handler, isStocked);
    if (handler->Complete(result, m_cache)) {
        Recache(handler);
    }
}

/// Also stocks an upload that has failed for good, and flushes the stock when the server has answered.
bool RequestHandler::ShouldResend(int32_t result, const HandlerPtr& handler) {
    switch (result) {
    case Http::kInternalServerError:
    case Http::kConnectionFailed:
        // The streak belongs to the relay, not to one request. The first 500 or failed connection
        // raises it from 0 to 1 and is sent again; the next one, from whichever request, finds 1 <
        // 1 false and goes to the stock. Only a result handled by the default case sets it back to
        // 0, time-outs do not.
        if (m_niFailureStreak < kRetryOnceLimit) {
            ++m_niFailureStreak;
            return true;
        }
        break;
    case Http::kTimedOut:
    case Http::kHostNotFound:
        // What Stop has cancelled must not go out again.
        if (m_bRunning && handler->TakeRetry(m_gameServer.maxRetryCount)) {
            return true;
        }
        break;
    default:
        m_niFailureStreak = 0;
        // Cancelling an asio timer makes its waiting handler run at once with an error, so the
        // stock need not sit out the rest of the flush delay.
        m_flushTimer.cancel();
        return false;
    }
    Stock(handler);
    return false;
}

void RequestHandler::Recache(const HandlerPtr& handler) {
    // With its conditions left in, the request would only earn another 304 without a body, and
    // there would be nothing to store.
    handler->RemoveConditions();
    // Goes to OnRecached and not to OnForwarded: the cabinet already has its answer, so this
    // result is neither retried, stocked nor ranked, and a failure only costs the cache an entry.
    const auto onResult = [self = shared_from_this(), handler](int32_t result) { self->OnRecached(result, handler); };
    const std::scoped_lock lock(m_mutex);
    handler->Send(m_clients->resource, onResult, m_gameServer.serverTimeout);
}

void RequestHandler::OnRecached(int32_t result, const HandlerPtr& handler) {
    const std::string& target = handler->GetTarget();
    // Covers the client's own failures too, which are not HTTP statuses and lie below them.
    // Anything from 200 up is offered to the cache, whose Store says whether it was kept.
    if (result < Http::kOk) {
        Printf(kLogWarning, " %s: recached failed, resource_uri=%s\n", kRelayLogName, target.c_str());
        return;
    }
    Http::Reply reply = handler->GetUpstreamReply(result);
    if (m_cache.Store(target, handler->GetHeaders(), reply)) {
        Printf(kLogInfo, " %s: recached entity, resource_uri=%s\n", kRelayLogName, target.c_str());
    }
}

}  // namespace Sys::Net
