/*
 * Walks the bookkeeping check panel with pad words and compares its page, kind, index and list,
 * and the records it changes, with what is expected. The fixture loads one bookkeeping manager and
 * one error log, and the panels work on these, so an edit made through a panel is read back from
 * the managers. A panel needs Init and one empty step before keys count. The last test runs the
 * panel inside its debug mode to check the order of stepping and leaving.
 */
#include "APP/Mode/Debug/BookKeep/BookKeepCheckPanel.h"

#include <gmock/gmock.h>

#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
namespace BookKeep = Sys::BookKeep;
namespace ErrorLog = Sys::ErrorLog;
using Panel = BookKeepCheckPanel;
using Pad = DeveloperInput;

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

constexpr PadWords kNothing{};

/// Bookkeeping and error lists of their own, in the fixture's scratch directory.
class BookKeepCheckTest : public test::SystemFixture {
protected:
    // The managers are made by the member initialisers, which run before this body. Loading takes
    // several frames, so Load is called again until it reports true, while the error log is asked
    // once and then polled. EXPECT is used because ASSERT cannot return from a constructor.
    BookKeepCheckTest() {
        books->OpenFiles();
        EXPECT_TRUE(RunFramesUntil([&] { return books->Load(); }));
        errors->Load();
        EXPECT_TRUE(RunFramesUntil([&] { return errors->IsLoaded(); }));
    }
    // The fixture lets go of its own pointers first, then ends both managers, so that the next
    // test starts with new ones.
    ~BookKeepCheckTest() override {
        books.reset();
        errors.reset();
        BookKeep::Manager::Finalize();
        ErrorLog::Manager::Finalize();
    }

    // The empty step shows the kinds and the alternate key then opens the error page. The check is
    // an EXPECT because ASSERT needs a function that returns void.
    static Panel OnErrorPage(bool editable) {
        Panel panel;
        panel.Init();
        panel.SetEditable(editable);
        panel.Step(kNothing);
        panel.Step(Pressed(Panel::kKeyAlternate));
        EXPECT_EQ(panel.GetPage(), Panel::kPageErrors);
        return panel;
    }

    std::shared_ptr<BookKeep::Manager> books = BookKeep::Manager::Initialize(false);
    std::shared_ptr<ErrorLog::Manager> errors = ErrorLog::Manager::Initialize();
};

TEST_F(BookKeepCheckTest, WalksKindsItemsAndListsWithTheirWraps) {
    // A run of frames for a new panel and the place where it must end.
    struct Case {
        const char* what;
        std::vector<PadWords> frames;
        int page;
        int kind;
        int index;
        int list;
    };
    // Kinds run from 0 to 10 and wrap: up from 0 gives 10, and down from there gives 0 again. The
    // first case has no empty step, so its key is lost.
    const Case cases[] = {
        {"the first step only shows the kinds", {Pressed(Pad::kPadDown)}, Panel::kPageKinds, 0, 0, 0},
        {"up from kind 0", {kNothing, Pressed(Pad::kPadUp)}, Panel::kPageKinds, 10, 0, 0},
        {"down from kind 10", {kNothing, Pressed(Pad::kPadUp), Pressed(Pad::kPadDown)}, Panel::kPageKinds, 0, 0, 0},
        {"items stop at their ends",
         {kNothing, Pressed(Pad::kPadDown), Pressed(Panel::kKeyEnter), Pressed(Pad::kPadUp), Pressed(Pad::kPadDown)},
         Panel::kPageItems,
         1,
         0,
         0},
        {"back from the items",
         {kNothing, Pressed(Panel::kKeyEnter), Pressed(Panel::kKeyBack)},
         Panel::kPageKinds,
         0,
         0,
         0},
        {"sideways to the other list",
         {kNothing, Pressed(Panel::kKeyAlternate), Pressed(Pad::kPadRight)},
         Panel::kPageErrors,
         0,
         0,
         1},
        {"and back",
         {kNothing, Pressed(Panel::kKeyAlternate), Pressed(Pad::kPadRight), Pressed(Pad::kPadLeft)},
         Panel::kPageErrors,
         0,
         0,
         0},
    };
    for (const Case& test : cases) {
        Panel panel;
        panel.Init();
        for (const PadWords& frame : test.frames) {
            // Step answers 0 as long as the panel stays open; 1 means that it is being left.
            EXPECT_EQ(panel.Step(frame), 0) << test.what;
        }
        EXPECT_EQ(panel.GetPage(), test.page) << test.what;
        EXPECT_EQ(panel.GetKind(), test.kind) << test.what;
        EXPECT_EQ(panel.GetIndex(), test.index) << test.what;
        EXPECT_EQ(panel.GetList(), test.list) << test.what;
    }
    Panel panel;
    panel.Init();
    panel.Step(kNothing);
    EXPECT_EQ(panel.Step(Pressed(Panel::kKeyBack)), 1) << "leaving from the kinds";
}

