#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

class RequestBuildersTest : public ::testing::Test {
protected:
    RequestBuildersTest() {
        Mode::GameInfo::Initialize();
        for (const std::uint32_t id : {70u, 71u, 72u}) {
            loadUser.add_cars()->set_car_id(id);
        }
        loadUser.set_user_id(9);
    }
    ~RequestBuildersTest() override { Mode::GameInfo::Finalize(); }

    pb::LoadUserResponse loadUser;
};

TEST_F(RequestBuildersTest, TheTerminalResultListsTheCarsInTheirOrderAndOnlyWhatWasChosen) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> order;
        bool succeeded;
        std::vector<std::uint32_t> sent;
    };
    const Case kCases[] = {
        {"nothing moved", {0, 0, 0}, false, {}},
        {"a new order", {2, 0, 1}, false, {72, 70, 71}},
        {"a car taken over goes first", {0, 0, 0}, true, {5, 70, 70, 70}},
        {"a place beyond the list is skipped", {1, 7}, false, {71}},
    };
    for (const Case& item : kCases) {
        TerminalResultRecord record;
        record.loadUser = &loadUser;
        record.carOrder = &item.order;
        record.succeeded = item.succeeded;
        record.succeededCarId = 5;
        pb::SaveTerminalResultRequest request;
        makeSaveTerminalResultRequest(request, record);
        EXPECT_EQ(std::vector<std::uint32_t>(request.car_order().begin(), request.car_order().end()), item.sent)
            << item.what;
        EXPECT_EQ(request.user_id(), 9u);
        EXPECT_FALSE(request.has_team_car_id()) << "a team car of 0 is not sent";
    }
}

TEST_F(RequestBuildersTest, TheTerminalResultCarriesTutorialsTeamCarAndNotices) {
    const std::vector<std::uint16_t> order;
    TerminalResultRecord record{&loadUser, &order};
    record.tutorials = pb::TUTORIAL_STORY;
    record.teamCampaignFirstTouch = true;
    record.teamCarId = 71;
    record.teamNoticesConfirmed = true;
    pb::SaveTerminalResultRequest request;
    makeSaveTerminalResultRequest(request, record);
    EXPECT_EQ(request.tutorials(), static_cast<std::uint32_t>(pb::TUTORIAL_STORY | pb::TUTORIAL_TEAM_CAMPAIGN));
    EXPECT_EQ(request.team_car_id(), 71u);
    EXPECT_TRUE(request.team_notices_confirmed());

    pb::SaveTerminalResultRequest created;
    makeNewUserSaveTerminalResultRequest(created, 12, record);
    EXPECT_EQ(created.user_id(), 12u);
    EXPECT_EQ(created.car_order_size(), 0);
    EXPECT_FALSE(created.has_team_car_id());
    EXPECT_FALSE(created.has_team_notices_confirmed());
}

TEST_F(RequestBuildersTest, ApprovalsSendRejectionsOnlyWhenAskedAndSkipEmptyEntries) {
    ApplicantDecisionTable& table = applicantDecisionTable();
    table = {};
    table[0] = {11, 1};
    table[1] = {12, 2};
    table[2] = {0, 1};
    table[49] = {13, 1};
    pb::ApproveTeamApplicantsRequest approvals;
    makeApproveTeamApplicantsRequest(approvals, 9, false);
    EXPECT_EQ(approvals.approved_users_size(), 2);
    EXPECT_EQ(approvals.rejected_users_size(), 0);
    pb::ApproveTeamApplicantsRequest both;
    makeApproveTeamApplicantsRequest(both, 9, true);
    EXPECT_EQ(both.rejected_users_size(), 1);
    EXPECT_EQ(both.rejected_users(0), 12u);
}

TEST_F(RequestBuildersTest, OptionalFieldsStayAbsent) {
    pb::SearchTeamRequest byShop;
    makeSearchTeamRequest(byShop, "", "JPN0001");
    EXPECT_FALSE(byShop.has_name());
    EXPECT_EQ(byShop.place_id(), "JPN0001");
    pb::GhostCompetitionTargetQuery any;
    makeGhostCompetitionTargetQuery(any, 3, 2, 1);
    EXPECT_FALSE(any.has_period_id());
    pb::GhostCompetitionTargetQuery period;
    makeGhostCompetitionTargetQuery(period, 3, 2, 0);
    EXPECT_EQ(period.period_id(), 2u);
    pb::LoadUserResponse unknown;
    pb::CreateUserResponse created;
    created.set_user_id(4);
    EXPECT_EQ(getCurrentUserId(unknown, created), 4u);
    EXPECT_EQ(getCurrentUserId(loadUser, created), 9u);
}

TEST(TerminalTextTest, FullWidthNumbersAndCharacters) {
    EXPECT_EQ(toFullWidth("AB12"), "ＡＢ１２");
    EXPECT_EQ(toFullWidth("a/b (x)"), "ａ／ｂ　（ｘ）");
    EXPECT_EQ(intToFullWidth(0), "０");
    EXPECT_EQ(intToFullWidth(-1), "４２９４９６７２９５");
    EXPECT_EQ(groupThousands(999), "999");
    EXPECT_EQ(groupThousands(1000), "1,000");
    EXPECT_EQ(groupThousands(1234567), "1,234,567");
    EXPECT_EQ(makeDistanceText(1234), "１，２３４　ｋｍ");
    std::vector<std::string> characters;
    EXPECT_EQ(splitUtf8EncStr("aあ", characters), 4);
    EXPECT_EQ(characters, (std::vector<std::string>{"a", "あ"}));
    characters.clear();
    EXPECT_EQ(splitUtf8EncStr(std::string_view("a\xE3\x81", 3), characters), 1) << "a cut character is dropped";
    EXPECT_EQ(characters.size(), 1u);
}

}  // namespace
}  // namespace tlayout
