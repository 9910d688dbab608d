// The attract information's five team lists, and the rotation of what the attract shows after the title.
#include <ctime>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Data/Random.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

// The default teams fill ten names but only the first four cars; the other shown members have a
// name and an empty car.
constexpr int kShownNames = 10;
constexpr int kShownCars = 4;
constexpr int kDomesticOffsetSeconds = 9 * 3600;

struct DefaultTeam {
    std::array<int, kShownNames> names;  ///< Indices into the name tables.
    std::array<int, kShownCars> visualModels;
    std::uint32_t stickers;
    std::uint32_t members;
    std::uint32_t memberCars;
    const char* name;
};

// One row per slot, in slot order. The names are indices and not text, because SetDefault picks
// the domestic or the other name table by locale; both tables must therefore cover the highest
// index, 49.
constexpr std::array<DefaultTeam, MenuAttractInfo::kTeamCount> kDefaultTeams = {{
    {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {74, 24, 6, 44}, 34, 10, 24, "ＺＯＬＴ１"},
    {{10, 11, 12, 13, 14, 15, 16, 17, 18, 49}, {75, 40, 8, 49}, 55, 9, 30, "ＺＯＬＴ２"},
    {{19, 20, 21, 22, 23, 24, 25, 26, 27, 28}, {72, 38, 71, 48}, 78, 14, 18, "ＺＯＬＴ３"},
    {{29, 30, 31, 32, 33, 34, 35, 36, 37, 49}, {23, 37, 70, 65}, 580, 9, 14, "ＺＯＬＴ４"},
    {{38, 39, 40, 41, 42, 43, 44, 45, 46, 47}, {19, 17, 69, 51}, 377, 20, 52, "ＺＯＬＴ５"},
}};

struct Date {
    int year;
    int month;
    int day;
};

/// Midnight of a date counted as UTC.
std::time_t MidnightUtc(const Date& date) {
    std::tm calendar{};
    // std::tm counts years from 1900 and months from 0, so 2012-9-13 is stored as 112, 8, 13.
    calendar.tm_year = date.year - 1900;
    calendar.tm_mon = date.month - 1;
    calendar.tm_mday = date.day;
    // timegm reads the fields as UTC; mktime would apply the time zone of the process, and
    // LocalOffsetSeconds would then be counted on top of it.
    return timegm(&calendar);
}

// Seconds to add to UTC for local time. The Japanese region has a fixed 9 hours, 32400; elsewhere
// zone and summer time are summed, so 5:30 plus 1:00 gives 6 * 3600 + 30 * 60 = 23400.
int LocalOffsetSeconds() {
    if (Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP) {
        return kDomesticOffsetSeconds;
    }
    const Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    const Sys::Utility::TimeOffsetEntry& zone = GameInfo::GetTimeZoneEntry(settings.mTimeZoneType);
    const Sys::Utility::TimeOffsetEntry& summer = GameInfo::GetSummerTimeEntry(settings.mTimeDayLight);
    return (zone.hours + summer.hours) * 3600 + (zone.minutes + summer.minutes) * 60;
}

// Kept for the life of the process, one record per slot. FillTeamLists writes it, and the offline
// branch of UpdateTeamListInfo reads it.
std::array<MenuAttractInfo::TeamListInfo, MenuAttractInfo::kTeamCount>& PreviousLists() {
    static std::array<MenuAttractInfo::TeamListInfo, MenuAttractInfo::kTeamCount> lists;
    return lists;
}

// Counts both end days: a team updated on the day of its creation, a difference of 0, has been
// active for 1 day.
std::uint32_t DaysActive(std::uint32_t createdAt, std::uint32_t updatedAt) {
    return static_cast<std::uint32_t>(GameInfo::GetDayDiff(updatedAt, createdAt) + 1);
}

