// The team notices' pages over their drawn movies, each as the notice module holds it: what each shows, where its
// buttons lead, what it marks as seen or confirmed, and the end of the visit at its countdown.
#include <gtest/gtest.h>

#include <functional>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Teams/MemberApprovalPages.h"
#include "APP/Terminal/Teams/NoticePages.h"
#include "common/Clock.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/APP/Terminal/TeamPagesFixture.h"

namespace tlayout {
namespace {

using test_teams::Answer;
using test_teams::kDay;
using test_teams::kNow;
using test_teams::kPlayer;

// Runs the notice pages one at a time, without the walk that normally chooses them. The pages
// belong to the kStateC122 module of the fixture's own module set, while main, built on
// HostModules, supplies the running terminal around them. A test prepares shared, takes a page
// with At, brings it in with Show, presses it and ends it with onTerm, after which the same page
// can be shown again.
class TeamNoticePagesTest : public test::LayoutFixture {
protected:
    // GameInfo gets the manual clock set to kNow, so the day arithmetic in the tests does not
    // depend on the day they run. The shared member and the module set are already built here,
    // since members are initialized before the body.
    TeamNoticePagesTest() : clock(std::chrono::system_clock::from_time_t(kNow)) {
        Mode::GameInfo::Initialize(clock);
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        for (const std::unique_ptr<IModule>& module : modules) {
            if (module->getRow().state == kStateC122) {
                notices = module.get();
            }
        }
        pb::LoadUserResponse& user = Answer(shared.m_rHolders.m_loadUser);
        user.set_user_id(kPlayer);
        user.set_team_sticker_font(3);
        // Gives ids 61, 62 and 63 with the names MINE0 to MINE2. The joined notice's test relies
        // on 62 not being the first, so that finding the team's car and falling back to the first
        // car give different results.
        for (int car = 0; car < 3; ++car) {
            pb::Car& owned = *user.add_cars();
            owned.set_car_id(61 + car);
            owned.set_name("MINE" + std::to_string(car));
        }
        pb::LoadTeamInformationResponse& information = Answer(shared.m_rHolders.m_loadTeamInformation);
        information.mutable_team()->set_name("NIGHT");
        // The player leads his team by default; the tests about an ordinary member put another
        // leader's id here through MemberWithApplicants.
        information.mutable_team()->set_leader_user_id(kPlayer);
    }
    // The shared state is reached through Get and outlives the fixture, so answers and notice
    // flags are cleared here, or the next test would begin with them.
    ~TeamNoticePagesTest() override {
        main.onTerm();
        shared.reset();
        shared.clearTeamNoticeFlags();
        Mode::GameInfo::Finalize();
    }

    // Page is the base class unless a test needs a page's own methods: shownCar needs CC122_1,
    // applicantRows needs CApplicantListPage. The cast makes a wrong id or class show up as a
    // failure that names the id.
    template <class Page = CPageBase>
    Page& At(int id) {
        Page* page = dynamic_cast<Page*>(notices->findPage(id));
        EXPECT_NE(page, nullptr) << id;
        page->setBoost(false);
        return *page;
    }

    /// Until the page takes touches.
    void Show(CPageBase& page) { ASSERT_TRUE(ShowPage(main, page)); }

    // The page's onCtrl runs before done is asked, so the condition sees the state of the same
    // frame. This is how a page gets through its animation and unlocks its button while a test
    // waits.
    bool Run(CPageBase& page, const std::function<bool()>& done) {
        return RunPageFramesUntil(main, page, [&] {
            page.onCtrl();
            return done();
        });
    }

    // A page lists its own movie and the common button together; the first layout that is not the
    // common button is taken. If there is none, a failure is recorded and the front one is
    // returned, since the function must return some layout.
    static CTLayoutSelectEventInOut& Window(CPageBase& page) {
        for (CTLayoutSelectEventInOut* layout : page.getEventLayouts()) {
            if (layout != page.getComButton()) {
                return *layout;
            }
        }
        ADD_FAILURE() << page.getClassName();
        return *page.getEventLayouts().front();
    }

