// The leader's settings of his team, and the ways out of a team: dissolving it, young or old, and leaving it.
#include "APP/Terminal/Teams/TeamEndingPages.h"
#include "APP/Terminal/Teams/TeamSettingsPages.h"
#include "tests/APP/Terminal/TeamPagesFixture.h"

namespace tlayout {
namespace {

using namespace test_teams;

constexpr const char* kData = "C121_05_01_01_DATA00";

// Adds nothing to the shared fixture. It gives these tests a suite name of their own.
class TeamEndingAndSettingsTest : public TeamPagesTest {};

// Each row goes through two pages in order: page 90 takes the choices, and page 91 then reports
// what was sent. The presses are the same for every row, so differing results come from the row's
// team alone.
TEST_F(TeamEndingAndSettingsTest, SettingsMarkTheTeamsChoicesLockRecruitingWhenFullAndSendAllFourFields) {
    struct Case {
        int members;
        int applicants;
        bool fullfilled;
        bool closed;
        std::uint32_t font;
        // 1 once the team is full, by 50 members or by the fullfilled flag at any count; 2 when
        // members and applicants together reach 50, as 49 + 1 do; otherwise 0.
        int teamStates;
        // Pairs of button and state as the page opens. The font's button is its number plus 4 and
        // carries state 3, so font 2 gives 6:3. Buttons 9 and 10 mark open and closed the same
        // way, but both show 1 when the team is full. Font 9 has no button, and the mark falls
        // back to button 4.
        const char* first;
        // With closed sent, this is teamStates plus 1: 1 for a plain closed team, 2 for a full
        // one, 3 when applicants fill the last places.
        int recruitment;  ///< Of the window, once closed was sent.
    };
    const Case cases[] = {
        {4, 0, false, false, 2, 0, "1:4,4:4,5:4,6:3,7:4,8:4,9:3,10:4", 1},
        {49, 0, false, true, 0, 0, "1:4,4:3,5:4,6:4,7:4,8:4,9:4,10:3", 1},
        {49, 1, false, false, 4, 2, "1:4,4:4,5:4,6:4,7:4,8:3,9:3,10:4", 3},
        {50, 0, false, true, 1, 1, "1:4,4:4,5:3,6:4,7:4,8:4,9:1,10:1", 2},
        {10, 0, true, false, 1, 1, "1:4,4:4,5:3,6:4,7:4,8:4,9:1,10:1", 2},
        {4, 0, false, false, 9, 0, "1:4,4:3,5:4,6:4,7:4,8:4,9:3,10:4", 1},  // a font the server should not send
    };
    for (const Case& row : cases) {
        InTeam(kPlayer, [&](pb::LoadTeamInformationResponse& information) {
            information.mutable_team()->set_fullfilled(row.fullfilled);
            information.mutable_team()->set_closed(row.closed);
            information.mutable_team()->set_sticker_font(row.font);
        });
        // The page takes its counts from the shared team info, not from the answer prepared above,
        // so both must be set before it is shown.
        shared.m_teamInfo.memberCount = static_cast<std::uint32_t>(row.members);
        shared.m_teamInfo.applicantCount = static_cast<std::uint32_t>(row.applicants);
        CPageBase& page = At(90);
        Show(page);
        CTLayoutSelectEventInOut& data = Layout(page, kData);
        EXPECT_EQ(data.getInt("team_states"), row.teamStates) << row.members;
        EXPECT_EQ(data.getBtnStatesText(), row.first) << row.members;
        EXPECT_EQ(Text("text_team_data04_00"), "MEMBERS: " + std::to_string(row.members) + "  CARS: 9")
            << "as counted last";

        EXPECT_EQ(Press(page, kData, 8), EventIdxInit) << "font 4";
        const std::string pressed = data.getVar("btn_states").as_text();
        // The first 19 characters cover buttons 1 and 4 to 7. All stand at 4 here, which proves
        // that the font marked at the start has lost its mark to button 8.
        EXPECT_EQ(pressed.substr(0, 19), "1:4,4:4,5:4,6:4,7:4");
        EXPECT_EQ(pressed.substr(19), row.teamStates == 1 ? ",8:3,9:1,10:1" : ",8:3,9:0,10:0") << row.members;
        EXPECT_EQ(data.getBtnStatesText(), row.first) << "the start text stays";
        // Three presses in alternation show that the last one counts: the request below must say
        // closed, whatever the record said before.
        Press(page, kData, CC121_5_1::kClosedButton);
        Press(page, kData, CC121_5_1::kOpenButton);
        Press(page, kData, CC121_5_1::kClosedButton);
        EXPECT_EQ(Press(page, kData, CC121_5_1::kDecideButton), 48);
        EXPECT_EQ(CC121_5_1::requestedStickerFont(), 4);
        EXPECT_EQ(CC121_5_1::requestedClosed(), 1);
        EXPECT_NE(shared.m_rHolders.m_updateTeam.call(), nullptr);
        page.onTerm();

        // The requested values are read through the class, not through a page object, so they
        // outlive page 90 and this window can still report them.
        CPageBase& window = At(91);
        Show(window);
        EXPECT_EQ(Layout(window, "C121_05_01_02_WINDOW00").getInt("get_recruitment"), row.recruitment) << row.members;
        EXPECT_EQ(Text("text_sticker00_05"), "T1");
        EXPECT_EQ(Press(window, "C121_05_01_02_WINDOW00", 1), 27);
        window.onTerm();
    }
}

// Decide is pressed with no other button before it, so the font must come from the record. The
// expected 3 and 0 also differ from the 4 and 1 that the test above requests, so values kept from
// there would show.
TEST_F(TeamEndingAndSettingsTest, UnchangedSettingsAreSentAsTheyStand) {
    InTeam(kPlayer,
           [](pb::LoadTeamInformationResponse& information) { information.mutable_team()->set_sticker_font(3); });
    CPageBase& page = At(90);
    Show(page);
    EXPECT_EQ(Press(page, kData, CC121_5_1::kDecideButton), 48);
    EXPECT_EQ(CC121_5_1::requestedStickerFont(), 3);
    EXPECT_EQ(CC121_5_1::requestedClosed(), 0);
    page.onTerm();
    CPageBase& window = At(91);
    Show(window);
    EXPECT_EQ(Layout(window, "C121_05_01_02_WINDOW00").getInt("get_recruitment"), 0);
    window.onTerm();
}

// Two dates steer the road. The record's date picks the question's event: 29 days lead to the
// warning, exactly 30 already to the last confirmation. The answer's date gives the days left, 30
// minus the age and at most 30: 29 days leave 1, and a founding one day ahead leaves 30, not 31.
TEST_F(TeamEndingAndSettingsTest, DissolvingTakesTheRoadOfTheTeamsAge) {
    struct Case {
        std::int64_t createdAgo;  ///< Of the team record.
        std::int64_t foundedAgo;  ///< Of the answer: the founding day.
        int questionEvent;
        int warningEvent;  ///< Of yes on the warning; 0 without it.
        int days;
    };
    const Case cases[] = {
        {29 * kDay, 29 * kDay, 3, 12, 1},  // on to the last confirmation
        {30 * kDay, 30 * kDay, 4, 0, 0},   // the last confirmation at once
        {0, 0, 3, 45, 30},                 // the founding day: dissolved without it
        {-kDay, -kDay, 3, 45, 30},         // a founding ahead of the clock waits no more than 30 days
        {40 * kDay, 0, 4, 0, 0},           // each rule reads its own field
    };
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    for (const Case& row : cases) {
        InTeam(kPlayer, [&](pb::LoadTeamInformationResponse& information) {
            information.mutable_team()->set_created_at(static_cast<std::uint32_t>(kNow - row.createdAgo));
            information.set_team_created_at(static_cast<std::uint32_t>(kNow - row.foundedAgo));
        });
        CPageBase& question = At(99);
        Show(question);
        EXPECT_EQ(Layout(question, "C121_07_01_SELECTOR00").getInt("flg_leader"), 1);
        EXPECT_EQ(Press(question, "C121_07_01_SELECTOR00", 1), row.questionEvent) << row.createdAgo;
        question.onTerm();
        // An old team never sees the warning, so its row ends with the question.
        if (row.warningEvent == 0) {
            continue;
        }
        CC121_7_2_1& warning = At<CC121_7_2_1>(100);
        Show(warning);
        EXPECT_EQ(warning.daysLeft(), row.days) << row.createdAgo;
        EXPECT_EQ(Text("text_mes00"), "YOUR TEAM IS NOT 30 DAYS OLD YET.");
        EXPECT_EQ(Text("text_mes01"), "DAYS STILL TO WAIT: " + std::to_string(row.days));
        EXPECT_EQ(Press(warning, "C121_07_02_01_WINDOW00", 1), row.warningEvent) << row.createdAgo;
        // Yes sends the request from the warning only on the founding day. With event 12 nothing
        // may be sent yet, because the confirmation on page 101 does that.
        EXPECT_EQ(shared.m_rHolders.m_dissolveTeam.call() != nullptr, row.warningEvent == 45);
        // Readies the holder again, so that a call found by a later check belongs to a later
        // press.
        shared.m_rHolders.m_dissolveTeam.prepare();
        warning.onTerm();
    }
    // Another edition with these texts still shows the number where they have it, never a bare conversion.
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    CC121_7_2_1& warning = At<CC121_7_2_1>(100);
    Show(warning);
    EXPECT_EQ(Text("text_mes00"), "YOUR TEAM IS NOT 30 DAYS OLD YET.");
    EXPECT_EQ(Text("text_mes01"), "DAYS STILL TO WAIT: 30") << "the last leader founded today";
    EXPECT_EQ(Press(warning, "C121_07_02_01_WINDOW00", 2), 29) << "no";
    warning.onTerm();

    CPageBase& confirmation = At(101);
    Show(confirmation);
    EXPECT_EQ(Text("text_sticker00_00"), "T1");
    EXPECT_EQ(Press(confirmation, "C121_07_02_02_WINDOW00", 2), 29) << "no";
    confirmation.onTerm();
    Show(confirmation);
    EXPECT_EQ(Press(confirmation, "C121_07_02_02_WINDOW00", 1), 45);
    EXPECT_NE(shared.m_rHolders.m_dissolveTeam.call(), nullptr);
    confirmation.onTerm();
    CPageBase& result = At(102);
    Show(result);
    EXPECT_EQ(Press(result, "C121_07_03_WINDOW00", 1), 27);
    result.onTerm();
}

TEST_F(TeamEndingAndSettingsTest, AMemberLeavesAfterTwoYesesAndNoGoesBackToHisMenu) {
    // Another player's id in the leader's place makes the player a plain member, hence flg_leader
    // 0 below, where the dissolving test gets 1 with kPlayer.
    InTeam(900);
    CPageBase& question = At(103);
    Show(question);
    EXPECT_EQ(Layout(question, "C121_08_01_SELECTOR00").getInt("flg_leader"), 0);
    EXPECT_EQ(Press(question, "C121_08_01_SELECTOR00", 2), 22);
    question.onTerm();
    // The same page object is shown again after its end, so the yes starts from a fresh entry and
    // not from the state the no left.
    Show(question);
    EXPECT_EQ(Press(question, "C121_08_01_SELECTOR00", 1), 3);
    question.onTerm();
    CPageBase& confirmation = At(104);
    Show(confirmation);
    EXPECT_EQ(Press(confirmation, "C121_08_02_WINDOW00", 1), 44);
    EXPECT_NE(shared.m_rHolders.m_leaveTeam.call(), nullptr);
    confirmation.onTerm();
    CPageBase& result = At(105);
    Show(result);
    EXPECT_EQ(Text("but_text00"), "OK");
    EXPECT_EQ(Press(result, "C121_08_03_WINDOW00", 1), 27);
    result.onTerm();
}

}  // namespace
}  // namespace tlayout
