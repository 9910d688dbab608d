#include <gtest/gtest.h>

#include <cstring>

#include "tests/APP/Network/MakerService/Client/ClientFixture.h"

namespace test {
namespace {

using rig::FrontServer;
using namespace std::chrono_literals;

constexpr std::int32_t kStartTime = 1798408799;

class BoardTest : public ClientFixture {
protected:
    vantu_auth_result Result() {
        vantu_auth_result result;
        EXPECT_EQ(VANTU_board_get_auth_result(&m_handle, &result), 0);
        return result;
    }
};

}  // namespace

TEST_F(BoardTest, TheFirstAuthenticationRunsAtOnceAndTheNextOnTheMorningGrid) {
    vantu_auth_result result;
    ASSERT_EQ(VANTU_board_get_auth_result(&m_handle, &result), -4);
    ASSERT_EQ(VANTU_board_main(&m_handle), 0);
    ASSERT_TRUE(WaitUntil([&] { return VANTU_board_get_auth_result(&m_handle, &result) == 0; }));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.receivedCode, 0);
    EXPECT_EQ(result.time, kStartTime);
    EXPECT_EQ(result.interval, 86400);
    EXPECT_EQ(result.nextTime, kStartTime + 1) << "07:00 in Japan";
    EXPECT_STREQ(result.reply.shopName, "Bayside Arcade");
    EXPECT_STREQ(result.reply.countryCode, "JPN");
    EXPECT_STREQ(Context().servicePlace, "JPN00001");

    const std::vector<rig::FrontPost> posts = m_front->GetPosts();
    ASSERT_EQ(posts.size(), 1u);
    const rig::FrontPost& post = posts[0];
    EXPECT_EQ(post.file, "boardauth.do");
    EXPECT_EQ(post.serial, kSerial);
    EXPECT_NE(post.form.at("serialNum"), kSerial);
    EXPECT_EQ(post.form.at("sendDate"), "20261228") << "the day in Japan";
    EXPECT_EQ(post.form.at("gameVer"), "ABCD0JPN03.10");
    EXPECT_EQ(post.form.at("placeId"), "PLACE001");
    EXPECT_EQ(post.form.at("storeRouterIp"), "192.168.10.1");
    EXPECT_EQ(post.form.at("powerOnTime"), "0");
    EXPECT_EQ(post.form.at("routerMac"), "");

    VANTU_board_exit(&m_handle);
    EXPECT_EQ(VANTU_board_get_auth_result(&m_handle, &result), -4);
}

TEST_F(BoardTest, ARefusalKeepsTheShopAndSchedulesFromTheReply) {
    Authenticate();
    m_front->SetAnswer("boardauth.do", FrontServer::Answer::Refuse);
    EXPECT_EQ(VANTU_board_request(&m_handle), -1);
    const vantu_auth_result result = Result();
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.receivedCode, -1);
    EXPECT_EQ(result.interval, 3600) << "the refusal names no interval";
    EXPECT_EQ(result.nextTime, 2147483647) << "not periodic";
    EXPECT_STREQ(Context().serviceCountry, "JPN");
    EXPECT_STREQ(Context().servicePlace, "JPN00001");
}

TEST_F(BoardTest, OutagesWithinTheGraceCountAsTheLastAcceptance) {
    m_front->SetAnswer("boardauth.do", FrontServer::Answer::Unavailable);
    vantu_auth_info once = m_auth;
    once.periodic = 0;
    VANTU_set_auth_info(&m_handle, &once);
    ASSERT_EQ(VANTU_board_main(&m_handle), 0);
    EXPECT_EQ(VANTU_board_request(&m_handle), -2) << "an error page is an outage, and there is no grace yet";
    EXPECT_EQ(VANTU_board_request(&m_handle), 0);

    for (const FrontServer::Answer answer : {FrontServer::Answer::Unavailable, FrontServer::Answer::Drop}) {
        m_front->SetAnswer("boardauth.do", answer);
        m_clock.Advance(1h);
        EXPECT_EQ(VANTU_board_request(&m_handle), 0);
        const vantu_auth_result result = Result();
        EXPECT_EQ(result.receivedCode, -2);
        EXPECT_EQ(result.receivedInterval, 3600);
        EXPECT_EQ(result.interval, 86400) << "the accepted one's";
        EXPECT_STREQ(result.reply.results, "001");
        EXPECT_STREQ(result.receivedReply.results, "");
    }

    m_clock.Advance(std::chrono::seconds(604800));
    m_front->SetAnswer("boardauth.do", FrontServer::Answer::Unavailable);
    EXPECT_EQ(VANTU_board_request(&m_handle), -2);
    EXPECT_EQ(Result().interval, 3600);
}

