/*
 * Turns team and car records into rows of layout keys and texts for three displays: the cars of
 * members or applicants, one team in full, and the teams of a search. Each builder starts with
 * Initialize, which empties entries and rows, so the entries have to be filled after it. A refresh
 * then rebuilds the rows from the current page, and the getters hand out single rows or null.
 * Turning a page moves the page number, wraps it at the ends and refreshes by itself. The two
 * scrolling lists share ListPaging and, when scrolling back, put the page being left and the page
 * being entered into one set of rows.
 */
#include "APP/Terminal/Teams/TeamListBuilders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "common/Text.h"

namespace tlayout {
namespace {

// Messages of the rows.
constexpr int kShopAndRegion = 80622;  ///< "%s %s": a shop and its region.
constexpr int kMembersAndCars = 80634;
constexpr int kDaysSinceFounding = 80652;
constexpr int kSearchCode = 80647;
constexpr int kFurtherCars = 80648;

// Appends the row as two digits to form the layout key: Row("team_name", 3) gives "team_name03".
std::string Row(const char* base, int row) {
    return base + common::FormatMessageText("%02d", {row});
}

// Returns a reference into the team or to protobuf's static default instance, so it holds as long
// as the team does.
const pb::Place& HomeOf(const pb::Team& team) {
    // A team without a home place shows the empty one.
    return team.has_home_place() ? team.home_place() : pb::Place::default_instance();
}

std::string ShopText(const pb::Team& team) {
    const pb::Place& home = HomeOf(team);
    return common::FormatMessageText(teamMessage(kShopAndRegion),
                                     {home.shop_name(), getRegionNameText(static_cast<int>(home.region_id()))});
}

std::string MembersText(const pb::Team& team) {
    return common::FormatMessageText(teamMessage(kMembersAndCars), {team.num_of_members(), team.num_of_member_cars()});
}

/// The days that an application has left, a day begun counted whole: the server sends when it ends, in seconds since
/// 1970, and the row reads "ends in N days".
std::int64_t DaysLeft(std::int32_t expiresAt) {
    constexpr std::int64_t kDaySeconds = 86400;
    // The signed field is first read as unsigned, so that times after January 2038, which no
    // longer fit 31 bits, do not turn negative. The subtraction is done in 64 bits and may go
    // below zero.
    const std::int64_t left = static_cast<std::int64_t>(static_cast<std::uint32_t>(expiresAt)) -
                              static_cast<std::int64_t>(Mode::GameInfo::GetInstance().GetTime());
    // Rounds up: one second left gives 1 day, 86400 seconds give 1, 86401 give 2. An application
    // that has run out shows 0.
    return left <= 0 ? 0 : (left + kDaySeconds - 1) / kDaySeconds;
}

// A line that is missing or empty becomes a single space, so callers do not get an empty text.
std::string TitleLine(std::uint32_t title, int line) {
    const char* text = Mode::HonorProc::GetHonorText(title, line);
    return text != nullptr && *text != '\0' ? text : " ";
}

}  // namespace

// An id without a text gives an empty string, so the result can go straight into a format or a
// caption.
std::string teamMessage(int id) {
    const char* text = Sys::MessageDBManager::GetInstance().GetMessageText(id);
    return text != nullptr ? text : "";
}

// Month and day are padded with a blank, not a zero: 5 March 2024 reads "2024.  3.  5".
std::string makeTeamDateText(std::uint32_t seconds) {
    const Sys::Utility::DateTime date =
        Sys::Utility::DateTime::FromSeconds(Mode::GameInfo::ToTime_t(static_cast<std::time_t>(seconds)));
    return common::FormatMessageText("%4d. %2d. %2d", {date.GetYear(), date.GetMonth(), date.GetDay()});
}

// Counts calendar days up to the terminal's local time. A founding time of 0 means that none is
// known and gives 0.
int teamDaysSince(std::uint32_t createdAt) {
    if (createdAt == 0) {
        return 0;
    }
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const int days = Mode::GameInfo::GetDayDiff(info.GetLocalTimeT(), Mode::GameInfo::ToTime_t(createdAt));
    // A founding time ahead of the terminal's clock would give a negative count; it shows as 0.
    return std::max(days, 0);
}

// ---- Paging
// -----------------------------------------------------------------------------------------------------------

int ListPaging::PageCount(std::size_t entries) const {
    // Guards the division below against a page size that was not set.
    if (perPage <= 0) {
        return 0;
    }
    // A page begun counts whole: 7 entries at 3 a page make 2.33 and so 3 pages.
    return static_cast<int>(std::ceil(static_cast<float>(entries) / static_cast<float>(perPage)));
}

// Steps back and wraps from the first page to the last; with 7 entries at 3 a page, page 0 leads
// to 2. The page left is returned because a scrolling refresh draws it too. An empty list has no
// pages, so the page becomes -1.
int ListPaging::Prev(std::size_t entries) {
    const int before = page;
    --page;
    if (page < 0) {
        page = PageCount(entries) - 1;
    }
    return before;
}

// Compared as unsigned, so an empty list with its 0 pages also ends on page 0.
void ListPaging::Next(std::size_t entries) {
    ++page;
    if (static_cast<unsigned>(page) >= static_cast<unsigned>(PageCount(entries))) {
        page = 0;
    }
}

std::size_t ListPaging::Start(std::size_t entries) const {
    // Unsigned, as the page may be -1: a start beyond the list is taken back by its length once.
    std::size_t start = static_cast<std::size_t>(static_cast<std::int64_t>(perPage) * page);
    // With 10 entries at 4 a page, page 3 would start at 12 and starts at 2 instead. A start equal
    // to the length is kept, and the refresh finds no entry there.
    if (start > entries) {
        start -= entries;
    }
    return start;
}

// ---- Cars of people
// ---------------------------------------------------------------------------------------------------

void TerminalTeamCarInfo::Initialize(int mode, int displayRows, int perPage) {
    // The mode has to be set before LoadFixedTexts, which chooses the captions by it.
    m_niMode = mode;
    m_niDisplayRows = displayRows;
    m_paging = {0, perPage};
    LoadFixedTexts();
    m_entries.clear();
    m_rows.clear();
}

void TerminalTeamCarInfo::LoadFixedTexts() {
    struct Caption {
        const char* key;
        int message;
    };
    static constexpr Caption kCaptions[kFixedTexts] = {
        {"_sc_but_text_member00_00", 58026},   {"_sc_but_text_member00_01", 58027},
        {"_sc_but_text_member01_00", 58028},   {"_sc_but_text_member01_01", 58029},
        {"_sc_but_text_member02_00", 58031},   {"_sc_but_text_member02_01", 58032},
        {"_sc_text_member_info01", 58030},     {"_sr_text_member_limit00_00", 80641},
        {"_sl_text_member_limit00_01", 80660}, {"_sc_text_team_mes00", 80642},
        {"_sc_text_team_mes01", 80643},        {"_sc_text_team_mes02", 80644},
        {"_sl_text_team_info00", 80646},       {"_sc_but_text_member03_00", 59000},
        {"_sc_but_text_member03_01", 59001},   {"_sc_text_team_mes03", 80645},
    };
    constexpr std::size_t kNoticeCaptions = 13;  ///< The last three only for the notices' applicants.
    const bool english = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_EN;
    for (std::size_t index = 0; index < kFixedTexts; ++index) {
        TeamListText& caption = m_fixedTexts[index];
        // Captions of the other modes are emptied rather than skipped, so a builder used again in
        // another mode keeps no old text.
        if (index >= kNoticeCaptions && m_niMode != kNoticeApplicants) {
            caption = {};
            continue;
        }
        caption.key = kCaptions[index].key;
        caption.text = teamMessage(kCaptions[index].message);
    }
    // Indexes 7 and 8 are the two limit captions of the table above. They are addressed by
    // position, so a caption inserted before them would shift this replacement to the wrong ones.
    if (english) {
        // The English limit reads as one line, on the left.
        m_fixedTexts[7].text = " ";
        m_fixedTexts[8].text = teamMessage(80641);
    }
}

// Null for a row outside the display or one not built. The pointer holds only until the next
// refresh, which clears the rows.
const TeamCarInfoDispRecord* TerminalTeamCarInfo::GetTeamCarInfoDispRecord(int row) const {
    if (row < 0 || row >= m_niDisplayRows || static_cast<std::size_t>(row) >= m_rows.size()) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(row)];
}

