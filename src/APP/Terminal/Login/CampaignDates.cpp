/*
 * Places the current time before, within or after the period of one of two campaigns and turns the
 * periods into status codes, date texts and day countdowns. Both status queries go through Place,
 * which converts the calendar's start and end, reads the clock, logs all three and hands back
 * clock and end, so a caller counts days from the same reading that gave the status. Results leave
 * through a page's text map or a layout's integer variables. No state is kept here: the calendar
 * is read anew at every call.
 */
#include "APP/Terminal/Login/CampaignDates.h"

#include <cstdio>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

constexpr int kDateSeparator = 50036;

// Uses gmtime_r because the zone offset is already in the value; a localtime conversion would
// apply an offset a second time.
std::tm Fields(std::time_t local) {
    std::tm fields{};
    gmtime_r(&local, &fields);
    return fields;
}

std::string Text(std::time_t local) {
    const std::tm fields = Fields(local);
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0, so 111 and 7 print as 2011-08.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}

/// 0 before, 1 within, 2 after the period.
int Place(const char* name, std::time_t startAt, std::time_t endAt, std::time_t& now, std::time_t& end) {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const std::time_t start = Mode::GameInfo::ToTime_t(startAt);
    end = Mode::GameInfo::ToTime_t(endAt);
    now = info.GetLocalTimeT();
    Sys::Printf(kLogInfoT, "%s start[%s] end[%s] now[%s]\n", name, Text(start).c_str(), Text(end).c_str(),
                Text(now).c_str());
    // Tested before the start, so an end that has passed wins even if the start lies ahead. The
    // comparison is strict: at now == end the campaign still runs.
    if (now > end) {
        return 2;
    }
    return now < start ? 0 : 1;
}

// Indexed by tm_wday, where 0 is Sunday, so the order must stay as it is.
constexpr const char* kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

/// "2011年8月1日（月）10時00分から～2011年8月31日（水）23時59分まで", of two local times.
std::string TeamCampaignPeriod(std::time_t localStart, std::time_t localEnd) {
    const std::tm from = Fields(localStart);
    const std::tm to = Fields(localEnd);
    char first[96];
    // The hour is padded with a space and the minute with a zero: 9:05 gives " 9時05分".
    std::snprintf(first, sizeof first, "%d年%d月%d日（%s）%2d時%02d分から", from.tm_year + 1900, from.tm_mon + 1,
                  from.tm_mday, kWeekdays[from.tm_wday], from.tm_hour, from.tm_min);
    char whole[192];
    std::snprintf(whole, sizeof whole, "%s～%d年%d月%d日（%s）%2d時%02d分まで", first, to.tm_year + 1900, to.tm_mon + 1,
                  to.tm_mday, kWeekdays[to.tm_wday], to.tm_hour, to.tm_min);
    return whole;
}

std::string DateOf(std::time_t local, const char* separator) {
    const std::tm fields = Fields(local);
    char text[160];
    std::snprintf(text, sizeof text, "%d%s%d%s%d", fields.tm_year + 1900, separator, fields.tm_mon + 1, separator,
                  fields.tm_mday);
    return text;
}

}  // namespace

CarCampaignStatus car_get_campaign_status(std::time_t& now, std::time_t& end) {
    const auto& calendar = Mode::GameInfo::GetInstance().GetPlaceInfo().calendar;
    constexpr CarCampaignStatus kByPlace[] = {CARGETCAMPAIGN_NON, CARGETCAMPAIGN_NOW, CARGETCAMPAIGN_OVER};
    return kByPlace[Place("car_get_campaign_status", calendar.carCampaignStart, calendar.carCampaignEnd, now, end)];
}

// The table is needed here because the place is not the status value: place 1 becomes 2 and place
// 2 becomes 8.
TeamCampaignStatus team_get_campaign_status(std::time_t& now, std::time_t& end) {
    const auto& calendar = Mode::GameInfo::GetInstance().GetPlaceInfo().calendar;
    constexpr TeamCampaignStatus kByPlace[] = {TEAMGETCAMPAIGN_NON, TEAMGETCAMPAIGN_NOW, TEAMGETCAMPAIGN_OVER};
    return kByPlace[Place("team_get_campaign_status", calendar.teamCampaignStart, calendar.teamCampaignEnd, now, end)];
}

CarCampaignStatus car_get_campaign_status() {
    std::time_t now = 0;
    std::time_t end = 0;
    return car_get_campaign_status(now, end);
}

TeamCampaignStatus team_get_campaign_status() {
    std::time_t now = 0;
    std::time_t end = 0;
    return team_get_campaign_status(now, end);
}

void setCampaignDateText(CPageTextMap& texts) {
    const auto& calendar = Mode::GameInfo::GetInstance().GetPlaceInfo().calendar;
    const char* separator = Sys::MessageDBManager::GetInstance().GetMessageText(kDateSeparator);
    texts["text_camp_date"] = DateOf(Mode::GameInfo::ToTime_t(calendar.carCampaignStart), separator) + "～" +
                              DateOf(Mode::GameInfo::ToTime_t(calendar.carCampaignEnd), separator);
}

// The status itself is dropped; the call serves to fill both times, and it writes Place's log line
// each time.
int campaignDaysLeft() {
    std::time_t now = 0;
    std::time_t end = 0;
    car_get_campaign_status(now, end);
    return Mode::GameInfo::GetDayDiff(end, now);
}

void setCampaignDaysLeftVar(CTLayoutBasic* layout, const char* variable) {
    if (layout == nullptr || variable == nullptr) {
        Sys::Printf(kLogInfoT, "setCampaignDaysLeftVar() no countdown\n");
        return;
    }
    layout->setInt(variable, campaignDaysLeft());
}

void setCampaignDaysLeftText(CTLayoutBasic* layout, CPageTextMap& texts, const char* variable) {
    if (layout == nullptr) {
        Sys::Printf(kLogInfoT, "setCampaignDaysLeftText() no countdown\n");
        return;
    }
    const int days = campaignDaysLeft();
    // On the last day only the layout's variable changes; a count text already in the map stays
    // there.
    if (days == 0) {
        layout->setInt(variable, 1);
        return;
    }
    texts["text_camp_date_count00"] = std::to_string(days);
}

void camp_layout_setting(CTLayoutBasic* layout, CPageTextMap& texts, const char* countTextName) {
    std::time_t now = 0;
    std::time_t end = 0;
    team_get_campaign_status(now, end);
    if (layout != nullptr && countTextName != nullptr) {
        const int days = Mode::GameInfo::GetDayDiff(end, now);
        layout->setInt("popup_visible00", 1);
        layout->setInt("popup_mes_type00", 0);
        // With an end of 31 August 23:59, 30 August gives the text "1", 31 August gives 0 days and
        // so type 1, and from 1 September now > end decides, as the difference is no longer 0.
        if (now > end || days == 0) {
            layout->setInt("popup_mes_type00", 1);  // the last day, or over
        } else {
            texts[countTextName] = std::to_string(days);
        }
    }
    // The period text is written even when there is no layout or count name.
    const auto& calendar = Mode::GameInfo::GetInstance().GetPlaceInfo().calendar;
    texts["text_camp_date"] = TeamCampaignPeriod(Mode::GameInfo::ToTime_t(calendar.teamCampaignStart),
                                                 Mode::GameInfo::ToTime_t(calendar.teamCampaignEnd));
}

}  // namespace tlayout
