// The team pages' list builders: which entry each row shows on each page, fillers and the wrap into the page that
// scrolls in, the texts of a row, and the captions by mode and locale.
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Teams/TeamListBuilders.h"
#include "common/Clock.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace tlayout {
namespace {

// Fills the three list builders with numbered teams or cars and reads their rows back as one short
// string, so a single comparison covers order, fillers and wrap. The usual path is Initialize with
// a mode or start page, AddRecord for the entries, then a refresh or a page step that rebuilds the
// rows. The fixture holds the game clock at kNow, on which dates, day counts and limits depend.
// Locale and game information are shared by the whole process, so the fixture puts them back after
// a test.
constexpr std::int64_t kDay = 86400;
/// 2031-03-05 12:00 UTC.
constexpr std::int64_t kNow = 1930478400;

// The number goes into the id and both names, so a row can be traced back to its entry: team 4 is
// id 1004, "T4", "CAR4". No home place is set here.
pb::Team MakeTeam(int number) {
    pb::Team team;
    team.set_team_id(1000 + number);
    team.set_name("T" + std::to_string(number));
    team.set_leader_car_name("CAR" + std::to_string(number));
    team.set_num_of_members(3);
    team.set_num_of_member_cars(5);
    team.set_created_at(kNow - kDay);
    return team;
}

/// Each row as the team's number, "-" for a filler.
template <class Builder, class Row>
std::string Rows(const Builder& builder, Row (Builder::*get)(int) const, std::string (*name)(Row)) {
    // The getter answers null past the last row, and that ends the loop, so the string also proves
    // how many rows there are. A separator goes before every row but the first.
    std::string shown;
    for (int row = 0; Row record = (builder.*get)(row); ++row) {
        shown += (row == 0 ? "" : " ") + name(record);
    }
    return shown;
}

// The filler test has to come first: substr(1) drops the "T" of the name and would throw on an
// empty text.
std::string ListRow(const TeamListInfoDispRecord* row) {
    return row->filler != 0 ? "-" : row->texts[1].text.substr(1);
}

std::string CarRow(const TeamCarInfoDispRecord* row) {
    return row->filler != 0 ? "-" : row->texts[0].text.substr(1);
}

// No filler case is needed, since this list repeats its teams instead of padding; the name is the
// sixth text here.
std::string InfoRow(const TeamInfoDispRecord* row) {
    return row->texts[5].text.substr(1);
}

// The clock is a member and is handed to GameInfo by the constructor body, so it exists before
// Initialize and is destroyed after Finalize.
class TeamListBuildersTest : public test::LayoutFixture {
public:
    TeamListBuildersTest() : clock(std::chrono::system_clock::from_time_t(kNow)) { Mode::GameInfo::Initialize(clock); }
    ~TeamListBuildersTest() override {
        Sys::VersionInfo::GetInstance().SetLocaleKind(kLocaleBefore);
        Mode::GameInfo::Finalize();
    }

    std::string ShownTeams() const { return Rows(teams, &TerminalTeamListInfo::GetTeamListInfoDispRecord, &ListRow); }
    std::string ShownCars() const { return Rows(cars, &TerminalTeamCarInfo::GetTeamCarInfoDispRecord, &CarRow); }

    // Adds records without rebuilding rows; the test must refresh or turn a page before it reads
    // them.
    void AddTeams(int count) {
        for (int number = 1; number <= count; ++number) {
            teams.AddRecord(MakeTeam(number));
        }
    }

    // Person 1 carries the leader mark and person 2 the own mark. Owned cars equal the number, so
    // person 1 has a single car and person 2 has one extra.
    void AddPeople(int count) {
        for (int number = 1; number <= count; ++number) {
            TeamCarInfoRecord record;
            record.userId = 50 + number;
            record.car.set_name("P" + std::to_string(number));
            record.car.set_level(47);
            record.ownedCars = number;
            // A minute short of whole days: person 1 has 86340 seconds left, person 2 has 172740.
            // Rounding down would show 0 and 1, rounding up shows 1 and 2.
            record.limit = static_cast<std::int32_t>(kNow + number * kDay - 60);
            record.leader = number == 1 ? 1 : 0;
            record.own = number == 2 ? 1 : 0;
            cars.AddRecord(record);
        }
    }

