/*
 * Builds the link, the stubs and the routes of the network, and starts and stops its parts.
 * Initialize comes first, since it creates the link and the stubs; Start then opens the transport,
 * begins the self-check and starts link, relay and downloader. The main thread works on its own
 * members and copies them into m_shared through Publish and PublishRegistration. FindRoute,
 * ExplainTimeout and Download read that copy under m_mutex, so a change reaches them only once it
 * is published.
 */
#include "APP/Network/Core/Detail/NetworkImpl.h"

#include "APP/Network/Link/LinkSeal.h"

#include "APP/Network/Error/NetworkCategory.h"
#include "APP/Network/Error/ServerCategory.h"
#include "APP/Network/Form/Decimal.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace Sys {
namespace {

namespace pb = k529::protobuf;
using Net::CheckState;
using Net::kLogName;
using Role = Net::Cabinet::Role;
using SlotState = SystemInfoRequestData::SlotState;

constexpr int kMostCabinets = 255;
constexpr size_t kNetworkIdDigits = 7;
constexpr int kRelayMarginSeconds = 10;  ///< So that the relay's own time-out, which says more, comes first.

// The address must have no bits outside the mask, or no cabinet would ever match.
struct Subnet {
    std::uint32_t address;
    std::uint32_t mask;
};

constexpr Subnet kShopSubnets[] = {
    {0x0A000000, 0xFF000000},  // 10.0.0.0/8
    {0xAC100000, 0xFFF00000},  // 172.16.0.0/12
    {0xC0A80000, 0xFFFF0000},  // 192.168.0.0/16
    {0xA9FE0000, 0xFFFF0000},  // 169.254.0.0/16
};

SlotState StateOfLoneCabinet(std::uint32_t address) {
    const auto holds = [address](const Subnet& subnet) { return (address & subnet.mask) == subnet.address; };
    return std::ranges::any_of(kShopSubnets, holds) ? SlotState::Present : SlotState::Foreign;
}

void DescribeSlots(const Net::Local& link, SystemInfoRequestData& data) {
    // One slot for each id from 0 to the highest, so peers index it directly; at() throws for an
    // id beyond that.
    data.slots.resize(link.GetPcbIdMax() + 1);
    for (const Net::Local::Peer& peer : link.GetPeers()) {
        SystemInfoRequestData::Slot& slot = data.slots.at(peer.pcbId);
        // The first peer with an id is judged by its address; a second or third one makes the slot
        // Duplicate. The serial and the cabinet entry are then those of the last peer.
        slot.state = slot.state == SlotState::Empty ? StateOfLoneCabinet(peer.address) : SlotState::Duplicate;
        slot.serial = peer.pcbSerial;
        data.cabinets[peer.pcbId] = {peer.pcbId, peer.address, peer.pcbSerial};
    }
}

void LogIfAbsent(bool isPresent, const char* part) {
    if (!isPresent) {
        Printf(kLogWarning, " %s: %s(): %s: disabled\n", kLogName, "Initialize", part);
    }
}

}  // namespace

Network::Impl::Impl(Net::Parts parts) : m_parts(std::move(parts)) {}

void Network::Impl::Initialize(int cabinetCount) {
    Printf(kLogInfo, " %s: certificate_file=%s\n", kLogName, m_settings.caFile.c_str());
    if (1 <= cabinetCount && cabinetCount <= kMostCabinets) {
        // The link takes the highest pcb id, not the count: 4 cabinets have the ids 0 to 3. A
        // count outside 1 to 255 leaves m_pLink null, which the other functions allow for.
        m_pLink = std::make_unique<Net::Local>(m_pTransport->GetIoService(), pb::Message(), cabinetCount - 1,
                                               Net::kLinkGroupAddress, Net::kLinkPort);
    } else {
        Printf(kLogWarning, " %s: %s(): local: disabled\n", kLogName, "Initialize");
    }
    LogIfAbsent(m_parts.relay != nullptr, "proxy");
    LogIfAbsent(m_parts.downloader != nullptr, "downloader");
    LogIfAbsent(m_parts.log != nullptr, "log");
    LogIfAbsent(m_parts.makerService != nullptr, "vantu");

    // A caller may keep a stub beyond Finalize.
    const auto findRoute = [weak = weak_from_this()] {
        // Once the Impl is gone the route is empty, and its empty baseUri means that there is
        // nobody to ask. weak_from_this works only after a shared_ptr owns the object, so this
        // cannot move into the constructor.
        const std::shared_ptr<Impl> self = weak.lock();
        return self ? self->FindRoute() : Net::Route();
    };
    // Each stub deletes the channel that is created for it here.
    constexpr auto kOwned = google::protobuf::Service::STUB_OWNS_CHANNEL;
    m_pRpcStub = std::make_shared<pb::Rpc_Stub>(new RpcChannel(m_pTransport, findRoute), kOwned);
    m_pResourceStub = std::make_shared<pb::Resource_Stub>(new ResChannel(m_pTransport, findRoute), kOwned);
    m_shared.info.versionText = m_settings.versionText;
}

