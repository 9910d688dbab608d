// What the network core drives but does not contain. The start-up code hands these to Network::Initialize; the core
// calls them on the main thread unless it says otherwise, and never while it holds a lock, so they may call back.
#pragma once

#include <boost/system/error_code.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "APP/Network/Core/CheckState.h"
#include "APP/Network/Form/PowerOn.h"

namespace Sys::Net {

inline constexpr std::uint16_t kRelayPort = 50765;

/// How a cabinet's User-Agent header begins; its board serial follows.
inline constexpr char kUserAgentPrefix[] = "K529 Client; ";

/// Carries a shop's requests to the game server. Started on terminals and relay cabinets only.
class RelayPart {
public:
    struct Status {
        boost::system::error_code lookupError;
        std::string boardSerial;
        std::string upstreamProxy;  ///< "address:port", or empty.
    };

    virtual ~RelayPart() = default;
    virtual void start(const std::string& boardSerial) = 0;  ///< Also when started. May throw.
    virtual void stop() = 0;
    virtual void SetGameServer(const Arcauth::GameServer& server, const std::string& caFile) = 0;
    virtual void init_data() = 0;
    virtual CheckState GetStatus(Status& status) = 0;
};

class DownloaderPart {
public:
    using Completion = std::function<void(const boost::system::error_code&)>;

    virtual ~DownloaderPart() = default;
    virtual void Start(const std::string& boardSerial, const std::string& proxy, const std::string& caFile) = 0;
    virtual void Stop() = 0;

    /// On any thread. Must call the completion exactly once, even when stopped.
    virtual void Download(const std::string& url, const std::string& saveFile, Completion completion) = 0;
};

/// Hears of every finished request of a relay cabinet, on the network thread.
class LogPart {
public:
    virtual ~LogPart() = default;
    virtual bool put(const std::string& boardSerial, const std::string& request, int status,
                     std::chrono::milliseconds duration, const std::string& errorText) = 0;
};

class MakerServicePart {
public:
    struct BoardInfo {
        std::uint32_t version = 0;  ///< Packed.
        std::string gameCd;
        std::string serial;
        std::string countryCd;
        std::string boardType = "0";
        std::string boardId;
        std::string hddInfo = "K529HDD";
        std::string mac;
        int utcOffset = 0;  ///< Seconds.
    };

    struct AuthInfo {
        std::string placeCode;
        std::uint32_t routerAddress = 0;
    };

    virtual ~MakerServicePart() = default;
    virtual bool SetBoardInfo(const BoardInfo& board) = 0;
    virtual bool SetAuthInfo(const AuthInfo& auth) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Poll() = 0;
    virtual CheckState GetAuthState() = 0;

    /// The game server and the shop of the latest reply; nothing before one. Asked where the arcade network names none.
    virtual std::optional<Arcauth::Grant> GetIdent() = 0;
};

/// Any may be null. Without a relay, every cabinet talks to the game server directly.
struct Parts {
    std::shared_ptr<RelayPart> relay;
    std::shared_ptr<DownloaderPart> downloader;
    std::shared_ptr<LogPart> log;
    std::shared_ptr<MakerServicePart> makerService;
    /// Hears of every finished request of the cabinet's, whatever its role, as the log does of a relay cabinet's: for
    /// a program that watches the cabinet from outside.
    std::shared_ptr<LogPart> watch;
};

}  // namespace Sys::Net
