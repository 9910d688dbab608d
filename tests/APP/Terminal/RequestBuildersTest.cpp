/*
 * Checks the functions that fill the terminal's requests and those that make its texts. A request
 * is built from a record or plain arguments, in one case also from a shared table of decisions,
 * and the tests look at presence as well as value, because an optional field left unset differs
 * from one set to zero. The text tests cover full-width conversion, power texts and the page keys
 * a car's data is written under. The last test changes the credits in the game information, which
 * the fixture creates and removes around each of its tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

// Gives each test a fresh game information object and a loaded user 9 with the cars 70, 71 and 72.
// The ids differ from their indices, so a builder that sent indices instead of ids would be
// noticed.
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
    // The order holds indices into the user's cars. All zeros means that nothing was moved and
    // sends no list, unless a car was taken over: then its id 5 goes first and the order is still
    // written out, here as index 0 three times. In the last case index 1 gives 71 and index 7 is
    // past the three cars.
    const Case kCases[] = {
        {"nothing moved", {0, 0, 0}, false, {}},
        {"a new order", {2, 0, 1}, false, {72, 70, 71}},
        {"a car taken over goes first", {0, 0, 0}, true, {5, 70, 70, 70}},
        {"a place beyond the list is skipped", {1, 7}, false, {71}},
    };
    for (const Case& item : kCases) {
        TerminalResultRecord record;
        // The record keeps pointers, so the user and the order must outlive the call that builds
        // the request.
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
    // The first touch of the team campaign is no field of its own; it is added as a further bit to
    // the tutorials already in the record.
    EXPECT_EQ(request.tutorials(), static_cast<std::uint32_t>(pb::TUTORIAL_STORY | pb::TUTORIAL_TEAM_CAMPAIGN));
    EXPECT_EQ(request.team_car_id(), 71u);
    EXPECT_TRUE(request.team_notices_confirmed());

    pb::SaveTerminalResultRequest created;
    // The user id comes from the argument, 12, and not from the loaded user 9. Team car and
    // notices stay unset although the record carries both.
    makeNewUserSaveTerminalResultRequest(created, 12, record);
    EXPECT_EQ(created.user_id(), 12u);
    EXPECT_EQ(created.car_order_size(), 0);
    EXPECT_FALSE(created.has_team_car_id());
    EXPECT_FALSE(created.has_team_notices_confirmed());
}

TEST_F(RequestBuildersTest, ApprovalsSendRejectionsOnlyWhenAskedAndSkipEmptyEntries) {
    // The builder gets just the user id and a flag and reads the decisions from this shared table,
    // so the table is reset before it is filled.
    ApplicantDecisionTable& table = applicantDecisions();
    table = {};
    // An entry is a user id and a decision, 1 for approved and 2 for rejected. Id 0 marks an empty
    // entry even if it has a decision, so users 11 and 13 are the two approvals. Entry 49 makes
    // sure the gap after the first entries does not end the search.
    table[0] = {11, 1};
    table[1] = {12, 2};
    table[2] = {0, 1};
    table[49] = {13, 1};
    pb::ApproveTeamApplicantsRequest approvals;
    makeApproveTeamApplicantsRequest(approvals, {9, false});
    EXPECT_EQ(approvals.approved_users_size(), 2);
    EXPECT_EQ(approvals.rejected_users_size(), 0);
    pb::ApproveTeamApplicantsRequest both;
    makeApproveTeamApplicantsRequest(both, {9, true});
    EXPECT_EQ(both.rejected_users_size(), 1);
    EXPECT_EQ(both.rejected_users(0), 12u);
}

TEST_F(RequestBuildersTest, TheTeamSettingsAreSentWhetherOrNotTheyChangedWithTheTime) {
    for (const std::int32_t closed : {0, 1}) {
        pb::UpdateTeamRequest request;
        makeUpdateTeamRequest(request, 9, 0, closed);
        // Presence is checked apart from the value, since closed = 0 must be sent as an explicit
        // false and not be left out.
        EXPECT_TRUE(request.has_user_id() && request.has_team_sticker_font() && request.has_closed() &&
                    request.has_timestamp());
        EXPECT_EQ(request.closed(), closed != 0);
        EXPECT_NE(request.timestamp(), 0u);
    }
    pb::UpdateTeamStickersRequest stickers;
    makeUpdateTeamStickersRequest(stickers, 9);
    EXPECT_TRUE(stickers.has_user_id() && stickers.has_timestamp());
}

TEST_F(RequestBuildersTest, OptionalFieldsStayAbsent) {
    pb::SearchTeamRequest byShop;
    makeSearchTeamRequest(byShop, "", "JPN0001");
    EXPECT_FALSE(byShop.has_name());
    EXPECT_EQ(byShop.place_id(), "JPN0001");
    pb::GhostCompetitionTargetQuery any;
    // With 1 as the last argument the period is left out; with 0 the same call sends period 2.
    makeGhostCompetitionTargetQuery(any, 3, 2, 1);
    EXPECT_FALSE(any.has_period_id());
    pb::GhostCompetitionTargetQuery period;
    makeGhostCompetitionTargetQuery(period, 3, 2, 0);
    EXPECT_EQ(period.period_id(), 2u);
    pb::LoadUserResponse unknown;
    pb::CreateUserResponse created;
    created.set_user_id(4);
    // The id of a newly created user counts only while the loaded response has none; otherwise the
    // loaded one wins.
    EXPECT_EQ(getCurrentUserId(unknown, created), 4u);
    EXPECT_EQ(getCurrentUserId(loadUser, created), 9u);
}

TEST(TerminalTextTest, FullWidthNumbersAndCharacters) {
    EXPECT_EQ(toFullWidth("AB12"), "ＡＢ１２");
    EXPECT_EQ(toFullWidth("a/b (x)"), "ａ／ｂ　（ｘ）");
    EXPECT_EQ(intToFullWidth(0), "０");
    // The number is converted as unsigned 32-bit, so -1 becomes 4294967295 and no minus sign
    // appears.
    EXPECT_EQ(intToFullWidth(-1), "４２９４９６７２９５");
    EXPECT_EQ(groupThousands(999), "999");
    EXPECT_EQ(groupThousands(1000), "1,000");
    EXPECT_EQ(groupThousands(1234567), "1,234,567");
    EXPECT_EQ(makeDistanceText(1234), "１，２３４　ｋｍ");
    std::vector<std::string> characters;
    // The return value counts the bytes used, not the characters: 1 for the letter and 3 for the
    // kana.
    EXPECT_EQ(splitUtf8EncStr("aあ", characters), 4);
    EXPECT_EQ(characters, (std::vector<std::string>{"a", "あ"}));
    characters.clear();
    EXPECT_EQ(splitUtf8EncStr(std::string_view("a\xE3\x81", 3), characters), 1) << "a cut character is dropped";
    EXPECT_EQ(characters.size(), 1u);
}

TEST_F(RequestBuildersTest, PowerTextsShowHorsepowerAndBalanceOrTheSpecialCarsTuning) {
    struct Case {
        int model;
        int handling;
        std::string starts;
        std::string ends;
    };
    // For model 1 the text starts with the horsepower and ends with a balance mark chosen by the
    // handling. Models 6 and 7 show the bare power and handling values instead, so an empty ending
    // here means that the start is the whole text.
    const Case cases[] = {
        {1, 17, "６００", "ＨＧ"},      {1, 13, "６００", "Ｇ"},  {1, 8, "６００", "Ｂ"},
        {1, 7, "６００", "Ｄ"},         {1, 3, "６００", "ＤＧ"}, {6, 17, "Ｐ：１０／Ｈ：１７", ""},
        {7, 3, "Ｐ：１０／Ｈ：３", ""},
    };
    for (const Case& c : cases) {
        const std::string text = makePowerText(c.model, 10, c.handling);
        EXPECT_TRUE(text.starts_with(c.starts)) << c.model << "/" << c.handling << ": " << text;
        EXPECT_TRUE(text.ends_with(c.ends)) << c.model << "/" << c.handling << ": " << text;
        if (c.ends.empty()) {
            EXPECT_EQ(text, c.starts);
        }
    }
}

TEST_F(RequestBuildersTest, CarInformationGoesUnderTheKeysOfItsKind) {
    pb::Car car;
    car.set_car_id(71);
    car.set_name("Blue");
    car.set_region_id(13);
    car.set_visual_model(1);
    car.set_tune_power(10);
    car.set_tune_handling(8);
    car.set_title(0);
    car.set_level(47);
    car.set_last_played_at(1700000000);

    CPageTextMap nameOnly;
    // Kind 21 writes just the number and the name and returns no class. The fourth argument
    // becomes the two-digit key suffix, the fifth the full-width number.
    EXPECT_EQ(setCarInfoTexAndSt(car, nameOnly, 21, 0, 2), "");
    EXPECT_EQ(nameOnly, (CPageTextMap{{"text_num00", "２"}, {"text_name00", "Blue"}}));

    CPageTextMap tab;
    const std::string rankClass = setCarInfoTexAndSt(car, tab, 20, 3, 12);
    EXPECT_EQ(rankClass.size(), 2u) << rankClass;
    std::vector<std::string> keys;
    for (const auto& [key, value] : tab) {
        keys.push_back(key);
    }
    // Sorted so that the comparison does not depend on the order in which the map yields its keys.
    std::ranges::sort(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"text_area03", "text_date03", "text_name03", "text_num03", "text_power03",
                                              "text_shogo03", "text_shogo03_00", "text_shogo03_01"}));
    EXPECT_EQ(tab["text_num03"], "１２");
    EXPECT_EQ(tab["text_area03"], getRegionNameText(13));
    EXPECT_FALSE(tab["text_area03"].empty());
    EXPECT_TRUE(tab["text_power03"].ends_with("Ｂ")) << tab["text_power03"];
    const std::string& date = tab["text_date03"];
    // Stops the test here if the length is wrong, as the checks below index into the text.
    ASSERT_EQ(date.size(), 10u) << date;
    EXPECT_EQ(date.substr(0, 3), "202");
    EXPECT_EQ(date[4], '.');
    EXPECT_EQ(date[7], '.');
    for (const char* key : {"text_shogo03", "text_shogo03_00", "text_shogo03_01"}) {
        EXPECT_EQ(tab[key], " ") << key << ": a car without title text shows a space";
    }

    CPageTextMap popUp;
    // The car without an id comes first, so the lookup has to go by id and not by position.
    const std::vector<pb::Car> cars{pb::Car(), car};
    setCarInfoTexAndStById(cars, 71, popUp, 22, 0, 1);
    EXPECT_EQ(popUp["text_name_pop00"], "Blue");
    EXPECT_TRUE(popUp.contains("text_shogo_pop00_01"));
    EXPECT_EQ(popUp.count("text_name00"), 0u);
    CPageTextMap none;
    EXPECT_EQ(setCarInfoTexAndStById(cars, 99, none, 20, 0, 1), "");
    EXPECT_TRUE(none.empty()) << "an id that is not in the list writes nothing";
}

TEST_F(RequestBuildersTest, ACardBoughtWithCreditsTakesItsPriceAndIsCounted) {
    auto& game = Mode::GameInfo::GetInstance();
    // This is a copy; the changes take effect when it is handed back through SetEventSetting.
    Mode::CreditRecord credits = game.GetEventSetting();
    credits.freePlay = false;
    credits.cardCost = 3;
    credits.coinChute = 1;
    game.SetEventSetting(credits);
    for (int coin = 0; coin < 4; ++coin) {
        game.AddCredit();
    }
    ASSERT_EQ(getCredits(), 4);
    // The counter is compared with its earlier value, so it need not start at zero.
    const int bought = game.GetEventSetting().cardsBought;
    EXPECT_TRUE(useCreditCard());
    countCardPurchase();
    EXPECT_EQ(getCredits(), 1);
    EXPECT_EQ(game.GetEventSetting().cardsBought, bought + 1);
    // One credit is left of 4 - 3, which is less than the price of 3, so the second purchase is
    // refused.
    EXPECT_FALSE(useCreditCard());
    EXPECT_EQ(getCredits(), 1) << "credits that do not cover the price are kept";
}

}  // namespace
}  // namespace tlayout
