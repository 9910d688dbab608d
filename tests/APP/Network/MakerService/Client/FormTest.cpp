#include <gtest/gtest.h>

#include <string>

#include "APP/Network/MakerService/client/Detail/FormPosts.h"

namespace {

std::string Pairs(int count) {
    std::string body = "RESULTS=001";
    for (int i = 1; i < count; ++i) {
        body += "&K" + std::to_string(i) + "=v";
    }
    return body;
}

/// One group of an update check, numbered `n`, for version 01.`minor` unless given.
std::string Group(int n, const std::string& version, bool withLanInfo = true) {
    const std::string s = std::to_string(n);
    std::string group = "&UPDATE_VER_" + s + "=" + version + "&UPDATE_URL_" + s + "=http://files/" + s +
                        ".img&UPDATE_SIZE_" + s + "=123456&UPDATE_CRC_" + s + "=DEADBEEF&CHECK_URL_" + s +
                        "=http://files/" + s + ".chk&CHECK_SIZE_" + s + "=40&CHECK_CRC_" + s + "=0A0B0C0D&EXE_VER_" +
                        s + "=" + version + "&INFO_SIZE_" + s + "=600&COM_SIZE_" + s + "=4096&COM_TIME_" + s + "=25";
    if (withLanInfo) {
        group += "&LAN_INFO_SIZE_" + s + "=900";
    }
    return group;
}

constexpr char kCredentials[] = "&USER_ID=cabinet&PASSWORD=secret";

}  // namespace

TEST(FormReplyTest, BoardAuthReadsUpToSixtyFourPairs) {
    vantu_auth_reply reply;
    EXPECT_EQ(vantu_parse_boardauth(Pairs(64).c_str(), reply), 0);
    EXPECT_STREQ(reply.results, "001");
    EXPECT_EQ(vantu_parse_boardauth(Pairs(65).c_str(), reply), -3);
}

TEST(FormReplyTest, FieldsAreCutAndDecodedAsTheirTableSays) {
    const std::string longArea(60, 'a');
    const std::string body = "RESULTS=001&&SHOP_NAME=A%20B+C%2&AREA_0=" + longArea +
                             "&COUNTRY_CD=JPNX&URL_1=http://x/a%20b&AREA_1=%4a%4B%zz&PLACE_ID";
    vantu_auth_reply reply;
    ASSERT_EQ(vantu_parse_boardauth(body.c_str(), reply), 0);
    EXPECT_STREQ(reply.shopName, "A B C%2");
    EXPECT_EQ(std::string(reply.area[0]), longArea.substr(0, 48));
    EXPECT_STREQ(reply.countryCode, "JPN");
    EXPECT_STREQ(reply.url1, "http://x/a%20b") << "copied as is";
    EXPECT_STREQ(reply.area[1], "JK%zz");
    EXPECT_STREQ(reply.placeId, "") << "a key without a value";
    EXPECT_STREQ(reply.prefectureId, "") << "a missing key";
}

TEST(FormReplyTest, ResultsAreReadAsANumber) {
    EXPECT_EQ(vantu_form_results("A=1&RESULTS=001"), 1);
    EXPECT_EQ(vantu_form_results("RESULTS=002"), 2);
    EXPECT_EQ(vantu_form_results("RESULTSX=001"), -1) << "keys match exactly";
    EXPECT_EQ(vantu_form_results("<html>Service Unavailable</html>"), -1);
    EXPECT_EQ(vantu_form_results(Pairs(17).c_str()), -1);
}

