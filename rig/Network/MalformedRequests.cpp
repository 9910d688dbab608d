#include "rig/Network/MalformedRequests.h"

#include <cstdio>

namespace rig {
namespace {

constexpr int kBadRequest = 400;
constexpr int kLengthRequired = 411;
constexpr int kTooLarge = 413;
constexpr int kRepeats = 2000;  ///< Of a header or a fold: more than a head may hold.

}  // namespace

std::vector<MalformedRequest> MalformedRequests(std::size_t contentBytes) {
    const std::string post = "POST / HTTP/1.1\r\n";
    const std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
    std::string manyHeaders;
    std::string manyFolds;
    for (int i = 0; i < kRepeats; ++i) {
        manyHeaders += "Name: value\r\n";
        manyFolds += " abc\r\n";
    }
    const std::string tooLong = std::to_string(contentBytes + 1);
    char chunkSize[32];
    std::snprintf(chunkSize, sizeof chunkSize, "%zx", contentBytes);
    return {
        {"\x01\x02 nonsense\r\n\r\n", kBadRequest},
        {"GET /a b HTTP/1.1\r\n\r\n", kBadRequest},
        {"GET / HTTP/1.1\r\nX: a\rb\r\n\r\n", kBadRequest},
        {"GET /" + std::string(20'000, 'a'), kBadRequest},
        {"GET / HTTP/1.1\r\n" + manyHeaders + "\r\n", kBadRequest},
        {"GET / HTTP/1.1\r\nX: a\r\n" + manyFolds + "\r\n", kBadRequest},
        {post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", kBadRequest},
        {post + "Content-Length: -1\r\n\r\n", kBadRequest},
        {post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", kBadRequest},
        {post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", kBadRequest},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\nGET /smuggled HTTP/1.1\r\n\r\n", kBadRequest},
        {chunked + "1;" + std::string(40'000, 'x'), kBadRequest},
        {chunked + "-1\r\n", kBadRequest},
        {chunked + "-1\r\n\r\n", kBadRequest},
        {chunked + "zz\r\n", kBadRequest},
        {chunked + "1\r\nx\r\n-2\r\nxx\r\n0\r\n\r\n", kBadRequest},
        {chunked + "1x\r\nx\r\n0\r\n\r\n", kBadRequest},
        {"OPTIONS * HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: TLS/1.0\r\n\r\nGET /injected HTTP/1.1\r\n\r\n",
         kBadRequest, true},
        {post + "\r\n", kLengthRequired},
        {post + "Content-Length: " + tooLong + "\r\n\r\n", kTooLarge},
        {chunked + "ffffffffffffffff\r\n", kTooLarge},
        {chunked + chunkSize + "\r\n" + std::string(contentBytes, 'x') + "\r\n1\r\nx\r\n0\r\n\r\n", kTooLarge},
    };
}

}  // namespace rig
