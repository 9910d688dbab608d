#include <gmock/gmock.h>

#include "APP/Network/Error/ServerCategory.h"
#include "APP/Network/Relay/Proxy.h"
#include "APP/Network/Relay/RequestHandler.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "APP/System/Protobuf/Revision.h"
#include "rig/Network/NetworkNamespace.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/Network/Fixture/ServerCall.h"
#include "tests/APP/Network/Shop/ShopSupport.h"

namespace test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr char kRelayUri[] = "https://127.0.0.1:50765";
constexpr char kOtherSerial[] = "280810000009";

/// A cabinet's certificate, as the shop's authority issues it for a board serial.
Http::TlsIdentity IdentityOf(const std::string& serial) {
    return {.certificateFile = serial + "-cert.pem", .keyFile = serial + "-key.pem", .passPhrase = {}};
}

struct PrivateCabinet {
    PrivateCabinet() {
        rig::IsolateNetwork();
        authority.EquipCabinet(directory.Path());
        for (const std::string serial : {kDriveSerial, kOtherSerial}) {
            authority.IssueClient(serial, IdentityOf(serial).certificateFile, IdentityOf(serial).keyFile);
        }
        MakeSaveFolders();
    }

    ScratchDirectory directory;
    rig::CertificateAuthority authority;
};

class RelayTest : public testing::Test, PrivateCabinet {
protected:
    RelayTest() {
        m_server.Answer(ResultAnswer(pb::ERR_SUCCESS));
        StartAfresh();
    }

    void StartAfresh(std::chrono::milliseconds flushDelay = 20ms) {
        m_relay.reset();
        m_relay.emplace(Sys::Net::RelaySettings{.clock = &m_clock,
                                                .flushDelay = flushDelay,
                                                .onServerResult = [this](const boost::system::error_code& error) {
                                                    const std::scoped_lock lock(m_resultsMutex);
                                                    m_results.push_back(error);
                                                }});
        m_relay->start(kTerminalSerial);
        m_relay->SetGameServer({.uri = m_server.Uri()}, rig::kCaCertificateFile);
    }

    static Http::Reply Post(const std::string& name, const std::string& body,
                            const std::string& serial = kDriveSerial) {
        const Http::HeaderList headers = {{"User-Agent", Sys::Net::kUserAgentPrefix + serial},
                                          {"Content-Type", std::string(Sys::Protobuf::kContentType)}};
        return Fetch("POST", kRelayUri + ("/method/" + name), headers, body, IdentityOf(serial));
    }

    static Http::Reply Get(const std::string& name, const Http::HeaderList& headers = {}) {
        return Fetch("GET", kRelayUri + ("/resource/" + name), headers, {}, IdentityOf(kDriveSerial));
    }

    template <typename Message>
    static Message GetMessage(const std::string& name) {
        Message message;
        EXPECT_TRUE(message.ParseFromString(Get(name).content));
        return message;
    }

    /// How the game server answers a result that it takes (ERR_SUCCESS) or refuses.
    static Http::Reply ResultAnswer(pb::ErrorCode error) {
        pb::SaveGameResultResponse response;
        response.set_error(error);
        return {.status = Http::kOk, .content = response.SerializeAsString()};
    }

    static pb::SaveGameResultRequest MakeResult(uint32_t carId) {
        pb::SaveGameResultRequest game;
        game.set_car_id(carId);
        game.set_timeup(false);
        *game.mutable_car() = MakeCar(carId);
        return game;
    }

    static void SaveTime(uint32_t carId, uint32_t course, uint32_t time) {
        pb::SaveGameResultRequest game = MakeResult(carId);
        game.mutable_ta_result()->set_course(course);
        game.mutable_ta_result()->set_time(time);
        Post("save_game_result", game.SerializeAsString());
    }

    static void SaveBattle(uint32_t carId, uint32_t area, uint32_t opponent, int result, uint32_t coins,
                           const std::string& serial = kDriveSerial) {
        pb::SaveGameResultRequest game = MakeResult(carId);
        game.mutable_rg_result()->set_rg_play_count(1);
        game.mutable_rg_result()->set_area(area);
        game.mutable_rg_result()->set_opponent_car_id(opponent);
        game.mutable_rg_result()->set_result(result);
        game.mutable_rg_result()->set_zolt_coin(coins);
        Post("save_game_result", game.SerializeAsString(), serial);
    }

