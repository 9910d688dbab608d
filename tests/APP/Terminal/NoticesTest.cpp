// Between the login and the top menu: the top menu's buttons by level, campaign and dates, the competition notice by
// phase, the walk of the team notices, and the access code and registration address modules.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "APP/Device/Devices.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Wire/IcReaderWire.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Framework/TranMainImpl.h"
#include "APP/Terminal/Login/CampaignDates.h"
#include "APP/Terminal/Login/CompetitionNotices.h"
#include "APP/Terminal/Login/LoginPages.h"
#include "APP/Terminal/Login/RegistrationPages.h"
#include "APP/Terminal/Login/TopMenu.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Modules/NoticeModules.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "common/Clock.h"
#include "rig/Hardware/CabinetHardware.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace tlayout {
namespace {

using Mode::CabinetKind;
using Mode::PlaceInfo;
using Mode::ServerCalendar;

constexpr std::int64_t kDay = 86400;
/// 2031-03-05 12:00 UTC.
constexpr std::int64_t kNow = 1930478400;

template <class Response>
void Answer(RPCCtrlRes<Response>& holder, const std::function<void(Response&)>& fill) {
    // Plays the server's part: a call is begun on the holder, its response filled, and the closure
    // run to complete it. Success is set before fill runs, so fill may replace it; a fill that
    // clears the whole response has to set it again.
    Sys::Net::PendingCall<Response>& call = holder.begin();
    call.GetResponse().set_error(pb::ERR_SUCCESS);
    fill(call.GetResponse());
    call.MakeClosure()->Run();
}

// Tests pages and modules as plain objects, without playing their movies. The members are public
// because the case tables hold functions that take a NoticesTest&, and a test's derived class
// could not reach protected members through a reference to the base. GameInfo, VersionInfo and the
// shared state outlive a test, so the constructor sets what the tests assume and the destructor
// puts it back.
class NoticesTest : public ::testing::Test {
public:
    NoticesTest() : clock(std::chrono::system_clock::from_time_t(kNow)) {
        Mode::GameInfo::Initialize(clock);
        // An empty calendar has 0 for its dates: the campaigns count as long over, and no
        // suspension is announced.
        SetCalendar({});
        Mode::GameInfo::GetInstance().SetMgCardSetting(true);
    }
    ~NoticesTest() override {
        shared.reset();
        shared.clearTeamNoticeFlags();
        GhostCompetitionTargetMgr::Destroy();
        // The edition is kept outside the fixture, so the level and locale that a case left behind
        // are replaced by those the program started with.
        Sys::VersionInfo::GetInstance().SetContentLevel(kLevelBefore);
        Sys::VersionInfo::GetInstance().SetLocaleKind(kLocaleBefore);
        Mode::GameInfo::Finalize();
    }

    // The calendar is replaced whole, so a date set by one case does not reach the next.
    void SetCalendar(const ServerCalendar& calendar) {
        PlaceInfo place = Mode::GameInfo::GetInstance().GetPlaceInfo();
        place.kind = CabinetKind::Terminal;
        place.calendar = calendar;
        Mode::GameInfo::GetInstance().SetPlaceInfo(place);
    }

    /// Outside the Japanese edition every level is the full one.
    static void SetEdition(int level, int locale) {
        Sys::VersionInfo::GetInstance().SetContentLevel(level);
        Sys::VersionInfo::GetInstance().SetLocaleKind(locale);
    }

    /// The player's login: his cars by model, `owned` of them counted.
    void LogIn(std::initializer_list<std::uint32_t> models, std::uint32_t owned,
               const std::function<void(pb::LoadUserResponse&)>& more = {}) {
        Answer<pb::LoadUserResponse>(holders.m_loadUser, [&](pb::LoadUserResponse& response) {
            response.set_user_id(7);
            response.set_num_of_owned_cars(owned);
            for (const std::uint32_t model : models) {
                pb::Car& car = *response.add_cars();
                // The size already counts the car just added, so the ids start at 101.
                car.set_car_id(100 + response.cars_size());
                car.set_model(model);
            }
            // Runs last and may undo what was filled in above, as the test with an unregistered
            // card does by clearing the response.
            if (more) {
                more(response);
            }
        });
        // One index for each car in the finished answer, not for each model passed in: if the
        // extra step cleared the cars, the list stays empty too. The owned number is separate, so
        // a garage can count 100 cars with one of them listed.
        shared.m_vecCarIndex.clear();
        for (int index = 0; index < holders.m_loadUser.response().cars_size(); ++index) {
            shared.m_vecCarIndex.push_back(static_cast<std::uint16_t>(index));
        }
    }

    /// The team information of the login.
    void Team(const std::function<void(pb::LoadTeamInformationResponse&)>& fill) {
        Answer<pb::LoadTeamInformationResponse>(holders.m_loadTeamInformation, fill);
    }

    static void Notice(pb::LoadTeamInformationResponse& team, pb::TeamNoticeEntry kind) {
        team.add_notice_entries()->set_notice_type(kind);
    }

    static void InTeam(pb::LoadTeamInformationResponse& team, std::uint32_t leader) {
        // Makes a team record exist, which is what tells a player in a team from one without.
        // Whether he leads it depends on the id passed, since LogIn gives the player 7.
        pb::Team& record = *team.mutable_team();
        record.set_team_id(3);
        record.set_leader_user_id(leader);
    }

    static const int kLevelBefore;
    static const int kLocaleBefore;

