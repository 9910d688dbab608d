// One request on its way from a cabinet to the game server, and its answer on the way back.
#pragma once

#include <optional>
#include <sstream>
#include <vector>

#include "APP/Network/Relay/RequestHandler.h"

namespace Sys::Net {

/// The first User-Agent header that names a cabinet, or null.
const Http::Header* FindCabinetAgent(const Http::HeaderList& headers);

/// The board serial that the cabinet which sent these headers states, or nothing.
std::string RequesterSerial(const Http::HeaderList& headers);

/// Every board serial that follows a cabinet's product token in any User-Agent header, in whatever form: what the
/// game server may read as the sender.
std::vector<std::string> StatedSerials(const Http::HeaderList& headers);

class RequestHandler::Handler {
public:
    /// Copies the request. Without a completion, nobody waits for the answer and `reply` is not kept.
    /// Throws std::bad_optional_access for a client without an IPv4 address.
    Handler(const Http::Request& request, std::string target, const std::string& relaySerial, Http::Reply& reply,
            Completion completion);

    const std::string& GetMethod() const { return m_method; }
    const std::string& GetTarget() const { return m_target; }
    const Http::HeaderList& GetHeaders() const { return m_headers; }
    std::string_view GetBody() const { return m_body.view(); }
    bool IsPostOf(std::string_view methodName) const;

    /// `onResult` must keep this object alive.
    void Send(Http::Client& client, Http::Client::Completion onResult, int timeoutSeconds);

    /// Uses up one of `maxCount` tries; false when none is left.
    bool TakeRetry(int maxCount);

    void Stamp(const common::Clock& clock) { m_stamp = clock.Now(); }
    common::Clock::Duration Age(const common::Clock& clock) const;  ///< Zero before the first Stamp.

    /// Makes the cabinet's reply of the final result, offers that to the cache, and sends it. True when it was a 304
    /// for something that the cache does not have, which is then worth fetching whole.
    bool Complete(int32_t result, Cache& cache);

    void RemoveConditions();
    Http::Reply GetUpstreamReply(int32_t status) const;
    std::string GetUpstreamBody() const { return m_upstreamBody.str(); }

private:
    /// The server's records, which live only as long as the completion does.
    struct Requester {
        const Http::Request& request;
        Http::Reply& reply;
        Completion completion;
    };

    void AddForwardingHeaders(const Http::Request& request);
    void ResetReply();

    /// The cache's lookup leaves its stale copy in the reply.
    bool HasStaleCopy() const { return m_requester->reply.status == Http::kOk; }
    bool MustRevalidate() const;
    void AnswerFailure(int32_t result);
    void AnswerRevalidated();

    std::optional<Requester> m_requester;  ///< Until it has been answered.
    std::optional<common::Clock::TimePoint> m_stamp;
    const std::string m_method;
    const std::string m_target;
    const URI m_uri;
    Http::HeaderList m_headers;
    std::istringstream m_body;
    Http::HeaderList m_upstreamHeaders;
    std::ostringstream m_upstreamBody;
    int m_niRetryCount = 0;
};

/// Whether the game server took the result that it answered so: a refusal still comes as 200, with the error inside.
bool IsAccepted(int32_t result, const RequestHandler::Handler& handler);

}  // namespace Sys::Net
