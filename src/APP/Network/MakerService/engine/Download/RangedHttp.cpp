#include "APP/Network/MakerService/engine/Download/RangedHttp.h"

#include <strings.h>

#include <algorithm>
#include <charconv>

#include "APP/Network/MakerService/engine/Base/Format.h"

namespace kovra {
namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLengthField = "Content-Length:";
constexpr std::string_view kDigits = "0123456789";
constexpr std::size_t kMaxUrl = 255;
constexpr int kStatusOk = 200;
constexpr int kStatusPartial = 206;

/// As far as the text is one; nothing when it starts with no digit or is too large.
template <typename Number>
std::optional<Number> ReadNumber(std::string_view text) {
    Number number{};
    const bool isRead = text.find_first_of(kDigits) == 0 &&
                        std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc();
    return isRead ? std::optional(number) : std::nullopt;
}

std::string_view From(std::string_view text, std::size_t position) {
    return text.substr(std::min(position, text.size()));
}

std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find(kLineEnd));
    text = From(text, line.size() + kLineEnd.size());
    return line;
}

}  // namespace

std::optional<HttpHost> HttpParseHost(std::string_view url, std::uint16_t defaultPort) {
    const auto isBlankOrControl = [](unsigned char character) { return character <= ' '; };
    if (url.size() < kScheme.size() || url.size() > kMaxUrl ||
        strncasecmp(url.data(), kScheme.data(), kScheme.size()) != 0 || std::ranges::any_of(url, isBlankOrControl)) {
        return std::nullopt;
    }
    url.remove_prefix(kScheme.size());
    const std::string_view name = url.substr(0, url.find_first_of(":/"));
    url.remove_prefix(name.size());
    const std::optional port = url.starts_with(':') ? ReadNumber<std::uint16_t>(url.substr(1)) : defaultPort;
    return !name.empty() && port ? std::optional(HttpHost{std::string(name), *port}) : std::nullopt;
}

std::string HttpMakeRangeRequest(std::string_view url, std::string_view authorization, std::uint64_t firstByte,
                                 std::uint64_t lastByte, bool keepAlive) {
    std::string request = "GET ";
    request.append(url).append(" HTTP/1.1\r\n");
    request.append("Authorization:Basic ").append(authorization).append(kLineEnd);
    request.append("Host: localhost\r\n");
    if (firstByte != 0 || lastByte != 0) {
        using Unsigned = unsigned long long;
        request.append(Format("Range:bytes=%llu-", Unsigned{firstByte}));
        request.append(lastByte != 0 ? Format("%llu\r\n", Unsigned{lastByte}) : " \r\n");
    }
    if (keepAlive) {
        request.append("Connection: Keep-Alive\r\n");
    }
    return request.append(kLineEnd);
}

HttpResHeader HttpParseResHeader(std::string_view text) {
    if (text.find("\r\n\r\n") == std::string_view::npos ||
        !(text.starts_with("HTTP/1.0") || text.starts_with("HTTP/1.1"))) {
        return {};
    }
    const std::string_view afterVersion = TakeLine(text).substr(std::string_view("HTTP/1.1").size());
    const int status = ReadNumber<int>(From(afterVersion, afterVersion.find_first_not_of(" \t"))).value_or(0);
    if (status != kStatusOk && status != kStatusPartial) {
        return {.status = status};
    }
    std::int64_t length = 0;
    for (std::string_view line = TakeLine(text); !line.empty(); line = TakeLine(text)) {
        if (line.starts_with(kLengthField)) {
            const auto value = ReadNumber<std::int64_t>(From(line, line.find_first_of(kDigits)));
            if (!value) {
                return {.status = status};
            }
            length = *value;
        }
    }
    return {status, length != 0 ? length : HttpResHeader::kNoLength};
}

}  // namespace kovra