/// False when any part is absent, which makes the whole team the default one.
bool FillFromServer(const pb::ActiveTeamList::ActiveTeam& team, MenuAttractInfo::TeamListInfo& record) {
    using Record = MenuAttractInfo::TeamListInfo;
    // complete only collects the verdict. The copying goes on after a missing part, since protobuf
    // getters return defaults for absent fields and FillTeamLists replaces a record that is not
    // complete.
    bool complete = team.has_team();
    for (int j = 0; j < team.members_size(); ++j) {
        // The record has a fixed number of places; members beyond them are logged and dropped, and
        // do not make the team incomplete.
        if (j >= Record::kMemberCount) {
            Sys::Printf(Sys::kLogError,
                        "activeTeam.members_size() is over num ... by MenuAttractInfo::UpdateTeamListInfo()\n");
            continue;
        }
        const pb::TeamMember& member = team.members(j);
        // A single member without a car is enough to reject the whole team.
        if (member.has_car()) {
            record.members[j].car = member.car();
            record.members[j].name = member.car().name();
        } else {
            complete = false;
        }
    }
    complete = complete && team.has_updated_at() && team.has_num_of_stickers();
    record.updatedAt = team.updated_at();
    record.stickerCount = team.num_of_stickers();
    const pb::Team& block = team.team();
    complete = complete && block.has_leader_region_id() && block.has_home_place() &&
               block.home_place().has_shop_name() && block.has_created_at() && block.has_name() &&
               block.has_num_of_members() && block.has_num_of_member_cars();
    record.leaderRegionId = block.leader_region_id();
    record.shopName = block.home_place().shop_name();
    record.createdAt = block.created_at();
    record.teamName = block.name();
    record.memberCount = block.num_of_members();
    record.memberCarCount = block.num_of_member_cars();
    // Needs createdAt and updatedAt, so it comes after both have been copied.
    record.activityDays = DaysActive(record.createdAt, record.updatedAt);
    return complete;
}

}  // namespace

// Besides emptying the fields it marks the record kSourceCleared, the mark by which the offline
// branch of UpdateTeamListInfo knows that a slot holds nothing to show.
void MenuAttractInfo::TeamListInfo::Clear(TeamListInfo& record) {
    for (Member& member : record.members) {
        member.car.Clear();
        member.name.clear();
    }
    record.updatedAt = 0;
    record.stickerCount = 0;
    record.leaderRegionId = 0;
    record.shopName.clear();
    record.createdAt = 0;
    record.teamName.clear();
    record.memberCount = 0;
    record.memberCarCount = 0;
    record.activityDays = 0;
    record.source = kSourceCleared;
}

// Fills a slot with its built-in team. Texts, region and creation date depend on the locale,
// numbers and cars on the slot alone. A slot out of range leaves the record as it is.
void MenuAttractInfo::TeamListInfo::SetDefault(TeamListInfo& record, int slot) {
    Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::TeamListInfo::SetDefault( %d )\n", slot);
    if (slot < 0 || slot >= kTeamCount) {
        return;
    }
    const Sys::VersionInfo::LocaleKind locale = Sys::VersionInfo::GetInstance().GetLocale();
    // Every locale other than EN and CN counts as domestic, for the names as well as for the dates
    // and the shop below.
    const bool domestic = locale != Sys::VersionInfo::KIND_EN && locale != Sys::VersionInfo::KIND_CN;
    const auto& names = domestic ? attract_tables::kDomesticPlayerNames : attract_tables::kOtherPlayerNames;
    const DefaultTeam& row = kDefaultTeams[slot];
    for (int i = 0; i < kShownNames; ++i) {
        record.members[i].car.Clear();
        record.members[i].name = names[row.names[i]];
    }
    // Runs after the loop above, which clears the cars; the other way round the models would be
    // lost.
    for (int i = 0; i < kShownCars; ++i) {
        record.members[i].car.set_visual_model(row.visualModels[i]);
    }
    record.stickerCount = row.stickers;
    record.memberCount = row.members;
    record.memberCarCount = row.memberCars;
    record.teamName = row.name;

    static constexpr std::array<Date, kTeamCount> kDomesticDates = {
        {{2012, 9, 13}, {2012, 9, 20}, {2012, 9, 27}, {2012, 10, 4}, {2012, 10, 11}}};
    constexpr Date kExportDate = {2013, 4, 1};
    if (locale == Sys::VersionInfo::KIND_EN) {
        record.leaderRegionId = 15;
        record.shopName = attract_tables::kEnShopName;
    } else if (locale == Sys::VersionInfo::KIND_CN) {
        record.leaderRegionId = 10;
        record.shopName = attract_tables::kCnShopName;
    } else {
        record.leaderRegionId = 14;
        record.shopName = attract_tables::kDomesticShopName;
    }
    const Date& created = domestic ? kDomesticDates[slot] : kExportDate;
    // Local midnight expressed in UTC: with the Japanese offset, 2012-9-13 00:00 less 32400
    // seconds is 2012-9-12 15:00 UTC.
    record.createdAt = static_cast<std::uint32_t>(MidnightUtc(created) - LocalOffsetSeconds());
    // The update time is now, so the days active of a default team grow with the clock.
    record.updatedAt = static_cast<std::uint32_t>(GameInfo::GetInstance().GetLocalTimeT());
    record.activityDays = DaysActive(record.createdAt, record.updatedAt);
    record.source = kSourceDefault;
}

