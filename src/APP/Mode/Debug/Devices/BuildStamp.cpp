#include "APP/Mode/Debug/Devices/BuildStamp.h"

#include <array>

#include "APP/System/Version/VersionInfo.h"

namespace Mode {

std::string FormatBuildStamp(std::time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%b %e %Y%H:%M:%S", &parts);
    return std::string(text.data(), length);
}

std::string GetBuildStamp() {
    return FormatBuildStamp(Sys::VersionInfo::GetInstance().GetBuildTime());
}

}  // namespace Mode