    common::ManualClock clock;
    CLocalShared& shared = CLocalShared::Get();
    CRPCCtrlResSet& holders = shared.m_rHolders;
};

// Read during static initialization, before a test can change the edition, so these are the values
// to return to.
const int NoticesTest::kLevelBefore = Sys::VersionInfo::GetInstance().GetStoredContentLevel();
const int NoticesTest::kLocaleBefore = Sys::VersionInfo::GetInstance().GetLocale();

// ---- The top menu ----------------------------------------------------------------------------------------------

TEST_F(NoticesTest, TheTopMenusButtonsFollowTheLevelTheCampaignAndTheDates) {
    const std::int64_t now = kNow;
    // Began yesterday and ends in ten days; the one below ended yesterday.
    const ServerCalendar running{.carCampaignStart = now - kDay, .carCampaignEnd = now + 10 * kDay};
    const ServerCalendar over{.carCampaignStart = now - 20 * kDay, .carCampaignEnd = now - kDay};
    struct Case {
        const char* what;
        int level;
        int locale;
        ServerCalendar calendar;
        std::vector<std::uint32_t> models;
        std::uint32_t owned;
        // Applied after the login has been answered, so it can change that answer or a setting.
        std::function<void(NoticesTest&)> more;
        const char* states;
    };
    // The expected texts are button:state pairs in the menu's order. Button 5 is there when the
    // garage is full or the campaign's car is owned, which is model 53 at level 4 and 54 at level
    // 2. A garage is full at 100 cars, or at 99 when the campaign was accepted and its car is
    // still to come, as that car takes the last place. For button 3 a closed take-over, state 10,
    // goes before a missing card unit, state 1.
    const std::vector<Case> kCases = {
        {"the example: level 5, a car of another model, no second card's right",
         5,
         0,
         running,
         {7},
         1,
         {},
         "1:0,3:0,4:1,2:0"},
        {"a full garage at level 5", 5, 0, running, {7}, 100, {}, "1:0,3:6,4:1,5:6,2:0"},
        {"a full garage after the campaign", 5, 0, over, {7}, 100, {}, "1:0,3:6,4:1,5:1,2:0"},
        {"the campaign's car owned at level 4", 4, 0, running, {53}, 1, {}, "1:0,3:0,4:1,5:6,2:0"},
        {"99 cars, the campaign accepted, its car not yet had",
         4,
         0,
         running,
         {7},
         99,
         [](NoticesTest& t) { t.shared.m_valueStore.setInt(kKeyCampaignEntered, 1); },
         "1:0,3:6,4:1,2:0"},
        {"99 cars and the campaign's car had",
         4,
         0,
         running,
         {54, 53},
         99,
         [](NoticesTest& t) { t.shared.m_valueStore.setInt(kKeyCampaignEntered, 1); },
         "1:0,3:0,4:1,5:6,2:0"},
        {"level 2's campaign car", 2, 0, running, {54}, 1, {}, "1:0,3:0,4:1,5:6,2:0"},
        {"level 3 has no campaign", 3, 0, running, {7}, 1, {}, "1:0,3:0,4:1,2:0"},
        {"teams open from level 2", 1, 0, {}, {7}, 1, {}, "1:0,3:0,4:1,2:8"},
        {"level 0 as level 1", 0, 0, running, {7}, 1, {}, "1:0,3:0,4:1,2:8"},
        {"no car", 2, 0, running, {}, 0, {}, "1:1,3:0,4:1,2:1"},
        {"a second card's right",
         3,
         0,
         {},
         {7},
         1,
         [](NoticesTest& t) {
             // The present answer is copied before a new call is begun, so the user and his car
             // are kept and just the count is added. With it, button 4 goes from state 1 to 0.
             pb::LoadUserResponse response = t.holders.m_loadUser.response();
             response.set_hp600_count(2);
             Answer<pb::LoadUserResponse>(t.holders.m_loadUser, [&](auto& answer) { answer = response; });
         },
         "1:0,3:0,4:0,2:0"},
        {"no magnetic card unit",
         3,
         0,
         {},
         {7},
         1,
         [](NoticesTest&) { Mode::GameInfo::GetInstance().SetMgCardSetting(false); },
         "1:0,3:1,4:1,2:0"},
        {"the take-over closed, even without the unit",
         3,
         0,
         ServerCalendar{.successionClose = now - kDay},
         {7},
         1,
         [](NoticesTest&) { Mode::GameInfo::GetInstance().SetMgCardSetting(false); },
         "1:0,3:10,4:1,2:0"},
        {"teams suspended", 3, 0, ServerCalendar{.teamSuspension = now}, {7}, 1, {}, "1:0,3:0,4:1,2:10"},
        {"teams to be suspended",
         3,
         0,
         ServerCalendar{.teamSuspensionAnnouncement = now - kDay, .teamSuspension = now + kDay},
         {7},
         1,
         {},
         "1:0,3:0,4:1,2:0"},
    };
    for (const Case& entry : kCases) {
        SCOPED_TRACE(entry.what);
        // Also drops the stored campaign entry and the changed login of the case before.
        shared.reset();
        // Two of the cases switch the card unit off, so it is switched on again for each.
        Mode::GameInfo::GetInstance().SetMgCardSetting(true);
        SetEdition(entry.level, entry.locale);
        SetCalendar(entry.calendar);
        // Answered here rather than through LogIn, which takes an initializer list and cannot be
        // given the table's vector.
        Answer<pb::LoadUserResponse>(holders.m_loadUser, [&](pb::LoadUserResponse& response) {
            response.set_user_id(7);
            response.set_num_of_owned_cars(entry.owned);
            for (const std::uint32_t model : entry.models) {
                response.add_cars()->set_model(model);
            }
        });
        shared.m_vecCarIndex.clear();
        for (std::size_t index = 0; index < entry.models.size(); ++index) {
            shared.m_vecCarIndex.push_back(static_cast<std::uint16_t>(index));
        }
        if (entry.more) {
            // Has to come after the login, because one of these functions starts from the answered
            // response.
            entry.more(*this);
        }
        CC051_4 menu(*FindPageClass("CC051_4"), shared);
        menu.onInit();
        EXPECT_EQ(menu.makeButtonStates(), entry.states);
    }
}

TEST_F(NoticesTest, TheTopMenuChoosesItsLayoutByLevelAndCampaign) {
    // The team campaign decides the layout at levels 0 and 1: running, over, and not yet begun
    // give three different ones.
    const ServerCalendar teamRunning{.teamCampaignStart = kNow - kDay, .teamCampaignEnd = kNow + kDay};
    const ServerCalendar teamOver{.teamCampaignStart = kNow - 2 * kDay, .teamCampaignEnd = kNow - kDay};
    struct Case {
        int level;
        int locale;
        ServerCalendar calendar;
        int flashType;
    };
    // At levels 2, 4 and 5 the car campaign's layout follows from the level, even with an empty
    // calendar; level 3 has none, and neither has level 5 outside the Japanese edition. Dates
    // matter at levels 0 and 1, where a campaign that starts tomorrow gives the plain layout.
    const Case kCases[] = {
        {5, 0, {.carCampaignEnd = kNow}, CC051_4::kCarCampaign},
        {5, 1, {}, CC051_4::kNoCampaign},
        {4, 0, {}, CC051_4::kCarCampaign},
        {3, 0, {}, CC051_4::kNoCampaign},
        {2, 0, {}, CC051_4::kCarCampaign},
        {1, 0, teamRunning, CC051_4::kTeamCampaign},
        {1, 0, teamOver, CC051_4::kTeamCampaignOver},
        {0, 0, {.teamCampaignStart = kNow + kDay, .teamCampaignEnd = kNow + 2 * kDay}, CC051_4::kPlain},
        {1, 0, {}, CC051_4::kTeamCampaignOver},  // No calendar yet: an end of 0 is long past.
    };
    for (const Case& entry : kCases) {
        SetEdition(entry.level, entry.locale);
        SetCalendar(entry.calendar);
        CC051_4 menu(*FindPageClass("CC051_4"), shared);
        menu.onInit();
        EXPECT_EQ(menu.getFlashType(), entry.flashType) << entry.level << " " << entry.locale;
    }
}

TEST_F(NoticesTest, ACampaignRunsFromItsStartToItsEndBothIncludedAndItsDaysCountByDate) {
    const std::time_t now = kNow;
    struct Case {
        std::time_t start;
        std::time_t end;
        CarCampaignStatus car;
        TeamCampaignStatus team;
    };
    // The rows stand on both sides of each edge: a start or an end equal to now counts as running,
    // an end one second ago is over, and a start one second ahead is not yet.
    const Case kCases[] = {
        {now, now + kDay, CARGETCAMPAIGN_NOW, TEAMGETCAMPAIGN_NOW},
        {now - kDay, now, CARGETCAMPAIGN_NOW, TEAMGETCAMPAIGN_NOW},
        {now - kDay, now - 1, CARGETCAMPAIGN_OVER, TEAMGETCAMPAIGN_OVER},
        {now + 1, now + kDay, CARGETCAMPAIGN_NON, TEAMGETCAMPAIGN_NON},
        {0, 0, CARGETCAMPAIGN_OVER, TEAMGETCAMPAIGN_OVER},
    };
    for (const Case& entry : kCases) {
        // Both campaigns get the same dates, so one row checks both functions.
        SetCalendar({.teamCampaignStart = entry.start,
                     .teamCampaignEnd = entry.end,
                     .carCampaignStart = entry.start,
                     .carCampaignEnd = entry.end});
        EXPECT_EQ(car_get_campaign_status(), entry.car) << entry.start - now << " " << entry.end - now;
        EXPECT_EQ(team_get_campaign_status(), entry.team) << entry.start - now << " " << entry.end - now;
    }
    // Local noon: the end's time of day does not count, only its date.
    const std::time_t localNoon = Mode::GameInfo::ToTime_t(now);
    // Cuts the local time down to a whole number of days, which is the start of the local date. If
    // the zone were nine hours ahead, the local time would be 21:00 and this would take 21 hours
    // off.
    const std::time_t localMidnight = localNoon - localNoon % kDay;
    const std::time_t offset = localNoon - now;
    // The last second of today is 0 days away and the next one, at midnight, is 1. Three days and
    // five seconds after midnight is 3, and the second before midnight is already -1.
    for (const auto& [end, days] : {std::pair{localMidnight + kDay - 1, 0},
                                    {localMidnight + kDay, 1},
                                    {localMidnight + 3 * kDay + 5, 3},
                                    {localMidnight - 1, -1}}) {
        // The ends are written in local time, while the calendar is compared with the clock's UTC
        // time, so the shift is taken off again.
        SetCalendar({.carCampaignStart = now - 30 * kDay, .carCampaignEnd = end - offset});
        EXPECT_EQ(campaignDaysLeft(), days) << end - localMidnight;
    }
}

TEST_F(NoticesTest, TheTeamCampaignsPeriodNamesBothDaysWithTheirWeekdaysAndTimes) {
    // The distance from UTC to the operator's zone, taken at kNow and used for the dates below.
    // That relies on the zone having the same shift in August 2011.
    const std::time_t offset = Mode::GameInfo::ToTime_t(kNow) - kNow;
    // timegm reads the fields as UTC; subtracting the shift gives the moment at which the local
    // clock shows them. Months count from 0 and years from 1900, so 7 and 111 are August 2011.
    const auto local = [&](int day, int hour, int minute) {
        std::tm fields{.tm_sec = 0, .tm_min = minute, .tm_hour = hour, .tm_mday = day, .tm_mon = 7, .tm_year = 111};
        return timegm(&fields) - offset;
    };
    // The second row shows the padding: an hour below ten gets a blank before it, a minute below
    // ten a zero, and the day of the month nothing.
    const struct {
        std::time_t start;
        const char* text;
    } kCases[] = {
        {local(1, 10, 0), "2011年8月1日（月）10時00分から～2011年8月31日（水）23時59分まで"},
        {local(7, 9, 5), "2011年8月7日（日） 9時05分から～2011年8月31日（水）23時59分まで"},
    };
    for (const auto& entry : kCases) {
        SetCalendar({.teamCampaignStart = entry.start, .teamCampaignEnd = local(31, 23, 59)});
        CPageTextMap texts;
        // Without a layout the period is still written, but the countdown under the given key is
        // left out.
        camp_layout_setting(nullptr, texts, "text_camp_date_count00");
        EXPECT_EQ(texts["text_camp_date"], entry.text);
        EXPECT_FALSE(texts.contains("text_camp_date_count00")) << "no countdown without a layout";
    }
}

// ---- The competition's notice ----------------------------------------------------------------------------------

TEST_F(NoticesTest, TheCompetitionNoticeShowsOncePerStageAndOnlyToThoseItConcerns) {
    // The destructor destroys the manager, so no later test finds this one's schedule.
    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    struct Case {
        const char* what;
        GhostCompetitionPhase phase;
        std::uint32_t tutorials;
        pb::GhostCompetitionParticipantState state;
        // True puts the final into a pause between its races, false into a race.
        bool interval;
        bool skipped;
    };
    constexpr auto kNotice = pb::TUTORIAL_COMPETITION_NOTICE;
    constexpr auto kFinished = pb::TUTORIAL_COMPETITION_FINISHED;
    // Up to the final, the notice bit hides a notice already seen; once the competition has ended,
    // the finished bit does. The final at rest is shown even when seen. Between the stages and in
    // the final the player must have qualified, after the end he must have taken part, and a
    // closed competition shows nothing.
    const Case kCases[] = {
        {"before the qualifying", kCompetitionBeforeQualifying, 0, pb::COMPETITION_NOT_PARTICIPATED, false, false},
        {"before the qualifying, seen", kCompetitionBeforeQualifying, kNotice, pb::COMPETITION_QUALIFIED, false, true},
        {"the qualifying", kCompetitionQualifying, 0, pb::COMPETITION_NOT_PARTICIPATED, false, false},
        {"between the stages, qualified", kCompetitionBeforeFinal, 0, pb::COMPETITION_QUALIFIED, false, false},
        {"between the stages, not taking part", kCompetitionBeforeFinal, 0, pb::COMPETITION_NOT_PARTICIPATED, false,
         true},
        {"the final at rest, seen", kCompetitionFinal, kNotice, pb::COMPETITION_QUALIFIED, true, false},
        {"the final racing, seen", kCompetitionFinal, kNotice, pb::COMPETITION_QUALIFIED, false, true},
        {"the final, not taking part", kCompetitionFinal, 0, pb::COMPETITION_NOT_PARTICIPATED, true, true},
        {"closed", kCompetitionClosed, 0, pb::COMPETITION_PARTICIPATED, false, true},
        {"ended, a participant", kCompetitionEnded, 0, pb::COMPETITION_PARTICIPATED, false, false},
        {"ended, seen", kCompetitionEnded, kFinished, pb::COMPETITION_WON, false, true},
        {"no competition now", kCompetitionNone, 0, pb::COMPETITION_PARTICIPATED, false, false},
        {"no competition now, nor taken part", kCompetitionNone, 0, pb::COMPETITION_NOT_PARTICIPATED, false, true},
    };
    for (const Case& entry : kCases) {
        SCOPED_TRACE(entry.what);
        shared.reset();
        // The phase's stage began an hour ago; the final races ten minutes and rests ten, and began 15 minutes ago.
        const std::int32_t now = static_cast<std::int32_t>(kNow);
        // A race and its pause make a cycle of 20 minutes. Fifteen minutes in is past the ten of
        // racing and so at rest; five minutes in is still racing.
        const std::int32_t final = entry.interval ? now - 15 * 60 : now - 5 * 60;
        pb::RegisterSystemInfoResponse info;
        // With no competition the last id is 4 and no schedule is sent; otherwise the id matches
        // the schedule's 5.
        info.set_latest_competition_id(entry.phase == kCompetitionNone ? 4 : 5);
        if (entry.phase != kCompetitionNone) {
            pb::GhostCompetitionSchedule& schedule = *info.mutable_competition_schedule();
            const int phase = entry.phase;
            // The boundaries still to come, one hour apart in the order of the stages.
            const std::int32_t times[] = {now + 3600, now + 2 * 3600, now + 3 * 3600, now + 4 * 3600, now + 5 * 3600};
            // Every boundary up to the phase lies in the past.
            auto at = [&](int boundary) {
                // Relies on the phases being numbered in the order of time, so that phase n has n
                // - 1 boundaries behind it. For phase 3 the qualifying started two hours ago and
                // closed one hour ago, and the final is still times[2], three hours ahead.
                return phase >= boundary + 2 ? now - 3600 * (phase - boundary - 1) : times[boundary];
            };
            schedule.set_competition_id(5);
            schedule.set_qualifying_period_start_at(at(0));
            schedule.set_qualifying_period_close_at(at(1));
            // In the final the computed start would be exactly one hour ago, which is the
            // beginning of a fourth race; the chosen start decides between race and pause instead.
            schedule.set_competition_start_at(phase == kCompetitionFinal ? final : at(2));
            schedule.set_competition_close_at(at(3));
            schedule.set_competition_end_at(at(4));
            schedule.set_length_of_period(600);
            schedule.set_length_of_interval(600);
        }
        GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(info);
        // Proves the made-up schedule first: if it gave another phase, the result for the page
        // would say nothing about this row.
        ASSERT_EQ(GhostCompetitionTargetMgr::GetInstance()->GetCompetitionStates(), entry.phase);
        Answer<pb::LoadUserResponse>(holders.m_loadUser, [&](pb::LoadUserResponse& response) {
            response.set_user_id(7);
            response.set_tutorials(entry.tutorials);
            response.set_competition_user_state(entry.state);
        });
        CC051_10_0 notice(*FindPageClass("CC051_10_0"), shared);
        // The page is asked whether it is skipped after its onInit and a first onWait, without
        // being shown.
        notice.onInit();
        notice.onWait();
        EXPECT_EQ(notice.isSkipped(), entry.skipped);
    }
}

TEST_F(NoticesTest, TheScheduleIsTheQualifyingsLocalDateInFullWidthDigits) {
    // Must come before the manager is created: without one there is no date to write.
    EXPECT_EQ(makeSchejuleStr(kNow), "");
    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    // Noon of 5 March in the operator's zone.
    const std::time_t noon = kNow - (Mode::GameInfo::ToTime_t(kNow) - kNow);
    EXPECT_EQ(makeSchejuleStr(noon), "２０３１．３．５");
    // 5 March is day 64 of 2031, and 300 days later is day 364, 30 December. Two-digit months and
    // days are written out, while the one-digit ones above get no padding.
    EXPECT_EQ(makeSchejuleStr(noon + 300 * kDay), "２０３１．１２．３０");
}

// ---- The team notices ------------------------------------------------------------------------------------------

TEST_F(NoticesTest, TheTeamNoticesChooseTheNextOneFromTheTeamAndWhatWasSeen) {
    constexpr std::uint32_t kPlayer = 7;
    struct Case {
        const char* what;
        std::function<void(pb::LoadTeamInformationResponse&)> team;
        std::function<void(CLocalShared&)> seen;
        std::uint16_t event;
        // True when the decision itself closes the notices, which happens when there is nothing
        // left to show.
        bool confirmed;
        bool suspension = false;
    };
    const auto none = [](CLocalShared&) {};
    // In a team the order is the prize, the joining, the new leader, then the applicants, with
    // separate events for leader and member in the last two. Without a team a forced dissolution
    // goes before an ordinary one, and an open application silences both; a joined notice without
    // a team is passed over. When nothing is left the event is 12, or 18 with an announced
    // suspension.
    const std::vector<Case> kCases = {
        {"no team, nothing waiting", [](auto&) {}, none, 12, true},
        {"no team, teams to be suspended", [](auto&) {}, none, 18, true, true},
        {"the prize first",
         [](auto& team) {
             InTeam(team, kPlayer);
             Notice(team, pb::NOTICE_JOINED);
             Notice(team, pb::NOTICE_TEAM_PRIZE);
         },
         none, 22, false},
        {"a leader's join before his leadership",
         [](auto& team) {
             InTeam(team, kPlayer);
             Notice(team, pb::NOTICE_LEADER_CHANGED);
             Notice(team, pb::NOTICE_JOINED);
         },
         none, 13, false},
        {"the new leader",
         [](auto& team) {
             InTeam(team, kPlayer);
             Notice(team, pb::NOTICE_LEADER_CHANGED);
         },
         none, 15, false},
        {"a member under a new leader",
         [](auto& team) {
             InTeam(team, 9);
             Notice(team, pb::NOTICE_LEADER_CHANGED);
         },
         none, 16, false},
        {"applicants for the leader, the leader's notice seen",
         [](auto& team) {
             InTeam(team, kPlayer);
             Notice(team, pb::NOTICE_LEADER_CHANGED);
             team.add_applicants();
         },
         [](CLocalShared& s) { s.m_bLeaderChangeSeen = 1; }, 23, false},
        {"applicants for a member",
         [](auto& team) {
             InTeam(team, 9);
             team.add_applicants();
         },
         none, 24, false},
        {"a member with nothing left", [](auto& team) { InTeam(team, 9); }, none, 12, true},
        {"no team: forced dissolution wins",
         [](auto& team) {
             Notice(team, pb::NOTICE_DISSOLVED);
             Notice(team, pb::NOTICE_FORCEDLY_DISSOLVED);
         },
         none, 17, false},
        {"no team: the former team dissolved", [](auto& team) { Notice(team, pb::NOTICE_DISSOLVED); }, none, 14, false},
        {"applying: no dissolution notices",
         [](auto& team) {
             team.set_applying(true);
             Notice(team, pb::NOTICE_DISSOLVED);
         },
         none, 12, true},
        {"applying with an approval for a team he is not in",
         [](auto& team) {
             team.set_applying(true);
             Notice(team, pb::NOTICE_JOINED);
         },
         none, 18, true, true},
    };
    for (const Case& entry : kCases) {
        SCOPED_TRACE(entry.what);
        shared.reset();
        // Called as well as reset, so that a notice marked as seen in one row is not skipped in
        // the next. The row's own flags are set after it.
        shared.clearTeamNoticeFlags();
        SetCalendar(entry.suspension ? ServerCalendar{.teamSuspensionAnnouncement = kNow - kDay} : ServerCalendar{});
        LogIn({7}, 1);
        Team(entry.team);
        entry.seen(shared);
        CC122 notices(*FindModule(kStateC122), MakeModulePages(*FindModule(kStateC122), shared), shared);
        // Called directly, without start, so the flags set by the row are still there when the
        // choice is made.
        notices.decideStartEvent();
        EXPECT_EQ(notices.getStartEvent(), entry.event);
        EXPECT_EQ(shared.m_bTeamNoticesConfirmed, entry.confirmed ? 1 : 0);
    }
}

TEST_F(NoticesTest, ALeadersNoticesComeOneAfterAnotherAndTheWalkEndsAtTheMenu) {
    LogIn({7}, 1);
    Team([](pb::LoadTeamInformationResponse& team) {
        InTeam(team, 7);
        Notice(team, pb::NOTICE_JOINED);
        Notice(team, pb::NOTICE_LEADER_CHANGED);
        team.add_applicants();
    });
    // The first start has to wipe this; otherwise the walk below would pass over the leader's
    // notice.
    shared.m_bLeaderChangeSeen = 1;  // From another visit of this terminal: shown again.
    CC122 notices(*FindModule(kStateC122), MakeModulePages(*FindModule(kStateC122), shared), shared);
    int reported = kStateNoChange;
    // The first start returns no page but reports the decision state, and the flags are cleared on
    // the way. The page comes from the start after it.
    EXPECT_EQ(notices.start(reported), nullptr) << "the first run only decides to decide";
    EXPECT_EQ(reported, CC122::kDecisionState);
    EXPECT_EQ(shared.m_bLeaderChangeSeen, 0);

    reported = kStateNoChange;
    EXPECT_EQ(notices.start(reported), notices.findPage(111));
    shared.m_bTeamJoinedSeen = 1;  // As its OK does.
    // Event 0 means on to the next notice: the module chooses again from the flags. The test sets
    // these by hand, as no page is shown here, and the walk goes from 111 to 113 to 115.
    EXPECT_EQ(notices.run(0, reported), notices.findPage(113));
    shared.m_bLeaderChangeSeen = 1;
    EXPECT_EQ(notices.run(0, reported), notices.findPage(115));
    // The module does not confirm while it still has a page to show; confirming on the closing
    // press is left to the page.
    EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 0);
    reported = kStateNoChange;
    EXPECT_EQ(notices.run(12, reported), nullptr) << "later";
    EXPECT_EQ(reported, kStateC051);
    EXPECT_EQ(notices.getState(), kFreshState) << "the next entry starts afresh";
}