void MenuAttractInfo::ClearPreviousTeamLists() {
    for (TeamListInfo& list : PreviousLists()) {
        TeamListInfo::Clear(list);
    }
}

// Null for a number outside the slots. The pointer leads into the singleton's own list, whose
// contents change with the next UpdateTeamListInfo.
const MenuAttractInfo::TeamListInfo* MenuAttractInfo::GetTeamListInfo(int iNumber) {
    if (iNumber < 0 || iNumber >= kTeamCount) {
        Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::GetTeamListInfo(). iNumber = %d is faild...\n", iNumber);
        return nullptr;
    }
    return &GetInstance().m_teams[iNumber];
}

// Picks the team index for each slot from the seed and the number of teams alone, so equal inputs
// give an equal order. The result can hold indices that are not below teams, and the caller has to
// check for that.
std::array<int, MenuAttractInfo::kTeamCount> MenuAttractInfo::ShuffleTeams(int teams, std::uint32_t seed) {
    std::array<int, TeamListInfo::kMemberCount> order{};
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        order[i] = i;
    }
    if (teams <= 1) {
        Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::UpdateTeamListInfo()\tactiveTeamMax is %d\n", teams);
    } else {
        // The order table has fifty places, so only the first fifty teams take part in the shuffle.
        const int drawn = std::min(teams, static_cast<int>(order.size()));
        // Each round swaps two drawn places. With 3 teams the seeds are seed + 0 to 2 for x and
        // seed + 3 to 5 for y; places 3 and 4 stay as they are and end up as defaults in
        // FillTeamLists.
        for (int j = 0; j < drawn; ++j) {
            const int x = Sys::Utility::Random::CreateSeeded(0, drawn - 1, seed + j).Next();
            const int y = Sys::Utility::Random::CreateSeeded(0, drawn - 1, seed + j + drawn).Next();
            std::swap(order[x], order[y]);
        }
    }
    std::array<int, kTeamCount> shown{};
    for (int k = 0; k < kTeamCount; ++k) {
        shown[k] = order[k];
        Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::UpdateTeamListInfo()\trandomTable[ %d ]  = %d\n", k, order[k]);
    }
    return shown;
}

void MenuAttractInfo::FillTeamLists(const pb::ActiveTeamList& list, std::uint32_t seed,
                                    std::array<TeamListInfo, kTeamCount>& records) {
    const int teams = list.active_teams_size();
    const std::array<int, kTeamCount> order = ShuffleTeams(teams, seed);
    for (int k = 0; k < kTeamCount; ++k) {
        TeamListInfo& record = records[k];
        const int t = order[k];
        // The index test comes first because the shuffle also returns places beyond a short list.
        // With two teams, the slots given 2, 3 and 4 take the default.
        if (t < teams && FillFromServer(list.active_teams(t), record)) {
            record.source = kSourceServer;
        } else {
            // The default goes by the slot k and not by the drawn index t, so no two slots show
            // the same built-in team.
            TeamListInfo::SetDefault(record, k);
        }
        // Saved whatever its source, so going offline later shows again just what this update
        // showed, defaults included.
        PreviousLists()[k] = record;
    }
}

