/*
 * Finds out whether the cabinet is to run online or offline, and writes the result into the
 * network status of GameInfo. It is a state machine: m_pState points to the method of the current
 * state, each Step runs one state, and a state waits by leaving the pointer as it is. A check
 * leads from Start through the self check to the terminal's heart beat on a drive cabinet, or to a
 * ping on the others. It ends in Decided, or in Failed with an error message. The
 * AttractMenuNetwork objects alive at one time share one impl, so a check goes on while modes
 * change, provided their objects overlap.
 */
#include "APP/Mode/Attract/Network/AttractMenuNetwork.h"

#include <mutex>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Network/Core/Network.h"
#include "APP/Network/Error/NetworkCategory.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

using namespace std::chrono_literals;

constexpr auto kCableCheckInterval = 1s;
constexpr auto kCheckInterval = 60s;
constexpr auto kPatience = 30s;  ///< With a silent terminal or a failing ping.
constexpr auto kPingRetryDelay = 5s;
constexpr auto kPingTimeOut = 60s;
// Indexes both the slots of the system info and the messages of the link.
constexpr size_t kTerminal = SystemInfoRequestData::kTerminalSlot;

/// Monotonic, since the start-up and NTP step the wall clock.
class Timer {
public:
    explicit Timer(const common::Clock& clock) : m_clock(clock) {}

    void Reset() { m_start = m_clock.Now(); }
    bool HasReached(common::Clock::Duration duration) const { return m_clock.Now() - m_start >= duration; }

private:
    // Held by reference, so the clock has to outlive the timer. It must also stay above m_start,
    // whose initial value is read from it.
    const common::Clock& m_clock;
    common::Clock::TimePoint m_start = m_clock.Now();
};

NetworkStatus& GetStatus() {
    return GameInfo::GetInstance().GetNetworkStatus();
}

bool IsKind(CabinetKind kind) {
    return GameInfo::GetInstance().GetPlaceInfo().kind == kind;
}

bool HasLocalNetworkFailed() {
    return GetStatus().GetStatus(NetworkStatus::kLocalNetwork) == ESystemState_NG;
}

}  // namespace

class AttractMenuNetwork::impl {
public:
    explicit impl(const common::Clock& clock) : m_checkTimer(clock), m_pingTimer(clock), m_cableTimer(clock) {
        Sys::Printf(Sys::kLogInfo, "[AtrNet]AttractMenuNetwork::impl::%s(): construct\n", __func__);
    }

    ~impl() { Sys::Printf(Sys::kLogInfo, "[AtrNet]AttractMenuNetwork::impl::%s(): destruct\n", __func__); }

    void Step() {
        // The timer is reset only when a check has really started; otherwise the next Step tries
        // again instead of waiting another second.
        if (m_cableTimer.HasReached(kCableCheckInterval) && Sys::Network::StartCableCheck()) {
            m_cableTimer.Reset();
        }
        (this->*m_pState)();
    }

    // Refuses while a check is under way, so that repeated calls cannot keep throwing it back to
    // its start. After a result it also leads out of Idle; the new check begins with the next
    // Step.
    bool Restart() {
        if (!m_bDecided) {
            return false;
        }
        m_bDecided = false;
        m_pState = &impl::Start;
        return true;
    }

private:
    using State = void (impl::*)();

    void Start() {
        // The offline setting counts as a result at once, without any check. Wait restarts after
        // 60 seconds, and the setting is then read again.
        if (Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0) {
            m_bDecided = true;
            m_checkTimer.Reset();
            m_pState = &impl::Wait;
            return;
        }
        if (!GetStatus().IsOnline()) {
            GetStatus().SetOfflineMode(true);
        }
        // The mode left by the last check chooses the path: an online cabinet goes straight to its
        // ping or terminal, an offline one first sees to its registration.
        m_pState = GetStatus().GetOfflineMode() ? &impl::BeforeCheckOffline : &impl::BeforeCheckOnline;
    }

