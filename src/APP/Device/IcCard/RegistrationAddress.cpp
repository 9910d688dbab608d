/*
 * Puts the registration address together, escaping the access code byte by byte and taking the
 * host as it is.
 */
#include "APP/Device/IcCard/RegistrationAddress.h"

#include <cctype>
#include <cstdio>

namespace Sys::Device {

std::string MakeRegistrationAddress(std::string_view host, std::string_view accessCode, int id) {
    char number[8];
    // Pads but does not cut to three digits: 6 gives 006, and 1234 stays 1234.
    std::snprintf(number, sizeof number, "%03d", id);
    std::string code;
    for (const char character : accessCode) {
        // isalnum is undefined for negative values, which a plain char may hold. A space becomes
        // %20.
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) != 0 || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            code += character;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            code += escaped;
        }
    }
    return "https://" + std::string(host) + "/regq.html?id=" + number + "&ac=" + code;
}

}  // namespace Sys::Device
