/*
 * Tells whether the shop is about to close or has just closed, by laying the closing times of
 * yesterday, today and tomorrow on one scale of minutes from today's midnight.
 */
#include "APP/Game/PlayState/Records/CabinetRecords.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/Time/DateTime.h"

namespace Mode {
namespace {

constexpr int kMinutesPerSlot = 15;
constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 24 * kMinutesPerHour;
constexpr int kDaysPerWeek = 7;
constexpr int kMinutesBeforeClosing = 15;
constexpr int kMinutesAfterClosing = 30;

}  // namespace

bool CloseTimeSetting::IsInClosingWindow(const Sys::Utility::DateTime& localTime) const {
    using namespace Sys::Setting;
    if (closeType != kCloseByWeekday && closeType != kCloseEveryDay) {
        return false;
    }
    const int now = localTime.GetHour() * kMinutesPerHour + localTime.GetMinute();
    for (const int day : {-1, 0, 1}) {
        // Adding a week keeps the remainder from going negative: the day before Sunday is (0 - 1 +
        // 7) % 7 = 6.
        const int dayOfWeek = (localTime.GetWeekday() + day + kDaysPerWeek) % kDaysPerWeek;
        const uint32_t slot = closeType == kCloseEveryDay ? everyDay : weekday[dayOfWeek];
        if (slot >= kNoClosingSlot) {
            continue;
        }
        // Tomorrow's slot 0 lies at minute 1440, so its window opens today at 1425, which is
        // 23:45.
        const int closing = day * kMinutesPerDay + static_cast<int>(slot) * kMinutesPerSlot;
        // The start is included, the end is not.
        if (now >= closing - kMinutesBeforeClosing && now < closing + kMinutesAfterClosing) {
            return true;
        }
    }
    return false;
}

bool CloseTimeSetting::IsInClosingWindow() const {
    return IsInClosingWindow(GameInfo::GetInstance().GetLocalTime());
}

}  // namespace Mode
