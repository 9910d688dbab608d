// The authentication with the arcade network, and the maker's service that follows it.
#pragma once

#include <future>

#include "APP/Network/Core/Detail/Cabinet.h"
#include "APP/Network/Core/Detail/Transport.h"
#include "APP/Network/Core/Parts.h"
#include "APP/Network/Link/LocalNetworkInfo.h"

namespace Sys::Arcauth {

/// Main thread only.
class Authentication {
public:
    /// `makerService` may be null.
    Authentication(Net::Transport& transport, const Net::NetworkSettings& settings, Net::MakerServicePart* makerService)
        : m_transport(transport), m_settings(settings), m_pMakerService(makerService) {}

    void Start(const Net::Cabinet& cabinet, const Net::LocalNetworkInfo& local);

    /// Forgets the result, and any answer still to come.
    void Stop();

    /// Once a frame.
    void Poll();

    Net::CheckState GetState() const { return m_eState; }
    Net::CheckState GetMakerServiceState() const;
    bool IsMakerServiceStarted() const { return m_bMakerServiceStarted; }
    const boost::system::error_code& GetError() const { return m_error; }
    const Grant& GetGrant() const { return m_grant; }  ///< Once passed, its URI is https and has no final slash.

private:
    void DescribeBoard(const Net::Cabinet& cabinet, const Net::LocalNetworkInfo& local, const PowerOn& powerOn);
    void OnAnswer(const Net::Transport::Answer& answer);
    void AskMakerService();
    void Accept();
    void Fail(const boost::system::error_code& error);

    Net::Transport& m_transport;
    const Net::NetworkSettings& m_settings;
    Net::MakerServicePart* m_pMakerService;
    std::future<Net::Transport::Answer> m_answer;
    Net::CheckState m_eState = Net::CheckState::None;
    bool m_bMakerServiceStarted = false;
    boost::system::error_code m_error;
    Grant m_grant;
};

}  // namespace Sys::Arcauth
