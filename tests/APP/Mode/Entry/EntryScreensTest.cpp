#include <gtest/gtest.h>

#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Mode/Entry/MenuCardCmn.h"
#include "tests/APP/Mode/Entry/EntryFixture.h"

namespace test {
namespace {

using Mode::MenuUtilEntry;

constexpr const char* kScreen = "TEST/ENTRY_SCREEN";

class EntryScreens : public EntryFixture {
protected:
    EntryScreens() {
        SaveInOutMovie(kScreen);
        script->addCammand("hold", [](LAYOUTSCRIPT_CommandArg*) { return false; });
    }

    /// Loads the screen's movie, then puts the inner mode up on it.
    void Show(const std::string& mode, const std::string& parameters = "0,") {
        Start(std::string("stPreLoad,") + kScreen + ",User2 SyncPreLoad setLayoutDisp," + kScreen +
              ",1 setEntryInnerMode," + mode + "," + kScreen + "," + parameters +
              " log,shown hold "
              "label,lbl_acardhaving log,havecard hold label,label_name_decide_flow log,named hold label,lbl_end_lo "
              "log,end hold");
        ASSERT_TRUE(RunUntilLog("shown;", 600)) << trace;
        ASSERT_NE(hub->GetLayoutWithContent(), nullptr);
    }

    int Var(const char* name) const { return hub->GetLayoutInt(name); }

    void SetCredits(int credits, bool freePlay = false) {
        Mode::CreditRecord record = game.GetEventSetting();
        record.coinCredits = credits;
        record.freePlay = freePlay;
        game.SetEventSetting(record);
    }
};

TEST_F(EntryScreens, TheCardChecksAlertGoesAfterTwoSecondsOrWhenTheCursorMoves) {
    Show("CHECK_CARD", "lbl_next,lbl_card");
    script->SetNameStr("get_rr_alertmsg", "1");
    Frame();
    EXPECT_EQ(Var("get_rr_alertmsg"), 1);
    for (int frame = 0; frame < 110; ++frame) {
        Frame();
    }
    EXPECT_EQ(Var("get_rr_alertmsg"), 1) << "the same value again does not restart the time";
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
    }
    EXPECT_EQ(Var("get_rr_alertmsg"), 0);
    EXPECT_EQ(script->GetNameStr("get_rr_alertmsg"), "0");

    script->SetNameStr("get_rr_alertmsg", "1");
    Frame();
    EXPECT_EQ(Var("get_rr_alertmsg"), 1);
    hub->SetSelection(1);
    Frame();
    EXPECT_EQ(Var("get_rr_alertmsg"), 0) << "a cursor move takes it away at once";
}

TEST_F(EntryScreens, ACardReadOnTheCheckDecidesTheScreenAndNamesTheNextLabel) {
    Show("CHECK_CARD", "lblnext,lbl_card");
    devices.card = MakeCard(Sys::Device::IcCardResponse::kCardType1);
    for (int frame = 0; frame < 6; ++frame) {
        Frame();
    }
    EXPECT_EQ(hub->m_cardStep, Mode::MenuCardCmn::kCardRead);
    EXPECT_TRUE(script->m_decideForce);
    EXPECT_EQ(script->GetNameStr("lblnext"), "lbl_card");
}

TEST_F(EntryScreens, TheCardPurchaseCountsTheMissingCoinsAndDecidesInFreePlay) {
    SetCredits(0);
    Show("CARD_BUY");
    Frame();
    EXPECT_EQ(Var("coin_num00"), 3) << "a card costs three credits";
    EXPECT_FALSE(hub->IsInsertCoinShown());
    SetCredits(1);
    Frame();
    EXPECT_EQ(Var("coin_num00"), 2);
    EXPECT_TRUE(hub->IsInsertCoinShown()) << "a coin brings the countdown up again";
    EXPECT_EQ(hub->GetInsertCoinCount(), MenuUtilEntry::kInsertCoinSeconds);
    EXPECT_FALSE(script->m_decideForce);

    SetCredits(0, true);
    script->SetNameStr("lblnextflowcardb", "0");
    Frame();
    EXPECT_EQ(Var("coin_num00"), 0);
    EXPECT_EQ(script->GetNameStr("lbl_cardbuy_lbl"), "lbl_cardbuy");
    EXPECT_TRUE(script->m_decideForce);
}

TEST_F(EntryScreens, ACardTouchedAfterThePurchaseJumpsOnce) {
    SetCredits(5);
    Show("CARD_AFTERBUY");
    EXPECT_STRNE(GetMenuLayoutText("b111_touch_msg00"), "b111_touch_msg00");
    devices.card = MakeCard(Sys::Device::IcCardResponse::kCardType1);
    ASSERT_TRUE(RunUntilLog("havecard;", 20));
    trace.clear();
    script->m_nowLine = script->GetLabelLine("label_name_decide_flow") - 1;
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
    }
    EXPECT_EQ(trace.find("havecard;"), std::string::npos) << trace;
    EXPECT_EQ(Var("coin_num00"), -2) << "more credits than needed read negative";
}