    static pb::ErrorCode Lock(const std::string& serial, std::optional<uint32_t> area, std::optional<uint32_t> carId,
                              uint32_t seconds) {
        pb::LockCrownRequest request;
        request.set_lock_time(seconds);
        if (area) {
            request.set_area(*area);
        }
        if (carId) {
            request.set_car_id(*carId);
        }
        pb::LockCrownResponse response;
        EXPECT_TRUE(response.ParseFromString(Post("lock_crown", request.SerializeAsString(), serial).content));
        return response.error();
    }

    /// The cars of a list, without its guests.
    static std::vector<uint32_t> RankedCars(int listIndex) {
        const auto ranking = GetMessage<pb::Ranking>("ranking");
        std::vector<uint32_t> cars;
        for (const pb::Ranking::Entry& entry : ranking.lists(listIndex).top_records()) {
            if (entry.car_id() != 0) {
                cars.push_back(entry.car_id());
            }
        }
        return cars;
    }

    Http::Reply Resource(int status, const std::string& content, const std::string& cacheControl = "max-age=60") {
        const std::string now = Http::FormatDate(std::chrono::time_point_cast<std::chrono::seconds>(m_clock.Utc()));
        return {.status = status,
                .headers = {{"Date", now}, {"Cache-Control", cacheControl}, {"Last-Modified", kModified}},
                .content = content};
    }

    std::vector<std::string> BodiesReceived(size_t first = 0) const {
        std::vector<std::string> bodies;
        for (const Http::Request& request : m_server.Received()) {
            bodies.push_back(request.content);
        }
        bodies.erase(bodies.begin(), bodies.begin() + static_cast<std::ptrdiff_t>(first));
        return bodies;
    }

    std::vector<boost::system::error_code> ServerResults() {
        const std::scoped_lock lock(m_resultsMutex);
        return m_results;
    }

    static constexpr char kModified[] = "Sun, 06 Nov 1994 08:49:37 GMT";

    common::ManualClock m_clock{std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())};
    ScriptedServer m_server;
    std::mutex m_resultsMutex;
    std::vector<boost::system::error_code> m_results;  ///< Guarded by m_resultsMutex; outlives the relay.
    std::optional<Sys::Net::Proxy> m_relay;
};

TEST_F(RelayTest, ForwardsWithItsOwnHeadersAndHandsTheAnswerBack) {
    const std::string binary("a\0\xff", 3);
    m_server.Answer({.status = 409, .headers = {{"X-Kept", "yes"}}, .content = binary});
    const Http::HeaderList headers = {{"User-Agent", Sys::Net::kUserAgentPrefix + std::string(kDriveSerial)},
                                      {"Via", "1.0 shop"},
                                      {"TE", "trailers"}};
    const Http::Reply reply =
        Fetch("POST", kRelayUri + std::string("/method/ping?a=%20"), headers, binary, IdentityOf(kDriveSerial));

    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.content, binary);
    EXPECT_EQ(HeaderOf(reply.headers, "X-Kept"), "yes");
    const Http::Request seen = m_server.Received().at(0);
    EXPECT_EQ(seen.uri, "/method/ping?a=%20");
    EXPECT_EQ(seen.content, binary);
    EXPECT_EQ(HeaderOf(seen.headers, "User-Agent"),
              Sys::Net::kUserAgentPrefix + std::string(kDriveSerial) + "; " + kTerminalSerial);
    EXPECT_EQ(HeaderOf(seen.headers, "Via"), "1.0 shop, 1.1 terminal");
    EXPECT_EQ(HeaderOf(seen.headers, "X-Forwarded-For"), "127.0.0.1");
    EXPECT_EQ(HeaderOf(seen.headers, "Host"), "127.0.0.1:8443");
    EXPECT_EQ(HeaderOf(seen.headers, "TE"), "");
}

