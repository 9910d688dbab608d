#include <arpa/inet.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <deque>
#include <fstream>
#include <future>
#include <set>

#include "APP/Network/Http/Detail/Transport.h"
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

/// A link whose every byte takes `delay` each way: a cabinet's far end, between a port of its own on 127.0.0.1 and
/// the server, which sees the connections come from `source`.
class DelayedLink {
public:
    DelayedLink(const char* source, uint16_t serverPort, std::chrono::milliseconds delay)
        : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), m_delay(delay) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof(address);
        EXPECT_EQ(::bind(m_listener.Descriptor(), reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(m_listener.Descriptor(), SOMAXCONN), 0);
        ::getsockname(m_listener.Descriptor(), reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::jthread([this, source = std::string(source), serverPort](std::stop_token stop) {
            for (int near; (near = ::accept(m_listener.Descriptor(), nullptr, nullptr)) >= 0;) {
                auto nearEnd = std::make_shared<RawSocket>(near);
                std::shared_ptr<RawSocket> farEnd = RawSocket::ConnectFrom(source.c_str(), serverPort);
                m_pumps.emplace_back([this, nearEnd, farEnd](std::stop_token stop) { Pump(*nearEnd, *farEnd, stop); });
                m_pumps.emplace_back([this, nearEnd, farEnd](std::stop_token stop) { Pump(*farEnd, *nearEnd, stop); });
            }
            (void)stop;
        });
    }
    ~DelayedLink() {
        ::shutdown(m_listener.Descriptor(), SHUT_RDWR);
        m_thread.join();
        m_pumps.clear();
    }

    uint16_t GetPort() const { return m_port; }

private:
    /// What comes in at `from` goes out at `to` once it has been on its way for the delay.
    void Pump(const RawSocket& from, const RawSocket& to, const std::stop_token& stop) const {
        constexpr auto kLook = 10ms;
        std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> onTheWay;
        bool isOpen = true;
        while (!stop.stop_requested() && (isOpen || !onTheWay.empty())) {
            pollfd incoming{.fd = from.Descriptor(), .events = POLLIN, .revents = 0};
            if (isOpen && ::poll(&incoming, 1, std::chrono::milliseconds(kLook).count()) > 0) {
                const std::string bytes = from.ReadWhatIsThere();
                if (bytes.empty()) {
                    isOpen = false;
                } else {
                    onTheWay.emplace_back(std::chrono::steady_clock::now() + m_delay, bytes);
                }
            } else if (!isOpen) {
                std::this_thread::sleep_for(kLook);
            }
            while (!onTheWay.empty() && onTheWay.front().first <= std::chrono::steady_clock::now()) {
                to.Send(onTheWay.front().second);
                onTheWay.pop_front();
            }
        }
        ::shutdown(to.Descriptor(), SHUT_WR);
    }

    RawSocket m_listener;
    std::chrono::milliseconds m_delay;
    uint16_t m_port = 0;
    std::vector<std::jthread> m_pumps;  ///< Before the thread that starts them, which goes first.
    std::jthread m_thread;
};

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

    /// The connections in the system's queue of the socket that listens on `port`, which the server has not taken.
    static size_t NotYetAccepted(uint16_t port) {
        constexpr std::string_view kListening = "0A";
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues;
            fields >> slot >> local >> remote >> state >> queues;
            if (state == kListening && std::stoul(local.substr(local.find(':') + 1), nullptr, 16) == port) {
                return std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
            }
        }
        ADD_FAILURE() << "nothing listens on " << port;
        return 0;
    }

    static long OpenSockets() {
        return std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd"), [](const auto& entry) {
            std::error_code error;
            return std::filesystem::read_symlink(entry.path(), error).string().starts_with("socket:");
        });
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

    /// Sends a whole first flight from each of `sources`, then serves a cabinet's request on a new connection, and
    /// tells how many of those first flights the server had not answered by then.
    size_t FirstFlightsLeftWaiting(const std::vector<std::string>& sources) {
        std::vector<std::unique_ptr<RawSocket>> flights;
        for (const std::string& source : sources) {
            flights.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
            flights.back()->Send(ClientHello());
        }
        std::this_thread::sleep_for(100ms);
        Client again = CabinetClient();  // A new connection and handshake.
        EXPECT_EQ(Fetch(again, "POST", Url("https"), "again", {}, 30), kOk);
        return static_cast<size_t>(
            std::ranges::count_if(flights, [](const auto& socket) { return socket->ReadWhatIsThere().empty(); }));
    }

    /// A client's TLS over a connection of its own, with the run's cabinet certificate or none.
    static std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ClientTls(bool showsCertificate) {
        std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
        if (showsCertificate) {
            EXPECT_EQ(SSL_CTX_use_certificate_chain_file(context.get(), kCabinetIdentity.certificateFile.c_str()), 1);
            EXPECT_EQ(SSL_CTX_use_PrivateKey_file(context.get(), kCabinetIdentity.keyFile.c_str(), SSL_FILETYPE_PEM),
                      1);
        }
        return context;
    }

    /// The threads of this process, by id.
    static std::set<pid_t> Threads() {
        std::set<pid_t> threads;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
            threads.insert(static_cast<pid_t>(std::stol(entry.path().filename())));
        }
        return threads;
    }

    /// Whether a thread of this process is a server's accept thread, which does nothing but take connections.
    static bool IsAcceptThread(pid_t thread) {
        std::ifstream comm("/proc/self/task/" + std::to_string(thread) + "/comm");
        std::string name;
        std::getline(comm, name);
        return name == "http accept";
    }

    /// The processor time that a thread of this process has had.
    static std::chrono::nanoseconds ThreadTime(pid_t thread) {
        std::ifstream schedule("/proc/self/task/" + std::to_string(thread) + "/schedstat");
        long long onProcessor = 0;
        schedule >> onProcessor;
        return std::chrono::nanoseconds(onProcessor);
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
    const auto before = OpenSockets();
    // Each is answered 400 at once and then waits for the stranger to close, which it never does; this end keeps its
    // own sockets open, so only the server's closes show.
    std::vector<std::unique_ptr<RawSocket>> refused;
    for (size_t i = 0; i < kRefused; ++i) {
        const std::string source = "127.0.7." + std::to_string(i + 1);
        refused.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
        refused.back()->Send("NONSENSE\r\n\r\n");
        EXPECT_THAT(refused.back()->ReadHead(), StartsWith("HTTP/1.1 400"));
    }
    EXPECT_LE(OpenSockets() - before, static_cast<long>(kRefused + kStrangers + 1));
    Client cabinet = CabinetClient();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "cabinet"), kOk);
    m_server->Stop();
}

