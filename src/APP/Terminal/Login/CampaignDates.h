// Whether the car campaign or the team campaign runs now, and the car campaign's period and days left as the pages
// show them. Every time here is a local one: the wall clock of the operator's zone and summer time, in seconds since
// 1970 read as if it were UTC. Start and end both belong to a period. Main thread only.
#pragma once

#include <ctime>
#include <string>

#include "APP/Terminal/Framework/PageValueStore.h"

namespace tlayout {

class CTLayoutBasic;

enum CarCampaignStatus : int { CARGETCAMPAIGN_NON = 0, CARGETCAMPAIGN_NOW = 1, CARGETCAMPAIGN_OVER = 2 };
/// Usable as bits.
enum TeamCampaignStatus : int { TEAMGETCAMPAIGN_NON = 0, TEAMGETCAMPAIGN_NOW = 2, TEAMGETCAMPAIGN_OVER = 8 };

/// `now` and `end` receive the current time and the campaign's end. An end of 0 (no calendar yet) is over.
CarCampaignStatus car_get_campaign_status(std::time_t& now, std::time_t& end);
TeamCampaignStatus team_get_campaign_status(std::time_t& now, std::time_t& end);
CarCampaignStatus car_get_campaign_status();
TeamCampaignStatus team_get_campaign_status();

/// "2013.7.4～2013.8.31" under "text_camp_date", with the edition's date separator (message 50036).
void setCampaignDateText(CPageTextMap& texts);
/// Whole calendar days from today to the car campaign's last day: 0 on that day, negative after it.
int campaignDaysLeft();
/// Writes the days left into the layout's variable.
void setCampaignDaysLeftVar(CTLayoutBasic* layout, const char* variable);
/// Writes the days left as "text_camp_date_count00", or on the last day 1 into the layout's variable instead.
void setCampaignDaysLeftText(CTLayoutBasic* layout, CPageTextMap& texts, const char* variable);

/// The team campaign's period, "2011年8月1日（月）10時00分から～2011年8月31日（水）23時59分まで", under
/// "text_camp_date". With a layout and a count text name (empty or not) also the countdown to its end: the layout's
/// "popup_visible00" 1 and "popup_mes_type00" 0 with the whole calendar days left under that name, or
/// "popup_mes_type00" 1 on the last day and once the campaign is over.
void camp_layout_setting(CTLayoutBasic* layout, CPageTextMap& texts, const char* countTextName);

}  // namespace tlayout