    void BeforeCheckOnline() { m_pState = &impl::CheckOnline; }
    void BeforeCheckOffline() { m_pState = &impl::CheckOffline; }
    void CheckOnline() { AwaitSelfCheck(&impl::Ping); }
    void CheckOffline() { AwaitSelfCheck(&impl::SystemInfo); }
    void Ping() { BeginWait(&impl::WaitOnline); }

    void SystemInfo() {
        if (m_pService->IsSystemInfoRequested() == ESystemState_OK) {
            BeginWait(&impl::WaitOffline);
            return;
        }
        // A request that was never made or that failed is made now; one still running is just
        // awaited.
        if (m_pService->IsSystemInfoRequested() != ESystemState_Checking) {
            Register();
        }
        m_pState = &impl::SystemInfoWait;
    }

    void SystemInfoWait() {
        if (const ESystemState state = m_pService->IsSystemInfoRequested(); state != ESystemState_Checking) {
            m_pState = state == ESystemState_OK ? &impl::SetOnline : &impl::SetOffline;
        }
    }

    // Registers only if that was never requested; a registration that failed is left to the
    // offline path. The wait itself is the same for both.
    void WaitOnline() {
        if (m_pService->IsSystemInfoRequested() == ESystemState_None) {
            Register();
        }
        WaitOffline();
    }

    void WaitOffline() {
        if (IsKind(CabinetKind::Drive)) {
            FollowTerminal();
        } else {
            FollowPing();
        }
    }

    void SetOnline() {
        GetStatus().SetOfflineMode(false);
        m_pState = &impl::Decided;
    }

    void SetOffline() {
        GetStatus().SetOfflineMode(true);
        m_pState = &impl::Decided;
    }

    /// A registered drive cabinet only listens, so it can do that all the time.
    void Decided() {
        m_checkTimer.Reset();
        // A registered drive cabinet stays undecided and starts over, so Restart answers false to
        // it. With nothing to wait for, its online round takes seven steps: Start,
        // BeforeCheckOnline, CheckOnline, Ping, WaitOnline, SetOnline and Decided. The others rest
        // in Wait for 60 seconds.
        m_bDecided = !IsKind(CabinetKind::Drive) || m_pService->IsSystemInfoRequested() != ESystemState_OK;
        m_pState = m_bDecided ? &impl::Wait : &impl::Start;
    }

    void Wait() {
        // While a check is running the status may still change, so a failure counts only after it
        // has ended.
        if (!Sys::Network::IsChecking() && HasLocalNetworkFailed()) {
            Fail(m_pService->GetNetworkStatus().error);
        } else if (m_checkTimer.HasReached(kCheckInterval)) {
            Restart();
        }
    }

    void Failed() {
        GetStatus().SetOfflineMode(true);
        // Without this Restart would refuse, and nothing else leads out of Idle.
        m_bDecided = true;
        m_pState = &impl::Idle;
    }

    /// A failure stands, with its error window, until a mode restarts the checks.
    void Idle() {}

    bool IsTerminalPresent() const {
        const auto slots = m_pService->GetNetworkStatus().slots;
        // The size is tested first, because the list may be too short to hold the terminal's slot.
        return slots.size() > kTerminal && slots[kTerminal].state == SystemInfoRequestData::SlotState::Present;
    }

    // Stays in the calling state until the local network and the authentication are both OK. A
    // failed local network is an error and is shown; a failed authentication alone just takes the
    // cabinet offline.
    void AwaitSelfCheck(State whenPassed) {
        if (Sys::Network::IsChecking()) {
            return;
        }
        const ESystemState authentication = GetStatus().GetStatus(NetworkStatus::kAuthentication);
        if (HasLocalNetworkFailed()) {
            Fail(m_pService->GetNetworkStatus().error);
        } else if (authentication == ESystemState_NG) {
            m_pState = &impl::SetOffline;
        } else if (authentication == ESystemState_OK &&
                   GetStatus().GetStatus(NetworkStatus::kLocalNetwork) == ESystemState_OK) {
            m_pState = whenPassed;
        }
    }

