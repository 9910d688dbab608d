#include "APP/Network/Relay/Handler.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/regex.hpp>

#include "APP/Network/Http/Detail/Ascii.h"
#include "APP/Network/Relay/LogName.h"

namespace Sys::Net {
namespace {

namespace Headers = Http::Headers;

constexpr std::string_view kConditionalHeaders[] = {"If-Match", "If-Modified-Since", "If-None-Match", "If-Range",
                                                    "If-Unmodified-Since"};

void Remove(Http::HeaderList& headers, std::string_view name) {
    std::erase_if(headers, [&](const Http::Header& h) { return Http::Detail::EqualsIgnoringCase(h.name, name); });
}

/// Whether the server could not be reached, as against answering nonsense.
bool IsServerAway(int32_t result) {
    return result == Http::kInternalServerError || result == Http::kConnectionFailed || result == Http::kTimedOut ||
           result == Http::kHostNotFound;
}

int32_t StatusOfFailure(int32_t result) {
    switch (result) {
    case Http::kNotRequested:
        return Http::kBadRequest;
    case Http::kMalformedReply:
    case Http::kHandshakeFailed:
        return Http::kBadGateway;
    case Http::kConnectionFailed:
        return Http::kInternalServerError;
    default:
        return Http::kGatewayTimeout;
    }
}

}  // namespace

const Http::Header* FindCabinetAgent(const Http::HeaderList& headers) {
    const auto agent = Headers::Find(headers, "User-Agent", "^K529 Client;.*$");
    return agent != headers.end() ? &*agent : nullptr;
}

std::string RequesterSerial(const Http::HeaderList& headers) {
    static const boost::regex kSerial(R"(\AK529 Client;\s*(\d+)(\z|;))");
    const Http::Header* agent = FindCabinetAgent(headers);
    boost::smatch match;
    return agent != nullptr && boost::regex_search(agent->value, match, kSerial) ? match.str(1) : std::string();
}

std::vector<std::string> StatedSerials(const Http::HeaderList& headers) {
    // Without regard to case, as a cabinet's agent is found.
    static const boost::regex kStatedSerial(R"(K529 Client;\s*(\d+))", boost::regex::perl | boost::regex::icase);
    std::vector<std::string> serials;
    for (const auto& [name, value] : headers) {
        if (!Http::Detail::EqualsIgnoringCase(name, "User-Agent")) {
            continue;
        }
        for (boost::sregex_iterator match(value.begin(), value.end(), kStatedSerial), end; match != end; ++match) {
            serials.push_back((*match)[1].str());
        }
    }
    return serials;
}

RequestHandler::Handler::Handler(const Http::Request& request, std::string target, const std::string& relaySerial,
                                 Http::Reply& reply, Completion completion)
    : m_method(request.method), m_target(std::move(target)), m_uri(m_target), m_body(request.content) {
    Http::RemoveHopByHopHeaders(request.headers, m_headers);
    Remove(m_headers, "Host");
    if (const Http::Header* agent = FindCabinetAgent(request.headers)) {
        Headers::Replace(m_headers, "User-Agent", agent->value + "; " + relaySerial);
    }

    const auto lastModified = Headers::Find(reply.headers, "Last-Modified");
    const bool isConditional = Headers::Find(request.headers, "If-Modified-Since") != request.headers.end();
    if (reply.status == Http::kOk && lastModified != reply.headers.end() && !isConditional) {
        Headers::Replace(m_headers, "If-Modified-Since", lastModified->value);
    }
    AddForwardingHeaders(request);

    if (completion) {
        m_requester.emplace(Requester{request, reply, std::move(completion)});
    }
}

void RequestHandler::Handler::AddForwardingHeaders(const Http::Request& request) {
    const std::string version = std::to_string(request.versionMajor) + "." + std::to_string(request.versionMinor);
    Headers::Set(m_headers, "Via", version + " terminal");
    Headers::Set(m_headers, "X-Forwarded-For", boost::asio::ip::address_v4(request.clientAddress.value()).to_string());
}

bool RequestHandler::Handler::IsPostOf(std::string_view methodName) const {
    return m_method == "POST" && !m_uri.GetRawQuery() && m_target.ends_with("/" + std::string(methodName));
}

void RequestHandler::Handler::Send(Http::Client& client, Http::Client::Completion onResult, int timeoutSeconds) {
    ResetReply();
    const bool hasBody = m_method == "POST" || !GetBody().empty();
    client.AsyncRequest(m_method, m_uri, m_headers, hasBody ? &m_body : nullptr, m_upstreamHeaders, m_upstreamBody,
                        std::move(onResult), timeoutSeconds);
}

void RequestHandler::Handler::ResetReply() {
    m_upstreamHeaders.clear();
    m_upstreamBody.str({});
}

bool RequestHandler::Handler::TakeRetry(int maxCount) {
    if (m_niRetryCount >= maxCount) {
        return false;
    }
    ++m_niRetryCount;
    return true;
}

common::Clock::Duration RequestHandler::Handler::Age(const common::Clock& clock) const {
    return m_stamp ? clock.Now() - *m_stamp : common::Clock::Duration::zero();
}

bool RequestHandler::Handler::Complete(int32_t result, Cache& cache) {
    if (!m_requester) {
        return false;
    }
    Http::Reply& reply = m_requester->reply;
    if (result == Http::kInternalServerError || result < Http::kContinue) {
        AnswerFailure(result);
    } else if (result == Http::kNotModified && HasStaleCopy()) {
        AnswerRevalidated();
    } else {
        reply = GetUpstreamReply(result);
    }

    const bool isGet = m_method == "GET";
    const bool isCached = isGet && cache.Store(m_target, m_requester->request.headers, reply);
    if (isCached) {
        Printf(kLogInfo, " %s: cached entity, resource_uri=%s\n", kRelayLogName, m_target.c_str());
    }
    const bool needsWholeCopy = isGet && !isCached && reply.status == Http::kNotModified;

    m_requester->completion();
    m_requester.reset();
    if (needsWholeCopy) {
        Printf(kLogInfo, " %s: recaching(for 304 Not Modified)... resource_uri=%s\n", kRelayLogName, m_target.c_str());
    }
    return needsWholeCopy;
}

bool RequestHandler::Handler::MustRevalidate() const {
    const Http::HeaderList& headers = m_requester->reply.headers;
    return Headers::HasToken(headers, "Cache-Control", "must-revalidate") ||
           Headers::HasToken(headers, "Cache-Control", "proxy-revalidate");
}

void RequestHandler::Handler::AnswerFailure(int32_t result) {
    Http::Reply& reply = m_requester->reply;
    const bool mayUseStaleCopy = HasStaleCopy() && !MustRevalidate();
    if (mayUseStaleCopy && IsServerAway(result)) {
        Printf(kLogWarning, " %s: used cache(revalidation failed) status_code=%d, resource_uri=%s\n", kRelayLogName,
               result, m_target.c_str());
        Remove(reply.headers, "Warning");
        Headers::Set(reply.headers, "Warning", R"(110 terminal "Response is stale")");
        Headers::Set(reply.headers, "Warning", R"(111 terminal "Revalidation failed")");
        return;
    }

    reply = Http::StockReply(StatusOfFailure(result));
    Http::FinishReply(reply);
    if (mayUseStaleCopy) {
        Printf(kLogError, " %s: revalidation failed, status_code=%d, resource_uri=%s\n", kRelayLogName, result,
               m_target.c_str());
    } else if (const auto message = Headers::Find(m_upstreamHeaders, "X-Error-Message");
               message != m_upstreamHeaders.end()) {
        Headers::Replace(reply.headers, message->name, message->value);
    }
}

void RequestHandler::Handler::AnswerRevalidated() {
    Printf(kLogInfo, " %s: used cache(for revalidation) resource_uri=%s\n", kRelayLogName, m_target.c_str());
    Http::HeaderList& headers = m_requester->reply.headers;
    Remove(headers, "Warning");
    for (const auto& [name, value] : GetUpstreamReply(Http::kNotModified).headers) {
        Headers::Replace(headers, name, value);
    }
}

void RequestHandler::Handler::RemoveConditions() {
    for (const std::string_view name : kConditionalHeaders) {
        Remove(m_headers, name);
    }
}

Http::Reply RequestHandler::Handler::GetUpstreamReply(int32_t status) const {
    Http::Reply reply{.status = status, .content = m_upstreamBody.str()};
    Http::RemoveHopByHopHeaders(m_upstreamHeaders, reply.headers);
    return reply;
}

}  // namespace Sys::Net
