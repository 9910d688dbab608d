#include "APP/Network/Relay/Cache/Cache.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace Sys::Http;
using Sys::Net::Cache;

constexpr char kUri[] = "https://server/resource/a";
constexpr std::chrono::sys_seconds kStart{784111777s};
const Header kDate{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"};

class CacheTest : public testing::Test {
protected:
    bool Offer(int status, const HeaderList& responseHeaders, const HeaderList& requestHeaders = {},
               const std::string& uri = kUri) {
        Reply reply;
        m_cache.Lookup(uri, requestHeaders, reply);
        reply = {.status = status, .headers = responseHeaders, .content = "body"};
        return m_cache.Store(uri, requestHeaders, reply);
    }

    bool IsServed(const HeaderList& requestHeaders = {}, const std::string& uri = kUri) {
        Reply reply;
        return m_cache.Lookup(uri, requestHeaders, reply);
    }

    common::ManualClock m_clock{kStart};
    Cache m_cache{m_clock};
};

TEST(Cache, AReplyIsFreshForExactlyItsLifetime) {
    const struct {
        HeaderList response;
        HeaderList request;
        std::chrono::seconds lifetime;
    } cases[] = {
        {{kDate}, {}, 24h},
        {{kDate, {"cache-control", "MAX-AGE = 10"}}, {}, 10s},
        {{kDate, {"Cache-Control", "max-age=10s, max-age=, max-age, pre-check=5"}}, {}, 24h},
        {{kDate, {"Cache-Control", "max-age=999999"}}, {}, 24h},
        {{kDate, {"Cache-Control", "max-age=10, s-maxage=20"}}, {}, 20s},
        {{kDate, {"Cache-Control", "max-age=110"}, {"Age", "+100"}}, {}, 10s},
        {{kDate, {"Cache-Control", "max-age=10"}}, {{"Cache-Control", "no-cache, max-age=5"}}, 5s},
        {{kDate, {"Expires", "Sun, 06 Nov 1994 08:50:37 GMT"}}, {}, 60s},
        {{{"Expires", "0"}, kDate}, {}, 24h},
        {{kDate, {"Expires", "0"}}, {}, 0s},
        {{kDate, {"Cache-Control", "max-age=60, no-cache=\"a, b\""}}, {}, 0s},
        {{kDate, {"Pragma", "no-cache"}}, {}, 0s},
        {{kDate, {"Cache-Control", "must-revalidate"}}, {}, 0s},
        {{{"Cache-Control", "max-age=60"}}, {}, 0s},
        {{kDate, {"Last-Modified", "Sat, 05 Nov 1994 08:49:37 GMT"}}, {{"If-Modified-Since", kDate.value}}, 0s},
    };
    for (const auto& [response, request, lifetime] : cases) {
        SCOPED_TRACE(response.back().value);
        common::ManualClock clock(kStart);
        Cache cache(clock);
        Reply reply;
        ASSERT_FALSE(cache.Lookup(kUri, request, reply));
        reply = {.status = kOk, .headers = response};
        ASSERT_TRUE(cache.Store(kUri, request, reply));
        if (lifetime > 0s) {
            clock.Advance(lifetime - 1us);
            EXPECT_TRUE(cache.Lookup(kUri, request, reply));
            clock.Advance(1us);
        }
        EXPECT_FALSE(cache.Lookup(kUri, request, reply));
        EXPECT_FALSE(cache.Lookup(kUri, request, reply)) << "while it is being revalidated";
    }
}

TEST_F(CacheTest, StoresOnlyWhatMayBeShared) {
    const struct {
        int status;
        Header header;
        bool isStored;
    } cases[] = {
        {410, kDate, true},
        {404, kDate, false},
        {302, kDate, false},
        {302, {"Expires", kDate.value}, true},
        {304, kDate, false},
        {200, {"Cache-Control", "private=x"}, false},
        {200, {"Cache-Control", "no-store"}, false},
        {200, {"Age", "abc"}, false},
        {200, {"Cache-Control", "s-maxage=2147483648"}, false},
    };
    for (const auto& [status, header, isStored] : cases) {
        m_cache.Clear();
        EXPECT_EQ(Offer(status, {header}), isStored) << status << " " << header.value;
    }
    Reply unasked{.status = kOk};
    EXPECT_FALSE(m_cache.Store("never looked up", {}, unasked));
    EXPECT_THROW(IsServed({{"Cache-Control", "max-age=2147483648"}}), std::range_error);
}

TEST_F(CacheTest, NoStoreServesOnceMore) {
    Offer(kOk, {kDate});
    EXPECT_TRUE(IsServed({{"Cache-Control", "no-store"}}));
    EXPECT_FALSE(IsServed());
}

TEST_F(CacheTest, AReplyServesOnlyRequestsThatAgreeInWhatItVariesBy) {
    Offer(kOk, {kDate, {"Vary", "Accept-Language"}}, {{"Accept-Language", "ja"}});
    EXPECT_TRUE(IsServed({{"accept-language", "JA"}}));
    EXPECT_FALSE(IsServed({{"Accept-Language", "en"}}));
    EXPECT_FALSE(IsServed({{"Accept-Language", "en"}})) << "before the other language has arrived";
}

TEST_F(CacheTest, TheOldestEntryMakesRoom) {
    for (size_t index = 0; index <= Cache::kMaxEntries; ++index) {
        Offer(kOk, {kDate}, {}, std::to_string(index));
        m_clock.Advance(1ms);
    }
    EXPECT_TRUE(IsServed({}, "1"));
    EXPECT_FALSE(IsServed({}, "0"));
}

}  // namespace
