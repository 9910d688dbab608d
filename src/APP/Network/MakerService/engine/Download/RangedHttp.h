// The texts of a ranged GET to the maker's file server, which wants its headers spelt just so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kovra {

struct HttpHost {
    std::string name;
    std::uint16_t port = 0;
};

/// Nothing unless the URL is plain "http" and fit to stand in a request line.
std::optional<HttpHost> HttpParseHost(std::string_view url, std::uint16_t defaultPort);

/// Both ends are included. A last byte of 0 leaves the range open.
std::string HttpMakeRangeRequest(std::string_view url, std::string_view authorization, std::uint64_t firstByte,
                                 std::uint64_t lastByte, bool keepAlive);

struct HttpResHeader {
    static constexpr std::int64_t kNoLength = -1;

    int status = 0;                  ///< 0 until the header is whole, and when it is none.
    std::int64_t contentLength = 0;  ///< Only with status 200 or 206, and then kNoLength for a missing one or for 0.
};

/// For the reply as far as it has come.
HttpResHeader HttpParseResHeader(std::string_view text);

}  // namespace kovra
