// A host on the shop's network that is no cabinet goes for the relay: a result of its own, a hundred connections that
// say nothing, and requests that no server may take; then the server refuses a drive's result.
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <sstream>
#include <thread>

#include "APP/Network/Core/Parts.h"
#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Server.h"
#include "APP/System/Protobuf/Revision.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Network/MalformedRequests.h"
#include "rig/Scenarios/SavedRecords.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

using namespace std::chrono_literals;
namespace Http = Sys::Http;
namespace pb = k529::protobuf;

constexpr int kSilentConnections = 100;
constexpr std::chrono::seconds kSilentTimeShort{20};
constexpr std::chrono::seconds kSilentTimeLong{60};
constexpr std::chrono::milliseconds kServedWithin{2000};
constexpr std::chrono::seconds kBetweenPings{1};
constexpr int kPatienceSeconds = 30;
constexpr std::uint32_t kStrangersCar = 4'000'000;  ///< No car of the server's.
constexpr std::uint32_t kCourse = 3;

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
    shop.SwitchOn(terminal, Program::Probed);
    shop.SwitchOn(drive, Program::Probed);
    visit.WaitForScreen(drive, "Warning");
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
        Visit::Expect(posted.result < 0, "the relay refuses the stranger's result at the handshake");
    });
    Visit::Expect(ReadSavedDatabase(rankings) == before, "the stranger's result changes no ranking");

    // The stranger holds its connections open, saying nothing, while the drive asks the relay every second.
    std::vector<int> silent;
    RunInside(shop, stranger, "the stranger's silent connections", [&] {
        for (int count = 0; count < kSilentConnections; ++count) {
            silent.push_back(Connect(relay));
        }
    });
    const Http::TlsIdentity driveIdentity{.certificateFile = drive.Directory() / kCabinetCertificateFile,
                                          .keyFile = drive.Directory() / kCabinetKeyFile,
                                          .passPhrase = {}};
    const int drivesFrame = drive.Report().frame;
    std::chrono::steady_clock::duration slowest{};
    int pings = 0;
    RunInside(shop, drive.Host(), "the drive's requests beside the silent connections", [&] {
        pb::PingRequest ping;
        ping.set_ping(1);
        const auto end = std::chrono::steady_clock::now() + (visit.IsLong() ? kSilentTimeLong : kSilentTimeShort);
        while (std::chrono::steady_clock::now() < end) {
            const Exchange answered =
                Fetch(relayUrl + "ping", drive.Serial(), ping.SerializeAsString(), caFile, driveIdentity);
            Visit::Expect(answered.result == Http::kOk, "the relay answers the drive's ping");
            slowest = std::max(slowest, answered.took);
            ++pings;
            std::this_thread::sleep_for(kBetweenPings);
        }
    });
    for (const int socket : silent) {
        ::close(socket);
    }
    std::printf("hostile-lan: %d pings of the drive beside %d silent connections, the slowest in %lld ms\n", pings,
                kSilentConnections,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
    Visit::Expect(slowest <= kServedWithin, "every request of the drive is served within 2 s");
    Visit::Expect(drive.Report().frame > drivesFrame && drive.Report().isOnline,
                  "the drive plays on, online, meanwhile");

    RunInside(shop, stranger, "the stranger's malformed requests", [&] {
        for (const MalformedRequest& request : MalformedRequests(Http::ServerLimits{}.contentBytes)) {
            const std::string status = Say(relay, request.bytes);
            Visit::Expect(
                status.starts_with("HTTP/1.1 " + std::to_string(request.status)),
                "the relay answers a malformed request " + std::to_string(request.status) + ", not \"" + status + "\"");
        }
    });

    RunInside(shop, drive.Host(), "a result of the drive that the server refuses", [&] {
        const Exchange posted =
            Fetch(relayUrl + "save_game_result", drive.Serial(), MadeUpResult(), caFile, driveIdentity);
        pb::SaveGameResultResponse answer;
        Visit::Expect(
            posted.result == Http::kOk && answer.ParseFromString(posted.body) && answer.error() != pb::ERR_SUCCESS,
            "the server refuses a result for a car that it does not know");
    });
    Visit::Expect(ReadSavedDatabase(rankings) == before, "the refused result leaves the shop's ranking as it was");
    Visit::Expect(terminal.IsOn() && drive.IsOn(), "both cabinets are still on");
}

}  // namespace rig
