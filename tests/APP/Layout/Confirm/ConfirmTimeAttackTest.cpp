/*
 * The time attack page keeps a list of records and shows them in twelve rows, which repeat the
 * list when it is shorter. A test calls Enter to start with an empty list, adds records, then
 * calls UpdatePage to fill the rows; NextPage and PrevPage move the start. Rows are lists of named
 * items, so values are found by a name that ends in the row number.
 */
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"

#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

#include <gtest/gtest.h>

#include "tests/APP/Layout/MenuUtil/MenuFixture.h"

namespace test {
namespace {

// The tests tell records apart by their formatted times, so shownTimes has to list them in the
// same order as the page.
class ConfirmTimeAttackTest : public MenuFixture {
protected:
    ConfirmTimeAttackTest() { LoadMessages(); }

    static std::string Text(const std::vector<ConfirmText>& row, const std::string& name) {
        for (const ConfirmText& item : row) {
            if (item.name == name) {
                return item.isNumber ? std::to_string(item.number) : item.text;
            }
        }
        return "<none>";
    }

    /// The record that each row shows, by its time.
    std::vector<int> Times() const {
        std::vector<int> times;
        for (int row = 0; row < page.GetRowCount(); ++row) {
            const std::string time =
                Text(*page.GetRow(row), "_sc_user_time" + std::string(row < 10 ? "0" : "") + std::to_string(row));
            // A time that is not in shownTimes gives the list's size, such as 3 for three records,
            // which is no valid record index.
            times.push_back(
                static_cast<int>(std::find(shownTimes.begin(), shownTimes.end(), time) - shownTimes.begin()));
        }
        return times;
    }

    // Times lie one second apart, so course 2 gets 62000 and each time names its course. Only
    // shownTimes is cleared here, not the page's list, so call this right after Enter.
    void AddCourses(int count) {
        shownTimes.clear();
        for (int course = 0; course < count; ++course) {
            const int time = 60000 + course * 1000;
            page.AddTimeAttackRecord({.course = course, .time = time, .power = 3, .handling = 2, .nationalRank = 5});
            shownTimes.push_back(Mode::MenuStrUtil().FormatTime(time, 1));
        }
    }

    void BeTerminal() {
        Mode::PlaceInfo place = game.GetPlaceInfo();
        place.kind = Mode::CabinetKind::Terminal;
        ASSERT_TRUE(game.SetPlaceInfo(place));
    }

