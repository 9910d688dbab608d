/*
 * Drives the debug menu pages with scripted presses and checks their cursor, their log and what
 * they store. MenuPages waits for an opened page to become current and walks the cursor to a row;
 * FilterPages adds the word tables, SettingPage a settings directory and fresh settings. No wheel
 * answers in these tests, so the self test stays running. Word tables have to be in place before
 * OpenAndJudge, which opens the page and waits until each word has its result.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wheel/ForceFeedBack.h"
#include "APP/Mode/Debug/Devices/BuildStamp.h"
#include "APP/Mode/Debug/Devices/DebugPellY2ErrorDisplay.h"
#include "APP/Mode/Debug/Devices/DebugPellY2FFBEffect.h"
#include "APP/Mode/Debug/Devices/DebugPellY2GameInput1.h"
#include "APP/Mode/Debug/Devices/DebugPellY2Setting.h"
#include "APP/Mode/Debug/Devices/DebugPellY2Top.h"
#include "APP/Mode/Debug/Devices/DebugPellY2xxxFilterTest2.h"
#include "APP/Mode/Debug/Devices/TableReader.h"
#include "APP/Setting/SettingFields.h"
#include "APP/System/Filter/xxxFilter.h"
#include "APP/System/Lua/LuabindPack.h"
#include "tests/APP/Mode/Debug/Tasks/KitFixture.h"

namespace test {
namespace {

using namespace Mode;
using testing::HasSubstr;
using testing::Not;

class MenuPages : public KitFixture {
protected:
    /// Lets a page that was just opened become current, and its first frame pass.
    void Settle() {
        ASSERT_TRUE(WaitUntil([&] {
            Frame({});
            return MenusManager::GetInstance()->GetCurrent() != nullptr;
        }));
        Frame({});
    }

    std::shared_ptr<StanderdMenuCtrl> Current() {
        // Null when no page is open or the current one is not a standard menu. Choose uses the
        // result unchecked, so it needs an open menu.
        return std::dynamic_pointer_cast<StanderdMenuCtrl>(MenusManager::GetInstance()->GetCurrent());
    }

    /// A page that this opens is current afterwards, past its first frame.
    void Choose(int row) {
        // Moves down only and relies on the wrap for rows further up: from row 15 to row 11 the
        // cursor passes the end of the page and its top. A row where the cursor does not stop
        // would keep this running for ever.
        while (Current()->GetCursor() != row) {
            Press(kDown);
        }
        Press(kDecide);
    }
};

TEST_F(MenuPages, TheTopPageWrapsSkipsItsSeparatorsAndComesBackWhereItWasAfterAPage) {
    DebugPellY2Top::CreateInstance();
    Settle();
    const auto top = Current();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetTitle(), DebugPellY2Top::kTitle);
    // Up from row 0 lands on the last row, so the page has the rows 0 to 12.
    Press(kUp);
    EXPECT_EQ(top->GetCursor(), 12) << "EXIT";
    Press(kDown);
    EXPECT_EQ(top->GetCursor(), 0);

    // The cursor does stop on a separator, or Choose would not return; it is the decide that has
    // no effect there.
    Choose(3);
    EXPECT_EQ(Current(), top) << "a separator opens nothing";
    Choose(4);
    auto page = Current();
    ASSERT_NE(page, top);
    EXPECT_EQ(page->GetTitle(), "DebugPellY2ErrorDisplay");
    Choose(0);
    EXPECT_EQ(Current(), page) << "All Erase changes nothing";
    // The test lets go of the page before closing it, so that it does not keep a closed page
    // alive.
    page.reset();
    Frame(Pressed(kCancel));
    Frame({});
    EXPECT_EQ(Current(), top);
    EXPECT_EQ(top->GetCursor(), 4) << "where it was, and the cancel did not reach it";
    Frame({});

    Frame(Pressed(kCancel));
    EXPECT_TRUE(MenusManager::IsEmpty()) << "cancel closes the top page like EXIT";
}

TEST_F(MenuPages, TheGameInputPageIgnoresCancelAndKeepsOneTouchInputInTheModeLastChosen) {
    const auto page = DebugPellY2GameInput1::CreateInstance();
    Settle();
    EXPECT_THAT(CaptureEveryLevel([&] { Choose(1); }), Not(HasSubstr("keyboard device")))
        << "no keyboard without a display";
    Frame(Pressed(kCancel));
    Frame({});
    EXPECT_FALSE(MenusManager::IsEmpty());
    Choose(3);
    // A weak pointer does not keep the object alive, so its expiry shows that the old input was
    // destroyed and not just put aside.
    const std::weak_ptr<Sys::Device::TouchInput> flash = page->GetTouchInput();
    Choose(2);
    EXPECT_TRUE(flash.expired()) << "replaced";
    ASSERT_TRUE(page->GetTouchInput());
    page->GetTouchInput()->Update();
    EXPECT_EQ(page->GetTouchInput()->GetY(), Sys::Device::TouchInput::kScreenHeight / 2);
    // Row 5 is the way out, as cancel has no effect on this page.
    Choose(5);
    EXPECT_TRUE(MenusManager::IsEmpty());
}

TEST_F(MenuPages, TheForceFeedbackPageDoesNothingWithoutAnEffectAndItsOffsetStopsAtItsLimits) {
    const auto page = DebugPellY2FFBEffect::CreateInstance();
    Settle();
    for (const int row : {2, 3, 4, 5, 6}) {
        Choose(row);
        EXPECT_FALSE(page->GetEffect()) << row;
    }
    // Row 15 takes the wheel's position less its centre. Without a reading that gives -511, one
    // above the lower limit.
    Choose(15);
    EXPECT_EQ(Sys::Device::ForceFeedBack::GetHandleOffset(), -511) << "before any reading";
    // The first press reaches -512, and the other two must not go past it.
    for (int press = 0; press < 3; ++press) {
        Choose(11);
    }
    EXPECT_EQ(Sys::Device::ForceFeedBack::GetHandleOffset(), -512);
    // Besides checking the row, this clears the offset, which is shared by the whole process and
    // would outlast the page.
    Choose(12);
    EXPECT_EQ(Sys::Device::ForceFeedBack::GetHandleOffset(), 0);
}

TEST_F(MenuPages, TheForceFeedbackPageCountsToSixtyAndAgainWhileTheSelfTestRuns) {
    const auto page = DebugPellY2FFBEffect::CreateInstance();
    Settle();
    Choose(8);  // No wheel answers here, so the test goes on.
    ASSERT_TRUE(page->GetEffect() && page->GetEffect()->IsChecking());
    std::vector<int> counts;
    std::vector<int> ends;
    // The count is read after each Draw and runs from 0 to 60, which is 61 frames. Frame 60 is the
    // end and frame 61 starts again at 0, so 63 frames show one full round and the beginning of
    // the next.
    for (int frame = 0; frame < 63; ++frame) {
        page->Draw();
        counts.push_back(page->GetProgress());
        if (page->IsAtEnd()) {
            ends.push_back(frame);
        }
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[30], 30);
    EXPECT_EQ(counts[60], 60);
    EXPECT_EQ(counts[61], 0);
    EXPECT_THAT(ends, testing::ElementsAre(60)) << "one frame at the end";
    Choose(16);
    EXPECT_FALSE(MenusManager::IsEmpty()) << "EXIT waits for the self test";
    // Unlike EXIT, cancel closes the page even while the check is running.
    Frame(Pressed(kCancel));
    EXPECT_TRUE(MenusManager::IsEmpty()) << "cancel does not";
}

TEST(BuildStamp, RunsTheDateAndTheTimeTogether) {
    // The day takes two places and is padded with a blank, hence two blanks after the month. The
    // time is in UTC: the 19565 seconds left over from whole days are 5 hours, 26 minutes and 5
    // seconds.
    EXPECT_EQ(FormatBuildStamp(1378445165), "Sep  6 201305:26:05");
}

class FilterPages : public MenuPages {
protected:
    FilterPages() {
        std::filesystem::create_directories("data");
        // The tests work on a copy, so they can rewrite or remove a table without changing the one
        // in the build tree.
        std::filesystem::copy(BuildPath("tree/data/Filter"), "data/Filter");
    }

    std::shared_ptr<DebugPellY2xxxFilterTest2> OpenAndJudge() {
        const auto page = DebugPellY2xxxFilterTest2::CreateInstance();
        Settle();
        EXPECT_TRUE(AllDone(*page));
        return page;
    }

    bool AllDone(const DebugPellY2xxxFilterTest2& page) {
        return RunFramesUntil([&] {
            // all_of is also true for an empty list, so a page that loaded no words counts as done
            // at once. Tests that need words have to check for them.
            return std::ranges::all_of(page.GetResults(), [](const auto& entry) { return entry.result->done; });
        });
    }

    static std::vector<std::string> Texts(const DebugPellY2xxxFilterTest2& page) {
        std::vector<std::string> texts;
        for (const auto& entry : page.GetResults()) {
            texts.push_back(entry.text);
        }
        return texts;
    }
};

TEST_F(FilterPages, TheStarterTablesAllMatchTheFilter) {
    const auto page = OpenAndJudge();
    // Guards the next check: without any words loaded, the list of mismatches would be empty too.
    EXPECT_GT(page->GetResults().size(), 20u);
    Choose(1);
    EXPECT_THAT(Texts(*page), testing::IsEmpty()) << "GET NG LIST leaves the words judged otherwise than expected";
    // Runs only for words that should not be left, and names each with the verdict that its table
    // expects.
    for (const auto& entry : page->GetResults()) {
        ADD_FAILURE() << entry.text << " expected " << entry.expected;
    }
}

TEST_F(FilterPages, GetNgListLeavesOnlyTheMismatchesAndReloadRefillsTheList) {
    // The second argument is the verdict expected from the filter. It judges バカ and NAME as these
    // tables say, ハンバーグ and IDIOT the other way, so only the last two stay in the NG list.
    WriteFile("data/Filter/xxxFilterTest_jp.lua", R"(
function ReadTable(reader)
    reader:Append("バカ", true)
    reader:Append(nil, true)
    reader:Append("ハンバーグ", true)
end)");
    WriteFile("data/Filter/xxxFilterTest_eng.lua", R"(
function ReadTable(reader)
    reader:Append("IDIOT", false)
    reader:Append("NAME", false)
end)");
    const auto page = OpenAndJudge();
    EXPECT_THAT(Texts(*page), testing::ElementsAre("バカ", "ハンバーグ", "IDIOT", "NAME")) << "nil is skipped";
    Choose(1);
    EXPECT_THAT(Texts(*page), testing::ElementsAre("ハンバーグ", "IDIOT"));
    // After row 2 the NG list comes out empty. Row 0 reads both tables again, and with the nil
    // entry skipped that makes 2 + 2 = 4 words.
    Choose(2);
    Choose(1);
    EXPECT_TRUE(page->GetResults().empty());
    Choose(0);
    EXPECT_EQ(page->GetResults().size(), 4u) << "Reload Files";
}

TEST_F(FilterPages, AMissingOrBrokenTableLogsAnErrorAndTheRestIsStillJudged) {
    std::filesystem::remove("data/Filter/xxxFilterTest_jp.lua");
    // This table loads, so reading it is reported as OK. The call then fails at the second Append,
    // whose verdict is a string and not a boolean, and the word before it is kept.
    WriteFile("data/Filter/xxxFilterTest_eng.lua", R"(
function ReadTable(reader)
    reader:Append("NAME", false)
    reader:Append("IDIOT", "yes")
end)");
    std::shared_ptr<DebugPellY2xxxFilterTest2> page;
    const std::string log = CaptureEveryLevel([&] { page = OpenAndJudge(); });
    EXPECT_THAT(log, HasSubstr("m_spWordJapan IsReadFinish ERROR"));
    EXPECT_THAT(log, HasSubstr("m_spWordEnglish IsReadFinish OK"));
    EXPECT_THAT(log, HasSubstr("m_spWordEnglish callfunc ERROR"));
    EXPECT_THAT(Texts(*page), testing::ElementsAre("NAME")) << "what was read before the failure";
    EXPECT_FALSE(MenusManager::IsEmpty());
}

TEST(TableReader, AScriptHandedAPackMakesAReaderOnItAndFillsIt) {
    Sys::Lua::LuabindPack pack;
    // Constructing a reader on the pack makes the class known to its scripts, so this has to come
    // before Make is called.
    const TableReader registering(pack);
    pack.DoString(R"(
function Make(pack)
    local reader = TableReader(pack)
    reader:Append("NAME", false)
    reader:Append(nil, true)
    reader:Append("IDIOT", true)
    return reader
end)");
    // The pack is passed to its own script, which needs it to construct the reader.
    const std::vector<Sys::Lua::Value> results = pack.Call("Make", &pack);
    ASSERT_FALSE(pack.IsError());
    ASSERT_EQ(results.size(), 1u);
    const std::vector<TableReader::Entry> entries = results.front().As<TableReader>().GetEntries();
    ASSERT_EQ(entries.size(), 2u) << "nil is skipped";
    EXPECT_EQ(entries[0].text, "NAME");
    EXPECT_FALSE(entries[0].expected);
    EXPECT_EQ(entries[1].text, "IDIOT");
    EXPECT_TRUE(entries[1].expected);

    pack.Call("Make", "not a pack");
    EXPECT_TRUE(pack.IsError()) << "only a pack makes a reader";
}

TEST_F(FilterPages, TheOlderPageQueuesItsWordsAndDeletesThemOldestFirst) {
    const auto page = DebugPelly2xxxFilterTest::CreateInstance();
    Settle();
    ASSERT_EQ(page->GetWords().size(), 1u) << "its constructor leaves one word";
    // Row 5 empties words and results together, so the delete that follows meets an empty list and
    // must do nothing.
    Choose(5);
    EXPECT_TRUE(page->GetWords().empty() && page->GetResults().empty());
    Choose(4);
    EXPECT_TRUE(page->GetWords().empty()) << "nothing to delete";
    Choose(3);
    EXPECT_EQ(page->GetWords().size(), 7u);
    // One delete for each of the seven queued words; their results have to go with them.
    for (int press = 0; press < 7; ++press) {
        Choose(4);
    }
    EXPECT_TRUE(page->GetWords().empty() && page->GetResults().empty());
}

class SettingPage : public MenuPages {
protected:
    SettingPage() {
        std::filesystem::create_directories("data/Setting");
        // The game setting is shared by the whole process, so each case starts by putting the
        // defaults back.
        Sys::Setting::GameSetting::GetInstance().Set(Sys::Setting::SettingData());
    }
};

TEST_F(SettingPage, ItsReadBackTestLogsEveryFieldThroughThePackedImage) {
    Sys::Setting::SettingData data;
    // Two negative values check that the sign survives the packing, each at its own width. The
    // volume fits into 4 bits, whose largest value is 15.
    data.mCalibHandleCenter = -300;
    data.mClockOffset = -86400;
    data.mGameVol = 9;
    const std::string log = CaptureEveryLevel([&] { DebugPellY2Setting::RunReadBackTest(data); });
    EXPECT_THAT(log, HasSubstr("[mCalibHandleCenter] -300/-300 bit_size=17"));
    EXPECT_THAT(log, HasSubstr("[mClockOffset] -86400/-86400 bit_size=32"));
    EXPECT_THAT(log, HasSubstr("[mGameVol] 9/9 bit_size=4"));
    EXPECT_THAT(log, HasSubstr("[mGameVol] leasetbits = 4, Sys::Utility::MaxUintTraits<T>::value = 15"));
    EXPECT_THAT(log, HasSubstr("[mTimeZoneType] 36/36 bit_size=6")) << "aligned after the clock's offset";
    // Each field writes two lines, one with its values and one with its bits, so a field left out
    // of the test shows up in the count.
    EXPECT_EQ(std::ranges::count(log, '\n'), 2 * std::ssize(Sys::Setting::GetSettingFields()));
}

TEST_F(SettingPage, SavesAndLoadsItsCopyAndALoadWithoutAFileKeepsIt) {
    const auto page = DebugPellY2Setting::CreateInstance();
    Settle();
    Choose(6);
    EXPECT_TRUE(page->IsLoadError()) << "no Lua text yet";
    // A failed load must leave the copy as it was, here still the defaults.
    EXPECT_EQ(page->GetCopy(), Sys::Setting::SettingData());

    Sys::Setting::SettingData changed;
    changed.mGameVol = 3;
    changed.mClockOffset = -5;
    Sys::Setting::GameSetting::GetInstance().Set(changed);
    // Opened after the live setting was changed, so that its copy starts with the changed values
    // and there is something to save.
    const auto other = DebugPellY2Setting::CreateInstance();
    Settle();
    // Rows 2 and 3 save and load the binary file, rows 5 and 6 the Lua text.
    for (const auto& [save, load] : {std::pair{2, 3}, std::pair{5, 6}}) {
        Choose(save);
        // Putting the defaults back between save and load means that the changed values can only
        // become live again through the load.
        Sys::Setting::GameSetting::GetInstance().Set(Sys::Setting::SettingData());
        Choose(load);
        EXPECT_FALSE(other->IsLoadError()) << save;
        EXPECT_EQ(other->GetCopy(), changed) << save;
        EXPECT_EQ(Sys::Setting::GameSetting::GetInstance().Get(), changed) << "the copy is live";
    }
    EXPECT_TRUE(std::filesystem::exists("data/Setting/Setting.bin"));
    EXPECT_TRUE(std::filesystem::exists("data/Setting/Setting.Lua"));
}

}  // namespace
}  // namespace test