TEST_F(BoardTest, WithoutHostOrKeyOrderNothingIsContacted) {
    vantu_auth_info noHost = m_auth;
    noHost.frontHost[0] = '\0';
    VANTU_set_auth_info(&m_handle, &noHost);
    ASSERT_EQ(VANTU_board_main(&m_handle), 0);
    ASSERT_TRUE(WaitUntil([this] {
        vantu_auth_result result;
        return VANTU_board_get_auth_result(&m_handle, &result) == 0;
    }));
    EXPECT_EQ(Result().code, -2);

    VANTU_set_auth_info(&m_handle, &m_auth);
    vantu_init_param init;
    VANTU_get_init_info(&m_handle, &init);
    init.serialKeyOrder[0] = '\0';
    VANTU_set_init_info(&m_handle, &init);
    EXPECT_EQ(VANTU_board_request(&m_handle), -3);
    EXPECT_EQ(m_front->CountPosts("boardauth.do"), 0);
}

TEST_F(BoardTest, AnUntrustedServerIsNotTalkedTo) {
    rig::CertificateAuthority stranger;
    stranger.WriteCertificate("stranger.pem");
    vantu_init_param init;
    VANTU_get_init_info(&m_handle, &init);
    std::strcpy(init.caFile, "stranger.pem");
    VANTU_set_init_info(&m_handle, &init);
    vantu_auth_info once = m_auth;
    once.periodic = 0;
    VANTU_set_auth_info(&m_handle, &once);
    ASSERT_EQ(VANTU_board_main(&m_handle), 0);
    EXPECT_EQ(VANTU_board_request(&m_handle), -2);
    EXPECT_EQ(m_front->CountPosts("boardauth.do"), 0);
}

TEST(BoardScheduleTest, GridPointsFollowTheLocalDay) {
    const vantu_clock japan{.zoneWest = -32400};
    ASSERT_EQ(VANTU_set_clock(&japan), 0);
    constexpr std::int64_t kMidnight = 1798383600;  ///< 2026-12-28 00:00 in Japan.
    struct Case {
        std::int64_t t;
        std::int32_t base;
        std::int32_t step;
        std::int64_t next;
    };
    for (const Case& c : {Case{kMidnight + 25199, 25200, 86400, kMidnight + 25200},
                          {kMidnight + 25200, 25200, 86400, kMidnight + 86400 + 25200},
                          {kMidnight + 100, 0, 86400, kMidnight + 86400},
                          {kMidnight + 100, 25200, 3600, kMidnight + 3600},
                          {kMidnight + 30000, 25200, 3600, kMidnight + 25200 + 2 * 3600}}) {
        EXPECT_EQ(vantu_grid_time_after(c.t, c.base, c.step), c.next) << c.t - kMidnight << " " << c.base;
    }
}

TEST(ClientClockTest, AdjustmentsOutOfRangeAreRefused) {
    const vantu_clock good{.offsetSeconds = 5, .zoneWest = -32400};
    ASSERT_EQ(VANTU_set_clock(&good), 0);
    for (const vantu_clock& bad : {vantu_clock{.zoneWest = 86400}, vantu_clock{.zoneWest = -86400},
                                   vantu_clock{.offsetNanoseconds = 1000000000}}) {
        EXPECT_EQ(VANTU_set_clock(&bad), -5);
    }
    EXPECT_EQ(vantu_clock_offset_seconds(), 5);
    const vantu_clock none{.zoneWest = -32400};
    VANTU_set_clock(&none);
}

TEST(ClientVersionTest, TheReportNamesTheModulesAndTheEngine) {
    vantu_handle handle = nullptr;
    ASSERT_EQ(VANTU_initialize(&handle, nullptr), 0);
    char one[1];
    EXPECT_EQ(VANTU_get_version(&handle, one, sizeof(one)), 22);
    EXPECT_EQ(one[0], '\0');
    char text[256];
    const std::int32_t length = VANTU_get_version(&handle, text, sizeof(text));
    EXPECT_EQ(static_cast<std::size_t>(length), std::strlen(text));
    EXPECT_NE(std::string(text).find("\nVANTU 0.2.23 PRENDAL 0.0.261 OSKIVER 0.1.1 LUMBRAX 0.0.1\n"),
              std::string::npos);
    EXPECT_TRUE(std::string(text).starts_with("REVISION master "));
    EXPECT_TRUE(std::string(text).ends_with("PRENDAL is not running"));
    EXPECT_EQ(VANTU_finalize(&handle), 0);
    EXPECT_EQ(handle, nullptr);
}

}  // namespace test
