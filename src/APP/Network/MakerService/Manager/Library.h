// What the maker service manager asks of the client library: one handle's operations, with their integer results.
// The game's library is MakeClientLibrary(); tests put in their own. Versions are PackedVersion values: the major
// number in the upper half, the minor in the lower; larger is newer, and 0 is none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Sys::Vantu {

/// The board, as the service is told of it. Texts longer than the library's fields are cut.
struct BoardSettings {
    std::uint32_t version = 0;
    std::string gameCd;     ///< At most 4 characters.
    std::string serial;     ///< 12.
    std::string countryCd;  ///< 3.
    std::string boardType;  ///< 1.
    std::string boardId;    ///< 3.
    std::string hddInfo;    ///< 20.
    std::string mac;        ///< 12.
};

/// Where the front server is, and how often the board authenticates.
struct AuthSettings {
    std::string frontHost;
    std::string frontPath;
    std::uint16_t unusedPort = 0;  ///< Carried for the library, which does not use it.
    std::uint16_t frontPort = 0;   ///< HTTPS.
    std::string otherHost;         ///< Carried, not used.
    std::uint16_t otherPorts[2] = {};
    std::string placeId;        ///< At most 8 characters.
    std::string storeRouterIp;  ///< Dotted.
    int periodic = 0;           ///< Not 0: authenticates again after each interval that the reply gives.
    int timeOfDay = 0;          ///< Second of the local day on which the repetitions are anchored.
    int offlineGrace = 0;       ///< 1: a failed exchange may count as the last success.
    int gracePeriod = 0;        ///< Seconds.
};

/// Where updates go. Called on the worker, from inside Decrypt: bytes done, bytes in all.
using DecryptProgress = void (*)(std::uint64_t done, std::uint64_t total);

struct UpdateSettings {
    std::string directory;
    std::string passPhrase;  ///< Empty: packages are named ".pkg" and nothing is decrypted.
    DecryptProgress progress = nullptr;
};

/// The download engine's start-up values; the names are those of the library's record.
struct DownloadSettings {
    std::uint32_t groupId = 0;
    std::uint16_t servicePort = 0;
    std::uint16_t lanPort = 0;
    std::string chunkPath;
    std::int32_t s[10] = {};  ///< Engine settings s1 to s9; s4 unused. Index 0 is s1.
    std::int32_t flagA = 0;
    std::int32_t flagB = 0;
    std::int32_t s10 = 0;
    std::int32_t lineKind = 0;
    std::int32_t s11 = 0;
    std::int32_t s12 = 0;
    std::int32_t noWait = 0;  ///< 1: starting the download main does not wait for the engine.
    std::int32_t s13 = 0;
    std::int32_t internalErrors = 0;  ///< 1: the engine's own troubles are reported too.
    std::uint32_t packetKey[2] = {};  ///< Of the shop's packets: the same in every cabinet of the game.
};

/// How the handle is made.
struct InitSettings {
    int priority = 0;            ///< Of the library's timer thread.
    int timeoutSeconds = 0;      ///< Of a whole exchange.
    std::string caFile;          ///< The authorities of the front server's certificate; empty for the system's.
    std::string serialKeyOrder;  ///< How a date makes the key of the serial; empty: the board is never sent.
};

/// The texts of an authentication reply that the game uses. The fields bear the reply's keys.
struct Ident {
    std::string FILE_URL;
    std::string URL_1, URL_2, URL_3;
    std::string EXPIRATION_DATE;
    std::string COUNTRY_CD;
    std::string PLACE_ID;
    std::string SHOP_NAME, SHOP_NICKNAME;
    std::string AREA_0, AREA_1, AREA_2, AREA_3;
    std::string SHOP_NAME_EN, SHOP_NICKNAME_EN;
    std::string AREA_0_EN, AREA_1_EN, AREA_2_EN, AREA_3_EN;
    std::string PREFECTURE_ID;
};

/// The latest exchange as it really went: not the one that an offline grace stands in for.
struct AuthResult {
    int receivedCode = 0;           ///< 0 accepted, -1 refused, -2 unreachable, other: a failure.
    std::int64_t receivedTime = 0;  ///< The cabinet's clock, in seconds since 1970, when it ran.
    std::string serverTimeUtc;      ///< 14 digits.
    Ident reply;
};

/// Results follow the library: 0 or a negative code, unless said otherwise.
class Library {
public:
    virtual ~Library() = default;

    virtual int NetGlobalInitialize(int flags) = 0;
    virtual void NetGlobalFinalize() = 0;
    /// TLS checks always stay on.
    virtual int Initialize(const InitSettings& settings) = 0;
    virtual void Finalize() = 0;

    virtual int SetUpdateInfo(const UpdateSettings& settings) = 0;
    virtual int SetDownloadInfo(const DownloadSettings& settings) = 0;
    virtual int SetBoardInfo(const BoardSettings& settings) = 0;
    virtual int SetAuthInfo(const AuthSettings& settings) = 0;
    virtual int SetClock(std::int64_t offsetSeconds, std::int64_t offsetNanoseconds, std::int64_t zoneWest) = 0;

    virtual int BoardMain() = 0;
    virtual int BoardRequest() = 0;
    virtual int BoardExit() = 0;
    virtual int BoardGetAuthResult(AuthResult& result) = 0;  ///< -4 while there is none.

    virtual int DownloadMain() = 0;
    virtual int DownloadRequest() = 0;  ///< 0 or 2 (nothing offered), else the update check's failure.
    virtual int DownloadExit() = 0;
    virtual int DownloadGetState() = 0;  ///< 0 not running, 1 starting, 2 running.
    virtual void DownloadEnable(bool enable) = 0;
    virtual void DownloadSetLan(bool allowed) = 0;
    virtual void DownloadSetExternal(bool allowed) = 0;
    virtual void DownloadSetLanFullspeed(bool fullSpeed) = 0;
    virtual void DownloadSetExtFullspeed(bool fullSpeed) = 0;
    virtual bool DownloadIsComplete() = 0;
    virtual std::uint32_t DownloadGetTargetVersion() = 0;
    virtual std::uint32_t DownloadGetLatestVersion() = 0;
    virtual std::uint32_t DownloadGetCompleteVersion() = 0;
    virtual std::uint32_t DownloadGetCurrentVersion() = 0;
    virtual std::uint64_t DownloadGetCompFileSize(std::uint32_t version) = 0;
    virtual std::uint64_t DownloadGetFileSize(std::uint32_t version) = 0;
    virtual std::uint64_t DownloadGetRemaining() = 0;
    virtual std::uint64_t DownloadGetPartitionUsed() = 0;
    virtual std::uint64_t DownloadGetPartitionSize() = 0;
    virtual int DownloadImport(const std::string& path, std::uint32_t version, std::uint32_t bufferSize) = 0;
    virtual int DownloadExportSingle(std::uint32_t major) = 0;

    /// 1 marked for installation, 0 nothing to mark, -1 unreadable, -2 marked already.
    virtual int UpdatePathApply(const std::string& directory) = 0;
    virtual int UpdatePathClean(const std::string& directory) = 0;
    virtual int UpdateApply() = 0;  ///< The same two on the configured directory.
    virtual int UpdateClean() = 0;
    virtual int UpdateDecrypt() = 0;
};

/// The client library of this program.
std::unique_ptr<Library> MakeClientLibrary();

}  // namespace Sys::Vantu
