#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <deque>
#include <fstream>

#include "rig/Host/Process.h"
#include "rig/Network/MalformedRequests.h"
#include "tests/APP/Network/Http/HttpFixture.h"

namespace test {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class HttpServer : public HttpFixture {
protected:
    static constexpr char kCabinetSerial[] = "280810000001";
    inline static const TlsIdentity kCabinetIdentity{"cabinet-cert.pem", "cabinet-key.pem", ""};

    struct TcpStates {
        size_t established = 0;
        size_t other = 0;  ///< Such as closing or closed and waiting: a connection that did not last.
        bool operator==(const TcpStates&) const = default;
    };

    /// A server that asks TLS clients for a certificate of the run's authority, as the relay does.
    void StartCabinetServer(const ServerLimits& limits = {}) {
        m_authority.IssueClient(kCabinetSerial, kCabinetIdentity.certificateFile, kCabinetIdentity.keyFile);
        m_pHandler->asksWhoClientsAre = true;
        StartServer(limits);
    }

    Client CabinetClient() {
        return Client(m_ioService, "", rig::kCaCertificateFile, kPatience, 0, 0, false, kCabinetIdentity);
    }

    /// The TCP sockets of this test's network that have `port` at one end, but the listening one.
    static TcpStates CountTcpStates(uint16_t port) {
        constexpr std::string_view kEstablished = "01";
        constexpr std::string_view kListening = "0A";
        std::ifstream table("/proc/net/tcp");  // Its size says nothing of its length.
        std::string line;
        std::getline(table, line);
        TcpStates states;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const auto portOf = [](const std::string& endpoint) {
                return static_cast<uint16_t>(std::stoul(endpoint.substr(endpoint.find(':') + 1), nullptr, 16));
            };
            if ((portOf(local) == port || portOf(remote) == port) && state != kListening) {
                ++(state == kEstablished ? states.established : states.other);
            }
        }
        return states;
    }

    /// Everything that the server says to these bytes.
    std::string Say(std::string_view bytes) {
        const RawSocket socket = RawSocket::ConnectTo(m_server->GetPort());
        socket.Send(bytes);
        ::shutdown(socket.Descriptor(), SHUT_WR);
        return socket.ReadToEnd();
    }

    /// The first flight of a TLS client, which a server works on as it would on any.
    static std::string ClientHello() {
        const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
        const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(context.get()), SSL_free);
        BIO* const output = BIO_new(BIO_s_mem());
        SSL_set_bio(connection.get(), BIO_new(BIO_s_mem()), output);
        SSL_connect(connection.get());
        char* bytes = nullptr;
        const long size = BIO_get_mem_data(output, &bytes);
        return std::string(bytes, static_cast<size_t>(size));
    }

    /// The output of a shell command, followed by "exit" and its status.
    static std::string Shell(const std::string& command) {
        std::filesystem::remove("output");
        const auto status = rig::Process({.command = {"sh", "-c", command}, .output = "output"}).Wait(60s);
        return ReadFile("output") + "exit " + std::to_string(status.value_or(-1));
    }
};