    /// Presses a button of the page's own layout; answers the page's event.
    static int Press(CPageBase& page, int button) {
        // The movie is told of the selection first, because onPress then reads it from there. A
        // press the page does not act on leaves the event at EventIdxInit, which the tests use to
        // tell refused presses and plain decisions from presses that lead on.
        Window(page).callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        page.onPress();
        return page.getTransEventIdx();
    }

    // The text is a list of button:state pairs joined by commas, so "1:2" is button 1 in state 2.
    static std::string States(CTLayoutSelectEventInOut& layout) { return layout.getVar("btn_states").as_text(); }

    std::string Text(const std::string& key) { return shared.m_pageTexts[key]; }
    // The holder gives its response as const, but the tests alter the answered login in place
    // instead of answering again. What the constructor filled in therefore stays until a test
    // clears it, and repeated fields grow with each add.
    pb::LoadTeamInformationResponse& Information() {
        return const_cast<pb::LoadTeamInformationResponse&>(shared.m_rHolders.m_loadTeamInformation.response());
    }
    pb::LoadUserResponse& User() { return const_cast<pb::LoadUserResponse&>(shared.m_rHolders.m_loadUser.response()); }

    // The announcement is put one day before the clock's time, so it is already in force, or at 0
    // for none. The place info is read, changed and set back whole to keep its other fields.
    void Announce(bool announced) {
        Mode::PlaceInfo place = Mode::GameInfo::GetInstance().GetPlaceInfo();
        place.calendar.teamSuspensionAnnouncement = announced ? kNow - kDay : 0;
        Mode::GameInfo::GetInstance().SetPlaceInfo(place);
    }

    common::ManualClock clock;
    // Declared before the modules and main because both are built from it, and members are
    // initialized in the order of their declaration.
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    // Points into modules, which owns it; the constructor sets it to the module of kStateC122.
    IModule* notices = nullptr;
};

TEST_F(TeamNoticePagesTest, TheJoinedNoticeShowsTheTeamCarOrTheFirstAndPutsTheStickerOnBeforeItsOk) {
    struct Case {
        const char* what;
        std::uint32_t teamCarId;
        bool withCars;
        std::uint32_t shown;  ///< 0: no car, no picture.
    };
    for (const Case& row : {Case{"his team car", 62, true, 62}, Case{"an id none of his cars has", 99, true, 61},
                            Case{"no car at all", 62, false, 0}}) {
        // The cars are cleared for good, so this row has to stay the last one.
        if (!row.withCars) {
            User().clear_cars();
        }
        shared.m_teamInfo.teamCarId = row.teamCarId;
        // The OK of the row before left the flag at 1; without this reset the check after the
        // press would prove nothing.
        shared.m_bTeamJoinedSeen = 0;
        CC122_1& joined = At<CC122_1>(111);
        Show(joined);
        const pb::Car* car = joined.shownCar();
        EXPECT_EQ(car != nullptr ? car->car_id() : 0, row.shown) << row.what;
        CTLayoutSelectEventInOut& window = Window(joined);
        EXPECT_EQ(window.getInt("start_anime00"), 1) << row.what;
        // Button 1 goes from state 2 to state 0 when the sticker is on. The header's countdown is
        // stopped for the same time, so the visit cannot time out while the player has nothing to
        // press.
        EXPECT_EQ(States(window), "1:2") << "no OK while the sticker goes on";
        ASSERT_TRUE(joined.getHeader()->isStopped());
        ASSERT_TRUE(Run(joined, [&] { return States(window) == "1:0"; })) << row.what;
        EXPECT_FALSE(joined.getHeader()->isStopped()) << "the countdown runs again";
        EXPECT_EQ(Text("text_sticker00_01"), "NIGHT");
        // Tried before the real button, since the accepted press sets the event that this check
        // expects to be still unset.
        EXPECT_EQ(Press(joined, 2), EventIdxInit) << "no such button";
        EXPECT_EQ(Press(joined, 1), 0) << "on to the next notice";
        EXPECT_EQ(shared.m_bTeamJoinedSeen, 1);
        joined.onTerm();
    }
}

TEST_F(TeamNoticePagesTest, TheDissolutionNoticesNameTheFirstDissolvedTeamWithItsDayAndCloseTheNotices) {
    // Adds an entry as the login's answer carries it: the name in the first field and the time in
    // seconds in the second.
    const auto add = [&](pb::TeamNoticeEntry kind, const char* name, std::uint32_t at) {
        pb::LoadTeamInformationResponse::NoticeEntry& notice = *Information().add_notice_entries();
        notice.set_notice_type(kind);
        notice.set_field_1(name);
        notice.set_field_2(at);
        notice.set_field_3(2);
    };
    Information().clear_team();
    // The order of the entries matters. Page 112 has to pass over OTHER, which is of another kind,
    // and take DAWN rather than LATER, the second of its own kind; page 123 has to pass over DAWN
    // and take DUSK.
    add(pb::NOTICE_JOINED, "OTHER", kNow);
    add(pb::NOTICE_DISSOLVED, "DAWN", kNow - 3 * kDay);
    add(pb::NOTICE_FORCEDLY_DISSOLVED, "DUSK", kNow - kDay);
    add(pb::NOTICE_DISSOLVED, "LATER", kNow);
    for (const bool announced : {false, true}) {
        Announce(announced);
        for (const int id : {112, 123}) {
            // Both pages set this flag on their OK, so it is cleared before each showing.
            shared.m_bTeamNoticesConfirmed = 0;
            CPageBase& page = At(id);
            Show(page);
            CTLayoutSelectEventInOut& window = Window(page);
            EXPECT_EQ(Text("text_sticker00_00"), id == 112 ? "DAWN" : "DUSK");
            // Local dates of the Japanese edition's zone are not assumed: the day of the UTC noon is the same.
            EXPECT_EQ(Text("text_date00"), id == 112 ? "2031.  3.  2" : "2031.  3.  4");
            // Page 112 plays an animation and keeps its button in state 2 until the end; page 123
            // plays none and can be pressed at once.
            if (id == 112) {
                EXPECT_EQ(States(window), "1:2");
                ASSERT_TRUE(Run(page, [&] { return States(window) == "1:0"; }));
            } else {
                EXPECT_EQ(window.getInt("start_anime00"), 0) << "no animation";
            }
            // The OK's event depends on the calendar: 12 normally, 13 once the suspension of the
            // teams has been announced.
            EXPECT_EQ(Press(page, 1), announced ? 13 : 12) << id;
            EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 1) << id;
            page.onTerm();
        }
    }

