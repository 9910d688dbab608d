/*
 * Checks the functions that fill a movie's list rows, area map and pictures, by setting the
 * movie's variables and reading them back after the call. The functions take the cursor from the
 * movie itself, so a test sets get_cur_pos before it fills a window. Rows are marked beforehand,
 * which tells a row that was skipped from one that was written. Layout texts and texture ids are
 * compared in the same way, before and after.
 */
#include <gtest/gtest.h>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetRecords.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Target/TargetWindows.h"
#include "common/Text.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tools/Movie/Writer/MovieWriter.h"

namespace {

// No entry in these tests has a crown this high, so a 77 read back means that the row was not
// written.
constexpr int kUntouched = 77;

/// A list movie, with every row's crown variable set to a mark that a written row replaces.
class TargetWindows : public test::LayoutFixture {
protected:
    // The movie file must be saved before Create can load it, and the marks are set last, once the
    // movie has loaded and run its first update.
    TargetWindows() {
        Mode::GameInfo::Initialize();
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

    // The number has two digits, so row 4 gives crown_select04.
    static std::string Row(const char* stem, int row) { return common::FormatMessageText("%s%02d", {stem, row}); }

    /// Entries whose crown is their index + 1.
    static void Fill(TargetGhostCarData& list, int count) {
        // The crown identifies the entry in the results: crown 3 is entry 2. The list takes
        // ownership of each entry.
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
    // The cursor counts from 1 and its entry stands on row 4, so row r shows entry cursor + r - 5.
    // With the cursor on 1, rows 4 to 6 show entries 0 to 2, and the rows around them have no
    // entry and keep their mark.
    FillListWindow(movie, list, 10);
    EXPECT_EQ(movie.GetInt("items_max"), 3);
    const int u = kUntouched;
    EXPECT_EQ(Crowns(), (std::vector<int>{u, u, u, u, 1, 2, 3, u, u}));

    // A cursor beyond the list, as a movie may leave it, writes no row past the end, above the cursor neither.
    Mark();
    // With the cursor on 6, row 0 shows entry 1 and row 1 shows entry 2; row 2 would need entry 3,
    // which a list of three does not have.
    movie.SetVariable("get_cur_pos", ostrel::Value(6));
    FillListWindow(movie, list, 10);
    EXPECT_EQ(Crowns(), (std::vector<int>{2, 3, u, u, u, u, u, u, u}));
}

TEST_F(TargetWindows, TheLimitBoundsTheRows) {
    TargetGhostCarData list;
    Fill(list, 12);
    // Row 0 shows entry 3, crown 4, and row 6 shows entry 9, crown 10. Row 7 would show entry 10,
    // which exists among the twelve but lies beyond the limit.
    movie.SetVariable("get_cur_pos", ostrel::Value(8));
    FillListWindow(movie, list, 10);
    EXPECT_EQ(movie.GetInt("items_max"), 10);
    const int u = kUntouched;
    EXPECT_EQ(Crowns(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, u, u}));
}

TEST_F(TargetWindows, OnlyThePlayersOwnCarIsMarkedAsTheirs) {
    constexpr std::uint32_t kPlayersCar = 77;
    TargetGhostCarData list;
    Fill(list, 2);  // Entry 0 has no car, as an area that no one holds.
    list.GetItem(1)->car.set_car_id(kPlayersCar);
    movie.SetVariable("get_cur_pos", ostrel::Value(1));
    // Player id 0 is the edge case: entry 0 never had its car id set, and the two must not count
    // as a match. With the cursor on 1, entry 0 is on row 4 and entry 1 on row 5.
    for (const std::uint32_t player : {0U, kPlayersCar}) {
        Mode::UserData user = Mode::GameInfo::GetInstance().GetUserData();
        user.netCarId = player;
        Mode::GameInfo::GetInstance().SetUserData(user);
        FillListWindow(movie, list, 10);
        EXPECT_EQ(movie.GetInt("yg_txt_select04"), 0) << player;
        EXPECT_EQ(movie.GetInt("yg_txt_select05"), player == kPlayersCar ? 1 : 0) << player;
    }
}

TEST_F(TargetWindows, TheAreaMapShowsTheLastGhostOfEachShownAreaWithItsCrown) {
    // On the map these variables are numbered by crown, 1 to 10, and not by row.
    for (const char* stem : {"crown_select", "nonsel_select"}) {
        for (int crown = 1; crown <= 10; ++crown) {
            movie.SetVariable(Row(stem, crown).c_str(), ostrel::Value(kUntouched));
        }
    }
    FillAreaMap(movie);
    EXPECT_EQ(movie.GetInt("crown_select01"), kUntouched) << "Without an accessor there is no ghost list";

    TargetDataAccessor::Create();
    TargetGhostList& list = *TargetDataAccessor::GetInstance()->GetGhostList();
    struct Ghost {
        const char* name;
        int area;
        int crown;
        bool locked;
        std::uint32_t playedAt;
    };
    // HIDDEN and LAST share area 5, so the later entry must win there.
    constexpr Ghost kGhosts[] = {
        {"FIRST", 2, 3, false, 1'380'000'000},
        {"HIDDEN", 5, 6, true, 1'380'100'000},
        {"LAST", 5, 7, true, 1'380'200'000},
    };
    for (const Ghost& ghost : kGhosts) {
        auto entry = std::make_unique<TargetGhost_Car_data>();
        entry->car.set_name(ghost.name);
        entry->car.set_visual_model(12);
        entry->car.set_default_color(3);
        entry->car.set_last_played_at(ghost.playedAt);
        entry->area = ghost.area;
        entry->crown = ghost.crown;
        entry->crownLocked = ghost.locked;
        list.Append(std::move(entry));
    }
    // Slots show areas 2, 5 and 8 (their id + 1); no ghost stands on area 8.
    movie.SetVariable("displayed_area_id00", ostrel::Value(3));
    movie.SetVariable("displayed_area_id01", ostrel::Value(6));
    movie.SetVariable("displayed_area_id02", ostrel::Value(9));
    // Set beforehand for the slot of area 8, so that a text cleared or overwritten by the fill
    // would show.
    AddMenuLayoutText("ramp_name02", "kept");
    FillAreaMap(movie);

    EXPECT_EQ(movie.GetInt("logo_select00"), CarDispManager::GetCarLogoTexDefault(12, 3));
    std::vector<int> crowns;
    std::vector<int> locks;
    // Each crown's mark is replaced by 1 if a shown ghost has that crown and by 0 if not. FIRST
    // gives crown 3 and LAST crown 7; HIDDEN's crown 6 stays 0. Only crown 7 is locked, as FIRST
    // is not.
    for (int crown = 1; crown <= 10; ++crown) {
        crowns.push_back(movie.GetInt(Row("crown_select", crown).c_str()));
        locks.push_back(movie.GetInt(Row("nonsel_select", crown).c_str()));
    }
    EXPECT_EQ(crowns, (std::vector<int>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(locks, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_STREQ(GetMenuLayoutText("user_name00"), "FIRST");
    EXPECT_EQ(std::string(GetMenuLayoutText("play_date01")), list.GetPlayDateText(2));
    // The two play times are 100,000 seconds apart, more than a day, so their dates differ and the
    // text proves which ghost was taken.
    EXPECT_NE(std::string(GetMenuLayoutText("play_date01")), list.GetPlayDateText(1));
    EXPECT_STREQ(GetMenuLayoutText("ramp_name02"), "kept") << "An empty slot keeps its texts";
    TargetDataAccessor::Destroy();
}

TEST_F(TargetWindows, PicturesAreReplacedOnlyByTexturesThatExist) {
    tools::movie::MovieWriter writer("TEST/TARGET_PICTURES");
    tools::movie::Timeline root;
    // Nine rows with a logo and a car picture each make the 18 textures that are expected below.
    // Each image has its own name.
    for (int row = 0; row < 9; ++row) {
        for (const char* stem : {"cmn_car_logo_l", "cmn_car_dummy03_"}) {
            const tools::Image fill(4, 4, tools::Color{255, 255, 255});
            root.Add({writer.Picture(writer.AddImage(Row(stem, row) + ".tga", fill), {0, 0, 10, 10})});
        }
    }
    SaveMovie(writer, root, "TEST/TARGET_PICTURES");
    MenuLayoutStartSelFlashBase pictures{"TEST/TARGET_PICTURES"};
    pictures.Create();
    ASSERT_TRUE(test::WaitUntil([&] { return !pictures.IsLoading(); }));
    pictures.SetUpdateEnable(true);
    pictures.Update();
    pictures.SetVariable("get_cur_pos", ostrel::Value(1));
    const auto table = pictures.GetTextureTable();
    // The ids are copied before anything is filled, as the comparisons below need the old values.
    const std::vector<std::uint32_t> before(table.begin(), table.end());
    ASSERT_EQ(before.size(), 18U);

    // No car has a loaded logo or a rendered picture, so every bitmap keeps its own.
    ASSERT_TRUE(CarDispManager::Initialize());
    TargetGhostCarData list;
    Fill(list, 3);
    FillLogoWindow(pictures, list);
    // The braces set all three pointers to null, so each row stands for a car without a picture.
    const std::array<const Mode::MenuCarUtilEx*, 3> cars{};
    FillCarImageWindow(pictures, cars, 3);
    EXPECT_EQ(pictures.GetInt("items_max"), 3);
    EXPECT_EQ(std::vector<std::uint32_t>(table.begin(), table.end()), before);
    // A count of 7 goes with an array of three, so rows must be bounded by the array and not by
    // the count.
    FillCarImageWindow(pictures, cars, 7);
    EXPECT_EQ(pictures.GetInt("items_max"), 7) << "The count is reported even beyond the cars given";
    CarDispManager::Finalize();
}

}  // namespace
