/*
 * Drives the car information screen through its pages with small generated movies and simulated
 * controls. A test opens a movie, shows a page in it, presses keys through the input's real
 * debounce and reads the results from the movie's variables, the shared text table and the user
 * data. A page change takes several steps: the new page is requested, the old movie plays out, and
 * the next screen update makes the switch. GameInfo, the content level and the text table are
 * shared by the whole process, so tests and fixture put them back.
 */
#include "APP/Mode/CarInfo/EntryCarInfo.h"

#include <gtest/gtest.h>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioNodeImage.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/CarInfo/EntryCarInfoPages.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {
namespace {

using Mode::EntryCarInfo;

class CarInfoScreenTest : public LayoutFixture {
protected:
    enum Key { kNone, kLeft, kRight, kVs };

    CarInfoScreenTest() { game.SetGameInput(input); }
    // Both are process-wide: one test lowers the content level to 1, and user data kept in
    // GameInfo would leak into the next test.
    ~CarInfoScreenTest() override {
        Sys::VersionInfo::GetInstance().SetContentLevel(5);
        Mode::GameInfo::Finalize();
    }

    static std::string Message(int id) { return Sys::MessageDBManager::GetInstance().GetMessageText(id); }

    /// A page's movie, loaded and playing.
    FlashCommonInOut& Open(const std::string& name) {
        // The file has to exist before the layout below is created, which loads it by name.
        SaveInOutMovie(name);
        // The vector holds pointers, so a returned reference survives when opening another movie
        // makes the vector grow.
        auto& layout = layouts.emplace_back(std::make_unique<FlashCommonInOut>(name));
        layout->Create();
        EXPECT_TRUE(RunFramesUntil([&] {
            layout->Update();
            return layout->IsCreated();
        }));
        layout->SetUpdateEnable(true);
        layout->Update();
        return *layout;
    }

    // Updates the movie alone and not the screen, so a caller can still see the old page until it
    // calls screen.Update() itself.
    void PlayOut(FlashCommonInOut& layout) {
        layout.Out();
        ASSERT_TRUE(RunFramesUntil([&] {
            layout.Update();
            return layout.IsOutEnd();
        }));
    }

    /// Shows page `page` in `layout`, as the hub does when the script enters its inner mode.
    void Show(int page, FlashCommonInOut& layout) {
        // Only a page that is not yet shown hands over the movie and makes a request; otherwise
        // this is a plain update. While an old movie is playing out, the request merely waits.
        if (!screen.IsNowPage(page)) {
            screen.Initialize(nullptr, &net, &layout);
            EXPECT_TRUE(screen.RequestPage(page));
        }
        screen.Update();
    }

    /// One frame with `key` held; the input's debounce wants a switch closed twice.
    void Frame(Key key = kNone) {
        // The default settings supply the calibrated centres, so the pedals rest and the wheel
        // stands straight unless a key says otherwise.
        const Sys::Setting::SettingData rest;
        Sys::Device::JvioNodeImage image;
        using namespace Sys::Device;
        // The two comparisons subtract to 1 for right, -1 for left and 0 for any other key, which
        // puts the wheel one travel to either side of its centre.
        image.analogInputs[kAnalogWheel] = rest.mCalibHandleCenter + kWheelTravel * ((key == kRight) - (key == kLeft));
        image.analogInputs[kAnalogAccel] = rest.mCalibAccelCenter;
        image.analogInputs[kAnalogBrake] = rest.mCalibBrakeCenter;
        image.switches[0] = key == kVs ? kSwitchVs : 0;
        input->Update(image);
        screen.Update();
    }