    void BeginWait(State wait) {
        // The 30 seconds of patience count from here. Later pings reset only their own timer, so
        // retries do not extend them.
        m_checkTimer.Reset();
        if (!IsKind(CabinetKind::Drive)) {
            SendPing();
        }
        m_pState = wait;
    }

    // A terminal that is present decides at once by its heart beat: online if that reports the
    // server, offline if not or if no message has come. A terminal still absent after 30 seconds
    // is an error, not just a reason to go offline.
    void FollowTerminal() {
        if (IsTerminalPresent()) {
            const std::shared_ptr<NetManager> link = NetManager::GetInstance();
            const auto& messages = link->GetMessages();
            const bool isOnline = messages.size() > kTerminal && messages[kTerminal].heart_beat().server_comm();
            m_pState = isOnline ? &impl::SetOnline : &impl::SetOffline;
        } else if (m_checkTimer.HasReached(kPatience)) {
            Fail(Sys::Net::Error::NetworkError::Disconnected);
        }
    }

    // The order of the tests matters. If every ping fails quickly, new ones go out after 5, 10,
    // 15, 20 and 25 seconds; at 30 the test of patience comes before the retry, so the error is
    // logged and the cabinet goes offline. A ping without any answer is sent again after 60
    // seconds, and if that one fails, patience has already run out.
    void FollowPing() {
        const ESystemState ping = m_pService->GetPingState();
        if (m_pingTimer.HasReached(kPingTimeOut)) {
            SendPing();
        } else if (ping == ESystemState_OK) {
            m_pState = &impl::SetOnline;
        } else if (ping == ESystemState_NG && m_checkTimer.HasReached(kPatience)) {
            Sys::ErrorLog::Put(m_pService->GetPingError());
            m_pState = &impl::SetOffline;
        } else if (ping == ESystemState_NG && m_pingTimer.HasReached(kPingRetryDelay)) {
            SendPing();
        }
    }

    void SendPing() {
        m_pingTimer.Reset();
        m_pService->Ping();
    }

    void Register() {
        m_pService->RegisterSystemInfo();
        // The terminal needs the place list as well, so it is loaded along with each registration.
        if (IsKind(CabinetKind::Terminal)) {
            m_pService->LoadPlaceList();
        }
    }

    void Fail(const boost::system::error_code& error) {
        SetErrorMessage(error);
        Sys::ErrorLog::Put(error);
        // Failed runs with the next Step; it is there that the offline mode is set and the result
        // counts as decided.
        m_pState = &impl::Failed;
    }

    State m_pState = &impl::Start;
    std::shared_ptr<NetService> m_pService = NetService::GetInstance();
    bool m_bDecided = false;  ///< A check has reached its result, and the next has not begun.
    Timer m_checkTimer;
    Timer m_pingTimer;
    Timer m_cableTimer;
};

AttractMenuNetwork::AttractMenuNetwork(const common::Clock& clock) {
    // A weak pointer, so that the impl ends with its last user; an object made after that begins
    // with a new check.
    static std::weak_ptr<impl> shared;
    static std::mutex creation;
    m_pImpl = shared.lock();
    if (m_pImpl) {
        return;
    }
    const std::lock_guard lock(creation);
    m_pImpl = shared.lock();
    if (!m_pImpl) {
        // The impl keeps the clock of the object that creates it. That clock has to live as long
        // as the impl does, and the clocks of objects that join later are not used.
        m_pImpl = std::make_shared<impl>(clock);
        shared = m_pImpl;
    }
}

AttractMenuNetwork::~AttractMenuNetwork() = default;

void AttractMenuNetwork::Step() {
    m_pImpl->Step();
}

bool AttractMenuNetwork::Restart() {
    return m_pImpl->Restart();
}

}  // namespace Mode
