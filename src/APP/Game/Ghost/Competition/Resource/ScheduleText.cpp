/*
 * Turns one or two points in time into a line of a competition's timetable, worded by a message
 * from the database. FormatSchedule looks the message up by the whole kind, digit flag included,
 * and has WriteFields turn each time into strings. It then hands over just the fields that the
 * layout named by the rest of the kind takes, in the order year to minute.
 */
#include "APP/Game/Ghost/Competition/Resource/ScheduleText.h"

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Time/DateTime.h"
#include "common/Text.h"

namespace {

constexpr int kMessageSunday = 80192;  ///< The other weekdays follow.
constexpr int kFormatMessages[] = {50079, 50080, 50081, 50082, 50083, 50083, 50084, 50085, 50086, 50087};  ///< By kind.

struct Fields {
    std::string year = " ";
    std::string month = " ";
    std::string day = " ";
    std::string weekday = " ";
    std::string hour = " ";
    std::string minute = " ";
};

// Without a time each field stays a single blank, so every place in the message still gets an
// argument.
Fields WriteFields(const std::time_t* time, bool zeroPadded, bool displayDigits) {
    if (time == nullptr) {
        return {};
    }
    const auto write = [&](int value, int width) {
        // March with padding uses width 2 and gives 03; without it the width is 0, the pattern
        // becomes %00d and the result is 3.
        width = zeroPadded ? width : 0;
        if (displayDigits) {
            return Mode::MenuStrUtil().FormatNumber(value, width);
        }
        return common::FormatMessageText("%0" + std::to_string(width) + "d", {value});
    };
    std::tm local{};
    Sys::Utility::LocalTime(time, &local);
    // `std::tm` counts years from 1900, months from 0 and weekdays from Sunday as 0, so Wednesday
    // reads message 80195.
    return {
        .year = write(local.tm_year + 1900, 4),
        .month = write(local.tm_mon + 1, 2),
        .day = write(local.tm_mday, 2),
        .weekday = Sys::MessageDBManager::GetInstance().GetMessageText(kMessageSunday + local.tm_wday),
        .hour = write(local.tm_hour, 2),
        .minute = write(local.tm_min, 2),
    };
}

}  // namespace

std::string FormatSchedule(unsigned kind, bool zeroPadded, const std::time_t* from, const std::time_t* to) {
    using common::FormatMessageText;
    if (kind >= std::size(kFormatMessages)) {
        return {};
    }
    const bool displayDigits = (kind & kScheduleDisplayDigits) != 0;
    const Fields start = WriteFields(from, zeroPadded, displayDigits);
    // An end without a start is left blank, whatever `to` holds.
    const Fields end = WriteFields(from != nullptr ? to : nullptr, zeroPadded, displayDigits);
    const char* format = Sys::MessageDBManager::GetInstance().GetMessageText(kFormatMessages[kind]);
    switch (kind & ~kScheduleDisplayDigits) {
    case kScheduleDateAndTime:
        return FormatMessageText(format, {start.year, start.month, start.day, start.weekday, start.hour, start.minute});
    case kScheduleDate:
        return FormatMessageText(format, {start.year, start.month, start.day});
    case kScheduleMonthAndDay:
        return FormatMessageText(format, {start.month, start.day});
    case kScheduleTimeRange:
        return FormatMessageText(format, {start.year, start.month, start.day, start.weekday, start.hour, start.minute,
                                          end.year, end.month, end.day, end.weekday, end.hour, end.minute});
    default:
        return FormatMessageText(format, {start.year, start.month, start.day, end.year, end.month, end.day});
    }
}