    static const int kLocaleBefore;
    common::ManualClock clock;
    TerminalTeamListInfo teams;
    TerminalTeamCarInfo cars;
};

// Read during static initialization, before a test can change the locale, so the destructor puts
// back the value the program started with.
const int TeamListBuildersTest::kLocaleBefore = Sys::VersionInfo::GetInstance().GetLocale();

TEST_F(TeamListBuildersTest, TheTeamListShowsTenTeamsAPageAndTheSecondHalfAlwaysStartsAgainFromTheFirst) {
    teams.Initialize(0);
    AddTeams(3);
    teams.RefreshTeamListInfoDispRecord(-1, -1);
    // There are twenty rows, ten for the page and ten for the wrap. Three teams leave seven
    // fillers in either half.
    EXPECT_EQ(ShownTeams(), "1 2 3 - - - - - - - 1 2 3 - - - - - - -");
    // Numbering restarts with the second half: the eleventh row shows the first team again, while
    // its key carries the row index 10.
    EXPECT_EQ(teams.GetTeamListInfoDispRecord(10)->texts[0].text, "001");
    EXPECT_EQ(teams.GetTeamListInfoDispRecord(10)->texts[0].key, "_sc_text_no00_10");

    // The page is chosen before the records are added. Initialize also drops the three earlier
    // teams; otherwise 28 would be listed and page 2 could not begin with team 21.
    teams.Initialize(2);
    AddTeams(25);
    teams.RefreshTeamListInfoDispRecord(-1, -1);
    EXPECT_EQ(ShownTeams(), "21 22 23 24 25 - - - - - 1 2 3 4 5 6 7 8 9 10");
    teams.NextPage();
    EXPECT_EQ(teams.GetPage(), 0) << "the last page leads to the first";
    // Stepping back from page 0 wraps to the last page, 2. The rows now hold the page left first
    // and the new page from row 10, the order a backward scroll needs.
    teams.PrevPage(TerminalTeamListInfo::kPerPage);
    EXPECT_EQ(teams.GetPage(), 2);
    EXPECT_EQ(ShownTeams(), "1 2 3 4 5 6 7 8 9 10 21 22 23 24 25 - - - - -") << "the page left, then the new one";
    // A refresh after the scroll moves the current page back to the upper half and the first page
    // to the lower.
    teams.RefreshTeamListInfoDispRecord(-1, -1);
    EXPECT_EQ(ShownTeams(), "21 22 23 24 25 - - - - - 1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ(teams.GetPageCount(), 3);

    for (const int row : {-1, 20}) {
        EXPECT_EQ(teams.GetTeamListInfoDispRecord(row), nullptr) << row;
    }
    teams.Initialize(0);
    teams.RefreshTeamListInfoDispRecord(-1, -1);
    // Without records there are no rows at all, not even fillers.
    EXPECT_EQ(teams.GetTeamListInfoDispRecord(0), nullptr);
    teams.PrevPage(TerminalTeamListInfo::kPerPage);
    // An empty list has no last page to wrap to, so stepping back gives -1. A page number is
    // therefore not a valid index by itself.
    EXPECT_EQ(teams.GetPage(), -1);
    teams.NextPage();
    EXPECT_EQ(teams.GetPage(), 0);
}

TEST_F(TeamListBuildersTest, ATeamRowShowsServerTextsAsGivenAndWhetherTheTeamTakesMembers) {
    pb::Team odd = MakeTeam(1);
    // Names from the server may contain printf directives. They must come out unchanged, so they
    // may be passed as text but not as a format.
    odd.set_name("%s%n");
    odd.set_leader_car_name("%d%%");
    odd.mutable_home_place()->set_shop_name("%s SHOP");
    odd.mutable_home_place()->set_region_id(13);
    pb::Team full = MakeTeam(2);
    full.set_fullfilled(true);
    pb::Team paused = MakeTeam(3);
    paused.set_recruitment_suspended(true);
    pb::Team homeless = MakeTeam(4);
    // The row must be built even when the team has no home place.
    homeless.clear_home_place();
    teams.Initialize(0);
    for (const pb::Team& team : {odd, full, paused, homeless}) {
        teams.AddRecord(team);
    }
    teams.RefreshTeamListInfoDispRecord(-1, -1);

    const TeamListInfoDispRecord& first = *teams.GetTeamListInfoDispRecord(0);
    EXPECT_EQ(first.texts[1].text, "%s%n");
    EXPECT_EQ(first.texts[2].text, "%d%%");
    // The founding is one day before the clock, 4 March 2031; single-digit months and days are
    // padded with spaces.
    EXPECT_EQ(first.texts[3].text, "2031.  3.  4");
    EXPECT_EQ(first.texts[4].text, "MEMBERS: 3  CARS: 5");
    // Compares the shop name and the two spaces after it, leaving the text for the region open.
    EXPECT_EQ(first.texts[5].text.substr(0, 9), "%s SHOP  ");
    EXPECT_EQ(first.texts[5].key, "_sc_text_team_data00_00");
    EXPECT_EQ(first.RowState(), "1:0");
    EXPECT_EQ(first.teamId, 1001u);
    EXPECT_EQ(first.locked, 0);
    // Full and paused teams share row state 3 after the row number, while an open team has 0.
    EXPECT_EQ(teams.GetTeamListInfoDispRecord(1)->RowState(), "2:3");
    EXPECT_EQ(teams.GetTeamListInfoDispRecord(2)->RowState(), "3:3");
    EXPECT_EQ(teams.GetTeamListInfoDispRecord(2)->locked, 1);
    EXPECT_EQ(teams.GetTeamListInfoDispRecord(3)->texts[5].text.substr(0, 2), "  ") << "an empty home";
}

TEST_F(TeamListBuildersTest, TheMemberListWrapsAtItsFifthRowAndMarksTheLeaderAndTheOwnRow) {
    cars.Initialize(TerminalTeamCarInfo::kMembers, 8, 4);
    AddPeople(5);
    cars.RefreshTeamCarInfoDispRecord(-1, -1);
    // Eight rows hold two pages of four: the fifth member opens the second page and three fillers
    // complete it.
    EXPECT_EQ(ShownCars(), "1 2 3 4 5 - - -");
    cars.NextPage();
    // On page 1 the lower half wraps to the first four members.
    EXPECT_EQ(ShownCars(), "5 - - - 1 2 3 4");
    cars.PrevPage(4);
    EXPECT_EQ(ShownCars(), "5 - - - 1 2 3 4") << "from page 1 back to page 0";

    const TeamCarInfoDispRecord& leader = *cars.GetTeamCarInfoDispRecord(4);
    // The state text holds the row number from 1, a %d still to be filled in, the leader mark and
    // the own mark.
    EXPECT_EQ(leader.RowState().substr(0, 9), "5:%d:1:0:") << leader.RowState();
    EXPECT_EQ(leader.texts[7].key, "") << "members have no limit";
    EXPECT_EQ(leader.texts[6].text, "") << "one car";
    const TeamCarInfoDispRecord& own = *cars.GetTeamCarInfoDispRecord(5);
    EXPECT_EQ(own.RowState().substr(0, 9), "6:%d:0:1:");
    EXPECT_EQ(own.own, 1);
    EXPECT_EQ(own.userId, 52u);
    // The text counts cars beyond the first: two owned give +1, while one owned gives an empty
    // text.
    EXPECT_EQ(own.texts[6].text, "CARS: +1");
    EXPECT_EQ(own.texts[0].key, "_sl_text_member_data00_05");
    EXPECT_EQ(own.texts[3].key, "_sl_text_member_data02_05_00");

    cars.Initialize(TerminalTeamCarInfo::kMembers, 8, 4);
    AddPeople(4);
    cars.RefreshTeamCarInfoDispRecord(-1, -1);
    // Unlike the team list, a member list that fits one page is followed by fillers and not by a
    // second copy of itself.
    EXPECT_EQ(ShownCars(), "1 2 3 4 - - - -") << "four members do not wrap";
    EXPECT_EQ(cars.GetTeamCarInfoDispRecord(8), nullptr);
    EXPECT_EQ(cars.GetTeamCarInfoDispRecord(-1), nullptr);
}

TEST_F(TeamListBuildersTest, ApplicantListsKeepTwoSpacerRowsWhileScrollingAndShowTheirLimits) {
    cars.Initialize(TerminalTeamCarInfo::kApplicants, 8, 3);
    AddPeople(2);
    cars.RefreshTeamCarInfoDispRecord(-1, -1);
    EXPECT_EQ(ShownCars(), "1 2 - - - - - -");
    EXPECT_EQ(cars.GetTeamCarInfoDispRecord(0)->texts[7].text, "1") << "the days left, a day begun counted whole";
    EXPECT_EQ(cars.GetTeamCarInfoDispRecord(1)->texts[7].text, "2");
    EXPECT_EQ(cars.GetTeamCarInfoDispRecord(0)->texts[7].key, "_sr_text_member_limit_num00");
    // Person 1 has the leader flag set in the record, yet the applicant mode reports 0 for both
    // marks.
    EXPECT_EQ(cars.GetTeamCarInfoDispRecord(0)->RowState().substr(0, 8), "1:%d:0:0") << "no marks for applicants";

    cars.Initialize(TerminalTeamCarInfo::kApplicants, 8, 3);
    AddPeople(7);
    // Seven applicants at three a page make pages 0 to 2. Stepping back from page 0 shows the
    // three left, two spacers, then the last page with number 7 alone. The argument 5 matches the
    // row where the new page begins.
    cars.PrevPage(5);
    EXPECT_EQ(ShownCars(), "1 2 3 - - 7 - -");
    cars.Initialize(TerminalTeamCarInfo::kApplicants, 8, 3);
    cars.PrevPage(5);
    EXPECT_EQ(ShownCars(), "- -") << "the spacers alone";
}

TEST_F(TeamListBuildersTest, CaptionsFollowTheModeAndTheEnglishLimitIsOneLine) {
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    cars.Initialize(TerminalTeamCarInfo::kMembers, 8, 4);
    // The table is fetched once and read again after later Initialize calls, so it must be
    // rewritten in place and stay at the same address.
    const TeamListText* captions = cars.GetFixedTextTable();
    EXPECT_EQ(captions[0].key, "_sc_but_text_member00_00");
    EXPECT_EQ(captions[7].text, "DAYS LEFT TO ANSWER");
    EXPECT_EQ(captions[8].text, " ") << "the count ends the line";
    EXPECT_EQ(captions[13].key, "") << "only the notices' applicants";
    cars.Initialize(TerminalTeamCarInfo::kNoticeApplicants, 8, 3);
    EXPECT_EQ(captions[13].text, "MAKE MEMBER");

    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    cars.Initialize(TerminalTeamCarInfo::kMembers, 8, 4);
    // In English the two slots trade places: the blank comes first and the caption second.
    EXPECT_EQ(captions[7].text, " ");
    EXPECT_EQ(captions[8].text, "DAYS LEFT TO ANSWER");
}

TEST_F(TeamListBuildersTest, TheTeamInfoWrapsWithoutFillersAndCountsLocalCalendarDays) {
    // The Japanese edition's clock runs nine hours ahead of UTC: now is 21:00 there.
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    TerminalTeamInfo info;
    info.Initialize();
    EXPECT_EQ(info.GetFixedTextTable()[4].key, "text_team_title03");
    // The second was founded at 08:00 today, which is 23:00 of the day before in UTC.
    const std::int64_t foundings[] = {kNow - 2 * kDay, kNow - 13 * 3600, kNow + kDay};
    for (int number = 1; number <= 3; ++number) {
        pb::Team team = MakeTeam(number);
        // Thirteen hours back is 23:00 on 4 March in UTC but 08:00 on 5 March in Japan. Counting
        // by UTC dates would give 1 day, by local dates 0. The founding a day ahead is held at 0
        // instead of going negative.
        team.set_created_at(static_cast<std::uint32_t>(foundings[number - 1]));
        info.AddRecord(team);
    }
    info.RefreshTeamInfoDispRecord(-1, -1);
    // Eight rows are filled by going round the three teams, so the list breaks off after the
    // second.
    EXPECT_EQ(Rows(info, &TerminalTeamInfo::GetTeamInfoDispRecord, &InfoRow), "1 2 3 1 2 3 1 2");
    EXPECT_EQ(info.GetTeamInfoDispRecord(0)->texts[2].text, "DAYS: 2");
    EXPECT_EQ(info.GetTeamInfoDispRecord(1)->texts[2].text, "DAYS: 0") << "the same day";
    EXPECT_EQ(info.GetTeamInfoDispRecord(2)->texts[2].text, "DAYS: 0") << "a founding ahead of the clock";
    EXPECT_EQ(info.GetTeamInfoDispRecord(5)->texts[5].key, "team_name05");
    info.NextPage();
    // A page step here moves on by one team, not by a screenful; three steps over three teams
    // return to page 0.
    EXPECT_EQ(Rows(info, &TerminalTeamInfo::GetTeamInfoDispRecord, &InfoRow), "2 3 1 2 3 1 2 3");
    info.NextPage();
    info.NextPage();
    EXPECT_EQ(info.GetPage(), 0);
    EXPECT_EQ(info.GetTeamInfoDispRecord(8), nullptr);
}

}  // namespace
}  // namespace tlayout