void Network::Impl::Finalize() {
    Stop();
    m_pTransport->Shutdown();
}

void Network::Impl::Start(const std::string& boardSerial) {
    // Starting again with the same serial and no local error leaves the running parts alone.
    // Otherwise they are stopped first, so that link, relay and downloader start afresh with the
    // new serial.
    if (boardSerial != m_cabinet.serial || m_localError) {
        StopParts();
    }
    m_cabinet.serial = boardSerial;
    m_pTransport->Open();
    BeginSelfCheck();
    StartParts();
    Publish();
}

void Network::Impl::Stop() {
    StopParts();
    // Runs the onDone of a pending job, which therefore finds the parts already stopped.
    m_jobs.Abandon();
}

void Network::Impl::StopParts() {
    // The exchange makes a repeated stop harmless: whoever finds Idle has nothing left to do.
    if (m_eStep.exchange(Step::Idle) == Step::Idle) {
        return;
    }
    m_authentication.Stop();
    m_eLocalState = CheckState::None;
    m_localError.clear();
    Publish();
    m_pTransport->Close();
    StopLinkAndRelay();
    if (m_parts.downloader) {
        m_parts.downloader->Stop();
    }
}

void Network::Impl::StartParts() {
    // With a local error neither link, relay nor downloader is started.
    if (m_localError) {
        Printf(kLogError, " %s: %s(%d)\n", kLogName, m_localError.message().c_str(), m_localError.value());
        return;
    }
    try {
        if (m_pLink && m_cabinet.GetRole() != Role::Relay) {
            // Must come before start, or the first frames would go out unsealed or be taken
            // unchecked.
            ProveTerminalFrames();
            m_pLink->start(m_niPcbId, m_niGroupId);
        }
    } catch (const boost::system::system_error& error) {
        // A link that fails to start is only logged; relay and downloader still get their turn.
        Printf(kLogError, " %s: local: %s\n", kLogName, error.what());
    }
    StartProxy();
    StartDownloader();
}

/// The shop's settings come over the link in the terminal's frames, and anyone on the shop's network can send a
/// frame: the terminal seals its frames with its certificate of the shop's authority, and a drive takes frames under
/// the terminal's pcb id only with such a seal, as the relay takes only the cabinets' requests.
void Network::Impl::ProveTerminalFrames() {
    if (m_cabinet.GetRole() == Role::Terminal) {
        const Http::TlsIdentity& identity = m_settings.shopIdentity;
        // Only the terminal needs the key. The other branch is for drives, as StartParts does not
        // come here in the Relay role.
        m_pLink->SealFrames(Net::LinkSealer::Load(identity.certificateFile, identity.keyFile, identity.passPhrase));
    } else {
        m_pLink->RequireSeal(
            SystemInfoRequestData::kTerminalSlot, Net::LinkSealChecker::Load(m_settings.caFile),
            [](const std::string& signer) { return Net::Cabinet{signer}.GetRole() == Role::Terminal; });
    }
}

void Network::Impl::StartProxy() {
    // This can also be called from outside StartParts, so it checks for itself that the network
    // has not been stopped.
    if (!m_parts.relay || !m_cabinet.RunsRelay() || m_eStep == Step::Idle) {
        return;
    }
    try {
        m_parts.relay->start(m_cabinet.serial);
    } catch (const std::exception& error) {
        Printf(kLogError, " %s: proxy: %s\n", kLogName, error.what());
    }
}

void Network::Impl::StartDownloader() {
    if (m_parts.downloader) {
        // The proxy is handed over at the start, so a new one takes effect only after a restart;
        // PumpParts sees to that.
        m_parts.downloader->Start(m_cabinet.serial, m_pTransport->GetProxy(), m_settings.caFile);
    }
}

void Network::Impl::StopLinkAndRelay() {
    if (m_parts.relay) {
        m_parts.relay->stop();
    }
    if (m_pLink) {
        m_pLink->stop();
    }
}

void Network::Impl::ClearProxyStorage() {
    if (m_parts.relay) {
        Printf(kLogInfo, " %s: %s(): clear storage\n", kLogName, "ClearProxyStorage");
        m_parts.relay->init_data();
    }
}

