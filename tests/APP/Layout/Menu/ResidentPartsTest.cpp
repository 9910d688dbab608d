/*
 * Tests the parts that surround the menu screens: background, wipe, header and footer, credit line
 * and network message. The tests create a part, step its update until the movie has loaded, then
 * change a setting and read the effect back from movie variables, menu texts or lamp states. Waits
 * for loading go through Load, because the loader's thread decides when they end, while animations
 * get a limit in frames through Run.
 */
#include <gtest/gtest.h>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutMessages.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"

namespace test {
namespace {

using Resident = MenuFixture;

TEST_F(Resident, TheBackgroundCrossFadesToANewTypeAndFreesTheOldBuffer) {
    MenuLayoutBG background;
    background.Load();
    background.In();  // asked before the first buffer has loaded
    ASSERT_TRUE(Load([&] { background.Create(); }, [&] { return background.GetBuffer(0).IsInEnd(); }));

    // Buffer 0 already holds type 0, so no second buffer may start to load here.
    background.SetType(0);
    EXPECT_FALSE(background.IsChangePending()) << "the type already held only logs";

    background.SetType(5);
    // The index moves to 1 once the new type is in place, but buffer 0 still exists at that
    // moment; its release takes further steps, for which twelve frames must be enough.
    ASSERT_TRUE(Load([&] { background.Create(); }, [&] { return background.GetCurrentIndex() == 1; }));
    EXPECT_EQ(background.GetBuffer(1).GetMovieName(), "COM/CMN_BG05");
    EXPECT_TRUE(background.IsChangePending()) << "the old buffer is still to be released";
    Run(12, [&] { background.Create(); });
    EXPECT_FALSE(background.IsChangePending());
    EXPECT_FALSE(background.GetBuffer(0).IsCreated());
    EXPECT_TRUE(background.GetBuffer(1).IsCreated());
    EXPECT_EQ(MenuLayoutBG::FindType("story"), 6);
    EXPECT_EQ(MenuLayoutBG::FindType("night"), -1);
}

using ResidentParts = ResidentMenuFixture;

TEST_F(ResidentParts, TheBackgroundComesAndGoesWithTheOtherParts) {
    // Buffer 0 is held by reference, so its state can still be read after the parts have been
    // removed.
    FlashCommonCmnLayout& shown = resident.GetBackground().GetBuffer(0);
    resident.GetBackground().In();
    ASSERT_TRUE(Load([&] { resident.Update(); }, [&] { return shown.IsInEnd(); })) << "stepped by the parts' frame";
    EXPECT_TRUE(shown.IsDrawEnable());

    // Hiding takes effect within the call, but the content goes during later updates, so the test
    // has to keep stepping until the buffer is no longer created.
    resident.Remove();
    EXPECT_FALSE(shown.IsDrawEnable()) << "hidden while it goes";
    EXPECT_TRUE(resident.IsRemoving());
    ASSERT_TRUE(Load([&] { resident.Update(); }, [&] { return !shown.IsCreated(); }));
    EXPECT_FALSE(resident.GetCover().GetHeader(0).IsCreated());
}

TEST_F(Resident, AWipeEndsWhenItsMovieSaysSo) {
    MenuLayoutFader fader;
    // A fader without a movie must report its wipe as finished, otherwise a caller waiting for the
    // end would hang.
    EXPECT_TRUE(fader.IsWipeEnd()) << "without content";
    fader.Create(MenuLayoutFader::kWhite);
    EXPECT_EQ(fader.GetMovie().GetMovieName(), "COM/CMN_SCNWIPE_WHT00");
    ASSERT_TRUE(Load([&] { fader.Update(); }, [&] { return !fader.IsLoading(); }));
    fader.Update();
    // Starting a wipe clears the end state at once. The same fader then runs the opposite wipe,
    // which shows that an earlier end does not carry over.
    fader.SetWipe(MenuLayoutFader::kWipeIn);
    EXPECT_FALSE(fader.IsWipeEnd());
    EXPECT_TRUE(Run(
        60, [&] { fader.Update(); }, [&] { return fader.IsWipeEnd(); }));
    fader.SetWipe(MenuLayoutFader::kWipeOut);
    EXPECT_FALSE(fader.IsWipeEnd());
    EXPECT_TRUE(Run(
        60, [&] { fader.Update(); }, [&] { return fader.IsWipeEnd(); }));
}

// Starts each test with a loaded cover and header type 0. The lamp manager is set up before the
// cover, whose key sets switch the lamps' blinking.
class CoverTest : public MenuFixture {
protected:
    CoverTest() {
        LedManager::Initialize();
        cover.Create();
        EXPECT_TRUE(Load([&] { cover.Update(); }, [&] { return !cover.IsLoading(); }));
        cover.Update();
        cover.SetHeaderType(0);
    }

