// The client of the maker's network service: authenticates the board with the service's front server on a schedule,
// asks it for updates, reports how the download goes, and drives the download engine that fetches and serves the
// images. Flat operations over one handle; every operation answers an integer and none logs or throws.
//
// Results: 0 done; -1 refused by the service, or a local failure of a set-up call; -2 the service could not be
// reached; -3 local failure or unreadable reply (also: the download part is in the wrong state); -4 no result yet;
// -5 a clock adjustment out of range; -6 a version text out of range; -7 a key date that is not eight digits.
//
// Order: VANTU_net_global_initialize; VANTU_initialize; the set operations; VANTU_set_clock; VANTU_board_main and
// VANTU_download_main; ... VANTU_download_exit and VANTU_board_exit; VANTU_finalize; VANTU_net_global_finalize.
// Any thread may call; all exchanges run on the handle's own timer thread.
//
// No host name, key or authority is built in: with no front host set the client contacts nothing, and with no key
// order set the board is never sent to the service.
#pragma once

#include <cstddef>
#include <cstdint>

struct vantu_context;

/// Set by VANTU_initialize, cleared by VANTU_finalize. Every other operation takes its address.
using vantu_handle = vantu_context*;

/// Major number in the upper 16 bits, minor number in the lower 16; 0 is none.
using vantu_version = std::uint32_t;

/// Given to VANTU_initialize; a null record means all defaults.
struct vantu_init_param {
    /// Both or neither; by default aligned allocation and free. The library always asks for alignment 16.
    void* (*alloc)(std::size_t alignment, std::size_t size) = nullptr;
    void (*release)(void* memory) = nullptr;
    std::int32_t priority = 0;        ///< Scheduling priority of the timer thread.
    std::uint32_t optionFlags = 0;    ///< For every exchange; none is defined, so 0.
    std::int32_t timeoutSeconds = 0;  ///< Of a whole exchange; 0 or less means 30.
    /// PEM file of the authorities that the front server's certificate must come from; empty for the system's own.
    /// Peer and host-name verification are always on.
    char caFile[256] = {};
    /// The order in which the eight digits of a day's date make the key of the serial number: digit i of the key is
    /// digit (keyOrder[i] - '0') of the date. The service knows the same order. Empty: the board is not sent.
    char serialKeyOrder[9] = {};
};

/// The board's identity. Texts are terminated; widths include the terminator.
struct vantu_board_info {
    vantu_version gameVersion = 0;
    char gameCode[5] = {};
    char serial[13] = {};
    char countryCode[4] = {};
    char boardType[2] = {};
    char boardId[4] = {};
    char diskInfo[21] = {};
    char mac[13] = {};  ///< Twelve hexadecimal digits.
};

/// The shop's mobile line and router; nothing in this system fills it, so its fields go out empty.
struct vantu_router_info {
    char tel[32] = {};
    char imsi[32] = {};
    char iccId[32] = {};
    char routerId[32] = {};
    char routerIp[40] = {};
    char routerMac[18] = {};  ///< "01:23:45:67:89:ab".
};

struct vantu_play_stat {
    std::int32_t powerOnTime = 0;
    std::int32_t allPlayTime = 0;
    std::int32_t avgPlayTime = 0;
    std::int32_t playOnRatio = 0;
    std::int32_t playCount = 0;
    std::int32_t coinCount = 0;
    std::int32_t serviceCount = 0;
};

struct vantu_connect_stat {
    std::int32_t connectCount = 0;
    std::int32_t connectErrorCount = 0;
    std::int32_t connectMinTime = 0;
    std::int32_t connectMaxTime = 0;
    std::int32_t connectAvgTime = 0;
};

/// Where the front server is, and when the board is authenticated again.
struct vantu_auth_info {
    char frontHost[256] = {};  ///< Empty: nothing is contacted.
    char frontPath[256] = {};  ///< "/base"; each request appends its own file name.
    std::uint16_t port = 0;    ///< Not used.
    std::uint16_t httpsPort = 0;
    char secondHost[256] = {};  ///< Kept, not used.
    std::uint16_t secondPort = 0;
    std::uint16_t thirdPort = 0;
    char placeId[9] = {};
    char storeRouterIp[40] = {};
    std::int32_t periodic = 0;      ///< 0: only on request; otherwise on the schedule that each reply gives.
    std::int32_t timeOfDay = 0;     ///< Seconds after local midnight, 1 to 86400, that anchor the schedule; else none.
    std::int32_t offlineGrace = 0;  ///< 1: an outage counts as the last acceptance while the grace period lasts.
    std::int32_t gracePeriod = 0;   ///< Seconds.
};