TEST_F(HttpServer, OnePortCarriesBinaryBodiesOverTlsAndPlainToALateHandler) {
    std::vector<std::jthread> latecomers;
    m_pHandler->handle = [&](const Request& request, Reply& reply, auto completion) {
        latecomers.emplace_back([&request, &reply, completion] {
            std::this_thread::sleep_for(20ms);
            TestHandler::Echo(request, reply, completion);
            reply.Clear();
            completion();
        });
    };
    StartServer();
    Client client = MakeClient();
    const std::string body = BinaryText(300'000);
    for (const auto& [scheme, seen] : {std::pair{"https", "tls"}, {"http", "plain"}, {"https", "tls"}}) {
        ASSERT_EQ(Fetch(client, "POST", Url(scheme, "/a?b", "localhost"), body), kOk);
        EXPECT_TRUE(m_last.body.str() == body);
        EXPECT_EQ(m_last.Header("X-Seen"), std::string("POST /a?b ") + seen);
        EXPECT_EQ(m_last.Header("Content-Type"), "application/octet-stream");
    }
    m_server->Stop();
}

TEST_F(HttpServer, RefusesBadRequestsBeforeTheHandlerSeesThem) {
    constexpr size_t kContentBytes = 1000;
    StartServer({.contentBytes = kContentBytes});
    const std::string post = "POST / HTTP/1.1\r\n";
    std::vector<rig::MalformedRequest> cases = rig::MalformedRequests(kContentBytes);
    cases.push_back({post + "Content-Length: 900000\r\n\r\n" + std::string(900'000, 'x'), 413});
    for (const auto& [request, status, isPlainOnly] : cases) {
        EXPECT_THAT(Say(request),
                    AllOf(StartsWith("HTTP/1.1 " + std::to_string(status)), HasSubstr("Connection: close")))
            << request.substr(0, 100);
    }
    EXPECT_EQ(Say(post + "Content-Length: 5\r\n\r\ncut"), "");
    EXPECT_EQ(m_pHandler->calls, 0);
    EXPECT_THAT(Say(post + "Content-Length: 1000\r\n\r\n" + std::string(1000, 'x')), StartsWith("HTTP/1.1 200"));
}

TEST_F(HttpServer, AnswersPipelinedRequestsInOrderAndFramesEachReply) {
    m_pHandler->handle = [](const Request& request, Reply& reply, auto completion) {
        reply = {.status = std::stoi(request.uri.substr(1)),
                 .headers = {{"Transfer-Encoding", "chunked"}, {"Content-Length", "77"}},
                 .content = "body" + request.content};
        completion();
    };
    StartServer();
    EXPECT_EQ(Say("HEAD /200 HTTP/1.1\r\n\r\n"
                  "GET /304 HTTP/1.1\r\n\r\n"
                  "PUT /201 HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n!\r\n0\r\n\r\n"
                  "GET /299 HTTP/1.0\r\n\r\n"
                  "GET /200 HTTP/1.1\r\n\r\n"),
              "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 77\r\n\r\n"
              "HTTP/1.1 304 Not Modified\r\nConnection: keep-alive\r\n\r\n"
              "HTTP/1.1 201 Created\r\nConnection: keep-alive\r\nContent-Length: 5\r\n\r\nbody!"
              "HTTP/1.1 299 Unknown\r\nConnection: close\r\nContent-Length: 4\r\n\r\nbody");
}

TEST_F(HttpServer, SurvivesAHandlersMistakes) {
    m_pHandler->handle = [this](const Request& request, Reply& reply, auto completion) {
        if (request.uri == "/throw") {
            throw std::runtime_error("on purpose");
        } else if (request.uri == "/inject") {
            reply = {.status = kOk, .headers = {{"X", "a\r\nInjected: 1"}}};
            completion();
        } else if (request.uri == "/blank") {
            completion();
        } else if (request.uri == "/default") {
            m_pHandler->RequestHandlerBase::HandleRequest(request, reply, completion);
        }
    };
    StartServer();
    for (const std::string path : {"/throw", "/inject", "/blank"}) {
        EXPECT_THAT(Say("GET " + path + " HTTP/1.1\r\n\r\n"),
                    AllOf(StartsWith("HTTP/1.1 500"), Not(HasSubstr("Injected"))));
    }
    EXPECT_EQ(Say("GET /forget HTTP/1.1\r\n\r\n"), "");
    EXPECT_THAT(Say("GET /default HTTP/1.1\r\n\r\n"), AllOf(StartsWith("HTTP/1.1 501"), HasSubstr("Date: ")));
}

TEST_F(HttpServer, ClosesSilentSlowAndIdleConnections) {
    StartServer({.transferTimeout = 500ms, .idleTimeout = 100ms});
    for (const char* bytes : {"", "\x16\x03", "GET / HT"}) {
        const RawSocket socket = RawSocket::ConnectTo(m_server->GetPort());
        socket.Send(bytes);
        EXPECT_EQ(socket.ReadToEnd(), "");
    }
    const RawSocket socket = RawSocket::ConnectTo(m_server->GetPort());
    socket.Send("GET / HTTP/1.1\r\n\r\n");
    EXPECT_THAT(socket.ReadToEnd(), HasSubstr("keep-alive"));
}

TEST_F(HttpServer, ANewConnectionMustSayWhatItWantsWithinTheHeadTimeOut) {
    // The socket's read gives up long before the transfer time-out: only the head time-out can close these in time.
    StartServer({.transferTimeout = 120s, .headTimeout = 300ms});
    for (const char* bytes : {"", "\x16\x03", "GET / HT", "POST / HTTP/1.1\r\nContent-Length: 9\r\n\r\nabc"}) {
        const RawSocket socket = RawSocket::ConnectTo(m_server->GetPort());
        socket.Send(bytes);
        EXPECT_EQ(socket.ReadToEnd(), "") << bytes;
    }
}

TEST_F(HttpServer, ABodyThatKeepsComingIsNotCutByTheHeadTimeOut) {
    StartServer({.transferTimeout = 120s, .headTimeout = 2s});
    const RawSocket socket = RawSocket::ConnectTo(m_server->GetPort());
    constexpr int kSteps = 30;
    socket.Send("POST / HTTP/1.1\r\nContent-Length: " + std::to_string(kSteps) + "\r\n\r\n");
    for (int step = 0; step < kSteps; ++step) {
        std::this_thread::sleep_for(100ms);
        socket.Send("x");
    }
    EXPECT_THAT(socket.ReadHead(), StartsWith("HTTP/1.1 200"));
}

TEST_F(HttpServer, APeerThatTakesNothingOfItsReplyIsClosedWithinTheHeadTimeOut) {
    // Far more than the sockets' buffers hold, so that the reply waits for the peer.
    constexpr size_t kReplyBytes = 64 << 20;
    m_pHandler->handle = [](const Request&, Reply& reply, const RequestHandlerBase::Completion& completion) {
        reply.status = kOk;
        reply.content.assign(kReplyBytes, 'x');
        FinishReply(reply);
        completion();
    };
    StartServer({.transferTimeout = 120s, .headTimeout = 300ms});
    const RawSocket socket = RawSocket::ConnectTo(m_server->GetPort());
    socket.Send("GET / HTTP/1.1\r\n\r\n");
    std::this_thread::sleep_for(2s);
    EXPECT_LT(socket.ReadToEnd().size(), kReplyBytes) << "what the buffers held, then the close";
}

TEST_F(HttpServer, TwoHundredSilentConnectionsFromAHundredAddressesKeepNoCabinetOut) {
    // Nothing is closed by a time-out here: the cabinet gets in only by taking the place of the oldest stranger.
    constexpr int kAddresses = 100;
    constexpr int kPerAddress = 2;
    constexpr size_t kStrangers = 16;
    StartCabinetServer(
        {.transferTimeout = 120s, .idleTimeout = 120s, .headTimeout = 120s, .strangerConnections = kStrangers});
    // A stranger in the middle of its TLS handshake goes last.
    const std::unique_ptr<RawSocket> handshaking = RawSocket::ConnectFrom("127.0.3.1", m_server->GetPort());
    handshaking->Send(std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11));
    std::this_thread::sleep_for(100ms);
    std::vector<std::unique_ptr<RawSocket>> silent;
    for (int address = 0; address < kAddresses; ++address) {
        const std::string source = "127.0.1." + std::to_string(address + 1);
        for (int i = 0; i < kPerAddress; ++i) {
            silent.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
        }
    }
    Client cabinet = CabinetClient();
    for (int request = 0; request < 3; ++request) {
        ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "cabinet"), kOk);
        EXPECT_EQ(m_last.body.str(), "cabinet");
    }
    pollfd stillOpen{.fd = handshaking->Descriptor(), .events = POLLIN, .revents = 0};
    EXPECT_EQ(::poll(&stillOpen, 1, 0), 0) << "the handshake was cut short for connections that said nothing";
    m_server->Stop();
    size_t closed = 0;
    for (const auto& socket : silent) {
        closed += socket->ReadWhatIsThere().empty() ? 1 : 0;
    }
    EXPECT_EQ(closed, silent.size()) << "closed without a word: nothing is known of them";
}

TEST_F(HttpServer, StrangersThatStopHalfWayThroughTheirRequestsKeepNoCabinetOut) {
    StartCabinetServer({.transferTimeout = 120s, .idleTimeout = 120s, .headTimeout = 120s});
    // The places and the line are all the strangers', each with a head or a body that never ends, from addresses of
    // their own.
    std::vector<std::unique_ptr<RawSocket>> halfWay;
    for (size_t i = 0; i < 4 * kMaxClients; ++i) {
        const std::string source = "127.0.2." + std::to_string(i + 1);
        halfWay.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
        halfWay.back()->Send(i % 2 == 0 ? "POST / HTTP/1.1\r\nContent-Length: 1000\r\n\r\nabc" : "GET / HT");
    }
    std::this_thread::sleep_for(200ms);
    Client cabinet = CabinetClient();
    for (int request = 0; request < 3; ++request) {
        ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "cabinet"), kOk);
        EXPECT_EQ(m_last.body.str(), "cabinet");
    }
    m_server->Stop();
}