TEST_F(HttpServer, ABusyServerThreadLeavesNoConnectionInTheSystemsQueue) {
    // A queue that a flood fills drops a cabinet's connection request, which it sends again only a second later.
    constexpr size_t kStrangers = 16;
    constexpr size_t kNewcomers = 300;
    StartCabinetServer({.strangerConnections = kStrangers});
    Client cabinet = CabinetClient();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "before"), kOk);  // Its address is a cabinet's from now on.

    std::promise<void> release;
    boost::asio::post(m_server->GetIoService(), [busy = release.get_future().share()] { busy.wait(); });
    const long socketsBefore = OpenSockets();
    std::vector<std::unique_ptr<RawSocket>> strangers;
    for (size_t i = 0; i < kNewcomers; ++i) {
        const std::string source = "127.0.11." + std::to_string(i % 200 + 1);
        strangers.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
    }
    const RawSocket cabinetsNewcomer = RawSocket::ConnectTo(m_server->GetPort());
    size_t waiting = NotYetAccepted(m_server->GetPort());
    for (int attempt = 0; attempt < 100 && waiting > 0; ++attempt) {
        std::this_thread::sleep_for(50ms);
        waiting = NotYetAccepted(m_server->GetPort());
    }
    const long sockets = OpenSockets() - socketsBefore;
    pollfd cabinetsEnd{.fd = cabinetsNewcomer.Descriptor(), .events = POLLIN, .revents = 0};
    const int closed = ::poll(&cabinetsEnd, 1, 0);
    release.set_value();

    EXPECT_EQ(waiting, 0u) << "connections left in the system's queue while the server's thread was busy";
    EXPECT_LE(sockets, static_cast<long>(kNewcomers + 1 + kStrangers + 1)) << "this end's and the server's";
    EXPECT_EQ(closed, 0) << "a newcomer from a cabinet's address was closed";
    Client fresh = CabinetClient();
    ASSERT_EQ(Fetch(fresh, "POST", Url("https"), "after"), kOk);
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