/// Called on the timer thread while packages are decrypted; bytes done and in all.
using vantu_progress_callback = void (*)(std::uint64_t done, std::uint64_t total);

struct vantu_update_info {
    char directory[256] = {};  ///< Where packages are exported and marked, "./update".
    char passPhrase[32] = {};  ///< Empty: packages are ".pkg", else ".pkc".
    vantu_progress_callback progress = nullptr;
};

/// How the download engine is started.
struct vantu_download_info {
    std::uint32_t groupId = 0;       ///< Marks this game's store and shop packets.
    std::uint16_t servicePort = 0;   ///< For a file-server URL that names no port.
    std::uint16_t lanPort = 0;       ///< Of the shop's distribution; 0 keeps the engine off the shop's network.
    char chunkPath[256] = {};        ///< The store's file or partition; it must exist. First 63 characters.
    std::uint32_t storeSizeLow = 0;  ///< Bytes of it that may be used, in two words; 0 for all.
    std::uint32_t storeSizeHigh = 0;
    std::int32_t storeFileMode = 0;  ///< The store's own switches, which this engine leaves alone.
    std::int32_t unused = 0;
    std::int32_t storeCipherRecords = 0;
    std::int32_t storeCipherData = 0;
    std::uint32_t storeCipherKeyLow = 0;
    std::uint32_t storeCipherKeyHigh = 0;
    std::int32_t storeByteOrder = 0;
    std::int32_t noZeroFill = 0;  ///< Not 0: a new version leaves the old bytes in place.
    std::int32_t lanSilent = 0;   ///< Not 0: listens and serves, but announces nothing.
    std::int32_t minMajor = 0;    ///< Lower majors are neither checked nor fetched; 0 counts as 1.
    std::int32_t lineKind = 0;    ///< 0 none, 1 mobile, 2 ISDN, 3 broadband; the low 8 bits count.
    std::int32_t reserved = 0;
    std::int32_t cpuMask = 0;  ///< Processors 0 to 7 for the engine; 0 for any.
    std::int32_t noWait = 0;   ///< 0: VANTU_download_main returns only once the engine runs.
    std::int32_t storeSwitch = 0;
    std::int32_t internalErrors = 0;  ///< Not 0: the engine's own troubles are reported as error 900.
    /// The key of the shop's packets, the same in every cabinet of the game. Both 0 only on a network of one.
    std::uint32_t packetKey[2] = {};
};

struct vantu_reserved_info {
    std::uint32_t words[8] = {};
};

/// The board authentication's reply, as the front server sent it. Texts are terminated; a missing key stays empty.
struct vantu_auth_reply {
    char results[4] = {};  ///< "001": accepted.
    char serverTime[13] = {};
    char serverTimeUtc[15] = {};  ///< "YYYYMMDDhhmmss".
    char authInterval[9] = {};    ///< Seconds.
    char fileUrl[256] = {};
    char url1[256] = {};
    char url2[256] = {};
    char url3[256] = {};
    char expirationDate[9] = {};
    char countryCode[4] = {};
    char placeId[9] = {};
    char shopName[121] = {};  ///< This and all below are percent-decoded.
    char shopNickname[82] = {};
    char area[4][49] = {};
    char shopNameEn[121] = {};
    char shopNicknameEn[82] = {};
    char areaEn[4][49] = {};
    char areaFull[4][193] = {};
    char areaFullEn[4][193] = {};
    char prefectureId[9] = {};  ///< As is.
};

/// What the last board authentication gave. Times are the service's, in seconds since the epoch.
struct vantu_auth_result {
    std::int32_t code = 0;  ///< 0 accepted (perhaps by grace), -1 refused, -2 unreachable, -3 unreadable.
    std::int32_t time = 0;
    std::int32_t interval = 0;      ///< Seconds until it is asked again.
    std::int32_t receivedCode = 0;  ///< These three: the exchange as it went, before any grace.
    std::int32_t receivedTime = 0;
    std::int32_t receivedInterval = 0;
    std::int32_t nextTime = 0;       ///< 2147483647: none scheduled.
    vantu_auth_reply reply;          ///< Meaningful when code is 0 or -1; under grace the last accepted one.
    vantu_auth_reply receivedReply;  ///< Meaningful when receivedCode is 0 or -1.
};

