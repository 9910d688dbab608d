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

private:
    mutable std::mutex m_mutex;
    std::array<ESystemState, kStageCount> m_stages{};
    bool m_bOfflineMode = true;
    bool m_bOnline = false;
    boost::system::error_code m_lastError;
};

}  // namespace Mode