TEST_F(HttpServer, FirstFlightsSplitIntoRecordsThatStopHalfWayHoldNoHandshake) {
    constexpr size_t kHandshakes = 2;
    // A grace that outlasts the cabinet's patience: only a handshake that is not worked on can leave it free.
    StartCabinetServer({.transferTimeout = 120s,
                        .idleTimeout = 120s,
                        .headTimeout = 120s,
                        .handshakes = kHandshakes,
                        .handshakeGrace = 60s});
    // Whole records, each the start of a first flight whose rest never comes: the first in one record of its own
    // header and a few bytes, the second with the rest of its header in a second record.
    const std::string hello = ClientHello();
    const auto record = [](std::string_view body) {
        return std::string("\x16\x03\x01", 3) + static_cast<char>(body.size() >> 8) + static_cast<char>(body.size()) +
               std::string(body);
    };
    const std::string message = hello.substr(5);
    const std::string halves[] = {record(message.substr(0, 10)),
                                  record(message.substr(0, 2)) + record(message.substr(2, 8))};
    std::vector<std::unique_ptr<RawSocket>> stalled;
    for (size_t i = 0; i < 3 * kHandshakes; ++i) {
        const std::string source = "127.0.14." + std::to_string(i + 1);
        stalled.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
        stalled.back()->Send(halves[i % std::size(halves)]);
    }
    std::this_thread::sleep_for(100ms);
    for (int request = 0; request < 3; ++request) {
        Client again = CabinetClient();  // A handshake for each.
        ASSERT_EQ(Fetch(again, "POST", Url("https"), "cabinet", {}, 5), kOk);
    }
    // And a first flight in two records that all come is worked on as one in one record.
    const RawSocket whole = RawSocket::ConnectTo(m_server->GetPort());
    whole.Send(record(message.substr(0, 100)) + record(message.substr(100)));
    ASSERT_TRUE(WaitUntil([&] { return !whole.ReadWhatIsThere().empty(); })) << "no answer to a whole first flight";
    m_server->Stop();
}

TEST_F(HttpServer, AddressesWhoseHandshakesStalledWaitBehindACabinetsHandshake) {
    constexpr size_t kAddresses = 8;
    // Past the two whole seconds over which connections are counted: then the stalled addresses have opened no more
    // than the cabinet's, and only what their handshakes held tells them from it.
    constexpr auto kHeld = 2100ms;
    // So small a share of the thread that the strangers' handshakes wait in line for it, one after the other. What
    // the cabinet waits for is the share to grow back over what the handshakes begun before it took, a hundred times
    // their processor time: seconds in a sanitizer's build on a busy machine. So nothing times out, and two
    // handshakes at most begin at once.
    StartCabinetServer({.transferTimeout = 120s,
                        .idleTimeout = 120s,
                        .headTimeout = 120s,
                        .handshakes = 2,
                        .strangerHandshakeShare = 0.01});
    const auto stall = [&](std::vector<std::unique_ptr<RawSocket>>& stalled, size_t perAddress) {
        for (size_t i = 0; i < kAddresses * perAddress; ++i) {
            const std::string source = "127.0.6." + std::to_string(i % kAddresses + 1);
            stalled.push_back(RawSocket::ConnectFrom(source.c_str(), m_server->GetPort()));
            stalled.back()->Send(ClientHello());
        }
    };
    // Whole first flights that go no further, one from each address of a host, held a while and given up.
    std::vector<std::unique_ptr<RawSocket>> before;
    stall(before, 1);
    for (const auto& socket : before) {
        // A handshake that has begun has been sent the server's first flight.
        ASSERT_TRUE(WaitUntil([&] { return !socket->ReadWhatIsThere().empty(); })) << "a stalled handshake never began";
    }
    std::this_thread::sleep_for(kHeld);
    before.clear();
    std::vector<std::unique_ptr<RawSocket>> again;
    stall(again, 1);
    std::this_thread::sleep_for(20ms);
    Client cabinet = CabinetClient();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "cabinet", {}, 30), kOk);
    const auto waiting =
        std::ranges::count_if(again, [](const auto& socket) { return socket->ReadWhatIsThere().empty(); });
    EXPECT_GT(waiting, 0) << "the cabinet's handshake waited behind all of those whose handshakes had stalled";
    m_server->Stop();
}

