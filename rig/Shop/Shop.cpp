#include "rig/Shop/Shop.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "APP/Network/MakerService/engine/Base/Coding.h"
#include "APP/System/Version/VersionInfo.h"
#include "rig/Host/Paths.h"
#include "rig/MakerService/LogServer.h"
#include "rig/Server/GameServer.h"
#include "rig/Server/Program/LogService.h"
#include "rig/Server/Program/Outage.h"
#include "rig/Server/Program/ShopRegion.h"
#include "rig/Server/World/World.h"
#include "rig/Shop/TestModeCodes.h"

namespace rig {
namespace {

using Role = CabinetHardware::Role;

constexpr std::chrono::milliseconds kAttendInterval(5);
constexpr const char* kServerPort = "9002";
constexpr const char* kLogServerPort = "9003";  ///< Of the maker's log server, in the game server's process.

// The maker's service, as every cabinet of the shop knows it.
constexpr std::uint16_t kMakerFrontPort = 10082;
constexpr char kMakerKeyOrder[] = "31570246";
constexpr char kMakerPacketKey[] = "1370263 8842017";
constexpr std::uint64_t kMakerStoreSize = 8 << 20;  ///< Of the sparse file that stands for the download partition.
constexpr char kMakerCertificate[] = "maker-ca.pem";

/// The access code of the developer program's test IC card, which its IC card test page sends with a phone's address.
constexpr char kTestCardAccessCode[] = "58316204975318642097";

// The sixth digit of a serial number is the cabinet's role. Each dispenser holds cards of its own.
const CabinetSettings kTerminal = {"terminal", Role::Terminal, "280811000002", 2000};
const CabinetSettings kRelay = {"relay", Role::Drive, "280819000009", 9000};
const CabinetSettings kDrives[Shop::kMostDrives] = {
    {"drive", Role::Drive, "280810000001", 1000},
    {"drive-2", Role::Drive, "280810000003", 3000},
    {"drive-3", Role::Drive, "280810000004", 4000},
    {"drive-4", Role::Drive, "280810000005", 5000},
};

CabinetSettings ForLocale(CabinetSettings settings, std::optional<int> locale) {
    settings.locale = locale;
    return settings;
}

std::deque<VirtualDisplay> MakeDisplays(int count) {
    std::deque<VirtualDisplay> displays;
    for (int display = 0; display < count; ++display) {
        displays.emplace_back();
    }
    return displays;
}

volatile std::sig_atomic_t g_isInterrupted = 0;

constexpr int kLogLinesShown = 40;

std::string LastLines(const std::string& text, int count) {
    size_t begin = text.size();
    for (int line = 0; line <= count && begin > 0; ++line) {
        begin = text.rfind('\n', begin - 1);
        if (begin == std::string::npos) {
            return text;
        }
    }
    return text.substr(begin + 1);
}

/// The edition of the cabinets' disks: `locale`, or else that of the build's data tree, whose first marker wins.
bool IsExportEdition(std::optional<int> locale) {
    if (!locale) {
        const std::filesystem::path common = BuildPath("tree") / "data/Common";
        const auto marker = std::ranges::find_if(
            Sys::VersionInfo::kLocaleMarkers, [&](const char* name) { return std::filesystem::exists(common / name); });
        if (marker != std::end(Sys::VersionInfo::kLocaleMarkers)) {
            locale = static_cast<int>(marker - std::begin(Sys::VersionInfo::kLocaleMarkers));
        }
    }
    return locale.value_or(Sys::VersionInfo::KIND_JP) != Sys::VersionInfo::KIND_JP;
}

int CheckDrives(int count) {
    if (count < 1 || count > Shop::kMostDrives) {
        throw std::invalid_argument("a shop has one to four drives");
    }
    return count;
}

/// A credential of this run alone, as a cabinet sends it: the Base64 form of "user:password".
std::string MakeLogCredential() {
    constexpr int kPasswordWords = 4;
    std::random_device random;
    std::ostringstream text;
    text << "relay:" << std::hex;
    for (int word = 0; word < kPasswordWords; ++word) {
        text << random();
    }
    return kovra::Base64Encode(text.str());
}

}  // namespace

Shop::Shop(const std::filesystem::path& directory, int drives, std::optional<int> locale, bool withRelay)
    : m_driveDisplays(MakeDisplays(CheckDrives(drives))),
      m_relayDisplays(MakeDisplays(withRelay ? 1 : 0)),
      m_terminal(ForLocale(kTerminal, locale), directory, m_network.AddHost(), m_terminalDisplay),
      m_shopRegionId(IsExportEdition(locale) ? kShopRegionExport : kShopRegionDomestic) {
    for (const VirtualDisplay& display : m_driveDisplays) {
        m_drives.emplace_back(ForLocale(kDrives[m_drives.size()], locale), directory, m_network.AddHost(), display);
    }
    for (const VirtualDisplay& display : m_relayDisplays) {
        m_relays.emplace_back(ForLocale(kRelay, locale), directory, m_network.AddHost(), display);
    }
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        std::signal(signal, [](int) { g_isInterrupted = 1; });
    }
    m_serverDirectory = directory / "server";
    StartServer();
    StartMakerService();
}

