// The outside world of a shop: the arcade network's authentication and the game server, on one HTTPS port.
//
//     rig::GameServer server(authority, {.directory = run / "server", .host = "192.168.10.1"});
//     server.Start();
//     WriteFile(cabinet / "site.conf", server.GetSiteSettings());
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "APP/Network/Form/PowerOn.h"
#include "APP/Network/Http/Request.h"

namespace google::protobuf {
class Message;
}

namespace rig {

class CertificateAuthority;

struct GameServerSettings {
    std::filesystem::path directory;  ///< For its key and its database, which a later server goes on with.
    std::string host = "127.0.0.1";   ///< The address that it listens on.
    std::uint16_t port = 0;           ///< 0 for any free one, which then stays the same across restarts.
    std::string alsoNamed;            ///< A further name for its certificate, e.g. of a relay that it stands in for.

    /// What cabinets are told. An empty URI stands for this server.
    Sys::Arcauth::GameServer gameServer = {};
    Sys::Arcauth::Shop shop = {.placeId = "JPN0001",
                               .name = "Bayside Arcade",
                               .nickname = "Bayside",
                               .regionId = 13,
                               .regionNames = {"Tokyo", "Minato", "", ""},
                               .country = "JPN",
                               .routerAddress = 0xC0A80A01};

    std::function<void(const Sys::Http::Request&)> onRequest = {};  ///< On the server's thread.
};

/// What the server does instead of serving a request.
struct Fault {
    enum class Kind {
        Answer,  ///< With the status, detail and body below.
        Stall,   ///< No answer, until ClearFaults closes the connection.
        Drop,    ///< Closes the connection. A client tries again once if it was a kept one.
        Hold,    ///< Served only when ReleaseHeld is called, as the server would serve it then.
    };

    std::string pathPrefix = "/";  ///< Such as "/method/load_user".
    Kind kind = Kind::Answer;
    int status = 500;
    std::string detail = {};  ///< For X-Error-Message.
    std::string body = {};
    int count = std::numeric_limits<int>::max();  ///< How many requests it strikes.
};

/// Any thread, except that Start and Stop must not overlap.
class GameServer {
public:
    /// Throws std::runtime_error when the database cannot be opened.
    GameServer(const CertificateAuthority& authority, GameServerSettings settings);
    ~GameServer();

    /// Listens in the calling thread's network namespace. Throws when the port cannot be had.
    void Start();
    void Stop();

    /// These two hold from the first Start on.
    std::string GetUri() const;
    std::string GetSiteSettings() const;  ///< The lines of a cabinet's site.conf that lead it here.

    /// Of several that fit a request, the first added strikes.
    void AddFault(Fault fault);
    void ClearFaults();

    /// Answers every request that a Hold fault keeps, and removes the Hold faults.
    void ReleaseHeld();

    /// The requests whose target begins so, oldest first; those that met a fault too.
    std::vector<Sys::Http::Request> GetReceived(const std::string& pathPrefix = "/") const;

    /// Stores what the server's operator announces, in place of the last message of its type. It is read back for a
    /// RegisterSystemInfoResponse (the calendar), a FileList, an ActiveTeamList, a GhostCompetitionParameter, a
    /// GhostCompetitionTarget with its schedule, and a GhostTrail (that target's run).
    void Publish(const google::protobuf::Message& announcement);

private:
    class Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace rig
