#include "rig/Scenarios/RelayFloods.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>

#include "APP/Network/Core/Parts.h"
#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Reply.h"
#include "APP/System/Protobuf/Revision.h"

namespace rig {
namespace {

using namespace std::chrono_literals;
namespace Http = Sys::Http;

constexpr int kPatienceSeconds = 30;
/// How often the place holders look for connections that the relay has closed.
constexpr int kHolderPollMs = 20;
/// Each of the unread-reply holders' requests is answered 200 in the clear, and none of it is read.
constexpr char kPipelinedRequest[] = "OPTIONS /resource/ranking HTTP/1.1\r\nHost: terminal\r\n\r\n";
constexpr size_t kPipelinedBytes = 64 << 10;
constexpr int kSmallestReceiveBuffer = 1;  ///< The system rounds it up to its least.
constexpr int kFloodThreads = 3;           ///< The last of them finishes its handshakes.
constexpr size_t kFloodInFlight = 64;      ///< Connections of a thread that drops its handshakes.
constexpr auto kFloodGiveUp = 2s;          ///< On a handshake that the relay does not answer.

using SslContext = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;

/// An unbound, non-blocking TCP socket from `source`, with its connect begun; -1 when none is to be had.
int BeginConnect(std::uint32_t relay, std::uint32_t source, int receiveBuffer = 0) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        return -1;
    }
    const int yes = 1;
    // The port is chosen at the connect, for the whole four-tuple: many connections from one address need that.
    ::setsockopt(socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    if (receiveBuffer > 0) {
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    const sockaddr_in own{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(source)}};
    const sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(Sys::Net::kRelayPort), .sin_addr = {htonl(relay)}};
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 ||
        (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 && errno != EINPROGRESS)) {
        ::close(socket);
        return -1;
    }
    return socket;
}

/// The client's first flight of a TLS handshake, as a client without a certificate sends it. The relay works the same
/// on it however often it comes.
std::string MakeClientHello() {
    const SslContext context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(context.get()), SSL_free);
    BIO* const output = BIO_new(BIO_s_mem());
    SSL_set_bio(connection.get(), BIO_new(BIO_s_mem()), output);
    SSL_connect(connection.get());  // Wants the server's answer, which never comes.
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(output, &bytes);
    return std::string(bytes, static_cast<size_t>(size));
}

std::string OpeningOf(Hold hold) {
    switch (hold) {
    case Hold::UpgradeThenSilence:
        return "GET /resource/ranking HTTP/1.1\r\nHost: terminal\r\nConnection: Upgrade\r\nUpgrade: TLS/1.2\r\n\r\n";
    case Hold::UnreadReplies: {
        std::string requests;
        while (requests.size() < kPipelinedBytes) {
            requests += kPipelinedRequest;
        }
        return requests;
    }
    case Hold::StalledHandshake:
        // A handshake record that announces more than ever comes.
        return std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11);
    }
    return {};
}

/// Blocks for the connect, then sends what goes at once; a refused or cut connection is simply opened again later.
int OpenHolder(std::uint32_t relay, std::uint32_t source, Hold hold, const std::string& opening) {
    const int socket = BeginConnect(relay, source, hold == Hold::UnreadReplies ? kSmallestReceiveBuffer : 0);
    if (socket < 0) {
        return -1;
    }
    pollfd connected{.fd = socket, .events = POLLOUT, .revents = 0};
    ::poll(&connected, 1, kPatienceSeconds * 1000);
    ::send(socket, opening.data(), opening.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return socket;
}

}  // namespace