    // A notice without its fields shows no name and no day.
    Information().clear_notice_entries();
    // The kind alone is set. The loop's last page wrote DUSK and its day into the same texts, so
    // the empty strings below show that the page overwrites them and does not merely leave them
    // alone.
    Information().add_notice_entries()->set_notice_type(pb::NOTICE_FORCEDLY_DISSOLVED);
    CPageBase& bare = At(123);
    Show(bare);
    EXPECT_EQ(Text("text_sticker00_00"), "");
    EXPECT_EQ(Text("text_date00"), "");
    bare.onTerm();
}

TEST_F(TeamNoticePagesTest, TheLeaderAndPrizeNoticesMarkTheirNoticeSeenAndLeadOn) {
    struct Case {
        int id;
        const char* okText;  ///< "-": none written.
        const char* title;
        int background;
        int event;
        // A pointer to member, so one loop can reset and check a different flag in each row. The
        // two pages about a new leader share one flag.
        int CLocalShared::*seen;
    };
    for (const Case& row : {Case{113, "ＯＫ", "", 1, 0, &CLocalShared::m_bLeaderChangeSeen},
                            Case{114, "OK", "", 1, 0, &CLocalShared::m_bLeaderChangeSeen},
                            Case{122, "-", "TEAM", 5, 12, &CLocalShared::m_bPrizeNoticeSeen}}) {
        // The texts outlive a page, so they are given known values first. The "-" that survives
        // page 122 proves that this page writes no button text, and the empty title shows that the
        // other two write none.
        shared.m_pageTexts["but_text00"] = "-";
        shared.m_pageTexts["text_team_title00_01"] = "";
        shared.*row.seen = 0;
        CPageBase& page = At(row.id);
        Show(page);
        EXPECT_EQ(Text("but_text00"), row.okText) << row.id;
        EXPECT_EQ(Text("text_team_title00_01"), row.title) << row.id;
        EXPECT_EQ(Text("text_sticker00_00"), "NIGHT") << row.id;
        EXPECT_EQ(shared.m_pBackground->getInt("set_bg"), row.background) << row.id;
        EXPECT_EQ(Press(page, 1), row.event) << row.id;
        EXPECT_EQ(shared.*row.seen, 1) << row.id;
        // This holds for page 122 too, although its event is 12: the same number is sent by other
        // pages when they close the notices, so the number alone does not tell whether they were
        // confirmed.
        EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 0) << "the walk goes on";
        page.onTerm();
    }
}