    ~CoverTest() override { LedManager::Finalize(); }

    // Reads from the footer in use: footer 1 when the footer type is set, footer 0 otherwise.
    int Footer(const char* name) { return menu::GetInt(cover.GetFooter(cover.GetFooterType() ? 1 : 0), name); }

    MenuLayoutCover cover;
};

TEST_F(CoverTest, AKeySetWritesItsKeysWidthAndColourAndBlinksItsLamps) {
    // Both lamps start from a known state. The checks below use what the setters return as the
    // state before the call: after key set 8 a call with true gives back true, so the cover had
    // already switched the blinking on.
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
    cover.SetHeaderColor(3);
    cover.SetFooterKey(8, -1);
    EXPECT_TRUE(LedManager::SetViewLampBlink(true));
    EXPECT_TRUE(LedManager::SetVsLampBlink(true));
    EXPECT_EQ(Footer("key_select00"), 9);
    EXPECT_EQ(Footer("key_select01"), 7);
    EXPECT_EQ(Footer("key_select02"), 8);
    EXPECT_EQ(Footer("key_select03"), 0);
    // The colour index counts in steps of three and the width class is added: header colour 3 and
    // width class 2 give 2 + 3 * 3 = 11.
    EXPECT_EQ(Footer("footer_color00"), 2 + 3 * 3) << "width class 2 in the header's colour";
    cover.Out();
    EXPECT_FALSE(LedManager::SetViewLampBlink(false)) << "Out stops the blinking";
    EXPECT_FALSE(LedManager::SetVsLampBlink(false));

    // Key set 5 blinks the view lamp alone, so the two setters report different earlier states.
    cover.SetFooterKey(5, 0);
    EXPECT_TRUE(LedManager::SetViewLampBlink(false));
    EXPECT_FALSE(LedManager::SetVsLampBlink(false));

    // The 11 read here was left by set 5; set 8 had put 7 in the same variable.
    cover.SetFooterKey(19, 1);
    EXPECT_EQ(Footer("key_select01"), 11) << "a set beyond the table changes nothing";
}

TEST_F(CoverTest, SetZeroHidesTheFooterAndTheHeaderAloneAnswers) {
    // The type is chosen before the keys, so footer 1 is the one that appears and footer 0 stays
    // hidden.
    cover.SetFooterType(true);
    cover.SetFooterKey(1, 0);
    EXPECT_TRUE(cover.GetFooter(1).IsDrawEnable());
    EXPECT_FALSE(cover.GetFooter(0).IsDrawEnable());
    cover.SetFooterKey(0, 0);
    EXPECT_FALSE(cover.IsFooterShown());
    EXPECT_FALSE(cover.GetFooter(1).IsDrawEnable());
    // With the footer hidden, the end of the entry has to come from the header; waiting for both
    // would use up the 60 frames.
    cover.In();
    EXPECT_TRUE(Run(
        60, [&] { cover.Update(); }, [&] { return cover.IsInEnd(); }));
    // Reset brings the footer back and returns to type 0, undoing both changes made above.
    cover.Reset();
    EXPECT_TRUE(cover.IsFooterShown());
    EXPECT_FALSE(cover.GetFooterType());
    EXPECT_EQ(cover.GetHeaderType(), 0) << "the header stays";
}

TEST_F(Resident, TheCreditTextFollowsTheCountersAndTheKind) {
    Mode::CreditRecord credits = game.GetEventSetting();
    // More credits than two digits can show: 120 is cut to 99, and the price is padded to two
    // digits, so a cost of 2 reads 02.
    credits.coinCredits = 120;
    credits.gameCost = 2;
    credits.continueCost = 3;
    credits.fullCourseCost = 4;
    game.SetEventSetting(credits);
    EXPECT_EQ(MenuLayoutCredit::ComposeText(MenuLayoutCredit::kGame), "CREDITS 99/02");
    EXPECT_EQ(MenuLayoutCredit::ComposeText(MenuLayoutCredit::kContinue), "CREDITS 99/03");
    EXPECT_EQ(MenuLayoutCredit::ComposeText(MenuLayoutCredit::kCourseCharge), "CREDITS 99/04");
    EXPECT_EQ(MenuLayoutCredit::ComposeText(7), "CREDITS 99/02") << "an unknown kind takes the game's price";
    // Free play replaces the whole text, whatever credits and prices the record holds.
    SetCredits(1, true);
    EXPECT_EQ(MenuLayoutCredit::ComposeText(MenuLayoutCredit::kGame), "FREE PLAY");

    // Leaving out the second argument switches free play off again, while the game's price of 2
    // set above remains, hence 01/02.
    SetCredits(1);
    MenuLayoutCredit credit;
    credit.Create();
    ASSERT_TRUE(Load([&] { credit.Update(); }, [&] { return !credit.IsLoading(); }));
    Run(2, [&] { credit.Update(); });
    EXPECT_STREQ(GetMenuLayoutText("credit_txt00"), "CREDITS 01/02");
    // No new Create or load is needed: one update picks up the changed counter.
    SetCredits(3);
    credit.Update();
    EXPECT_STREQ(GetMenuLayoutText("credit_txt00"), "CREDITS 03/02");
}

// Brings the message to the state in which Show may be called: loaded, and updated once more after
// that.
class NetErrMsgTest : public MenuFixture {
protected:
    NetErrMsgTest() {
        message.Create();
        EXPECT_TRUE(Load([&] { message.Update(); }, [&] { return !message.IsLoading(); }));
        message.Update();
    }

