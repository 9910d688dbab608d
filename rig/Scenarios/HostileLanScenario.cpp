// A host on the shop's network that is no cabinet goes for the relay and the link: certificates that are not the
// shop's, two hundred connections from a hundred addresses that say nothing, trickle their heads, handshakes and bodies
// or stop half-way, held for as long as the drive's player takes a play, beside connections that another host leaves
// half-open; requests that no server may take, in the clear
// and over a cabinet's stolen TLS; a cabinet that claims another's serial; and terminal frames of its own making. Then
// the server refuses a drive's result.
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <csignal>
#include <sstream>
#include <thread>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Network/Core/Parts.h"
#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Server.h"
#include "APP/Network/Link/LinkFrame.h"
#include "APP/Network/Link/Local.h"
#include "APP/System/Protobuf/Revision.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/Network/MalformedRequests.h"
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/RelayFloods.h"
#include "rig/Scenarios/SavedRecords.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

using namespace std::chrono_literals;
namespace Http = Sys::Http;
namespace pb = k529::protobuf;

constexpr int kStrangerAddresses = 100;
constexpr int kAttackConnections = 200;
constexpr int kHalfOpenConnections = 20;  ///< Of a host that then drops off the network.
/// The stranger's addresses beside its own: far above those of the shop's machines.
constexpr uint32_t kFirstExtraAddress = 0xC0A80A65;  ///< 192.168.10.101
/// The least time of the attack: the drive's play may take longer, and the attack lasts as long.
constexpr std::chrono::seconds kAttackTimeShort{20};
constexpr std::chrono::seconds kAttackTimeLong{60};
/// How often the stranger looks at its connections and opens again those that the relay has closed; a tighter loop
/// would only spend the host's ports.
constexpr std::chrono::milliseconds kRound{250};
constexpr int kRoundsPerTrickle = 4;  ///< A byte a second on each trickling connection.
/// While the drive stands at the attract, where a terminal's batch setting would take it.
constexpr std::chrono::seconds kForgeryAtAttract{6};
constexpr std::chrono::milliseconds kServedWithin{1000};
/// Each of the attacks on the strangers' places and on the relay's processor, after the slow connections.
constexpr std::chrono::seconds kFloodTimeShort{8};
constexpr std::chrono::seconds kFloodTimeLong{30};
constexpr std::chrono::seconds kQuietTime{3};  ///< Before them, for what the relay spends and takes unhindered.
constexpr int kPlaceHolders = 300;             ///< More than the relay keeps for strangers.
constexpr int kUpgradedConnections = 100;      ///< More than the relay keeps under one certificate.
/// Between two requests of a cabinet that keeps no connection.
constexpr std::chrono::milliseconds kFreshInterval{200};
constexpr int kPatienceSeconds = 30;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr std::uint32_t kStrangersCar = 4'000'000;  ///< No car of the server's.
constexpr std::uint32_t kCourse = 3;
constexpr std::uint32_t kPlayersCard = 43;
constexpr int kTimeAttackTurns = 2;  ///< From the story, past the ghost battle, in the mode select with a card.
constexpr int kTerminalPcbId = 4;
constexpr int kBatchRequested =
    1;  ///< The terminal's batch-setting state that calls the drives to their batch setting.

/// The best time that nobody has driven: it would head the shop's ranking of the course.
std::string MadeUpResult() {
    pb::SaveGameResultRequest game;
    game.set_car_id(kStrangersCar);
    game.set_timeup(false);
    pb::Car& car = *game.mutable_car();
    const google::protobuf::Descriptor& fields = *pb::Car::descriptor();
    for (int index = 0; index < fields.field_count(); ++index) {
        if (fields.field(index)->is_required()) {
            pb::Car::GetReflection()->SetUInt32(&car, fields.field(index), 1);
        }
    }
    car.set_car_id(kStrangersCar);
    car.set_name("INTRUDER");
    game.mutable_ta_result()->set_course(kCourse);
    game.mutable_ta_result()->set_time(1);
    return game.SerializeAsString();
}

std::string DottedAddress(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
           std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

/// From `source`, or from the host's own address when that is 0.
int Connect(std::uint32_t relay, std::uint32_t source = 0) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (source != 0) {
        const sockaddr_in own{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(source)}};
        Visit::Expect(::bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0,
                      "the stranger sends from one of its addresses");
    }
    sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(Sys::Net::kRelayPort), .sin_addr = {htonl(relay)}};
    Visit::Expect(::connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0,
                  "the stranger reaches the relay's port");
    return socket;
}