TEST(FormReplyTest, UpdateCheckGrammar) {
    struct Case {
        std::string body;
        std::int32_t result;
    };
    const std::string v1 = "ABCD0JPN01.02";
    std::string hundred = "RESULTS=001";
    for (int n = 1; n <= 100; ++n) {
        hundred += Group(n, v1);
    }
    const Case cases[] = {
        {"RESULTS=001" + std::string(kCredentials), 2},
        {"RESULTS=002" + Group(1, v1) + kCredentials + "&EXE_VER=" + v1, -1},
        {"RESULTS" + Group(1, v1), -3},
        {"RESULTS=001" + Group(1, "ABCD0JPN00.02") + kCredentials + "&EXE_VER=" + v1, -6},
        {"RESULTS=001" + Group(1, "ABCD0JPN01.02", false) + kCredentials + "&EXE_VER=" + v1, -3},
        {"RESULTS=001" + Group(1, v1) + kCredentials, -6},
        {"RESULTS=001" + Group(1, v1) + "&USER_ID=cabinet&EXE_VER=" + v1, -3},
        {"RESULTS=001" + Group(1, v1) + "&PASSWORD=x" + kCredentials, -3},
        {hundred + kCredentials + "&EXE_VER=" + v1, -6},
        {"RESULTS=001" + Group(1, v1) + Group(2, "ABCD0JPN0-.02") + kCredentials + "&EXE_VER=" + v1, -6},
        {"", -3},
    };
    for (const Case& c : cases) {
        vantu_update_offer offer;
        EXPECT_EQ(vantu_parse_updatacheck(c.body, offer), c.result) << c.body.substr(0, 200);
        EXPECT_TRUE(offer.versions.empty()) << "nothing is offered by a reply that fails";
    }
}

TEST(FormReplyTest, UpdateCheckOffersTheGroupsInOrder) {
    const std::string body = "RESULTS=001&&" + Group(1, "ABCD0JPN01.02") + Group(2, "ABCD0JPN02.07") + kCredentials +
                             "&EXE_VER=ABCD0JPN02.07\r\n";
    vantu_update_offer offer;
    ASSERT_EQ(vantu_parse_updatacheck(body, offer), 0);
    ASSERT_EQ(offer.versions.size(), 2u);
    EXPECT_EQ(offer.versions[0].version, kovra::MakeVersion(1, 2));
    EXPECT_EQ(offer.versions[1].version, kovra::MakeVersion(2, 7));
    EXPECT_EQ(offer.versions[1].checkCrc, 0x0A0B0C0Du);
    EXPECT_EQ(offer.versions[1].checkSize, 40u);
    EXPECT_EQ(offer.versions[1].imageSize, 123456u);
    EXPECT_EQ(offer.versions[1].checkUrl, "http://files/2.chk");
    EXPECT_EQ(offer.versions[1].imageUrl, "http://files/2.img");
    EXPECT_EQ(offer.server.interval, 25u);
    EXPECT_EQ(offer.server.receiveSize, 4096u);
    EXPECT_EQ(offer.server.credentials, "cabinet:secret");
    EXPECT_EQ(offer.latestVersion, kovra::MakeVersion(2, 7));
    EXPECT_EQ(offer.infoInterval, 600);
    EXPECT_EQ(offer.lanInfoInterval, 900);
}

TEST(SerialCipherTest, EncryptsWithTheDateAndItsOrder) {
    char output[64];
    std::size_t length = sizeof(output);
    ASSERT_EQ(vantu_serial_encrypt(output, &length, "123456789012", "20261228", "31570246"), 0);
    EXPECT_EQ(length, 32u);
    EXPECT_EQ(std::string(output).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    std::string plain;
    EXPECT_TRUE(vantu_serial_decrypt(plain, output, "20261228", "31570246"));
    EXPECT_EQ(plain, "123456789012");
    EXPECT_FALSE(vantu_serial_decrypt(plain, output, "20261229", "31570246") && plain == "123456789012");

    std::size_t eight = sizeof(output);
    ASSERT_EQ(vantu_serial_encrypt(output, &eight, "12345678", "20261228", "31570246"), 0);
    EXPECT_EQ(eight, 32u) << "a whole block of padding";

    struct Case {
        const char* date;
        const char* order;
        std::size_t capacity;
        std::int32_t result;
    };
    for (const Case& c : {Case{"2026122", "31570246", 64, -7},
                          {"2026122x", "31570246", 64, -7},
                          {"20261228", "", 64, -7},
                          {"20261228", "31570248", 64, -7},
                          {"20261228", "31570246", 32, -3},
                          {"20261228", "31570246", 33, 0}}) {
        std::size_t capacity = c.capacity;
        EXPECT_EQ(vantu_serial_encrypt(output, &capacity, "123456789012", c.date, c.order), c.result)
            << c.date << " " << c.order << " " << c.capacity;
    }
}

TEST(FormReplyTest, ErrorMessagesByCode) {
    EXPECT_STREQ(vantu_error_message(401), "Unauthorized");
    EXPECT_STREQ(vantu_error_message(902), "Divided Updata CRC Check Error");
    EXPECT_STREQ(vantu_error_message(900), "Unknown");
}