TEST_F(HttpServer, StrangersRefusedFasterThanTheyLingerKeepNoMoreDescriptorsThanTheirConnections) {
    constexpr size_t kStrangers = 4;
    constexpr size_t kRefused = 40;
    StartCabinetServer({.strangerConnections = kStrangers});
    const auto openSockets = [] {
        return std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd"), [](const auto& entry) {
            std::error_code error;
            return std::filesystem::read_symlink(entry.path(), error).string().starts_with("socket:");
        });
    };
    const auto before = openSockets();
    // Each is answered 400 at once and then waits for the stranger to close, which it never does; this end keeps its
    // own sockets open, so only the server's closes show.
    std::vector<std::unique_ptr<RawSocket>> refused;
    for (size_t i = 0; i < kRefused; ++i) {
        const std::string source = "127.0.7." + std::to_string(i + 1);
        refused.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
        refused.back()->Send("NONSENSE\r\n\r\n");
        EXPECT_THAT(refused.back()->ReadHead(), StartsWith("HTTP/1.1 400"));
    }
    EXPECT_LE(openSockets() - before, static_cast<long>(kRefused + kStrangers + 1));
    Client cabinet = CabinetClient();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "cabinet"), kOk);
    m_server->Stop();
}

TEST_F(HttpServer, StrangersWhoseRequestsHoldEveryPlaceGiveThemUpToACabinet) {
    // Nothing is closed by a time-out here: the places are the strangers' while their requests are answered, a TLS
    // upgrade that never begins or an answer that is never taken, and the cabinet gets one only by taking it.
    StartCabinetServer({.transferTimeout = 120s, .idleTimeout = 120s, .headTimeout = 120s});
    std::vector<std::unique_ptr<RawSocket>> holders;
    for (size_t i = 0; i < kMaxClients; ++i) {
        const std::string source = "127.0.4." + std::to_string(i + 1);
        holders.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
        holders.back()->Send("OPTIONS * HTTP/1.1\r\nUpgrade: TLS/1.0\r\nConnection: Upgrade\r\n\r\n");
        EXPECT_THAT(holders.back()->ReadHead(), StartsWith("HTTP/1.1 101"));
    }
    Client cabinet = CabinetClient();
    for (int request = 0; request < 3; ++request) {
        ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "cabinet", {}, 5), kOk);
    }
    m_server->Stop();
}

