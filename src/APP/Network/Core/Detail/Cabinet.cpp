/*
 * Reads the cabinet's role and country out of single characters of its serial, and gathers the
 * network settings from the site's configuration, with fallbacks for some of them.
 */
#include "APP/Network/Core/Detail/Cabinet.h"

#include <filesystem>

#include "APP/Network/Form/Decimal.h"
#include "platform/Site/SiteSettings.h"

namespace Sys::Net {
namespace {

// Both positions count from 0. In a serial such as "ABCD19" the market is '1', giving "JPN", and
// the role is '9', giving Relay.
constexpr size_t kMarketDigit = 4;
constexpr size_t kRoleDigit = 5;
constexpr int kDefaultAuthenticationTimeout = 20;

char DigitOf(const std::string& serial, size_t index) {
    // A serial that is too short gives a NUL, which matches no case: the cabinet then counts as a
    // Drive and has an empty country.
    return index < serial.size() ? serial[index] : '\0';
}

}  // namespace

Cabinet::Role Cabinet::GetRole() const {
    switch (DigitOf(serial, kRoleDigit)) {
    case '1':
        return Role::Terminal;
    case '9':
        return Role::Relay;
    default:
        return Role::Drive;
    }
}

std::string Cabinet::GetCountry() const {
    switch (DigitOf(serial, kMarketDigit)) {
    case '0':
    case '1':
        return "JPN";
    case '2':
        return "ASW";
    case '5':
        return "CHN";
    case '8':
        return "IDN";
    default:
        return {};
    }
}

NetworkSettings NetworkSettings::Load() {
    using platform::SiteSetting;
    // Taken from the working directory at the time of the call. The result is absolute, so a later
    // change of directory does not move the certificate paths.
    const std::filesystem::path data = std::filesystem::current_path() / "data/Network";
    // The initializers must stay in the order in which the struct declares its members, as C++
    // demands. An address that cannot be parsed becomes 0, just like one that is not set.
    return {
        .caFile = data / "certs/k529-ca-cert.pem",
        .shopIdentity = {.certificateFile = data / "certs/cabinet-cert.pem",
                         .keyFile = data / "private/cabinet-key.pem",
                         .passPhrase = {}},
        .authenticationServer = SiteSetting("arcauth.server"),
        .authenticationTimeout =
            static_cast<int>(platform::SiteNumber("arcauth.timeout", kDefaultAuthenticationTimeout)),
        .gateway = ParseAddress(SiteSetting("network.gateway")).value_or(0),
        .wiFiAddress = ParseAddress(SiteSetting("network.wifi_address")).value_or(0),
        .onlineCheckHost = SiteSetting("network.online_check_host"),
        .terminalNtpFile = SiteSetting("network.ntp_terminal", "/etc/ntp-terminal.conf"),
        .driveNtpFile = SiteSetting("network.ntp_drive", "/etc/ntp-drive.conf"),
        .networkIdPrefix = SiteSetting("network.id_prefix", "KTRN"),
        .versionText = SiteSetting("network.version_text", "1.00"),
        .boardId = SiteSetting("network.board_id", "0"),
    };
}

}  // namespace Sys::Net
