// Any bytes as the site settings file, read as the start-up reads it: texts, numbers and addresses.
#include <fstream>

#include "APP/Network/Form/Decimal.h"
#include "fuzz/Support/Seeds.h"
#include "platform/Site/SiteSettings.h"

namespace {

// The last two keys are odd on purpose: the sign that starts a comment line, and an empty name
// such as a line beginning with an equals sign would have.
constexpr const char* kTexts[] = {"board.serial", "arcauth.server", "relay.key_pass_phrase", "#", ""};
constexpr const char* kNumbers[] = {"arcauth.timeout", "test_mode.camera_presses"};
constexpr const char* kAddresses[] = {"network.gateway", "network.wifi_address"};

common::Bytes Seed(std::string_view text) {
    const common::ByteSpan bytes = common::AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The seeds mix line endings, leading blanks, a value with a second equals sign, the lowest
    // signed 64-bit number and an address of only three parts.
    fuzz::WriteSeeds(
        *argc, *argv,
        {Seed("# Written anew for every run.\nboard.serial = 280810000001\narcauth.server = "
              "https://192.168.10.1:8443\narcauth.timeout = 20\r\nnetwork.gateway = 192.168.10.1\n"),
         Seed(" board.serial=1=2 \n\tarcauth.timeout = -9223372036854775808\nnetwork.wifi_address = 1.2.3\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input replaces the file, and the stream closes with the statement, before the first
    // setting is read.
    std::ofstream(platform::kSiteSettingsFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    size_t seen = 0;
    for (const char* key : kTexts) {
        seen += platform::SiteSetting(key, "none").size();
    }
    for (const char* key : kNumbers) {
        // Only the lowest bit is added, so a huge or negative number cannot overflow the sum: -3
        // adds 1.
        seen += static_cast<size_t>(platform::SiteNumber(key, 0) & 1);
    }
    for (const char* key : kAddresses) {
        // Text that does not parse as an address counts as 0.
        seen += Sys::Net::ParseAddress(platform::SiteSetting(key)).value_or(0) & 1;
    }
    // The volatile store uses the sum, so the compiler cannot drop the work behind it. No value is
    // checked; only a crash or a sanitizer report fails an input.
    [[maybe_unused]] const volatile size_t sink = seen;
    return 0;
}