std::vector<Cabinet*> Shop::Cabinets() {
    std::vector<Cabinet*> cabinets = {&m_terminal};
    for (Cabinet& drive : m_drives) {
        cabinets.push_back(&drive);
    }
    for (Cabinet& relay : m_relays) {
        cabinets.push_back(&relay);
    }
    return cabinets;
}

Shop::~Shop() {
    EndCabinets();
}

void Shop::EndCabinets() {
    const std::vector<Cabinet*> cabinets = Cabinets();
    for (Cabinet* cabinet : cabinets) {
        cabinet->AskToEnd();
    }
    const auto deadline = std::chrono::steady_clock::now() + kEndingGrace;
    for (Cabinet* cabinet : cabinets) {
        while (cabinet->IsOn() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kAttendInterval);
        }
        if (cabinet->IsOn()) {
            std::cerr << "rig: the " << cabinet->Name() << " has not ended within " << kEndingGrace.count()
                      << " s of being asked to, and is switched off\n";
        } else if (const int status = cabinet->ExitStatus().value_or(0); status != 0) {
            std::cerr << "rig: the " << cabinet->Name() << " has ended with status " << status
                      << " after being asked to, and its log ends:\n"
                      << LastLines(cabinet->ReadLog(), kLogLinesShown);
        }
        cabinet->SwitchOff();
    }
}

void Shop::Restart() {
    EndCabinets();
    m_server.reset();
    StartServer();
}

void Shop::RegisterPlayer(const Sys::Device::IcCardResponse& card) {
    World::RegisterPlayer(ServerDatabase(), card.chipId, card.accessCode);
}

void Shop::GiveCarRights(const Sys::Device::IcCardResponse& card, std::uint32_t rights) {
    World::GiveCarRights(ServerDatabase(), card.chipId, card.accessCode, rights);
}

std::vector<std::uint32_t> Shop::GiveCars(const Sys::Device::IcCardResponse& card, const std::vector<GivenCar>& cars) {
    constexpr int kStages = 50;
    constexpr std::uint32_t kStageWon = 2;
    std::vector<k529::protobuf::LoadCarResponse> states;
    for (const GivenCar& given : cars) {
        k529::protobuf::LoadCarResponse& state = states.emplace_back();
        k529::protobuf::Car& car = *state.mutable_car();
        car.set_name(given.name);
        car.set_visual_model(given.visualModel);
        car.set_model(given.model);
        car.set_manufacturer(given.manufacturer);
        car.set_default_color(given.colour);
        car.set_last_played_at(given.lastPlayedAt);
        car.set_ghost_level(1);
        state.set_owned_dressup_parts(given.dressUpParts);
        state.set_rg_clear_count(given.ghostClears);
        state.set_owned_nameplates(given.ownedNameplates);
        for (int stage = 0; given.canDressUp && stage < kStages; ++stage) {
            // The first stage, a group of its own, is won.
            state.add_rg_progress(stage == 0 ? kStageWon : 0);
        }
    }
    return World::GiveCars(m_serverDirectory / "game.db", card.chipId, card.accessCode, states);
}

std::vector<std::uint32_t> Shop::ReadCarOrder(const Sys::Device::IcCardResponse& card) const {
    return World::ReadCarOrder(m_serverDirectory / "game.db", card.accessCode);
}

void Shop::TakeServerAway() {
    SignalServer(kServerAwaySignal, kServerAwayLine);
}

void Shop::BringServerBack() {
    SignalServer(kServerBackSignal, kServerBackLine);
}

void Shop::HoldServerAnswers(const std::string& pathPrefix) {
    std::ofstream(m_serverDirectory / kServerHoldFile) << pathPrefix;
    SignalServer(ServerHoldSignal(), kServerHoldLine);
}

void Shop::ReleaseServerAnswers() {
    SignalServer(ServerReleaseSignal(), kServerReleaseLine);
}

void Shop::DeclineServerAnswer(const std::string& pathPrefix) {
    std::ofstream(m_serverDirectory / kServerDeclineFile) << pathPrefix;
    SignalServer(ServerDeclineSignal(), kServerDeclineLine);
}

void Shop::SignalServer(int signal, const std::string& line) {
    const auto CountLines = [&] {
        const std::string log = "\n" + ReadServerLog();
        size_t count = 0;
        for (size_t at = log.find("\n" + line + "\n"); at != std::string::npos;
             at = log.find("\n" + line + "\n", at + 1)) {
            ++count;
        }
        return count;
    };
    const size_t before = CountLines();
    m_server->Signal(signal);
    WaitFor("the game server to say \"" + line + "\"", [&] {
        if (!m_server->IsRunning()) {
            throw std::runtime_error("the game server has ended: " + ReadServerLog());
        }
        return CountLines() > before;
    });
}

