// The answer to a request, and the ready-made ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "APP/Network/Http/Headers.h"

namespace Sys::Http {

/// The statuses that the program sends or looks for. A reply may carry any other number too.
enum StatusCode : int32_t {
    kContinue = 100,
    kSwitchingProtocols = 101,
    kOk = 200,
    kCreated = 201,
    kAccepted = 202,
    kNonAuthoritative = 203,
    kNoContent = 204,
    kMultipleChoices = 300,
    kMovedPermanently = 301,
    kFound = 302,
    kNotModified = 304,
    kTemporaryRedirect = 307,
    kBadRequest = 400,
    kForbidden = 403,
    kNotFound = 404,
    kMethodNotAllowed = 405,
    kNotAcceptable = 406,
    kConflict = 409,
    kGone = 410,
    kLengthRequired = 411,
    kRequestEntityTooLarge = 413,
    kUpgradeRequired = 426,
    kInternalServerError = 500,
    kNotImplemented = 501,
    kBadGateway = 502,
    kServiceUnavailable = 503,
    kGatewayTimeout = 504,
};

/// The server frames the content itself, whatever the headers say of its length or transfer coding.
struct Reply {
    int32_t status = 0;
    HeaderList headers;
    std::string content;
    std::string contentType;  ///< Sent unless the headers name one.

    void Clear() { *this = {}; }
};

/// "Not Found" for 404; "Unknown" for a number without a phrase.
std::string_view ReasonPhrase(int32_t status);

/// A reply without headers whose content is a small HTML page naming the status. That of 200 is empty; 100, 101 and 304
/// have neither content nor content type.
Reply StockReply(int32_t status);

/// Stamps the reply's "Date" header with the current time.
void FinishReply(Reply& reply);

}  // namespace Sys::Http