// Rebuilds the five lists in one of three ways: offline from the saved lists, with a default where
// a slot was never filled; without a usable server answer all from defaults; otherwise from the
// server's list through the shuffle.
void MenuAttractInfo::UpdateTeamListInfo() {
    Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::UpdateTeamListInfo() ---Start\n");
    MenuAttractInfo& info = GetInstance();
    for (TeamListInfo& record : info.m_teams) {
        TeamListInfo::Clear(record);
    }
    GameInfo& game = GameInfo::GetInstance();
    if (game.GetNetworkStatus().GetOfflineMode()) {
        for (int k = 0; k < kTeamCount; ++k) {
            if (PreviousLists()[k].source != kSourceCleared) {
                Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::UpdateTeamListInfo() set prev TeamList[ %d ]\n", k);
                info.m_teams[k] = PreviousLists()[k];
            } else {
                TeamListInfo::SetDefault(info.m_teams[k], k);
            }
        }
        return;
    }
    const std::shared_ptr<NetService> service = NetService::GetInstance();
    const int state = service->GetActiveTeamListState();
    // In this case the saved lists are neither shown nor overwritten, so they stay available for a
    // later offline spell.
    if (state != ESystemState_OK) {
        static constexpr RequestStateLogs kLogs = {
            "MenuAttractInfo::UpdateTeamListInfo(). getUpdateActiveTeamListState() is not ESystemState_None...\n",
            "MenuAttractInfo::UpdateTeamListInfo(). getUpdateActiveTeamListState() is not ESystemState_Checking...\n",
            "MenuAttractInfo::UpdateTeamListInfo(). getUpdateActiveTeamListState() is not ESystemState_NG...\n",
            "MenuAttractInfo::UpdateTeamListInfo(). getUpdateActiveTeamListState() is not unknown[ %d ]...\n",
        };
        LogRequestState(kLogs, state);
        for (int k = 0; k < kTeamCount; ++k) {
            TeamListInfo::SetDefault(info.m_teams[k], k);
        }
        return;
    }
    // The game time becomes the seed and is kept in the mode state beside being used here. The
    // state is read, changed and written back so that the rest of it survives.
    ModeState sync = game.GetModeState();
    sync.attractRandomSeed = static_cast<std::uint32_t>(game.GetTime());
    game.SetModeState(sync);
    FillTeamLists(service->GetActiveTeamList(), sync.attractRandomSeed, info.m_teams);
    Sys::Printf(Sys::kLogInfo, "MenuAttractInfo::UpdateTeamListInfo() ---End\n");
}

// Moves *ipRanking on to the next kind and loads its data. After kRankingTeams it wraps to
// kRankingTimeAttack; a null pointer does nothing. The team list is loaded here, the other kinds
// by UpdateRankingInfo.
void MenuAttractInfo::UpdateNextRanking(int* ipRanking, int index) {
    if (ipRanking == nullptr) {
        return;
    }
    int kind = *ipRanking + 1;
    if (kind > kRankingTeams) {
        kind = kRankingTimeAttack;
    }
    if (kind == kRankingStar) {
        if (GetCabinetEventFlag(OwnCabinet()) != kNoEvent) {
            ++kind;
        }
        if (NetManager::GetInstance()->GetVersusCount() < 2) {
            ++kind;
        }
    }
    *ipRanking = kind;
    if (kind == kRankingTeams) {
        UpdateTeamListInfo();
    } else {
        UpdateRankingInfo(ipRanking, index);
    }
}

}  // namespace Mode