/// The process-wide adjustment from the cabinet's clock to the service's.
struct vantu_clock {
    std::int64_t offsetSeconds = 0;
    std::uint64_t offsetNanoseconds = 0;  ///< 0 to 999999999.
    std::int64_t zoneWest = 0;            ///< Seconds west of UTC, -86399 to 86399: minus the UTC offset.
};

// Process and handle.

/// Once for the process; bit 0 of `flags` leaves the HTTP library's own start to the caller. 0, or -1.
std::int32_t VANTU_net_global_initialize(std::uint32_t flags);
void VANTU_net_global_finalize();

/// 0, or -1 when memory or the timer thread is not available.
std::int32_t VANTU_initialize(vantu_handle* handle, const vantu_init_param* param);
/// Does not stop the download part: call VANTU_download_exit first.
std::int32_t VANTU_finalize(vantu_handle* handle);
/// Before the parts start. -5 when out of range.
std::int32_t VANTU_set_clock(const vantu_clock* clock);
/// The library's versions and the engine's report, cut to `capacity` - 1 characters and terminated. Answers the
/// length that the whole text would have.
std::int32_t VANTU_get_version(vantu_handle* handle, char* text, std::size_t capacity);

// Settings: each copies the whole record under the handle's lock and answers 0.

std::int32_t VANTU_get_init_info(vantu_handle* handle, vantu_init_param* record);
std::int32_t VANTU_set_init_info(vantu_handle* handle, const vantu_init_param* record);
std::int32_t VANTU_get_board_info(vantu_handle* handle, vantu_board_info* record);
std::int32_t VANTU_set_board_info(vantu_handle* handle, const vantu_board_info* record);
std::int32_t VANTU_get_router_info(vantu_handle* handle, vantu_router_info* record);
std::int32_t VANTU_set_router_info(vantu_handle* handle, const vantu_router_info* record);
std::int32_t VANTU_get_play_stat(vantu_handle* handle, vantu_play_stat* record);
std::int32_t VANTU_set_play_stat(vantu_handle* handle, const vantu_play_stat* record);
std::int32_t VANTU_get_connect_stat(vantu_handle* handle, vantu_connect_stat* record);
std::int32_t VANTU_set_connect_stat(vantu_handle* handle, const vantu_connect_stat* record);
std::int32_t VANTU_get_auth_info(vantu_handle* handle, vantu_auth_info* record);
std::int32_t VANTU_set_auth_info(vantu_handle* handle, const vantu_auth_info* record);
std::int32_t VANTU_get_update_info(vantu_handle* handle, vantu_update_info* record);
std::int32_t VANTU_set_update_info(vantu_handle* handle, const vantu_update_info* record);
std::int32_t VANTU_get_download_info(vantu_handle* handle, vantu_download_info* record);
std::int32_t VANTU_set_download_info(vantu_handle* handle, const vantu_download_info* record);
std::int32_t VANTU_get_reserved_info(vantu_handle* handle, vantu_reserved_info* record);
std::int32_t VANTU_set_reserved_info(vantu_handle* handle, const vantu_reserved_info* record);

// The board part.

/// Starts authenticating: at once with periodic authentication on, otherwise only on request. 0.
std::int32_t VANTU_board_main(vantu_handle* handle);
/// Authenticates now and waits for it (up to the exchange's time-out). The result code, or -4.
std::int32_t VANTU_board_request(vantu_handle* handle);
std::int32_t VANTU_board_exit(vantu_handle* handle);
/// 0 and the record, or -4 (record untouched) while no authentication has ended since VANTU_board_main.
std::int32_t VANTU_board_get_auth_result(vantu_handle* handle, vantu_auth_result* result);

// The download part. Each answers -3 when it is in the wrong state.

