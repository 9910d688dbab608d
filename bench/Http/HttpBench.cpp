// Small requests over TLS on loopback, by keep-alive clients on one thread: straight to a server, and through the
// relay.
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <deque>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Server.h"
#include "APP/Network/Relay/Proxy.h"
#include "bench/Support/Figure.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/Host/Paths.h"
#include "rig/Network/NetworkNamespace.h"

namespace {

using namespace Sys::Http;

constexpr int kClients = 5;
constexpr int kManyClients = 50;  ///< Ten for each of the relay's places.
constexpr int kRequestsPerClient = 1000;
constexpr int kTimeoutSeconds = 30;
constexpr size_t kBodyBytes = 200;

class EchoHandler final : public RequestHandlerBase {
public:
    void HandleRequest(const Request& request, Reply& reply, Completion completion) override {
        reply = {.status = kOk, .content = request.content, .contentType = "application/octet-stream"};
        FinishReply(reply);
        completion();
    }
    bool IsSecure() const override { return true; }
    void SetupTls(TlsContext& context) override {
        UseCertificate(context, rig::kTerminalCertificateFile, rig::kTerminalKeyFile, {});
    }
};

constexpr char kCallerSerial[] = "280810000002";

/// Sends its requests one after the other.
class Caller {
public:
    Caller(boost::asio::io_context& ioService, std::string method, const std::string& uri)
        : m_client(ioService, {}, rig::kCaCertificateFile, kTimeoutSeconds, 0, 0, false,
                   TlsIdentity{rig::kCabinetCertificateFile, rig::kCabinetKeyFile, {}}),
          m_method(std::move(method)),
          m_uri(uri) {}

    void Send(int count) {
        m_answer.str({});
        const auto onAnswer = [this, count](int32_t result) {
            if (result != kOk || m_answer.view() != m_body.view()) {
                throw std::runtime_error("wrong answer, result " + std::to_string(result));
            }
            if (count > 1) {
                Send(count - 1);
            }
        };
        m_client.AsyncRequest(m_method, m_uri, m_headers, &m_body, m_answerHeaders, m_answer, onAnswer, 0);
    }

private:
    Client m_client;
    std::string m_method;
    Sys::URI m_uri;
    HeaderList m_headers{{"User-Agent", std::string("K529 Client; ") + kCallerSerial},
                         {"Content-Type", "application/octet-stream"}};
    std::istringstream m_body{std::string(kBodyBytes, 'x')};
    HeaderList m_answerHeaders;
    std::ostringstream m_answer;
};

/// The echoing server, and a relay in front of it.
class Shop {
public:
    Shop() {
        const rig::CertificateAuthority authority;
        authority.EquipCabinet(m_scratch.Path());
        authority.IssueCabinet(m_scratch.Path(), kCallerSerial);
        std::filesystem::create_directories("save/database00");
        std::filesystem::create_directories("save/database01");
        m_server.Start(std::make_shared<EchoHandler>());
        m_relay.start("280811000001");
        m_relay.SetGameServer({.uri = ServerUri()}, rig::kCaCertificateFile);
    }

    std::string ServerUri() const { return "https://127.0.0.1:" + std::to_string(m_server.GetPort()); }
    std::string RelayUri() const { return "https://127.0.0.1:" + std::to_string(Sys::Net::kRelayPort); }

private:
    rig::ScratchDirectory m_scratch;
    Server m_server{INADDR_LOOPBACK, 0, kClients};
    Sys::Net::Proxy m_relay;
};

/// A failed request throws, and so spoils the figure.
double RequestsPerSecond(const std::string& method, const std::string& uri, int clients = kClients) {
    boost::asio::io_context ioService;
    std::deque<Caller> callers;
    for (int i = 0; i < clients; ++i) {
        callers.emplace_back(ioService, method, uri);
    }
    const int requestsPerClient = kRequestsPerClient * kClients / clients;
    // Each client's connection and handshake come first, outside the time: the figure is of the requests that the
    // relay answers on connections that it keeps, which a relay that closed them would pay a handshake for again.
    for (Caller& caller : callers) {
        caller.Send(1);
    }
    ioService.run();
    const double seconds = bench::SecondsPerCall([&] {
        for (Caller& caller : callers) {
            caller.Send(requestsPerClient);
        }
        ioService.restart();
        ioService.run();
    });
    return clients * requestsPerClient / seconds;
}

/// The median over a few rounds of `numerator` over `denominator`, each round taking both in turn: one pair taken
/// once is as far apart as the machine's load changes between them.
double MedianRatio(const std::function<double()>& numerator, const std::function<double()>& denominator) {
    constexpr int kRounds = 5;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double above = numerator();
        ratios.push_back(above / denominator());
    }
    std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
    return ratios[kRounds / 2];
}

