// The download thread: fills the store major by major, from an image file that lies ready, else from a neighbour in
// the shop, else from the maker's file server.
#pragma once

#include "APP/Network/MakerService/engine/Download/Downloader.h"
#include "APP/Network/MakerService/engine/Store/ChunkLists.h"

namespace kovra {

class DownloadLoop {
public:
    DownloadLoop(const KovraParams& params, KovraDownloader& downloader, ChunkStore& store)
        : m_params(params), m_downloader(downloader), m_announcer(downloader.GetAnnouncer()), m_store(store) {}

    /// Ends only by cancellation.
    [[noreturn]] void SubImageDownload();

private:
    using Shared = KovraDownloader::Shared;

    static constexpr int kTimeoutMs = 10000;

    enum class Outcome {
        Done,
        Failed,   ///< Worth another attempt.
        Restart,  ///< Something has changed: decide anew at once.
        Wait,     ///< Nothing can be done for now.
    };

    /// What one pass works with.
    struct Plan {
        Version target = 0;
        bool isLanPossible = false;
        bool isExtAvail = false;
        bool mayRetry = false;  ///< A source may turn up without anybody saying so.
        Version highestInShop = 0;
        Peer source;
    };

    /// How fast a source may be read at this moment.
    struct Pace {
        std::uint64_t pieceSize = UINT64_MAX;
        std::uint64_t pauseMs = 0;
    };

    /// What has arrived of something, kept over failures so that the next attempt goes on from there.
    struct Arrival {
        std::uint64_t bytes = 0;
        std::uint32_t crc = 0;
    };

    /// The chunks that have come since the shop was last told.
    struct Notice {
        Version version = 0;
        ByteRange range;
        std::uint32_t since = 0;  ///< Uptime seconds.
    };

    // DownloadLoop.cpp
    void JoinShop();
    Outcome RunPass();
    bool TakeUpChanges();
    bool AdoptVersion(Version version, std::uint64_t size, std::uint32_t chunkCount);
    bool AdoptListEntry(const vantu_version_entry& entry);
    void MakePlan();
    bool HoldsTarget(bool passesOverTooBig);
    Outcome Attempt(Outcome (DownloadLoop::*pass)());
    void WaitForWork();
    Version FindNewestComplete();
    VersionFigures GetFigures(Version version);
    void RefreshFigures(Version job);
    void SetExternalMode(bool isExternal);
    void RecordRequest(Position request);
    void RecordProgress(Position progress);
    void NoteChunk(Version version, const ChunkRecord& chunk);
    void SendNotice();

    bool IsInterrupted();
    bool IsBusy();
    bool IsAtFullSpeed();
    bool IsHoldingWrites() { return IsBusy() && !IsAtFullSpeed(); }
    Pace GetPace(bool isFromFile);

    Outcome Fail();
    bool Connect(const Endpoint& endpoint);
    bool Receive(std::span<std::uint8_t> bytes);
    void Report(Version version, const std::string& text, int code, std::uint64_t pauseMs);
    void ReportInternal(Version version, const std::string& text, bool pauses = true);

    // LanPass.cpp
    Outcome RunLanPass();
    Outcome AskVersions();
    Outcome AskVersion(std::uint32_t major);
    Outcome AskTable(const VersionEntry& entry);
    Outcome ReceiveTable(const VersionEntry& entry, const LanPacket& reply);
    std::optional<ByteRange> RequestFromPeer(Version version, const ByteRange& range);
    std::optional<LanPacket> Exchange(const LanPacket& request);
    bool SetSourceTried(bool isTried);

    // ExternalPass.cpp
    Outcome RunExternalPass();
    bool NeedsCheckFile(const vantu_version_entry& entry);
    Outcome FetchCheckFile(const vantu_version_entry& entry);
    Outcome ReceiveCheckFile(const vantu_version_entry& entry);
    std::optional<ByteRange> RequestFromServer(Version version, const std::string& url, const ByteRange& range);
    bool SubConnectSocketURI(const std::string& uri);
    std::optional<std::uint64_t> SubRecvSocketHttpResHeader(Version version, const std::string& url,
                                                            std::uint64_t expectedLength);

    // ChunkTransfer.cpp
    void RegisterTable(Version version, const ChunkList& chunks);
    Outcome VerifyStoredChunks(Version version);
    Outcome TransferChunks();
    Outcome TransferVersion(const VersionEntry& entry);
    Outcome TransferRun(Version version, const ChunkRun& run, std::uint32_t& next);
    Outcome TransferChunk(Version version, std::uint32_t index, const ChunkRecord& chunk, const ByteRange& data);
    Outcome ReceivePieces(std::uint64_t end);
    Outcome StoreChunk();
    void FinishVersion(Version version);
    void OpenLocalFile(const VersionEntry& entry);
    void CloseLocalFile();
    void SetArrival(const Arrival& arrival);
    bool HoldsChunk(Version version, std::uint32_t index, const ChunkRecord& chunk) const;
    bool IsOverUnflushedLimit() const;
    int LastFileError() const;  ///< The store's errno.
    Outcome FailInStore(Version version, const std::string& text);
    std::optional<ChunkRun> FindMissingRun(Version version, std::uint32_t first);
    std::optional<ChunkRecord> FindChunk(Version version, std::uint32_t index);
    const vantu_version_entry* FindListEntry(Version version) const;

    const KovraParams& m_params;
    KovraDownloader& m_downloader;
    LanAnnouncer& m_announcer;
    ChunkStore& m_store;

    std::vector<vantu_version_entry> m_list;  ///< As last taken up.
    Plan m_plan;
    bool m_bExternalMode = false;
    int m_niFailures = 0;  ///< Since the last chunk that was stored.
    std::optional<Notice> m_notice;
    std::uint32_t m_askedUpTo = 0;  ///< The highest major that the source has been asked about.

    Descriptor m_socket;
    Endpoint m_connectedTo;
    Sequence m_sequence;
    Descriptor m_localFile;

    Buffer m_checkFile;
    vantu_version_entry m_checkFileEntry;
    Arrival m_checkFileArrival;

    std::unique_ptr<ChunkImage> m_chunk;
    Arrival m_chunkArrival;
};

}  // namespace kovra
