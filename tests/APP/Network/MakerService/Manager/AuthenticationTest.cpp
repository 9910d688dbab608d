// The manager's life, the board's authentication and the terminal's clock.
#include <gmock/gmock.h>

#include "APP/Network/Error/VantuCategory.h"
#include "APP/Network/MakerService/Manager/NetworkPart.h"
#include "APP/System/Error/DebugCategory.h"
#include "tests/APP/Network/MakerService/Manager/ManagerFixture.h"

namespace test {
namespace {

using Sys::Error::DebugError;
using Sys::Vantu::Error::VantuError;

using ManagerTest = ManagerFixture;

TEST_F(ManagerTest, WithoutAnInstanceEveryCallAnswersItsDefault) {
    library->initializeResult = -1;
    testing::internal::CaptureStdout();
    Initialize();
    Manager::Start();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_THAT(log, testing::HasSubstr(" vantu: Initialize(): VANTU_initialize(): failed\n"));
    EXPECT_THAT(log, testing::HasSubstr(" vantu: Start(): no instance\n"));
    EXPECT_EQ(library->Count("NetGlobalFinalize"), 1) << "what was set up is taken down again";

    Manager::Info info;
    info.latestVersion = 7;
    EXPECT_EQ(Manager::GetInfo(info), 0);
    EXPECT_EQ(info.latestVersion, 7U) << "the record stays as it was";
    EXPECT_FALSE(Manager::SetBoardInfo({}));
    EXPECT_FALSE(Manager::SetDownloadEnable(true));
    EXPECT_FALSE(Manager::IsStarted());
    EXPECT_FALSE(Manager::IsBusy());
    Manager::Poll();
    EXPECT_EQ(library->Count("BoardMain"), 0);

    library->initializeResult = 0;
    Initialize();
    Initialize();
    EXPECT_EQ(library->Count("Initialize"), 2) << "a second Initialize keeps the first instance";
    Manager::Finalize();
    Manager::Finalize();
    EXPECT_EQ(library->Count("Finalize"), 1);
}

TEST_F(ManagerTest, TheSerialGivesTheRegionAndTheDailyPhase) {
    struct Row {
        const char* serial;
        const char* host;
        std::uint16_t port;
        int timeOfDay;
    };
    // A serial whose tail is not a number keeps the phase before it.
    constexpr Row kRows[] = {
        {"ABCD591234", "second.invalid", 10112, 25200 + 34},
        {"ABCD01X", "front.invalid", 10082, 25200 + 34},
        {"ABCD51", "second.invalid", 10112, 25200 + 34},
        {"ABCD010", "front.invalid", 10082, 25200},
        {"ABCD0", "front.invalid", 10082, 25200},
    };
    Initialize();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.serial);
        Manager::SetBoardInfo({.serial = row.serial});
        ASSERT_TRUE(Manager::SetAuthInfo({.placeCode = "PLACE0001XYZ", .routerAddress = kRouter}));
        const Sys::Vantu::AuthSettings settings = library->Get(&FakeLibraryState::authSettings);
        EXPECT_EQ(settings.frontHost, row.host);
        EXPECT_EQ(settings.frontPort, row.port);
        EXPECT_EQ(settings.timeOfDay, row.timeOfDay);
        EXPECT_EQ(settings.placeId, "PLACE000");
        EXPECT_EQ(settings.storeRouterIp, "192.168.10.1");
    }

    const int calls = library->Count("SetAuthInfo");
    EXPECT_FALSE(Manager::SetAuthInfo({.placeCode = "PLACE", .routerAddress = 0}));
    EXPECT_EQ(library->Count("SetAuthInfo"), calls);
    Manager::Info info;
    Manager::GetInfo(info);
    EXPECT_EQ(info.error, make_error_code(VantuError::RouterNotFound));
}

TEST_F(ManagerTest, ADriveCabinetFetchesOnlyFromTheShopAndNeverSetsTheClock) {
    ASSERT_TRUE(BootDrive());
    const std::vector<std::string> calls = library->Get(&FakeLibraryState::calls);
    const std::vector<std::string> switches = {"Disable", "Lan", "NoExternal", "LanFull", "ExtPaced"};
    const auto first = std::search(calls.begin(), calls.end(), switches.begin(), switches.end());
    ASSERT_NE(first, calls.end());
    EXPECT_NE(std::find(first, calls.end(), "Enable"), calls.end()) << "enabled once the start-up is over";
    EXPECT_TRUE(Dates().empty());

    const Sys::Vantu::DownloadSettings download = library->Get(&FakeLibraryState::download);
    EXPECT_EQ(download.groupId, 0x56150544U);
    EXPECT_EQ(download.lanPort, 9388);
    EXPECT_EQ(download.chunkPath, "./chunk");
    EXPECT_EQ(download.s[0], 5);
    EXPECT_EQ(download.s[1], 1);
    EXPECT_EQ(download.noWait, 1);

    Manager::Ident ident;
    EXPECT_EQ(Manager::GetIdent(ident), Manager::kIdentReady);
    EXPECT_EQ(ident.URL_1, "https://game.invalid:10443");
    EXPECT_FALSE(Manager::IsBusy());

    Manager::Stop();
    EXPECT_FALSE(Manager::IsStarted());
    EXPECT_EQ(Manager::GetAuthState(), Manager::kAuthIdle);
    EXPECT_EQ(library->Count("BoardExit"), 1);
}