/// Starts the download engine. 0 or -3.
std::int32_t VANTU_download_main(vantu_handle* handle);
/// Asks the service for updates now and waits for the answer: 0 versions handed on, 2 none offered, or a failure.
std::int32_t VANTU_download_request(vantu_handle* handle);
/// Waits for the engine to stop. 0 or -3.
std::int32_t VANTU_download_exit(vantu_handle* handle);
/// 0 not running, 1 the engine is starting, 2 it runs.
std::int32_t VANTU_download_get_state(vantu_handle* handle);
/// The newest version that the last update check announced.
vantu_version VANTU_download_get_latest_version(vantu_handle* handle);
std::int32_t VANTU_download_enable(vantu_handle* handle, std::int32_t enable);
/// Copies a package file into the store as `version`, in pieces of `bufferSize` bytes. 0 on success.
std::int32_t VANTU_download_import(vantu_handle* handle, const char* path, vantu_version version,
                                   std::uint32_t bufferSize);
/// Writes the stored version of that major as a package into the update directory. 0, or a negative code.
std::int32_t VANTU_download_export_single(vantu_handle* handle, std::uint32_t major);
/// The majors 1 to `count`, stopping at the first failure.
std::int32_t VANTU_download_export_all(vantu_handle* handle, std::uint32_t count);

/// Marks a directory that holds ".pkg" packages for installation at the next start: 1 marked, 0 nothing to mark,
/// -1 unreadable or not marked, -2 marked already.
std::int32_t VANTU_update_path_apply(const char* directory);
std::int32_t VANTU_update_apply(vantu_handle* handle);
/// Removes the mark and the package files. 0, or -1.
std::int32_t VANTU_update_path_clean(const char* directory);
std::int32_t VANTU_update_clean(vantu_handle* handle);
/// Decrypting packages is not available: -1, and nothing changes.
std::int32_t VANTU_update_decrypt(vantu_handle* handle);

// The engine's figures and switches. With no engine, or none downloading, they read 0 and change nothing.

std::int32_t VANTU_download_is_complete(vantu_handle* handle);  ///< 1: nothing left to fetch.
std::uint64_t VANTU_download_get_remaining(vantu_handle* handle);
std::uint64_t VANTU_download_get_file_size(vantu_handle* handle, vantu_version version);
std::uint64_t VANTU_download_get_comp_file_size(vantu_handle* handle, vantu_version version);
vantu_version VANTU_download_find_version(vantu_handle* handle, std::uint32_t major);
vantu_version VANTU_download_get_complete_version(vantu_handle* handle);
vantu_version VANTU_download_get_current_version(vantu_handle* handle);
vantu_version VANTU_download_get_target_version(vantu_handle* handle);
std::int32_t VANTU_download_set_ext_fullspeed(vantu_handle* handle, std::int32_t flag);
std::int32_t VANTU_download_set_lan_fullspeed(vantu_handle* handle, std::int32_t flag);
std::int32_t VANTU_download_set_busy(vantu_handle* handle, std::int32_t flag);
std::int32_t VANTU_download_set_external(vantu_handle* handle, std::int32_t flag);
std::int32_t VANTU_download_set_lan(vantu_handle* handle, std::int32_t flag);
std::uint64_t VANTU_download_get_partition_size(vantu_handle* handle);
std::uint64_t VANTU_download_get_partition_used(vantu_handle* handle);
std::int32_t VANTU_download_get_file_error(vantu_handle* handle);  ///< errno of the store's last failure.

/// The engine's further readings and switches.
enum class vantu_job_value {
    LanMaxComplete,     ///< The newest version that another cabinet holds whole.
    LanMaxDownload,     ///< The newest that another cabinet announces.
    LanMaxExec,         ///< The newest that another cabinet runs.
    ExtPeerAddress,     ///< The cabinet that uses the file server (IPv4, network order); 0 for this one or none.
    ExtPeerCount,       ///< Cabinets that announce using it.
    AnnounceExtAlways,  ///< Sets: stand for election whether or not the file server may be used.
    AnnounceExt,        ///< Sets: stand for election at all.
    StoreOk,            ///< 1 while the store works.
    StoreCheck,         ///< 1 while the store checks what it holds; chunks done and in all go to the outputs.
    StoreTruncation,    ///< Never runs here: 0.
};

/// The value asked for; `argument` is the flag of the two switches. `done` and `total` may be null.
std::int64_t VANTU_download_job_value(vantu_handle* handle, vantu_job_value which, std::int32_t argument,
                                      std::uint32_t* done, std::uint32_t* total);
