#include <gmock/gmock.h>

#include <boost/asio/io_context.hpp>
#include <deque>

#include "APP/Network/Core/Service.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/Network/Error/NetworkCategory.h"
#include "APP/Network/Error/ServerCategory.h"
#include "APP/Network/Link/LinkSeal.h"
#include "APP/Network/Link/Local.h"
#include "APP/Network/Relay/Proxy.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Protobuf/message.pb.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/Network/Fixture/ServerCall.h"

namespace {

namespace pb = k529::protobuf;
using enum Sys::Net::CheckState;
using boost::system::error_code;
using Sys::Network;
using testing::Contains;
using testing::ElementsAre;
using Kind = rig::Fault::Kind;
using PingCall = test::ServerCall<pb::PingResponse>;
using Command = platform::ToolCommand;

pb::PingRequest Ping(uint32_t number = 1) {
    pb::PingRequest request;
    request.set_ping(number);
    return request;
}

SystemInfoRequestData Info() {
    SystemInfoRequestData info;
    Network::GetSystemInfo(info);
    return info;
}

std::string Name(const error_code& error) {
    return error.category().name() + (" " + std::to_string(error.value()));
}

/// Stands for every part at once, and notes what the core asks of them.
struct RecordingParts : Sys::Net::RelayPart, Sys::Net::DownloaderPart, Sys::Net::LogPart {
    void start(const std::string& serial) override { calls.push_back("start " + serial); }
    void stop() override { calls.push_back("stop"); }
    void SetGameServer(const Sys::Arcauth::GameServer& server, const std::string&) override {
        calls.push_back("server " + server.uri);
    }
    void init_data() override {}
    Sys::Net::CheckState GetStatus(Status& status) override {
        status.upstreamProxy = proxy;
        return Passed;
    }
    void Start(const std::string&, const std::string& via, const std::string&) override {
        calls.push_back("downloader via " + via);
    }
    void Stop() override {}
    void Download(const std::string&, const std::string&, Completion completion) override { completion({}); }
    bool put(const std::string&, const std::string& request, int status, std::chrono::milliseconds,
             const std::string& error) override {
        logged = request + " " + std::to_string(status) + " " + error;
        return true;
    }

    std::vector<std::string> calls;
    std::string proxy;
    std::string logged;
};

struct MakerService : Sys::Net::MakerServicePart {
    bool SetBoardInfo(const BoardInfo& info) override {
        board = info;
        return true;
    }
    bool SetAuthInfo(const AuthInfo& info) override {
        auth = info;
        return true;
    }
    void Start() override { state = Running; }
    void Stop() override { state = None; }
    void Poll() override { state = Network::IsChecking() ? state : Passed; }
    Sys::Net::CheckState GetAuthState() override { return state; }
    std::optional<Sys::Arcauth::Grant> GetIdent() override { return ident; }

    BoardInfo board;
    AuthInfo auth;
    Sys::Net::CheckState state = None;
    std::optional<Sys::Arcauth::Grant> ident;
};

class Core : public testing::Test, public test::NetworkedCabinet {
protected:
    /// A server on the relay's port of `where`, which answers as the relay would for a request that it has forwarded.
    rig::GameServer& StartRelayStandIn(const rig::ShopHost& where, const std::string& address) {
        const auto visit = where.Enter();
        m_relay.emplace(authority, rig::GameServerSettings{.directory = directory.Path() / "relay",
                                                           .host = address,
                                                           .port = Sys::Net::kRelayPort,
                                                           .alsoNamed = test::kRelaySerial});
        m_relay->Start();
        return *m_relay;
    }

