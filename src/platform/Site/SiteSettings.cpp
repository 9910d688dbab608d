#include "platform/Site/SiteSettings.h"

#include <charconv>
#include <fstream>

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = text.find_first_not_of(kBlanks);
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

}  // namespace

std::string SiteSetting(std::string_view key, std::string_view fallback) {
    std::string value(fallback);
    std::ifstream file(kSiteSettingsFile);
    for (std::string buffer; std::getline(file, buffer);) {
        const std::string_view line = buffer;
        const size_t equals = line.find('=');
        if (equals != line.npos && Trim(line.substr(0, equals)) == key) {
            value = Trim(line.substr(equals + 1));
        }
    }
    return value;
}

int64_t SiteNumber(std::string_view key, int64_t fallback) {
    const std::string text = SiteSetting(key);
    const char* const end = text.data() + text.size();
    int64_t number = 0;
    const auto parsed = std::from_chars(text.data(), end, number);
    return parsed.ec == std::errc() && parsed.ptr == end ? number : fallback;
}

}  // namespace platform
