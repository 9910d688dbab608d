// The message parser under every way in which a stream can cut a message into pieces.
#include <gmock/gmock.h>

#include "APP/Network/Http/Detail/Parser.h"

namespace {

using Sys::Http::Detail::Parser;

// Well above the longest content below, three bytes, so the limit plays no part in the results.
constexpr size_t kMaxContentBytes = 100;

// Feeds each message, with the start of another behind it, to a fresh parser until it reports
// Done, then checks the content and what is left of the input.
TEST(HttpParser, TakesAMessageInPiecesOfAnySizeAndLeavesWhatFollows) {
    const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n";
    const struct {
        Parser::Expect expect;
        std::string message;
        std::string content;
    } cases[] = {
        {Parser::Expect::Response, "HTTP/1.1 200 OK\r\n" + chunked + "0\r\n\r\n", ""},
        {Parser::Expect::Response, "HTTP/1.1 200 OK\r\n" + chunked + "0\r\nX-Note: after\r\n\r\n", ""},
        {Parser::Expect::Response, "HTTP/1.1 200 OK\r\n" + chunked + "2;x=y\r\nhi\r\n1\r\n!\r\n0\r\n\r\n", "hi!"},
        {Parser::Expect::Request, "POST /m HTTP/1.1\r\n" + chunked + "1\r\nx\r\n0\r\nA: b\r\n\r\n", "x"},
        {Parser::Expect::Request, "POST /m HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", "abc"},
        {Parser::Expect::ResponseWithoutBody, "HTTP/1.1 200 OK\r\n" + chunked, ""},
    };
    const std::string next = "GET / HTTP/1.1\r\n";
    for (const auto& row : cases) {
        // Pieces of one byte cut inside each CRLF and chunk size; the last size hands over the
        // whole message at once.
        for (const size_t pieceSize : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, row.message.size()}) {
            SCOPED_TRACE(testing::Message() << row.message << " in pieces of " << pieceSize);
            const std::string stream = row.message + next;
            Parser parser(row.expect, kMaxContentBytes);
            std::string input;
            Parser::Result result = Parser::Result::NeedMore;
            for (size_t at = 0; at < stream.size() && result == Parser::Result::NeedMore; at += pieceSize) {
                // Parse takes what it has used off the front of `input`, so new bytes join only
                // the unused rest.
                input += stream.substr(at, pieceSize);
                result = parser.Parse(input);
            }
            ASSERT_EQ(result, Parser::Result::Done);
            EXPECT_EQ(parser.GetMessage().content, row.content);
            // The last piece may reach into `next`. The 47 bytes of the last case in pieces of 7
            // end after 49, which leaves "GE".
            EXPECT_TRUE(next.starts_with(input));
        }
    }
}

}  // namespace