void Shop::StartServer() {
    const std::filesystem::path& directory = m_serverDirectory;
    std::filesystem::create_directories(directory);
    m_serverLog = directory / "server.log";
    std::filesystem::remove(m_serverLog);

    const std::string address = m_network.Router().AddressText();
    ProcessSettings server;
    server.command = {BuildPath("bin/game_server"), directory, address, kServerPort};
    for (const Cabinet* cabinet : Cabinets()) {
        server.command.push_back(cabinet->Directory());
        server.command.push_back(cabinet->Serial());
    }
    server.output = m_serverLog;
    server.environment[kShopRegionVariable] = std::to_string(m_shopRegionId);
    if (!m_relays.empty()) {
        if (!std::filesystem::exists(directory / kLogCredentialFile)) {
            WritePrivateFile(directory / kLogCredentialFile, MakeLogCredential() + "\n");
        }
        server.environment[kLogPortVariable] = kLogServerPort;
    }
    {
        const auto visit = m_network.Router().Enter();
        m_server.emplace(server);
    }

    // Once it listens, it prints the settings that lead a cabinet to it.
    WaitFor("the game server to listen", [this] {
        m_siteSettings = ReadServerLog();
        if (!m_server->IsRunning()) {
            throw std::runtime_error("the game server did not start: " + ReadServerLog());
        }
        return m_siteSettings.starts_with("arcauth.server") && m_siteSettings.ends_with('\n');
    });
    m_siteSettings += "network.wifi_address = " + address + "\n";
    m_siteSettings += "maker.front_host = " + address + "\n";
    m_siteSettings += std::string("maker.ca_file = ") + kMakerCertificate + "\n";
    m_siteSettings += std::string("maker.serial_key_order = ") + kMakerKeyOrder + "\n";
    m_siteSettings += "maker.store_size = " + std::to_string(kMakerStoreSize) + "\n";
    m_siteSettings += std::string("maker.packet_key = ") + kMakerPacketKey + "\n";
    m_siteSettings += FormatTestModeCodes();
    m_siteSettings += std::string("ic_card_test.access_code = ") + kTestCardAccessCode + "\n";
    if (!m_relays.empty()) {
        std::string credential;
        std::getline(std::ifstream(directory / kLogCredentialFile), credential);
        m_siteSettings += "network_log.credential = " + credential + "\n";
    }
}

std::map<std::string, std::string> Shop::ReadLogUploads() const {
    std::map<std::string, std::string> uploads;
    const std::filesystem::path folder = m_serverDirectory / kLogUploadFolder;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            uploads[file.path().filename().string()] = ReadText(file.path());
        }
    }
    return uploads;
}

void Shop::StartMakerService() {
    // The board's answer takes the place of the game server's own word on the server and the shop: both say the same.
    const Sys::Arcauth::Shop shop = GameServerSettings{}.shop;
    const std::string address = m_network.Router().AddressText();
    FrontServerSettings settings{
        .directory = m_serverDirectory.parent_path() / "maker-front",
        .host = address,
        .port = kMakerFrontPort,
        .serialKeyOrder = kMakerKeyOrder,
        .countryCode = shop.country,
        .placeId = shop.placeId,
        .shopName = shop.name,
        .shopNickname = shop.nickname,
        .areas = {shop.regionNames.begin(), shop.regionNames.end()},
        .prefectureId = std::to_string(m_shopRegionId),
        .url1 = "https://" + address + ":" + kServerPort,
        .url2 = m_relays.empty() ? std::string() : "https://" + address + ":" + kLogServerPort + LogServer::kLogFolder};
    {
        const auto inside = m_network.Router().Enter();
        m_makerFront.emplace(m_makerAuthority, std::move(settings));
        m_makerFront->Start();
    }
    for (const Cabinet* cabinet : Cabinets()) {
        m_makerAuthority.WriteCertificate(cabinet->Directory() / kMakerCertificate);
        const std::filesystem::path store = cabinet->Directory() / "chunk";
        if (!std::filesystem::exists(store)) {
            std::ofstream(store).close();
        }
        std::filesystem::resize_file(store, kMakerStoreSize);
        std::filesystem::create_directories(cabinet->Directory() / "update");
    }
}

void Shop::RunUntil(const Condition& condition) {
    for (;;) {
        if (g_isInterrupted) {
            throw Interrupted();
        }
        for (Cabinet* cabinet : Cabinets()) {
            cabinet->Attend();
        }
        if (condition()) {
            return;
        }
        std::this_thread::sleep_for(kAttendInterval);
    }
}

void Shop::WaitFor(const std::string& what, const Condition& condition, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    RunUntil([&] {
        if (condition()) {
            return true;
        }
        for (Cabinet* cabinet : Cabinets()) {
            if (const int status = cabinet->ExitStatus().value_or(0); status != 0) {
                // The cabinet may have ended since the condition looked; a condition that takes an end as its answer
                // (a cut of the power, say) answers it now.
                if (condition()) {
                    return true;
                }
                throw std::runtime_error("the " + cabinet->Name() + " ended with status " + std::to_string(status) +
                                         " during the wait for " + what);
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("waited " + std::to_string(patience.count()) + " s in vain for " + what);
        }
        return false;
    });
}

}  // namespace rig