TEST_F(TeamNoticePagesTest, TheApplicantsNoticeCountsTheLoginsApplicantsAndAnswersThemNowOrClosesTheNotices) {
    // Two applicants, which is the number the header has to show.
    Information().add_applicants()->set_user_id(30);
    Information().add_applicants()->set_user_id(31);
    for (const bool announced : {false, true}) {
        Announce(announced);
        for (const int id : {115, 116}) {
            // The ready flags start at 1, so that button 1 can be seen to clear the one for its
            // own list. Page 115 clears the leader's and notes that the list was opened from the
            // notice; page 116 clears the member's.
            shared.m_teamInfo.applicantListReady = 1;
            shared.m_teamInfo.applicantListFromNotice = 0;
            shared.m_teamInfo.memberApprovalListReady = 1;
            shared.m_bTeamNoticesConfirmed = 0;
            CPageBase& page = At(id);
            Show(page);
            EXPECT_EQ(page.getHeader()->getInt("set_header_num00"), 2);
            EXPECT_EQ(Press(page, 1), 13) << id;
            EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 0);
            if (id == 115) {
                EXPECT_EQ(shared.m_teamInfo.applicantListReady, 0);
                EXPECT_EQ(shared.m_teamInfo.applicantListFromNotice, 1);
            } else {
                EXPECT_EQ(shared.m_teamInfo.memberApprovalListReady, 0);
                EXPECT_EQ(shared.m_teamInfo.applicantListReady, 1) << "the leader's list is left alone";
            }
            page.onTerm();

            // Shown a second time, because the first press has already chosen the page's event.
            Show(page);
            // Button 1 already uses 13 on these pages, so closing under an announced suspension is
            // 14 here, where the dissolution notices have 13.
            EXPECT_EQ(Press(page, 2), announced ? 14 : 12) << id;
            EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 1) << id;
            page.onTerm();
        }
    }
}

/// The login's team of `members` with `count` applicants, user ids 801 on, for a member.
void MemberWithApplicants(pb::LoadTeamInformationResponse& information, int members, int count) {
    // An id other than the player's as leader is what makes him an ordinary member. The applicants
    // are appended, so a caller that uses this in a loop must clear them first.
    information.mutable_team()->set_leader_user_id(900);
    information.mutable_team()->set_num_of_members(members);
    for (int index = 0; index < count; ++index) {
        pb::TeamApplicant& applicant = *information.add_applicants();
        applicant.set_user_id(801 + index);
        applicant.mutable_car()->set_car_id(5000 + index);
        applicant.mutable_car()->set_name("CAR" + std::to_string(index + 1));
    }
}

