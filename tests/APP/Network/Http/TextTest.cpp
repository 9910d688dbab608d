// URIs, headers, dates and stock replies.
#include <gmock/gmock.h>

#include "APP/Network/Http/Date.h"
#include "APP/Network/Http/Reply.h"
#include "APP/Network/Http/URI.h"

namespace {

using namespace Sys::Http;
using Sys::URI;
using testing::ElementsAre;

TEST(Uri, TakesATextApartAndPutsItTogetherAgain) {
    const std::string text = "https://me@shop.example:8443/a%20b/c?name=%E3%81%82&x=/?#top";
    const URI uri(text);
    EXPECT_EQ(uri.GetScheme(), "https");
    EXPECT_EQ(uri.GetHost(), "shop.example");
    EXPECT_EQ(uri.GetPort(), 8443);
    EXPECT_EQ(uri.GetRawPath(), "/a%20b/c");
    EXPECT_EQ(uri.GetPath(), "/a b/c");
    EXPECT_EQ(uri.GetRawQuery(), "name=%E3%81%82&x=/?");
    for (const std::string& whole : {text, {"/method/ping"}, {"http://[::1]:80/"}, {"file:///x"}, {"/a?"}, {"*"}, {}}) {
        EXPECT_EQ(URI(whole).ToString(), whole);
    }
    EXPECT_EQ(URI("/a:b").GetPath(), "/a:b");
    EXPECT_FALSE(URI("/a").GetHost() || URI("/a").GetRawQuery() || URI("http://host").GetPath());
    EXPECT_EQ(URI("HTTPS://[::1]").GetScheme(), "https");
}

TEST(Uri, RefusesMalformedTexts) {
    const auto expectRefusal = [](const std::string& text, const char* reason) {
        EXPECT_THAT([&] { return URI(text); }, testing::ThrowsMessage<std::invalid_argument>(testing::StrEq(reason)))
            << text;
    };
    for (const char c : std::string(" \"<>\\^`{}|\r\n") + '\0') {
        expectRefusal(std::string("/a?") + c, "Illegal character");
    }
    for (const char* text : {"/%", "/%4", "/%4g", "/?%-1", "/%+1"}) {
        expectRefusal(text, "Malformed escape pair");
    }
    for (const char* text : {"http://a:65536/", "http://a:b/", "http://[::1/", "http://[::1]x/"}) {
        expectRefusal(text, "Malformed authority");
    }
}

TEST(Uri, NormalizeRemovesDotSegments) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/a/b/../upload/", "https://h/a/upload/"},
        {"https://h/../upload/?x=..", "https://h/upload/?x=.."},
        {"/a/./b/..", "/a/"},
        {"/a/..b/.", "/a/..b/"},
        {"/..", "/"},
        {"a/b/../c", "a/c"},
        {"..", ""},
    };
    for (const auto& [text, normal] : cases) {
        EXPECT_EQ(URI(text).Normalize().ToString(), normal);
    }
}

TEST(Uri, EncodeLeavesNothingThatAQueryWouldRead) {
    EXPECT_EQ(URI::Encode("あ &=+%a-1"), "%E3%81%82%20%26%3D%2B%25a-1");
    EXPECT_EQ(URI::Decode("%e3%81%82+%2525"), "あ+%25");
}

TEST(Headers, FindMatchesWholeItems) {
    const HeaderList headers{{"cache-control", "no-store"}, {"Cache-Control", "public, MAX-AGE=5"}, {"X", ""}};
    EXPECT_EQ(Headers::Find(headers, "CACHE-CONTROL"), headers.begin());
    EXPECT_EQ(Headers::Find(headers, "Cache-Control", R"(max-age=\d+)"), headers.begin() + 1);
    EXPECT_EQ(Headers::Find(headers, "Cache-Control", "max-age"), headers.end());
    EXPECT_EQ(Headers::Find(headers, "X", "public"), headers.end());
}

TEST(Headers, SetJoinsAndReplaceOverwritesTheFirstOfAName) {
    HeaderList headers{{"Warning", "110"}, {"warning", "x"}, {"Age", ""}};
    Headers::Set(headers, "WARNING", "111");
    Headers::Set(headers, "Age", "1");
    Headers::Set(headers, "Via", "a");
    EXPECT_EQ(headers, (HeaderList{{"Warning", "110, 111"}, {"warning", "x"}, {"Age", "1"}, {"Via", "a"}}));

    Headers::Replace(headers, "warning", "");
    Headers::Replace(headers, "via", "b");
    Headers::Replace(headers, "Absent", "");
    Headers::Replace(headers, "New", "n");
    EXPECT_EQ(headers, (HeaderList{{"warning", "x"}, {"Age", "1"}, {"Via", "b"}, {"New", "n"}}));
}

TEST(Headers, SplitListRespectsQuotesAndComments) {
    EXPECT_THAT(SplitList(" a ,,\t\"b,\\\",(\" , (c,(d,\"),e) f,\r\n", ','),
                ElementsAre("a", "\"b,\\\",(\"", "(c,(d,\"),e) f"));
    EXPECT_THAT(SplitList("a;\"open;\\", ';'), ElementsAre("a", "\"open;\\"));
}

TEST(Headers, HopByHopHeadersAndThoseThatConnectionNamesAreDropped) {
    HeaderList target{{"First", "1"}};
    RemoveHopByHopHeaders({{"x-hop", "1"},
                           {"Host", "h"},
                           {"connection", "close, X-Hop"},
                           {"te", "1"},
                           {"Trailers", "1"},
                           {"Transfer-Encoding", "chunked"},
                           {"Trailer", "t"}},
                          target);
    EXPECT_EQ(target, (HeaderList{{"First", "1"}, {"Host", "h"}, {"Trailer", "t"}}));
}

TEST(Date, ReadsThreeFormsAndWritesOne) {
    const DateTime moment(std::chrono::seconds(784111777));
    for (const char* text :
         {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"}) {
        DateTime date;
        EXPECT_TRUE(ParseDate(text, date)) << text;
        EXPECT_EQ(date, moment) << text;
    }
    DateTime date;
    ASSERT_TRUE(ParseDate("Wednesday, 29-Feb-12 23:59:01 GMT", date));
    EXPECT_EQ(FormatDate(date), "Wed, 29 Feb 2012 23:59:01 GMT");

    for (const char* text : {"", "0", "Sun, 31 Nov 1994 08:49:37 GMT", "Sun, 06 Now 1994 08:49:37 GMT",
                             "Sun, 06 Nov 1994 24:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 JST"}) {
        date = moment;
        EXPECT_FALSE(ParseDate(text, date)) << text;
        EXPECT_EQ(date, moment);
    }
}

TEST(StockReply, HasAPageOnlyWhereOneCanBeSent) {
    EXPECT_THAT(StockReply(kNotFound).content, testing::HasSubstr("404 Not Found"));
    EXPECT_EQ(StockReply(kOk).content, "");
    EXPECT_EQ(StockReply(kOk).contentType, "text/html");
    EXPECT_EQ(StockReply(kNotModified).content + StockReply(kNotModified).contentType, "");
}

}  // namespace