TEST_F(RelayTest, AnswersWhatItWillNotForward) {
    const struct {
        const char* method;
        const char* target;
        bool isSecure;
        int status;
    } cases[] = {
        {"POST", "%2Fmethod%2F@other.host", true, 400},
        {"POST", "/method/save_game_%72esult", true, 400},
        {"POST", "/method/../x", true, 400},
        {"GET", "/resource/a%zz", true, 400},
        {"GET", "nothing", true, 400},
        {"POST", "/methods/x", true, 404},
        {"POST", "/a/method/x", true, 404},
        {"POST", "/method/lock_crown", false, 426},
        {"POST", "/method/lock_crown", true, 400},
        {"GET", "/resource/x", true, 403},
        {"POST", "/method/ping", true, 403},
        {"OPTIONS", "*", false, 200},
    };
    boost::asio::io_context ioService;
    const auto handler = std::make_shared<Sys::Net::RequestHandler>(ioService, "1", Sys::Net::RelaySettings{});
    for (const auto& [method, target, isSecure, status] : cases) {
        const Http::Request request{.method = method, .uri = target, .clientAddress = 1, .isSecure = isSecure};
        Http::Reply reply;
        int completions = 0;
        handler->HandleRequest(request, reply, [&] { ++completions; });
        EXPECT_EQ(completions, 1) << target;
        EXPECT_EQ(reply.status, status) << target;
        EXPECT_EQ(HeaderOf(reply.headers, "Upgrade"), isSecure ? "" : "TLS/1.0, HTTP/1.1") << target;
    }
}

TEST_F(RelayTest, SendsAFailedRequestAgainOnce) {
    m_server.Answer({.status = 500, .headers = {{"X-Error-Message", "broken"}}});
    const Http::Reply reply = Post("ping", "first");
    EXPECT_EQ(reply.status, 504);
    EXPECT_EQ(HeaderOf(reply.headers, "X-Error-Message"), "broken");
    Post("ping", "second");
    EXPECT_THAT(BodiesReceived(), ElementsAre("first", "first", "second"));
}

TEST_F(RelayTest, TellsWhetherTheServerAnsweredButNotOfWhatTheRelayAnsweredItself) {
    m_server.Answer({.status = 404});
    Post("ping", "an error of the server's own");
    GetMessage<pb::CrownList>("crown_list");
    EXPECT_THAT(ServerResults(), ElementsAre(boost::system::error_code{}));
    m_server.Answer({.status = 500});
    Post("ping", "a failure of the server's, twice");
    const boost::system::error_code failed = Sys::Net::Error::ProtocolError::InternalServer;
    EXPECT_THAT(ServerResults(), ElementsAre(boost::system::error_code{}, failed));

    m_server.Answer(Resource(Http::kOk, "list", "max-age=0"));
    Get("file_list");
    m_server.Stop();
    Post("ping", "to a server that is away");
    const Http::Reply stale = Get("file_list");
    EXPECT_EQ(stale.content, "list");
    GetMessage<pb::Ranking>("ranking");
    const boost::system::error_code refused = Sys::Server::Error::ServerError::Refused;
    EXPECT_THAT(ServerResults(),
                ElementsAre(boost::system::error_code{}, failed, boost::system::error_code{}, refused, refused));
}

TEST_F(RelayTest, StockedUploadsArriveOnceEachAndInOrder) {
    m_server.Stop();
    EXPECT_EQ(Post("save_game_result", "one").status, 500);
    EXPECT_EQ(Post("ping", "not kept").status, 500);
    EXPECT_EQ(Post("save_multi_game_result", "two").status, 500);
    EXPECT_EQ(Post("register_ghost_trail", "three").status, 202);

    m_server.Answer({.status = 503});
    m_server.Start();
    ASSERT_TRUE(WaitUntil([&] { return m_server.Received().size() >= 2; }));
    m_server.Answer({.status = ScriptedServer::kNeverAnswers});
    m_relay->stop();

    m_server.Stop();
    const size_t refused = m_server.Received().size();
    m_server.Follow([](const Http::Request& request) { return Http::Reply{request.content == "two" ? 400 : 200}; });
    m_server.Start();
    m_relay->start(kTerminalSerial);
    Post("register_ghost_trail", "last");
    ASSERT_TRUE(WaitUntil([&] { return m_server.Received().back().content == "last"; }));
    EXPECT_THAT(BodiesReceived(refused), ElementsAre("one", "two", "three", "last"));
}