TEST_F(TeamNoticePagesTest, AMembersListHasTwoButtonsARowAndHisWindowSendsTheNewMembersAlone) {
    MemberWithApplicants(Information(), 10, 4);
    // The value that button 1 of notice 116 leaves behind on its way to this list.
    shared.m_teamInfo.memberApprovalListReady = 0;
    CApplicantListPage& list = At<CApplicantListPage>(117);
    Show(list);
    CTLayoutSelectEventInOut& movie = Window(list);
    EXPECT_EQ(movie.getBtnStatesText(),
              "1:0,2:0,50:4,100:4,101:9,200:4,201:9,300:4,301:9,400:1,401:1,500:1,501:1,"
              "600:1,601:1,700:1,701:1,800:1,801:1");
    EXPECT_EQ(list.getComButton()->getBtnStatesText(), "1:2,2:0") << "no way back but to the notice";
    EXPECT_EQ(Text("_sc_but_text_member03_00"), "MAKE MEMBER");
    EXPECT_EQ(Text("_sc_text_team_mes03"), "LEAVE TO THE LEADER 4");
    // The team's limit is 50: ten members leave 40 places, and one approval below brings that to
    // 39.
    EXPECT_EQ(Text("_sl_text_team_info00"), "PLACES LEFT: 40");
    const std::string plates = movie.getVar("plate_states").as_text();
    EXPECT_EQ(plates.substr(0, 20), "1:7:0:0:6:1,2:7:0:0:") << "no decision field";
    EXPECT_NE(plates.find(",5:1:0:0:0:0,"), std::string::npos) << plates;

    // Kept as a copy, so that the text after the presses is compared with the one from before
    // them.
    const std::string states = movie.getVar("btn_states").as_text();
    // The presses approve the first applicant, try a button that does not exist, approve the third
    // and take that back. The number left to the leader goes 4, 3, 3, 2, 3, and the page stays
    // open throughout, since no event is set.
    EXPECT_EQ(Press(list, 100), EventIdxInit) << "make the first a member";
    EXPECT_EQ(Press(list, 102), EventIdxInit) << "a member's row has no third button";
    EXPECT_EQ(Press(list, 300), EventIdxInit);
    EXPECT_EQ(Press(list, 301), EventIdxInit) << "and the third left again";
    EXPECT_EQ(std::string(movie.getVar("btn_states").as_text()), states) << "a decision rewrites no states";
    EXPECT_EQ(std::string(movie.getVar("plate_states").as_text()), plates) << "nor plates";
    EXPECT_EQ(Text("_sc_text_team_mes00"), "APPROVE 1");
    EXPECT_EQ(Text("_sc_text_team_mes03"), "LEAVE TO THE LEADER 3");
    EXPECT_EQ(Text("_sl_text_team_info00"), "PLACES LEFT: 39");
    EXPECT_EQ(Press(list, CApplicantListPage::kOkButton), 3);
    list.onTerm();

    CPageBase& window = At(118);
    Show(window);
    // The confirmation counts the decisions the list left behind: one new member and three left to
    // the leader.
    EXPECT_EQ(Text("text_num_member00"), "1");
    EXPECT_EQ(Text("text_num_member02"), "3");
    EXPECT_EQ(Text("text_mes02"), "THE LEADER ANSWERS THOSE LEFT TO HIM.");
    EXPECT_EQ(Press(window, 2), 22) << "no";
    window.onTerm();
    Show(window);
    EXPECT_EQ(Press(window, 1), 43) << "yes";
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetTeamIDs().searchContext, 1u) << "the member's result page";
    window.onTerm();
    pb::ApproveTeamApplicantsRequest sent;
    // The request is built from the decisions still held after both pages have ended. Applicants
    // left to the leader are not sent at all, so 801 is approved and nobody is rejected.
    makeApproveTeamApplicantsRequest(sent, {kPlayer, false});
    EXPECT_EQ(std::vector<std::uint32_t>(sent.approved_users().begin(), sent.approved_users().end()),
              std::vector<std::uint32_t>{801});
    EXPECT_EQ(sent.rejected_users_size(), 0);
}

TEST_F(TeamNoticePagesTest, AMembersListSaysWhenTheTeamWouldHaveNoPlaceLeft) {
    for (const int members : {47, 48}) {
        // Without this the second round would add its two applicants to the first round's two.
        Information().clear_applicants();
        MemberWithApplicants(Information(), members, 2);
        shared.m_teamInfo.memberApprovalListReady = 0;
        CPageBase& list = At(117);
        Show(list);
        // Approves both applicants: 47 and 2 make 49 of 50, which leaves one place, while 48 and 2
        // fill the team and change the wording.
        Press(list, 100);
        Press(list, 200);
        EXPECT_EQ(Text("_sl_text_team_info00"), members == 47 ? "PLACES LEFT: 1" : "THE TEAM HAS NO PLACES LEFT");
        list.onTerm();
    }
}

