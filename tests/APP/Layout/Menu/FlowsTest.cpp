/*
 * Plays the time attack, continue and title screens frame by frame, with simulated buttons in
 * place of a player. Each fixture has a Step that updates its screen once; Press, Until and
 * LoadAll run it until a condition holds or their frame limit is reached. A condition that returns
 * false makes Until a plain wait of that many frames. What goes in and comes out passes largely
 * through shared state: the game's user data and credits, the script manager's values and the text
 * table. User data is copied out, changed and set back, and this must happen before the screen
 * that reads it is created.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutContinue.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutGetTitle.h"
#include "APP/Layout/Menu/MenuTimeAttackModeStart.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Main/Links/MenuScreenInstall.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Protobuf/message.pb.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"

namespace test {
namespace {

using Flows = ResidentMenuFixture;

// ---- Time attack ----------------------------------------------------------------------------------------------------

class TimeAttack : public Flows {
protected:
    // The common parts are handed over before Create. A constructor cannot use ASSERT, which
    // returns from its function, so a failed load is only recorded here and the test body still
    // runs.
    TimeAttack() {
        flow.SetCommonParts(&resident.GetParts());
        flow.Create();
        EXPECT_TRUE(LoadAll([&] { Step(); }, [&] { return flow.GetCourseSelect().IsInEnd(); }));
        Until(
            3, [&] { Step(); }, [] { return false; });
    }
    void Step() { flow.Update(); }
    int CourseVariable(const char* name) { return menu::GetInt(flow.GetCourseSelect(), name); }
    // Steps toward a course by its position in the list, which counts from 1. After each press it
    // waits up to 12 frames for the scroll to finish. It gives up silently after 40 presses, so a
    // caller that depends on the position has to check it.
    void MoveTo(int position) {
        for (int guard = 0; guard < 40 && flow.GetSelCourseId() != position; ++guard) {
            Press(position > flow.GetSelCourseId() ? kRight : kLeft, [&] { Step(); });
            Until(
                12, [&] { Step(); }, [&] { return CourseVariable("get_scene_scroll") == 0; });
        }
    }

    MenuTimeAttackModeStart flow;
};

TEST_F(TimeAttack, AWholeAreaCourseIsRefusedUntilItsChargeIsPaid) {
    // The player starts without credits while a whole area course costs 2, so the first attempt
    // cannot be paid.
    Mode::CreditRecord credits = game.GetEventSetting();
    credits.coinCredits = 0;
    credits.fullCourseCost = 2;
    game.SetEventSetting(credits);

    MoveTo(18);
    ASSERT_EQ(flow.GetSelCourseId(), 18);
    EXPECT_EQ(CourseVariable("coin_select00"), game.CalcCourseChargeCoins());
    EXPECT_GT(CourseVariable("coin_select00"), 0);
    Press(kAccel, [&] { Step(); });
    // Thirty frames give a wrongly accepted course time to leave the list before the check that it
    // is still there.
    Until(
        30, [&] { Step(); }, [] { return false; });
    EXPECT_TRUE(flow.GetCourseSelect().IsInEnd()) << "refused: the list stays";

    SetCredits(2);
    // The charge still owed is shown afresh by the running screen, so a few frames must pass
    // before it reads 0.
    Until(
        2, [&] { Step(); }, [] { return false; });
    EXPECT_EQ(CourseVariable("coin_select00"), 0);
    Press(kAccel, [&] { Step(); });
    ASSERT_TRUE(Until(
        200, [&] { Step(); }, [&] { return flow.GetTimeSelect().IsInEnd(); }));
    // Exactly the 2 credits of the charge were there, and none may be left.
    EXPECT_EQ(game.GetCredit(), 0) << "the charge was paid once";
    // Two numberings meet here: the game's course ID counts from 0 and is 17, while the time
    // attack record keeps the list position 18.
    EXPECT_EQ(game.GetCourseID(), 17);
    EXPECT_EQ(game.GetTimeAttackInfo().initialCourse, 18);
    EXPECT_EQ(game.GetBgmID(), kBgmRandom);
    EXPECT_STREQ(GetMenuLayoutText("help_txt00"), "Press the accelerator to go on.");
}

TEST_F(TimeAttack, NightAndTheMusicAreChosenOnTheSettingScreen) {
    MoveTo(3);
    Press(kAccel, [&] { Step(); });
    ASSERT_TRUE(Until(
        200, [&] { Step(); }, [&] { return flow.GetTimeSelect().IsInEnd(); }));
    Until(
        20, [&] { Step(); }, [] { return false; });
    EXPECT_EQ(game.GetCourseID(), 2);

    // Right moves the choice from 0 to 1, the night entry; the game's night setting is checked
    // once the flow has ended.
    Press(kRight, [&] { Step(); });
    Until(
        2, [&] { Step(); }, [] { return false; });
    EXPECT_EQ(flow.GetTimeSelect().GetSelect(), 1);
    const int before = game.GetBgmID();
    Press(kView, [&] { Step(); });
    EXPECT_NE(game.GetBgmID(), before) << "VIEW steps through the music";
    // The text shown has to follow the music at once, so it is compared with the name of the ID
    // now set and not with a fixed title.
    EXPECT_STREQ(GetMenuLayoutText("bgm_name00"), Mode::GameInfo::GetBgmName(game.GetBgmID()));

    Press(kAccel, [&] { Step(); });
    EXPECT_TRUE(Until(
        300, [&] { Step(); }, [&] { return flow.IsEnd(); }));
    EXPECT_TRUE(game.IsNight());
    EXPECT_EQ(game.GetUserData().timeAttack.sameCourseCount, 1);
}

TEST_F(TimeAttack, LeftAloneItTimesOutToTheRace) {
    // One count lasts 61 frames, an interval of 60 and one update more. The limit covers both
    // countdowns in full and leaves four counts for loading and the changes of screen.
    EXPECT_TRUE(Until(
        61 * (MenuTimeAttackModeStart::kCourseCountdown + MenuTimeAttackModeStart::kSettingCountdown + 4),
        [&] { Step(); }, [&] { return flow.IsEnd(); }));
    EXPECT_EQ(game.GetCourseID(), flow.GetSelCourseId() - 1);
}

// The drive menu's time-attack sub-menu hands the flow its common menu: the course select has the cover's header with
// its title and countdown, and the credits against the course charge.
class TimeAttackSubMode : public MenuFixture {
protected:
    // The body runs after the member below has been constructed but before the test calls Create
    // on it, so the screens are installed by the time they are asked for.
    TimeAttackSubMode() { InstallMenuScreens(); }

    Mode::MenuDComMenu common;
};

TEST_F(TimeAttackSubMode, TheCourseSelectShowsItsTitleAndCountdownInTheCommonHeader) {
    SetCredits(0);
    common.Create();
    Mode::MenuDTimeAttack subMode(&common, nullptr, nullptr);
    subMode.init();
    MenuLayoutCover& cover = common.GetCover();
    // Both halves have to be driven in every frame: the common menu owns the header, and the
    // sub-menu fills it.
    ASSERT_TRUE(Load(
        [&] {
            common.Update();
            subMode.ctrl();
        },
        [&] { return !common.IsBusy() && cover.GetHeader(0).IsDrawEnable() && cover.IsInEnd(); }));
    EXPECT_EQ(menu::GetInt(cover.GetHeader(0), "title_txt00"), MenuTimeAttackModeStart::kCourseTitle);
    // The countdown may have begun to run while the header was coming in, so a range is checked
    // and not the starting value.
    const int count = menu::GetInt(cover.GetHeader(0), "time_countdown00");
    EXPECT_GT(count, 0);
    EXPECT_LE(count, MenuTimeAttackModeStart::kCourseCountdown);
    EXPECT_TRUE(common.GetCredit().IsDisp()) << "the credits against the course charge";
    EXPECT_TRUE(cover.GetFooterType());
}

// ---- Continue -------------------------------------------------------------------------------------------------------

class Continue : public Flows {
protected:
    // Puts a run of 7 on an odometer of 130 into the user data and then opens the screen, up to
    // the run result being shown. The distances must be set first, because the screen takes its
    // figures from there. A failed load leaves only this function and not the test.
    void Open(bool card, Mode::MenuNetUtil* net = nullptr) {
        Mode::UserData user = game.GetUserData();
        user.cardPlay = card;
        Mode::RaceRecord race = user.race;
        race.mOdometer = 130;
        race.mTripmeter = 7;
        user.race = race;
        game.SetUserData(user);
        screen = std::make_unique<MenuLayoutContinue>(
            MenuLayoutContinue::Setup{.cardUser = card, .common = &resident.GetParts(), .net = net});
        screen->Create();
        ASSERT_TRUE(LoadAll([&] { Step(); }, [&] { return !screen->IsLoading() && screen->GetRunResult().IsInEnd(); }));
    }
    void Step() { screen->Update(); }
    int Result(const char* name) { return menu::GetInt(screen->GetRunResult(), name); }

    std::unique_ptr<MenuLayoutContinue> screen;
};

TEST_F(Continue, TheRunResultCountsTheTripIntoTheTotal) {
    Open(false);
    EXPECT_STREQ(GetMenuLayoutText("b111_1_ttdis_text00"), "TOTAL DISTANCE");
    // The digits are stored from the units up: 130 - 7 = 123 gives 3 here, and the index of the
    // highest digit is 2.
    EXPECT_EQ(Result("total_dstn_num0"), 3) << "123 before this run";
    EXPECT_EQ(Result("tdstn_keta"), 2);
    // The trip is counted down to 0 as it is added to the total, which then reads 130: the digits
    // 0, 3 and 1 from the units up.
    ASSERT_TRUE(Until(
        60, [&] { Step(); }, [&] { return Result("get_dstn_num") == 0; }));
    EXPECT_EQ(Result("total_dstn_num0"), 0);
    EXPECT_EQ(Result("total_dstn_num1"), 3);
    EXPECT_EQ(Result("total_dstn_num2"), 1);

    // The display has eight digits. A larger distance is shown as nines throughout, with 7 as the
    // index of the highest digit, and a single digit gives index 0.
    screen->SetTotalDistance(120000000);
    EXPECT_EQ(Result("total_dstn_num7"), 9);
    EXPECT_EQ(Result("tdstn_keta"), 7);
    screen->SetTotalDistance(9);
    EXPECT_EQ(Result("tdstn_keta"), 0);
}

TEST_F(Continue, YesWithTooFewCreditsWaitsForACoinAndPaysOnce) {
    SetCredits(0);
    Open(false);
    ASSERT_TRUE(Until(
        400, [&] { Step(); }, [&] { return screen->GetSelector().IsInEnd(); }));
    Until(
        2, [&] { Step(); }, [] { return false; });
    // Yes is the choice on opening, so the accelerator alone accepts. Without credits this leads
    // to the request for a coin and not to the end.
    Press(kAccel, [&] { Step(); });
    ASSERT_TRUE(Until(
        60, [&] { Step(); }, [&] { return screen->GetInsertCoin().IsInEnd(); }));
    EXPECT_GT(menu::GetInt(screen->GetInsertCoin(), "coin_num00"), 0);
    Press(kAccel, [&] { Step(); });  // refused: the credits are not there
    EXPECT_FALSE(screen->GetInsertCoin().IsOutEnd());

    // The coin is enough: no further press follows, and the screen goes on by itself. One credit
    // more than the price is given so that the remainder shows that the price was taken exactly.
    SetCredits(game.GetEventSetting().continueCost + 1);
    ASSERT_TRUE(Until(
        200, [&] { Step(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetResult(), MenuLayoutContinue::kResultContinue);
    EXPECT_EQ(LayoutScriptMgr::GetInstance().GetIndexVal(0), 1);
    EXPECT_EQ(game.GetCredit(), 1) << "paid once";
    EXPECT_TRUE(game.GetPlayFlags().continued);
}

TEST_F(Continue, DecliningEndsInTheGameOverWithThePlayStateReset) {
    SetCredits(5);
    Open(false);
    ASSERT_TRUE(Until(
        400, [&] { Step(); }, [&] { return screen->GetSelector().IsInEnd(); }));
    Until(
        2, [&] { Step(); }, [] { return false; });
    // Right moves from yes to no. The short waits around it let the screen take each press as a
    // separate one.
    Press(kRight, [&] { Step(); });
    Until(
        2, [&] { Step(); }, [] { return false; });
    Press(kAccel, [&] { Step(); });
    ASSERT_TRUE(Until(
        400, [&] { Step(); }, [&] { return screen->GetGameOver().IsInEnd(); }));
    EXPECT_EQ(menu::GetInt(screen->GetGameOver(), "chk_cardstatus00"), 1) << "played without a card";
    EXPECT_TRUE(Until(
        600, [&] { Step(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetResult(), MenuLayoutContinue::kResultNoContinue);
    EXPECT_EQ(LayoutScriptMgr::GetInstance().GetIndexVal(0), 0);
    // Open had set the odometer to 130, so the 0 can only come from the reset.
    EXPECT_EQ(game.GetUserData().race.mOdometer, 0) << "the play state is back at its defaults";
    EXPECT_EQ(game.GetCredit(), 5) << "nothing paid";
    EXPECT_FALSE(resident.GetBackground().IsDisp());
}

TEST_F(Continue, AFailedSaveShowsTheErrorOffersNoContinueAndEndsInTheGameOver) {
    SetCredits(5);
    Mode::MenuNetUtil net;  // A play of no mode has no step to save it with, which fails like a dead server.
    Open(true, &net);
    // Names are gathered in every frame because a step may be over long before the screen ends;
    // the set then tells which steps were passed and which were skipped.
    std::set<std::string> steps;
    bool errorShown = false;
    int frame = 0;
    ASSERT_TRUE(Until(
        2000,
        [&] {
            // The button is down for one frame in 40 and up in between, so that each time counts
            // as a new press.
            Hold(++frame % 40 == 0 ? kAccel : kNone);  // Closes the error message once it is there.
            Step();
            steps.insert(screen->GetStepName());
            // The message is closed again before the end, so having seen it once has to be
            // remembered.
            errorShown = errorShown || resident.GetNetErrMsg().IsShown();
        },
        [&] { return screen->IsEnd(); }));
    EXPECT_TRUE(net.IsConnectionErr());
    EXPECT_TRUE(screen->IsNetworkError());
    EXPECT_TRUE(errorShown);
    EXPECT_TRUE(steps.contains("ModeRecordWait"));
    EXPECT_FALSE(steps.contains("ModeContinue")) << "a failed save offers no continue";
    EXPECT_TRUE(steps.contains("ModeGameOver"));
    EXPECT_EQ(screen->GetResult(), MenuLayoutContinue::kResultNoContinue);
    EXPECT_EQ(game.GetCredit(), 5) << "nothing paid";
    EXPECT_EQ(game.GetUserData().race.mOdometer, 0) << "the play state is back at its defaults";
}

TEST_F(Continue, TheWinnerOfAVersusRaceWhoStaysOnIsNotAskedAndWaitsForTheLink) {
    Mode::PlaceInfo place = game.GetPlaceInfo();
    // Staying on takes both this setting and a win; rank 0 is the first place.
    place.winsAndRemains = true;
    game.SetPlaceInfo(place);
    rk::SPlayResult result = game.GetPlayResult();
    result.nRank = 0;
    game.SetPlayResult(result);
    Mode::UserData user = game.GetUserData();
    user.playCount = 7;
    game.SetUserData(user);

    // The screen is built here and not by Open, because the setup needs a versus race that reports
    // itself as started.
    screen = std::make_unique<MenuLayoutContinue>(
        MenuLayoutContinue::Setup{.common = &resident.GetParts(), .isVersusStarted = [] { return true; }});
    screen->Create();
    // Creating the screen must not count another play for this player.
    EXPECT_EQ(game.GetUserData().playCount, 7) << "the winner who stays on plays on in the same game";
    std::set<std::string> steps;
    ASSERT_TRUE(LoadAll(
        [&] {
            Step();
            steps.insert(screen->GetStepName());
        },
        [&] { return screen->IsEnd(); }));
    EXPECT_EQ(Result("get_rr_alertmsg"), MenuLayoutContinue::kAlertWinnerStays);
    EXPECT_TRUE(steps.contains("ModeWaitTuusin"));
    EXPECT_FALSE(steps.contains("ModeContinue"));
    EXPECT_EQ(LayoutScriptMgr::GetInstance().GetIndexVal(0), 2) << "no partner is left on the link";
}

TEST_F(Continue, ABoughtCardThatTheVendorCannotEjectIsNotAnnouncedAsHandedOver) {
    SetCredits(5);
    Mode::CabinetSetting setting = game.GetCabinetSetting();
    // This has to be set before the screen opens. The play then ends by declining, which is where
    // the card would be handed over.
    setting.innerCardReady = true;  // A card was bought in this play, and no vendor unit answers.
    game.SetCabinetSetting(setting);
    Open(false);
    ASSERT_TRUE(Until(
        400, [&] { Step(); }, [&] { return screen->GetSelector().IsInEnd(); }));
    Until(
        2, [&] { Step(); }, [] { return false; });
    Press(kRight, [&] { Step(); });
    Until(
        2, [&] { Step(); }, [] { return false; });
    Press(kAccel, [&] { Step(); });
    std::set<std::string> steps;
    ASSERT_TRUE(Until(
        900,
        [&] {
            Step();
            steps.insert(screen->GetStepName());
        },
        [&] { return std::string(screen->GetStepName()) == "ModeGameOver"; }));
    // The eject step is entered, but its success step must not be. The flow still reaches the game
    // over, so a silent vendor does not hold the player up.
    EXPECT_TRUE(steps.contains("ModeCardDrop"));
    EXPECT_FALSE(steps.contains("ModeCardDropOk"));
    EXPECT_FALSE(game.GetCabinetSetting().innerCardReady) << "the card is no longer waiting";
}

TEST_F(Continue, TheEventNamesAreThoseOfTheLinkedPlayersInTheirOwnSlots) {
    namespace pb = k529::protobuf;
    std::vector<pb::Message> messages(5);
    // Fills the message of one linked cabinet as a player in event mode who has finished a versus
    // race. The rank decides the name's slot, not the cabinet number.
    const auto racing = [&](int cabinet, int rank, const char* name) {
        pb::Message& message = messages[cabinet];
        message.mutable_drive_cabinet_state()->set_event_mode(1);
        message.mutable_car()->set_name(name);
        message.mutable_information()->set_mode_state(pb::ModeState_Vs_RaceEnd);
        message.mutable_information()->set_vs_rank(rank);
    };
    // Only this one passes: rank -1 has no slot yet, rank 4 lies beyond the slots checked, and
    // cabinet 3 is taken out of event mode below, so its rank 0 leaves slot 0 empty. The fifth
    // message stays blank and adds nothing.
    racing(0, 1, "ＡＢＣＤＥＦＧ");
    racing(1, -1, "ＵＮＲＡＮＫＥＤ");  // Has not raced yet.
    racing(2, 4, "ＦＩＦＴＨ");
    racing(3, 0, "ＯＵＴＳＩＤＥ");
    messages[3].mutable_drive_cabinet_state()->set_event_mode(0);

    Mode::PlaceInfo place;
    place.ClearNames();
    EXPECT_EQ(MenuLayoutContinue::CollectEventNames(messages, place), 1);
    // Seven full-width characters are shortened to five whole ones; a cut inside a character would
    // leave broken text.
    EXPECT_EQ(place.names[1].View(), "ＡＢＣＤＥ") << "cut at a character";
    for (int slot : {0, 2, 3}) {
        EXPECT_EQ(place.names[slot].View(), Mode::PlaceInfo::kNoName) << slot;
    }
}

TEST_F(Continue, EverySixtiethPlayWithACardEarnsAColourAndTheReadyTunedCar) {
    struct Case {
        bool card;
        int playsBefore;
        int grants;
        bool earned;
        bool hp600;
        int grantsAfter;
    };
    // The count after the play decides. 59 becomes 60 and earns both. 119 becomes 120, but without
    // a card nothing is given, though the grant count still rises to 2. 11 is no multiple of 60.
    // 299 becomes 300 and earns the colour, but with 5 grants on record no further car follows and
    // the count stays at 5.
    for (const Case& row : {Case{true, 59, 0, true, true, 1}, Case{false, 119, 1, false, false, 2},
                            Case{true, 10, 0, false, false, 0}, Case{true, 299, 5, true, false, 5}}) {
        // The flag belongs to the shared script manager, so the true left by the first row would
        // otherwise show up in the later ones.
        LayoutScriptMgr::GetInstance().SetHp600Card(false);
        Mode::UserData user;
        user.cardPlay = row.card;
        user.playCount = row.playsBefore;
        user.hp600Count = row.grants;
        game.SetUserData(user);
        // The screen is never created here; counting works on the user data alone.
        MenuLayoutContinue counting(MenuLayoutContinue::Setup{.cardUser = row.card});
        counting.AddPlayCount();
        const Mode::UserData& after = game.GetUserData();
        EXPECT_EQ(after.playCount, row.playsBefore + 1);
        EXPECT_EQ(after.earnedCustomColor, row.earned) << row.playsBefore;
        EXPECT_EQ(after.customColorFlow, row.earned) << row.playsBefore;
        EXPECT_EQ(after.hp600Count, row.grantsAfter) << row.playsBefore;
        EXPECT_EQ(LayoutScriptMgr::GetInstance().IsHp600Card(), row.hp600) << row.playsBefore;
    }
}

// ---- Titles ---------------------------------------------------------------------------------------------------------

class Titles : public Flows {
protected:
    void Open(const MenuLayoutGetTitle::Award& award) {
        screen.SetCommonParts(&resident.GetParts());
        screen.Create(&award);
        ASSERT_TRUE(LoadAll([&] { Step(); }, [&] { return !screen.IsLoading(); }));
    }
    void Step() { screen.Update(); }
    // Runs frames until the screen names the given step as its current one, and returns false when
    // the frames run out. It says nothing about whether that step is ready for a press.
    bool StepUntil(const char* step, int frames = 900) {
        return Until(
            frames, [&] { Step(); }, [&] { return std::string(screen.GetStepName()) == step; });
    }

    MenuLayoutGetTitle screen;
};

TEST_F(Titles, NothingEarnedEndsAtOnce) {
    Open({});
    Step();
    Step();
    EXPECT_TRUE(screen.IsEnd());
}

TEST_F(Titles, ThreeTitlesAreAskedInTurnAndAnAcceptedOneBecomesThePlayers) {
    Mode::UserData user = game.GetUserData();
    // The code and text of the old title differ from those won, so a change of the current title
    // can be told apart from its start.
    user.titles.current = {.code = 1, .lines = {"OLD", "", ""}};
    user.titles.won = {Mode::Title{.code = 11, .lines = {"FIRST", "a", "b"}}, Mode::Title{.code = 12},
                       Mode::Title{.code = 13}};
    game.SetUserData(user);
    Open(MenuLayoutGetTitle::MakeAward());
    Step();
    // Three titles were won, and the movie is given 2.
    EXPECT_EQ(menu::GetInt(screen.GetTitleMovie(), "title_select00"), 2);
    for (const char* name : {"title_new00", "title_new01_00", "title_new02_01"}) {
        // A name without a text is answered with the name itself, so any difference proves that a
        // text was set.
        EXPECT_STRNE(GetMenuLayoutText(name), name) << "each won title's three lines have their texts";
    }
    ASSERT_TRUE(StepUntil("ModeRewritingTitle"));
    // The question step begins before its cover has come in, so the test waits for the cover
    // before it presses.
    ASSERT_TRUE(Until(
        60, [&] { Step(); }, [&] { return resident.GetCover().IsInEnd(); }));
    Press(kAccel, [&] { Step(); });  // yes to the first
    EXPECT_EQ(game.GetUserData().titles.current.code, 11u);
    EXPECT_STREQ(game.GetUserData().titles.current.lines[0].c_str(), "FIRST");

    // The second is left to its countdown, which says no.
    ASSERT_TRUE(StepUntil("ModeRewritingTitle"));
    // ModeGetTitle comes between two questions, so reaching it means that the second is over. The
    // limit is the countdown at 61 frames a count, with two counts to spare.
    Until(
        61 * (MenuLayoutGetTitle::kQuestionCountdown + 2), [&] { Step(); },
        [&] { return std::string(screen.GetStepName()) == "ModeGetTitle"; });
    EXPECT_EQ(game.GetUserData().titles.current.code, 11u);
    ASSERT_TRUE(StepUntil("ModeRewritingTitle"));
    ASSERT_TRUE(Until(
        60, [&] { Step(); }, [&] { return resident.GetCover().IsInEnd(); }));
    // The third title is declined: right moves to no and the accelerator confirms it. The choice
    // therefore remains 11, from the first question.
    Press(kRight, [&] { Step(); });
    Press(kAccel, [&] { Step(); });
    // The change display follows for the title accepted.
    EXPECT_TRUE(StepUntil("ModeRewritingShow"));
    EXPECT_EQ(screen.GetChoice(), 11);
    EXPECT_TRUE(Until(
        900, [&] { Step(); }, [&] { return screen.IsEnd(); }));
}

TEST_F(Titles, TheMenuFontGoesWithTheScreenThatLoadedItAlsoWithoutARelease) {
    {
        // A local screen replaces the fixture's, so that its destructor runs inside the test and
        // its effect on the font can be checked.
        MenuLayoutGetTitle shown;
        shown.SetCommonParts(&resident.GetParts());
        const MenuLayoutGetTitle::Award nothing;
        shown.Create(&nothing);
        ASSERT_TRUE(LoadAll([&] { shown.Update(); }, [&] { return !shown.IsLoading(); }));
        ASSERT_TRUE(Sys::Font::IsLoaded(Mode::MenuStrUtil::kMenuFont));
    }
    EXPECT_FALSE(Sys::Font::IsLoaded(Mode::MenuStrUtil::kMenuFont)) << "as the title sub-menu destroys it";
}

TEST_F(Titles, TheSpecialTitleIsClearedWhateverTheAnswer) {
    Mode::UserData user = game.GetUserData();
    user.titles.current.code = 1;
    // The special title is held apart from the won ones and has a question step of its own.
    user.titles.special = 40;
    game.SetUserData(user);
    Open(MenuLayoutGetTitle::MakeAward());
    ASSERT_TRUE(StepUntil("ModeRewritingSpecialTitle"));
    ASSERT_TRUE(Until(
        60, [&] { Step(); }, [&] { return resident.GetCover().IsInEnd(); }));
    Press(kAccel, [&] { Step(); });
    // Accepting does two things: 40 becomes the current title, and the special entry goes back to
    // 0.
    EXPECT_EQ(game.GetUserData().titles.current.code, 40u);
    EXPECT_EQ(game.GetUserData().titles.special, 0u);
    EXPECT_TRUE(Until(
        300, [&] { Step(); }, [&] { return screen.IsEnd(); }));
}

}  // namespace
}  // namespace test
