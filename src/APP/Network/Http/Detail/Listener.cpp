#include "APP/Network/Http/Detail/Listener.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include <unistd.h>
#include <boost/asio/post.hpp>

#include "APP/Network/Http/Detail/Shedding.h"
#include "APP/System/Log/Log.h"

namespace Sys::Http::Detail {
namespace {

constexpr std::chrono::seconds kReportInterval(1);
/// An address whose handshakes stalled for the grace goes behind a cabinet's for minutes after: a host has only so
/// many addresses to stall from.
constexpr double kHandshakeTimeHalfLife = 30;  // Seconds.
/// Below this an address's handshakes count as a cabinet's, which take milliseconds.
constexpr std::chrono::milliseconds kHandshakeTimeStep(10);
constexpr size_t kHandshakeTimesKept = 4096;  ///< Before those worn down to nothing are forgotten.
/// What the strangers' handshakes may take of the thread at once, after a quiet while: their share of this.
constexpr double kStrangersBudgetWindow = 0.2;  // Seconds.

std::shared_ptr<TlsContext> SetUpTls(RequestHandlerBase& handler) {
    auto context = MakeServerTlsContext();
    handler.SetupTls(*context);
    return context;
}

bool IsOpenStranger(const std::shared_ptr<ServerConnection>& connection) {
    return !connection->IsClosing() && !connection->IsKnown();
}

/// The whole second of the steady clock that `time` falls in: what connections are counted by.
long SecondOf(std::chrono::steady_clock::time_point time) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
}

constexpr size_t kArrivalsKept = 4096;  ///< Addresses; beyond, those not heard from in two seconds are dropped.

}  // namespace

Listener::Listener(boost::asio::io_context& ioService, const Tcp::endpoint& endpoint, size_t maxClients,
                   const ServerLimits& limits, std::shared_ptr<RequestHandlerBase> handler)
    : m_maxClients(maxClients),
      m_limits(limits),
      m_pHandler(std::move(handler)),
      m_pTlsContext(SetUpTls(*m_pHandler)),
      m_pMailbox(std::make_shared<Mailbox>(ioService)),
      m_acceptor(ioService, endpoint),
      m_handshakeTimer(ioService),
      m_budgetTimer(ioService),
      m_strangersBudget{.seconds = kStrangersBudgetWindow * limits.strangerHandshakeShare,
                        .at = std::chrono::steady_clock::now()} {}

void Listener::Accept() {
    if (m_pAcceptThread) {
        return;
    }
    ErrorCode error;
    m_acceptor.non_blocking(true, error);
    // Told on the accept thread, taken on this one.
    auto onArrival = [executor = m_acceptor.get_executor(), weak = weak_from_this()] {
        boost::asio::post(executor, [weak] {
            if (const auto self = weak.lock()) {
                self->TakeArrived();
            }
        });
    };
    m_pAcceptThread =
        std::make_unique<AcceptThread>(m_acceptor.native_handle(), m_limits.strangerConnections, std::move(onArrival));
}

void Listener::TakeArrived() {
    if (!m_acceptor.is_open() || !m_pAcceptThread) {
        return;
    }
    AcceptThread::Arrived arrived = m_pAcceptThread->TakeArrived();
    m_niShed += arrived.niShed;
    for (const AcceptThread::Newcomer& newcomer : arrived.newcomers) {
        Tcp::socket socket(m_acceptor.get_executor());
        ErrorCode error;
        socket.assign(m_acceptor.local_endpoint(error).protocol(), newcomer.descriptor, error);
        if (error) {
            ::close(newcomer.descriptor);
            continue;
        }
        Take(std::move(socket));
    }
    ReportShedding();
}