TEST_F(HttpServer, HandshakesThatStallKeepNoCabinetsHandshakeWaiting) {
    constexpr size_t kHandshakes = 2;
    StartCabinetServer({.transferTimeout = 120s,
                        .idleTimeout = 120s,
                        .headTimeout = 120s,
                        .handshakes = kHandshakes,
                        .handshakeGrace = 200ms});
    // Whole first flights that go no further hold the handshakes worked on, and first records that never end wait
    // beside them, more of them than there are handshakes.
    std::vector<std::unique_ptr<RawSocket>> stalled;
    for (size_t i = 0; i < 3 * kHandshakes; ++i) {
        const std::string source = "127.0.5." + std::to_string(i + 1);
        stalled.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
        stalled.back()->Send(i < kHandshakes ? ClientHello() : std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc", 9));
    }
    std::this_thread::sleep_for(100ms);
    for (int request = 0; request < 3; ++request) {
        Client again = CabinetClient();  // A handshake for each.
        ASSERT_EQ(Fetch(again, "POST", Url("https"), "cabinet", {}, 5), kOk);
    }
    m_server->Stop();
}

TEST_F(HttpServer, AddressesWhoseHandshakesStalledWaitBehindACabinetsHandshake) {
    constexpr size_t kHandshakes = 2;
    constexpr size_t kAddresses = 16;
    constexpr auto kGrace = 600ms;
    StartCabinetServer({.transferTimeout = 120s,
                        .idleTimeout = 120s,
                        .headTimeout = 120s,
                        .handshakes = kHandshakes,
                        .handshakeGrace = kGrace});
    // Each address of a host keeps one whole first flight that goes no further in line, so that no address has more
    // waiting than a cabinet's: only what their handshakes have taken before tells them apart.
    const auto stall = [&](std::vector<std::unique_ptr<RawSocket>>& stalled) {
        for (size_t i = 0; i < kAddresses; ++i) {
            const std::string source = "127.0.6." + std::to_string(i + 1);
            stalled.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
            stalled.back()->Send(ClientHello());
        }
    };
    std::vector<std::unique_ptr<RawSocket>> before;
    stall(before);
    for (size_t i = 0; i + kHandshakes < kAddresses; ++i) {
        EXPECT_EQ(before[i]->ReadToEnd().find("HTTP/"), std::string::npos);  // Given up once overdue.
    }
    std::vector<std::unique_ptr<RawSocket>> again;
    stall(again);
    std::this_thread::sleep_for(100ms);
    // Behind all of them in turn it would wait for kAddresses / kHandshakes graces; ahead of them, one at most.
    Client cabinet = CabinetClient();
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "cabinet", {}, 30), kOk);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, kAddresses / kHandshakes * kGrace / 2);
    m_server->Stop();
}

