// A host on the shop's network that is no cabinet goes for the relay: a result of its own, a hundred connections that
// say nothing, held for as long as the drive's player takes a play, and requests that no server may take; then the
// server refuses a drive's result.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <sstream>
#include <thread>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Network/Core/Parts.h"
#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Server.h"
#include "APP/System/Protobuf/Revision.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Network/MalformedRequests.h"
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/SavedRecords.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

using namespace std::chrono_literals;
namespace Http = Sys::Http;
namespace pb = k529::protobuf;

constexpr int kSilentConnections = 100;
/// The least time of the attack: the drive's play may take longer, and the attack lasts as long.
constexpr std::chrono::seconds kAttackTimeShort{20};
constexpr std::chrono::seconds kAttackTimeLong{60};
/// How soon the stranger opens a connection again once the relay has closed it; a tighter loop would only spend the
/// host's ports.
constexpr std::chrono::milliseconds kReopenRound{250};
constexpr std::chrono::milliseconds kServedWithin{2000};
constexpr int kPatienceSeconds = 30;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr std::uint32_t kStrangersCar = 4'000'000;  ///< No car of the server's.
constexpr std::uint32_t kCourse = 3;
constexpr std::uint32_t kPlayersCard = 43;
constexpr int kTimeAttackTurns = 2;  ///< From the story, past the ghost battle, in the mode select with a card.

/// One request on a client of its own; the result is the status, or the client's negative code.
struct Exchange {
    int32_t result = 0;
    std::string body;
    std::chrono::steady_clock::duration took{};
};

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

int Connect(std::uint32_t address) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(Sys::Net::kRelayPort), .sin_addr = {htonl(address)}};
    Visit::Expect(::connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0,
                  "the stranger reaches the relay's port");
    return socket;
}

/// A hundred connections to the relay that say nothing, kept open from a thread inside the stranger's network until
/// the attack is stopped: each one that the relay closes, at once with 503 or at its deadline, is opened again.
class SilentAttack {
public:
    struct Tally {
        int opened = 0;
        int turnedAway = 0;  ///< Answered 503 at once.
        int closed = 0;      ///< By the relay, without a word.
    };

    SilentAttack(const ShopHost& stranger, std::uint32_t relay)
        : m_thread([this, &stranger, relay](std::stop_token stop) { Run(stranger, relay, stop); }) {}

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
    void Run(const ShopHost& stranger, std::uint32_t relay, const std::stop_token& stop) {
        try {
            const auto inside = stranger.Enter();
            std::vector<pollfd> connections;
            for (int count = 0; count < kSilentConnections; ++count) {
                connections.push_back({.fd = Connect(relay), .events = POLLIN, .revents = 0});
                ++m_tally.opened;
            }
            m_bUnderWay = true;
            while (!stop.stop_requested()) {
                ::poll(connections.data(), connections.size(), static_cast<int>(kReopenRound.count()));
                for (pollfd& connection : connections) {
                    if (connection.revents != 0) {
                        Reopen(connection, relay);
                    }
                }
                std::this_thread::sleep_for(kReopenRound);
            }
            for (const pollfd& connection : connections) {
                ::close(connection.fd);
            }
        } catch (...) {
            m_failure = std::current_exception();
        }
    }

    void Reopen(pollfd& connection, std::uint32_t relay) {
        char answer[sizeof "HTTP/1.1 503"] = {};
        const ssize_t size = ::recv(connection.fd, answer, sizeof answer - 1, MSG_DONTWAIT);
        ++(size > 0 && std::string_view(answer).starts_with("HTTP/1.1 503") ? m_tally.turnedAway : m_tally.closed);
        ::close(connection.fd);
        connection.fd = Connect(relay);
        connection.revents = 0;
        ++m_tally.opened;
    }

    Tally m_tally;
    std::exception_ptr m_failure;
    std::atomic<bool> m_bUnderWay = false;
    std::jthread m_thread;  ///< Last: it uses the others.
};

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
    const ShopHost& stranger = shop.AddStranger();

    RunInside(shop, stranger, "the stranger's result", [&] {
        const Exchange posted = Fetch(relayUrl + "save_game_result", drive.Serial(), MadeUpResult(), caFile, {});
        Visit::Expect(
            posted.result == Http::kHandshakeFailed,
            "the relay refuses the stranger's result at the TLS handshake, not with " + std::to_string(posted.result));
    });
    Visit::Expect(ReadSavedDatabase(rankings) == before, "the stranger's result changes no ranking");

    // The stranger holds its hundred connections open while a player comes to the drive and plays.
    const auto attackStart = std::chrono::system_clock::now();
    SilentAttack attack(stranger, relay);
    shop.WaitFor("the stranger's silent connections", [&] { return attack.IsUnderWay(); });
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
    shop.WaitFor("the rest of the attack",
                 [&] { return std::chrono::system_clock::now() - attackStart >= attackTime; });
    const SilentAttack::Tally tally = attack.Stop();
    const auto attackEnd = std::chrono::system_clock::now();

    Visit::Expect(tally.closed > 0,
                  "the stranger holds more connections than the relay keeps for strangers: it sheds them");
    Visit::Expect(drive.Report().isOnline, "the drive is still online after its play");

    RunInside(shop, stranger, "the stranger's malformed requests", [&] {
        for (const MalformedRequest& request : MalformedRequests(Http::ServerLimits{}.contentBytes)) {
            const std::string status = Say(relay, request.bytes);
            Visit::Expect(
                status.starts_with("HTTP/1.1 " + std::to_string(request.status)),
                "the relay answers a malformed request " + std::to_string(request.status) + ", not \"" + status + "\"");
        }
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
        "hostile-lan: %zu requests of the drive's play in %lld s beside %d silent connections (opened %d times: "
        "%d turned away with 503, %d closed at their deadline); the slowest, %s, in %lld ms; the requests: %s\n",
        played.size(),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(attackEnd - attackStart).count()),
        kSilentConnections, tally.opened, tally.turnedAway, tally.closed, slowest->name.c_str(),
        static_cast<long long>(slowest->took.count()), names.c_str());
    for (const EndedRequest& request : played) {
        Visit::Expect(request.status < Http::kBadRequest && request.took <= kServedWithin,
                      "every request of the drive's is served within 2 s, not " + request.name + " with " +
                          std::to_string(request.status) + " in " + std::to_string(request.took.count()) + " ms");
    }

    // The long form's race has been ranked by now.
    const SavedDatabase beforeRefusal = ReadSavedDatabase(rankings);
    const Http::TlsIdentity driveIdentity{.certificateFile = drive.Directory() / kCabinetCertificateFile,
                                          .keyFile = drive.Directory() / kCabinetKeyFile,
                                          .passPhrase = {}};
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