// With scroll above 0 the rows begin with the page being left, fromPage, and go on with the page
// being entered. Otherwise they simply run on from the current page and fromPage is not used.
// Example for members with 6 rows, 3 a page and 7 entries, going back from page 0 to 2: rows 0 to
// 2 show entries 0 to 2, row 3 shows entry 6, rows 4 and 5 are fillers.
void TerminalTeamCarInfo::RefreshTeamCarInfoDispRecord(int scroll, int fromPage) {
    m_rows.clear();
    const std::size_t entries = m_entries.size();
    const std::size_t start = m_paging.Start(entries);
    std::size_t next =
        scroll > 0 ? static_cast<std::size_t>(static_cast<std::int64_t>(fromPage) * m_paging.perPage) : start;
    const bool members = m_niMode == kMembers;
    // The row at which a list that has just ended starts again from its first entry. With 6 rows
    // and 6 members, page 1 fills rows 0 to 2 with entries 3 to 5, and row 3 goes on with entry 0.
    const int wrapRow = members ? m_niDisplayRows / 2 : m_niDisplayRows / 2 - 1;
    constexpr int kSpacerRow = 3;  ///< Applicants scroll with two empty rows between the pages.
    for (int row = 0; row < m_niDisplayRows; ++row) {
        if (scroll > 0 && members && row == m_niDisplayRows / 2) {
            next = start;
        }
        // The two fillers take places 3 and 4, and row jumps to 5 to match. Without the jump the
        // row numbers in the keys would no longer agree with the positions in m_rows.
        if (scroll > 0 && !members && row == kSpacerRow) {
            m_rows.emplace_back().filler = 1;
            m_rows.emplace_back().filler = 1;
            row = kSpacerRow + 2;
            next = start;
        }
        // An empty list adds no record here, not even a filler, so the getter answers null for
        // such a row.
        if (entries == 0) {
            continue;
        }
        if (next < entries) {
            SetTeamCarInfoOneDispRecord(row, next);
            ++next;
        } else if (row == wrapRow && entries > static_cast<std::size_t>(row)) {
            SetTeamCarInfoOneDispRecord(row, 0);
            next = 1;
        } else {
            m_rows.emplace_back().filler = 1;
        }
    }
}