TEST_F(ManagerTest, TheNetworkCoreTakesTheGameServerAndTheShopFromTheReply) {
    Sys::Vantu::Ident& reply = library->auth.reply;
    reply.URL_2 = "https://second.invalid";
    reply.PLACE_ID = "JPN00001";
    reply.SHOP_NAME = "local name";
    reply.SHOP_NAME_EN = "Bayside Arcade";
    reply.SHOP_NICKNAME_EN = "Bayside";
    reply.AREA_0_EN = "Tokyo";
    reply.AREA_3_EN = "Pier";
    reply.PREFECTURE_ID = "13";
    reply.COUNTRY_CD = "JPN";
    const std::shared_ptr<Sys::Net::MakerServicePart> part = Sys::Vantu::MakeNetworkPart();
    EXPECT_EQ(part->GetIdent(), std::nullopt) << "without an instance";
    ASSERT_TRUE(BootDrive());
    EXPECT_EQ(part->GetAuthState(), Sys::Net::CheckState::Passed);

    std::optional<Sys::Arcauth::Grant> grant = part->GetIdent();
    ASSERT_TRUE(grant);
    EXPECT_EQ(grant->gameServer.uri, "https://game.invalid:10443") << "the first address where there are two";
    EXPECT_EQ(grant->shop.placeId, "JPN00001");
    EXPECT_EQ(grant->shop.name, "Bayside Arcade");
    EXPECT_EQ(grant->shop.nickname, "Bayside");
    EXPECT_EQ(grant->shop.regionId, 13U);
    EXPECT_EQ(grant->shop.regionNames, (std::array<std::string, 4>{"Tokyo", "", "", "Pier"}));
    EXPECT_EQ(grant->shop.country, "JPN");

    {
        const std::scoped_lock lock(library->mutex);
        library->auth.reply.URL_1.clear();
    }
    ASSERT_TRUE(PollUntil([&] {
        grant = part->GetIdent();
        return grant && grant->gameServer.uri == "https://second.invalid";
    }));
}

TEST_F(ManagerTest, TerminalsAndRelaysTakeTheServicesTime) {
    struct Row {
        const char* serial;
        std::int64_t offset;  ///< Seconds that the cabinet is ahead.
        std::vector<std::string> switches;
    };
    const Row rows[] = {
        {"ABCD01000000", -20, {"Lan", "External"}},
        {"ABCD01000000", 9, {"Lan", "External"}},
        {"ABCD09000000", 10, {"NoLan", "External"}},
        {"ABCD01000000", 0, {"Lan", "External"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        const std::time_t server = clock.UtcSeconds() - row.offset;
        std::tm time{};
        gmtime_r(&server, &time);
        char text[16];
        std::strftime(text, sizeof(text), "%Y%m%d%H%M%S", &time);
        library = std::make_shared<FakeLibraryState>();
        library->auth.serverTimeUtc = text;
        const std::size_t earlier = Dates().size();
        Boot(row.serial);
        ASSERT_TRUE(PollUntil([] { return Manager::GetAuthState() == Manager::kAuthPassed; }));
        const std::vector<std::time_t> dates = Dates();
        if (row.offset == 0) {
            EXPECT_EQ(dates.size(), earlier);
        } else {
            ASSERT_EQ(dates.size(), earlier + 1);
            EXPECT_EQ(dates.back(), server);
        }
        const std::vector<std::string> calls = library->Get(&FakeLibraryState::calls);
        EXPECT_NE(std::search(calls.begin(), calls.end(), row.switches.begin(), row.switches.end()), calls.end());
        Manager::Finalize();
    }
}

TEST_F(ManagerTest, AnUnreadableServerTimeLeavesTheClockAlone) {
    library->auth.serverTimeUtc = "20261331000000";
    Boot("ABCD01000000");
    ASSERT_TRUE(PollUntil([] { return Manager::GetAuthState() == Manager::kAuthPassed; }));
    EXPECT_TRUE(Dates().empty());
    EXPECT_EQ(Reports(), std::vector{make_error_code(DebugError::General)});
}

TEST_F(ManagerTest, AnUnreachableServiceIsAskedAgainOnceAMinute) {
    Boot("ABCD00000001", -2);
    ASSERT_TRUE(PollUntil([] { return Manager::GetAuthState() == Manager::kAuthFailed; }));
    // The first retry comes a minute after the authentication began, and each later one a minute after the last.
    for (int minute = 1; minute <= 2; ++minute) {
        for (int poll = 0; poll < 100; ++poll) {
            Manager::Poll();
        }
        EXPECT_EQ(library->Get(&FakeLibraryState::boardRequests), minute - 1);
        clock.Advance(std::chrono::seconds(60));
        ASSERT_TRUE(PollUntil([&] { return library->Get(&FakeLibraryState::boardRequests) == minute; }));
    }
    EXPECT_EQ(Reports(), std::vector{make_error_code(VantuError::TimedOut)}) << "reported once";
    EXPECT_TRUE(Manager::IsBusy()) << "still authenticating";

    // The service answers at last.
    {
        const std::scoped_lock lock(library->mutex);
        library->auth.receivedCode = 0;
    }
    ASSERT_TRUE(PollUntil([] { return Manager::GetAuthState() == Manager::kAuthPassed; }));
}

TEST_F(ManagerTest, ARefusalEndsTheCycle) {
    Boot("ABCD00000001", -1);
    ASSERT_TRUE(PollUntil([] { return !Manager::IsBusy(); }));
    EXPECT_EQ(Manager::GetAuthState(), Manager::kAuthFailed);
    EXPECT_TRUE(Manager::IsStarted());
    EXPECT_EQ(Reports(), std::vector{make_error_code(VantuError::Refused)});
    Manager::Ident ident;
    EXPECT_EQ(Manager::GetIdent(ident), Manager::kIdentFailed);
    EXPECT_EQ(ident.error, make_error_code(VantuError::Refused));
}

}  // namespace
}  // namespace test
