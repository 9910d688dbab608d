/*
 * Asks the authentication server for a grant at power-on and, where a maker's service is present,
 * lets that service supply the game server if the grant names none. Start sends the request, and
 * the answer comes back through a promise and a future that Poll tests without waiting, so the
 * state changes only on the thread that calls Start, Poll and Stop. A run is Running until Accept
 * makes it Passed or Fail makes it Failed. Both Start and Fail go through Stop, which resets
 * everything.
 */
#include "APP/Network/Core/Detail/Authentication.h"

#include "APP/Network/Error/ArcauthCategory.h"
#include "APP/Network/Http/Reply.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Sys::Arcauth {
namespace {

using Error::ArcauthError;
using Net::CheckState;

constexpr char kLogName[] = "arcauth";
constexpr size_t kGameCodeLength = 3;

/// The text without final slashes, if a path can follow it and the result is reached over TLS.
std::optional<std::string> AsHttpsBase(std::string text) try {
    text.erase(text.find_last_not_of('/') + 1);
    const URI uri(text);
    // A path appended after a '?' or '#' would end up in the query or the fragment and never reach
    // the server as a path. An '@' would mark user information, which a base must not carry
    // either.
    const bool isBase = uri.GetHost() && text.find_first_of("?#@") == std::string::npos;
    return uri.GetScheme() == "https" && isBase ? std::optional(text) : std::nullopt;
} catch (const std::invalid_argument&) {
    return std::nullopt;
}

ArcauthError ErrorOf(int result) {
    switch (result) {
    case Http::kNotRequested:
        return ArcauthError::NotConfigured;
    case Http::kForbidden:
        return ArcauthError::Refused;
    case Http::kTimedOut:
        return ArcauthError::TimedOut;
    case Http::kHostNotFound:
        return ArcauthError::HostNotFound;
    case Http::kConnectionFailed:
        return ArcauthError::NoConnection;
    case Http::kHandshakeFailed:
        return ArcauthError::Certificate;
    // This also takes kOk, which gets here when the request succeeded but its body held no
    // readable grant.
    default:
        return ArcauthError::BadReply;
    }
}

}  // namespace

void Authentication::Start(const Net::Cabinet& cabinet, const Net::LocalNetworkInfo& local) {
    // A repeated start must drop the earlier future, grant and error first, or an old answer could
    // be taken for the new one.
    Stop();
    const VersionInfo& version = VersionInfo::GetInstance();
    const PowerOn powerOn{std::string(version.GetGameId(), kGameCodeLength), version.GetPackedVersion(), cabinet.serial,
                          local.address};
    // Done before the request goes out, so the service knows its board by the time OnAnswer starts
    // it.
    DescribeBoard(cabinet, local, powerOn);

    const std::optional<std::string> server = AsHttpsBase(m_settings.authenticationServer);
    if (!server) {
        Fail(ArcauthError::NotConfigured);
        return;
    }
    // A std::promise can't be copied, but a shared pointer to it can, along with the callback. It
    // also keeps the promise alive after Stop has dropped the future: a late answer is then stored
    // where nobody reads it, and the callback never touches this object.
    const auto promise = std::make_shared<std::promise<Net::Transport::Answer>>();
    m_answer = promise->get_future();
    m_eState = CheckState::Running;
    const Net::Transport::Request request{
        .method = "POST",
        .url = *server + std::string(kPowerOnPath),
        .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", cabinet.GetUserAgent()}},
        .body = EncodePowerOn(powerOn),
        .timeoutSeconds = m_settings.authenticationTimeout,
    };
    m_transport.Send(request, [promise](const Net::Transport::Answer& answer) { promise->set_value(answer); });
}

void Authentication::DescribeBoard(const Net::Cabinet& cabinet, const Net::LocalNetworkInfo& local,
                                   const PowerOn& powerOn) {
    if (m_pMakerService) {
        m_pMakerService->SetBoardInfo({.version = powerOn.version,
                                       .gameCd = powerOn.gameId,
                                       .serial = cabinet.serial,
                                       .countryCd = cabinet.GetCountry(),
                                       .boardId = m_settings.boardId,
                                       .mac = local.macAddress,
                                       .utcOffset = cabinet.timeZoneOffset});
    }
}

void Authentication::Stop() {
    if (m_pMakerService) {
        m_pMakerService->Stop();
    }
    m_bMakerServiceStarted = false;
    // Dropping a future that came from a promise does not block, unlike one from std::async, so
    // stopping in mid-request costs no wait.
    m_answer = {};
    m_eState = CheckState::None;
    m_error.clear();
    m_grant = {};
}

void Authentication::Poll() {
    // get() leaves the future invalid, so each answer is handled once. valid() has to be tested
    // first, because waiting on an invalid future is undefined.
    if (m_answer.valid() && m_answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        OnAnswer(m_answer.get());
    }
    // Tested after the answer is handled, so a service started by it is polled in the same frame.
    // The state is still Running here only if the grant named no game server.
    if (m_bMakerServiceStarted) {
        m_pMakerService->Poll();
        if (m_eState == CheckState::Running) {
            AskMakerService();
        }
    }
}

CheckState Authentication::GetMakerServiceState() const {
    return m_bMakerServiceStarted ? m_pMakerService->GetAuthState() : CheckState::None;
}

void Authentication::OnAnswer(const Net::Transport::Answer& answer) {
    const std::optional<Grant> grant = answer.result == Http::kOk ? DecodeGrant(answer.body) : std::nullopt;
    if (!grant) {
        Fail(ErrorOf(answer.result));
        return;
    }
    m_grant = *grant;
    if (m_pMakerService) {
        // The place and router must be set before Start, which begins the service's work with
        // them.
        m_pMakerService->SetAuthInfo({m_grant.shop.placeId, m_grant.shop.routerAddress});
        m_pMakerService->Start();
        m_bMakerServiceStarted = true;
    }
    // With a URI in the grant the result is final at once, though the service keeps being polled.
    // With none, the state stays Running and AskMakerService decides later. With neither URI nor
    // service, Accept finds an empty URI and fails with BadGameServer.
    if (!m_grant.gameServer.uri.empty() || !m_pMakerService) {
        Accept();
    }
}

void Authentication::AskMakerService() {
    if (const std::optional<Grant> ident = m_pMakerService->GetIdent()) {
        // The service's grant replaces the whole first one, so the router address from the
        // authentication server is saved and put back.
        const std::uint32_t routerAddress = m_grant.shop.routerAddress;
        m_grant = *ident;
        m_grant.shop.routerAddress = routerAddress;
        // While there is neither an identity nor a failure, nothing changes, and Poll asks again
        // in the next frame.
        Accept();
    } else if (m_pMakerService->GetAuthState() == CheckState::Failed) {
        Fail(ArcauthError::BadGameServer);
    }
}

void Authentication::Accept() {
    const std::optional<std::string> uri = AsHttpsBase(m_grant.gameServer.uri);
    if (!uri) {
        Fail(ArcauthError::BadGameServer);
        return;
    }
    // The trimmed form is stored, so paths that begin with a slash can be appended directly.
    m_grant.gameServer.uri = *uri;
    m_eState = CheckState::Passed;
}

void Authentication::Fail(const boost::system::error_code& error) {
    Printf(kLogError, " %s: failed: %s(%d)\n", kLogName, error.message().c_str(), error.value());
    // Stop clears the state and the error, so both are set after it. For the same reason `error`
    // must not refer to m_error. The grant is emptied and the maker's service stopped too.
    Stop();
    m_eState = CheckState::Failed;
    m_error = error;
}

}  // namespace Sys::Arcauth
