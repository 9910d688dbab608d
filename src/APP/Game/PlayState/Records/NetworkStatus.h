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

    /// False in offline mode, and also after a request that could not reach the server; on a cabinet that runs the
    /// relay, until the server answers again.
    bool IsOnline() const;

    boost::system::error_code GetLastError() const;
    void SetLastError(const boost::system::error_code& error);

    /// On a cabinet that runs the relay, which carries all of the shop's requests: whether the game server failed the
    /// last request that the relay forwarded. Meanwhile what the relay answers from its own store is no answer of the
    /// server's: a success leaves the online flag as it was, and only a network error changes it.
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