Exchange Fetch(const std::string& url, const std::string& serial, const std::string& body,
               const std::filesystem::path& caFile, const std::optional<Http::TlsIdentity>& identity) {
    boost::asio::io_context ioService;
    Http::Client client(ioService, {}, caFile, kPatienceSeconds, 0, 0, false, identity);
    const Http::HeaderList headers = {{"User-Agent", Sys::Net::kUserAgentPrefix + serial},
                                      {"Content-Type", std::string(Sys::Protobuf::kContentType)}};
    std::istringstream content(body);
    std::ostringstream answer;
    Http::HeaderList answerHeaders;
    Exchange exchange;
    const auto start = std::chrono::steady_clock::now();
    client.AsyncRequest(
        "POST", Sys::URI(url), headers, &content, answerHeaders, answer,
        [&](int32_t result) { exchange.result = result; }, 0);
    ioService.run();
    exchange.took = std::chrono::steady_clock::now() - start;
    exchange.body = answer.str();
    return exchange;
}

FreshRequests::FreshRequests(const ShopHost& host, const std::string& url, const std::string& serial,
                             const std::filesystem::path& caFile, const Http::TlsIdentity& identity,
                             std::chrono::milliseconds interval)
    : m_thread([this, &host, url, serial, caFile, identity, interval](std::stop_token stop) {
          try {
              const auto inside = host.Enter();
              while (!stop.stop_requested()) {
                  const Exchange exchange = Fetch(url, serial, {}, caFile, identity);
                  ++m_figures.made;
                  if (exchange.result < 0 || exchange.result >= Http::kBadRequest) {
                      ++m_figures.failed;
                      m_figures.lastFailure = exchange.result;
                  }
                  m_figures.slowest =
                      std::max(m_figures.slowest, std::chrono::duration_cast<std::chrono::milliseconds>(exchange.took));
                  std::this_thread::sleep_for(interval);
              }
          } catch (...) {
              m_failure = std::current_exception();
          }
      }) {}

FreshRequests::~FreshRequests() = default;

FreshRequests::Figures FreshRequests::Stop() {
    m_thread.request_stop();
    m_thread.join();
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    return m_figures;
}

PlaceHolders::PlaceHolders(const ShopHost& host, std::uint32_t relay, std::vector<std::uint32_t> sources,
                           int connections, Hold hold)
    : m_thread([this, &host, relay, sources = std::move(sources), connections, hold](std::stop_token stop) {
          try {
              const auto inside = host.Enter();
              const std::string opening = OpeningOf(hold);
              std::vector<pollfd> sockets;
              for (int index = 0; index < connections; ++index) {
                  const int socket = OpenHolder(relay, sources[index % sources.size()], hold, opening);
                  sockets.push_back({.fd = socket, .events = POLLRDHUP, .revents = 0});
              }
              m_bUnderWay = true;
              while (!stop.stop_requested()) {
                  ::poll(sockets.data(), sockets.size(), kHolderPollMs);
                  for (size_t index = 0; index < sockets.size(); ++index) {
                      pollfd& socket = sockets[index];
                      if (socket.fd >= 0 && socket.revents == 0) {
                          continue;
                      }
                      if (socket.fd >= 0) {
                          ++m_niClosed;
                          ::close(socket.fd);
                      }
                      socket.fd = OpenHolder(relay, sources[index % sources.size()], hold, opening);
                      socket.revents = 0;
                  }
              }
              for (const pollfd& socket : sockets) {
                  ::close(socket.fd);
              }
          } catch (...) {
              m_failure = std::current_exception();
          }
          m_bUnderWay = true;
      }) {}

PlaceHolders::~PlaceHolders() = default;

int PlaceHolders::Stop() {
    m_thread.request_stop();
    m_thread.join();
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    return m_niClosed;
}