// Appends one record, so it must be called in row order; row itself only goes into the keys and
// the picture's number. The entry must lie within m_entries, which the refresh checks beforehand.
void TerminalTeamCarInfo::SetTeamCarInfoOneDispRecord(int row, std::size_t entry) {
    const TeamCarInfoRecord& record = m_entries[entry];
    const pb::Car& car = record.car;
    TeamCarInfoDispRecord& shown = m_rows.emplace_back();
    shown.texts[0] = {Row("_sl_text_member_data00_", row), car.name()};
    shown.texts[1] = {Row("_sl_text_member_data01_", row), getRegionNameText(static_cast<int>(car.region_id()))};
    shown.texts[2] = {Row("_sl_text_member_data02_", row), TitleLine(car.title(), 0)};
    shown.texts[3] = {Row("_sl_text_member_data02_", row) + "_00", TitleLine(car.title(), 1)};
    shown.texts[4] = {Row("_sl_text_member_data02_", row) + "_01", TitleLine(car.title(), 2)};
    shown.texts[5] = {Row("_sl_text_member_data03_", row),
                      common::FormatMessageText(teamMessage(kSearchCode), {car.search_code()})};
    // Counts the cars besides the one shown: 3 owned cars give 2 further ones. With fewer than 2
    // the key stays and its text is empty.
    shown.texts[6] = {Row("_sc_text_member_info00_", row),
                      record.ownedCars >= 2
                          ? common::FormatMessageText(teamMessage(kFurtherCars), {record.ownedCars - 1})
                          : std::string()};
    // Members have no time limit, so their records leave this text without a key.
    if (m_niMode != kMembers) {
        shown.texts[7] = {Row("_sr_text_member_limit_num", row), std::to_string(DaysLeft(record.limit))};
    }
    Mode::MenuStrUtil ranks;
    const Mode::MenuStrUtil::RankClass rank = ranks.ClassifyRankCode(static_cast<int>(car.level()));
    // Groups 0 and 6 always take index 1, whatever index the classification gives.
    const int rankIndex = rank.group == 0 || rank.group == 6 ? 1 : rank.index;
    // The marks for leader and own are given out only among members; for applicants both are 0.
    // Row 0 with a leader's own car in rank group 2, index 3 gives "1:%d:1:1:2:3".
    const bool members = m_niMode == kMembers;
    // The "%d" stays as it is: the page fills in the picture's state.
    shown.texts[8].text = std::to_string(row + 1) + ":%d:" + std::to_string(members && record.leader != 0 ? 1 : 0) +
                          ":" + std::to_string(members && record.own != 0 ? 1 : 0) + ":" + std::to_string(rank.group) +
                          ":" + std::to_string(rankIndex);
    // The position in m_entries leads from a shown row back to its record; the row number alone
    // would not, as it changes with page and scroll.
    shown.entry = static_cast<std::int32_t>(entry);
    shown.userId = record.userId;
    shown.own = record.own;
}