TEST_F(NoticesTest, EachLoginStartsWithTheTeamNoticesUnreadAndUnconfirmed) {
    // One player confirmed his notices at this terminal; the next is known, or a new card that he then registers.
    for (const bool known : {true, false}) {
        shared.m_bTeamNoticesConfirmed = 1;
        shared.m_bPrizeNoticeSeen = 1;
        shared.m_bTeamDissolvedSeen = 1;
        LogIn({7}, 1, [&](pb::LoadUserResponse& player) {
            if (!known) {
                // An unregistered card gets an answer that succeeds but has no user id. Clearing
                // also wipes the success that Answer had set, so it is set again.
                player.Clear();
                player.set_error(pb::ERR_SUCCESS);
            }
        });
        CC051_3 login(*FindPageClass("CC051_3"), shared);
        login.setTransEventIdxAtRPCT051();
        // A known player leaves the event unset for now, while a card without a player goes to the
        // new player's choice with 54. The flags have to be cleared on both ways.
        EXPECT_EQ(login.getTransEventIdx(), known ? EventIdxInit : 54) << known;
        EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 0) << known;
        EXPECT_EQ(shared.m_bPrizeNoticeSeen, 0) << known;
        EXPECT_EQ(shared.m_bTeamDissolvedSeen, 0) << known;
    }
}