/// Nobody is known before the handshake, so a newcomer is let in at the cost of a stranger, unless its address holds
/// its share already: a cabinet's handshake takes milliseconds, and it is then beyond the strangers' reach.
void Listener::Take(Tcp::socket socket) {
    const std::optional<uint32_t> address = AddressOf(socket);
    const long second = SecondOf(std::chrono::steady_clock::now());
    const size_t arrivals = CountArrival(address, second);
    ShedLingeringStranger();
    // Done for every newcomer of a flood, so only what must be.
    if (static_cast<size_t>(std::ranges::count_if(m_connections, IsOpenStranger)) >= m_limits.strangerConnections) {
        std::vector<Stranger> strangers;
        std::vector<ServerConnection*> open;
        strangers.reserve(m_connections.size());
        open.reserve(m_connections.size());
        for (const auto& connection : m_connections) {
            if (IsOpenStranger(connection)) {
                strangers.push_back({.address = connection->GetClientAddress(),
                                     .isInHandshake = connection->IsInHandshake(),
                                     .isReadingRequest = connection->IsReadingRequest(),
                                     .arrivals = ArrivalsFrom(connection->GetClientAddress(), second)});
                open.push_back(connection.get());
            }
        }
        if (IsAtAddressShare(strangers, address, arrivals)) {
            ++m_niShed;
            ErrorCode ignored;
            socket.close(ignored);
            ReportShedding();
            return;
        }
        if (const std::optional<size_t> shed = ChooseStrangerToShed(strangers)) {
            ++m_niShed;
            open[*shed]->Close();
            ReportShedding();
        }
    }
    m_connections.push_back(std::make_shared<ServerConnection>(*this, std::move(socket)));
    m_connections.back()->Start();
}

size_t Listener::CountArrival(std::optional<uint32_t> address, long now) {
    if (m_arrivals.size() >= kArrivalsKept) {
        std::erase_if(m_arrivals, [now](const auto& entry) { return entry.second.second < now - 1; });
    }
    Arrivals& arrivals = m_arrivals[address.value_or(0)];
    if (arrivals.second != now) {
        arrivals.inSecondBefore = arrivals.second == now - 1 ? arrivals.inSecond : 0;
        arrivals.inSecond = 0;
        arrivals.second = now;
    }
    ++arrivals.inSecond;
    return arrivals.inSecond + arrivals.inSecondBefore;
}

size_t Listener::ArrivalsFrom(std::optional<uint32_t> address, long now) const {
    const auto found = m_arrivals.find(address.value_or(0));
    if (found == m_arrivals.end()) {
        return 0;
    }
    const Arrivals& arrivals = found->second;
    return arrivals.second == now       ? arrivals.inSecond + arrivals.inSecondBefore
           : arrivals.second == now - 1 ? arrivals.inSecond
                                        : 0;
}

/// One that has been answered and only waits for the stranger to close counts among the strangers' connections
/// too, and goes first: a stranger refused faster than it closes would otherwise hold descriptors without end, until
/// none is left for a cabinet's connection.
void Listener::ShedLingeringStranger() {
    const auto isLingering = [](const auto& connection) { return connection->IsClosing() && !connection->IsKnown(); };
    const auto oldest = std::ranges::find_if(m_connections, isLingering);
    if (oldest == m_connections.end() ||
        static_cast<size_t>(std::ranges::count_if(m_connections, IsOpenStranger) +
                            std::ranges::count_if(m_connections, isLingering)) < m_limits.strangerConnections) {
        return;
    }
    ++m_niShed;
    const std::shared_ptr<ServerConnection> lingering = *oldest;
    lingering->Close();
    ReportShedding();
}

void Listener::ReportShedding() {
    const auto now = std::chrono::steady_clock::now();
    if (m_niShed == 0 || now - m_lastReport < kReportInterval) {
        return;
    }
    Printf(kLogWarning, " %s: too many connections: %zu closed or turned away\n", kServerLogName, m_niShed);
    m_niShed = 0;
    m_lastReport = now;
}

/// An address that opens connections as a flood does is no cabinet's, whatever certificate it showed before: one that
/// a host has stolen would otherwise put every cabinet's handshake behind all of the host's, and spend the thread on
/// them beyond the strangers' share.
void Listener::AskForHandshake(const std::shared_ptr<ServerConnection>& connection) {
    const std::optional<uint32_t> address = connection->GetClientAddress();
    const auto now = std::chrono::steady_clock::now();
    const bool isCabinets = IsCabinetAddress(address, now) && ArrivalsFrom(address, SecondOf(now)) < kFloodArrivals;
    (isCabinets ? m_cabinetHandshakeLine : m_handshakeLine).push_back(connection);
    BeginWaitingHandshakes();
}