TEST_F(HttpServer, AsksEachTlsClientForACertificateOfItsAuthorityAndNamesIt) {
    constexpr char kSerial[] = "280810000001";
    m_authority.IssueClient(kSerial, "cabinet-cert.pem", "cabinet-key.pem", "secret");
    rig::CertificateAuthority().IssueClient(kSerial, "stranger-cert.pem", "stranger-key.pem");
    m_pHandler->asksWhoClientsAre = true;
    m_pHandler->handle = [](const Request& request, Reply& reply, auto completion) {
        reply = {.status = kOk, .content = request.clientName};
        completion();
    };
    StartServer();
    const auto clientWith = [this](const TlsIdentity& identity) {
        return Client(m_ioService, "", rig::kCaCertificateFile, kPatience, 0, 0, false, identity);
    };

    Client cabinet = clientWith({"cabinet-cert.pem", "cabinet-key.pem", "secret"});
    ASSERT_EQ(Fetch(cabinet, "GET", Url("https")), kOk);
    EXPECT_EQ(m_last.body.str(), kSerial);
    ASSERT_EQ(Fetch(cabinet, "GET", Url("http")), kOk);
    EXPECT_EQ(m_last.body.str(), "") << "nobody is named without TLS";

    Client anonymous = MakeClient();
    Client stranger = clientWith({"stranger-cert.pem", "stranger-key.pem", ""});
    Client wrongPhrase = clientWith({"cabinet-cert.pem", "cabinet-key.pem", "guess"});
    for (Client* client : {&anonymous, &stranger, &wrongPhrase}) {
        EXPECT_EQ(Fetch(*client, "GET", Url("https")), kHandshakeFailed);
    }
    EXPECT_EQ(m_pHandler->calls, 2);
}

