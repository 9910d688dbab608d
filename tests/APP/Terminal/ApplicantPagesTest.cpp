// The leader's answers to his team's applicants: the list three to a page with its decisions and counts, and the
// window that sends them.
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Teams/ApplicantListPage.h"
#include "tests/APP/Terminal/TeamPagesFixture.h"

namespace tlayout {
namespace {

using namespace test_teams;

constexpr const char* kList = "C121_05_02_01_LIST00";
constexpr const char* kWindow = "C121_05_02_02_WINDOW00";
constexpr const char* kBar = "C021_00_02_COMBUTTON00";

// Puts the server's answer and the team's state in place as the leader's menu would leave them,
// then opens the pages by number.
class ApplicantPagesTest : public TeamPagesTest {
protected:
    /// The leader's menu loaded `count` applicants, user ids 801 on, of a team of `members`.
    void Applicants(int count, int members) {
        InTeam(kPlayer);
        pb::LoadTeamApplicantsResponse& response = Answer(shared.m_rHolders.m_loadTeamApplicants);
        for (int index = 0; index < count; ++index) {
            pb::TeamApplicant& applicant = *response.add_applicants();
            applicant.set_user_id(801 + index);
            applicant.mutable_car()->set_car_id(5000 + index);
            applicant.mutable_car()->set_name("CAR" + std::to_string(index + 1));
            applicant.set_num_of_owned_cars(1);
        }
        // Places left are counted from this against a team of 50: 10 members leave 40.
        shared.m_teamInfo.memberCount = static_cast<std::uint32_t>(members);
        // Both flags are cleared, so a test that comes from the notices must set its flag after
        // this call.
        shared.m_teamInfo.applicantListReady = 0;
        shared.m_teamInfo.applicantListFromNotice = 0;
    }

    CApplicantListPage& List() { return At<CApplicantListPage>(92); }

    /// A page step, until the list is at rest again.
    void Step(CApplicantListPage& page, int button) {
        Press(page, kList, button);
        // The press only starts the scroll; header and texts are read once it has ended. A failed
        // ASSERT here leaves the helper, not the test.
        ASSERT_EQ(page.isScrolling(), 1);
        ASSERT_TRUE(Run(page, [&] { return page.isScrolling() == 0; }));
    }

    // User ids with the given decision, in the order of the list. Slots with user id 0 are unused
    // and are passed over.
    std::vector<std::uint32_t> Decided(std::int32_t decision) const {
        std::vector<std::uint32_t> users;
        for (const ApplicantDecision& entry : applicantDecisions()) {
            if (entry.userId != 0 && entry.decision == decision) {
                users.push_back(entry.userId);
            }
        }
        return users;
    }
};

TEST_F(ApplicantPagesTest, SevenApplicantsShowOnThreePagesAndTheDecisionsOutliveTheWindowsNo) {
    Applicants(7, 10);
    CApplicantListPage& list = List();
    Show(list);
    CTLayoutSelectEventInOut& movie = Layout(list, kList);
    // The second header number is the count of pages, the first the current page, counted from 1.
    EXPECT_EQ(list.getHeader()->getInt("set_header_num01"), 3);
    EXPECT_EQ(list.getHeader()->getInt("set_header_num00"), 1);
    // Buttons 100, 200 and 300 approve the row, the next number rejects and the one after holds.
    // State 9 marks the decision in force, so the three rows start on hold.
    EXPECT_EQ(movie.getBtnStatesText(),
              "1:0,2:0,50:4,100:4,101:4,102:9,200:4,201:4,202:9,300:4,301:4,302:9,400:1,401:1,402:1,500:1,501:1,502:1,"
              "600:1,601:1,602:1,700:1,701:1,702:1,800:1,801:1,802:1");
    EXPECT_EQ(Layout(list, kBar).getBtnStatesText(), "1:0,2:0");
    EXPECT_EQ(Text("_sl_text_member_data00_00"), "CAR1");
    EXPECT_EQ(Text("_sc_text_team_mes02"), "HOLD 7");
    EXPECT_EQ(Text("_sl_text_team_info00"), "PLACES LEFT: 40");

    EXPECT_EQ(Press(list, kList, 100), EventIdxInit) << "approve the first";
    EXPECT_EQ(Press(list, kList, 301), EventIdxInit) << "reject the third";
    EXPECT_EQ(std::string(movie.getVar("plate_states").as_text()).substr(0, 30), "1:7:0:0:6:1:0,2:7:0:0:6:1:0,3:")
        << "as the answer came: the car pictures are not asked for yet";
    EXPECT_NE(std::string(movie.getVar("plate_states").as_text()).find(",3:7:0:0:6:1:1,4:"), std::string::npos)
        << "the third is marked rejected: " << movie.getVar("plate_states").as_text();
    EXPECT_EQ(Text("_sc_text_team_mes00"), "APPROVE 1");
    EXPECT_EQ(Text("_sc_text_team_mes01"), "REJECT 1");
    EXPECT_EQ(Text("_sc_text_team_mes02"), "HOLD 5");
    // Only the approval takes a place; the rejection leaves the number as it is.
    EXPECT_EQ(Text("_sl_text_team_info00"), "PLACES LEFT: 39");

    Step(list, CApplicantListPage::kNextPageButton);
    EXPECT_EQ(list.getHeader()->getInt("set_header_num00"), 2);
    EXPECT_EQ(Text("_sl_text_member_data00_00"), "CAR4");
    // Button numbers belong to the rows on screen, so the second row of page two is applicant 3 +
    // 2 = 5, user 805.
    EXPECT_EQ(Press(list, kList, 200), EventIdxInit) << "approve the fifth";
    EXPECT_EQ(Press(list, kList, 300), EventIdxInit);
    EXPECT_EQ(Press(list, kList, 302), EventIdxInit) << "the sixth approved, then held again";
    EXPECT_EQ(Decided(DECISION_APPROVE), (std::vector<std::uint32_t>{801, 805}));
    // The sixth applicant is in neither list, since holding again took the approval back.
    EXPECT_EQ(Decided(DECISION_REJECT), (std::vector<std::uint32_t>{803}));

    EXPECT_EQ(Press(list, kList, CApplicantListPage::kOkButton), 3);
    // A page is closed before the next one is shown, and the decisions have to survive that
    // because the window reads them.
    list.onTerm();
    CPageBase& window = At(93);
    Show(window);
    // Two approved, one rejected and four on hold, which together are the seven applicants.
    EXPECT_EQ(Text("text_num_member00"), "2");
    EXPECT_EQ(Text("text_num_member01"), "1");
    EXPECT_EQ(Text("text_num_member02"), "4");
    EXPECT_EQ(Press(window, kWindow, 2), 22) << "no";
    window.onTerm();

    // Back from the window's no: the same decisions on the same page, the states from them.
    Show(list);
    EXPECT_EQ(list.getHeader()->getInt("set_header_num00"), 2);
    // The first row of page two is the fourth applicant, who was left on hold.
    EXPECT_EQ(std::string(movie.getVar("btn_states").as_text()).substr(0, 30), "1:0,2:0,50:4,100:4,101:4,102:9");
    EXPECT_EQ(Decided(DECISION_APPROVE), (std::vector<std::uint32_t>{801, 805}));
    EXPECT_EQ(Press(list, kList, CApplicantListPage::kOkButton), 3);
    list.onTerm();

    // Values that can be told from zero, to show that "yes" clears the search context and leaves
    // the representative car alone.
    Mode::GameInfo::GetInstance().SetTeamIDs({1, 33});
    Show(window);
    EXPECT_EQ(Press(window, kWindow, 1), 43) << "yes";
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetTeamIDs().searchContext, 0u) << "the leader's result page";
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetTeamIDs().representativeCar, 33u);
    EXPECT_NE(shared.m_rHolders.m_approveTeamApplicants.call(), nullptr);
    window.onTerm();
    // The request is built from the stored decisions and not from the window, which is already
    // closed here. The four on hold appear in neither list.
    pb::ApproveTeamApplicantsRequest sent;
    makeApproveTeamApplicantsRequest(sent, {kPlayer, true});
    EXPECT_EQ(std::vector<std::uint32_t>(sent.approved_users().begin(), sent.approved_users().end()),
              (std::vector<std::uint32_t>{801, 805}));
    EXPECT_EQ(std::vector<std::uint32_t>(sent.rejected_users().begin(), sent.rejected_users().end()),
              (std::vector<std::uint32_t>{803}));
}

