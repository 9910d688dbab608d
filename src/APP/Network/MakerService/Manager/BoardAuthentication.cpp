// The board's authentication with the maker's service: the board and shop settings, the cycle's result, the terminal's
// clock, the retries after a service that could not be reached, and the reply's texts for the network core.
#include <charconv>
#include <ctime>

#include "APP/Network/Error/VantuCategory.h"
#include "APP/Network/MakerService/Manager/ManagerImpl.h"
#include "APP/Network/MakerService/Manager/Settings.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"

namespace Sys::Vantu {
namespace {

using Error::VantuError;
using Sys::Error::DebugError;

constexpr std::size_t kKindIndex = 4;   ///< Of the serial: '5' selects the second region.
constexpr std::size_t kRoleIndex = 5;   ///< '0' a drive cabinet, '1' a terminal, '9' a relay.
constexpr std::size_t kPhaseIndex = 6;  ///< The phase's digits begin here.
constexpr std::size_t kPlaceCodeLength = 8;
constexpr int kLoudOffset = 10;  ///< Seconds from which a clock that is ahead is worth a warning.
constexpr std::int64_t kMicroseconds = 1000000;

/// What a cut to an unsigned 32-bit number of the serial's tail tells: the value, or why there is none.
struct Phase {
    std::uint32_t value = 0;
    const char* error = nullptr;
};

Phase ReadPhase(std::string_view text) {
    bool isNegative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        isNegative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        return {.error = "stoul"};
    }
    if (error == std::errc::result_out_of_range) {
        return {.error = "stoul: out of range"};
    }
    return {.value = isNegative ? 0U - value : value};
}

std::string ToDottedText(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
           std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

/// "YYYYMMDDhhmmss" in UTC, as seconds since 1970.
std::optional<std::int64_t> ReadServerTime(const std::string& text) {
    if (text.size() != 14 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const auto field = [&text](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    std::tm time{};
    time.tm_year = field(0, 4) - 1900;
    time.tm_mon = field(4, 2) - 1;
    time.tm_mday = field(6, 2);
    time.tm_hour = field(8, 2);
    time.tm_min = field(10, 2);
    time.tm_sec = field(12, 2);
    const std::tm asRead = time;
    const std::time_t seconds = timegm(&time);
    // A date that the calendar moves elsewhere, such as the 31st of April, is not one.
    if (time.tm_mon != asRead.tm_mon || time.tm_mday != asRead.tm_mday || time.tm_hour != asRead.tm_hour ||
        time.tm_min != asRead.tm_min || time.tm_sec != asRead.tm_sec) {
        return std::nullopt;
    }
    return seconds;
}

std::string FormatTime(std::int64_t microseconds) {
    const std::time_t seconds = microseconds / kMicroseconds;
    std::tm time{};
    gmtime_r(&seconds, &time);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%b-%d %H:%M:%S", &time);
    return text;
}

}  // namespace

bool Manager::Impl::SetBoardInfo(const BoardInfo& board) {
    BoardSettings settings{board.version,   board.gameCd,  board.serial,  board.countryCd,
                           board.boardType, board.boardId, board.hddInfo, board.mac};
    {
        const std::scoped_lock lock(m_stateLock);
        m_currentVersion = board.version;
        m_utcOffset = board.utcOffset;
        if (board.serial.size() <= kRoleIndex) {
            Printf(kLogWarning, " %s: serial_num: %s\n", kLogName, "basic_string::substr");
        } else {
            m_bSecondRegion = board.serial[kKindIndex] == '5';
            switch (board.serial[kRoleIndex]) {
            case '0':
                m_bTerminal = false;
                m_bRelay = false;
                break;
            case '1':
                m_bTerminal = true;
                m_bRelay = false;
                break;
            case '9':
                m_bTerminal = false;
                m_bRelay = true;
                break;
            default:
                break;
            }
            const Phase phase = ReadPhase(std::string_view(board.serial).substr(kPhaseIndex));
            if (phase.error) {
                Printf(kLogWarning, " %s: serial_num: %s\n", kLogName, phase.error);
            } else {
                m_phaseOffset = static_cast<int>(phase.value % kPhaseModulus);
                Printf(kLogInfo, " %s: auth_phase_offset=%d\n", kLogName, m_phaseOffset);
            }
        }
    }
    if (const int result = m_pLibrary->SetBoardInfo(settings); result < 0) {
        Printf(kLogError, " %s: VANTU_set_board_info(): failed: %d\n", kLogName, result);
        const std::scoped_lock lock(m_stateLock);
        SetErrorLocked(DebugError::General);
        return false;
    }
    const std::scoped_lock downloadLock(m_downloadLock);
    if (!m_bDownloadMainRunning) {
        if (const int result = m_pLibrary->DownloadMain(); result < 0) {
            Printf(kLogError, " %s: VANTU_download_main(): failed: %d\n", kLogName, result);
            const std::scoped_lock lock(m_stateLock);
            ReportLocked(DebugError::General);
            downloadState = kDownloadFailed;
            return false;
        }
        Printf(kLogInfo, " %s: VANTU_download_main(): start\n", kLogName);
        const std::scoped_lock lock(m_stateLock);
        m_bDownloadMainRunning = true;
    }
    return true;
}

bool Manager::Impl::SetAuthInfo(const AuthInfo& auth) {
    AuthSettings settings;
    {
        const std::scoped_lock lock(m_stateLock);
        if (auth.routerAddress == 0) {
            SetErrorLocked(VantuError::RouterNotFound);
            return false;
        }
        settings.frontHost = m_bSecondRegion ? m_dependencies.secondFrontHost : m_dependencies.frontHost;
        settings.frontPort = kFrontPorts[m_bSecondRegion ? 1 : 0];
        settings.timeOfDay = m_phaseOffset + kDayAnchor;
    }
    settings.frontPath = kFrontPath;
    settings.unusedPort = kUnusedFrontPort;
    settings.otherHost = m_dependencies.otherHost;
    settings.otherPorts[0] = kOtherPorts[0];
    settings.otherPorts[1] = kOtherPorts[1];
    settings.placeId = auth.placeCode.substr(0, kPlaceCodeLength);
    settings.storeRouterIp = ToDottedText(auth.routerAddress);
    settings.periodic = 1;
    settings.offlineGrace = 1;
    settings.gracePeriod = kGracePeriod;
    if (const int result = m_pLibrary->SetAuthInfo(settings); result < 0) {
        Printf(kLogError, " %s: VANTU_set_auth_info(): failed: %d\n", kLogName, result);
        const std::scoped_lock lock(m_stateLock);
        SetErrorLocked(DebugError::General);
        return false;
    }
    return true;
}

void Manager::Impl::boardMain() {
    int utcOffset = 0;
    bool isMarked = false;
    {
        const std::scoped_lock lock(m_stateLock);
        if (authState == kAuthRunning) {
            return;
        }
        authState = kAuthRunning;
        utcOffset = m_utcOffset;
        isMarked = m_bRebootPending;
    }
    m_pLibrary->SetClock(0, 0, -utcOffset);
    // An update that this run has marked stays for the next start; the check would take it for one left behind.
    if (!isMarked) {
        CheckUpdateDirectory();
    }
    const std::scoped_lock lock(m_stateLock);
    if (m_bRebootPending) {
        authState = kAuthFailed;
        return;
    }
    if (!m_bBoardMainRunning) {
        if (const int result = m_pLibrary->BoardMain(); result < 0) {
            Printf(kLogError, " %s: VANTU_board_main(): failed: %d\n", kLogName, result);
            SetErrorLocked(DebugError::General);
            authState = kAuthFailed;
        } else {
            m_bBoardMainRunning = true;
            m_nextTime = NowSeconds() + std::chrono::seconds(kRetrySeconds);
        }
    }
}

void Manager::Impl::requestAuth() {
    Printf(kLogInfo, " %s: %s(): retry...\n", kLogName, "requestAuth");
    if (const int result = m_pLibrary->BoardRequest(); result < 0) {
        Printf(kLogError, " %s: VANTU_board_request(): failed: %d\n", kLogName, result);
    }
    const std::scoped_lock lock(m_stateLock);
    m_bRetryScheduled = false;
}

void Manager::Impl::ScheduleRetryLocked(bool isDue) {
    if (!isDue) {
        return;
    }
    m_nextTime = NowSeconds() + std::chrono::seconds(kRetrySeconds);
    if (!m_bRetryScheduled) {
        m_bRetryScheduled = true;
        m_worker.Queue([this] { requestAuth(); });
    }
}

void Manager::Impl::PollAuthenticating() {
    if (m_pLibrary->DownloadGetState() == 1) {
        return;  // The engine is still starting.
    }
    Lock lock(m_stateLock);
    if (importState == kImportRunning || !m_bBoardMainRunning) {
        return;
    }
    AuthResult result;
    if (const int fetched = m_pLibrary->BoardGetAuthResult(result); fetched != 0) {
        if (fetched == -4) {
            authState = kAuthRunning;
            return;
        }
        Printf(kLogError, " %s: VANTU_board_get_auth_result(): failed: %d\n", kLogName, fetched);
        ReportLocked(DebugError::General);
        authState = kAuthFailed;
        m_state = kFinished;
        return;
    }
    m_authResult = result;
    switch (result.receivedCode) {
    case 0:
        Printf(kLogInfo, " %s: auth success\n", kLogName);
        if (m_bTerminal || m_bRelay) {
            ApplyTimeOffset(result);
        } else {
            m_state = kRunning;
            m_worker.Queue([this] { startDownload(); });
        }
        break;
    case -4:
        authState = kAuthRunning;
        break;
    case -2:
        if (authState != kAuthFailed) {
            Printf(kLogError, " %s: comm\n", kLogName);
            ReportLocked(VantuError::TimedOut);
            authState = kAuthFailed;
        }
        ScheduleRetryLocked(!m_nextTime || NowSeconds() >= *m_nextTime);
        break;
    case -1:
        Printf(kLogError, " %s: auth\n", kLogName);
        ReportLocked(VantuError::Refused);
        authState = kAuthFailed;
        m_state = kFinished;
        break;
    default:
        Printf(kLogError, " %s: VANTU_board_get_auth_result(): failed: %d\n", kLogName, 0);
        ReportLocked(DebugError::General);
        authState = kAuthFailed;
        m_state = kFinished;
        break;
    }
}

/// With the state lock held. Only terminals and relays take the service's time.
void Manager::Impl::ApplyTimeOffset(const AuthResult& result) {
    const std::optional<std::int64_t> serverTime = ReadServerTime(result.serverTimeUtc);
    if (!serverTime) {
        Printf(kLogError, " %s: %s: server_time_utc=%s\n", kLogName, "bad date and time", result.serverTimeUtc.c_str());
        ReportLocked(DebugError::General);
        m_state = kRunning;
        m_worker.Queue([this] { startDownload(); });
        return;
    }
    const std::int64_t authTime = result.receivedTime * kMicroseconds;
    m_timeOffset = authTime - *serverTime * kMicroseconds;
    Printf(kLogInfo, " %s:   auth_ptime=%s\n", kLogName, FormatTime(authTime).c_str());
    Printf(kLogInfo, " %s: server_ptime=%s\n", kLogName, FormatTime(*serverTime * kMicroseconds).c_str());
    const int seconds = static_cast<int>(m_timeOffset / kMicroseconds);
    if (m_timeOffset < 0) {
        Printf(kLogInfo, " %s: time offset: %d\n", kLogName, seconds);
        m_state = kClockToSet;
    } else if (m_timeOffset == 0) {
        Printf(kLogInfo, " %s: time offset: 0\n", kLogName);
        m_state = kRunning;
        m_worker.Queue([this] { startDownload(); });
    } else {
        Printf(seconds >= kLoudOffset ? kLogWarning : kLogInfo, " %s: time offset: +%d\n", kLogName, seconds);
        m_state = kClockToSet;
    }
}

void Manager::Impl::RefreshAuthentication() {
    if (!m_authResult) {
        return;
    }
    const bool isQuiet = downloadState == kDownloadFailed || updateState == kUpdateFailed;
    const auto reportOnce = [this, isQuiet](const boost::system::error_code& error, const char* format, int value) {
        if (!isQuiet && m_error != error) {
            Printf(kLogError, format, kLogName, value);
            ReportLocked(error);
        }
    };
    AuthResult result;
    const int fetched = m_pLibrary->BoardGetAuthResult(result);
    if (fetched == -4) {
        return;
    }
    if (fetched != 0) {
        reportOnce(DebugError::General, " %s: VANTU_board_get_auth_result(): failed: %d\n", fetched);
        authState = kAuthFailed;
        return;
    }
    *m_authResult = result;
    switch (result.receivedCode) {
    case 0:
        if (!isQuiet) {
            if (authState == kAuthFailed) {
                Printf(kLogInfo, " %s: auth success\n", kLogName);
            }
            m_error.assign(0, boost::system::system_category());
        }
        if (authState != kAuthRunning) {
            authState = kAuthPassed;
        }
        break;
    case -4:
        break;
    case -2:
        reportOnce(VantuError::TimedOut, " %s: comm\n", 0);
        ScheduleRetryLocked(authState != kAuthFailed || !m_nextTime || NowSeconds() >= *m_nextTime);
        authState = kAuthFailed;
        break;
    case -1:
        reportOnce(VantuError::Refused, " %s: auth\n", 0);
        authState = kAuthFailed;
        break;
    default:
        reportOnce(DebugError::General, " %s: VANTU_board_get_auth_result(): failed: %d\n", 0);
        authState = kAuthFailed;
        break;
    }
}

void Manager::Impl::StopBoardMain() {
    const std::scoped_lock lock(m_stateLock);
    if (m_bBoardMainRunning) {
        if (const int result = m_pLibrary->BoardExit(); result < 0) {
            Printf(kLogError, " %s: VANTU_board_exit(): failed: %d\n", kLogName, result);
        }
        authState = kAuthIdle;
        m_bBoardMainRunning = false;
    }
}

int Manager::Impl::GetIdent(Ident& ident) {
    const std::scoped_lock lock(m_stateLock);
    if (!m_authResult) {
        return kIdentNone;
    }
    switch (m_authResult->receivedCode) {
    case 0:
        static_cast<Vantu::Ident&>(ident) = m_authResult->reply;
        ident.error.assign(0, boost::system::system_category());
        return kIdentReady;
    case -4:
        return kIdentPending;
    case -2:
        ident.error = VantuError::TimedOut;
        return kIdentFailed;
    case -1:
        ident.error = VantuError::Refused;
        return kIdentFailed;
    default:
        ident.error = DebugError::General;
        return kIdentFailed;
    }
}

}  // namespace Sys::Vantu