HandshakeFlood::HandshakeFlood(const ShopHost& host, std::uint32_t relay, std::vector<std::uint32_t> sources,
                               const std::filesystem::path& caFile) {
    const std::string hello = MakeClientHello();
    // Those that drop their handshakes keep many begun at once, and close each at once or on the relay's answer.
    const auto drop = [this, &host, relay, sources, hello](std::stop_token stop, int thread) {
        const auto inside = host.Enter();
        struct Begun {
            std::chrono::steady_clock::time_point since;
            bool isSent = false;
        };
        std::vector<pollfd> sockets;
        std::vector<Begun> begun;
        for (size_t next = static_cast<size_t>(thread); !stop.stop_requested();) {
            while (sockets.size() < kFloodInFlight) {
                const int socket = BeginConnect(relay, sources[next++ % sources.size()]);
                if (socket < 0) {
                    break;
                }
                sockets.push_back({.fd = socket, .events = POLLOUT, .revents = 0});
                begun.push_back({std::chrono::steady_clock::now()});
            }
            ::poll(sockets.data(), sockets.size(), 10);
            const auto now = std::chrono::steady_clock::now();
            for (size_t index = 0; index < sockets.size();) {
                pollfd& socket = sockets[index];
                bool done = now - begun[index].since > kFloodGiveUp || (socket.revents & (POLLERR | POLLHUP)) != 0;
                if (!done && !begun[index].isSent && (socket.revents & POLLOUT) != 0) {
                    ::send(socket.fd, hello.data(), hello.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    ++m_niBegun;
                    begun[index].isSent = true;
                    socket.events = POLLIN;
                    done = index % 2 == 0;  // Half of them do not wait for the relay's answer.
                } else if ((socket.revents & POLLIN) != 0) {
                    done = true;
                }
                if (done) {
                    ::close(socket.fd);
                    socket = sockets.back();
                    begun[index] = begun.back();
                    sockets.pop_back();
                    begun.pop_back();
                } else {
                    socket.revents = 0;
                    ++index;
                }
            }
        }
        for (const pollfd& socket : sockets) {
            ::close(socket.fd);
        }
    };
    // A whole handshake as a client without a certificate goes through it, closed as soon as it is done.
    const auto finish = [this, &host, relay, sources, caFile](std::stop_token stop) {
        const auto inside = host.Enter();
        // OpenSSL writes without MSG_NOSIGNAL, to connections that the relay may have closed; the signal is aimed at
        // this thread and goes with it.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const SslContext context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
        SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr);
        for (size_t next = 0; !stop.stop_requested(); ++next) {
            const int socket = BeginConnect(relay, sources[next % sources.size()]);
            if (socket < 0) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) & ~O_NONBLOCK);
            const timeval patience{.tv_sec = 2, .tv_usec = 0};
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
            const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(context.get()), SSL_free);
            SSL_set_fd(connection.get(), socket);
            ++m_niBegun;
            SSL_connect(connection.get());
            ::close(socket);
        }
    };
    for (int thread = 0; thread + 1 < kFloodThreads; ++thread) {
        m_threads.emplace_back(drop, thread);
    }
    m_threads.emplace_back(finish);
}

HandshakeFlood::~HandshakeFlood() = default;

long HandshakeFlood::Stop() {
    for (std::jthread& thread : m_threads) {
        thread.request_stop();
    }
    m_threads.clear();
    return m_niBegun;
}

std::map<pid_t, std::chrono::milliseconds> ThreadTimes(pid_t process) {
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    std::map<pid_t, std::chrono::milliseconds> times;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream file(task.path() / "stat");
        std::string line;
        std::getline(file, line);
        // The name in parentheses may hold spaces; the fields counted from after it.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(nameEnd + 2));
        std::string field;
        long long user = 0;
        long long system = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) {
                user = std::stoll(field);
            } else if (index == 15) {
                system = std::stoll(field);
                break;
            }
        }
        times[std::stoi(task.path().filename().string())] =
            std::chrono::milliseconds((user + system) * 1000 / ticksPerSecond);
    }
    return times;
}

ProcessorShare ShareBetween(const std::map<pid_t, std::chrono::milliseconds>& before,
                            const std::map<pid_t, std::chrono::milliseconds>& after,
                            std::chrono::steady_clock::duration wall) {
    const double seconds = std::chrono::duration<double>(wall).count();
    ProcessorShare share;
    for (const auto& [thread, time] : after) {
        const auto earlier = before.find(thread);
        const double spent =
            std::chrono::duration<double>(time - (earlier != before.end() ? earlier->second : 0ms)).count() / seconds;
        share.all += spent;
        share.busiest = std::max(share.busiest, spent);
    }
    return share;
}

}  // namespace rig