/// What the stranger's connections do, one kind after the other.
enum class Behaviour { Silent, SlowHead, SlowHandshake, SlowBody, HalfClosed };
constexpr Behaviour kBehaviours[] = {Behaviour::Silent, Behaviour::SlowHead, Behaviour::SlowHandshake,
                                     Behaviour::SlowBody, Behaviour::HalfClosed};

/// What each sends at once, and then a byte at a time from `trickle`, over and over.
struct Script {
    std::string opening;
    std::string trickle;
    bool closesItsSide = false;
};

Script ScriptOf(Behaviour behaviour) {
    switch (behaviour) {
    case Behaviour::Silent:
        return {};
    case Behaviour::SlowHead:
        return {.trickle = "GET /resource/ranking HTTP/1.1\r\nX-Padding: "};
    case Behaviour::SlowHandshake:
        // A TLS handshake record that announces more than ever comes.
        return {.opening = std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), .trickle = "handshake"};
    case Behaviour::SlowBody:
        return {.opening = "POST /method/save_game_result HTTP/1.1\r\nHost: terminal\r\nContent-Length: 100000\r\n\r\n",
                .trickle = "body"};
    case Behaviour::HalfClosed:
        return {.opening = "GET /resource/ranking HTTP/1.1\r\n", .closesItsSide = true};
    }
    return {};
}

/// Forged frames under the terminal's pcb id: for a while the terminal's call to the batch setting, with prices of
/// the stranger's making and free play, then the same settings as if the batch had ended; and every frame of the
/// terminal's that the stranger hears, sent again.
class LinkForger {
public:
    explicit LinkForger(int gameCost) : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
        const int yes = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        const sockaddr_in any{.sin_family = AF_INET, .sin_port = htons(Sys::Net::kLinkPort), .sin_addr = {INADDR_ANY}};
        Visit::Expect(::bind(m_socket, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0,
                      "the stranger listens to the link");
        const uint8_t off = 0;  // It must not hear what it sends itself.
        ::setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof off);
        const ip_mreq membership{.imr_multiaddr = {GroupAddress()}, .imr_interface = {INADDR_ANY}};
        Visit::Expect(::setsockopt(m_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0,
                      "the stranger joins the link's group");
        pb::BatchSetting& settings = *m_forged.mutable_batch_setting();
        settings.set_game_cost(static_cast<uint32_t>(gameCost + 3));
        settings.set_continue_cost(static_cast<uint32_t>(gameCost + 3));
        settings.set_freeplay(1);
        settings.set_event_mode(1);
        settings.set_event_mode_count(2);
    }
    ~LinkForger() { ::close(m_socket); }

    /// Once a round.
    void Step(int round) {
        for (std::array<uint8_t, 1500> datagram;;) {
            const ssize_t size = ::recv(m_socket, datagram.data(), datagram.size(), 0);
            if (size <= 0) {
                break;
            }
            Sys::Net::LinkFrame frame;
            const auto bytes = std::span(datagram).first(static_cast<size_t>(size));
            if (Sys::Net::DecodeFrame(bytes, frame) == Sys::Net::FrameCheck::Good && frame.pcbId == kTerminalPcbId) {
                m_groupId = frame.groupId;
                m_heard.assign(bytes.begin(), bytes.end());
            }
        }
        if (!m_heard.empty()) {
            Send(std::exchange(m_heard, {}));
            ++replayed;
        }
        // Half the rounds of the first seconds call the drives to their batch setting; the rest say it is over.
        constexpr int kCallingRounds = 16;
        m_forged.set_batch_setting_state(round < kCallingRounds ? kBatchRequested : 0);
        const std::string payload = m_forged.SerializeAsString();
        Send(Sys::Net::EncodeFrame({.groupId = m_groupId,
                                    .pcbId = static_cast<uint8_t>(kTerminalPcbId),
                                    .payload = common::AsBytes(payload)}));
        ++forged;
    }

    int forged = 0;
    int replayed = 0;

private:
    static in_addr_t GroupAddress() {
        in_addr address{};
        ::inet_pton(AF_INET, Sys::Net::kLinkGroupAddress, &address);
        return address.s_addr;
    }