TEST_F(RelayTest, AnAnswerFlushesTheStockAtOnceButForWhatHasExpired) {
    StartAfresh(1h);
    m_server.Stop();
    Post("save_game_result", "old");
    m_clock.Advance(1s);
    Post("save_game_result", "young");
    m_clock.Advance(3599s);

    m_server.Start();
    Post("ping", "ping");
    ASSERT_TRUE(WaitUntil([&] { return m_server.Received().size() == 2; }));
    EXPECT_THAT(BodiesReceived(), ElementsAre("ping", "young"));
}

TEST_F(RelayTest, AFullStockRefusesGhostTrails) {
    boost::asio::io_context neverRun;
    const auto handler = std::make_shared<Sys::Net::RequestHandler>(neverRun, "1", Sys::Net::RelaySettings{});
    handler->SetGameServer({.uri = m_server.Uri()}, rig::kCaCertificateFile);
    handler->Stop();
    const Http::Request request{
        .method = "POST", .uri = "/method/register_ghost_trail", .clientAddress = 1, .isSecure = true};
    for (size_t count = 0; count <= Sys::Net::RequestHandler::kMaxStockEntries; ++count) {
        Http::Reply reply;
        handler->HandleRequest(request, reply, [] {});
        ASSERT_EQ(reply.status, count < Sys::Net::RequestHandler::kMaxStockEntries ? 202 : 503);
    }
}

TEST_F(RelayTest, ForwardsOnlyForARequesterWithAnIpv4Address) {
    boost::asio::io_context neverRun;
    const auto handler = std::make_shared<Sys::Net::RequestHandler>(neverRun, "1", Sys::Net::RelaySettings{});
    handler->SetGameServer({.uri = m_server.Uri()}, rig::kCaCertificateFile);
    const Http::HeaderList headers = {{"User-Agent", Sys::Net::kUserAgentPrefix + std::string(kDriveSerial)},
                                      {"Content-Type", std::string(Sys::Protobuf::kContentType)}};
    pb::LockCrownRequest unlock;
    unlock.set_lock_time(0);
    for (const auto& [target, status] : {std::pair{"/method/ping", 400},
                                         {"/resource/place_list", 400},
                                         {"/method/lock_crown", 200},
                                         {"/resource/ranking", 200}}) {
        const Http::Request request{.method = "POST",
                                    .uri = target,
                                    .headers = headers,
                                    .content = unlock.SerializeAsString(),
                                    .isSecure = true,
                                    .clientName = kDriveSerial};
        Http::Reply reply;
        int completions = 0;
        handler->HandleRequest(request, reply, [&] { ++completions; });
        EXPECT_EQ(completions, 1) << target;
        EXPECT_EQ(reply.status, status) << target;
    }
}

TEST_F(RelayTest, ServesAResourceFreshThenRevalidatedThenStale) {
    m_server.Answer(Resource(200, "places"));
    Get("place_list");
    m_clock.Advance(59s);
    Http::Reply reply = Get("place_list");
    EXPECT_EQ(reply.content, "places");
    EXPECT_EQ(HeaderOf(reply.headers, "Age"), "59");
    EXPECT_EQ(Get("place_list", {{"If-Modified-Since", kModified}}).status, 304);
    EXPECT_EQ(m_server.Received().size(), 1u);

    m_clock.Advance(1s);
    m_server.Answer(Resource(304, ""));
    reply = Get("place_list");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.content, "places");
    EXPECT_EQ(HeaderOf(m_server.Received().at(1).headers, "If-Modified-Since"), kModified);
    Get("place_list");
    EXPECT_EQ(m_server.Received().size(), 2u);

    m_clock.Advance(60s);
    m_server.Stop();
    reply = Get("place_list");
    EXPECT_EQ(reply.content, "places");
    EXPECT_EQ(HeaderOf(reply.headers, "Warning"),
              R"(110 terminal "Response is stale", 111 terminal "Revalidation failed")");

    m_relay->init_data();
    EXPECT_EQ(Get("place_list").status, 500);
}

TEST_F(RelayTest, NeverServesAStaleCopyThatMustBeRevalidated) {
    m_server.Answer(Resource(200, "places", "max-age=60, Proxy-Revalidate"));
    Get("place_list");
    m_server.Answer({.status = 500});
    EXPECT_EQ(Get("place_list").status, 504);
}

