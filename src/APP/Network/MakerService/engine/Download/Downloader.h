// Where the client's calls, the shop's announcements and the download loop meet.
#pragma once

#include "APP/Network/MakerService/engine/Download/Status.h"
#include "APP/Network/MakerService/engine/Lan/LanAnnouncer.h"
#include "APP/Network/MakerService/engine/Store/ChunkStore.h"

namespace kovra {

/// Any thread may call. Its lock is never held while the store's is taken, so no call waits for the disk.
class KovraDownloader {
public:
    /// What the loop has yet to take up.
    enum Change : unsigned {
        kExtChanged = 0x01,  ///< Whether the file server is allowed, or who is elected.
        kLanChanged = 0x02,  ///< Whether the shop is allowed, the source, or an offer.
        kEnableChanged = 0x04,
        kListChanged = 0x08,  ///< Or the server info.
        kBusyChanged = 0x10,
        kRescan = 0x20,
    };

    /// Everything that the lock guards.
    struct Shared : DownloaderStatus {
        unsigned changes = 0;
        bool isTakingUp = false;  ///< The loop has taken the changes but not yet acted on them.
        bool isWoken = false;
        std::vector<vantu_version_entry> list;
        std::string authorization;
        PacketKey packetKey{};
    };

    /// The store outlives it.
    explicit KovraDownloader(ChunkStore& store) : m_store(store) {}

    /// Takes the parameters' switches and starts to listen to the shop. The parameters outlive it.
    void SubDownloaderInit(const KovraParams& params);
    /// Withdraws from the shop; the record is of no further use.
    void SubDownloaderFinal();

    void SubSetRescan();
    void SubSetEnable(bool enable);
    void SubSetBusy(bool busy);
    void SubSetLanAllowed(bool allowed);
    void SubSetExtAllowed(bool allowed) { SetExternalSwitch(&Switches::extAllowed, allowed); }
    void SubSetAnnounceExt(bool announce) { SetExternalSwitch(&Switches::announceExt, announce); }
    void SubSetAnnounceExtAlways(bool always) { SetExternalSwitch(&Switches::announceExtAlways, always); }
    void SubSetVersionList(std::span<const vantu_version_entry> list);
    void SubSetServerInfo(const std::optional<vantu_download_param>& info);

    // These do not wake the loop.
    void SubSetExtFullSpeed(bool fullSpeed);
    void SubSetLanFullSpeed(bool fullSpeed);
    void SubSetAnnouncerFlag(bool announcing);
    void SubSetLanKey(const PacketKey& key);
    void SubResetClosedCount();

    void SubRequestAnnounce() { m_announcer.LanAnnounceQuery(1); }
    void SubPeerAnnounced(Address sender, const LanPacket& packet);
    void SubPeerRemove(Address address);
    void SubPeerExpire(int seconds);

    /// The loop has acted on every change.
    bool SubIsSettled();
    DownloaderStatus SubCopyStatus();

    // Single readings.

    bool SubGetEnable();  ///< As the client has set it.
    Version SubGetTargetVersion();
    std::uint64_t SubGetStoredBytes();  ///< These two: of the target version.
    std::uint64_t SubGetImageSize();
    std::uint64_t SubGetChunkBytes();  ///< Of the chunk that is arriving.
    /// The same when that chunk is of the version, which is not 0; else 0.
    std::uint64_t SubGetChunkBytesOf(Version version);
    bool SubGetExtKeyAvail();  ///< There are credentials that the server has not refused.
    bool SubGetExtAvail();     ///< This cabinet is the one to use the file server.
    /// The newest that the other cabinets announce.
    Version SubGetLanMaxDownload();
    Version SubGetLanMaxComplete();
    Version SubGetLanMaxExec();
    Address SubGetExtPeerAddress();  ///< The elected cabinet; 0 for this one or none.
    int SubGetExtPeerCount();

    // For the loop.

    /// Calls `use(shared)` under the lock.
    template <typename Use>
    auto With(Use use) {
        const std::scoped_lock lock(m_mutex);
        return use(m_shared);
    }

    /// Returns at once when something has happened since the last wait.
    void WaitForWakeUp(std::optional<std::uint64_t> limitMs);

    LanAnnouncer& GetAnnouncer() { return m_announcer; }

private:
    enum class Offer { Nothing, Data, OtherVersion };

    void Signal(unsigned changes);
    bool SetSwitch(bool Switches::*which, bool value, Change change);
    void SetExternalSwitch(bool Switches::*which, bool value);
    Offer JudgeOffer(const LanPacket& packet);

    template <typename Edit>
    void EditPeers(Edit edit);

    /// Reads one thing under the lock.
    template <typename Read>
    auto Get(Read read) {
        const std::scoped_lock lock(m_mutex);
        return read(std::as_const(m_shared));
    }

    ChunkStore& m_store;
    std::mutex m_mutex;
    Condition m_woken;
    Shared m_shared;
    LanAnnouncer m_announcer;  ///< Last, since its thread uses the rest.
};

}  // namespace kovra
