// Results and ghost trails wait here while the game server is away, and then go out one at a time, oldest first.
#include <algorithm>

#include "APP/Network/Relay/Handler.h"
#include "APP/Network/Relay/LogName.h"

namespace Sys::Net {
namespace {

constexpr std::string_view kUploads[] = {"save_game_result", "save_multi_game_result", "register_ghost_trail"};
constexpr std::chrono::hours kStockExpiry{1};

/// A refusal counts: sending the same again would not change it.
bool IsDelivered(int32_t result) {
    return result > 0 && result < Http::kInternalServerError;
}

}  // namespace

bool RequestHandler::Append(const HandlerPtr& handler) {
    if (m_stock.size() >= kMaxStockEntries || m_stockBytes >= kMaxStockBytes) {
        Printf(kLogError, " %s: stock is full, uri=%s\n", kRelayLogName, handler->GetTarget().c_str());
        return false;
    }
    m_stock.push_back(handler);
    m_stockBytes += handler->GetBody().size();
    return true;
}

/// A result that was ranked while it waited stays ranked only when the server has taken it.
void RequestHandler::DropFront(bool isDelivered, int32_t result) {
    const Handler& front = *m_stock.front();
    SettleStandings(front, isDelivered && IsAccepted(result, front));
    m_stockBytes -= m_stock.front()->GetBody().size();
    m_stock.pop_front();
}

void RequestHandler::Stock(const HandlerPtr& handler) {
    const bool isUpload = std::ranges::any_of(kUploads, [&](std::string_view name) { return handler->IsPostOf(name); });
    if (!isUpload || !Append(handler)) {
        return;
    }
    Printf(kLogInfo, " %s: stock request(%d), uri=%s\n", kRelayLogName, static_cast<int>(m_stock.size()),
           handler->GetTarget().c_str());
    if (m_bRunning && m_stock.size() == 1) {
        ArmFlushTimer();
    }
}

void RequestHandler::ArmFlushTimer() {
    if (!m_bRunning) {
        Printf(kLogWarning, " %s: request handler stoped: timer canceled\n", kRelayLogName);
        return;
    }
    m_flushTimer.expires_after(m_settings.flushDelay);
    m_flushTimer.async_wait(
        [self = shared_from_this()](const boost::system::error_code& error) { self->OnFlushTimer(error); });
}

/// Cancelling the timer is the way to flush at once.
void RequestHandler::OnFlushTimer(const boost::system::error_code& error) {
    const std::scoped_lock lock(m_mutex);
    if (error) {
        Printf(kLogInfo, " %s: flush requests(%d)\n", kRelayLogName, static_cast<int>(m_stock.size()));
    }
    FlushNext();
}

void RequestHandler::FlushNext() {
    if (!m_bRunning || m_bFrontInFlight) {
        return;
    }
    while (!m_stock.empty() && m_stock.front()->Age(*m_settings.clock) >= kStockExpiry) {
        DropFront(false);
    }
    if (m_stock.empty()) {
        return;
    }
    m_niFailureStreak = std::max(m_niFailureStreak, 1);
    m_bFrontInFlight = true;
    const auto onResult = [self = shared_from_this()](int32_t result) { self->OnFlushed(result); };
    m_stock.front()->Send(m_clients->upload, onResult, m_gameServer.serverTimeout);
}

void RequestHandler::OnFlushed(int32_t result) {
    const std::scoped_lock lock(m_mutex);
    m_bFrontInFlight = false;
    if (!IsDelivered(result)) {
        ArmFlushTimer();
        return;
    }
    m_niFailureStreak = 0;
    DropFront(true, result);
    FlushNext();
}

}  // namespace Sys::Net
