// What the headers of one request and its response say about caching, for a shared cache (RFC 2616, section 13).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "APP/Network/Http/Date.h"
#include "APP/Network/Http/Headers.h"

namespace Sys::Net {

class Validator {
public:
    using Duration = std::chrono::microseconds;

    struct RequestFields {
        Http::DateTime time;  ///< When it was sent.
        bool noCache = false;
        bool noStore = false;
        bool noTransform = false;
        bool onlyIfCached = false;
        std::optional<Duration> maxAge;
        std::optional<Duration> maxStale;
        std::optional<Duration> minFresh;
        std::optional<Http::DateTime> ifModifiedSince;
    };

    struct ResponseFields {
        Http::DateTime time;  ///< When it was received.
        bool isPublic = false;
        bool isPrivate = false;
        bool noCache = false;
        bool noStore = false;
        bool noTransform = false;
        bool mustRevalidate = false;
        bool proxyRevalidate = false;
        std::optional<Duration> maxAge;  ///< No more than the request's.
        std::optional<Duration> sharedMaxAge;
        std::optional<Duration> postCheck;
        std::optional<Duration> preCheck;
        Duration age{};
        std::optional<Http::DateTime> date;
        std::optional<Http::DateTime> expires;
        std::optional<Http::DateTime> lastModified;
        std::string entityTag;
        Duration correctedInitialAge{};
    };

    /// Forgets everything else. Throws std::range_error for a number that does not fit 32 bits.
    void ParseRequest(Http::DateTime requestTime, const Http::HeaderList& headers);

    /// After ParseRequest. False, with a log line, when a number cannot be read.
    bool ParseResponse(Http::DateTime responseTime, const Http::HeaderList& headers);

    const RequestFields& GetRequest() const { return m_request; }
    const ResponseFields& GetResponse() const { return m_response; }
    bool IsNoStore() const { return m_request.noStore || m_response.noStore; }

    /// Whether the response may answer the request without the server being asked. Never once it is a day old.
    bool IsFresh(Http::DateTime now) const;

    /// Whether the requester has this version already.
    bool IsNotModified() const;

    Duration GetCurrentAge(Http::DateTime now) const;

private:
    void ReadResponseHeader(const Http::Header& header);
    std::optional<Duration> GetLifetime() const;

    RequestFields m_request;
    ResponseFields m_response;
};

}  // namespace Sys::Net
