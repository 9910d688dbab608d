/*
 * Keeps the cabinet's view of its network: the self-check stages, offline mode, the last error and
 * an online flag derived from the latter two. Every accessor takes the same mutex and copies
 * values in or out, so no reference to guarded state escapes.
 */
#include "APP/Game/PlayState/Records/NetworkStatus.h"

#include <string_view>

namespace Mode {
namespace {

// The E-numbers of the network, the arcade network, the server, the maker's service and the protocol.
constexpr int kFirstNetworkError = 500;
constexpr int kLastNetworkError = 559;

/// A failure of unknown cause, which says nothing about the line.
bool IsUnspecificError(const boost::system::error_code& error) {
    return error.value() == 1 && std::string_view(error.category().name()) == "Debug";
}

}  // namespace

ESystemState NetworkStatus::GetStatus(unsigned stage) const {
    const std::lock_guard lock(m_mutex);
    // The parameter is unsigned, so a negative number arrives as a huge one and fails this test as
    // well.
    return stage < kStageCount ? m_stages[stage] : ESystemState_None;
}

void NetworkStatus::SetStatus(unsigned stage, ESystemState state) {
    const std::lock_guard lock(m_mutex);
    if (stage < kStageCount) {
        m_stages[stage] = state;
    }
}

bool NetworkStatus::GetOfflineMode() const {
    const std::lock_guard lock(m_mutex);
    return m_bOfflineMode;
}

void NetworkStatus::SetOfflineMode(bool offline) {
    const std::lock_guard lock(m_mutex);
    m_bOfflineMode = offline;
    m_bOnline = !offline;
}

bool NetworkStatus::IsOnline() const {
    const std::lock_guard lock(m_mutex);
    return m_bOnline;
}

boost::system::error_code NetworkStatus::GetLastError() const {
    const std::lock_guard lock(m_mutex);
    return m_lastError;
}

void NetworkStatus::SetLastError(const boost::system::error_code& error) {
    const std::lock_guard lock(m_mutex);
    m_lastError = error;
    // The error is still stored for GetLastError, but the online flag keeps its value.
    if (IsUnspecificError(error)) {
        return;
    }
    const bool isNetworkError = error.value() >= kFirstNetworkError && error.value() <= kLastNetworkError;
    // Any code outside 500 to 559, success (0) included, counts as the server reached. While the
    // server is away only the other direction is let through: 500 still clears the flag, 0 does
    // not set it.
    if (isNetworkError || !m_bServerAway) {
        m_bOnline = !isNetworkError;
    }
}

void NetworkStatus::SetServerAway(bool isAway) {
    const std::lock_guard lock(m_mutex);
    m_bServerAway = isAway;
}

}  // namespace Mode