    ConfirmTimeAttack page;
    std::vector<std::string> shownTimes;
};

TEST_F(ConfirmTimeAttackTest, WithoutRecordsEveryRowIsBlank) {
    page.Enter(nullptr);
    page.UpdatePage();
    for (int row = 0; row < ConfirmTimeAttack::kRowCount; ++row) {
        const std::string r = (row < 10 ? "0" : "") + std::to_string(row);
        EXPECT_EQ(Text(*page.GetRow(row), "_sc_course_name" + r), " ");
        EXPECT_EQ(Text(*page.GetRow(row), "cource_select" + r), "0");
        EXPECT_EQ(Text(*page.GetRow(row), "_sc_user_st" + r), " ");
        EXPECT_EQ(Text(*page.GetRow(row), "_sc_user_car_st" + r), " ") << "an old power text would stay";
    }
    // Rows end at 11; the index after the last answers null.
    EXPECT_EQ(page.GetRow(12), nullptr);
    page.NextPage();
    EXPECT_EQ(page.GetPageIndex(), 0);
    page.PrevPage();
    EXPECT_EQ(page.GetPageIndex(), -1);
    ASSERT_EQ(page.GetTimeAttackItem().size(), 7u);
    EXPECT_EQ(page.GetTimeAttackItem()[0].text, Message(20018));
}

TEST_F(ConfirmTimeAttackTest, PagesRunThroughTheRecordsAndWrapRound) {
    page.Enter(nullptr);
    AddCourses(3);
    page.UpdatePage();
    // Row r shows record (start + r) % 3, so three records run through the twelve rows four times.
    EXPECT_EQ(Times(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
    page.NextPage();
    EXPECT_EQ(Times(), (std::vector<int>{2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}));
    page.NextPage();  // Two records a page: the start, 4, lies beyond the three, and comes back to 1.
    EXPECT_EQ(Times(), (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
    // The third step leaves index 2 and wraps to 0; PrevPage then wraps back the other way.
    page.NextPage();
    EXPECT_EQ(page.GetPageIndex(), 0);
    page.PrevPage();
    EXPECT_EQ(page.GetPageIndex(), 2);
}

TEST_F(ConfirmTimeAttackTest, TheTerminalScrollsOneRecordAndStartsAtTheLast) {
    // Set before Enter, so that the page is built for the terminal from the start.
    BeTerminal();
    page.Enter(nullptr);
    AddCourses(3);
    page.UpdatePage();
    EXPECT_EQ(page.GetPageIndex(), 2);
    EXPECT_EQ(Times()[0], 2);
    // This name is spelled "cource", unlike the "course" name that the other tests look up; Text
    // needs the exact spelling.
    EXPECT_EQ(Text(*page.GetRow(0), "_sc_cource_name00"), Mode::GameInfo::GetTimeAttackCourseText(2).courseName);
    page.NextPage();
    EXPECT_EQ(Times()[0], 0);
}

// Courses that are not valid are turned away, so 25 tries leave 19 records. The second visit has
// to end at 19 again and not at 38.
TEST_F(ConfirmTimeAttackTest, EveryVisitShowsEachCourseOnce) {
    int offered = 0;
    for (int visit = 0; visit < 2; ++visit) {
        page.Enter(nullptr);
        offered = 0;
        for (int course = 0; course < 25; ++course) {
            offered += page.IsCourseValid(course) ? 1 : 0;
            page.AddTimeAttackRecord({.course = course});
        }
        EXPECT_EQ(page.GetRecordCount(), offered) << "visit " << visit;
    }
    EXPECT_EQ(offered, 19);
}

TEST_F(ConfirmTimeAttackTest, MissingValuesShowTheirTextsForNone) {
    page.Enter(nullptr);
    // This record has no time, so the time and power show their texts for none. The participants
    // are one above the cap of 9999999999 and need more than 32 bits.
    page.AddTimeAttackRecord({.course = 17, .nationalParticipants = 10000000000ULL, .modelRank = 2});
    // This one has a time but is marked as unranked: the rank shows its text for none, while the
    // power is still written, from zeros.
    page.AddTimeAttackRecord({.course = 1, .time = 90123, .noRanking = 1});
    page.UpdatePage();
    const std::vector<ConfirmText>& none = *page.GetRow(0);
    EXPECT_EQ(Text(none, "_sc_course_name00"), Message(80381));
    EXPECT_EQ(Text(none, "cource_select00"), "11");
    EXPECT_EQ(Text(none, "_sc_user_time00"), Mode::MenuStrUtil().FormatTime(-1, 1));
    EXPECT_EQ(Text(none, "_sc_user_car_st00"), Message(50028));
    EXPECT_EQ(Text(none, "_sr_rank_to00_00"), Message(50029));
    EXPECT_EQ(Text(none, "_sl_rank_to00_01"), Message(50037) + "9999999999" + Message(80369));
    EXPECT_EQ(Text(none, "_sr_rank_ca00_00"), "2");
    const std::vector<ConfirmText>& unranked = *page.GetRow(1);
    EXPECT_EQ(Text(unranked, "_sl_rank_ca01_01"), Message(50029));
    EXPECT_EQ(Text(unranked, "_sc_user_car_st01"), Mode::MenuStrUtil().GetHorsePowerString(game.GetCarID(0), 0, 0));
    EXPECT_EQ(Text(unranked, "_sc_user_st01"), " ") << "a filled row shows no key in place of its second power text";
}

}  // namespace
}  // namespace test