// ---- The access code and the registration address ---------------------------------------------------------------

TEST_F(NoticesTest, APlainCardGetsTheAccessCodeModulesNoticeWhoseFinishStartsItAfresh) {
    CC051a access(*FindModule(kStateC051a), MakeModulePages(*FindModule(kStateC051a), shared), shared);
    int reported = kStateNoChange;
    // With no touched card in the shared state the module starts on page 25 with event 44; a phone
    // gets another page and event, as a later test shows.
    EXPECT_EQ(access.start(reported), access.findPage(25));
    EXPECT_EQ(access.getStartEvent(), 44);
    EXPECT_EQ(access.run(51, reported), nullptr);
    EXPECT_EQ(reported, kStateC021);
    EXPECT_EQ(access.getState(), kFreshState);

    // The module went back to its fresh state, so this start begins again from the first page.
    EXPECT_EQ(access.start(reported), access.findPage(25));
    EXPECT_EQ(access.run(42, reported), access.findPage(25)) << "no rule: the page again";
    EXPECT_EQ(access.run(44, reported), nullptr);
    EXPECT_EQ(reported, kStateC051_10);
    // The state keeps the module it left for instead of becoming fresh, unlike the exit with event
    // 51 above.
    EXPECT_EQ(access.getState(), kStateC051_10) << "left without its reset";
}