TEST_F(HttpServer, ACabinetsAddressGoesBeforeAHostWithAnAddressForEachConnection) {
    constexpr size_t kAddresses = 253;
    StartCabinetServer(
        {.transferTimeout = 120s, .idleTimeout = 120s, .headTimeout = 120s, .strangerHandshakeShare = 0.002});
    Client cabinet = CabinetClient();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "before"), kOk);
    // One first flight from each address, as a cabinet's new connection comes, all but a few of them waiting in line
    // for the strangers' share of the thread.
    std::vector<std::string> sources;
    for (size_t i = 0; i < kAddresses; ++i) {
        sources.push_back("127.0.11." + std::to_string(i + 1));
    }
    EXPECT_GT(FirstFlightsLeftWaiting(sources), kAddresses / 2) << "the cabinet waited in line with the strangers";
    m_server->Stop();
}

TEST_F(HttpServer, AHostWithAStolenCertificateFloodsNoCabinetsHandshakeIntoWaiting) {
    constexpr size_t kFlood = 200;
    m_pHandler->handle = [](const Request&, Reply& reply, auto completion) {
        reply.status = kOk;
        completion();
    };
    StartCabinetServer(
        {.transferTimeout = 120s, .idleTimeout = 120s, .headTimeout = 120s, .strangerHandshakeShare = 0.002});
    Client cabinet = CabinetClient();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "before"), kOk);
    // The host's address has shown the cabinet's certificate, as a cabinet's does, and then opens far more
    // connections than a cabinet ever does, each with a whole first flight.
    constexpr char kHost[] = "127.0.18.1";
    const auto tls = ClientTls(true);
    {
        const std::unique_ptr<RawSocket> socket = RawSocket::ConnectFrom(kHost, m_server->GetPort());
        const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(tls.get()), SSL_free);
        SSL_set_fd(connection.get(), socket->Descriptor());
        ASSERT_EQ(SSL_connect(connection.get()), 1);
        SSL_write(connection.get(), "GET / HTTP/1.1\r\n\r\n", 18);
        char reply[64];
        ASSERT_GT(SSL_read(connection.get(), reply, sizeof reply), 0) << "the certificate was taken";
    }
    EXPECT_GT(FirstFlightsLeftWaiting(std::vector<std::string>(kFlood, kHost)), kFlood / 2)
        << "the cabinet waited in line behind the host's flood";
    m_server->Stop();
}

TEST_F(HttpServer, AServersHandshakeHasCountedAllOfItsProcessorTimeWhenItEnds) {
    namespace asio = boost::asio;
    StartCabinetServer();  // For the cabinet's certificate, and the handler's TLS that asks for it.
    const std::shared_ptr<TlsContext> context = Sys::Http::Detail::MakeServerTlsContext();
    m_pHandler->SetupTls(*context);
    asio::io_context ioService;
    asio::ip::tcp::acceptor acceptor(ioService, {asio::ip::address_v4::loopback(), 0});
    const auto tls = ClientTls(true);
    const std::jthread client([&, port = acceptor.local_endpoint().port()] {
        const RawSocket socket = RawSocket::ConnectTo(port);
        const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(tls.get()), SSL_free);
        SSL_set_fd(connection.get(), socket.Descriptor());
        EXPECT_EQ(SSL_connect(connection.get()), 1);
        char byte;
        SSL_read(connection.get(), &byte, 1);  // Until the server closes.
    });
    Sys::Http::Detail::Transport transport(acceptor.accept());
    std::optional<std::chrono::nanoseconds> told;
    transport.AsyncServerHandshake(*context, [&](boost::system::error_code error) {
        EXPECT_FALSE(error) << error.message();
        told = transport.GetHandshakeTime();
    });
    ioService.run();
    ASSERT_TRUE(told);
    EXPECT_GT(*told, 0ns);
    EXPECT_EQ(transport.GetHandshakeTime(), *told) << "a step was counted only after the handshake's end was told";
    transport.Close();
}