void Listener::EndTurn() {
    --m_niHandshakes;
    BeginWaitingHandshakes();
}

void Listener::ChargeHandshake(std::chrono::nanoseconds spent) {
    const auto now = std::chrono::steady_clock::now();
    m_strangersBudget = {.seconds = StrangersBudget(now) - std::chrono::duration<double>(spent).count(), .at = now};
}

void Listener::EndHandshake(const EndedHandshake& ended) {
    if (ended.heldTurn) {
        --m_niHandshakes;
    }
    const auto now = std::chrono::steady_clock::now();
    if (ended.showedCertificate) {
        ChargeHandshake(-ended.spent);  // A cabinet's costs the strangers nothing.
    }
    if (ended.took > std::chrono::steady_clock::duration{} || ended.showedCertificate) {
        if (m_handshakeTime.size() >= kHandshakeTimesKept) {
            std::erase_if(m_handshakeTime, [&](const auto& entry) {
                return RecentHandshakeTime(entry.first, now) < kHandshakeTimeStep &&
                       !IsCabinetAddress(entry.first, now);
            });
        }
        const double seconds =
            std::chrono::duration<double>(RecentHandshakeTime(ended.address, now) + ended.took).count();
        HandshakeTime& time = m_handshakeTime[ended.address.value_or(0)];
        time.seconds = seconds;
        time.at = now;
        if (ended.showedCertificate) {
            time.certificateShown = now;
            if (m_pAcceptThread) {
                m_pAcceptThread->NoteCertificateShown(ended.address);
            }
        }
    }
    BeginWaitingHandshakes();
}

std::chrono::milliseconds Listener::RecentHandshakeTime(std::optional<uint32_t> address,
                                                        std::chrono::steady_clock::time_point now) const {
    const auto time = m_handshakeTime.find(address.value_or(0));
    if (time == m_handshakeTime.end()) {
        return {};
    }
    const double since = std::chrono::duration<double>(now - time->second.at).count();
    const double seconds = time->second.seconds * std::exp2(-since / kHandshakeTimeHalfLife);
    return std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

bool Listener::IsCabinetAddress(std::optional<uint32_t> address, std::chrono::steady_clock::time_point now) const {
    const auto time = m_handshakeTime.find(address.value_or(0));
    return time != m_handshakeTime.end() && time->second.certificateShown &&
           now - *time->second.certificateShown < kCabinetAddressMemory &&
           RecentHandshakeTime(address, now) < kHandshakeTimeStep;
}

double Listener::StrangersBudget(std::chrono::steady_clock::time_point now) const {
    const double since = std::chrono::duration<double>(now - m_strangersBudget.at).count();
    const double share = m_limits.strangerHandshakeShare;
    return std::min(kStrangersBudgetWindow * share, m_strangersBudget.seconds + since * share);
}

void Listener::AwaitStrangersBudget(std::chrono::steady_clock::time_point now) {
    if (m_bAwaitingBudget || m_limits.strangerHandshakeShare <= 0) {
        return;
    }
    m_bAwaitingBudget = true;
    const double seconds = -StrangersBudget(now) / m_limits.strangerHandshakeShare;
    m_budgetTimer.expires_at(
        now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)) +
        std::chrono::milliseconds(1));
    m_budgetTimer.async_wait([self = shared_from_this()](ErrorCode error) {
        self->m_bAwaitingBudget = false;
        if (!error) {
            self->BeginWaitingHandshakes();
        }
    });
}