TEST_F(HttpServer, FiftyKeepAliveCabinetsShareFivePlacesWithoutANewHandshake) {
    constexpr size_t kCabinets = 50;
    // The fifty cabinets' handshakes are all made by this test's one thread, so on a busy machine one can wait for
    // the others' work longer than the server's grace. With fewer worked on at once than there are cabinets, others
    // would wait behind it, and it would be given up as stalled: a lost first request, not the places shared.
    StartCabinetServer({.handshakes = kCabinets});
    std::deque<Client> cabinets;
    for (size_t i = 0; i < kCabinets; ++i) {
        cabinets.emplace_back(m_ioService, "", rig::kCaCertificateFile, kPatience, 0, 0, false, kCabinetIdentity);
    }
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        std::deque<Outcome> outcomes(cabinets.size());
        for (size_t i = 0; i < cabinets.size(); ++i) {
            Begin(cabinets[i], outcomes[i], "POST", Url("https"), std::to_string(i));
        }
        RunClients();
        for (size_t i = 0; i < cabinets.size(); ++i) {
            ASSERT_THAT(outcomes[i].results, ElementsAre(kOk));
            EXPECT_EQ(outcomes[i].body.str(), std::to_string(i));
        }
    }
    EXPECT_EQ(CountTcpStates(m_server->GetPort()), (TcpStates{.established = 2 * kCabinets, .other = 0}))
        << "each cabinet keeps the one connection that it opened, at both ends";
    m_server->Stop();
    EXPECT_EQ(m_pHandler->calls, kRounds * cabinets.size()) << "a request that was tried again was handled twice";
}

TEST_F(HttpServer, ACabinetBeyondItsConnectionsIsAnsweredOverItsTls) {
    std::vector<RequestHandlerBase::Completion> stalled;
    m_pHandler->handle = [&](const Request&, Reply& reply, auto completion) {
        reply.status = kOk;
        stalled.push_back(completion);
    };
    constexpr size_t kConnections = 2;
    StartCabinetServer({.peerConnections = kConnections});
    std::deque<Client> cabinets;
    std::deque<Outcome> outcomes(kConnections + 1);
    for (size_t i = 0; i <= kConnections; ++i) {
        cabinets.emplace_back(m_ioService, "", rig::kCaCertificateFile, kPatience, 0, 0, false, kCabinetIdentity);
    }
    for (size_t i = 0; i < kConnections; ++i) {
        Begin(cabinets[i], outcomes[i], "GET", Url("https"));
    }
    const std::jthread clientThread([this] { RunClients(); });
    ASSERT_TRUE(WaitUntil([&] { return m_pHandler->calls == static_cast<int>(kConnections); }));
    // The stalled requests keep the first clients' service running until the server stops.

    boost::asio::io_context lateService;
    Client late(lateService, "", rig::kCaCertificateFile, kPatience, 0, 0, false, kCabinetIdentity);
    std::istringstream noBody;
    int32_t result = 0;
    late.AsyncRequest(
        "GET", Sys::URI(Url("https")), {}, &noBody, outcomes.back().headers, outcomes.back().body,
        [&](int32_t outcome) { result = outcome; }, 0);
    lateService.run();
    EXPECT_EQ(result, kServiceUnavailable) << "not a broken handshake";
    m_server->Stop();
}