TEST_F(ApplicantPagesTest, SixtyApplicantsListTheFirstFiftyAndPlacesLeftStopAtNone) {
    // Ten applicants more than the list takes, and one free place in the team.
    Applicants(60, 49);
    CApplicantListPage& list = List();
    Show(list);
    EXPECT_EQ(list.applicantRows().GetRecordCount(), 50u);
    // Fifty rows make 16 full pages and a last one with two rows.
    EXPECT_EQ(list.getHeader()->getInt("set_header_num01"), 17);
    // User ids start at 801, so the fiftieth is 850.
    EXPECT_EQ(applicantDecisions().back().userId, 850u);
    Press(list, kList, 100);
    Press(list, kList, 200);
    // One place less two approvals would be -1; the text stops at 0, and both approvals are still
    // accepted.
    EXPECT_EQ(Text("_sl_text_team_info00"), "PLACES LEFT: 0") << "two approved for one place";
    // The last page: applicant 49 and 50, a filler row whose buttons take nothing.
    Step(list, CApplicantListPage::kPrevPageButton);
    // A step back from the first page goes round to the last.
    EXPECT_EQ(list.getHeader()->getInt("set_header_num00"), 17);
    EXPECT_EQ(Text("_sl_text_member_data00_01"), "CAR50");
    EXPECT_EQ(Press(list, kList, 300), EventIdxInit);
    // Still the two approvals from the first page: the press on the filler row was taken without
    // an error and added no decision.
    EXPECT_EQ(Decided(DECISION_APPROVE).size(), 2u) << "an empty row";
    list.onTerm();
}

TEST_F(ApplicantPagesTest, FromTheNoticesTheListShowsTheLoginsApplicantsWithoutABackButton) {
    Applicants(4, 3);
    // The login's two applicants have ids from 700, so they cannot be mistaken for the four from
    // 801 in the other answer.
    InTeam(kPlayer, [](pb::LoadTeamInformationResponse& login) {
        for (int user = 0; user < 2; ++user) {
            login.add_applicants()->set_user_id(700 + user);
        }
    });
    shared.m_teamInfo.applicantListFromNotice = 1;
    CApplicantListPage& list = List();
    Show(list);
    EXPECT_EQ(Layout(list, kBar).getBtnStatesText(), "1:2,2:0");
    // With a single page, both buttons that change the page are in state 1 instead of 0.
    EXPECT_EQ(std::string(Layout(list, kList).getBtnStatesText()).substr(0, 8), "1:1,2:1,") << "one page";
    EXPECT_EQ(applicantDecisions()[1].userId, 701u);
    // The third slot is empty, which shows that the four applicants of the other answer were not
    // used.
    EXPECT_EQ(applicantDecisions()[2].userId, 0u);
    EXPECT_EQ(Press(list, kBar, 2), 27);
    list.onTerm();
}

}  // namespace
}  // namespace tlayout