/// Takes note of what has happened to the address, the link and the relay since the last frame.
void Network::Impl::PumpParts() {
    if (Net::IsLocalAddressChanged(m_local)) {
        Net::GetLocalNetworkInfo(m_local);
    }
    // Before the local check has passed the link's state is not judged, and a cabinet in the Relay
    // role never started it.
    if (m_eLocalState == CheckState::Passed && m_pLink && m_cabinet.GetRole() != Role::Relay) {
        boost::system::error_code error;
        const Net::Local::State state = m_pLink->get_status(error);
        if (state == Net::Local::State::Failed || state == Net::Local::State::Stopped) {
            m_eLocalState = CheckState::Failed;
            // A link that stopped without an error code of its own is reported as General.
            m_localError = error ? error : Error::DebugError::General;
        }
    }
    if (m_parts.relay) {
        Net::RelayPart::Status status;
        m_parts.relay->GetStatus(status);
        // When SetProxy reports a change, the downloader is stopped and started again, as it still
        // has the old proxy.
        if (m_pTransport->SetProxy(status.upstreamProxy)) {
            Printf(kLogInfo, " %s: use proxy(%s)\n", kLogName, status.upstreamProxy.c_str());
            if (m_parts.downloader) {
                m_parts.downloader->Stop();
            }
            StartDownloader();
        }
    }
}

void Network::Impl::Publish() {
    const bool isAuthenticated = m_authentication.GetState() == CheckState::Passed;
    const Arcauth::Grant& grant = m_authentication.GetGrant();
    const std::vector<std::uint32_t>& nameServers = m_local.nameServers;

    const std::lock_guard lock(m_mutex);
    m_shared.localError = m_localError;
    // Emptied as soon as authentication no longer stands. ExplainTimeout then answers
    // NotAuthenticated and Download refuses.
    m_shared.gameServer = isAuthenticated ? std::optional(grant.gameServer) : std::nullopt;
    SystemInfoRequestData& info = m_shared.info;
    // The local error goes first, ahead of any error from the authentication.
    info.error = m_localError ? m_localError : m_authentication.GetError();
    info.checksForUpdates = m_authentication.IsMakerServiceStarted();
    info.address = m_local.address;
    info.netmask = m_local.netmask;
    info.gateway = m_local.gateway;
    info.shopRouter = grant.shop.routerAddress;
    info.primaryNameServer = nameServers.empty() ? 0 : nameServers[0];
    // With a single name server the second address is 0; with none both are.
    info.secondaryNameServer = nameServers.size() < 2 ? 0 : nameServers[1];
}

void Network::Impl::PublishRegistration() {
    const std::string& serial = m_cabinet.serial;
    pb::RegisterSystemInfoRequest request;
    request.set_pcb_serial(serial);
    request.set_terminal_type(m_cabinet.RunsRelay() ? pb::T_TERMINAL : pb::T_DRIVE);
    request.set_rom_version(VersionInfo::GetInstance().GetVersion());
    request.set_region_code(m_cabinet.regionCode);
    request.set_time_zone_offset(m_cabinet.timeZoneOffset);
    // Without a passed authentication the shop's fields stay unset, and the request describes the
    // cabinet alone.
    if (m_authentication.GetState() == CheckState::Passed) {
        const Arcauth::Shop& shop = m_authentication.GetGrant().shop;
        request.set_place_id(shop.placeId);
        request.set_shop_name(shop.name);
        request.set_shop_nickname(shop.nickname);
        request.set_region_id(shop.regionId);
        request.set_region_name0(shop.regionNames[0]);
        request.set_region_name1(shop.regionNames[1]);
        request.set_region_name2(shop.regionNames[2]);
        request.set_region_name3(shop.regionNames[3]);
        request.set_country(shop.country);
    }

    const std::lock_guard lock(m_mutex);
    // FindRoute takes the sender and its role from this copy, so a change to m_cabinet does not
    // affect routes until this has run.
    m_shared.cabinet = m_cabinet;
    m_shared.info.request = std::move(request);
    // Takes the last 7 characters: a serial of 10 is cut from position 3. One of 4 is used whole,
    // since min keeps the subtraction from going below zero.
    m_shared.info.networkId =
        m_settings.networkIdPrefix + serial.substr(serial.size() - std::min(serial.size(), kNetworkIdDigits));
}

void Network::Impl::GetSystemInfo(SystemInfoRequestData& data) const {
    {
        const std::lock_guard lock(m_mutex);
        data = m_shared.info;
    }
    // The link is asked after the lock is released, because no part is called under m_mutex.
    // Without a running link the slots stay empty.
    if (const Net::Local* link = GetRunningLink()) {
        DescribeSlots(*link, data);
    }
}

