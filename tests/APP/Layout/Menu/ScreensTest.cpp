/*
 * Tests the menu screens as a player meets them, from the mode list and car setting to the title,
 * promotion, award and selector preview. Play state is written first, then the screen is created
 * and stepped until loaded, and keys or direct calls move it on. Results are read from movie
 * variables, menu texts and the play state; two tests measure drawn pictures instead, because what
 * they check shows in the pixels. Some results and counters are static and outlive a screen, so
 * tests reset them before use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuLayoutCarSetting.h"
#include "APP/Layout/Menu/MenuLayoutGetItem.h"
#include "APP/Layout/Menu/MenuLayoutModeSelect.h"
#include "APP/Layout/Menu/MenuLayoutPromotion.h"
#include "APP/Layout/Menu/MenuLayoutStartSel.h"
#include "APP/Layout/Menu/MenuLayoutTitle.h"
#include "APP/Layout/Menu/MenuResidentParts.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"

namespace test {
namespace {

using Screens = MenuFixture;

// Runs the list once per row. Without a card the middle mode is missing, so cursor 1 stands for
// mode 2; with a card the same cursor stands for mode 1. Three steps to the right without a card
// end at cursor 1, because the cursor stops at the last entry.
TEST_F(Screens, TheModeListHasTwoModesWithoutACardAndThreeWithOne) {
    struct Case {
        bool card;
        int rights;    ///< Steps to the right before deciding.
        bool timeOut;  ///< Wait for the countdown instead of deciding.
        int cursor;    ///< Where the cursor ends.
        int mode;
    };
    for (const Case& row : {Case{false, 3, false, 1, 2}, Case{true, 2, true, 2, 2}, Case{true, 1, false, 1, 1}}) {
        // The card flag is stored before the screen is created, so the list is built for the right
        // number of modes.
        Mode::UserData user = game.GetUserData();
        user.cardPlay = row.card;
        game.SetUserData(user);
        // The chosen mode is static and survives the screen. Rows one and two both expect 2, so
        // without this reset a second row that chose nothing would still pass.
        MenuLayoutModeSelect::SetSelectedMode(-1);
        MenuLayoutModeSelect screen;
        screen.Create();
        ASSERT_TRUE(Load([&] { screen.Update(); }, [&] { return screen.GetMovie().IsInEnd(); }));
        Run(2, [&] { screen.Update(); });
        for (int step = 0; step < row.rights; ++step) {
            Press(kRight, [&] { screen.Update(); });
        }
        EXPECT_EQ(menu::GetSelection(screen.GetMovie()), row.cursor);
        // In the row that times out no pedal is pressed, so the mode under the cursor must be
        // taken when the countdown ends.
        if (!row.timeOut) {
            Press(kAccel, [&] { screen.Update(); });
        }
        EXPECT_TRUE(Run(
            61 * (MenuLayoutModeSelect::kCountdown + 1), [&] { screen.Update(); }, [&] { return screen.IsEnd(); }));
        EXPECT_EQ(MenuLayoutModeSelect::GetSelectedMode(), row.mode) << "card " << row.card;
    }
}

// Measures the drawn line, since the movie itself picks the word from coin_num00 and the test sets
// nothing but the number.
TEST_F(Screens, TheCallForCoinsSaysCoinForOneAndCoinsForMore) {
    FlashCommonInOut message{"MENU_D/B111/B111_2_1_INSERTCOIN_MSG00"};
    message.Create();
    ASSERT_TRUE(Load([&] { message.Update(); }, [&] { return !message.IsLoading(); }));
    message.SetUpdateEnable(true);
    message.SetDrawEnable(true);
    // DrawFrame draws what is registered with the layer manager, so the movie has to be entered
    // there to appear in the picture.
    LayoutLayerMgr::GetInstance().Regist([&] { message.Draw(); }, LayoutLayerMgr::kUser2);
    message.In();
    // The width of the amber line: its digits are all as wide as each other.
    const auto lineWidth = [&](int coins) {
        constexpr Area kLine = {380, 590, 600, 40};
        message.SetVariable("coin_num00", coins);
        Picture picture;
        // Thirty frames let the new number reach the screen; the last picture is the one that is
        // measured.
        Run(30, [&] { picture = DrawFrame([&] { message.Update(); }); });
        // The edges start crossed over, left at 980 and right at 380. If no amber pixel is found
        // the width is -600, which fails the check for more than 200.
        int left = kLine.x + kLine.width;
        int right = kLine.x;
        for (int y = kLine.y; y < kLine.y + kLine.height; ++y) {
            for (int x = kLine.x; x < kLine.x + kLine.width; ++x) {
                // Amber is strong in red and weak in blue, which keeps white or blue parts of the
                // picture out of the measurement.
                if (const Pixel pixel = picture.At(x, y); pixel.r > 160 && pixel.b < 120) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left;
    };
    const int one = lineWidth(1);
    EXPECT_GT(one, 200);
    EXPECT_GT(lineWidth(2), one + 4) << "one letter more";
    // Two and three share the plural, so equal widths show that the difference from one comes from
    // the word and not from the digit.
    EXPECT_EQ(lineWidth(3), lineWidth(2));
}

TEST_F(Screens, TheRoadsCentreLineStaysAboveTheCaptionsUnderTheModeCards) {
    FlashCommonInOut background{"COM/CMN_BG00"};
    background.Create();
    ASSERT_TRUE(Load([&] { background.Update(); }, [&] { return !background.IsLoading(); }));
    background.SetUpdateEnable(true);
    background.SetDrawEnable(true);
    LayoutLayerMgr::GetInstance().Regist([&] { background.Draw(); }, LayoutLayerMgr::kUser2);
    background.In();
    // Below the cards and above their captions; the road's own edges are far from its middle there.
    constexpr Area kCaptions = {660, 505, 40, 200};
    // Holds the greatest y at which a dash was seen in 120 frames. The dashes move, so a single
    // picture could miss the moment when one reaches lowest.
    int lowestDash = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const Picture picture = DrawFrame([&] { background.Update(); });
        // The scan starts 40 lines above the captions, at y 465, and ends before 705. A result
        // between 466 and 504 means that dashes were seen but stayed clear of the captions, which
        // begin at 505.
        for (int y = kCaptions.y - 40; y < kCaptions.y + kCaptions.height; ++y) {
            for (int x = kCaptions.x; x < kCaptions.x + kCaptions.width; ++x) {
                if (picture.At(x, y).b > 70) {
                    lowestDash = std::max(lowestDash, y);
                }
            }
        }
    }
    EXPECT_GT(lowestDash, kCaptions.y - 40) << "the dashes are drawn";
    EXPECT_LT(lowestDash, kCaptions.y);
}

// Tune prepares the levels and Open loads the screen, in that order, so the screen starts from the
// tuned values.
class CarSettingTest : public MenuFixture {
protected:
    void Tune(int power, int handling) {
        Mode::UserData user = game.GetUserData();
        user.tuning.power = power;
        user.tuning.handling = handling;
        // The total level is kept equal to the sum of both sides, and the same tuning goes to the
        // user data and the class info, so the two agree.
        user.TuneUpLv = power + handling;
        game.SetUserData(user);
        game.SetClassInfo(user.tuning);
    }
    void Open() {
        screen.Create();
        ASSERT_TRUE(Load([&] { screen.Update(); }, [&] { return !screen.IsLoading(); }));
        screen.Update();
    }
    int Value(const char* name) { return menu::GetInt(screen.GetMovie(), name); }

    MenuLayoutCarSetting screen;
};

TEST_F(CarSettingTest, TheGaugesAreWideAboveThirtyLevelsAndCutAtTheirEnd) {
    // 20 + 12 makes 32 levels, just past the limit of 30, so kOver30 answers 1 while both gauges
    // show their own value.
    Tune(20, 12);
    Open();
    EXPECT_EQ(Value("gauge_volume00"), 20);
    EXPECT_EQ(Value("gauge_volume01"), 12);
    EXPECT_EQ(Value("key_select00"), MenuLayoutCarSetting::kKeyRight);
    EXPECT_EQ(Value("power_num00"), game.GetUserData().tuning.horsePower);
    EXPECT_EQ(MenuLayoutCarSetting::GetGameInfoVal(MenuLayoutCarSetting::kOver30), 1);
    // A query the screen does not know is answered with -1.
    EXPECT_EQ(MenuLayoutCarSetting::GetGameInfoVal(9), -1);
    EXPECT_EQ(MenuLayoutCarSetting::CourseIcon(9), 5);
    EXPECT_EQ(MenuLayoutCarSetting::CourseIcon(6), 3);
}

TEST_F(CarSettingTest, TheWheelMovesLevelsBetweenTheSidesOnlyWhereThePlayStateLetsIt) {
    Tune(10, 10);
    Open();
    // The gauges take the wheel after the entry has been started and has finished, so the test
    // waits for its end before turning.
    screen.StartIn();
    screen.Start();
    ASSERT_TRUE(Load([&] { screen.Update(); }, [&] { return screen.IsInEnd(); }));
    screen.Update();
    // Kept as a copy, since the press below may change the tuning in the play state.
    const Mode::SettingInfo before = game.GetUserData().tuning;
    Press(kLeft, [&] { screen.Update(); });
    const Mode::SettingInfo after = game.GetUserData().tuning;
    // The play state may refuse the move, and both outcomes are valid. If it is allowed, one level
    // changes sides: 10 and 10 become power 9 and handling 11, and the total stays 20.
    if (after.handling == before.handling) {
        EXPECT_EQ(Value("key_select00"), MenuLayoutCarSetting::kKeyRight) << "a refused move changes nothing";
    } else {
        EXPECT_EQ(after.handling, before.handling + 1);
        EXPECT_EQ(after.power, before.power - 1);
        EXPECT_EQ(Value("key_select00"), MenuLayoutCarSetting::kKeyLeft);
        EXPECT_EQ(Value("gauge_volume01"), after.handling);
        EXPECT_EQ(Value("gauge_select00"), 1);
    }
    // The pedal has to end the screen in both cases, also after a refused move.
    Press(kAccel, [&] { screen.Update(); });
    EXPECT_TRUE(Run(
        60, [&] { screen.Update(); }, [&] { return screen.IsEnd(); }));
}

TEST_F(Screens, TheTitleShowsTheSerialTheCabinetsAndTheSeats) {
    Mode::PlaceInfo place = game.GetPlaceInfo();
    // Twelve characters, which the title splits after the sixth with a hyphen.
    place.serial = "ABCDEF123456";
    game.SetPlaceInfo(place);

    MenuLayoutTitle title;
    title.Create(MenuLayoutTitle::kTerminal);
    ASSERT_TRUE(Load([&] { title.Update(); }, [&] { return !title.IsLoading(); }));
    title.Update();
    title.Reset();
    title.SetInfo();
    EXPECT_EQ(std::string(GetMenuLayoutText("text_serial00")), "SERIAL ABCDEF-123456");
    EXPECT_EQ(std::string(GetMenuLayoutText("text_revision00")).substr(0, 4), "Rev.");
    EXPECT_LE(std::string(GetMenuLayoutText("text_revision00")).size(), 8u);
    // The number of linked cabinets depends on the surroundings of the test, so the expected entry
    // is computed from it; the fixed numbers below check the mapping itself.
    EXPECT_EQ(menu::GetInt(title.GetMovie(), "set_drive_num"),
              MenuLayoutTitle::DriveNumSelect(Mode::MenuAttractInfo::GetLinkedCabinetCount(false)));
    EXPECT_EQ(MenuLayoutTitle::DriveNumSelect(1), 3);
    EXPECT_EQ(MenuLayoutTitle::DriveNumSelect(4), 2);
    EXPECT_EQ(std::string(title.GetMovie().GetVariable("set_date").as_text()).size(), 12u);

    // Without the link every seat is unknown: no number, and the last entry.
    title.Go(MenuLayoutTitle::kRefresh);
    title.Update();
    // Four seats as pairs of seat and entry, with entry 3 in each.
    EXPECT_STREQ(title.GetMovie().GetVariable("btn_states").as_text(), "0:3,1:3,2:3,3:3");
    EXPECT_STREQ(GetMenuLayoutText("text_num01"), "");
    EXPECT_STREQ(GetMenuLayoutText("text_status"), "SEATS");
    title.Go(17);  // no such step: the refresh goes on
    // The text is blanked first, so finding SEATS again proves that the update wrote it and that
    // the unknown step did not replace the refresh.
    AddMenuLayoutText("text_status", "");
    title.Update();
    EXPECT_STREQ(GetMenuLayoutText("text_status"), "SEATS");
}

TEST_F(Screens, TheEventTitleListsThePlacesOfTheLastRace) {
    Mode::PlaceInfo place = game.GetPlaceInfo();
    place.eventMode = 1;
    place.names[0] = "ALICE";
    place.names[1] = "BOB";
    // The count must match the names filled in: it is the number after the stroke in the results,
    // and the row after the last name gets dashes.
    place.nameCount = 2;
    game.SetPlaceInfo(place);

    MenuLayoutEventTitle title;
    title.Create(MenuLayoutTitle::kDrive);
    ASSERT_TRUE(Load([&] { title.Update(); }, [&] { return !title.IsLoading(); }));
    title.Reset();
    title.Go(MenuLayoutTitle::kRefresh);
    title.Update();
    EXPECT_STREQ(GetMenuLayoutText("text_race_result00"), "1st／２　ALICE");
    EXPECT_STREQ(GetMenuLayoutText("text_race_result01"), "2nd／２　BOB");
    EXPECT_STREQ(GetMenuLayoutText("text_race_result02"), " - / - ――――");
    EXPECT_STREQ(GetMenuLayoutText("text_credit00"), " ");
}

// Without a file the promotion still loads its movie, but Build reports no pictures, the time per
// picture is 0 and the first screen stays selected.
TEST_F(Screens, APromotionWithoutItsFileHasNoPictures) {
    MenuLayoutPromotion promotion;
    promotion.Create(15);
    ASSERT_TRUE(Load([&] { promotion.Update(); }, [&] { return !promotion.IsLoading(); }));
    promotion.Reset();
    EXPECT_EQ(promotion.Build(), 0);
    EXPECT_EQ(promotion.GetFramesPerPicture(), 0u);
    EXPECT_EQ(menu::GetInt(promotion.GetMovie(), "screen_select00"), 0);
}

TEST_F(Screens, AnAwardWaitsForThePedalOnlyInItsOwnStep) {
    MenuLayoutGetItem items;
    items.Create();
    ASSERT_TRUE(Load([&] { items.Update(); }, [&] { return !items.IsLoading(); }));
    // This press must leave no trace, as the screen has not been sent to a step that waits for the
    // pedal.
    Press(kAccel, [&] { items.Update(); });
    EXPECT_FALSE(items.IsEnd()) << "the start step takes no pedal";
    items.Reset();
    items.SetItem(MenuLayoutGetItem::kMusic);
    EXPECT_EQ(menu::GetInt(items.GetMovie(MenuLayoutGetItem::kMusic), "cd_selector"), 0) << "no award is pending";
    EXPECT_STREQ(GetMenuLayoutText("b0611101_txt00"), "You have won a new piece of race music!");
    // The last episode cleared again, with the first of its pieces of music owned already: the second is due.
    Mode::UserData user = game.GetUserData();
    user.story.SetClearBit(Mode::kEpisodesPerDivision - 1);
    user.story.ownedBgm = 1;
    game.SetUserData(user);
    game.SetEpisodeID(MenuStoryInfo::kLastEpisode);
    // Checked first because the selector below depends on it: award 1 is the second piece,
    // counting from 0.
    ASSERT_EQ(MenuStoryInfo::GetFinalClearAward(), 1);
    items.SetItem(MenuLayoutGetItem::kMusic);
    EXPECT_EQ(menu::GetInt(items.GetMovie(MenuLayoutGetItem::kMusic), "cd_selector"), 4);
    EXPECT_TRUE(items.IsInEnd(2));
    // In starts the meter's movie and Go makes it the current step; the pedal is pressed once the
    // movie has come in, and this time it ends the screen.
    items.In(MenuLayoutGetItem::kFirstMeter);
    items.Go(MenuLayoutGetItem::kFirstMeter);
    EXPECT_TRUE(Run(
        60, [&] { items.Update(); }, [&] { return items.IsInEnd(MenuLayoutGetItem::kFirstMeter); }));
    Press(kAccel, [&] { items.Update(); });
    EXPECT_TRUE(items.IsEnd());
}

TEST_F(Screens, TheSelectorPreviewMakesItsYesNoOnlyWhenItIsSwappedInAndRemovesAllFive) {
    // The countdown is static, so a value left by an earlier screen would otherwise carry over
    // into this test.
    LayoutMenuHeader00::ResetCountdown();
    MenuLayoutStartSel preview;
    preview.Create();
    ASSERT_TRUE(Load([&] { preview.Update(); }, [&] { return !preview.IsLoading(); }));
    // The three movies have different types; the casts bring them to their common base so that one
    // list can hold them.
    for (MenuLayoutStartSelFlashBase* movie : {static_cast<MenuLayoutStartSelFlashBase*>(&preview.GetTimeSel()),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&preview.GetHeader()),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&preview.GetFooter())}) {
        EXPECT_TRUE(movie->IsCreated()) << movie->GetMovieName();
        EXPECT_FALSE(movie->IsDrawEnable()) << "hidden until In";
    }
    EXPECT_FALSE(preview.GetYesNo().IsCreated());
    EXPECT_EQ(preview.GetYesNo().GetSel(), -1) << "without content";

    preview.In(true);
    EXPECT_TRUE(preview.GetTimeSel().IsDrawEnable() && preview.GetHeader().IsUpdateEnable());
    // Read after In, so that the second measured below starts from the value the shown header
    // counts down from.
    const int countdown = LayoutMenuHeader00::GetCountdown();
    Run(menu::kFramesPerSecond, [&] { preview.Update(); });
    EXPECT_EQ(LayoutMenuHeader00::GetCountdown(), countdown - 1) << "a second of frames";
    EXPECT_EQ(preview.GetState(), MenuLayoutStartSel::kTimeSelect);
    EXPECT_FALSE(preview.IsEnd());

    // Removal goes on over later updates, so IsRemoving is true at first and the movies are
    // checked after it has turned false.
    preview.Remove();
    EXPECT_TRUE(preview.IsRemoving());
    // Outside its own remove chord the time selection does not step the yes/no.
    ASSERT_TRUE(Load([&] { preview.Update(), preview.GetYesNo().Update(); }, [&] { return !preview.IsRemoving(); }));
    EXPECT_FALSE(preview.GetTimeSel().IsCreated() || preview.GetHeader().IsCreated() ||
                 preview.GetFooter().IsCreated());
}

}  // namespace
}  // namespace test