    void Step() { message.Update(); }

    MenuLayoutNetErrMsg message;
};

TEST_F(NetErrMsgTest, TheKindsChooseTheirLines) {
    message.Show(3);
    EXPECT_STREQ(GetMenuLayoutText("cmn_cnctmsg_00"), "The server is busy. Please try again later.");
    EXPECT_STREQ(GetMenuLayoutText("cmn_cnctmsg_01"), "");
    // Kind 9 has no lines, so it must also blank the text that kind 3 left behind.
    message.Show(9);
    EXPECT_STREQ(GetMenuLayoutText("cmn_cnctmsg_00"), "");
}

TEST_F(NetErrMsgTest, ItClosesThirtySecondsAfterItHasComeInOrAtThePedal) {
    message.Show(0);
    EXPECT_FALSE(message.IsEnd());
    ASSERT_TRUE(Run(
        60, [&] { Step(); }, [&] { return message.GetMovie().IsInEnd(); }));
    // The closing time starts when the movie has come in, so the wait above does not count towards
    // it. Two frames short of kCloseFrames the message must still be open; the next 60 steps have
    // to bring the end.
    EXPECT_FALSE(Run(
        MenuLayoutNetErrMsg::kCloseFrames - 2, [&] { Step(); }, [&] { return message.IsEnd(); }));
    EXPECT_TRUE(Run(
        60, [&] { Step(); }, [&] { return message.IsEnd(); }));
    EXPECT_TRUE(message.IsShown());

    // Showing another kind starts over after the previous end: IsEnd has to be false again for the
    // checks below.
    message.Show(1);
    Press(kAccel, [&] { Step(); });  // still coming in: ignored
    ASSERT_TRUE(Run(
        60, [&] { Step(); }, [&] { return message.GetMovie().IsInEnd(); }));
    // Had the early press been remembered, the message would close within these 60 frames.
    EXPECT_FALSE(Run(
        60, [&] { Step(); }, [&] { return message.IsEnd(); }));
    Press(kAccel, [&] { Step(); });
    EXPECT_TRUE(Run(
        60, [&] { Step(); }, [&] { return message.IsEnd(); }));
}

}  // namespace
}  // namespace test