    /// A key pressed once and let go.
    void Press(Key key) {
        Frame(key);
        Frame(key);
        Frame();
        Frame();
    }

    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    std::shared_ptr<Sys::Device::GameInput> input = std::make_shared<Sys::Device::GameInput>();
    Mode::MenuNetUtil net;
    std::vector<std::unique_ptr<FlashCommonInOut>> layouts;
    EntryCarInfo screen;
};

TEST_F(CarInfoScreenTest, TheFirstPageComesAtOnceAndLaterOnesAfterTheOldMovieHasPlayedOut) {
    InitMenuLayoutText();
    // An entry from outside the pages: it has to outlive every page change and vanish only with
    // Terminate.
    AddMenuLayoutText("before_the_pages", "kept");
    FlashCommonInOut& first = Open("TEST/CARINFO_PAGE_A");
    FlashCommonInOut& second = Open("TEST/CARINFO_PAGE_B");
    screen.Initialize(nullptr, &net, &first);
    screen.Create();

    Show(1, first);
    EXPECT_TRUE(screen.IsNowPage(1));
    EXPECT_STREQ(GetMenuLayoutText("data_name08"), Message(20008).c_str());

    Show(3, second);
    EXPECT_TRUE(screen.IsNowPage(1)) << "the first page's movie has not played out";
    PlayOut(first);
    screen.Update();
    EXPECT_TRUE(screen.IsNowPage(3));
    EXPECT_EQ(screen.GetLayout(), &second);
    // A lookup without an entry gives back the key itself, so equality with the key means that the
    // text is gone.
    EXPECT_STREQ(GetMenuLayoutText("data_name08"), "data_name08") << "the old page's texts are dropped";
    EXPECT_STREQ(GetMenuLayoutText("before_the_pages"), "kept");
    EXPECT_STREQ(GetMenuLayoutText("data_res03"), Message(80354).c_str());

    Show(3, second);  // The page that is shown already: nothing happens.
    // Pages 1 and 3 make two changes; asking for the shown page adds none.
    EXPECT_EQ(screen.GetPageChangeCount(), 2);

    FlashCommonInOut& third = Open("TEST/CARINFO_PAGE_C");
    Show(2, third);
    PlayOut(second);
    screen.Update();
    EXPECT_TRUE(screen.IsNowPage(2));
    EXPECT_EQ(screen.GetPageChangeCount(), 3);
    screen.Terminate();
    EXPECT_STREQ(GetMenuLayoutText("before_the_pages"), "before_the_pages") << "the table is reset at the end";
}

TEST_F(CarInfoScreenTest, APageOutsideOneToEightLeavesNoPageShown) {
    FlashCommonInOut& first = Open("TEST/CARINFO_PAGE_A");
    screen.Initialize(nullptr, &net, &first);
    screen.Create();
    Show(4, first);
    ASSERT_TRUE(screen.IsNowPage(4));
    // These are the nearest numbers on either side of the valid range. The refused request also
    // takes down page 4, so by the second round no page is showing.
    for (const int page : {0, 9}) {
        EXPECT_FALSE(screen.RequestPage(page));
        EXPECT_FALSE(screen.IsNowPage(4)) << page;
        EXPECT_EQ(screen.GetRequestedPage(), 0);
    }
    screen.Terminate();
}

TEST_F(CarInfoScreenTest, TheRacePageCyclesItsRowsAndStoresTheChoiceOnLeaving) {
    Mode::UserData user = game.GetUserData();
    user.story.ownedMeters = 2;  // Meter 2.
    user.setting.transmission = true;
    user.setting.meter = 3;  // Not owned: shown as the car's own meter.
    game.SetUserData(user);
    FlashCommonInOut& layout = Open("TEST/CARINFO_PAGE_A");
    screen.Initialize(nullptr, &net, &layout);
    screen.Create();
    Show(7, layout);
    ASSERT_TRUE(screen.IsNowPage(7));
    // The menu's item 1 carries meter 2, while the selection stands at item 0 because the stored
    // meter 3 is not owned.
    EXPECT_EQ(layout.GetInt("meter_meter_select01"), 2);
    EXPECT_EQ(layout.GetInt("meter_select00"), 0);
    EXPECT_EQ(layout.GetInt("transmission_select00"), 1);

    Press(kRight);  // The transmission is at its end already.
    EXPECT_EQ(layout.GetInt("transmission_select00"), 1);
    Press(kLeft);
    EXPECT_EQ(layout.GetInt("transmission_select00"), 0);
    std::vector<int> rows;
    // Each VS press moves one row down, and the third returns from the last row to the first.
    for (int i = 0; i < 3; ++i) {
        Press(kVs);
        rows.push_back(layout.GetInt("sel_select00"));
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 0}));
    // Back on row 0, two presses lead to row 2, the meters, where one step right goes from item 0
    // to item 1.
    Press(kVs);
    Press(kVs);
    Press(kRight);  // Meter 2.
    EXPECT_EQ(layout.GetInt("meter_select00"), 1);

    // Leaving the page writes the choice back. The meter is stored by its number, 2, and not by
    // its item, 1.
    screen.Terminate();
    EXPECT_FALSE(game.GetUserData().setting.transmission);
    EXPECT_EQ(game.GetUserData().setting.meter, 2);
}

TEST_F(CarInfoScreenTest, TheRacePageSkipsTheMeterRowWithoutMeters) {
    FlashCommonInOut& layout = Open("TEST/CARINFO_PAGE_A");
    screen.Initialize(nullptr, &net, &layout);
    screen.Create();
    Show(7, layout);
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
        Press(kVs);
        rows.push_back(layout.GetInt("sel_select00"));
    }
    // With no meters owned only rows 0 and 1 remain, so the second press already wraps around.
    EXPECT_EQ(rows, (std::vector<int>{1, 0, 1}));
    screen.Terminate();
}