TEST_F(NoticesTest, TheRegistrationAddressTakesTheFirstKnownCodeAndEncodesIt) {
    CICCard::setRegistrationSite({.host = "register.example", .title = "CARD"});
    // The number is padded to three digits, 6 to 006, and a code of plain letters and digits is
    // passed as it is.
    EXPECT_EQ(CICCard::makeRegistrationAddress("12AB", 6), "https://register.example/regq.html?id=006&ac=12AB");
    // An unencoded & would end the ac parameter and cut the code short. The é becomes two escapes
    // because it is encoded byte by byte from its UTF-8 form.
    EXPECT_EQ(CICCard::makeRegistrationAddress("a&b=c d/é", 6),
              "https://register.example/regq.html?id=006&ac=a%26b%3Dc%20d%2F%C3%A9");

    // The answers are given from the weakest source to the strongest: the asked code, then the
    // created user's, then the login's. Each new one replaces the result, so the login's code wins
    // when all three are known.
    CC051_9_1 send(*FindPageClass("CC051_9_1"), shared);
    EXPECT_EQ(send.getAccessCode(), "");
    Answer<pb::AskAccessCodeResponse>(holders.m_askAccessCode, [](auto& answer) { answer.set_access_code("3"); });
    EXPECT_EQ(send.getAccessCode(), "3");
    Answer<pb::CreateUserResponse>(holders.m_createUser, [](auto& answer) { answer.set_access_code("2"); });
    EXPECT_EQ(send.getAccessCode(), "2");
    LogIn({}, 0, [](pb::LoadUserResponse& answer) { answer.set_access_code("1"); });
    EXPECT_EQ(send.getAccessCode(), "1");
}

/// The pages themselves, with their movies.
class NoticePagesTest : public test::LayoutFixture {
protected:
    NoticePagesTest() { Mode::GameInfo::Initialize(); }
    ~NoticePagesTest() override { shared.reset(); }

    // Drives a page by hand: main is stepped first, then the page's layouts, which main does not
    // do for a page it has not chosen itself. The condition is asked last and often calls the
    // page's own steps.
    bool Step(CPageBase& page, const std::function<bool()>& done) {
        return RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return done();
        });
    }

    // The pages come from main's own modules, so they share its started layouts; the id must be
    // one that the named module holds.
    CPageBase& Page(TranState module, int id) {
        return *dynamic_cast<CPageBase*>(main.getImpl().findModule(module)->findPage(id));
    }

    CLocalShared& shared = CLocalShared::Get();
    CTranMain main{shared, MakeTerminalModules(shared)};
};

