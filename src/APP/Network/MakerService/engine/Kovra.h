// The download engine: keeps a store of software images filled, from the maker's file server or from another cabinet
// of the shop, and serves its own images to the others. One elected cabinet of a shop uses the file server.
//
// Any thread may call, but start and stop must not overlap. An engine that is not running, or has been asked to stop,
// ignores its switches and reads as zeros.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "APP/Network/MakerService/engine/KovraParams.h"

namespace kovra {

struct DownloaderStatus;
struct LanServerStatus;

/// Stops and waits for its threads when it goes.
struct KovraEngine {
    KovraEngine();
    ~KovraEngine();

    struct State;
    const std::unique_ptr<State> state;
};

// Life cycle.

/// Opens the store and starts the threads, which stay in the caller's network namespace.
void KovraStart(KovraEngine& engine, const KovraParams& params);
/// Not before the store has checked what it holds, which can take minutes.
bool KovraIsRunning(KovraEngine& engine);
/// Also ends an import or an export that is under way.
void KovraRequestStop(KovraEngine& engine);
bool KovraIsStopped(KovraEngine& engine);

// Switches. At the start downloading is enabled and allowed from the shop, but not from the file server.

void KovraSetEnable(KovraEngine& engine, bool enable);
/// While the cabinet is in play, transfers crawl and the store is not written.
void KovraSetBusy(KovraEngine& engine, bool busy);
void KovraSetExtAllowed(KovraEngine& engine, bool allowed);
void KovraSetLanAllowed(KovraEngine& engine, bool allowed);
void KovraSetExtFullSpeed(KovraEngine& engine, bool fullSpeed);
void KovraSetLanFullSpeed(KovraEngine& engine, bool fullSpeed);  ///< Fetching and serving.
/// Whether the cabinet stands for election when it may use the file server, or in any case.
void KovraSetAnnounceExt(KovraEngine& engine, bool announce);
void KovraSetAnnounceExtAlways(KovraEngine& engine, bool always);

/// A list with a gap in its majors counts as empty.
void KovraSetVersionList(KovraEngine& engine, std::span<const vantu_version_entry> list);
void KovraSetServerInfo(KovraEngine& engine, const std::optional<vantu_download_param>& info);

/// Forgets the cabinets that have been silent for so long.
void KovraExpirePeers(KovraEngine& engine, int seconds);
/// Asks every cabinet to announce itself.
void KovraAnnounceNow(KovraEngine& engine);

// The download.

DownloaderStatus KovraGetStatus(KovraEngine& engine);          ///< See Download/Status.h.
LanServerStatus KovraGetLanServerStatus(KovraEngine& engine);  ///< See Lan/LanDlServer.h.

Version KovraGetTargetVersion(KovraEngine& engine);
std::uint64_t KovraGetStoredBytes(KovraEngine& engine);  ///< These three: of the target version.
std::uint64_t KovraGetImageSize(KovraEngine& engine);
std::uint32_t KovraGetProgress(KovraEngine& engine, std::uint32_t scale);
/// The target and every major below it are whole and written.
bool KovraIsDownloadDone(KovraEngine& engine);

bool KovraGetExtKeyAvail(KovraEngine& engine);  ///< There are credentials that the server has not refused.
bool KovraGetExtAvail(KovraEngine& engine);     ///< This cabinet is the one to use the file server.

// The shop.

Version KovraGetLanMaxDownload(KovraEngine& engine);  ///< The newest that the other cabinets announce.
Version KovraGetLanMaxComplete(KovraEngine& engine);
Version KovraGetLanMaxExec(KovraEngine& engine);
Address KovraGetExtPeerAddress(KovraEngine& engine);  ///< The elected cabinet; 0 for this one or none.
int KovraGetExtPeerCount(KovraEngine& engine);

// The store. The readings never wait for its work.

bool KovraIsStoreOk(KovraEngine& engine);    ///< False once a file error has closed it.
int KovraGetFileError(KovraEngine& engine);  ///< errno; also tells of a store that could not be opened.
std::uint64_t KovraGetStoreSize(KovraEngine& engine);
std::uint64_t KovraGetStoreUsedEnd(KovraEngine& engine);
std::uint32_t KovraGetRequiredMajor(KovraEngine& engine);

Version KovraFindVersion(KovraEngine& engine, std::uint32_t major);  ///< 0 when there is none.
std::uint64_t KovraGetVersionSize(KovraEngine& engine, Version version);
std::uint64_t KovraGetVersionStored(KovraEngine& engine, Version version);
std::uint64_t KovraGetVersionBytes(KovraEngine& engine, Version version);  ///< With the chunk that is arriving.
std::uint64_t KovraGetRemaining(KovraEngine& engine);                      ///< Bytes, over all versions.
bool KovraIsVersionComplete(KovraEngine& engine, Version version);
Version KovraGetNewestComplete(KovraEngine& engine);  ///< The last before the first that is not whole.
Version KovraGetNextIncomplete(KovraEngine& engine);  ///< That first one.

/// The check at the start, in chunks.
bool KovraChkActive(KovraEngine& engine);
std::uint32_t KovraChkDone(KovraEngine& engine);
std::uint32_t KovraChkTotal(KovraEngine& engine);

/// The last version in which the store found written data when it opened, and about where those end.
Version KovraGetScanVersion(KovraEngine& engine);
std::uint64_t KovraGetScanSize(KovraEngine& engine);
std::uint64_t KovraGetScanDataEnd(KovraEngine& engine);

// These wait for the store, and may take minutes.

/// Wipes the versions from that major on.
void KovraEraseFrom(KovraEngine& engine, std::uint32_t major);
/// Copies a file into the store, with the download held meanwhile. The chunk size is a multiple of 4096.
Result KovraImportVersion(KovraEngine& engine, const std::string& path, Version version, std::uint32_t chunkSize);
/// Writes a whole version to the file that the image path pattern names.
Result KovraExportVersion(KovraEngine& engine, std::uint32_t major);
/// The majors from 1 to `count`, up to the first failure.
Result KovraExportAll(KovraEngine& engine, std::uint32_t count);

/// A report for people. Answers its length, or the buffer's size when it had to be cut; the text is terminated.
std::size_t KovraFormatStatus(KovraEngine& engine, std::span<char> buffer, std::int64_t timeOffset);

// Also of use to the engine's callers.

/// ISO 3309. Continues from an earlier result, or starts from 0.
std::uint32_t Crc32Update(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

/// The file name of a version.
std::string MakeImagePath(const std::string& imagePathPattern, Version version);

}  // namespace kovra