    void Send(const common::Bytes& datagram) const {
        const sockaddr_in group{
            .sin_family = AF_INET, .sin_port = htons(Sys::Net::kLinkPort), .sin_addr = {GroupAddress()}};
        ::sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&group),
                 sizeof group);
    }

    int m_socket;
    pb::Message m_forged;
    uint8_t m_groupId = 0;  ///< As the terminal's frames have it, once one is heard.
    common::Bytes m_heard;
};

/// Two hundred connections from a hundred addresses, kept from a thread inside the stranger's network until the attack
/// is stopped: each one that the relay closes, or answers, is opened again. Beside them, forged link frames.
class Attack {
public:
    struct Tally {
        int opened = 0;
        int answered = 0;  ///< With a status line.
        int closed = 0;    ///< By the relay, without a word.
        int forged = 0;    ///< Link frames.
        int replayed = 0;
    };

    Attack(const ShopHost& stranger, std::uint32_t relay, int gameCost)
        : m_thread([this, &stranger, relay, gameCost](std::stop_token stop) { Run(stranger, relay, gameCost, stop); }) {
    }

    /// Once the stranger's connections are all open.
    bool IsUnderWay() const { return m_bUnderWay; }

    Tally Stop() {
        m_thread.request_stop();
        m_thread.join();
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
        return m_tally;
    }

private:
    struct Connection {
        Behaviour behaviour;
        uint32_t source;
        size_t trickled = 0;
    };

    void Run(const ShopHost& stranger, std::uint32_t relay, int gameCost, const std::stop_token& stop) {
        try {
            const auto inside = stranger.Enter();
            LinkForger forger(gameCost);
            std::vector<pollfd> sockets;
            for (int index = 0; index < kAttackConnections; ++index) {
                const uint32_t source = index % kStrangerAddresses == 0
                                            ? stranger.Address()
                                            : kFirstExtraAddress + static_cast<uint32_t>(index % kStrangerAddresses);
                m_connections.push_back({kBehaviours[index % std::size(kBehaviours)], source});
                sockets.push_back({.fd = Open(m_connections.back(), relay), .events = POLLIN, .revents = 0});
            }
            m_bUnderWay = true;
            for (int round = 0; !stop.stop_requested(); ++round) {
                forger.Step(round);
                ::poll(sockets.data(), sockets.size(), 0);
                for (size_t index = 0; index < sockets.size(); ++index) {
                    Connection& connection = m_connections[index];
                    if (sockets[index].revents != 0 ||
                        (round % kRoundsPerTrickle == 0 && !Trickle(connection, sockets[index].fd))) {
                        Reopen(sockets[index], connection, relay);
                    }
                }
                std::this_thread::sleep_for(kRound);
            }
            for (const pollfd& socket : sockets) {
                ::close(socket.fd);
            }
            m_tally.forged = forger.forged;
            m_tally.replayed = forger.replayed;
        } catch (...) {
            m_failure = std::current_exception();
        }
    }

    int Open(Connection& connection, std::uint32_t relay) {
        const int socket = Connect(relay, connection.source);
        const Script script = ScriptOf(connection.behaviour);
        ::send(socket, script.opening.data(), script.opening.size(), MSG_NOSIGNAL);
        if (script.closesItsSide) {
            ::shutdown(socket, SHUT_WR);
        }
        connection.trickled = 0;
        ++m_tally.opened;
        return socket;
    }

