// The engine's report for service screens and logs. Nothing parses it.

#include <system_error>

#include "APP/Network/MakerService/engine/Base/Format.h"
#include "APP/Network/MakerService/engine/EngineState.h"

namespace kovra {
namespace {

using Unsigned = unsigned long long;
using Signed = long long;

constexpr std::size_t kPeerLines = 2;

template <std::size_t Count, typename Value>
const char* NameIn(const char* const (&names)[Count], Value value) {
    const auto index = static_cast<std::size_t>(value);
    return index < Count ? names[index] : "???";
}

const char* NameOf(Phase phase) {
    return NameIn({"VER", "CNK", "(CHECK)", "IMG"}, phase);
}

std::string VersionText(std::uint64_t word) {
    const auto version = static_cast<Version>(word);
    return Format("%d.%d", MajorOf(version), MinorOf(version));
}

std::string AddressText(Address address) {
    const auto octets = std::bit_cast<std::array<std::uint8_t, sizeof(Address)>>(address);
    return Format("%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
}

/// In the largest unit that divides it.
std::string SizeText(std::uint64_t size, char separator) {
    constexpr std::pair<int, const char*> kUnits[] = {{30, "G"}, {20, "M"}, {10, "K"}};
    for (const auto& [shift, letter] : kUnits) {
        if (size != 0 && size >> shift << shift == size) {
            return Format("%llu%s%c", Unsigned{size >> shift}, letter, separator);
        }
    }
    return Format("%llu%c", Unsigned{size}, separator);
}

class Report {
public:
    Report(KovraEngine& engine, std::int64_t timeOffset)
        : m_state(*engine.state),
          m_timeOffset(timeOffset),
          m_bDead(KovraIsStopped(engine)),
          m_bLive(!m_bDead && !m_state.stopRequested),
          m_download(KovraGetStatus(engine)),
          m_server(KovraGetLanServerStatus(engine)),
          m_store(m_bLive ? m_state.store.GetStatus() : StoreStatus()) {}

    std::string Write() const {
        return Host() + Versions() + Partition() + Shop() + RecentPackets() + Downloader() + Job() + Server();
    }

private:
    std::string TimeText(std::time_t time) const {
        std::tm local{};
        time += m_timeOffset;
        localtime_r(&time, &local);
        return Format("%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
    }

    const char* Condition() const {
        if (!m_bLive) {
            return m_bDead ? "dead" : "term";
        }
        return m_state.store.FileIsStartupDone() ? "alive" : "init";
    }

    std::string Host() const {
        const std::time_t now = std::time(nullptr);
        const std::chrono::hh_mm_ss uptime(std::chrono::seconds(m_state.startTime != 0 ? now - m_state.startTime : 0));
        return Format("HOST %s %02ld%02ld%02ld %s exec%s ID%08x BC%d\n", TimeText(now).c_str(), uptime.hours().count(),
                      uptime.minutes().count(), uptime.seconds().count(), Condition(),
                      VersionText(m_state.params.execVersion).c_str(), m_state.params.groupId,
                      m_download.switches.announcing);
    }

    std::string Versions() const {
        const Version latest = m_store.StoreProgressNewest();
        const std::uint64_t latestSize = m_store.StoreProgressSize(latest);
        const int hundredths =
            latestSize != 0 ? static_cast<int>(m_store.StoreProgressReceived(latest) * 10000 / latestSize) : 0;
        std::string text =
            Format(" ReqMaj%d Latest%s %d.%02d%% MaxComp%s%s%s%s Last%llu", m_store.StoreMinMajor(),
                   VersionText(latest).c_str(), hundredths / 100, hundredths % 100,
                   VersionText(m_store.StoreProgressNewestDone()).c_str(),
                   m_bLive && m_store.StoreProgressAllDone() ? " Comp" : "", m_store.StoreImporting() ? " Impt" : "",
                   m_store.StoreExporting() ? " Expt" : "", Unsigned{m_store.StoreProgressRemaining()});
        text += m_store.StoreProgressCount() == 0 ? "" : " CnkInf";
        const char* separator = "";
        for (std::uint32_t index = 0; index < m_store.StoreProgressCount(); ++index) {
            if (const Version version = m_store.StoreProgressVersionAt(index); m_store.StoreProgressFlag(version)) {
                text += std::exchange(separator, "/") + VersionText(version);
            }
        }
        return text + Format(" buf%llu\n", Unsigned{m_store.StoreUnflushedTotal()});
    }

    std::string Partition() const {
        const std::uint64_t configured = m_state.store.StoreCapacity();
        std::string text = " Part " + SizeText(m_store.StoreUsedEnd(), '/');
        text += m_store.StoreSize() != configured ? SizeText(m_store.StoreSize(), '/') : "";
        text += SizeText(configured, ' ') + (m_store.StoreOpenFlag() ? "OK" : "NG");
        if (m_store.StoreLastFileError() != 0) {
            text += Format(":%s(%u)", std::generic_category().message(m_store.StoreLastFileError()).c_str(),
                           m_store.StoreLastFileError());
        }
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
        std::string text =
            Format("LAN %s MaxDL%s MaxExec%s MaxComp%s Hosts%zu/Ext%d:%s\n", AddressText(table.GetOwnAddress()).c_str(),
                   VersionText(table.GetHighest(&Peer::downloadVersion)).c_str(),
                   VersionText(table.GetHighest(&Peer::execVersion)).c_str(),
                   VersionText(table.GetHighest(&Peer::completeVersion)).c_str(), table.GetPeers().size(),
                   table.CountExternal(), AddressText(table.GetElected()).c_str());
        for (std::size_t i = 0; i < kPeerLines; ++i) {
            const Peer peer = i < table.GetPeers().size() ? table.GetPeers()[i] : Peer();
            text += Format(" SV[%zu]%s %s exver%s dlver%s compver%s busy%d extdl%d\n", i,
                           TimeText(peer.lastSeen).c_str(), AddressText(peer.address).c_str(),
                           VersionText(peer.execVersion).c_str(), VersionText(peer.downloadVersion).c_str(),
                           VersionText(peer.completeVersion).c_str(), peer.isBusy, peer.isExternal);
        }
        return text;
    }

    std::string RecentPackets() const {
        std::string text;
        int number = 0;
        for (const auto& [time, sender, packet, offers] : m_download.peers.GetRecent()) {
            text += Format(" BC[%d]%s %s bz%d er%d ex%d %s", number++, TimeText(time).c_str(),
                           AddressText(sender).c_str(), packet.Has(kFlagBusy), packet.Has(kFlagWithdraw),
                           packet.Has(kFlagExternal), NameIn({"NTFY", "VER", "CNK", "IMG"}, packet.type));
            if (packet.type == PacketType::NTFY) {
                text += Format(" exe%s dl%s comp%s\n", VersionText(packet.version).c_str(),
                               VersionText(packet.valueA).c_str(), VersionText(packet.valueB).c_str());
            } else {
                text += Format(" v%s of%lld sz%lld %s\n", VersionText(packet.version).c_str(), Signed(packet.valueA),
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
               Format(" ExtAvail%d ExtKeyAvail%d ExtRecvOnce%d ExtIntvl%llu ExtServ%s buf%lld\n", m_download.extAvail,
                      m_download.extKeyAvail, m_download.extReceiveSize, Unsigned{m_download.extInterval},
                      VersionText(m_download.newestListed).c_str(), Signed(m_download.unflushedBytes));
    }

    std::string Job() const {
        const VersionFigures& job = m_download.job;
        const std::uint64_t arriving = m_download.chunkVersion == job.version ? m_download.chunkBytes : 0;
        std::string text =
            Format(" ver%s %lld/%lld avail%lld chunk%u", VersionText(job.version).c_str(),
                   Signed(job.storedBytes + arriving), Signed(job.imageSize), Signed(job.storedBytes), job.chunkCount);
        const std::string peer = AddressText(m_download.connectedPeer);
        if (m_download.usesLocalFile) {
            text += " (exportfile)\n";
        } else if (m_download.isExternalMode) {
            text += Format(" %s(WAN)\n", peer.c_str());
        } else {
            text += Format(" %s(LAN)bz%d\n", peer.c_str(), m_download.isPeerBusy);
        }
        return text + PositionText("send", m_download.lastRequest) + PositionText("recv", m_download.progress);
    }

    std::string PositionText(const char* label, const Position& position) const {
        return Format(" %s %s ver%s %s cnk%d of%lld sz%lld\n", label, TimeText(position.time).c_str(),
                      VersionText(position.version).c_str(), NameOf(position.phase), position.chunk,
                      Signed(position.offset), Signed(position.length));
    }

    std::string Server() const {
        std::string text =
            Format("LAN DL SERVER port%u bz%d fullspd%d\n", m_state.params.lanPort, m_server.busy, m_server.fullSpeed);
        int number = 0;
        for (const LanJob& job : m_server.jobs) {
            text += Format(" job[%d]%s %s bz%d %s %s of%lld sz%lld\n", number++, TimeText(job.time).c_str(),
                           AddressText(job.peer).c_str(), job.request.Has(kFlagBusy),
                           NameIn({"RES", "VER", "CNK", "IMG"}, job.request.type), VersionText(job.version).c_str(),
                           Signed(job.request.valueA), Signed(job.request.valueB));
            text += Format(" %c cnk%d-%d %lld/%lld of%lld %s\n", job.isSending ? '*' : ' ', job.chunks.first,
                           job.chunks.last, Signed(job.bytesSent), Signed(job.bytesToSend), Signed(job.servedStart),
                           m_bLive ? kovra::NameOf(job.state) : "--");
        }
        return text;
    }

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
    const std::string text = Report(engine, timeOffset).Write();
    if (!buffer.empty()) {
        buffer[text.copy(buffer.data(), buffer.size() - 1)] = '\0';
    }
    return std::min(text.size(), buffer.size());
}

}  // namespace kovra