TEST_F(RelayTest, FetchesWholeWhatACabinetOnlyRevalidated) {
    m_server.Follow([this](const Http::Request& request) {
        return HeaderOf(request.headers, "If-None-Match").empty() ? Resource(200, "whole") : Resource(304, "");
    });
    EXPECT_EQ(Get("file_list", {{"If-None-Match", "tag"}}).status, 304);
    ASSERT_TRUE(WaitUntil([&] { return m_server.Received().size() == 2; }));
    m_server.Answer({.status = 404});
    EXPECT_TRUE(WaitUntil([&] { return Get("file_list").content == "whole"; }));
}

TEST_F(RelayTest, ACrownGoesToTheWinnerWhoHoldsItsLock) {
    const auto holderOf = [](int area) { return GetMessage<pb::CrownList>("crown_list").crowns(area).car_id(); };
    ASSERT_EQ(holderOf(5), 908u);
    SaveBattle(7, 5, 908, 1, 10);
    EXPECT_EQ(holderOf(5), 908u) << "without a lock";

    EXPECT_EQ(Lock(kDriveSerial, 5, 908, 60), pb::ERR_SUCCESS);
    EXPECT_EQ(Lock(kOtherSerial, 5, 908, 60), pb::ERR_USER_LOCKED);
    SaveBattle(8, 5, 908, 1, 20, kOtherSerial);
    EXPECT_EQ(holderOf(5), 908u) << "under another's lock";

    m_server.Stop();
    SaveBattle(7, 5, 908, 1, 30);
    StartAfresh();
    const pb::Crown crown = GetMessage<pb::CrownList>("crown_list").crowns(5);
    EXPECT_EQ(crown.car_id(), 7u);
    EXPECT_EQ(crown.car().last_played_at(), m_clock.UtcSeconds());
    EXPECT_THAT(RankedCars(20), ElementsAre(7, 8));

    m_relay->init_data();
    EXPECT_EQ(holderOf(5), 908u);
}

