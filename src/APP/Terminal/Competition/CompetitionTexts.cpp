/*
 * Looks up message texts and turns UTC seconds into local calendar fields for the competition's
 * pages.
 */
#include "APP/Terminal/Competition/CompetitionTexts.h"

#include <ctime>

#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Time/DateTime.h"

namespace tlayout {

std::string competitionMessage(int id) {
    const char* text = Sys::MessageDBManager::GetInstance().GetMessageText(id);
    return text != nullptr ? text : "";
}

// std::tm counts years from 1900 and months from 0, hence the two corrections.
LocalDate localDate(std::int32_t seconds) {
    const std::time_t time = seconds;
    std::tm fields{};
    Sys::Utility::LocalTime(&time, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_wday, fields.tm_hour, fields.tm_min};
}

// timegm reads the local fields as though they were UTC: in a zone nine hours ahead, 0 becomes
// 32400.
std::time_t localWallClock(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    Sys::Utility::LocalTime(&time, &fields);
    return timegm(&fields);
}

}  // namespace tlayout