TEST_F(BookKeepCheckTest, EditingCountsAndTimesItemsAndReadOnlyChangesNothing) {
    const auto kind = BookKeep::kDriveOpe;
    const std::int16_t counter = BookKeep::Ope::kUses;
    // Reads the manager anew at each call, so it sees what the panel has just changed.
    const auto count = [&] { return books->GetItem(kind, counter).GetCount(BookKeep::kSinceClear); };
    // Both rounds work on the same records, so the starting count is read again in each one.
    for (const bool editable : {false, true}) {
        Panel panel;
        panel.Init();
        panel.SetEditable(editable);
        panel.Step(kNothing);
        panel.Step(Pressed(Panel::kKeyEnter));
        // Each press moves one row, so the row index reached equals the item's number.
        for (int down = 0; down < counter; ++down) {
            panel.Step(Pressed(Pad::kPadDown));
        }
        ASSERT_EQ(panel.GetIndex(), counter);
        const std::uint32_t before = count();
        panel.Step(Pressed(Panel::kKeyEnter));
        panel.Step(Pressed(Panel::kKeyEnter));
        // Enter adds one and the alternate key takes one off: from 5 an editable panel goes to 7
        // and then 6, a read-only one stays at 5.
        EXPECT_EQ(count(), before + (editable ? 2 : 0)) << editable;
        panel.Step(Pressed(Panel::kKeyAlternate));
        EXPECT_EQ(count(), before + (editable ? 1 : 0)) << editable;
    }

    Panel panel;
    panel.Init();
    panel.SetEditable(true);
    panel.Step(kNothing);
    panel.Step(Pressed(Panel::kKeyEnter));
    ASSERT_EQ(books->GetItem(kind, BookKeep::Ope::kPowerOnTime).GetType(), BookKeep::ItemType::Time);
    // The timer may be running or not at the start, so the test compares with this state: one
    // Enter must turn it over and a second must bring it back.
    const bool running = books->IsTimerRunning(kind, BookKeep::Ope::kPowerOnTime);
    panel.Step(Pressed(Panel::kKeyEnter));
    EXPECT_NE(books->IsTimerRunning(kind, BookKeep::Ope::kPowerOnTime), running);
    panel.Step(Pressed(Panel::kKeyEnter));
    EXPECT_EQ(books->IsTimerRunning(kind, BookKeep::Ope::kPowerOnTime), running);
}

TEST_F(BookKeepCheckTest, TestErrorsHaveCodesThatNeverEndIn00Or99AndOnlyAnEditablePanelClearsAList) {
    Panel editable = OnErrorPage(true);
    // Forty entries are enough to fill the list; its count must then stand at the capacity and go
    // no further.
    for (int entry = 0; entry < 40; ++entry) {
        editable.Step(Pressed(Panel::kKeyEnter));
    }
    ASSERT_EQ(errors->GetCount(ErrorLog::kDisp), ErrorLog::Manager::kCapacity);
    EXPECT_EQ(errors->GetCount(ErrorLog::kSend), 0u);
    for (std::size_t n = 0; n < ErrorLog::Manager::kCapacity; ++n) {
        // The last two digits must lie between 01 and 98, so 1205 would pass while 1200 and 1299
        // would not.
        const std::uint32_t code = errors->GetEntry(n, ErrorLog::kDisp).number;
        EXPECT_GE(code, 1u);
        EXPECT_LE(code, 2498u);
        EXPECT_NE(code % 100, 0u) << code;
        EXPECT_NE(code % 100, 99u) << code;
    }

    // This panel looks at the same full list, and neither clearing nor adding may touch it.
    Panel readOnly = OnErrorPage(false);
    readOnly.Step(Pressed(Panel::kKeySave));
    readOnly.Step(Pressed(Panel::kKeyEnter));
    EXPECT_EQ(errors->GetCount(ErrorLog::kDisp), ErrorLog::Manager::kCapacity) << "the operator's records stay";

    editable.Step(Pressed(Pad::kPadDown));
    EXPECT_EQ(editable.GetIndex(), 1);
    // The save key empties the list on this page, and the index has to go back from 1 to 0 because
    // its row is gone.
    editable.Step(Pressed(Panel::kKeySave));
    EXPECT_EQ(errors->GetCount(ErrorLog::kDisp), 0u);
    EXPECT_EQ(editable.GetIndex(), 0);
}

TEST_F(BookKeepCheckTest, TheModeStepsThePanelInTheChordsFrameAndLeavesInTheNext) {
    DebugBookKeepCheck mode;
    const std::string log = test::CaptureEveryLevel([&] {
        EXPECT_TRUE(mode.wait());
        EXPECT_EQ(mode.Step(kNothing), kModeNone);
        // The down key arrives together with the chord. The panel still takes it, going from kind
        // 0 to 1, and the answer is none.
        EXPECT_EQ(mode.Step({.held = Pad::kPadChordHold | Pad::kPadDown,
                             .pressed = Pad::kPadChordPress | Pad::kPadDown,
                             .repeat = Pad::kPadDown}),
                  kModeNone);
        // Leaving comes before the panel's step here, so this second down must not move the kind
        // to 2.
        EXPECT_EQ(mode.Step(Pressed(Pad::kPadDown)), kModeDebugMenu);
        mode.term();
    });
    EXPECT_EQ(mode.GetPanel().GetKind(), 1) << "one step in the chord's frame, none after";
    EXPECT_EQ(log, "1 MODE WAIT   :: [ DebugBookKeepCheck ]\n1 MODE TERM   :: [ DebugBookKeepCheck ]\n");
}

}  // namespace
