/*
 * Checks which rows of a list movie FillListWindow writes for a given cursor, list length and
 * limit. Each test marks the nine rows, fills the list with entries whose crown tells their index,
 * calls the function and reads the crowns back; a row that still holds the mark was not written.
 */
#include <gtest/gtest.h>

#include "APP/Game/Ghost/Target/TargetRecords.h"
#include "APP/Game/Ghost/Target/TargetWindows.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "common/Text.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace {

// Must differ from every crown used: the lists here have at most 12 entries, so crowns end at 12.
constexpr int kUntouched = 77;

/// A list movie, with every row's crown variable set to a mark that a written row replaces.
class TargetWindows : public test::LayoutFixture {
protected:
    TargetWindows() {
        Mode::GameInfo::Initialize();
        // The movie has to be saved before Create loads it. Marking comes last, after the first
        // update, so nothing written by that update can be taken for a filled row.
        SaveInOutMovie("TEST/TARGET_LIST");
        movie.Create();
        EXPECT_TRUE(test::WaitUntil([&] { return !movie.IsLoading(); }));
        movie.SetUpdateEnable(true);
        movie.Update();
        Mark();
    }

    void Mark() {
        for (int row = 0; row < 9; ++row) {
            movie.SetVariable(Row("crown_select", row).c_str(), ostrel::Value(kUntouched));
        }
    }

    // Row 3 of "crown_select" gives "crown_select03".
    static std::string Row(const char* stem, int row) { return common::FormatMessageText("%s%02d", {stem, row}); }

    /// Entries whose crown is their index + 1.
    static void Fill(TargetGhostCarData& list, int count) {
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_unique<TargetGhost_Car_data>();
            entry->crown = i + 1;
            list.Append(std::move(entry));
        }
    }

    std::vector<int> Crowns() {
        std::vector<int> crowns;
        for (int row = 0; row < 9; ++row) {
            crowns.push_back(movie.GetInt(Row("crown_select", row).c_str()));
        }
        return crowns;
    }

    MenuLayoutStartSelFlashBase movie{"TEST/TARGET_LIST"};
};

TEST_F(TargetWindows, RowsAroundTheCursorShowOnlyEntriesOfTheList) {
    TargetGhostCarData list;
    Fill(list, 3);
    movie.SetVariable("get_cur_pos", ostrel::Value(1));
    FillListWindow(movie, list, 10);
    EXPECT_EQ(movie.GetInt("items_max"), 3);
    const int u = kUntouched;
    // Row r shows entry cursor + r - 5. With the cursor at 1, row 4 shows entry 0 with crown 1;
    // rows 0 to 3 would need negative entries, and row 7 would need entry 3 of a list that ends at
    // 2.
    EXPECT_EQ(Crowns(), (std::vector<int>{u, u, u, u, 1, 2, 3, u, u}));

    // A cursor beyond the list, as a movie may leave it, writes no row past the end, above the cursor neither.
    Mark();
    movie.SetVariable("get_cur_pos", ostrel::Value(6));
    FillListWindow(movie, list, 10);
    EXPECT_EQ(Crowns(), (std::vector<int>{2, 3, u, u, u, u, u, u, u}));
}

TEST_F(TargetWindows, TheLimitBoundsTheRows) {
    TargetGhostCarData list;
    Fill(list, 12);
    movie.SetVariable("get_cur_pos", ostrel::Value(8));
    FillListWindow(movie, list, 10);
    EXPECT_EQ(movie.GetInt("items_max"), 10);
    const int u = kUntouched;
    // With the cursor at 8, row 0 shows entry 3 and row 6 entry 9. Row 7 would show entry 10,
    // which exists but lies beyond the limit of 10.
    EXPECT_EQ(Crowns(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, u, u}));
}

}  // namespace
