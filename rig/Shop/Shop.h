// A whole shop on one machine: the game server, a terminal and a drive cabinet, each a process on the shop's own LAN.
//
//     rig::Shop shop(directory);      // before the first thread starts
//     shop.SwitchOn(shop.Drive(), rig::Program::Probed);
//     shop.WaitFor("the drive's first frame", [&] { return shop.Drive().HasShown("Boot"); });
//
// No process outlives this object, or the thread that made it.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>

#include "APP/Device/Wire/IcCardResponse.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/MakerService/FrontServer.h"
#include "rig/Shop/Cabinet.h"

namespace rig {

/// The user has pressed Ctrl-C, or the rig has been asked to end.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

class Shop {
public:
    using Condition = std::function<bool()>;

    /// Generous, since a machine may be busy with other things.
    static constexpr std::chrono::seconds kPatience{120};

    static constexpr int kMostDrives = 4;

    /// How long a cabinet that is asked to end may take; under the sanitizers its leak check is part of it.
    static constexpr std::chrono::seconds kEndingGrace{60};

    /// The server runs when this returns. Players and saves that `directory` holds are carried on with. The drives
    /// are named "drive", "drive-2" and so on. Every cabinet's disk is of the edition `locale`, a
    /// Sys::VersionInfo::LocaleKind; none keeps that of the build's data tree. A shop `withRelay` has a relay cabinet
    /// too, and the maker's log server that takes its network log.
    explicit Shop(const std::filesystem::path& directory, int drives = 1, std::optional<int> locale = {},
                  bool withRelay = false);
    /// Asks every cabinet to end, as Restart does.
    ~Shop();
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    /// Where the servers of the outside world run.
    const ShopHost& Router() const { return m_network.Router(); }

    /// The maker service's front server, on the router from before the first cabinet starts until the shop ends. It
    /// accepts every cabinet's board and leads it to the game server, and offers no update until told to.
    FrontServer& MakerFront() { return *m_makerFront; }

    Cabinet& Terminal() { return m_terminal; }
    Cabinet& Drive(int index = 0) { return m_drives.at(index); }
    /// For a shop with one: a cabinet whose serial makes it a relay, which keeps itself registered with the server and
    /// uploads its network log.
    Cabinet& Relay() { return m_relays.at(0); }
    int CountDrives() const { return static_cast<int>(m_drives.size()); }
    /// The terminal first.
    std::vector<Cabinet*> Cabinets();

    /// Plugs in a machine that is no cabinet: it has an address of the shop's network, and no certificate of its own.
    const ShopHost& AddStranger() { return m_network.AddHost(); }

    /// `extraSettings` are further lines of the cabinet's site.conf.
    void SwitchOn(Cabinet& cabinet, Program program, const std::string& extraSettings = {}) {
        cabinet.SwitchOn(program, m_siteSettings + extraSettings);
    }

    /// Ends every process of the shop, the server's too, and starts the server again with what it has saved. The
    /// cabinets are asked to end (Cabinet::AskToEnd) and switched off when they have not within kEndingGrace; they
    /// stay off.
    void Restart();

    /// The card's player is known to the server, with nothing more. Best done while no cabinet is on, since the server
    /// then writes nothing.
    void RegisterPlayer(const Sys::Device::IcCardResponse& card);
    /// The card's player, registered if need be, may give `rights` ready-tuned cars to friends' cards at the terminal.
    void GiveCarRights(const Sys::Device::IcCardResponse& card, std::uint32_t rights);
    /// The game server's database, for the World functions that set up or read back a test's players.
    std::filesystem::path ServerDatabase() const { return m_serverDirectory / "game.db"; }

    /// A car that a test gives a card's player.
    struct GivenCar {
        std::string name;
        int visualModel = 0;
        int model = 0;
        int manufacturer = 0;
        int colour = 0;
        std::uint32_t lastPlayedAt = 0;     ///< Seconds since 1970; the terminal lists the last played first.
        bool canDressUp = true;             ///< It has won a stage, which opens its dress-up.
        int dressUpParts = 0;               ///< Dress-up parts earned.
        int ghostClears = 0;                ///< Ghost battles cleared.
        std::uint32_t ownedNameplates = 0;  ///< Bit p - 1 for each competition name plate p won.
    };
    /// Registers the card if need be and gives its player the cars; answers their ids. Best done while no cabinet is
    /// on.
    std::vector<std::uint32_t> GiveCars(const Sys::Device::IcCardResponse& card, const std::vector<GivenCar>& cars);
    /// The card's car order as the terminal saved it last.
    std::vector<std::uint32_t> ReadCarOrder(const Sys::Device::IcCardResponse& card) const;

    /// Takes the game server off the shop's network: its port refuses and its connections close, as in an outage.
    /// It keeps its players and results, and comes back with BringServerBack.
    void TakeServerAway();
    void BringServerBack();

    /// Holds back the server's answers to the requests whose target begins with `pathPrefix`, such as
    /// "/method/load_game_history", until ReleaseServerAnswers; each is then answered as the server would answer it
    /// at that moment. A client that waits longer than its own time-out sees a failed request.
    void HoldServerAnswers(const std::string& pathPrefix);
    void ReleaseServerAnswers();
    /// Has the server answer the next request whose target begins with `pathPrefix` with a server error, and the
    /// cabinet's second try of it.
    void DeclineServerAnswer(const std::string& pathPrefix);

    /// One line for each request that the server has received.
    std::string ReadServerLog() const { return ReadText(m_serverLog); }

    /// The network logs that the log server has taken, by file name and as sent (gzip), in a shop with a relay.
    std::map<std::string, std::string> ReadLogUploads() const;

    /// Attends to the cabinets until the condition holds. Throws Interrupted.
    void RunUntil(const Condition& condition);

    /// The same, but throws std::runtime_error, saying `what`, when it takes too long or a cabinet has crashed: ended
    /// with a status other than 0 and the condition, asked once more, does not hold.
    void WaitFor(const std::string& what, const Condition& condition, std::chrono::seconds patience = kPatience);

private:
    /// Says on standard error which cabinets had to be switched off.
    void EndCabinets();
    void StartServer();
    /// Starts the maker's front server, and gives each cabinet its authority's certificate and a download store.
    void StartMakerService();
    /// Signals the server and waits until its log has one line more that reads `line`.
    void SignalServer(int signal, const std::string& line);

    // These start before the network is isolated: inside, an X server would not see which displays are taken.
    VirtualDisplay m_terminalDisplay;
    std::deque<VirtualDisplay> m_driveDisplays;
    std::deque<VirtualDisplay> m_relayDisplays;  ///< None or one.

    ShopNetwork m_network;
    Cabinet m_terminal;
    std::deque<Cabinet> m_drives;
    std::deque<Cabinet> m_relays;  ///< None or one.
    int m_shopRegionId;            ///< As the cabinets' edition numbers regions.
    std::filesystem::path m_serverDirectory;
    std::filesystem::path m_serverLog;
    std::optional<Process> m_server;
    CertificateAuthority m_makerAuthority;
    std::optional<FrontServer> m_makerFront;
    std::string m_siteSettings;
};

}  // namespace rig