double MedianMicroseconds(const std::string& uri) {
    boost::asio::io_context ioService;
    Caller caller(ioService, "POST", uri);
    std::vector<double> times(kRequestsPerClient);
    for (double& time : times) {
        const auto start = std::chrono::steady_clock::now();
        caller.Send(1);
        ioService.restart();
        ioService.run();
        time = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

/// Also asks each TLS client for a certificate of the run's authority, as the relay does.
class CabinetEchoHandler final : public RequestHandlerBase {
public:
    void HandleRequest(const Request& request, Reply& reply, Completion completion) override {
        m_echo.HandleRequest(request, reply, std::move(completion));
    }
    bool IsSecure() const override { return true; }
    void SetupTls(TlsContext& context) override {
        m_echo.SetupTls(context);
        RequireClientCertificate(context, rig::kCaCertificateFile);
    }

private:
    EchoHandler m_echo;
};

std::set<pid_t> ThreadsOfThisProcess() {
    std::set<pid_t> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        threads.insert(static_cast<pid_t>(std::stol(entry.path().filename())));
    }
    return threads;
}

std::chrono::nanoseconds ProcessorTimeOf(pid_t thread) {
    std::ifstream schedule("/proc/self/task/" + std::to_string(thread) + "/schedstat");
    long long onProcessor = 0;
    schedule >> onProcessor;
    return std::chrono::nanoseconds(onProcessor);
}

/// A TLS client's first flight, as a flood sends it.
std::string ClientHello() {
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(context.get()), SSL_free);
    BIO* const output = BIO_new(BIO_s_mem());
    SSL_set_bio(connection.get(), BIO_new(BIO_s_mem()), output);
    SSL_connect(connection.get());
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(output, &bytes);
    return std::string(bytes, static_cast<size_t>(size));
}

constexpr int kFloodThreads = 3;
constexpr int kFloodBatch = 64;       ///< Connections that a flooding thread opens before it closes them.
constexpr int kFloodAddresses = 100;  ///< Of the loopback network, taken in turn.
constexpr auto kFloodTime = std::chrono::seconds(3);

/// Of the server's own thread, the processor time that each connection of a flood takes: a stranger that sends its
/// first flight and closes, from many addresses, to a server that asks for client certificates.
double MicrosecondsPerFloodConnection() {
    const rig::ScratchDirectory scratch;
    const rig::CertificateAuthority authority;
    authority.EquipCabinet(scratch.Path());
    const std::set<pid_t> before = ThreadsOfThisProcess();
    Server server(INADDR_LOOPBACK, 0, kClients);
    server.Start(std::make_shared<CabinetEchoHandler>());
    std::set<pid_t> started = ThreadsOfThisProcess();
    std::erase_if(started, [&](pid_t thread) { return before.contains(thread); });
    if (started.size() != 1) {
        throw std::runtime_error("the server's thread is not told from the others");
    }
    const pid_t serverThread = *started.begin();
    const std::string hello = ClientHello();
    std::atomic<long> connections = 0;
    const std::chrono::nanoseconds spentBefore = ProcessorTimeOf(serverThread);
    {
        std::vector<std::jthread> flooders;
        for (int flooder = 0; flooder < kFloodThreads; ++flooder) {
            flooders.emplace_back([&](std::stop_token stop) {
                for (uint32_t next = 0; !stop.stop_requested();) {
                    std::vector<int> sockets;
                    for (int i = 0; i < kFloodBatch; ++i) {
                        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                        const int yes = 1;
                        ::setsockopt(socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
                        const sockaddr_in own{.sin_family = AF_INET,
                                              .sin_port = 0,
                                              .sin_addr = {htonl(INADDR_LOOPBACK + 1 + next++ % kFloodAddresses)}};
                        const sockaddr_in peer{.sin_family = AF_INET,
                                               .sin_port = htons(server.GetPort()),
                                               .sin_addr = {htonl(INADDR_LOOPBACK)}};
                        if (::bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0 &&
                            ::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
                            ::send(socket, hello.data(), hello.size(), MSG_NOSIGNAL);
                            ++connections;
                        }
                        sockets.push_back(socket);
                    }
                    for (const int socket : sockets) {
                        ::close(socket);
                    }
                }
            });
        }
        std::this_thread::sleep_for(kFloodTime);
    }
    const std::chrono::nanoseconds spent = ProcessorTimeOf(serverThread) - spentBefore;  // While the thread is there.
    server.Stop();
    return std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(connections);
}

}  // namespace

void bench::ReportFigures() {
    rig::IsolateNetwork();
    ReportFigure("http_tls_requests_per_s", "requests/s", [] {
        const Shop shop;
        return RequestsPerSecond("POST", shop.ServerUri() + "/echo");
    });
    ReportFigure("relay_cached_requests_per_s", "requests/s", [] {
        const Shop shop;
        return RequestsPerSecond("GET", shop.RelayUri() + "/resource/echo");
    });
    ReportFigure("relay_50_clients_vs_5", "ratio", [] {
        const Shop shop;
        const std::string uri = shop.RelayUri() + "/resource/echo";
        return MedianRatio([&] { return RequestsPerSecond("GET", uri, kManyClients); },
                           [&] { return RequestsPerSecond("GET", uri, kClients); });
    });
    ReportFigure("http_flood_connection_us", "us", MicrosecondsPerFloodConnection);
    ReportFigure("relay_added_us", "us", [] {
        const Shop shop;
        return MedianMicroseconds(shop.RelayUri() + "/method/echo") - MedianMicroseconds(shop.ServerUri() + "/echo");
    });
}