TEST_F(TeamNoticePagesTest, AMembersListOfSixtyApplicantsTakesTheFirstFifty) {
    MemberWithApplicants(Information(), 10, 60);
    shared.m_teamInfo.memberApprovalListReady = 0;
    CApplicantListPage& list = At<CApplicantListPage>(117);
    Show(list);
    EXPECT_EQ(list.applicantRows().GetRecordCount(), 50u);
    // Ids run from 801, so the fiftieth is 850 and the sixtieth would be 860. The cut is at fifty
    // rows, not at the 40 places a team of ten has left.
    EXPECT_EQ(applicantDecisions().front().userId, 801u);
    EXPECT_EQ(applicantDecisions().back().userId, 850u) << "the fiftieth, not the sixtieth";
    EXPECT_EQ(Text("_sc_text_team_mes03"), "LEAVE TO THE LEADER 50");
    list.onTerm();
}

TEST_F(TeamNoticePagesTest, AMembersResultShowsWhatHeDidWithTheAnswersCountsAndClosesTheNotices) {
    pb::ApproveTeamApplicantsResponse& approval = Answer(shared.m_rHolders.m_approveTeamApplicants);
    approval.set_num_of_members(6);
    approval.set_num_of_member_cars(11);
    approval.set_num_of_applicants(2);
    const std::string members = "MEMBERS: 6  CARS: 11";
    const std::string waiting = "APPLICANTS WAITING: 2";
    struct Case {
        std::vector<std::int32_t> decisions;
        std::array<std::string, 3> lines;
    };
    // An approval calls for the members' line and an applicant left over for the waiting line.
    // With both, they take the first two texts; a single line goes into the third, and without
    // decisions all three are empty.
    for (const Case& row :
         {Case{{DECISION_APPROVE, DECISION_HOLD}, {members, waiting, ""}}, Case{{DECISION_APPROVE}, {"", "", members}},
          Case{{DECISION_HOLD}, {"", "", waiting}}, Case{{}, {"", "", ""}}}) {
        // The decisions are held outside the page, so those of the row before are wiped; otherwise
        // a shorter row would keep its predecessor's second entry.
        applicantDecisions().fill({});
        for (std::size_t index = 0; index < row.decisions.size(); ++index) {
            applicantDecisions()[index] = {static_cast<std::uint32_t>(801 + index), row.decisions[index]};
        }
        for (const bool announced : {false, true}) {
            Announce(announced);
            shared.m_bTeamNoticesConfirmed = 0;
            CPageBase& result = At(119);
            Show(result);
            EXPECT_EQ(Window(result).getInt("flg_leader"), 0);
            EXPECT_EQ(Text("text_mes00"), row.lines[0]);
            EXPECT_EQ(Text("text_mes01"), row.lines[1]);
            EXPECT_EQ(Text("text_mes02"), row.lines[2]);
            EXPECT_EQ(Press(result, 1), announced ? 13 : 12);
            EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 1);
            result.onTerm();
        }
    }
}

TEST_F(TeamNoticePagesTest, EveryNoticeEndsTheVisitWhenTheCountdownRunsOut) {
    // The login flag is not part of this fixture's own state, so the test clears it again at its
    // end.
    setLoggedIn(1);
    Information().add_notice_entries()->set_notice_type(pb::NOTICE_DISSOLVED);
    for (const int id : {111, 112, 113, 114, 115, 116, 117, 119, 122, 123}) {
        CPageBase& page = At(id);
        // The page before ran the countdown down to 0 and left the finish key set. Both are
        // renewed so that this page comes in with time left and has to set the key itself.
        shared.m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
        shared.m_valueStore.clear();
        shared.m_bTeamNoticesConfirmed = 0;
        Show(page);
        // Run out after the page has come in, so it is the shown page that reacts.
        shared.m_layoutTimer.setRemain(0, true);
        ASSERT_TRUE(RunUntilEventChosen(main, page)) << id;
        EXPECT_EQ(page.getTransEventIdx(), 27) << id;
        EXPECT_EQ(shared.m_valueStore.getInt(kKeyTimeoutFinish), 1) << id;
        // A visit that times out does not count as a confirmation.
        EXPECT_EQ(shared.m_bTeamNoticesConfirmed, 0) << id;
        page.onTerm();
    }
    clearLoggedIn();
}

}  // namespace
}  // namespace tlayout