TEST_F(HttpServer, AClientBeyondTheLimitWaitsForABusyOne) {
    std::array<RequestHandlerBase::Completion, kMaxClients + 1> stalled;
    m_pHandler->handle = [&](const Request&, Reply& reply, auto completion) {
        reply.status = kOk;
        stalled.at(m_pHandler->calls) = completion;
    };
    StartServer();
    std::deque<Outcome> outcomes(stalled.size());
    Client client = MakeClient();
    for (Outcome& outcome : outcomes) {
        Begin(client, outcome, "GET", Url("http"));
    }
    const std::jthread clientThread([this] { RunClients(); });
    ASSERT_TRUE(WaitUntil([&] { return m_pHandler->calls == kMaxClients; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m_pHandler->calls, kMaxClients);

    stalled.front()();
    ASSERT_TRUE(WaitUntil([&] { return m_pHandler->calls == kMaxClients + 1; }));
    m_server->Stop();
}

TEST_F(HttpServer, ACompletionOutlivesStopRestartAndTheServerItself) {
    std::vector<std::function<void()>> pending;
    m_pHandler->handle = [&](const Request& request, Reply& reply, auto completion) {
        pending.push_back([&request, &reply, completion] { TestHandler::Echo(request, reply, completion); });
    };
    m_server.emplace(Server::kAnyAddress, 50765, kMaxClients);
    Client client = MakeClient();
    for (int run = 1; run <= 3; ++run) {
        m_server->Start(m_pHandler);
        const std::jthread stopper([&] {
            EXPECT_TRUE(WaitUntil([&] { return m_pHandler->calls == run; }));
            if (run == 2) {
                pending.front()();  // Belongs to the run before, and must not answer this one's request.
            }
            m_server->Stop();
        });
        EXPECT_EQ(Fetch(client, "POST", Url("https"), "body"), kConnectionFailed);
    }
    pending[1]();
    m_server.reset();
    pending[2]();
    EXPECT_EQ(m_pHandler.use_count(), 1);
}

TEST_F(HttpServer, StopDeliversTheCompletionsOfRequestsCancelledOnItsService) {
    const RawServer silent([](const RawSocket& peer) { peer.ReadToEnd(); });
    StartServer();
    Client upstream(m_server->GetIoService(), {}, {}, kPatience, 0, 0, false);
    Begin(upstream, m_last, "GET", silent.Url());
    upstream.Cancel();
    m_server->Stop();
    EXPECT_THAT(m_last.results, ElementsAre(kTimedOut));
}

TEST_F(HttpServer, AFailedStartLeavesItStartable) {
    m_server.emplace(Server::kAnyAddress, 0, kMaxClients);
    for (const char* wrong : {"wrong", ""}) {
        m_pHandler->passPhrase = wrong;
        EXPECT_THAT([&] { m_server->Start(m_pHandler); },
                    testing::ThrowsMessage<boost::system::system_error>(HasSubstr("use_private_key_file")));
    }
    m_pHandler->passPhrase = TestHandler::kPassPhrase;
    m_server->Start(m_pHandler);
    EXPECT_THROW(Server(Server::kAnyAddress, m_server->GetPort(), 1).Start(m_pHandler), boost::system::system_error);
    Client client = MakeClient();
    EXPECT_EQ(Fetch(client, "GET", Url("https")), kOk);
}

TEST_F(HttpServer, AnIdentityThatDoesNotLoadWholeStopsTheStart) {
    const struct {
        const char* chainFile;
        const char* keyFile;
        const char* operation;
    } cases[] = {
        {"missing.pem", rig::kTerminalKeyFile, "use_certificate_chain_file"},
        {rig::kTerminalKeyFile, rig::kTerminalKeyFile, "use_certificate_chain_file"},
        {rig::kTerminalCertificateFile, "missing.pem", "use_private_key_file"},
        {rig::kCaCertificateFile, rig::kTerminalKeyFile, "use_private_key_file"},
    };
    for (const auto& [chainFile, keyFile, operation] : cases) {
        TlsContext context(TlsContext::tls_server);
        EXPECT_THAT([&] { UseCertificate(context, chainFile, keyFile, TestHandler::kPassPhrase); },
                    testing::ThrowsMessage<boost::system::system_error>(StartsWith(operation)))
            << chainFile << " " << keyFile;
    }
}

TEST_F(HttpServer, UpgradesAPlainConnectionToTls) {
    namespace asio = boost::asio;
    StartServer();
    TlsContext context(TlsContext::tls_client);
    asio::ssl::stream<asio::ip::tcp::socket> stream(m_ioService, context);
    stream.next_layer().connect({asio::ip::address_v4::loopback(), m_server->GetPort()});
    const auto converse = [](auto& channel, std::string_view request) {
        asio::write(channel, asio::buffer(request.data(), request.size()));
        std::string head;
        asio::read_until(channel, asio::dynamic_buffer(head), "\r\n\r\n");
        return head;
    };
    EXPECT_THAT(converse(stream.next_layer(), "OPTIONS * HTTP/1.1\r\nUpgrade: TLS/1.0\r\nConnection: Upgrade\r\n\r\n"),
                StartsWith("HTTP/1.1 101"));
    stream.handshake(asio::ssl::stream_base::client);
    EXPECT_THAT(converse(stream, ""), HasSubstr("OPTIONS * plain"));
    EXPECT_THAT(converse(stream, "GET /next HTTP/1.1\r\n\r\n"), HasSubstr("GET /next tls"));
}

TEST_F(HttpServer, CurlGetsTheSameAnswers) {
    StartServer();
    WriteFile("sent", BinaryText(100'000));
    const std::string curl = std::string("curl -sS --noproxy '*' --cacert ") + rig::kCaCertificateFile + " -D - ";
    const std::pair<std::string, std::string> cases[] = {
        {Url("http"), "POST / plain"},
        {Url("https", "/", "localhost"), "POST / tls"},
        {Url("https") + " --tls-max 1.2 -H 'Transfer-Encoding: chunked'", "POST / tls"},
        {Url("https") + " -H 'Expect: 100-continue' --expect100-timeout 50", "HTTP/1.1 100 Continue"},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_THAT(Shell(curl + "--data-binary @sent -o back " + arguments + " && cmp sent back && rm back"),
                    AllOf(HasSubstr(expected), HasSubstr("HTTP/1.1 200 OK"), EndsWith("exit 0")));
    }
    EXPECT_THAT(Shell(curl + "-w 'new=%{num_connects}' -I " + Url("https", "/1") + " " + Url("https", "/2")),
                AllOf(HasSubstr("HEAD /2 tls"), EndsWith("new=0exit 0")));
}

TEST_F(HttpServer, OpensslVerifiesItEvenWithAnOldClockAndIsRefusedOldVersions) {
    StartServer();
    WriteFile("request", "POST /x HTTP/1.1\r\nConnection: close\r\nContent-Length: 5\r\n\r\nhello");
    const std::string client =
        "openssl s_client -quiet -verify_quiet -verify_return_error -verify_hostname terminal "
        "-x509_strict -attime 1293840000 <request -connect 127.0.0.1:" +
        std::to_string(m_server->GetPort()) + " -CAfile " + rig::kCaCertificateFile;
    for (const char* version : {" -tls1_2", " -tls1_3"}) {
        EXPECT_THAT(Shell(client + version), AllOf(HasSubstr("POST /x tls"), EndsWith("\r\n\r\nhelloexit 0")));
    }
    EXPECT_THAT(Shell(client + " -tls1_1 -cipher DEFAULT@SECLEVEL=0"),
                AllOf(HasSubstr("protocol version"), EndsWith("exit 1")));
}

}  // namespace
}  // namespace test