    std::shared_ptr<RecordingParts> parts = std::make_shared<RecordingParts>();

private:
    std::optional<rig::GameServer> m_relay;
};

TEST_F(Core, ATerminalAuthenticatesAndPings) {
    EXPECT_THAT(Start(test::kTerminalSerial), ElementsAre(Passed, Passed, None));
    EXPECT_EQ(PingCall(Ping(42)).Wait().response.pong(), 42);
    EXPECT_THAT(server->GetReceived("/method/ping").at(0).headers,
                testing::IsSupersetOf<Sys::Http::Header>({{"Content-Type", "application/x-protobuf; revision=3332"},
                                                          {"User-Agent", "K529 Client; 280811000002"}}));
    const SystemInfoRequestData info = Info();
    EXPECT_FALSE(info.error);
    EXPECT_EQ(info.request.terminal_type(), pb::T_TERMINAL);
    EXPECT_EQ(info.request.shop_nickname(), "Bayside");
    EXPECT_EQ(info.networkId, "KTRN1000002");
    EXPECT_EQ(info.address, host.Address());
    EXPECT_EQ(info.shopRouter, rig::ShopNetwork::kRouterAddress);
}

TEST_F(Core, EachFailureGivesItsCodeAndOneCompletion) {
    RestartServer({.gameServer = {.serverTimeout = 1}});
    Start();
    const std::pair<rig::Fault, const char*> cases[] = {
        {{.status = 406}, "Protocol 550"},
        {{.status = 500}, "Protocol 551"},
        {{.status = 503}, "Protocol 552"},
        {{.status = 404}, "Debug 4"},
        {{.status = 409}, "Debug 3"},
        {{.status = 302}, "Debug 1"},
        {{.status = 410}, "system 0"},
        {{.status = 504, .detail = "Host Not Found"}, "Server 523"},
        {{.status = 200, .body = "\xff\xff"}, "Protocol 553"},
        {{.status = 200, .body = "\x10\x07"}, "Protocol 553"},  // A pong without the required error.
        {{.kind = Kind::Stall}, "Server 522"},
        {{.kind = Kind::Drop}, "Server 522"},
    };
    std::deque<PingCall> calls;
    for (const auto& [fault, expected] : cases) {
        server->ClearFaults();
        server->AddFault(fault);
        PingCall& call = calls.emplace_back(Ping());
        EXPECT_EQ(Name(call.Error()), expected);
        EXPECT_TRUE(call.controller.Failed()) << expected;
        EXPECT_FALSE(call.response.has_pong());
    }
    Network::Finalize();
    for (const PingCall& call : calls) {
        EXPECT_EQ(call.completions, 1);
    }
}

TEST_F(Core, AStockedUploadIsASuccessAndAnIncompleteRequestIsNotSent) {
    Start();
    server->AddFault({.status = 202, .body = "<html>"});
    test::ServerCall<pb::RegisterGhostTrailResponse> upload{pb::RegisterGhostTrailRequest()};
    EXPECT_FALSE(upload.Wait().controller.Failed());
    EXPECT_TRUE(upload.response.IsInitialized());

    EXPECT_EQ(Name(test::ServerCall<pb::UpdateCarResponse>(pb::UpdateCarRequest()).Error()), "Debug 2");
    EXPECT_TRUE(server->GetReceived("/method/update_car").empty());
}

TEST_F(Core, AnUnknownGameServerHostGives523) {
    RestartServer({.gameServer = {.uri = "https://nowhere.invalid"}});
    Start();
    EXPECT_EQ(Name(PingCall(Ping()).Error()), "Server 523");
}

TEST_F(Core, RenewRecoversOnceTheAuthenticationServerIsBack) {
    server->Stop();
    EXPECT_THAT(Start(), ElementsAre(Passed, Failed, None));
    EXPECT_EQ(Name(Info().error), "Arcauth 514");
    EXPECT_EQ(Name(PingCall(Ping()).Error()), "Server 521");
    error_code downloadError;
    Network::Download("https://example.invalid/a", "a", [&](const error_code& error) { downloadError = error; });
    EXPECT_EQ(Name(downloadError), "Arcauth 514");

    RestartServer();
    Network::Renew();
    EXPECT_THAT(Settle(), ElementsAre(Passed, Passed, None));
    EXPECT_THAT(tools->GetCommands(), Contains(Command{"/sbin/dhclient", "-1", "eth0"}));
    EXPECT_FALSE(PingCall(Ping()).Error());
}

TEST_F(Core, TheAuthenticationAcceptsOnlyASoundReplyFromATrustedServer) {
    for (const char* uri : {"http://192.168.10.1:8443", "https://", "https://a b", "https://host/?x"}) {
        RestartServer({.gameServer = {.uri = uri}});
        Start();
        EXPECT_EQ(Name(Info().error), "Arcauth 517") << uri;
    }
    RestartServer();
    Start("28081X");
    EXPECT_EQ(Name(Info().error), "Arcauth 511");
    Start(test::kDriveSerial, {}, "arcauth.server = http://192.168.10.1:8443\n");
    EXPECT_EQ(Name(Info().error), "Arcauth 510");
    server->AddFault({.status = 200, .body = "not compressed", .count = 1});
    Start();
    EXPECT_EQ(Name(Info().error), "Arcauth 516");
    rig::CertificateAuthority().EquipCabinet(directory.Path());
    Start();
    EXPECT_EQ(Name(Info().error), "Arcauth 515");
}

TEST_F(Core, AnOfflineCabinetDoesNotAuthenticate) {
    Start();
    Network::Stop();
    Network::SetOffline(true);
    Network::Start(test::kDriveSerial);
    EXPECT_THAT(Settle(), ElementsAre(Passed, None, None));
    EXPECT_EQ(server->GetReceived("/sys/").size(), 1);

    Network::SetOffline(false);
    Network::Start(test::kDriveSerial);
    EXPECT_THAT(Settle(), ElementsAre(Passed, Passed, None));
}

TEST_F(Core, TheSelfCheckNamesWhatIsWrongWithTheShopNetwork) {
    EXPECT_THAT(Start(test::kDriveSerial, {}, "network.gateway = 192.168.10.254\n"), ElementsAre(Failed, Failed, None));
    EXPECT_EQ(Name(Info().error), "Network 502");
    EXPECT_EQ(Name(PingCall(Ping()).Error()), "Network 502");
    Start(test::kDriveSerial, {}, "network.gateway = 10.0.0.1\n");
    EXPECT_EQ(Name(Info().error), "Network 504");
    tools->SetResult("/bin/ping", {{"4 packets transmitted, 0 received, 100% packet loss"}, 1});
    Start();
    EXPECT_EQ(Name(Info().error), "Network 501");
    host.Configure({"address flush dev eth0"});
    Start();
    EXPECT_EQ(Name(Info().error), "Network 503");
}

TEST_F(Core, APulledCableIsNoticedAndSoIsItsReturn) {
    Start();
    const auto checkUntil = [&](Sys::Net::CheckState state) {
        return test::WaitUntil([&] { return Network::StartCableCheck() && Settle()[Network::kLocalNetwork] == state; });
    };
    shop.SetCable(host, false);
    ASSERT_TRUE(checkUntil(Failed));
    EXPECT_EQ(Name(Info().error), "Network 505");
    shop.SetCable(host, true);
    ASSERT_TRUE(checkUntil(Passed));
    EXPECT_FALSE(PingCall(Ping()).Error());
}

TEST_F(Core, StopCompletesEveryCallInFlight) {
    Start();
    server->AddFault({.kind = Kind::Stall});
    std::deque<PingCall> calls;
    for (int count = 0; count < 8; ++count) {
        calls.emplace_back(Ping());
    }
    ASSERT_TRUE(test::WaitUntil([&] { return !server->GetReceived("/method/").empty(); }));
    Network::Stop();
    for (const PingCall& call : calls) {
        EXPECT_EQ(call.completions, 1);
        EXPECT_TRUE(call.controller.Failed());
    }
    EXPECT_EQ(Name(PingCall(Ping()).Error()), "Server 521");

    const auto keptStub = Network::GetRpcStub();
    Network::Finalize();
    Network::Controller controller;
    const pb::PingRequest request;
    pb::PingResponse response;
    keptStub->ping(&controller, &request, &response, nullptr);
    EXPECT_TRUE(controller.Failed());
    EXPECT_EQ(Name(PingCall(Ping()).Error()), "Server 521");
}

TEST_F(Core, TheOperatorsTestsReportWhatTheToolsSay) {
    Start(test::kTerminalSerial, {}, "network.wifi_address = 192.168.10.2\n");
    ASSERT_TRUE(Network::StartLocalTest());
    EXPECT_EQ(Info().shopRouterPing, Running);
    EXPECT_EQ(Info().hopCount, -1);
    EXPECT_FALSE(Network::StartOnlineCheck());
    EXPECT_FALSE(Network::SetDate(1400000000));
    Settle();
    EXPECT_THAT((std::array{Info().cable, Info().gatewayPing, Info().shopRouterPing}), testing::Each(Passed));
    EXPECT_EQ(Info().hopCount, 1);

    tools->SetResult("/bin/ping", {{"3% packet loss", "rtt min/avg/max/mdev = 1.0/27.9/40.0/2.0 ms"}, 0});
    ASSERT_TRUE(Network::StartOnlineCheck());
    Settle();
    EXPECT_EQ(std::tuple(Info().online, Info().onlineResponseTime, Info().onlineLoss), std::tuple(Passed, 27, 3));
    ASSERT_TRUE(Network::StartWiFiCheck());
    Settle();
    EXPECT_EQ(Info().wiFi, Failed);

    ASSERT_TRUE(Network::CheckPackage("update/a.pkg"));
    EXPECT_EQ(Network::GetPackageCheckResult(), Running);
    Settle();
    EXPECT_EQ(Network::GetPackageCheckResult(), Failed);

    ASSERT_TRUE(Network::SetDate(1400000000));
    Settle();
    ASSERT_TRUE(Network::StartNtp());
    Network::Stop();
    Network::Reboot("");
    ASSERT_TRUE(test::WaitUntil([&] { return hasMonitorEnded.load(); }));
    EXPECT_THAT(tools->GetCommands(), Contains(Contains("2014.05.13-16:53:20")));
    EXPECT_THAT(tools->GetCommands(), Contains(Contains("/etc/ntp-terminal.conf")));
}

TEST_F(Core, ADriveFindsItsTerminalOnTheLinkAndAsksThroughIt) {
    const auto log = std::make_shared<RecordingParts>();
    const auto watch = std::make_shared<RecordingParts>();
    Start(test::kDriveSerial, {.relay = parts, .log = log, .watch = watch});
    EXPECT_THAT(parts->calls, testing::IsEmpty());
    EXPECT_EQ(Name(PingCall(Ping()).Error()), "Server 522");

    rig::ShopHost& terminal = shop.AddHost();
    Sys::Net::Proxy relay;
    Sys::Net::Local link(Network::GetIoService(), pb::Message(), 4, Sys::Net::kLinkGroupAddress, Sys::Net::kLinkPort);
    // The drive takes the terminal's frames only under the seal of a terminal's certificate.
    const std::filesystem::path certificate = directory.Path() / "terminal-cert.pem";
    const std::filesystem::path key = directory.Path() / "terminal-key.pem";
    authority.IssueClient(test::kTerminalSerial, certificate, key);
    link.SealFrames(Sys::Net::LinkSealer::Load(certificate, key, {}));
    {
        const auto visit = terminal.Enter();
        relay.start(test::kTerminalSerial);
        relay.SetGameServer({.uri = server->GetUri()}, rig::kCaCertificateFile);
        ASSERT_TRUE(link.start(4, 0));
    }
    pb::Message beat;
    using SlotState = SystemInfoRequestData::SlotState;
    // A terminal that says it is another than the relay's certificate names is not asked.
    const auto isHeardAs = [&](const std::string& serial) {
        const auto info = Info();
        return link.post_message(&beat) && info.slots.at(4).state == SlotState::Present && info.cabinets.contains(4) &&
               info.cabinets.at(4).serial == serial;
    };
    beat.mutable_heart_beat()->set_pcb_serial("280811000009");
    ASSERT_TRUE(test::WaitUntil([&] { return isHeardAs("280811000009"); }));
    EXPECT_TRUE(PingCall(Ping()).Error());
    beat.mutable_heart_beat()->set_pcb_serial(test::kTerminalSerial);
    ASSERT_TRUE(test::WaitUntil([&] { return isHeardAs(test::kTerminalSerial); }));
    EXPECT_FALSE(PingCall(Ping()).Error());
    EXPECT_EQ(watch->logged, "ping 200 ") << "a watcher hears of every request";
    EXPECT_EQ(log->logged, "") << "only a relay cabinet logs its requests";
    std::vector<pb::Message> messages;
    ASSERT_TRUE(Network::GetLanMessages(messages));
    EXPECT_TRUE(messages.at(4).has_heart_beat());

    pb::CarSummaryQuery query;
    query.set_name("あ&b=");
    query.set_model(3);
    for (const size_t earlier : {0, 1}) {
        EXPECT_FALSE(test::ServerCall<pb::CarSummary>(query).Error());
        EXPECT_EQ(server->GetReceived("/resource/").at(earlier).uri,
                  "/resource/car_summary?model=3&name=%E3%81%82%26b%3D");
    }
    EXPECT_FALSE(test::ServerCall<pb::LoadUserResponse>(pb::LoadUserRequest()).Error());
    EXPECT_THAT(server->GetReceived("/method/load_user").at(0).headers,
                Contains(Sys::Http::Header{"User-Agent", "K529 Client; 280810000001; 280811000002"}));

    Network::SetSelfPcbId(4);
    EXPECT_TRUE(test::WaitUntil([&] {
        return link.post_message(&beat) && Network::PostMessage(beat) &&
               Info().slots.at(4).state == SlotState::Duplicate;
    }));
    Network::Stop();
    EXPECT_FALSE(Network::GetLanMessages(messages));
}

TEST_F(Core, ARelayCabinetDrivesItsPartsAndLogsItsRequests) {
    StartRelayStandIn(host, "127.0.0.1").AddFault({.status = 503, .detail = "Maintenance"});
    Start(test::kRelaySerial, {.relay = parts, .downloader = parts, .log = parts});
    EXPECT_THAT(parts->calls, Contains("start 280819000003"));
    EXPECT_EQ(parts->calls.back(), "server " + server->GetUri());
    EXPECT_FALSE(Network::PostMessage(pb::Message()));

    parts->proxy = "10.0.0.9:3128";
    Settle();
    EXPECT_EQ(Network::GetProxy(), parts->proxy);
    EXPECT_EQ(parts->calls.back(), "downloader via 10.0.0.9:3128");

    EXPECT_EQ(PingCall(Ping()).Wait().controller.ErrorText(), "503 Service Unavailable(Maintenance)");
    EXPECT_EQ(parts->logged, "ping 503 Maintenance");
    error_code downloadError = Sys::Error::DebugError::General;
    Network::Download("https://example.invalid/a", "a", [&](const error_code& error) { downloadError = error; });
    EXPECT_FALSE(downloadError);
    Network::Stop();
    EXPECT_EQ(parts->calls.back(), "stop");
}

TEST_F(Core, TheMakersServiceFollowsTheAuthenticationAndMayNameTheGameServer) {
    const auto maker = std::make_shared<MakerService>();
    maker->ident.emplace().gameServer.uri = server->GetUri() + "/";
    server->AddFault(
        {"/sys/", Kind::Answer, 200, "", Sys::Arcauth::EncodeGrant({{}, {.placeId = "ASW7", .routerAddress = 9}})});
    Start(test::kDriveSerial, {.makerService = maker});
    EXPECT_THAT(Settle(), ElementsAre(Passed, Passed, Passed));
    EXPECT_EQ(maker->board.gameCd + maker->board.countryCd + maker->auth.placeCode, "KQ8JPNASW7");
    EXPECT_EQ(maker->auth.routerAddress, 9);
    EXPECT_TRUE(Info().checksForUpdates);
    EXPECT_FALSE(PingCall(Ping()).Error());
    Network::Stop();
    EXPECT_EQ(maker->state, None);
}

class Client : public Sys::Service {
public:
    std::vector<std::string> events;

