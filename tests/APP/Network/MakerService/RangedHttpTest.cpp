#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "APP/Network/MakerService/engine/Download/RangedHttp.h"

namespace test {
namespace {

using namespace kovra;

TEST(RangedHttp, WritesTheRequestThatTheFileServerWants) {
    EXPECT_EQ(HttpMakeRangeRequest("http://files/a.chk", "dTpw", 0, 99, false),
              "GET http://files/a.chk HTTP/1.1\r\n"
              "Authorization:Basic dTpw\r\n"
              "Host: localhost\r\n"
              "Range:bytes=0-99\r\n"
              "\r\n");
    EXPECT_EQ(HttpMakeRangeRequest("http://h/i", "", 1000, 0, true),
              "GET http://h/i HTTP/1.1\r\nAuthorization:Basic \r\nHost: localhost\r\nRange:bytes=1000- \r\n"
              "Connection: Keep-Alive\r\n\r\n");
    EXPECT_EQ(HttpMakeRangeRequest("http://h/i", "x", 0, 0, false),
              "GET http://h/i HTTP/1.1\r\nAuthorization:Basic x\r\nHost: localhost\r\n\r\n");
}

TEST(RangedHttp, TakesOnlyPlainHttpUrls) {
    struct Case {
        const char* url;
        std::optional<HttpHost> host;
    };
    const Case cases[] = {
        {"http://files.example/a.img", HttpHost{"files.example", 80}},
        {"HTTP://files:8080/a.img", HttpHost{"files", 8080}},
        {"http://10.0.0.1:81", HttpHost{"10.0.0.1", 81}},
        {"https://files/a.img", std::nullopt},
        {"ftp://files/a.img", std::nullopt},
        {"files/a.img", std::nullopt},
        {"http:///a.img", std::nullopt},
        {"http://:80/a.img", std::nullopt},
        {"http://files:99999/a.img", std::nullopt},
        {"http://files/a b", std::nullopt},
        {"http://files/a\r\nX-Injected: 1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<HttpHost> host = HttpParseHost(c.url, 80);
        ASSERT_EQ(host.has_value(), c.host.has_value()) << c.url;
        if (host) {
            EXPECT_EQ(host->name, c.host->name) << c.url;
            EXPECT_EQ(host->port, c.host->port) << c.url;
        }
    }
    EXPECT_FALSE(HttpParseHost("http://files/" + std::string(300, 'a'), 80));
}

TEST(RangedHttp, JudgesReplyHeadersAsTheyArrive) {
    struct Case {
        const char* text;
        int status;
        std::int64_t length;
    };
    const Case cases[] = {
        {"HTTP/1.1 206 Partial Content\r\nContent-Length: 100\r\n\r\n", 206, 100},
        {"HTTP/1.0 200 OK\r\nContent-Length:5\r\nContent-Length: 7\r\n\r\n", 200, 7},
        {"HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\n", 200, HttpResHeader::kNoLength},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 200, HttpResHeader::kNoLength},
        {"HTTP/1.1 404 Not Found\r\n\r\n", 404, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", 0, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n", 200, 0},
        {"HTTP/2.0 200 OK\r\nContent-Length: 5\r\n\r\n", 0, 0},
        {"HTTP/1.1 abc\r\n\r\n", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const HttpResHeader header = HttpParseResHeader(c.text);
        EXPECT_EQ(header.status, c.status) << c.text;
        EXPECT_EQ(header.contentLength, c.length) << c.text;
    }
}

}  // namespace
}  // namespace test