void Listener::BeginWaitingHandshakes() {
    // A handshake begun may end at once, and its end would begin the next from inside this loop, once for each one
    // in line whose peer has hung up.
    if (m_bBeginningHandshakes) {
        return;
    }
    m_bBeginningHandshakes = true;
    const auto now = std::chrono::steady_clock::now();
    const long second = SecondOf(now);
    while (m_niHandshakes < m_limits.handshakes) {
        std::shared_ptr<ServerConnection> connection;
        if (!m_cabinetHandshakeLine.empty()) {
            // A host with an address for each connection that it keeps in line would otherwise look like as many
            // cabinets.
            connection = m_cabinetHandshakeLine.front();
            m_cabinetHandshakeLine.pop_front();
        } else if (m_handshakeLine.empty()) {
            break;
        } else if (StrangersBudget(now) <= 0) {
            // Looked at again only then: a flood's line is long, and a connection of it closes at every turn.
            AwaitStrangersBudget(now);
            break;
        } else {
            connection = TakeNextStrangersHandshake(now, second);
        }
        ++m_niHandshakes;
        connection->BeginHandshake();
    }
    m_bBeginningHandshakes = false;
    MakeRoomForHandshake();
}

std::shared_ptr<ServerConnection> Listener::TakeNextStrangersHandshake(std::chrono::steady_clock::time_point now,
                                                                       long second) {
    // The first of those from the address whose handshakes held the least time lately: a host that keeps one stalled
    // first flight in line from each of many addresses opens no more from each than a cabinet. Of those, the one that
    // opens the fewest: a cabinet's opens a few a second, a flood's by the hundred, and a count of those in line would
    // hold back a cabinet with two requests at once.
    using Rank = std::pair<long, size_t>;
    const auto rankOf = [&](const ServerConnection& connection) {
        const std::optional<uint32_t> address = connection.GetClientAddress();
        return Rank(RecentHandshakeTime(address, now) / kHandshakeTimeStep, ArrivalsFrom(address, second));
    };
    auto next = m_handshakeLine.begin();
    Rank nextRank = rankOf(**next);
    for (auto other = std::next(next); other != m_handshakeLine.end(); ++other) {
        if (const Rank rank = rankOf(**other); rank < nextRank) {
            next = other;
            nextRank = rank;
        }
    }
    const std::shared_ptr<ServerConnection> connection = *next;
    m_handshakeLine.erase(next);
    return connection;
}

void Listener::MakeRoomForHandshake() {
    // Only a handshake that waits for a turn gains by one given up.
    if ((m_handshakeLine.empty() && m_cabinetHandshakeLine.empty()) || m_niHandshakes < m_limits.handshakes) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    std::vector<Stranger> overdue;
    std::vector<ServerConnection*> holders;
    std::optional<std::chrono::steady_clock::time_point> nextDue;
    for (const auto& connection : m_connections) {
        if (connection->IsClosing() || !connection->HoldsHandshake()) {
            continue;
        }
        const auto due = connection->GetHandshakeStart() + m_limits.handshakeGrace;
        if (due <= now) {
            overdue.push_back({.address = connection->GetClientAddress(), .isInHandshake = true});
            holders.push_back(connection.get());
        } else if (!nextDue || due < *nextDue) {
            nextDue = due;
        }
    }
    if (const std::optional<size_t> stalled = ChooseStrangerToShed(overdue)) {
        ++m_niShed;
        holders[*stalled]->Close();  // Whose end begins the next.
        ReportShedding();
    } else if (nextDue && m_handshakeTimer.expiry() != *nextDue) {
        m_handshakeTimer.expires_at(*nextDue);
        m_handshakeTimer.async_wait([self = shared_from_this()](ErrorCode error) {
            if (!error) {
                self->BeginWaitingHandshakes();
            }
        });
    }
}

bool Listener::TakeKnown(const ServerConnection& connection) {
    const auto isSamePeer = [&](const auto& other) {
        return !other->IsClosing() && other->GetPeer() == connection.GetPeer();
    };
    if (static_cast<size_t>(std::ranges::count_if(m_connections, isSamePeer)) <= m_limits.peerConnections) {
        return true;
    }
    const auto idle =
        std::ranges::find_if(m_connections, [&](const auto& other) { return isSamePeer(other) && other->IsIdle(); });
    if (idle == m_connections.end()) {
        ++m_niShed;
        ReportShedding();
        return false;
    }
    (*idle)->Close();
    return true;
}