// The page must be moved first: Prev returns the page left, which the refresh needs beside the new
// one.
void TerminalTeamCarInfo::PrevPage(int scroll) {
    const int before = m_paging.Prev(m_entries.size());
    RefreshTeamCarInfoDispRecord(scroll, before);
}

// Scroll -1 builds the rows from the new page alone, so the second argument has no effect.
void TerminalTeamCarInfo::NextPage() {
    m_paging.Next(m_entries.size());
    RefreshTeamCarInfoDispRecord(-1, -1);
}

// ---- One team in full
// -------------------------------------------------------------------------------------------------

void TerminalTeamInfo::Initialize() {
    struct Caption {
        const char* key;
        int message;
    };
    static constexpr Caption kCaptions[kFixedTexts] = {
        {"text_team_title00_00", 58011}, {"text_team_title01", 58012}, {"text_team_title02_00", 58013},
        {"text_team_title02_01", 58016}, {"text_team_title03", 80650}, {"text_team_title04", 58014},
        {"btn_text00", 58015},           {"btn_text01", 49014},        {"but_text_max00", 58024},
        {"text_team_info00", 80651},     {"text_team_info01", 58017},
    };
    for (std::size_t index = 0; index < kFixedTexts; ++index) {
        m_fixedTexts[index] = {kCaptions[index].key, teamMessage(kCaptions[index].message)};
    }
    m_entries.clear();
    m_rows.clear();
    m_niStep = 4;
    m_niPage = 0;
}

// A negative row becomes a very large unsigned number, so one comparison rejects both ends. The
// pointer is good until the next refresh.
const TeamInfoDispRecord* TerminalTeamInfo::GetTeamInfoDispRecord(int row) const {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(kDisplayRows) ||
        static_cast<std::size_t>(row) >= m_rows.size()) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(row)];
}

// Both arguments are ignored: this display does not scroll. Without entries it leaves no rows at
// all.
void TerminalTeamInfo::RefreshTeamInfoDispRecord(int, int) {
    m_rows.clear();
    const std::size_t entries = m_entries.size();
    if (entries == 0) {
        return;
    }
    std::size_t next = static_cast<std::size_t>(static_cast<std::int64_t>(m_niStep) * m_niPage);
    if (next > entries) {
        next -= entries;
    }
    for (int row = 0; row < kDisplayRows; ++row) {
        // Past the last team the rows begin again with the first, so no fillers are needed; with a
        // single team every row shows that team.
        if (next >= entries) {
            next = 0;
        }
        SetTeamInfoOneDispRecord(row, m_entries[next]);
        ++next;
    }
}

void TerminalTeamInfo::SetTeamInfoOneDispRecord(int row, const pb::Team& team) {
    TeamInfoDispRecord& shown = m_rows.emplace_back();
    shown.texts[0] = {Row("text_team_data00_", row), ShopText(team)};
    shown.texts[1] = {Row("text_team_data01_", row), makeTeamDateText(team.created_at())};
    shown.texts[2] = {Row("text_team_data02_01_", row),
                      common::FormatMessageText(teamMessage(kDaysSinceFounding), {teamDaysSince(team.created_at())})};
    shown.texts[3] = {Row("text_team_data03_", row), team.leader_car_name()};
    shown.texts[4] = {Row("text_team_data04_", row), MembersText(team)};
    shown.texts[5] = {Row("team_name", row), team.name()};
}

