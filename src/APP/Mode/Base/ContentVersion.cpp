/*
 * Picks the content number for the menus from the system's content level, and falls back to 1 for
 * a level it cannot use.
 */
#include "APP/Mode/Base/ContentVersion.h"

#include <algorithm>

#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

constexpr int kLatestVersion = 5;
constexpr int kLatestCappedVersion = 3;
constexpr int kVersionOfUnknownLevel = 1;

}  // namespace

int GetContentVersion() {
    const int level = Sys::VersionInfo::GetInstance().GetContentLevel();
    return level >= 0 && level <= kLatestVersion ? level : kVersionOfUnknownLevel;
}

// Above the limit this one caps, where GetContentVersion falls back.
int GetContentVersionCapped() {
    const int level = Sys::VersionInfo::GetInstance().GetContentLevelCapped();
    return level >= 0 ? std::min(level, kLatestCappedVersion) : kVersionOfUnknownLevel;
}

}  // namespace Mode
