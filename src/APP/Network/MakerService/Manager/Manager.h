// The game's client of the maker's network service: authenticates the board, lets the download engine fetch newer
// versions in the background, and prepares a downloaded version for installation at the next system start.
//
//     Initialize();                                  // right after the start banner
//     network core: Stop(); SetBoardInfo(board); ... SetAuthInfo(auth); Start(); then Poll() while it polls
//     modes: GetAuthState(), PeekInfo(info), SetDownloadEnable(...), StartUpdate()
//     Finalize();                                    // the last step of shutdown
//
// Every function may be called from any thread and without an instance, when it answers its default. The long work
// runs in order on the manager's one worker thread.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "APP/Network/MakerService/Manager/Library.h"

namespace common {
class Clock;
}

namespace Sys::Vantu {

/// What the manager needs of the rest of the cabinet. Each member is the game's own unless replaced.
struct Dependencies {
    Dependencies();

    std::function<std::unique_ptr<Library>()> makeLibrary;
    common::Clock* clock;  ///< For the schedules and waits; never null.

    // The network core.
    std::function<bool()> isChecking;
    std::function<bool(std::time_t secondsSince1970)> setDate;
    std::function<bool(const std::string& path)> checkPackage;  ///< False while it cannot take one.
    std::function<int()> getPackageCheckResult;                 ///< 0 none, 1 running, 2 bad, 3 good.

    std::function<void(const boost::system::error_code&)> report;  ///< Into the error log.

    // From the site settings.
    std::string frontHost;        ///< The front server; none: the library contacts nothing.
    std::string secondFrontHost;  ///< Of the second region.
    std::string otherHost;
    std::string updatePassPhrase;  ///< Empty: packages are not encrypted.
    std::uint64_t storeSize;       ///< Bytes of the chunk store that the engine may use.
    std::string caFile;            ///< The front server's authorities; empty for the system's.
    std::string serialKeyOrder;
    std::uint32_t packetKey[2];
};

class Manager {
public:
    class Impl;

    /// Read by modes and menus; progress is downloadedSize * 100 / totalSize, and 0 without a total.
    struct Info {
        boost::system::error_code error{0, boost::system::system_category()};
        std::uint32_t targetVersion = 0;
        std::uint32_t latestVersion = 0;  ///< The newest that the update check announced.
        std::uint32_t completeVersion = 0;
        std::uint32_t downloadVersion = 0;
        std::uint64_t downloadedSize = 0;  ///< Bytes of downloadVersion.
        std::uint64_t totalSize = 0;
        std::uint64_t remainingSize = 0;
        std::uint64_t decryptedSize = 0;
        std::uint64_t decryptTotalSize = 0;
    };

    /// Given by the network core.
    struct BoardInfo {
        std::uint32_t version = 0;  ///< Of the running game.
        std::string gameCd;
        std::string serial;
        std::string countryCd;
        std::string boardType;
        std::string boardId;
        std::string hddInfo;
        std::string mac;
        int utcOffset = 0;  ///< Seconds east of UTC.
    };

    struct AuthInfo {
        std::string placeCode;
        std::uint32_t routerAddress = 0;  ///< IPv4; the first part of the dotted text is the top byte. 0: unknown.
    };

    /// The texts of the latest authentication reply.
    struct Ident : Vantu::Ident {
        boost::system::error_code error{0, boost::system::system_category()};
    };

    /// The states, by the numbers that callers see.
    enum AuthState { kAuthIdle = 0, kAuthRunning = 1, kAuthFailed = 2, kAuthPassed = 3 };
    enum DownloadState { kDownloadIdle = 0, kDownloading = 1, kDownloadFailed = 2, kDownloaded = 3 };
    enum UpdateState { kNoUpdate = 0, kUpdating = 1, kUpdateFailed = 2, kUpdateDone = 3 };
    enum IdentState { kIdentNone = 0, kIdentPending = 1, kIdentFailed = 2, kIdentReady = 3 };

    Manager() = delete;

    static void Initialize();
    static void Initialize(const Dependencies& dependencies);
    static void Finalize();

    static void Start();
    static void Stop();
    static void Poll();  ///< Drives it; the network core calls it each time it polls its authentication.

    static bool SetBoardInfo(const BoardInfo& board);
    static bool SetAuthInfo(const AuthInfo& auth);
    static int GetIdent(Ident& ident);  ///< An IdentState.

    static int GetAuthState();
    static bool SetDownloadEnable(bool enable);
    static int GetDownloadState();
    static int GetInfo(Info& info);   ///< Answers the download state.
    static int PeekInfo(Info& info);  ///< The same, without a log line when there is no instance.
    static bool IsUpdate();           ///< A newer version than the running one has been announced.
    static void StartUpdate();
    static int GetUpdateState();
    static bool IsReboot();  ///< An update is marked for installation at the next system start.
    static bool IsStarted();
    static bool IsBusy();  ///< Authenticating, setting the clock or updating.
};

}  // namespace Sys::Vantu
