// A relay cabinet: a board serial whose sixth digit is 9 keeps the cabinet in its own mode after the start-up. It
// registers and pings the game server, uploads its network log to the maker's log server, goes offline while the
// server is away and comes back with it. In the developer program, given a test card, it plays ghost battles against
// the server over and over, and a request that the server declines ends its pass rather than holding it.
#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <fstream>
#include <sstream>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Server/Program/LogService.h"

namespace rig {
namespace {

constexpr std::chrono::seconds kStartUp{180};
/// A slot of the upload is at most this far away: kUploadFrames at the slowest frame rate.
constexpr std::chrono::seconds kUploadPatience{120};
/// For the relay to notice that the server has gone or come back: its next ping, or its next registration.
constexpr std::chrono::seconds kNetworkPatience{150};

/// Frames between two uploads of the network log, in place of eight hours.
constexpr int kUploadFrames = 900;
constexpr char kRegisterPath[] = "/method/register_system_info";
constexpr char kPingPath[] = "/method/ping";
constexpr char kLockPath[] = "/method/update_user_lock";

/// The test card of the relay's serial, as a developer writes it.
constexpr char kCardChipId[] = "01200000000000000000000000000977";
constexpr char kCardAccessCode[] = "90000000000000000977";
constexpr int kCardType = 0x100;
constexpr int kCardRegion = 1;
constexpr int kTrailBytes = 4096;
/// The requests of one ghost battle, in the order that it sends them.
constexpr const char* kBattlePaths[] = {
    "/method/load_user",
    kLockPath,
    "/method/load_ghost_battle_info",
    "/method/save_game_result",
    "/method/register_ghost_trail",
};
constexpr int kBattles = 2;  ///< That the short form waits for; the long form, one more after a declined request.

size_t CountServerRequests(Shop& shop, const std::string& path) {
    const std::string log = shop.ReadServerLog();
    const std::string line = " " + path + " ";
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

void WaitForRequests(Shop& shop, const std::string& path, size_t count, std::chrono::seconds patience) {
    shop.WaitFor(
        std::to_string(count) + " requests " + path, [&] { return CountServerRequests(shop, path) >= count; },
        patience);
}

std::string Gunzip(const std::string& packed) {
    std::istringstream input(packed);
    boost::iostreams::filtering_istream unpack;
    unpack.push(boost::iostreams::gzip_decompressor());
    unpack.push(input);
    std::ostringstream output;
    boost::iostreams::copy(unpack, output);
    return output.str();
}

void SwitchOnRelay(Visit& visit, Program program) {
    Shop& shop = visit.shop;
    Cabinet& relay = shop.Relay();
    shop.SwitchOn(relay, program, "network_log.upload_frames = " + std::to_string(kUploadFrames) + "\n");
    shop.WaitFor(
        "the relay's own mode", [&] { return relay.Report().mode == Mode::kModeNetworkDummy; }, kStartUp);
}

/// The first slot makes the log's table; the next one puts what has been logged since, over HTTPS with the
/// credential.
void CheckUploads(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& relay = shop.Relay();
    WaitForRequests(shop, kRegisterPath, 1, kStartUp);
    shop.WaitFor("the first upload slot",
                 [&] { return relay.ReadLog().find("dummy: network_log broken") != std::string::npos; });
    Visit::Expect(shop.ReadLogUploads().empty(), "the first slot uploads nothing, since it makes the log's table");
    shop.WaitFor(
        "an upload of the network log", [&] { return !shop.ReadLogUploads().empty(); }, kUploadPatience);
    const auto [name, packed] = *shop.ReadLogUploads().begin();
    Visit::Expect(name.starts_with("log_" + relay.Serial() + "_") && name.ends_with(".csv.gz"),
                  "the upload is named for the relay's serial: " + name);
    const std::string csv = Gunzip(packed);
    Visit::Expect(csv.find("," + relay.Serial() + ",") != std::string::npos &&
                      csv.find("register_system_info") != std::string::npos,
                  "the upload holds the relay's logged registration:\n" + csv);
    // The log server speaks nothing but TLS, with a certificate of the authority that the relay checks: a file that
    // arrived went over HTTPS. The credential that it carried stays out of the relay's log.
    const std::string credential = ReadText(shop.ServerDatabase().parent_path() / kLogCredentialFile);
    Visit::Expect(
        !credential.empty() && relay.ReadLog().find(credential.substr(0, credential.size() - 1)) == std::string::npos,
        "the relay's log does not show its credential");
}

void CheckOutage(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& relay = shop.Relay();
    shop.WaitFor(
        "the relay online", [&] { return relay.Report().isOnline; }, kNetworkPatience);
    shop.TakeServerAway();
    shop.WaitFor(
        "the relay offline", [&] { return !relay.Report().isOnline; }, kNetworkPatience);
    const size_t pings = CountServerRequests(shop, kPingPath);
    shop.BringServerBack();
    shop.WaitFor(
        "the relay back online", [&] { return relay.Report().isOnline; }, kNetworkPatience);
    Visit::Expect(CountServerRequests(shop, kPingPath) > pings, "the relay is back with a ping that was answered");
    Visit::Expect(CountServerRequests(shop, "/method/load_user") == 0,
                  "without a card file the relay only registers and pings");
}

void WriteTestCard(Cabinet& relay) {
    const std::filesystem::path folder = relay.Directory() / "data/TEST/Network";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "dummy_config.lua")
        << "dummy_card_list = {\n  [\"" << relay.Serial() << "\"] = { card_chip_id = \"" << kCardChipId
        << "\", access_code = \"" << kCardAccessCode << "\", card_type_code = " << kCardType
        << ", card_region_code = " << kCardRegion << " },\n}\n";
    std::ofstream trail(folder / "osaka_trail.bin", std::ios::binary);
    for (int byte = 0; byte < kTrailBytes; ++byte) {
        trail.put(static_cast<char>(byte * 7));
    }
}

void WaitForBattles(Shop& shop, size_t battles) {
    for (const char* path : kBattlePaths) {
        WaitForRequests(shop, path, battles, kStartUp);
    }
    // Each battle locks its player and unlocks him at the end.
    WaitForRequests(shop, kLockPath, 2 * battles, kStartUp);
}

void CheckGhostBattles(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& relay = shop.Relay();
    relay.AskToEnd();
    shop.WaitFor(
        "the relay to end", [&] { return !relay.IsOn(); }, Shop::kEndingGrace);
    WriteTestCard(relay);
    Sys::Device::IcCardResponse card;
    card.chipId = kCardChipId;
    card.accessCode = kCardAccessCode;
    shop.RegisterPlayer(card);
    SwitchOnRelay(visit, Program::ProbedDeveloper);
    WaitForBattles(shop, kBattles);
    const std::string log = relay.ReadLog();
    Visit::Expect(log.find(kCardChipId) == std::string::npos, "the relay's log does not show the card's chip id");
    Visit::Expect(
        CountServerRequests(shop, "/method/create_car") + CountServerRequests(shop, "/method/load_car") >= kBattles,
        "each battle loads or creates its car");

    // A declined car ends the battle as a failure; the next one starts from the beginning. The car is asked for right
    // after the player, over a connection that is in use rather than one that has idled since the last battle.
    const size_t saves = CountServerRequests(shop, "/method/save_game_result");
    shop.DeclineServerAnswer("/method/load_car");
    shop.WaitFor(
        "the declined request to be logged as failed",
        [&] { return relay.ReadLog().find("dummy: load_car: failed") != std::string::npos; }, kStartUp);
    WaitForRequests(shop, "/method/save_game_result", saves + 1, kStartUp);
}

}  // namespace

void PlayRelay(Visit& visit) {
    SwitchOnRelay(visit, Program::Probed);
    CheckUploads(visit);
    CheckOutage(visit);
    CheckGhostBattles(visit);
}

}  // namespace rig