TEST_F(HttpServer, AFloodOfHandshakesTakesNoMoreThanTheStrangersShareOfTheThread) {
    constexpr double kShare = 0.1;
    const std::set<pid_t> before = Threads();
    StartCabinetServer({.strangerHandshakeShare = kShare});
    Client cabinet = CabinetClient();
    ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "before"), kOk);  // So that the accept thread is there.
    std::set<pid_t> started = Threads();
    std::erase_if(started, [&](pid_t thread) { return before.contains(thread) || IsAcceptThread(thread); });
    ASSERT_EQ(started.size(), 1u);
    const pid_t serverThread = *started.begin();
    // Whole handshakes without a certificate, as fast as the server goes through them, from addresses of their own.
    constexpr int kFlooders = 4;
    std::atomic<long> handshakes = 0;
    std::vector<std::jthread> flooders;
    const auto tls = ClientTls(false);
    for (int flooder = 0; flooder < kFlooders; ++flooder) {
        flooders.emplace_back([&, flooder](std::stop_token stop) {
            const std::string source = "127.0.10." + std::to_string(flooder + 1);
            while (!stop.stop_requested()) {
                const std::unique_ptr<RawSocket> socket = RawSocket::ConnectFrom(source.c_str(), m_server->GetPort());
                const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(tls.get()), SSL_free);
                SSL_set_fd(connection.get(), socket->Descriptor());
                SSL_connect(connection.get());
                ++handshakes;
            }
        });
    }
    std::this_thread::sleep_for(300ms);  // For the burst that the strangers may take after a quiet while.
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds spentBefore = ThreadTime(serverThread);
    const long handshakesBefore = handshakes;
    for (int request = 0; request < 20; ++request) {
        Client fresh = CabinetClient();
        ASSERT_EQ(Fetch(fresh, "POST", Url("https"), "during"), kOk);
        ASSERT_EQ(Fetch(cabinet, "POST", Url("https"), "kept"), kOk);
        std::this_thread::sleep_for(100ms);
    }
    const double share = std::chrono::duration<double>(ThreadTime(serverThread) - spentBefore) /
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    flooders.clear();
    EXPECT_GT(handshakes - handshakesBefore, 10) << "the flood went on meanwhile";
    EXPECT_LT(share, kShare + 0.1) << "of the server's thread, with " << handshakes - handshakesBefore
                                   << " handshakes of the flood's";
    m_server->Stop();
}

TEST_F(HttpServer, ACabinetOnASlowLinkFinishesItsHandshakeWhileHandshakesStall) {
    m_pHandler->handle = [](const Request& request, Reply& reply, auto completion) {
        reply = {.status = kOk, .content = request.content};
        completion();
    };
    StartCabinetServer();
    // Whole first flights that go no further, more of them than handshakes are worked on at once, each opened again
    // as soon as the server closes it.
    constexpr size_t kStalled = 3 * ServerLimits{}.handshakes;
    std::jthread staller([&](std::stop_token stop) {
        std::vector<std::unique_ptr<RawSocket>> stalled(kStalled);
        while (!stop.stop_requested()) {
            for (size_t i = 0; i < stalled.size(); ++i) {
                pollfd closed{.fd = stalled[i] ? stalled[i]->Descriptor() : -1, .events = POLLIN, .revents = 0};
                if (!stalled[i] || (::poll(&closed, 1, 0) > 0 && stalled[i]->ReadWhatIsThere().empty())) {
                    const std::string source = "127.0.12." + std::to_string(i + 1);
                    stalled[i] = RawSocket::ConnectFrom(source.c_str(), m_server->GetPort());
                    stalled[i]->Send(ClientHello());
                }
            }
            std::this_thread::sleep_for(10ms);
        }
    });
    std::this_thread::sleep_for(200ms);
    // A round trip of more than the handshake grace, each way half of it.
    const DelayedLink link("127.0.13.1", m_server->GetPort(), ServerLimits{}.handshakeGrace * 6 / 10);
    Client cabinet = CabinetClient();
    for (int request = 0; request < 2; ++request) {
        Client again = CabinetClient();  // A handshake for each.
        ASSERT_EQ(Fetch(again, "POST", "https://127.0.0.1:" + std::to_string(link.GetPort()) + "/", "far", {}, 30),
                  kOk);
        EXPECT_EQ(m_last.body.str(), "far");
    }
    staller = {};  // Before the server closes its stalled connections, which it would open again.
    m_server->Stop();
}

