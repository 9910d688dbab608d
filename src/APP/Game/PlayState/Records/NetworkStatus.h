// Whether the cabinet reaches its servers. Any thread.
#pragma once

#include <array>
#include <boost/system/error_code.hpp>
#include <mutex>

#include "APP/Game/PlayState/Records/CabinetRecords.h"

namespace Mode {

class NetworkStatus {
public:
    /// The stages of the network's self-check.
    enum Stage : unsigned { kLocalNetwork, kAuthentication, kMakerService, kStageCount };

    /// A stage that is none reads as ESystemState_None, and cannot be set.
    ESystemState GetStatus(unsigned stage) const;
    void SetStatus(unsigned stage, ESystemState state);

    /// The cabinet plays without the game server. It starts so, until its registration has succeeded.
    bool GetOfflineMode() const;
    void SetOfflineMode(bool offline);

    /// False in offline mode, and also after a request that could not reach the server.
    bool IsOnline() const;

    boost::system::error_code GetLastError() const;
    void SetLastError(const boost::system::error_code& error);

    /// On the terminal, whose relay carries all of the shop's requests: whether the game server failed the last one
    /// that the relay forwarded. While it is away, what the relay answers from its own store is no answer of the
    /// server's, and a request that succeeds leaves the online flag as it was.
    void SetServerAway(bool isAway);

private:
    mutable std::mutex m_mutex;
    std::array<ESystemState, kStageCount> m_stages{};
    bool m_bOfflineMode = true;
    bool m_bOnline = false;
    bool m_bServerAway = false;
    boost::system::error_code m_lastError;
};

}  // namespace Mode