void Listener::AskForPlace(const std::shared_ptr<ServerConnection>& connection) {
    if (m_niPlaces < m_maxClients) {
        Grant(connection);
        return;
    }
    const std::string& peer = connection->GetPeer();
    const bool othersHoldPlaces = m_places.size() > (m_places.contains(peer) ? 1 : 0);
    const size_t share = othersHoldPlaces ? FairShare(peer) : m_maxClients;
    ServerConnection* const overShare = PlacesOf(peer) < share ? FindOverShare(peer, share) : nullptr;
    connection->Wait();
    if (overShare) {
        m_waiting.push_front(connection);
        overShare->Close();  // Which comes back through OnClosed.
    } else {
        m_waiting.push_back(connection);
    }
}

void Listener::AdmitWaitingClients() {
    while (!m_waiting.empty() && m_niPlaces < m_maxClients) {
        // A peer without a place is served first; the first in line of the others.
        auto next = std::ranges::find_if(
            m_waiting, [this](const auto& connection) { return !m_places.contains(connection->GetPeer()); });
        if (next == m_waiting.end()) {
            next = std::ranges::min_element(m_waiting, {},
                                            [this](const auto& connection) { return PlacesOf(connection->GetPeer()); });
        }
        const std::shared_ptr<ServerConnection> connection = *next;
        m_waiting.erase(next);
        Grant(connection);
    }
}

void Listener::Grant(const std::shared_ptr<ServerConnection>& connection) {
    CountPlace(connection->GetPeer());
    connection->GrantPlace();
}

void Listener::CountPlace(const std::string& peer) {
    ++m_niPlaces;
    ++m_places[peer];
}

void Listener::ReleasePlace(const std::string& peer) {
    --m_niPlaces;
    if (const auto held = m_places.find(peer); held != m_places.end() && --held->second == 0) {
        m_places.erase(held);
    }
}

size_t Listener::PlacesOf(const std::string& peer) const {
    const auto held = m_places.find(peer);
    return held != m_places.end() ? held->second : 0;
}

/// The places divided evenly among the peers that hold or want one, rounded up.
size_t Listener::FairShare(const std::string& newcomer) const {
    std::vector<std::string> peers = {newcomer};
    for (const auto& [peer, held] : m_places) {
        peers.push_back(peer);
    }
    for (const auto& connection : m_waiting) {
        peers.push_back(connection->GetPeer());
    }
    // The iterator forms: clang's own ranges refuse std::ranges::unique on this library.
    std::sort(peers.begin(), peers.end());
    const size_t count = static_cast<size_t>(std::unique(peers.begin(), peers.end()) - peers.begin());
    return (m_maxClients + count - 1) / count;
}

ServerConnection* Listener::FindOverShare(const std::string& newcomer, size_t share) const {
    for (auto connection = m_connections.rbegin(); connection != m_connections.rend(); ++connection) {
        const std::string& peer = (*connection)->GetPeer();
        if ((*connection)->HoldsPlace() && ((*connection)->IsReadingRequest() || !(*connection)->IsKnown()) &&
            peer != newcomer && PlacesOf(peer) > share) {
            return connection->get();
        }
    }
    return nullptr;
}

void Listener::OnClosed(const std::shared_ptr<ServerConnection>& connection) {
    std::erase(m_connections, connection);
    std::erase(m_waiting, connection);
    std::erase(m_handshakeLine, connection);
    std::erase(m_cabinetHandshakeLine, connection);
    BeginWaitingHandshakes();
    AdmitWaitingClients();
}

void Listener::Close() {
    // Stopped first: it accepts on the acceptor's descriptor.
    m_pAcceptThread.reset();
    ErrorCode ignored;
    m_acceptor.close(ignored);
    m_handshakeTimer.cancel();
    m_budgetTimer.cancel();
    m_waiting.clear();
    m_handshakeLine.clear();
    m_cabinetHandshakeLine.clear();
    m_pMailbox->Close();
    for (const auto& connection : std::exchange(m_connections, {})) {
        connection->Close();
    }
}

}  // namespace Sys::Http::Detail