TEST_F(NoticePagesTest, WithoutAnAccessCodeThePushGoesBackAsTheBackButtonDoes) {
    CICCard::setRegistrationSite({.host = "register.example", .title = "CARD"});
    main.init();
    ASSERT_TRUE(RunFramesUntil([&] { return main.wait(); }));
    for (const bool registered : {true, false}) {
        // Drops the login of the round before, so the second round really has no user.
        shared.m_rHolders.reset();
        if (registered) {
            Sys::Net::PendingCall<pb::LoadUserResponse>& call = shared.m_rHolders.m_loadUser.begin();
            call.GetResponse().set_error(pb::ERR_SUCCESS);
            // A user id but no access code: the login is valid, yet there is nothing to build an
            // address from.
            call.GetResponse().set_user_id(7);
            call.MakeClosure()->Run();
        }
        CPageBase& send = Page(kStateC051b, 27);
        // Filled up again so that the countdown cannot run out during the round and choose an
        // event of its own.
        shared.m_layoutTimer.setRemain(kCountdownSteps, true);
        send.onInit();
        ASSERT_TRUE(Step(send, [&] { return send.onWait(); }));
        ASSERT_TRUE(Step(send, [&] {
            send.onCtrl();
            return send.isSetItTransEventIdx();
        }));
        // A registered player goes back with 43 and one without a login with 42; in both cases the
        // page chooses the event itself, without a press.
        EXPECT_EQ(send.getTransEventIdx(), registered ? 43 : 42) << "nothing is pushed: back";
        send.onTerm();
    }
    main.onTerm();
}

TEST_F(NoticePagesTest, TheCampaignButtonOpensTheCarCampaignOnlyAtALevelWithACampaignCar) {
    // This fixture does not restore the edition, so the test keeps the level and sets it back at
    // its end.
    const int levelBefore = Sys::VersionInfo::GetInstance().GetStoredContentLevel();
    main.init();
    ASSERT_TRUE(RunFramesUntil([&] { return main.wait(); }));
    for (const int level : {3, 4}) {
        Sys::VersionInfo::GetInstance().SetContentLevel(level);
        shared.m_rHolders.reset();
        Answer<pb::LoadUserResponse>(shared.m_rHolders.m_loadUser, [](pb::LoadUserResponse& player) {
            player.set_user_id(7);
            player.set_num_of_owned_cars(1);
            // An ordinary model, not the campaign's, so the campaign's car is still to be had at
            // level 4.
            player.add_cars()->set_model(7);
        });
        CPageBase& menu = Page(kStateC051, 19);
        shared.m_layoutTimer.setRemain(kCountdownSteps, true);
        menu.onInit();
        ASSERT_TRUE(Step(menu, [&] { return menu.onWait(); }));
        // Waits for the menu to finish coming in and to accept touches before a button is pressed.
        ASSERT_TRUE(Step(menu, [&] { return menu.onCtrl() != kCtrlAnimating && menu.isMCEventEnable(); }));
        CTLayoutSelectEventInOut& buttons = *menu.getEventLayouts().front();
        buttons.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(CC051_4::kCampaign)));
        // The press is reported in the same way at both levels; the difference lies in the event
        // and in the request.
        EXPECT_EQ(menu.onPress(), 2) << level;
        const bool opens = level == 4;
        EXPECT_EQ(menu.isSetItTransEventIdx(), opens) << level;
        EXPECT_EQ(shared.m_rHolders.m_loadCarCampaignInfo.call() != nullptr, opens) << "T181 at level " << level;
        if (opens) {
            EXPECT_EQ(menu.getTransEventIdx(), 26);
        } else {
            EXPECT_EQ(buttons.getSelectedId(), 0) << "the refused press is taken";
            // The refused press chose no event, so one is given by hand to let the menu leave like
            // at the other level.
            menu.setTransEventIdx(kCompiledFinish);
        }
        // The page is ended after its onCtrl stops reporting work in progress, in other words
        // after it has gone out.
        ASSERT_TRUE(Step(menu, [&] { return menu.onCtrl() >= 0; }));
        menu.onTerm();
    }
    Sys::VersionInfo::GetInstance().SetContentLevel(levelBefore);
    main.onTerm();
}

TEST_F(NoticePagesTest, ANewCardsChoiceRegistersItsPlayerStopsOrAsksForTheAddress) {
    main.init();
    ASSERT_TRUE(RunFramesUntil([&] { return main.wait(); }));
    struct Case {
        // Button 1 registers the card and goes on with event 0; button 2 stops with 48 and must
        // not send a request.
        int button;
        int event;
        bool created;
    };
    for (const Case& entry : {Case{1, 0, true}, Case{2, 48, false}}) {
        // Empties the holder, so a call found in it after the press was made in this round.
        shared.m_rHolders.reset();
        CPageBase& choice = Page(kStateC051, 23);
        shared.m_layoutTimer.setRemain(kCountdownSteps, true);
        choice.onInit();
        ASSERT_TRUE(Step(choice, [&] { return choice.onWait(); }));
        ASSERT_TRUE(Step(choice, [&] { return choice.onCtrl() != kCtrlAnimating && choice.isMCEventEnable(); }));
        choice.getEventLayouts().front()->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(entry.button)));
        // The event need not come in the frame of the press, so both steps are run each frame
        // until it is set.
        ASSERT_TRUE(Step(choice, [&] {
            choice.onPress();
            choice.onCtrl();
            return choice.isSetItTransEventIdx();
        }));
        EXPECT_EQ(choice.getTransEventIdx(), entry.event) << entry.button;
        EXPECT_EQ(shared.m_rHolders.m_createUser.call() != nullptr, entry.created) << entry.button;
        choice.onTerm();
    }
    main.onTerm();
}

}  // namespace
}  // namespace tlayout

namespace tlayout {
namespace {

/// The login's part of the top menu's module: its menu (19) goes to the login window (13) as the card touch does,
/// handing its layouts and header over; the window leads to the new player's choice (54) or to the access code's
/// module (53).
class LoginWindowModule final : public CStateControl<CompiledEvent> {
public:
    // Takes the row and the pages of the real kStateC051 module and replaces just the transitions,
    // so the pages under test are the real ones.
    explicit LoginWindowModule(CLocalShared& shared)
        : CStateControl(*FindModule(kStateC051), MakeModulePages(*FindModule(kStateC051), shared), kRows) {}

private:
    // Fixed instead of derived from the login, so the module opens on the same page each time; the
    // second row below waits for this number.
    void selectStartEvent() override { m_usStartEvent = 44; }

    // Each row reads: in this state, on this event, go there. The first one also selects the start
    // event, 44, which leads to page 19; 29 then opens the login window 13, and from there 54 goes
    // to page 23 of this module and 53 to another module.
    static constexpr TransRow<CompiledEvent> kRows[] = {
        {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
        {kStartingState, Compiled(44), 19},
        {19, Compiled(29), 13},
        {13, Compiled(54), 23},
        {13, Compiled(53), kStateC051a},
    };
};

// Lets main itself change the pages, unlike the fixture above that drives one page by hand,
// because the handing over of the header and the countdown is what is tested.
class LoginWindowTest : public test::LayoutFixture {
protected:
    LoginWindowTest() { Mode::GameInfo::Initialize(); }
    ~LoginWindowTest() override { shared.reset(); }