TEST_F(EntryScreens, AnEmptyNameDecidedIsTheDefaultName) {
    Show("SEL_CARNAME");
    // The cursor starts on the first character key; walk to END, the last command key, and press it.
    for (int move = 0; move < 80 && hub->m_keyUtil.GetCursor() != Mode::MenuKeyUtil::kEndKey; ++move) {
        Frame(move % 2 == 0 ? kRight : kNone);
        if (hub->m_keyUtil.GetCursor() < Mode::MenuKeyUtil::kClearKey) {
            hub->m_keyUtil.SetCursor(Mode::MenuKeyUtil::kClearKey);
        }
    }
    ASSERT_EQ(hub->m_keyUtil.GetCursor(), Mode::MenuKeyUtil::kEndKey);
    Frame(kAccel);
    ASSERT_TRUE(RunUntilLog("named;", 5));
    EXPECT_STREQ(game.GetUserData().name.c_str(), "ＧＵＥＳＴ");
    EXPECT_EQ(hub->m_netUtil.GetParameters().newCar.name, "ＧＵＥＳＴ");
    EXPECT_EQ(Var("push_accel00"), 1);
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
    }
    EXPECT_EQ(Var("push_accel00"), 0);
}

TEST_F(EntryScreens, ANewColourIsGrantedOnlyBelowTwentyAndTheChoiceListsLockedRows) {
    Mode::UserData user = game.GetUserData();
    user.ownedCustomColors = 20;
    game.SetUserData(user);
    Show("CARDEFCOL_600", "0,");
    EXPECT_FALSE(hub->m_customColor.IsNewColor());
    EXPECT_EQ(game.GetUserData().ownedCustomColors, 20);

    user.ownedCustomColors = 2;
    game.SetUserData(user);
    hub->SetInnerMode("CARDEFCOL_600", kScreen, "0", "");
    EXPECT_TRUE(hub->m_customColor.IsNewColor());
    EXPECT_EQ(game.GetUserData().ownedCustomColors, 3);

    hub->SetInnerMode("CARDEFCOL_600", kScreen, "1", "");
    EXPECT_EQ(script->m_cursor.choiceCount, 4);
    EXPECT_EQ(hub->GetInsertCoinCount(), 25);
    // The rows beyond the colours owned are locked, numbered by their row plus one.
    const std::string states = "\n" + hub->m_buttonStates;
    EXPECT_NE(states.find("\n5:0:0:0:0:0:0:0:0:0,\n"), std::string::npos) << states;
    EXPECT_NE(states.find("\n21:0:0:0:0:0:0:0:0:0,\n"), std::string::npos) << states;
    EXPECT_EQ(states.find("\n4:0:0:0:0:0:0:0:0:0,\n"), std::string::npos) << states;

    user = game.GetUserData();
    user.ownedCustomColors = 12;
    game.SetUserData(user);
    hub->SetInnerMode("CARDEFCOL_600", kScreen, "1", "");
    EXPECT_EQ(hub->GetInsertCoinCount(), 60) << "the countdown is capped";
}

TEST_F(EntryScreens, TheSkippableSceneEndsAtItsLabel) {
    Show("CARDEFCOL_600", "10,");
    hub->GetLayoutWithContent()->Out();
    ASSERT_TRUE(RunUntilLog("end;", 20));
}

TEST_F(EntryScreens, TheDataPagesShowTheAuraOfThePlayersCar) {
    SaveInOutMovie("MENU_D/B051/B051_09_DATA_CHECK_BG00");
    Start(
        "stPreLoad,MENU_D/B051/B051_09_DATA_CHECK_BG00,User2 SyncPreLoad setEntryInnerMode,INF_PAGE02,"
        "MENU_D/B051/B051_09_DATA_CHECK_BG00,1, log,shown hold");
    ASSERT_TRUE(RunUntilLog("shown;", 600));
    Frame();
    FlashCommonInOut* page = script->GetLayout("MENU_D/B051/B051_09_DATA_CHECK_BG00");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(cars.auraCar);
    EXPECT_FLOAT_EQ(page->GetVariable("aura_color_g00").as_float(), EntryCarRequests::kAura.green);
    EXPECT_FLOAT_EQ(page->GetVariable("aura_display00").as_float(), EntryCarRequests::kAura.display);
    EXPECT_EQ(page->GetInt("aura_alpha00"), 100);
}

}  // namespace
}  // namespace test
