// What differs from site to site: the board serial, host names, keys, addresses. See docs/site-settings.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// In the working directory.
inline constexpr char kSiteSettingsFile[] = "site.conf";

/// The value of `key`, or `fallback` when the file or the key is missing. Reads the file: ask once, at start-up.
std::string SiteSetting(std::string_view key, std::string_view fallback = {});

/// The same for a decimal number; a value that is none gives `fallback` too.
int64_t SiteNumber(std::string_view key, int64_t fallback);

}  // namespace platform