    void Finish() {
        ASSERT_TRUE(test::WaitUntil([this] { return !IsBusy(); }));
        EXPECT_THAT(events, testing::IsEmpty());
        Update();
    }

private:
    bool FillPing(pb::PingRequest&) override { return true; }
    bool FillLoadCar(pb::LoadCarRequest&) override { return true; }
    bool FillUpdateCar(pb::UpdateCarRequest&) override { return true; }
    bool FillPlaceList(pb::PlaceListQuery&) override { return true; }
    bool OnPlaceList(const pb::PlaceList&) override {
        events.push_back("places");
        return true;
    }
    bool OnLoadCar(const pb::LoadCarResponse& response) override {
        events.push_back(pb::ErrorCode_Name(response.error()));
        return true;
    }
    void OnDispatched() override { events.push_back(Name(GetError())); }
};

TEST_F(Core, AServiceRefusesWhatItCannotSendAndRunsItsHooksOnlyInUpdate) {
    Start();
    for (const char* operation : {"no_such", "load_user", "update_car"}) {
        Client client;
        EXPECT_FALSE(client.Request(operation)) << operation;
        EXPECT_FALSE(client.IsBusy());
    }
    server->AddFault({.pathPrefix = "/method/ping", .status = 410, .count = 1});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"place_list", {"places", "system 0"}},
        {"load_car", {"ERR_NOT_FOUND", "Server 524"}},
        {"ping", {"Debug 1"}},
    };
    for (const auto& [operation, expected] : cases) {
        Client client;
        ASSERT_TRUE(client.Request(operation));
        client.Finish();
        EXPECT_EQ(client.events, expected);
    }
    server->AddFault({.kind = Kind::Stall});
    EXPECT_TRUE(Client().Request("ping"));  // Gone before its completion, which Stop brings about.
    Network::Stop();
}

}  // namespace
