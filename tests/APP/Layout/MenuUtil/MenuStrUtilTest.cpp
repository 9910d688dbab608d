/*
 * Checks the texts and numbers that a menu shows: formatted numbers and times, rank groups,
 * horsepower and tuning, seat and music. Formatting and ranking calls return their result and also
 * leave it in the object, where a getter finds it until the next call. The seat and music numbers
 * come from static functions that read shared settings and user data, so those tests write the
 * shared state first.
 */
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

#include <gtest/gtest.h>

#include "APP/Setting/GameSetting.h"
#include "tests/APP/Layout/MenuUtil/MenuFixture.h"

namespace test {
namespace {

class MenuStrUtilTest : public MenuFixture {
protected:
    // Loaded before any test body, because the expected texts are themselves looked up by message
    // number.
    MenuStrUtilTest() { LoadMessages(); }

    Mode::MenuStrUtil util;
};

TEST_F(MenuStrUtilTest, NumbersBecomeDigitTexts) {
    struct Case {
        int value;
        int width;
        bool comma;
        const char* expected;
    };
    // Width pads with zeros, so 7 at width 3 gives three digits, and width 0 pads nothing. Commas
    // count digits without the sign; rows with a comma ignore the width.
    const Case cases[] = {
        {7, 3, false, "００７"},      {-5, 0, false, "－５"},
        {1234, 0, false, "１２３４"}, {1234567, 0, true, "１，２３４，５６７"},
        {999, 0, true, "９９９"},     {-1234, 0, true, "－１，２３４"},
        {0, 0, true, "０"},
    };
    for (const Case& c : cases) {
        const std::string text = c.comma ? util.FormatNumberWithComma(c.value) : util.FormatNumber(c.value, c.width);
        EXPECT_EQ(text, c.expected) << c.value;
        EXPECT_EQ(util.GetText(), text);
    }
}

TEST_F(MenuStrUtilTest, TimesJoinTheirPartsWithPlainOrTypographicMarks) {
    // 83456 milliseconds are 1 minute, 23 seconds and 456. Seconds and milliseconds are padded,
    // while minutes grow freely, up to 100 below.
    EXPECT_EQ(util.FormatTime(83456, 1), "１'２３\"４５６");
    EXPECT_EQ(util.FormatTime(83456, 0), "１’２３”４５６");
    EXPECT_EQ(util.FormatTime(83456, 0x100), "１’２３”４５６");  // Only the low byte counts.
    EXPECT_EQ(util.FormatTime(600000, 1), "１０'００\"０００");
    EXPECT_EQ(util.FormatTime(6000000, 1), "１００'００\"０００");
    EXPECT_EQ(util.FormatTime(-1, 0), Message(50031));
    EXPECT_EQ(util.FormatTime(-1, 1), Message(50030));
    // Were the two messages equal, the checks above could not tell the styles apart.
    EXPECT_NE(Message(50030), Message(50031));
}

TEST_F(MenuStrUtilTest, RankCodesFallIntoTheirPlateGroups) {
    // Codes 2 to 46 form five groups of nine, the highest codes in group 1, with index (code - 2)
    // % 9: 46 gives 8 and 38 gives 0. Code 47 stands alone, and whatever lies outside 2 to 47
    // falls into group 6 without an index.
    const std::pair<int, Mode::MenuStrUtil::RankClass> cases[] = {
        {47, {0, -1}}, {46, {1, 8}}, {38, {1, 0}}, {37, {2, 8}},  {20, {3, 0}},
        {19, {4, 8}},  {2, {5, 0}},  {1, {6, -1}}, {48, {6, -1}}, {-3, {6, -1}},
    };
    for (const auto& [code, expected] : cases) {
        const Mode::MenuStrUtil::RankClass rank = util.ClassifyRankCode(code);
        EXPECT_EQ(rank.group, expected.group) << code;
        EXPECT_EQ(rank.index, expected.index) << code;
        EXPECT_EQ(util.GetRankClass().group, expected.group);
    }
}

TEST_F(MenuStrUtilTest, HorsePowerShowsTheBalanceAndSpecialCarsTheirLevels) {
    Mode::SettingInfo tuned;
    tuned.carId = 0;
    tuned.power = 8;
    tuned.handling = 2;
    tuned.CalcHorsePower();
    // The text expected below holds for this balance, so another value ends the test here.
    ASSERT_EQ(tuned.balance, 3);
    EXPECT_EQ(util.GetHorsePowerString(0, 8, 2),
              Mode::MenuStrUtil().FormatNumber(tuned.horsePower, 0) + Message(80001) + Message(50014));
    EXPECT_EQ(util.GetHorsePowerString(6, 5, 3), Message(50000) + "５" + Message(50037) + Message(50001) + "３");
    EXPECT_EQ(util.GetTuneBalanceString(0, 10), Message(80321));
    EXPECT_EQ(util.GetTuneBalanceString(4, 4), Message(80323));
}

TEST_F(MenuStrUtilTest, SeatAndMusicNumbers) {
    auto settings = Sys::Setting::GameSetting::GetInstance();
    Sys::Setting::SettingData data = settings.Get();
    const std::pair<int, int> seats[] = {{0, 1}, {2, 3}, {3, 0}};
    for (const auto& [pcb, seat] : seats) {
        data.mPcbId = static_cast<std::uint8_t>(pcb);
        settings.Set(data);
        EXPECT_EQ(Mode::MenuStrUtil::GetSeatNumber(), seat) << pcb;
    }
    // From 2 on the order is reversed, 5 minus the stored number, while 0 and 1 map to 4 and 5; -1
    // gives 0.
    const std::pair<int, int> music[] = {{0, 4}, {1, 5}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {-1, 0}};
    for (const auto& [stored, select] : music) {
        // A copy, which takes effect once it is set back.
        Mode::UserData user = game.GetUserData();
        user.setting.bgm = stored;
        game.SetUserData(user);
        EXPECT_EQ(Mode::MenuStrUtil::GetBgmSelectNumber(), select) << stored;
    }
}

}  // namespace
}  // namespace test