    /// The terminal's modules with the login's part of the top menu's as above.
    void Start() {
        ModuleSet modules = MakeTerminalModules(shared);
        for (std::unique_ptr<IModule>& module : modules) {
            // The replaced module keeps its state id, so the other modules still find it in its
            // place.
            if (module->getRow().state == kStateC051) {
                module = std::make_unique<LoginWindowModule>(shared);
            }
        }
        main = std::make_unique<CTranMain>(shared, std::move(modules));
        main->init();
        ASSERT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    }

    CPageBase& Page(int state, int id) {
        // Valid after Start, which creates main; the page belongs to main and goes with it.
        return *dynamic_cast<CPageBase*>(main->getImpl().findModule(state)->findPage(id));
    }

    // Waits until main has this page as its current one and has reached step 2 with it. A failed
    // ASSERT here returns from this helper, not from the test that called it.
    void RunUntilShown(int state, int id) {
        CPageBase& page = Page(state, id);
        ASSERT_TRUE(RunFramesUntil([&] {
            main->ctrl();
            return main->getImpl().getPage() == &page && main->getImpl().getPageStep() == 2;
        })) << id;
    }

    CLocalShared& shared = CLocalShared::Get();
    std::unique_ptr<CTranMain> main;
};

TEST_F(LoginWindowTest, ThePageAfterTheLoginWindowComesInAndItsCountdownRuns) {
    struct Case {
        int event;
        int state;
        int page;
    };
    for (const Case& entry : {Case{54, kStateC051, 23}, Case{53, kStateC051a, 25}}) {
        // Each case gets a new terminal, so the second does not inherit the paused countdown or
        // the pages of the first.
        Start();
        RunUntilShown(kStateC051, 19);
        // The event is put on the page directly in place of a card touch; main then does the
        // change as usual.
        Page(kStateC051, 19).setTransEventIdx(Compiled(29));
        RunUntilShown(kStateC051, 13);
        EXPECT_TRUE(shared.m_layoutTimer.isPause()) << "the login window holds the countdown";
        // The window stays up for 90 frames, so it is left from its settled state and not while it
        // is still coming in.
        for (int frame = 0; frame < 90; ++frame) {
            main->ctrl();
        }
        Page(kStateC051, 13).setTransEventIdx(Compiled(entry.event));
        RunUntilShown(entry.state, entry.page);
        CPageBase& page = Page(entry.state, entry.page);
        // Read as soon as the new page is reached, to be compared after 200 more frames: the
        // countdown was held by the login window and has to be running again.
        const int remain = shared.m_layoutTimer.getRemain();
        for (int frame = 0; frame < 200; ++frame) {
            main->ctrl();
        }
        // A page that had received the header without bringing it in would fail here or on the
        // header's own check below.
        EXPECT_TRUE(page.isMCEventEnable()) << entry.page << " has come in and takes touches";
        ASSERT_NE(page.getHeader(), nullptr);
        EXPECT_TRUE(page.getHeader()->isInEnd()) << entry.page;
        EXPECT_FALSE(shared.m_layoutTimer.isPause()) << entry.page;
        EXPECT_LT(shared.m_layoutTimer.getRemain(), remain) << entry.page;
        // Main ends its pages first and is then destroyed; the shared state it was built on is
        // reset last.
        main->onTerm();
        main.reset();
        shared.reset();
    }
}

}  // namespace
}  // namespace tlayout

namespace tlayout {
namespace {

/// The top menu's module as it is left for the registration address at once.
class ToAddressModule final : public CStateControl<CompiledEvent> {
public:
    // Uses the real module's row and pages, though no page of this module is shown: its table
    // leaves at once.
    explicit ToAddressModule(CLocalShared& shared)
        : CStateControl(*FindModule(kStateC051), MakeModulePages(*FindModule(kStateC051), shared), kRows) {}

private:
    // The event that the second row below answers, so the start leads straight out of the module.
    void selectStartEvent() override { m_usStartEvent = 44; }

    // From the fresh state the start event is selected, and it leads to the module of the
    // registration address without a page in between.
    static constexpr TransRow<CompiledEvent> kRows[] = {
        {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
        {kStartingState, Compiled(44), kStateC051b},
    };
};

/// The push of the registration address through the rig's reader, at the cabinet's pace.
class AddressPushTest : public test::LayoutFixture {
protected:
    using Outcome = Sys::Device::IcReaderWire::Outcome;

    // Brings the terminal to the point after a phone's login. The rig's scripts and the cabinet
    // setting with the card reader come before the device is created, and the reader has to be
    // idle before the card is presented and the touch awaited. EXPECT is used since a constructor
    // cannot hold fatal assertions.
    AddressPushTest() {
        hardware.WriteDeviceScripts(".");
        Mode::GameInfo::Initialize();
        Mode::CabinetSetting cabinet;
        cabinet.mIcCardRw = true;
        Mode::GameInfo::GetInstance().SetCabinetSetting(cabinet);
        Sys::Device::IcCard::Create(false);
        EXPECT_TRUE(RunUntil([] { return !Sys::Device::IcCard::IsBusy(Sys::Device::IcCard::kPlayer); }));
        // The login's touch of the phone, which the push answers.
        hardware.Reader()->Present(rig::MakeIcCard(43, rig::IcCard::kPhone));
        EXPECT_EQ(shared.m_icCard.startWaitTouch(), 1);
        EXPECT_TRUE(RunUntil([&] { return !shared.m_icCard.isReaderBusy(); }));
        // A touch read as a phone is the precondition for these tests, because the phone is what
        // receives the pushed address.
        EXPECT_EQ(shared.m_icCard.getTouchedResult(), kTouchRead);
        EXPECT_TRUE(shared.m_icCard.isMobile());
        CICCard::setRegistrationSite({.host = "players.example", .title = "CARD"});
        Answer<pb::LoadUserResponse>(shared.m_rHolders.m_loadUser, [](pb::LoadUserResponse& player) {
            player.set_user_id(7);
            // A code with a blank, so that the address seen by the reader shows whether it was
            // encoded.
            player.set_access_code("A B");
        });
        ModuleSet modules = MakeTerminalModules(shared);
        for (std::unique_ptr<IModule>& module : modules) {
            // Just the top menu's module is swapped; the address and the modules after it are the
            // terminal's own.
            if (module->getRow().state == kStateC051) {
                module = std::make_unique<ToAddressModule>(shared);
            }
        }
        main = std::make_unique<CTranMain>(shared, std::move(modules));
    }
    // Main goes before the shared state it refers to. The registration site is static and would be
    // seen by later tests, so it is emptied, and the devices are shut down last, while the rig
    // still exists.
    ~AddressPushTest() override {
        main.reset();
        shared.reset();
        CICCard::setRegistrationSite({});
        Sys::Device::FinalizeDevices();
    }

    // Real time has to pass, as the reader answers at its own pace: each turn sleeps 15 ms,
    // updates the devices and then the terminal's update list before asking the condition. A loop
    // without the sleep would spin through its turns before an answer could come.
    static bool RunUntil(const std::function<bool()>& condition) {
        return test::WaitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            Sys::Device::UpdateDevices();
            Sys::Utility::UpdateManager::Update();
            return condition();
        });
    }