    /// False once the relay has closed the connection.
    static bool Trickle(Connection& connection, int socket) {
        const std::string trickle = ScriptOf(connection.behaviour).trickle;
        if (trickle.empty()) {
            return true;
        }
        const char byte = trickle[connection.trickled++ % trickle.size()];
        return ::send(socket, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1 || errno == EAGAIN;
    }

    void Reopen(pollfd& socket, Connection& connection, std::uint32_t relay) {
        char answer[sizeof "HTTP/1.1"] = {};
        const ssize_t size = ::recv(socket.fd, answer, sizeof answer - 1, MSG_DONTWAIT);
        ++(size > 0 && std::string_view(answer).starts_with("HTTP/1.1") ? m_tally.answered : m_tally.closed);
        ::close(socket.fd);
        socket.fd = Open(connection, relay);
        socket.revents = 0;
    }

    std::vector<Connection> m_connections;
    Tally m_tally;
    std::exception_ptr m_failure;
    std::atomic<bool> m_bUnderWay = false;
    std::jthread m_thread;  ///< Last: it uses the others.
};

/// OpenSSL writes without MSG_NOSIGNAL, and a write to a connection that the relay has already closed must not end the
/// program: the signal waits while this lives, and is then taken away.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    }
    ~PipeSignalHeld() {
        const timespec now{};
        while (sigtimedwait(&m_signals, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_UNBLOCK, &m_signals, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t m_signals;
};

/// The first line of the answer to `bytes` sent over TLS with `identity`, read until the relay closes; empty when the
/// handshake fails.
std::string SayOverTls(std::uint32_t address, const std::string& bytes, const std::filesystem::path& caFile,
                       const Http::TlsIdentity& identity) {
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    Visit::Expect(SSL_CTX_use_certificate_chain_file(context.get(), identity.certificateFile.c_str()) == 1 &&
                      SSL_CTX_use_PrivateKey_file(context.get(), identity.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                      SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr) == 1,
                  "the stranger loads the cabinet's certificate");
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    const int socket = Connect(address);
    const timeval patience{.tv_sec = kPatienceSeconds, .tv_usec = 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(context.get()), SSL_free);
    SSL_set_fd(connection.get(), socket);
    std::string answer;
    const PipeSignalHeld held;
    if (SSL_connect(connection.get()) == 1) {
        for (size_t sent = 0; sent < bytes.size();) {
            const int size = SSL_write(connection.get(), bytes.data() + sent, static_cast<int>(bytes.size() - sent));
            if (size <= 0) {
                break;  // The relay may refuse before it has read everything.
            }
            sent += static_cast<size_t>(size);
        }
        char buffer[4096];
        for (int size; (size = SSL_read(connection.get(), buffer, sizeof buffer)) > 0;) {
            answer.append(buffer, static_cast<size_t>(size));
        }
    }
    ::close(socket);
    return answer.substr(0, answer.find("\r\n"));
}

/// The first line of the answer to `bytes` sent in the clear, read until the relay closes.
std::string Say(std::uint32_t address, const std::string& bytes) {
    const int socket = Connect(address);
    const timeval patience{.tv_sec = kPatienceSeconds, .tv_usec = 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t size = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (size <= 0) {
            break;  // The relay may refuse before it has read everything.
        }
        sent += static_cast<size_t>(size);
    }
    std::string answer;
    char buffer[4096];
    for (ssize_t size; (size = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<size_t>(size));
    }
    ::close(socket);
    return answer.substr(0, answer.find("\r\n"));
}

/// Connections that a stranger with a cabinet's stolen certificate opens under it, one after the other, each turned to
/// TLS by a request in the clear that asks for it, and then kept open between requests.
class UpgradedConnections {
public:
    /// On a thread inside the stranger's network.
    UpgradedConnections(std::uint32_t relay, int count, const std::filesystem::path& caFile,
                        const Http::TlsIdentity& identity)
        : m_context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free) {
        Visit::Expect(
            SSL_CTX_use_certificate_chain_file(m_context.get(), identity.certificateFile.c_str()) == 1 &&
                SSL_CTX_use_PrivateKey_file(m_context.get(), identity.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                SSL_CTX_load_verify_locations(m_context.get(), caFile.c_str(), nullptr) == 1,
            "the stranger loads the cabinet's certificate");
        SSL_CTX_set_verify(m_context.get(), SSL_VERIFY_PEER, nullptr);
        const PipeSignalHeld held;
        for (int index = 0; index < count; ++index) {
            Open(relay);
        }
    }
    ~UpgradedConnections() {
        for (const auto& [socket, connection] : m_connections) {
            ::close(socket);
        }
    }

    /// Those that the relay has not closed.
    int CountOpen() const {
        int open = 0;
        for (const auto& [socket, connection] : m_connections) {
            pollfd closed{.fd = socket, .events = POLLIN | POLLRDHUP, .revents = 0};
            open += ::poll(&closed, 1, 0) == 0 ? 1 : 0;
        }
        return open;
    }

private:
    using Connection = std::unique_ptr<SSL, decltype(&SSL_free)>;

    void Open(std::uint32_t relay) {
        const int socket = Connect(relay);
        const timeval patience{.tv_sec = kPatienceSeconds, .tv_usec = 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        const std::string upgrade =
            "OPTIONS * HTTP/1.1\r\nHost: terminal\r\nUpgrade: TLS/1.0\r\nConnection: Upgrade\r\n\r\n";
        ::send(socket, upgrade.data(), upgrade.size(), MSG_NOSIGNAL);
        std::string head;
        for (char byte; !head.ends_with("\r\n\r\n") && ::recv(socket, &byte, 1, 0) == 1;) {
            head += byte;
        }
        Visit::Expect(head.starts_with("HTTP/1.1 101"), "the relay turns a connection in the clear to TLS, not \"" +
                                                            head.substr(0, head.find("\r\n")) + "\"");
        Connection connection(SSL_new(m_context.get()), SSL_free);
        SSL_set_fd(connection.get(), socket);
        std::string answer;
        if (SSL_connect(connection.get()) == 1) {
            char buffer[4096];
            for (int size; answer.find("\r\n\r\n") == std::string::npos &&
                           (size = SSL_read(connection.get(), buffer, sizeof buffer)) > 0;) {
                answer.append(buffer, static_cast<size_t>(size));
            }
        }
        Visit::Expect(answer.starts_with("HTTP/1.1 200"), "the relay answers the request that asked for TLS, not \"" +
                                                              answer.substr(0, answer.find("\r\n")) + "\"");
        m_connections.emplace_back(socket, std::move(connection));
    }

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> m_context;
    std::vector<std::pair<int, Connection>> m_connections;
};

/// Runs `work` on a thread inside `host`'s network, and waits for it while the shop's cabinets are attended to.
void RunInside(Shop& shop, const ShopHost& host, const std::string& what, std::function<void()> work) {
    std::atomic<bool> isDone = false;
    std::exception_ptr failure;
    std::jthread thread([&] {
        try {
            const auto inside = host.Enter();
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        isDone = true;
    });
    shop.WaitFor(what, [&] { return isDone.load(); });
    thread.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace

void PlayHostileLan(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractTitle");
    shop.WaitFor("both cabinets to be online", [&] { return drive.Report().isOnline && terminal.Report().isOnline; });

    const std::filesystem::path rankings = terminal.Directory() / "save/database00/k529en.db";
    Visit::Expect(std::filesystem::exists(rankings), "the terminal keeps the shop's rankings in " + rankings.string());
    const SavedDatabase before = ReadSavedDatabase(rankings);
    const std::uint32_t relay = terminal.Host().Address();
    const std::string relayUrl =
        "https://" + terminal.Host().AddressText() + ":" + std::to_string(Sys::Net::kRelayPort) + "/method/";
    const std::filesystem::path caFile = drive.Directory() / kCaCertificateFile;
    const Http::TlsIdentity driveIdentity{.certificateFile = drive.Directory() / kCabinetCertificateFile,
                                          .keyFile = drive.Directory() / kCabinetKeyFile,
                                          .passPhrase = {}};
    const ShopHost& stranger = shop.AddStranger();
    for (uint32_t extra = 1; extra < kStrangerAddresses; ++extra) {
        stranger.Configure({"address add " + DottedAddress(kFirstExtraAddress + extra) + "/24 dev eth0"});
    }

    // Certificates that are not the shop's cabinets': its own, one that it made, one of another authority naming the
    // drive, and the relay's own server certificate offered as a client's.
    const std::filesystem::path forged = drive.Directory().parent_path() / "stranger";
    std::filesystem::create_directories(forged);
    CertificateAuthority::IssueSelfSigned(drive.Serial(), forged / "self-cert.pem", forged / "self-key.pem");
    CertificateAuthority().IssueClient(drive.Serial(), forged / "other-cert.pem", forged / "other-key.pem");
    const std::pair<std::string, std::optional<Http::TlsIdentity>> strangers[] = {
        {"none", std::nullopt},
        {"a self-signed one", Http::TlsIdentity{forged / "self-cert.pem", forged / "self-key.pem", {}}},
        {"one of another authority", Http::TlsIdentity{forged / "other-cert.pem", forged / "other-key.pem", {}}},
        {"the relay's server certificate",
         Http::TlsIdentity{
             terminal.Directory() / kTerminalCertificateFile, terminal.Directory() / kTerminalKeyFile, {}}},
    };
    RunInside(shop, stranger, "the stranger's results", [&] {
        for (const auto& [what, identity] : strangers) {
            const Exchange posted =
                Fetch(relayUrl + "save_game_result", drive.Serial(), MadeUpResult(), caFile, identity);
            Visit::Expect(posted.result == Http::kHandshakeFailed, "the relay refuses the stranger's result with " +
                                                                       what + " at the TLS handshake, not with " +
                                                                       std::to_string(posted.result));
        }
    });
    Visit::Expect(ReadSavedDatabase(rankings) == before, "the stranger's results change no ranking");

    // The attack starts while the drive stands at the attract, where a terminal's call would take it to its batch
    // setting, and goes on while a player comes to the drive and plays.
    const int gameCost = drive.Report().gameCost;
    const int eventMode = drive.Report().event.mode;
    const auto keepsItsSettings = [&] {
        const ProbeReport report = drive.Report();
        Visit::Expect(
            report.mode != Mode::kModeBatchSetting && report.gameCost == gameCost && report.event.mode == eventMode,
            "the drive keeps its settings: game cost " + std::to_string(report.gameCost) + " (was " +
                std::to_string(gameCost) + "), event mode " + std::to_string(report.event.mode) + ", mode " +
                std::to_string(report.mode));
    };
    const auto attackStart = std::chrono::system_clock::now();
    Attack attack(stranger, relay, gameCost);
    shop.WaitFor("the stranger's connections", [&] { return attack.IsUnderWay(); });
    // Another host leaves connections half-open: it begins heads and handshakes, and drops off the network without a
    // word, so that the relay hears neither more nor a close.
    const ShopHost& vanishing = shop.AddStranger();
    std::vector<int> halfOpen;
    RunInside(shop, vanishing, "the half-open connections", [&] {
        for (int index = 0; index < kHalfOpenConnections; ++index) {
            const Script script = ScriptOf(index % 2 == 0 ? Behaviour::SlowHead : Behaviour::SlowHandshake);
            halfOpen.push_back(Connect(relay));
            const std::string opening = script.opening + script.trickle.substr(0, 1);
            ::send(halfOpen.back(), opening.data(), opening.size(), MSG_NOSIGNAL);
        }
    });
    vanishing.Configure({"link set eth0 down"});
    shop.WaitFor("the forged frames at the attract", [&] {
        keepsItsSettings();
        return std::chrono::system_clock::now() - attackStart >= kForgeryAtAttract;
    });

    // Meanwhile a cabinet of the shop, or one whose certificate the stranger has, goes wrong.
    RunInside(shop, drive.Host(), "a cabinet that claims another's serial", [&] {
        const Exchange posted =
            Fetch(relayUrl + "save_game_result", terminal.Serial(), MadeUpResult(), caFile, driveIdentity);
        Visit::Expect(posted.result == Http::kForbidden,
                      "the relay refuses a result in another cabinet's name with " + std::to_string(posted.result));
    });
    RunInside(shop, stranger, "the malformed requests over a cabinet's TLS", [&] {
        for (const MalformedRequest& request : MalformedRequests(Http::ServerLimits{}.contentBytes)) {
            if (request.isPlainOnly) {
                continue;
            }
            const std::string status = SayOverTls(relay, request.bytes, caFile, driveIdentity);
            Visit::Expect(status.starts_with("HTTP/1.1 " + std::to_string(request.status)),
                          "the relay answers a malformed request over TLS " + std::to_string(request.status) +
                              ", not \"" + status + "\"");
        }
    });

    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kPlayersCard));
    BuyNewCar(visit, drive);
    if (visit.IsLong()) {
        ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, "time-attack");
        WalkMenus(
            visit, drive, "the time-attack race", [&] { return drive.Report().mode == Mode::kModeTimeAttackRace; },
            kMenuPatience);
        DriveRace(visit, drive);
        CloseResult(visit, drive);
        WalkMenus(
            visit, drive, "the game over", [&] { return drive.Report().mode == Mode::kModeAttract; }, kMenuPatience,
            MenuPlayer::LeavesAlone);
    } else {
        visit.WaitForScreen(drive, "ModeSelect");
    }
    const auto attackTime = visit.IsLong() ? kAttackTimeLong : kAttackTimeShort;
    shop.WaitFor("the rest of the attack", [&] {
        keepsItsSettings();
        return std::chrono::system_clock::now() - attackStart >= attackTime;
    });
    const Attack::Tally tally = attack.Stop();
    const auto attackEnd = std::chrono::system_clock::now();
    for (const int socket : halfOpen) {
        ::close(socket);
    }

    Visit::Expect(tally.closed > 0, "the relay closes the stranger's connections that hold on");
    Visit::Expect(tally.forged > 0 && tally.replayed > 0,
                  "the stranger forged terminal frames, and sent the terminal's again");
    Visit::Expect(drive.Report().isOnline, "the drive is still online after its play");
    keepsItsSettings();

    RunInside(shop, stranger, "the stranger's malformed requests", [&] {
        for (const MalformedRequest& request : MalformedRequests(Http::ServerLimits{}.contentBytes)) {
            const std::string status = Say(relay, request.bytes);
            Visit::Expect(
                status.starts_with("HTTP/1.1 " + std::to_string(request.status)),
                "the relay answers a malformed request " + std::to_string(request.status) + ", not \"" + status + "\"");
        }
    });

    // Then the stranger holds more than the strangers' places, with whole requests or begun handshakes, and floods
    // the relay with handshakes, while a cabinet without a kept connection makes one request after the other.
    std::vector<std::uint32_t> sources = {stranger.Address()};
    for (uint32_t extra = 1; extra < kStrangerAddresses; ++extra) {
        sources.push_back(kFirstExtraAddress + extra);
    }
    const std::string rankingUrl =
        "https://" + terminal.Host().AddressText() + ":" + std::to_string(Sys::Net::kRelayPort) + "/resource/ranking";
    const pid_t relayProcess = terminal.ProcessId().value();
    const auto floodTime = visit.IsLong() ? kFloodTimeLong : kFloodTimeShort;
    const auto underAttack = [&](const std::string& what, std::chrono::seconds time,
                                 const std::function<std::function<long()>()>& begin) {
        const std::function<long()> stop = begin();
        const auto start = std::chrono::steady_clock::now();
        const auto startOfDay = std::chrono::system_clock::now();
        const auto before = ThreadTimes(relayProcess);
        FreshRequests fresh(drive.Host(), rankingUrl, drive.Serial(), caFile, driveIdentity, kFreshInterval);
        shop.WaitFor(what, [&] {
            keepsItsSettings();
            return std::chrono::steady_clock::now() - start >= time;
        });
        const FreshRequests::Figures figures = fresh.Stop();
        const ProcessorShare share =
            ShareBetween(before, ThreadTimes(relayProcess), std::chrono::steady_clock::now() - start);
        const long count = stop();
        const auto end = std::chrono::system_clock::now();
        std::chrono::milliseconds slowestPlayed{};
        int played = 0;
        for (const EndedRequest& request : drive.ReadRequests()) {
            if (request.end >= startOfDay && request.end - request.took <= end) {
                Visit::Expect(request.status < Http::kBadRequest && request.took <= kServedWithin,
                              "the drive's requests are served within 1 s under " + what + ", not " + request.name +
                                  " with " + std::to_string(request.status) + " in " +
                                  std::to_string(request.took.count()) + " ms");
                slowestPlayed = std::max(slowestPlayed, request.took);
                ++played;
            }
        }
        std::printf(
            "hostile-lan: %s (%ld): %d new connections of the drive's, %d failed (last %d), the slowest in %lld ms; "
            "%d of the drive's own, the slowest in %lld ms; the terminal's processor share %.2f, its busiest "
            "thread %.2f\n",
            what.c_str(), count, figures.made, figures.failed, figures.lastFailure,
            static_cast<long long>(figures.slowest.count()), played, static_cast<long long>(slowestPlayed.count()),
            share.all, share.busiest);
        Visit::Expect(figures.failed == 0 && figures.slowest <= kServedWithin,
                      "a cabinet's every request on a new connection is served within 1 s under " + what + ": " +
                          std::to_string(figures.failed) + " of " + std::to_string(figures.made) +
                          " failed, the slowest in " + std::to_string(figures.slowest.count()) + " ms");
    };
    underAttack("no attack", kQuietTime, [] { return [] { return 0L; }; });
    for (const auto& [what, hold] :
         {std::pair{"whole requests in the clear that hold the strangers' places", Hold::UpgradeThenSilence},
          std::pair{"requests whose answers are not taken", Hold::UnreadReplies},
          std::pair{"handshakes that stall", Hold::StalledHandshake}}) {
        std::unique_ptr<PlaceHolders> holders;
        underAttack(what, floodTime, [&, hold = hold] {
            holders = std::make_unique<PlaceHolders>(stranger, relay, sources, kPlaceHolders, hold);
            shop.WaitFor("the stranger's place holders", [&] { return holders->IsUnderWay(); });
            return [&] { return static_cast<long>(holders->Stop()); };
        });
    }
    // The stranger, with the drive's certificate, keeps more connections under it than one certificate may have,
    // each begun in the clear.
    std::unique_ptr<UpgradedConnections> upgraded;
    underAttack("connections turned to TLS under a stolen certificate", floodTime, [&] {
        RunInside(shop, stranger, "the connections turned to TLS", [&] {
            upgraded = std::make_unique<UpgradedConnections>(relay, kUpgradedConnections, caFile, driveIdentity);
        });
        return [&] {
            const int open = upgraded->CountOpen();
            upgraded.reset();
            Visit::Expect(open <= static_cast<int>(Http::ServerLimits{}.peerConnections),
                          "the relay keeps no more connections under one certificate than it allows, not " +
                              std::to_string(open));
            return static_cast<long>(open);
        };
    });
    std::unique_ptr<HandshakeFlood> flood;
    underAttack("a flood of handshakes", floodTime, [&] {
        flood = std::make_unique<HandshakeFlood>(stranger, relay, sources, caFile);
        return [&] { return flood->Stop(); };
    });
    // And from every address of the shop's that no machine has, each in turn, so that no address opens more than a
    // cabinet does.
    std::vector<std::uint32_t> everyAddress = sources;
    const auto take = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t address = from; address < to; ++address) {
            stranger.Configure({"address add " + DottedAddress(address) + "/24 dev eth0"});
            everyAddress.push_back(address);
        }
    };
    take(ShopNetwork::kRouterAddress + 1, ShopNetwork::kFirstHostAddress);
    take(vanishing.Address() + 1, kFirstExtraAddress + 1);
    take(kFirstExtraAddress + kStrangerAddresses, ShopNetwork::kRouterAddress | ~ShopNetwork::kNetmask);
    underAttack("a flood of handshakes from " + std::to_string(everyAddress.size()) + " addresses", floodTime, [&] {
        flood = std::make_unique<HandshakeFlood>(stranger, relay, everyAddress, caFile);
        return [&] { return flood->Stop(); };
    });

    // Read only now, so that a request of the drive's that was still running when the attack stopped has ended.
    std::vector<EndedRequest> played;
    for (const EndedRequest& request : drive.ReadRequests()) {
        // Also one that the attack held up past its end.
        if (request.end >= attackStart && request.end - request.took <= attackEnd) {
            played.push_back(request);
        }
    }
    Visit::Expect(!played.empty(), "the drive's play makes requests during the attack");
    const auto slowest = std::ranges::max_element(played, {}, &EndedRequest::took);
    std::string names;
    for (const EndedRequest& request : played) {
        names += (names.empty() ? "" : ", ") + request.name;
    }
    std::printf(
        "hostile-lan: %zu requests of the drive's play in %lld s beside %d connections of %d addresses (opened %d "
        "times: %d answered, %d closed without a word), %d forged terminal frames and %d sent again; the slowest, %s, "
        "in %lld ms; the requests: %s\n",
        played.size(),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(attackEnd - attackStart).count()),
        kAttackConnections, kStrangerAddresses, tally.opened, tally.answered, tally.closed, tally.forged,
        tally.replayed, slowest->name.c_str(), static_cast<long long>(slowest->took.count()), names.c_str());
    for (const EndedRequest& request : played) {
        Visit::Expect(request.status < Http::kBadRequest && request.took <= kServedWithin,
                      "every request of the drive's is served within 1 s, not " + request.name + " with " +
                          std::to_string(request.status) + " in " + std::to_string(request.took.count()) + " ms");
    }

    // The long form's race has been ranked by now.
    const SavedDatabase beforeRefusal = ReadSavedDatabase(rankings);
    RunInside(shop, drive.Host(), "a result of the drive that the server refuses", [&] {
        const Exchange posted =
            Fetch(relayUrl + "save_game_result", drive.Serial(), MadeUpResult(), caFile, driveIdentity);
        pb::SaveGameResultResponse answer;
        Visit::Expect(
            posted.result == Http::kOk && answer.ParseFromString(posted.body) && answer.error() != pb::ERR_SUCCESS,
            "the server refuses a result for a car that it does not know");
    });
    Visit::Expect(ReadSavedDatabase(rankings) == beforeRefusal,
                  "the refused result leaves the shop's ranking as it was");
    Visit::Expect(terminal.IsOn() && drive.IsOn(), "both cabinets are still on");
}

}  // namespace rig
