/*
 * Turns a team message into plain card values and writes them as ready texts into the page text
 * table. The two steps are separate, so a page can also fill the values itself for a team the
 * server has not described yet. The message numbers are looked up through teamMessage at each
 * call, and the finished texts replace those under the same keys.
 */
#include "APP/Terminal/Teams/TeamDataCard.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Time/DateTime.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Teams/TeamListBuilders.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kShopAndRegion = 80622;
constexpr int kFoundingDate = 80639;
constexpr int kDaysShort = 80656;
constexpr int kDays = 80652;
constexpr int kMembersAndCars = 80634;

struct Caption {
    const char* key;
    int message;
};

constexpr Caption kCaptions[] = {
    {"text_team_title00_01", 58011}, {"text_team_title00_00", 58011}, {"text_team_title01", 58012},
    {"text_team_title02_00", 58013}, {"text_team_title02_01", 58016}, {"text_team_title03", 19013},
    {"text_team_title04", 58014},
};

}  // namespace

TeamDataDisp makeTeamDataDisp(const k529::protobuf::Team& team) {
    // Both branches are lvalues, so the reference binds without a copy. The default instance lives
    // for the whole run and gives an empty shop name and region 0.
    const k529::protobuf::Place& home =
        team.has_home_place() ? team.home_place() : k529::protobuf::Place::default_instance();
    return {home.shop_name(),
            static_cast<int>(home.region_id()),
            team.created_at(),
            team.leader_car_name(),
            static_cast<int>(team.leader_region_id()),
            static_cast<int>(team.num_of_members()),
            static_cast<int>(team.num_of_member_cars())};
}

void setTeamDataTexts(CPageTextMap& texts, const std::string& teamName, const TeamDataDisp& card, int withRegion) {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    int year = 0;
    int month = 0;
    int day = 0;
    int days = 0;
    // The founding time goes through ToTime_t before it is split into a date, while teamDaysSince
    // gets the raw seconds. With createdAt 0 the date is the local today and days keeps its 0.
    if (card.createdAt != 0) {
        const Sys::Utility::DateTime founded =
            Sys::Utility::DateTime::FromSeconds(Mode::GameInfo::ToTime_t(static_cast<std::time_t>(card.createdAt)));
        year = founded.GetYear();
        month = founded.GetMonth();
        day = founded.GetDay();
        days = teamDaysSince(card.createdAt);
    } else {
        const Sys::Utility::DateTime today = info.GetLocalTime();
        year = today.GetYear();
        month = today.GetMonth();
        day = today.GetDay();
    }
    texts["team_name00"] = teamName;
    texts["team_name01"] = teamName;
    texts["text_team_data00_00"] =
        common::FormatMessageText(teamMessage(kShopAndRegion), {card.shopName, getRegionNameText(card.regionId)});
    texts["text_team_data01_00"] = common::FormatMessageText(teamMessage(kFoundingDate), {year, month, day});
    texts["text_team_data02_00_00"] = common::FormatMessageText(teamMessage(kDaysShort), {days});
    texts["text_team_data02_01_00"] = common::FormatMessageText(teamMessage(kDays), {days});
    // With withRegion 0 the leader's name stands alone, and leaderRegionId is not read.
    texts["text_team_data03_00"] =
        withRegion != 0 ? common::FormatMessageText(teamMessage(kShopAndRegion),
                                                    {card.leader, getRegionNameText(card.leaderRegionId)})
                        : card.leader;
    texts["text_team_data04_00"] =
        common::FormatMessageText(teamMessage(kMembersAndCars), {card.members, card.memberCars});
    // The titles are written again with each card, so the caller need not set them first. Two keys
    // share message 58011.
    for (const Caption& caption : kCaptions) {
        texts[caption.key] = teamMessage(caption.message);
    }
    // Fills the keys text_sticker00_00 to text_sticker00_04 with the same name.
    for (int sticker = 0; sticker < 5; ++sticker) {
        texts["text_sticker00_0" + std::to_string(sticker)] = teamName;
    }
}

}  // namespace tlayout
