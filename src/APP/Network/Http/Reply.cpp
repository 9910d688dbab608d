#include "APP/Network/Http/Reply.h"

#include <boost/beast/http/status.hpp>

#include "APP/Network/Http/Date.h"

namespace Sys::Http {

std::string_view ReasonPhrase(int32_t status) {
    namespace http = boost::beast::http;
    const http::status known = http::int_to_status(static_cast<unsigned>(status));
    if (known == http::status::unknown) {
        return "Unknown";
    }
    const auto phrase = http::obsolete_reason(known);
    return {phrase.data(), phrase.size()};
}

Reply StockReply(int32_t status) {
    Reply reply{.status = status};
    if (status == kContinue || status == kSwitchingProtocols || status == kNotModified) {
        return reply;
    }
    reply.contentType = "text/html";
    if (status != kOk) {
        const std::string title = std::to_string(status) + " " + std::string(ReasonPhrase(status));
        reply.content = "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1></body></html>\n";
    }
    return reply;
}

void FinishReply(Reply& reply) {
    const auto now = std::chrono::floor<DateTime::duration>(std::chrono::system_clock::now());
    Headers::Replace(reply.headers, "Date", FormatDate(now));
}

}  // namespace Sys::Http