TEST_F(HttpServer, ACabinetOnASlowLinkFinishesItsHandshakeThroughAFloodOfHandshakesFromAHundredAddresses) {
    m_pHandler->handle = [](const Request& request, Reply& reply, auto completion) {
        reply = {.status = kOk, .content = request.content};
        completion();
    };
    StartCabinetServer();
    // Whole handshakes without a certificate, as fast as the server goes through them, each from the next of a
    // hundred addresses.
    constexpr int kFlooders = 4;
    constexpr int kAddresses = 100;
    std::atomic<long> handshakes = 0;
    std::vector<std::jthread> flooders;
    const auto tls = ClientTls(false);
    for (int flooder = 0; flooder < kFlooders; ++flooder) {
        flooders.emplace_back([&, flooder](std::stop_token stop) {
            for (int next = flooder; !stop.stop_requested(); next += kFlooders) {
                const std::string source = "127.0.16." + std::to_string(next % kAddresses + 1);
                const std::unique_ptr<RawSocket> socket = RawSocket::ConnectFrom(source.c_str(), m_server->GetPort());
                const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(tls.get()), SSL_free);
                SSL_set_fd(connection.get(), socket->Descriptor());
                SSL_connect(connection.get());
                ++handshakes;
            }
        });
    }
    std::this_thread::sleep_for(300ms);  // For the burst that the strangers may take after a quiet while.
    const DelayedLink link("127.0.17.1", m_server->GetPort(), ServerLimits{}.handshakeGrace * 6 / 10);
    const long handshakesBefore = handshakes;
    for (int request = 0; request < 2; ++request) {
        Client again = CabinetClient();  // A handshake for each.
        ASSERT_EQ(Fetch(again, "POST", "https://127.0.0.1:" + std::to_string(link.GetPort()) + "/", "far", {}, 30),
                  kOk);
        EXPECT_EQ(m_last.body.str(), "far");
    }
    EXPECT_GT(handshakes, handshakesBefore) << "the flood went on meanwhile";
    flooders.clear();
    m_server->Stop();
}

TEST_F(HttpServer, AConnectionUpgradedToTlsCountsUnderItsCertificate) {
    namespace asio = boost::asio;
    std::vector<RequestHandlerBase::Completion> stalled;
    m_pHandler->handle = [&](const Request& request, Reply& reply, auto completion) {
        reply = {.status = kOk, .content = request.clientName};
        stalled.push_back(completion);
    };
    StartCabinetServer({.peerConnections = 1});
    Client direct = CabinetClient();
    Outcome held;
    Begin(direct, held, "GET", Url("https"));
    const std::jthread clientThread([this] { RunClients(); });
    ASSERT_TRUE(WaitUntil([&] { return m_pHandler->calls == 1; }));

    asio::io_context ioService;
    TlsContext context(TlsContext::tls_client);
    context.use_certificate_chain_file(kCabinetIdentity.certificateFile);
    context.use_private_key_file(kCabinetIdentity.keyFile, TlsContext::pem);
    asio::ssl::stream<asio::ip::tcp::socket> stream(ioService, context);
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
    EXPECT_THAT(converse(stream, ""), StartsWith("HTTP/1.1 503")) << "a second connection with one certificate";
    EXPECT_EQ(m_pHandler->calls, 1);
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
    // The fifty handshakes wait in line for the server's few at once, as a shop's cabinets do when they start
    // together. Those that this test's one thread has not answered yet hold none of them.
    StartCabinetServer();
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