// Wraps from page 0 to the last index of m_entries. An empty list gives -1, which does no harm to
// the refresh, as it returns before using the page.
void TerminalTeamInfo::PrevPage(int) {
    --m_niPage;
    if (m_niPage < 0) {
        m_niPage = static_cast<int>(m_entries.size()) - 1;
    }
    RefreshTeamInfoDispRecord(-1, -1);
}

void TerminalTeamInfo::NextPage() {
    ++m_niPage;
    if (static_cast<std::size_t>(m_niPage) >= m_entries.size()) {
        m_niPage = 0;
    }
    RefreshTeamInfoDispRecord(-1, -1);
}

// ---- The teams of a search
// --------------------------------------------------------------------------------------------

void TerminalTeamListInfo::Initialize(int startPage) {
    m_entries.clear();
    m_rows.clear();
    // The page is taken over unchecked, since the entries it refers to are not loaded yet at this
    // point.
    m_paging = {startPage, kPerPage};
}

const TeamListInfoDispRecord* TerminalTeamListInfo::GetTeamListInfoDispRecord(int row) const {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(kDisplayRows) ||
        static_cast<std::size_t>(row) >= m_rows.size()) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(row)];
}

void TerminalTeamListInfo::RefreshTeamListInfoDispRecord(int scroll, int fromPage) {
    m_rows.clear();
    const std::size_t entries = m_entries.size();
    const std::size_t start = m_paging.Start(entries);
    // While scrolling, the first half of the rows shows the page being left, and the loop moves
    // next to the entered page's start at the second half. Without scrolling the rows run straight
    // on from the current page.
    std::size_t next = scroll > 0 ? static_cast<std::size_t>(static_cast<std::int64_t>(fromPage) * kPerPage) : start;
    constexpr int kSecondHalf = kDisplayRows / 2;
    for (int row = 0; row < kDisplayRows; ++row) {
        if (row == kSecondHalf && scroll > 0) {
            next = start;
        }
        if (entries == 0) {
            continue;
        }
        if (next < entries) {
            SetTeamListInfoOneDispRecord(row, next);
            ++next;
        } else if (row == kSecondHalf) {
            // However few the teams, the page that scrolls in starts again from the first.
            SetTeamListInfoOneDispRecord(row, 0);
            // The first team already stands in this row, so the rows below continue with the
            // second.
            next = 1;
        } else {
            m_rows.emplace_back().filler = 1;
        }
    }
}

void TerminalTeamListInfo::SetTeamListInfoOneDispRecord(int row, std::size_t entry) {
    const pb::Team& team = m_entries[entry];
    // Any one of the three reasons locks the team: it is full, it is closed, or it has stopped
    // recruiting.
    const bool locked = team.fullfilled() || team.closed() || team.recruitment_suspended();
    TeamListInfoDispRecord& shown = m_rows.emplace_back();
    // Numbers the team by its place in the whole list, not by its row, so the count runs on over
    // the pages; entry 0 reads "001".
    shown.texts[0] = {Row("_sc_text_no00_", row), common::FormatMessageText("%03d", {entry + 1})};
    shown.texts[1] = {Row("_sc_team_name00_", row), team.name()};
    shown.texts[2] = {Row("_sc_text_team_data03_", row), team.leader_car_name()};
    shown.texts[3] = {Row("_sc_text_team_data01_", row), makeTeamDateText(team.created_at())};
    shown.texts[4] = {Row("_sc_text_team_data04_", row), MembersText(team)};
    shown.texts[5] = {Row("_sc_text_team_data00_", row), ShopText(team)};
    // Row number from 1 and button state: a locked team in row 0 gives "1:3", an open one "1:0".
    // The same lock is stored as a number below, so a page need not take this text apart.
    shown.texts[6].text = std::to_string(row + 1) + (locked ? ":3" : ":0");
    shown.entry = static_cast<std::int32_t>(entry);
    shown.teamId = team.team_id();
    shown.locked = locked ? 1 : 0;
}

// Hands the page left on to the refresh, which draws it in the first half when scroll is above 0.
void TerminalTeamListInfo::PrevPage(int scroll) {
    const int before = m_paging.Prev(m_entries.size());
    RefreshTeamListInfoDispRecord(scroll, before);
}

void TerminalTeamListInfo::NextPage() {
    m_paging.Next(m_entries.size());
    RefreshTeamListInfoDispRecord(-1, -1);
}

}  // namespace tlayout