    CPageBase& Page(int id) { return *dynamic_cast<CPageBase*>(main->getImpl().findModule(kStateC051b)->findPage(id)); }
    // The push page by its own class, for the state of its sending.
    auto& SendPage() { return dynamic_cast<CC051_9_1&>(Page(27)); }

    /// Frames until the terminal shows `screen` and its page takes touches. The reader answers every request with
    /// `outcome` until the push has been answered, and the LED after it is put back as usual.
    bool RunUntilShowing(const std::string& screen) {
        return RunUntil([&] {
            main->ctrl();
            // The outcome set by a test would also hit the requests that follow the push. Once the
            // push is answered the reader is set back to Ok, so the failure belongs to the push
            // alone.
            if (SendPage().getSendState() == CReaderSteps::kAnswered) {
                hardware.Reader()->FailWith(Outcome::Ok);
            }
            // The page is looked up anew each turn, since main can be between two pages and have
            // none; matching the name is not enough, the page must also accept touches.
            auto* page = dynamic_cast<CPageBase*>(main->getImpl().getPage());
            return main->describePage() == screen && page != nullptr && page->isMCEventEnable();
        });
    }

    // Declared first, so it is destroyed after main and after the destructor has shut the devices
    // down.
    rig::CabinetHardware hardware{rig::CabinetHardware::Role::Terminal};
    CLocalShared& shared = CLocalShared::Get();
    std::unique_ptr<CTranMain> main;
};

TEST_F(AddressPushTest, EachAnswerOfTheReaderHasItsNoticeWhoseButtonPushesAgainAndWhoseCountdownEndsTheVisit) {
    main->init();
    ASSERT_TRUE(RunUntil([&] { return main->wait(); }));
    struct Case {
        Outcome answer;
        const char* notice;
    };
    // Each failure has a page of its own: 17 for a card that is not supported, 29 for one that
    // cannot be read, 16 for a failed read. The last row is left standing on its notice for the
    // countdown below.
    for (const Case& entry : {Case{Outcome::UnsupportedCard, "C051b/17"}, Case{Outcome::UnreadableCard, "C051b/29"},
                              Case{Outcome::ReadFailed, "C051b/16"}}) {
        // Set before the terminal takes its next steps, so the coming push gets this answer.
        hardware.Reader()->FailWith(entry.answer);
        ASSERT_TRUE(RunUntilShowing(entry.notice)) << entry.notice << ", not " << main->describePage();
        if (entry.answer == Outcome::ReadFailed) {
            break;
        }
        // Its button pushes the address again.
        auto& notice = dynamic_cast<CPageBase&>(*main->getImpl().getPage());
        // Button 1 is pressed through the movie, and the wait below ends when page 27 is the
        // current one again; the next round then sets its own answer for the new push.
        notice.getEventLayouts().front()->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(1)));
        EXPECT_EQ(notice.onPress(), 2) << entry.notice;
        ASSERT_TRUE(RunUntil([&] {
            main->ctrl();
            return main->describePage() == "C051b/27";
        })) << entry.notice;
    }
    EXPECT_EQ(hardware.Reader()->GetPushedAddress(), "") << "no push has reached the phone yet";

    // The notice's countdown: its own key, then the card exit.
    shared.m_layoutTimer.setRemain(0, true);
    ASSERT_TRUE(RunUntil([&] {
        main->ctrl();
        return main->getImpl().getTranState() == kStateC021;
    })) << main->describePage();
    // The expired countdown leaves by way of the notice's press handling, which consumes the key;
    // a key left behind could be taken for a new expiry.
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyNotReadTimeUp)) << "taken by the press it made";
    EXPECT_EQ(main->getImpl().findModule(kStateC051b)->getState(), kFreshState) << "left with the reset";
    main->onTerm();
}

TEST_F(AddressPushTest, APhoneAsksForItsCodeAndComesBackFromTheAddressToTheQuestionWithoutAskingAgain) {
    // A module of its own, driven by event numbers alone. The shared state still holds the phone
    // touched in the constructor, so it starts on page 26 with 48, where a plain card gets page 25
    // with 44.
    CC051a access(*FindModule(kStateC051a), MakeModulePages(*FindModule(kStateC051a), shared), shared);
    int reported = kStateNoChange;
    ASSERT_EQ(access.start(reported), access.findPage(26));
    EXPECT_EQ(access.getStartEvent(), 48);
    // The code was asked for: the address keeps the module where it was.
    EXPECT_EQ(access.run(5, reported), access.findPage(7));
    EXPECT_EQ(access.run(46, reported), nullptr);
    EXPECT_EQ(reported, kStateC051b);
    EXPECT_EQ(access.getState(), kStateC051b);
    // Because the state was kept as kStateC051b, this start resumes from there instead of from the
    // fresh state, yet it arrives at the question and not at the request page.
    EXPECT_EQ(access.start(reported), access.findPage(26)) << "back from the address: the question again";
    EXPECT_EQ(access.getStartEvent(), 48);
    // A code known from the login leaves afresh, and a failed request ends the visit afresh.
    EXPECT_EQ(access.run(44, reported), nullptr);
    EXPECT_EQ(reported, kStateC051b);
    EXPECT_EQ(access.getState(), kFreshState);
    ASSERT_EQ(access.start(reported), access.findPage(26));
    EXPECT_EQ(access.run(5, reported), access.findPage(7));
    // A failure on the request page ends at kStateC021, also with the reset, so the next player
    // finds the module at its beginning.
    EXPECT_EQ(access.run(55, reported), nullptr);
    EXPECT_EQ(reported, kStateC021);
    EXPECT_EQ(access.getState(), kFreshState);

    // The address module goes on to the notices keeping its place, and comes back to the push from the others.
    CC051b address(*FindModule(kStateC051b), MakeModulePages(*FindModule(kStateC051b), shared));
    ASSERT_EQ(address.start(reported), address.findPage(27));
    // From the push page, 53 leads to page 28; from there 45 goes back to the push and 46 on to
    // kStateC051_10, with the state kept.
    EXPECT_EQ(address.run(53, reported), address.findPage(28));
    EXPECT_EQ(address.run(45, reported), address.findPage(27)) << "send again";
    EXPECT_EQ(address.run(53, reported), address.findPage(28));
    EXPECT_EQ(address.run(46, reported), nullptr);
    EXPECT_EQ(reported, kStateC051_10);
    EXPECT_EQ(address.getState(), kStateC051_10);
}

TEST_F(AddressPushTest, APushThatReachesThePhoneCarriesTheEncodedCodeAndLeadsToTheSentPage) {
    main->init();
    ASSERT_TRUE(RunUntil([&] { return main->wait(); }));
    // No failure is set on the reader, so the push succeeds and the terminal reaches page 28
    // without a press.
    ASSERT_TRUE(RunUntilShowing("C051b/28")) << main->describePage();
    // The login's code "A B" arrives with its blank as %20, taken from the reader itself and so
    // from what was really sent.
    EXPECT_EQ(hardware.Reader()->GetPushedAddress(), "https://players.example/regq.html?id=006&ac=A%20B");
    main->onTerm();
}

}  // namespace
}  // namespace tlayout
