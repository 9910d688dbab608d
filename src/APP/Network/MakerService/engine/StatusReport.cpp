// The engine's report for service screens and logs. Nothing parses it.

#include <system_error>

#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/EngineState.h"

namespace kovra {
namespace {

using Unsigned = unsigned long long;
using Signed = long long;

// Missing peers are printed as zeros, so the number of lines does not depend on the shop.
constexpr std::size_t kPeerLines = 2;

template <std::size_t Count, typename Value>
const char* NameIn(const char* const (&names)[Count], Value value) {
    const auto index = static_cast<std::size_t>(value);
    return index < Count ? names[index] : "???";
}

const char* NameOf(Phase phase) {
    // The names stand in the order of the Phase values.
    return NameIn({"VER", "CNK", "(CHECK)", "IMG"}, phase);
}

/// A version word's two numbers, as the report prints them.
int Major(std::uint64_t word) {
    // Takes 64 bits because an NTFY packet carries version words in its two values; the cast drops
    // the upper half.
    return static_cast<int>(MajorOf(static_cast<Version>(word)));
}

int Minor(std::uint64_t word) {
    return static_cast<int>(MinorOf(static_cast<Version>(word)));
}

/// In network order, as the address is held.
std::array<unsigned, sizeof(Address)> Octets(Address address) {
    const auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(Address)>>(address);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

/// In the largest unit that divides it.
std::string SizeText(std::uint64_t size, char separator) {
    constexpr std::pair<int, const char*> kUnits[] = {{30, "G"}, {20, "M"}, {10, "K"}};
    for (const auto& [shift, letter] : kUnits) {
        // A size of 3221225472 gives "3G", 1610612736 is no whole number of G and gives "1536M",
        // and 1000 gives "1000". Zero is kept out because each unit divides it, and it would read
        // "0G".
        if (size != 0 && size >> shift << shift == size) {
            return Format("%llu%s%c", Unsigned{size >> shift}, letter, separator);
        }
    }
    return Format("%llu%c", Unsigned{size}, separator);
}

class Report {
public:
    // Copies the status of downloader, server and store one after another, so the parts may be
    // moments apart. Members are initialised in the order of their declaration: m_bDead and
    // m_bLive must stay ahead of m_store, which is asked for its status only while the engine is
    // live and is otherwise left at its defaults.
    Report(KovraEngine& engine, std::int64_t timeOffset)
        : m_state(*engine.state),
          m_timeOffset(timeOffset),
          m_bDead(KovraIsStopped(engine)),
          m_bLive(!m_bDead && !m_state.stopRequested),
          m_download(KovraGetStatus(engine)),
          m_server(KovraGetLanServerStatus(engine)),
          m_store(m_bLive ? m_state.store.GetStatus() : StoreStatus()) {}

    std::string Write() const {
        // Gives 24 lines whatever the state: one each for host, versions and partition, three for
        // the shop, eight packets, two for the downloader, three for its job and five for the
        // server.
        return Host() + Versions() + Partition() + Shop() + RecentPackets() + Downloader() + Job() + Server();
    }

private:
    /// The time of day that is shown.
    std::tm Shown(std::time_t time) const {
        std::tm local{};
        // The offset is in seconds and shifts only what is shown; durations such as the uptime are
        // computed from unshifted times. A time of 0 is not left blank but printed as the time of
        // day at the epoch.
        time += m_timeOffset;
        localtime_r(&time, &local);
        return local;
    }

    const char* Condition() const {
        // "term" means that a stop has been requested but is not complete, "dead" that the engine
        // has stopped. The store is asked only while the engine is live.
        if (!m_bLive) {
            return m_bDead ? "dead" : "term";
        }
        return m_state.store.FileIsStartupDone() ? "alive" : "init";
    }

    std::string Host() const {
        const std::time_t now = std::time(nullptr);
        const std::tm shown = Shown(now);
        // Zero until a start time is set. Hours are not folded into days: 90061 seconds are
        // printed as 250101, which is 25 hours, 1 minute and 1 second.
        const std::chrono::hh_mm_ss uptime(std::chrono::seconds(m_state.startTime != 0 ? now - m_state.startTime : 0));
        return Format("HOST %02u%02u%02u %02u%02u%02u %s exec%d.%d ID%08x BC%d\n", unsigned(shown.tm_hour),
                      unsigned(shown.tm_min), unsigned(shown.tm_sec), unsigned(uptime.hours().count()),
                      unsigned(uptime.minutes().count()), unsigned(uptime.seconds().count()), Condition(),
                      Major(m_state.params.execVersion), Minor(m_state.params.execVersion), m_state.params.groupId,
                      m_download.switches.announcing);
    }

    std::string Versions() const {
        const Version latest = m_store.StoreProgressNewest();
        const std::uint64_t latestSize = m_store.StoreProgressSize(latest);
        // Percent with two decimals in whole numbers, rounded down: 1 of 3 bytes gives 3333,
        // printed as 33.33. A size of 0 would divide by zero and counts as nothing received.
        const int hundredths =
            latestSize != 0 ? static_cast<int>(m_store.StoreProgressReceived(latest) * 10000 / latestSize) : 0;
        const Version newestDone = m_store.StoreProgressNewestDone();
        // "Comp" is held back unless the engine is live, because m_store then has only its
        // defaults and says nothing about the real store.
        std::string text = Format(
            " ReqMaj%d Latest%d.%d %d.%02d%% MaxComp%d.%d%s%s%s Last%llu", m_store.StoreMinMajor(), Major(latest),
            Minor(latest), hundredths / 100, hundredths % 100, Major(newestDone), Minor(newestDone),
            m_bLive && m_store.StoreProgressAllDone() ? " Comp" : "", m_store.StoreImporting() ? " Impt" : "",
            m_store.StoreExporting() ? " Expt" : "", Unsigned{m_store.StoreProgressRemaining()});
        text += m_store.StoreProgressCount() == 0 ? "" : " CnkInf";
        // Puts a slash before each listed version but the first, as in "1.0/1.2". Versions without
        // the flag are passed over, so the label above may stand with nothing behind it.
        bool isFirst = true;
        for (std::uint32_t index = 0; index < m_store.StoreProgressCount(); ++index) {
            if (const Version version = m_store.StoreProgressVersionAt(index); m_store.StoreProgressFlag(version)) {
                text += std::exchange(isFirst, false) ? Format("%d.%d", Major(version), Minor(version))
                                                      : Format("/%d.%d", Major(version), Minor(version));
            }
        }
        return text + Format(" buf%llu\n", Unsigned{m_store.StoreUnflushedTotal()});
    }

    std::string Partition() const {
        // Asked of the store itself and not of the copied status, so the figure does not depend on
        // the engine being live.
        const std::uint64_t configured = m_state.store.StoreCapacity();
        std::string text = " Part " + SizeText(m_store.StoreUsedEnd(), '/');
        // The store's actual size appears only where it differs from the configured one: "3G/16G"
        // when they agree, "3G/8G/16G" when the store has 8G.
        text += m_store.StoreSize() != configured ? SizeText(m_store.StoreSize(), '/') : "";
        text += SizeText(configured, ' ');
        const char* condition = m_store.StoreOpenFlag() ? "OK" : "NG";
        // The number is looked up as an errno value; its text and the number itself follow the
        // condition.
        if (const int error = m_store.StoreLastFileError(); error != 0) {
            text += Format("%s:%s(%u)", condition, std::generic_category().message(error).c_str(), unsigned(error));
        } else {
            text += condition;
        }
        // The line has room for one activity, and a running check goes before an export.
        if (m_store.StoreChkFlag()) {
            return text + Format(" chk%u/%u\n", m_store.StoreChkDone(), m_store.StoreChkTotal());
        }
        if (m_store.StoreExporting()) {
            const Version version = m_store.StoreExportVersion();
            return text + Format(" Export %u.%u %llu/%llu\n", MajorOf(version), MinorOf(version),
                                 Unsigned{m_store.StoreExportDone()}, Unsigned{m_store.StoreExportTotal()});
        }
        return text + " \n";
    }

    std::string Shop() const {
        const PeerTable& table = m_download.peers;
        const auto own = Octets(table.GetOwnAddress());
        const auto elected = Octets(table.GetElected());
        const Version maxDownload = table.GetHighest(&Peer::downloadVersion);
        const Version maxExec = table.GetHighest(&Peer::execVersion);
        const Version maxComplete = table.GetHighest(&Peer::completeVersion);
        std::string text =
            Format("LAN %d.%d.%d.%d MaxDL%d.%d MaxExec%d.%d MaxComp%d.%d Hosts%d/Ext%d:%d.%d.%d.%d\n", int(own[0]),
                   int(own[1]), int(own[2]), int(own[3]), Major(maxDownload), Minor(maxDownload), Major(maxExec),
                   Minor(maxExec), Major(maxComplete), Minor(maxComplete), static_cast<int>(table.GetPeers().size()),
                   table.CountExternal(), int(elected[0]), int(elected[1]), int(elected[2]), int(elected[3]));
        for (std::size_t i = 0; i < kPeerLines; ++i) {
            // The table is sorted with the best source first, so SV[0] is the peer that GetSource
            // would give.
            const Peer peer = i < table.GetPeers().size() ? table.GetPeers()[i] : Peer();
            const std::tm seen = Shown(peer.lastSeen);
            const auto address = Octets(peer.address);
            text += Format(" SV[%d]%02d%02d%02d %u.%u.%u.%u exver%d.%d dlver%d.%d compver%d.%d busy%d extdl%d\n",
                           static_cast<int>(i), seen.tm_hour, seen.tm_min, seen.tm_sec, address[0], address[1],
                           address[2], address[3], Major(peer.execVersion), Minor(peer.execVersion),
                           Major(peer.downloadVersion), Minor(peer.downloadVersion), Major(peer.completeVersion),
                           Minor(peer.completeVersion), peer.isBusy, peer.isExternal);
        }
        return text;
    }

    std::string RecentPackets() const {
        std::string text;
        int number = 0;
        // The history has a fixed length, so places not yet used are printed too, as NTFY packets
        // from 0.0.0.0.
        for (const auto& [time, sender, packet, offers] : m_download.peers.GetRecent()) {
            const std::tm heard = Shown(time);
            const auto address = Octets(sender);
            const char* type = NameIn({"NTFY", "VER", "CNK", "IMG"}, packet.type);
            // The two values mean different things by type: version words of download and
            // completion in an NTFY packet, offset and size in the others.
            if (packet.type == PacketType::NTFY) {
                text += Format(" BC[%d]%02d%02d%02d %u.%u.%u.%u bz%d er%d ex%d %s exe%d.%d dl%d.%d comp%d.%d\n",
                               number++, heard.tm_hour, heard.tm_min, heard.tm_sec, address[0], address[1], address[2],
                               address[3], packet.Has(kFlagBusy), packet.Has(kFlagWithdraw), packet.Has(kFlagExternal),
                               type, Major(packet.version), Minor(packet.version), Major(packet.valueA),
                               Minor(packet.valueA), Major(packet.valueB), Minor(packet.valueB));
            } else {
                // Printed as signed numbers, so a value with all bits set reads -1. The last word
                // tells whether the packet was remembered as offering something.
                text += Format(" BC[%d]%02d%02d%02d %u.%u.%u.%u bz%d er%d ex%d %s v%d.%d of%lld sz%lld %s\n", number++,
                               heard.tm_hour, heard.tm_min, heard.tm_sec, address[0], address[1], address[2],
                               address[3], packet.Has(kFlagBusy), packet.Has(kFlagWithdraw), packet.Has(kFlagExternal),
                               type, Major(packet.version), Minor(packet.version), Signed(packet.valueA),
                               Signed(packet.valueB), offers ? "upd" : "ign");
            }
        }
        return text;
    }

    std::string Downloader() const {
        const Switches& switches = m_download.switches;
        return Format("DOWNLOADER bz%d susp%d enbl%d extdl%d landl%d line%s extfsp%d lanfsp%d\n", switches.busy,
                      m_download.isWaiting, switches.enable, switches.extAllowed, switches.lanAllowed,
                      NameIn({"NONE", "MOBILE", "ISDN", "BB"}, m_download.lineType), switches.extFullSpeed,
                      switches.lanFullSpeed) +
               Format(" ExtAvail%d ExtKeyAvail%d ExtRecvOnce%d ExtIntvl%llu ExtServ%d.%d buf%lld\n",
                      m_download.extAvail, m_download.extKeyAvail, static_cast<int>(m_download.extReceiveSize),
                      Unsigned{m_download.extInterval}, Major(m_download.newestListed), Minor(m_download.newestListed),
                      Signed(m_download.unflushedBytes));
    }

    std::string Job() const {
        const VersionFigures& job = m_download.job;
        // Bytes of the chunk that is still arriving are added to the progress only if they belong
        // to the job's version. With 4096 bytes stored and 1000 arriving the line shows 5096, but
        // avail stays 4096.
        const std::uint64_t arriving = m_download.chunkVersion == job.version ? m_download.chunkBytes : 0;
        std::string text =
            Format(" ver%d.%d %lld/%lld avail%lld chunk%u", Major(job.version), Minor(job.version),
                   Signed(job.storedBytes + arriving), Signed(job.imageSize), Signed(job.storedBytes), job.chunkCount);
        const auto peer = Octets(m_download.connectedPeer);
        // A local file goes before the other two sources, and then no address is printed. The
        // peer's busy flag is shown for a LAN source only.
        if (m_download.usesLocalFile) {
            text += " (exportfile)\n";
        } else if (m_download.isExternalMode) {
            text += Format(" %u.%u.%u.%u(WAN)\n", peer[0], peer[1], peer[2], peer[3]);
        } else {
            text += Format(" %u.%u.%u.%u(LAN)bz%d\n", peer[0], peer[1], peer[2], peer[3], m_download.isPeerBusy);
        }
        // The last request sent comes first and the last progress after it, in the same layout, so
        // that a stalled transfer shows as a difference between the two lines.
        const Position& sent = m_download.lastRequest;
        const std::tm sentAt = Shown(sent.time);
        text += Format(" send %02d%02d%02d ver%d.%d %s cnk%d of%lld sz%lld\n", sentAt.tm_hour, sentAt.tm_min,
                       sentAt.tm_sec, Major(sent.version), Minor(sent.version), NameOf(sent.phase),
                       static_cast<int>(sent.chunk), Signed(sent.offset), Signed(sent.length));
        const Position& received = m_download.progress;
        const std::tm receivedAt = Shown(received.time);
        return text + Format(" recv %02d%02d%02d ver%d.%d %s cnk%d of%lld sz%lld\n", receivedAt.tm_hour,
                             receivedAt.tm_min, receivedAt.tm_sec, Major(received.version), Minor(received.version),
                             NameOf(received.phase), static_cast<int>(received.chunk), Signed(received.offset),
                             Signed(received.length));
    }

    std::string Server() const {
        // This busy flag is the server's own; the one in each job line below comes from the
        // request and is the asking peer's.
        std::string text =
            Format("LAN DL SERVER port%u bz%d fullspd%d\n", m_state.params.lanPort, m_server.busy, m_server.fullSpeed);
        int number = 0;
        for (const LanJob& job : m_server.jobs) {
            const std::tm at = Shown(job.time);
            const auto peer = Octets(job.peer);
            // The first line of a job shows the offset and size that were asked for, but the
            // version that was served. A type of 0 reads "RES" here and "NTFY" in the list of
            // recent packets.
            text +=
                Format(" job[%d]%02d%02d%02d %d.%d.%d.%d bz%d %s %d.%d of%lld sz%lld\n", number++, at.tm_hour,
                       at.tm_min, at.tm_sec, int(peer[0]), int(peer[1]), int(peer[2]), int(peer[3]),
                       job.request.Has(kFlagBusy), NameIn({"RES", "VER", "CNK", "IMG"}, job.request.type),
                       Major(job.version), Minor(job.version), Signed(job.request.valueA), Signed(job.request.valueB));
            // The second line shows what is really served: the run of chunks, the bytes sent of
            // those planned and the start. The star marks a reply under way. A worker's state
            // means nothing once the engine is stopping, so dashes replace it.
            text += Format(" %c cnk%d-%d %lld/%lld of%lld %s\n", job.isSending ? '*' : ' ', job.chunks.first,
                           job.chunks.last, Signed(job.bytesSent), Signed(job.bytesToSend), Signed(job.servedStart),
                           m_bLive ? kovra::NameOf(job.state) : "--");
        }
        return text;
    }

    // A reference, unlike the copies below: parameters, start time and some of the store's figures
    // are read while the text is written, so the engine must outlive the report.
    const KovraEngine::State& m_state;
    const std::int64_t m_timeOffset;
    const bool m_bDead;
    const bool m_bLive;
    const DownloaderStatus m_download;
    const LanServerStatus m_server;
    const StoreStatus m_store;
};

}  // namespace

std::size_t KovraFormatStatus(KovraEngine& engine, std::span<char> buffer, std::int64_t timeOffset) {
    // The whole text is built first and cut to the buffer afterwards.
    const std::string text = Report(engine, timeOffset).Write();
    // With an empty buffer, size() - 1 would wrap round and there would be no room for the
    // terminator.
    if (!buffer.empty()) {
        // copy answers how many characters it wrote, which is where the terminator belongs. A text
        // of 25 characters in a buffer of 10 leaves 9 characters and the zero at index 9.
        buffer[text.copy(buffer.data(), buffer.size() - 1)] = '\0';
    }
    // The terminator is not counted. A result equal to the buffer's size means that the text was
    // cut: 25 characters in a buffer of 10 give 10, while 9 characters fit and give 9.
    return std::min(text.size(), buffer.size());
}

}  // namespace kovra