TEST_F(CarInfoScreenTest, TheGamePageInvertsTheStickerAndSkipsItBeforeItsContent) {
    Mode::UserData user = game.GetUserData();
    user.teamSticker = true;
    game.SetUserData(user);
    // Set before the page is shown, since the level decides whether the sticker's row can be
    // reached.
    Sys::VersionInfo::GetInstance().SetContentLevel(1);
    FlashCommonInOut& layout = Open("TEST/CARINFO_PAGE_A");
    screen.Initialize(nullptr, &net, &layout);
    screen.Create();
    Show(8, layout);
    EXPECT_EQ(layout.GetInt("sticker_select00"), 0) << "a worn sticker reads as item 0";
    EXPECT_STREQ(GetMenuLayoutText("text_sticker00_00"), "ＴＲＥＬＶＯ");
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
        Press(kVs);
        rows.push_back(layout.GetInt("sel_select00"));
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 0, 1}));
    screen.Terminate();
    // The inversion has to be undone on the way back: item 0 is stored as true again.
    EXPECT_TRUE(game.GetUserData().teamSticker) << "left unchanged, the sticker stays on";
}

TEST_F(CarInfoScreenTest, TheHistoryPagesShowEmptyRecordsWithoutAHistory) {
    FlashCommonInOut& first = Open("TEST/CARINFO_PAGE_A");
    FlashCommonInOut& second = Open("TEST/CARINFO_PAGE_B");
    screen.Initialize(nullptr, &net, &first);
    screen.Create();
    // Showing the page runs one update, which is the connecting state; the update after it already
    // finds nothing to wait for.
    Show(5, first);
    EXPECT_EQ(first.GetInt("load_select00"), 0) << "connecting";
    screen.Update();
    EXPECT_EQ(first.GetInt("load_select00"), 1) << "no logo to wait for";
    EXPECT_STREQ(GetMenuLayoutText("_sc_user_res00"), Message(50024).c_str());

    Show(6, second);
    PlayOut(first);
    screen.Update();
    ASSERT_TRUE(screen.IsNowPage(6));
    auto* page = dynamic_cast<ConfirmTimeAttack*>(screen.GetConfirmCarInfo()->GetTimeAttackInterface());
    ASSERT_NE(page, nullptr);
    // Counted from the page's own answer, so the test does not depend on how many courses there
    // are. The check for more than 0 keeps an empty list from passing as equal.
    int usable = 0;
    for (int course = 0; course < Mode::EntryCarInfo_Page06::kCourseCount; ++course) {
        usable += page->IsCourseValid(course) ? 1 : 0;
    }
    EXPECT_GT(usable, 0);
    EXPECT_EQ(page->GetRecordCount(), usable) << "one empty record for every usable course";
    screen.Update();
    EXPECT_EQ(second.GetInt("scroll_select00"), 0) << "scrolling once the sign is gone";
    Press(kVs);
    EXPECT_EQ(second.GetInt("scroll_select00"), 1) << "VS stops it";
    Press(kVs);
    EXPECT_EQ(second.GetInt("scroll_select00"), 0);
    screen.Terminate();
}

// Here the script owns the movie, not the fixture, and releases it while the page is still open.
// Afterwards the screen must report no layout and still get through an update and its end.
TEST_F(CarInfoScreenTest, AMovieThatTheFlowReleasesIsNotTouchedAgain) {
    SaveInOutMovie("TEST/CARINFO_HELD");
    LayoutScript script;
    std::string trace;
    script.addCammand("log", [&trace](LAYOUTSCRIPT_CommandArg* line) {
        trace += line->args[0];
        return true;
    });
    // Writes the words as a script with one command to a line, loads it and runs it until its
    // closing "log" command has been reached. That mark proves that the commands before it are
    // done, including a SyncPreLoad that takes several frames.
    const auto run = [&](std::string text, const std::string& until) {
        std::ranges::replace(text, ' ', '\n');
        WriteFile("data/MENU/Script/carinfo_test.txt", text);
        script.LoadScript("carinfo_test");
        // Cleared for each run, or the mark of the previous script would stay in front of the new
        // one and the comparison would never match.
        trace.clear();
        return RunFramesUntil([&] {
            script.ExecFrame();
            return trace == until;
        });
    };
    ASSERT_TRUE(run("stPreLoad,TEST/CARINFO_HELD,User2 SyncPreLoad log,loaded", "loaded"));
    FlashCommonInOut* layout = script.GetLayout("TEST/CARINFO_HELD");
    ASSERT_NE(layout, nullptr);
    screen.Initialize(&script, &net, layout);
    screen.Create();
    screen.RequestPage(6);
    screen.Update();
    ASSERT_TRUE(screen.IsNowPage(6));
    EXPECT_EQ(screen.GetLayout(), layout);

    // From here on `layout` points to a released movie, so only the screen's own pointer is looked
    // at.
    ASSERT_TRUE(run("TermPreLoad log,released", "released"));
    EXPECT_EQ(screen.GetLayout(), nullptr);
    screen.Update();     // The page finds no movie, and says so.
    screen.Terminate();  // Its scrolling is stopped without one.
}

}  // namespace
}  // namespace test