TEST_F(RelayTest, TakesAResultThatTheServerAcceptedOrThatWaitsForItButNotOneThatItRefused) {
    ASSERT_EQ(Lock(kDriveSerial, 5, 908, 60), pb::ERR_SUCCESS);
    for (const Http::Reply& refusal : {ResultAnswer(pb::ERR_NOT_FOUND), Http::Reply{.status = Http::kForbidden},
                                       Http::Reply{.status = Http::kOk, .content = "not an answer"}}) {
        m_server.Answer(refusal);
        SaveTime(1, 3, 100'000);
        SaveBattle(1, 5, 908, 1, 10);
    }
    EXPECT_THAT(RankedCars(3), testing::IsEmpty());
    EXPECT_THAT(RankedCars(20), testing::IsEmpty());
    EXPECT_EQ(GetMessage<pb::CrownList>("crown_list").crowns(5).car_id(), 908u);

    m_server.Answer(ResultAnswer(pb::ERR_SUCCESS));
    SaveTime(2, 3, 200'000);
    m_server.Stop();
    SaveTime(3, 3, 300'000);
    EXPECT_THAT(RankedCars(3), ElementsAre(2, 3));
}

TEST_F(RelayTest, AStockedResultThatTheServerRefusesLeavesTheStandingsAsTheyWere) {
    SaveTime(1, 3, 300'000);
    ASSERT_EQ(Lock(kDriveSerial, 5, 908, 60), pb::ERR_SUCCESS);
    m_server.Stop();
    SaveTime(1, 3, 200'000);
    SaveTime(2, 3, 250'000);
    SaveTime(1, 3, 150'000);
    SaveBattle(1, 5, 908, 1, 10);
    ASSERT_THAT(RankedCars(3), ElementsAre(1, 2));
    ASSERT_EQ(GetMessage<pb::CrownList>("crown_list").crowns(5).car_id(), 1u);

    m_server.Follow([](const Http::Request& request) {
        pb::SaveGameResultRequest game;
        const bool isIntruder = game.ParseFromString(request.content) && game.car_id() == 1;
        return ResultAnswer(isIntruder ? pb::ERR_NOT_FOUND : pb::ERR_SUCCESS);
    });
    m_server.Start();
    Post("ping", "");
    ASSERT_TRUE(WaitUntil([&] { return m_server.Received().size() == 6; }));
    ASSERT_TRUE(WaitUntil([&] { return RankedCars(20).empty(); }));

    for (int start = 0; start < 2; ++start) {
        const auto ranking = GetMessage<pb::Ranking>("ranking");
        EXPECT_THAT(RankedCars(3), ElementsAre(2, 1)) << "start " << start;
        EXPECT_EQ(ranking.lists(3).top_records(1).result(), 300'000u) << "start " << start;
        EXPECT_EQ(GetMessage<pb::CrownList>("crown_list").crowns(5).car_id(), 908u) << "start " << start;
        StartAfresh();
    }
}

TEST_F(RelayTest, ServesOnlyTheShopsCabinetsEachForItsOwnSerial) {
    const pb::SaveGameResultRequest game = [] {
        pb::SaveGameResultRequest result = MakeResult(9);
        result.mutable_ta_result()->set_course(3);
        result.mutable_ta_result()->set_time(1);
        return result;
    }();
    const Http::HeaderList headers = {{"User-Agent", Sys::Net::kUserAgentPrefix + std::string(kDriveSerial)},
                                      {"Content-Type", std::string(Sys::Protobuf::kContentType)}};
    const std::string target = kRelayUri + std::string("/method/save_game_result");
    rig::CertificateAuthority stranger;
    stranger.IssueClient(kDriveSerial, "stranger-cert.pem", "stranger-key.pem");

    EXPECT_EQ(Fetch("POST", target, headers, game.SerializeAsString()).status, Http::kHandshakeFailed)
        << "without a certificate";
    EXPECT_EQ(Fetch("POST", target, headers, game.SerializeAsString(),
                    Http::TlsIdentity{"stranger-cert.pem", "stranger-key.pem", {}})
                  .status,
              Http::kHandshakeFailed)
        << "with another authority's";
    EXPECT_EQ(Fetch("POST", target, headers, game.SerializeAsString(), IdentityOf(kOtherSerial)).status, 403)
        << "with another cabinet's";
    // With its own certificate, a cabinet that also states another's serial, in any form, is not forwarded either.
    const std::string agent = Sys::Net::kUserAgentPrefix;
    const Http::HeaderList otherSerials[] = {
        {{"User-Agent", agent + kDriveSerial + ", " + agent + kOtherSerial}},
        {{"User-Agent", agent + kOtherSerial + ", other"}},
        {{"User-Agent", agent + kDriveSerial}, {"User-Agent", agent + kOtherSerial}},
        {{"User-Agent", "k529 client; " + std::string(kOtherSerial)}},
        {{"User-Agent", "K529 CLIENT;\t" + std::string(kOtherSerial)}},
        {{"User-Agent", "other/1.0 K529 Client;" + std::string(kOtherSerial)}},
        {{"User-Agent", agent + kOtherSerial + "0"}},
    };
    for (const Http::HeaderList& stated : otherSerials) {
        Http::HeaderList posted = stated;
        posted.push_back(headers.back());
        EXPECT_EQ(Fetch("POST", target, posted, game.SerializeAsString(), IdentityOf(kDriveSerial)).status, 403)
            << posted.front().value;
    }
    EXPECT_EQ(Lock(kOtherSerial, 5, 908, 60), pb::ERR_SUCCESS) << "its own";
    EXPECT_TRUE(m_server.Received().empty());
    EXPECT_THAT(RankedCars(3), testing::IsEmpty());
}

TEST_F(RelayTest, ForwardsEveryFormOfACabinetsOwnSerial) {
    const std::string own = kDriveSerial;
    const std::string agents[] = {
        Sys::Net::kUserAgentPrefix + own,
        Sys::Net::kUserAgentPrefix + own + "; " + kTerminalSerial,
        "K529 Client;" + own,
        Sys::Net::kUserAgentPrefix + own + ", other/1.0",
        "other/1.0",
    };
    for (const std::string& agent : agents) {
        const Http::HeaderList headers = {{"User-Agent", agent},
                                          {"Content-Type", std::string(Sys::Protobuf::kContentType)}};
        EXPECT_EQ(Fetch("POST", kRelayUri + std::string("/method/ping"), headers, {}, IdentityOf(kDriveSerial)).status,
                  Http::kOk)
            << agent;
    }
    EXPECT_EQ(m_server.Received().size(), std::size(agents));
}

TEST_F(RelayTest, LocksCrownsByAreaByCarOrAllAtOnce) {
    EXPECT_EQ(Lock(kDriveSerial, 12, {}, 60), pb::ERR_REQUEST);
    EXPECT_EQ(Lock(kDriveSerial, 0, 902, 60), pb::ERR_NOT_FOUND);
    EXPECT_EQ(Lock(kDriveSerial, {}, 5, 60), pb::ERR_NOT_FOUND);
    EXPECT_EQ(Lock(kDriveSerial, {}, 902, 60), pb::ERR_SUCCESS);
    EXPECT_EQ(Lock(kOtherSerial, {}, {}, 60), pb::ERR_USER_LOCKED);
    EXPECT_EQ(Lock(kDriveSerial, 0, {}, 60), pb::ERR_SUCCESS) << "the refused lock took nothing";

    SaveBattle(7, 0, 901, -1, 0);
    EXPECT_EQ(Lock(kOtherSerial, 0, {}, UINT32_MAX), pb::ERR_SUCCESS) << "a defeat unlocks";
    m_clock.Advance(60s);
    EXPECT_EQ(Lock(kOtherSerial, 1, {}, 60), pb::ERR_SUCCESS) << "the minute is over";
    EXPECT_EQ(Lock(kDriveSerial, 0, {}, 60), pb::ERR_USER_LOCKED) << "the longest lock does not wrap round";
    EXPECT_EQ(Lock(kOtherSerial, {}, {}, 0), pb::ERR_SUCCESS);
    EXPECT_EQ(Lock(kDriveSerial, {}, {}, 60), pb::ERR_SUCCESS);
}

TEST_F(RelayTest, RanksEachCarOnceByItsBestTimeOrLatestCount) {
    SaveTime(1, 3, 599'999);
    SaveTime(2, 3, 200'000);
    SaveTime(3, 3, 200'000);
    SaveTime(4, 3, 300'000);
    SaveTime(2, 3, 400'000);
    EXPECT_THAT(RankedCars(3), ElementsAre(2, 3, 4));
    SaveTime(4, 3, 100'000);
    EXPECT_THAT(RankedCars(3), ElementsAre(4, 2, 3));

    SaveTime(5, pb::RANKING_ZOLT_COIN, 100'000);
    SaveBattle(6, 0, 0, 0, 50);
    SaveBattle(7, 0, 0, 0, 40);
    SaveBattle(6, 0, 0, 0, 30);
    EXPECT_THAT(RankedCars(20), ElementsAre(7, 6));

    const auto ranking = GetMessage<pb::Ranking>("ranking");
    ASSERT_EQ(ranking.lists_size(), 21);
    EXPECT_EQ(ranking.lists(3).top_records_size(), 10);
    EXPECT_EQ(ranking.lists(17).top_records(9).result(), 1'199'999u);
    EXPECT_EQ(ranking.lists(19).top_records(19).rank(), 20u);
}

TEST_F(RelayTest, TakesOnlyAnUpstreamProxyInTheShop) {
    for (const auto& [host, expected] : {std::pair{"192.168.10.5", "192.168.10.5:8080"}, {"127.0.0.1", ""}}) {
        m_relay->Resolve(host, "8080");
        Sys::Net::RelayPart::Status status;
        ASSERT_TRUE(WaitUntil([&] { return m_relay->GetStatus(status) == Sys::Net::CheckState::Passed; }));
        EXPECT_EQ(status.upstreamProxy, expected);
        EXPECT_EQ(Post("ping", "").status == 200, status.upstreamProxy.empty());
    }
}

TEST(Relay, CarriesItsOwnCabinetsCallsWithAnEncryptedKey) {
    NetworkedCabinet cabinet;
    MakeSaveFolders();
    cabinet.authority.EquipCabinet(".", "open sesame", kTerminalSerial);
    EXPECT_ANY_THROW(Sys::Net::Proxy().start(kTerminalSerial));

    cabinet.Start(kTerminalSerial, {.relay = std::make_shared<Sys::Net::Proxy>()},
                  "relay.key_pass_phrase = open sesame\n");
    pb::PingRequest ping;
    ping.set_ping(7);
    EXPECT_EQ(ServerCall<pb::PingResponse>(ping).Wait().response.pong(), 7u);
    EXPECT_EQ(HeaderOf(cabinet.server->GetReceived("/method/ping").at(0).headers, "Via"), "1.1 terminal");
}

}  // namespace
}  // namespace test