Net::Route Network::Impl::FindRoute() {
    // Fetched before m_mutex is taken, for the same rule.
    const std::vector<Net::Local::Peer> peers = m_pLink ? m_pLink->GetPeers() : std::vector<Net::Local::Peer>();
    const auto terminal = std::ranges::find(peers, SystemInfoRequestData::kTerminalSlot, &Net::Local::Peer::pcbId);

    const std::lock_guard lock(m_mutex);
    // Keeps the last known address and serial, so a terminal that drops out of the peers for a
    // while is still asked.
    if (terminal != peers.end() && !terminal->pcbSerial.empty()) {
        m_shared.terminalAddress = terminal->address;
        m_shared.terminalSerial = terminal->pcbSerial;
    }
    const Arcauth::GameServer server = m_shared.gameServer.value_or(Arcauth::GameServer());
    Net::Route route;
    route.sender = m_shared.cabinet;
    route.log = route.sender.GetRole() == Role::Relay ? m_parts.log : nullptr;
    route.watch = m_parts.watch;
    route.isInShop = m_parts.relay != nullptr;
    if (!route.isInShop) {
        // Without a relay part the game server is asked directly. The URI is that of a default
        // GameServer until authentication has passed.
        route.baseUri = server.uri;
        route.timeoutSeconds = server.serverTimeout;
    } else if (const std::uint32_t relay = route.sender.RunsRelay() ? INADDR_LOOPBACK : m_shared.terminalAddress) {
        // A cabinet that runs the relay asks itself over loopback, the others ask the terminal.
        // Until the terminal is first heard its address is 0, this branch is skipped and baseUri
        // stays empty.
        route.baseUri = "https://" + Net::FormatAddress(relay) + ":" + std::to_string(Net::kRelayPort);
        // Any cabinet of the shop holds a certificate of its authority; only the terminal's names the terminal.
        route.serverName = route.sender.RunsRelay() ? route.sender.serial : m_shared.terminalSerial;
        // Allows for both of the relay's waits and the margin: 20 and 30 seconds give 60.
        route.timeoutSeconds = server.replyTimeout + server.serverTimeout + kRelayMarginSeconds;
    }
    return route;
}

boost::system::error_code Network::Impl::ExplainTimeout(bool isHostUnknown) const {
    using Server::Error::ServerError;
    const std::lock_guard lock(m_mutex);
    // The order goes from cause to symptom: a local error explains a missing authentication, and
    // that explains a missing answer.
    if (m_shared.localError) {
        return m_shared.localError;
    }
    if (!m_shared.gameServer) {
        return ServerError::NotAuthenticated;
    }
    return isHostUnknown ? ServerError::HostNotFound : ServerError::TimedOut;
}

void Network::Impl::Download(const std::string& url, const std::string& saveFile, DownloadCompletion completion) const {
    std::unique_lock lock(m_mutex);
    const boost::system::error_code error = m_shared.info.error;
    const bool isReady = m_shared.gameServer && !error;
    // Released before the downloader or the completion is called, as either may come back into
    // this class and lock again.
    lock.unlock();
    if (isReady && m_parts.downloader) {
        m_parts.downloader->Download(url, saveFile, std::move(completion));
    } else {
        // Runs the completion at once on the calling thread. With no error on record, as when not
        // authenticated yet, it gets General.
        completion(error ? error : Error::DebugError::General);
    }
}

Net::Local* Network::Impl::GetRunningLink() const {
    boost::system::error_code error;
    // The pointer stays owned by m_pLink, so callers must not delete it or keep it beyond this
    // object.
    return m_pLink && m_pLink->get_status(error) == Net::Local::State::Running ? m_pLink.get() : nullptr;
}

void Network::Impl::SetPcbId(int pcbId) {
    Printf(kLogInfo, " %s: %s(): pcb_id=%d\n", kLogName, "SetSelfPcbId", pcbId);
    // Stored even without a link, since StartParts passes the stored id to the link when it
    // starts.
    m_niPcbId = pcbId;
    if (m_pLink) {
        m_pLink->SetPcbId(pcbId);
    }
}

void Network::Impl::SetGroupId(int groupId) {
    Printf(kLogInfo, " %s: %s(): group_id=%d\n", kLogName, "SetSelfGroupId", groupId);
    m_niGroupId = groupId;
    if (m_pLink) {
        m_pLink->SetGroupId(groupId);
    }
}

}  // namespace Sys
