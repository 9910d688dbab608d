/*
 * Works the operator's setting screens by key presses and checks what they write back. A screen
 * copies the settings in OnEnter, changes its rows through Update or SetValue, and hands the
 * result over in StoreSetting, so most tests follow that order and compare the settings before and
 * after. The cabinet kind matters: the terminal's screens may write where a drive's must not. The
 * last two tests need no screen and check the offline key sequence and the column formats.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

#include "APP/Mode/TestMode/Records/TestModeBookkeeping.h"
#include "APP/Mode/TestMode/Settings/OfflineSwitch.h"
#include "APP/Mode/TestMode/Settings/TestModeClosingTimeConfig.h"
#include "APP/Mode/TestMode/Settings/TestModeCoinConfig.h"
#include "APP/Mode/TestMode/Settings/TestModeConfigInit.h"
#include "APP/Mode/TestMode/Settings/TestModeTimeConfig.h"
#include "APP/Setting/GameSetting.h"
#include "tests/APP/Mode/TestMode/MenuFixture.h"

namespace test {
namespace {

using Sys::Device::kSwitchDown;
using Sys::Device::kSwitchEnter;
using Sys::Device::kSwitchService;
using Sys::Device::kSwitchUp;
using Sys::Setting::SettingData;

class TerminalScreens : public MenuFixture {
protected:
    TerminalScreens() : MenuFixture(Mode::CabinetKind::Terminal) {}

    void PressTimes(Mode::TestModeStdMenu& screen, uint16_t bit, int times) {
        for (int n = 0; n < times; ++n) {
            Press(screen, bit);
        }
    }
};

TEST_F(TerminalScreens, ClosingTimesPerWeekdayEditEachHourOnceAndPassOverTheQuarterOfNone) {
    constexpr int kType = 5;
    Mode::TestModeClosingTimeConfig screen;
    SettingData settings;
    settings.mCloseType = Sys::Setting::kCloseNever;
    screen.OnEnter(settings);
    ASSERT_TRUE(screen.IsCursorOn(Mode::kTextExit));
    Press(screen, kSwitchUp);
    ASSERT_TRUE(screen.IsCursorOn(kType));
    Press(screen, kSwitchEnter);
    Press(screen, kSwitchUp);  // never, wrapping to per weekday
    Press(screen, kSwitchEnter);
    // The value read here is the row's index in its list, which for this row equals the stored
    // close type.
    ASSERT_EQ(screen.GetValue(kType), Sys::Setting::kCloseByWeekday);

    // Sunday: none at once, so decide goes on to Monday's hour.
    ASSERT_EQ(screen.GetEditPosition(), 0);
    Press(screen, kSwitchEnter);
    // Each weekday has two edit positions, the hour at 2 * day and the quarter at 2 * day + 1.
    // Sunday's hour is none, so position 1 is passed over and Monday's hour at 2 comes next.
    EXPECT_EQ(screen.GetEditPosition(), 2) << "Monday's hour, not its quarter";
    Press(screen, kSwitchDown);  // none to 23
    Press(screen, kSwitchEnter);
    PressTimes(screen, kSwitchDown, 1);  // quarter 0 to 3
    Press(screen, kSwitchEnter);
    EXPECT_EQ(screen.GetEditPosition(), 4) << "Tuesday's hour";
    // Each of the five presses passes one day, through the hours at 4, 6, 8, 10 and 12, since a
    // day without an hour has no quarter to edit.
    PressTimes(screen, kSwitchEnter, 5);  // Tuesday to Saturday, all none
    EXPECT_EQ(screen.GetEditPosition(), -2) << "past Saturday the editing ends";
    EXPECT_TRUE(screen.IsCursorOn(Mode::kTextExit));

    screen.StoreSetting(settings);
    EXPECT_EQ(settings.mCloseType, Sys::Setting::kCloseByWeekday);
    // Times are stored as quarters of an hour from midnight. Monday's 23:45 is 23 * 4 + 3 = 95,
    // and 96, one past the last quarter of the day, stands for none.
    EXPECT_EQ(settings.mCloseSun, 96u);
    EXPECT_EQ(settings.mCloseMon, 95u);
    EXPECT_EQ(settings.mCloseTue, 96u);
}

// The window runs from one quarter before the closing time to two after it. Sunday's 0 gives -1,
// which wraps to 95 or 23:45, and 2 or 00:30. Saturday's 95 gives 94 or 23:30, and 97, which wraps
// to 1 or 00:15.
TEST_F(TerminalScreens, AClosingWindowCrossesMidnightIntoTheNeighbouringDays) {
    Mode::TestModeClosingTimeConfig screen;
    SettingData settings;
    settings.mCloseType = Sys::Setting::kCloseByWeekday;
    settings.mCloseSun = 0;   // 00:00
    settings.mCloseSat = 95;  // 23:45
    screen.OnEnter(settings);
    screen.Draw();
    // Sunday's row: from 23:45 of Saturday to 00:30 of Sunday; Saturday's: 23:30 of Saturday to 00:15 of Sunday.
    const auto row = [&](int y) {
        std::string joined;
        for (const auto& text : canvas.texts) {
            if (text.y == y && text.x >= 152) {
                // A bar after each text, the last included, lets the checks below match whole
                // pieces such as "|００|３０|".
                joined += text.text + "|";
            }
        }
        return joined;
    };
    // Rows are 24 pixels apart from 252 on, so Sunday, the third row, is at 300 and Saturday, six
    // rows further down, at 444.
    const int sundayY = 252 + 2 * 24;
    EXPECT_THAT(row(sundayY), testing::HasSubstr("２３|：　　（|４５|"));
    EXPECT_THAT(row(sundayY), testing::HasSubstr("|００|３０|"));
    const int saturdayY = sundayY + 6 * 24;
    EXPECT_THAT(row(saturdayY), testing::HasSubstr("２３|：　　（|３０|"));
    EXPECT_THAT(row(saturdayY), testing::HasSubstr("|００|１５|"));
}

TEST_F(TerminalScreens, TheContinueCostNeverExceedsTheGameCostAndStoredPricesComeIntoTheList) {
    Mode::TestModeCoinConfig screen;
    SettingData settings;
    settings.mGameCost = 3;
    settings.mContinueCost = 9;
    settings.mCoinChute = 0;
    screen.OnEnter(settings);
    // No key is pressed: one frame and a store are enough to bring the continue cost of 9 down to
    // the game cost of 3.
    screen.Update();
    screen.StoreSetting(settings);
    EXPECT_EQ(settings.mContinueCost, 3);
    EXPECT_EQ(settings.mCoinChute, 1) << "a chute of 0 is the list's first, 1";
}

TEST_F(TerminalScreens, ResetAsksWithNoFirstAndAResetOfTheShopRestoresItsFactoryValues) {
    constexpr int kResetShop = 292;
    Mode::TestModeConfigInit screen;
    SettingData settings;
    // Both values are chosen to be told apart from the factory ones: the cost must change with the
    // reset and the volume must not.
    settings.mGameCost = 9;
    settings.mGameVol = 3;
    screen.OnEnter(settings);
    Press(screen, kSwitchUp);
    ASSERT_TRUE(screen.IsCursorOn(kResetShop));
    Press(screen, kSwitchEnter);
    // The question's mark follows the row's label; its answers, NO and below it YES, stand at the value column.
    canvas.Clear();
    screen.Draw();
    const auto mark = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                   [](const RecordingCanvas::Text& text) { return text.text == "？"; });
    ASSERT_NE(mark, canvas.texts.end());
    std::vector<std::pair<int, int>> answers;
    // Takes everything drawn after the mark, so the check below also fails if a third text follows
    // the two answers.
    for (auto text = std::next(mark); text != canvas.texts.end(); ++text) {
        answers.emplace_back(text->x, text->y);
    }
    constexpr int kValueX = 152 + 520 + 40;
    EXPECT_THAT(answers, testing::ElementsAre(testing::Pair(kValueX, mark->y), testing::Pair(kValueX, mark->y + 24)));
    Press(screen, kSwitchEnter);  // at once: NO
    screen.StoreSetting(settings);
    EXPECT_EQ(settings.mGameCost, 9);
    // A completed row of -1 means that no reset was carried out; after YES it is the row under the
    // cursor.
    EXPECT_EQ(screen.GetCompletedRow(), -1);

    Press(screen, kSwitchEnter);
    Press(screen, kSwitchDown);  // YES
    Press(screen, kSwitchEnter);
    screen.StoreSetting(settings);
    EXPECT_EQ(settings.mGameCost, SettingData().mGameCost);
    EXPECT_EQ(settings.mGameVol, 3) << "the volume is the cabinet's, not the shop's";
    EXPECT_EQ(screen.GetCompletedRow(), screen.GetCursor());
}

TEST_F(TerminalScreens, LookingAtTheEventModeLeavesFreePlayAndAChangeOfTheModeSetsIt) {
    constexpr int kEventMode = 80;
    Mode::TestModeEventModeConfig screen;
    SettingData settings;
    settings.mFreePlay = 1;
    settings.mEventModeCount = 0;
    screen.OnEnter(settings);
    // The screen stores in each frame, so several frames are run: free play has to survive being
    // looked at for longer than the first one.
    for (int frame = 0; frame < 3; ++frame) {
        screen.Update();
        screen.StoreSetting(settings);
    }
    EXPECT_EQ(settings.mFreePlay, 1) << "free play as the coin screen set it";
    EXPECT_EQ(settings.mEventModeCount, 2) << "an event takes two cabinets at least";

    canvas.Clear();
    screen.Draw();
    int greyed = 0;
    for (const RecordingCanvas::Text& text : canvas.texts) {
        // Takes the rows from y 348 to 540 and only what stands left of x 600, which leaves the
        // value column out of the colour check.
        if (text.y >= 252 + 4 * 24 && text.y <= 252 + 12 * 24 && text.x < 600) {
            EXPECT_EQ(text.colour, (qoColor{0.5f, 0.5f, 0.5f, 1.0f}))
                << "without the event its rows are grey: " << text.y;
            ++greyed;
        }
    }
    // Without this count the loop above would also pass if nothing at all were drawn in those
    // rows.
    EXPECT_GE(greyed, 6) << "the count, the four cabinets and the note";

    // This mode goes with free play on, which it already was, so the value stays 1. Only the
    // change to the second mode below, which turns it to 0, shows that the screen writes it.
    screen.SetValue(kEventMode, Sys::Setting::kEventOn1);
    screen.StoreSetting(settings);
    EXPECT_EQ(settings.mEventMode, Sys::Setting::kEventOn1);
    EXPECT_EQ(settings.mFreePlay, 1);
    screen.SetValue(kEventMode, Sys::Setting::kEventOn2);
    screen.StoreSetting(settings);
    EXPECT_EQ(settings.mFreePlay, 0) << "the operator's change of the mode sets free play";
}

TEST_F(TerminalScreens, AnEventModeShowsItselfInTheFreePlayRowGreyedAndKeepsFreePlayAsItWas) {
    constexpr int kFreePlay = 64;
    constexpr int kGameCost = 61;
    struct Case {
        Sys::Setting::EventMode mode;
        int shownText;  ///< 0 for none: free play's own OFF or ON.
    };
    for (const Case& row :
         {Case{Sys::Setting::kEventOn1, 65}, Case{Sys::Setting::kEventOn2, 66}, Case{Sys::Setting::kEventOff, 0}}) {
        Mode::TestModeCoinConfig screen;
        SettingData settings;
        settings.mEventMode = row.mode;
        settings.mFreePlay = 1;
        screen.OnEnter(settings);
        screen.Update();
        screen.StoreSetting(settings);
        const Mode::TestModeItem& item = screen.GetItems()[screen.FindItem(kFreePlay)];
        // The row's list holds text numbers, and its index picks the one on show.
        const int shown = item.values[item.valueIndex];
        if (row.shownText != 0) {
            EXPECT_EQ(shown, row.shownText) << "event mode " << int{row.mode};
            EXPECT_FALSE(item.enabled) << "event mode " << int{row.mode};
            EXPECT_TRUE(screen.GetItems()[screen.FindItem(kGameCost)].enabled) << "the prices stay open";
        } else {
            EXPECT_TRUE(item.enabled);
            EXPECT_FALSE(screen.GetItems()[screen.FindItem(kGameCost)].enabled) << "free play greys the prices";
        }
        // The row may show the event's text instead of OFF or ON, but that text must not be stored
        // as free play.
        EXPECT_EQ(settings.mFreePlay, 1) << "event mode " << int{row.mode};
    }
}

using DriveScreens = MenuFixture;

TEST_F(DriveScreens, ADriveCabinetsEventModeScreenWritesNothing) {
    Mode::TestModeEventModeConfig screen;
    SettingData settings;
    settings.mEventMode = Sys::Setting::kEventOn1;
    settings.mEventModeCount = 3;
    settings.mFreePlay = 0;
    // The whole settings are compared with this copy, so a write to a field other than the three
    // set above is noticed too.
    const SettingData distributed = settings;
    screen.OnEnter(settings);
    screen.Update();
    screen.StoreSetting(settings);
    EXPECT_EQ(settings, distributed);
}

using DriveClock = MenuFixture;

TEST_F(DriveClock, AFieldStepCarriesIntoTheLargerFieldsTheYearWrapsAndASetStartsAtTheFullMinute) {
    using Sys::Utility::DateTime;
    Mode::TestModeTimeConfig screen;
    // The screen's time is the system's time plus a stored offset in seconds, so a test picks a
    // date by storing its distance from now. An int32_t reaches about 68 years.
    const auto offsetTo = [](int year, int month, int day) {
        DateTime target;
        target.Set(year, month, day, 12, 34, 56);
        return static_cast<int32_t>(DateTime::DiffSeconds(target, DateTime::Now()));
    };
    // Goes down to the row, opens it with enter, makes one step with the key and closes it with
    // enter. The row must be one the cursor can stop on, or the loop does not end.
    const auto editRow = [&](int row, uint16_t key) {
        while (screen.GetCursor() != row) {
            Press(screen, kSwitchDown);
        }
        Press(screen, kSwitchEnter);
        Press(screen, key);
        Press(screen, kSwitchEnter);
    };
    SettingData settings;
    settings.mClockOffset = offsetTo(2031, 1, 31);
    screen.OnEnter(settings);
    // One day after 31 January is 1 February, so the step changes the month as well.
    editRow(2, kSwitchUp);  // the day
    EXPECT_EQ(screen.GetEditedTime().GetMonth(), 2);
    EXPECT_EQ(screen.GetEditedTime().GetDay(), 1);

    settings.mClockOffset = offsetTo(2037, 6, 15);
    screen.OnEnter(settings);
    // 2037 is the last year and 2012 the first; one step up goes round to 2012 and one step down
    // comes back.
    editRow(0, kSwitchUp);  // the year
    EXPECT_EQ(screen.GetEditedTime().GetYear(), 2012);
    EXPECT_EQ(screen.GetEditedTime().GetMonth(), 6) << "the other fields stay";
    editRow(0, kSwitchDown);
    EXPECT_EQ(screen.GetEditedTime().GetYear(), 2037);

    // Set: the offset is committed, with the running seconds dropped to 1 for a clock put ahead.
    screen.StoreSetting(settings);
    EXPECT_EQ(settings.mClockOffset, offsetTo(2037, 6, 15)) << "nothing is committed before the set";
    while (!screen.IsCursorOn(298)) {
        Press(screen, kSwitchDown);
    }
    Press(screen, kSwitchEnter);
    screen.StoreSetting(settings);
    const DateTime set = DateTime::PlusSeconds(DateTime::Now(), settings.mClockOffset);
    EXPECT_EQ(set.GetYear(), 2037);
    // The set time starts at second 1; a limit of 2 allows for one second passing before it is
    // read here.
    EXPECT_LE(set.GetSecond(), 2);
}

TEST(OfflineSwitch, OnlyTheWholeSequenceOfTheSiteWorksTheSwitch) {
    ScratchDirectory directory;
    constexpr int kRows[] = {67, 68, 69, 71, Mode::kTextExit};
    std::string on;
    // The sequence goes round the five rows until it has the required length, and the presses
    // below follow it with the same n % 5.
    for (int n = 0; n < Mode::OfflineSwitch::kDriveOnLength; ++n) {
        on += std::to_string(kRows[n % 5]) + " ";
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the switch is built.
    std::ofstream("site.conf") << "test_mode.offline_on_drive = " << on << "\n"
                               << "test_mode.offline_off_drive = 67 67\n";
    Mode::OfflineSwitch sequence(false, kRows);
    // Every press but the last must report false, even though each one is right.
    for (int n = 0; n + 1 < Mode::OfflineSwitch::kDriveOnLength; ++n) {
        EXPECT_FALSE(sequence.Press(kRows[n % 5], false));
    }
    EXPECT_TRUE(sequence.Press(kRows[(Mode::OfflineSwitch::kDriveOnLength - 1) % 5], false));

    // A finished sequence starts over, so this press is a right first one; the second should have
    // been the next row, 68, and is the wrong one.
    EXPECT_FALSE(sequence.Press(kRows[0], false));
    EXPECT_FALSE(sequence.Press(kRows[0], false)) << "a wrong row starts again";
    // The off sequence has just two entries. If its length were not checked, the second press of
    // 67 would already complete it.
    for (int n = 0; n < 40; ++n) {
        EXPECT_FALSE(sequence.Press(67, true)) << "a sequence of the wrong length is none";
    }
}

// Hours are padded to five places, counts to six and rates to three. 3725 seconds are 1 * 3600 + 2
// * 60 + 5, shown as 1:02:05, and 400000000 seconds are over 111111 hours, so the time stops at
// its largest instead of growing wider.
TEST(BookkeepingFormats, LargeValuesStopAtWhatTheColumnsHold) {
    EXPECT_EQ(Mode::TestModeBookkeeping::FormatTime(0), "    0:00:00");
    EXPECT_EQ(Mode::TestModeBookkeeping::FormatTime(400000000), "99999:59:59");
    EXPECT_EQ(Mode::TestModeBookkeeping::FormatTime(3725), "    1:02:05");
    EXPECT_EQ(Mode::TestModeBookkeeping::FormatCount(0), "     0");
    EXPECT_EQ(Mode::TestModeBookkeeping::FormatCount(1234567), "999999");
    EXPECT_EQ(Mode::TestModeBookkeeping::FormatRate(0), "  0%");
    EXPECT_EQ(Mode::TestModeBookkeeping::FormatRate(250), "100%");
}

}  // namespace
}  // namespace test
