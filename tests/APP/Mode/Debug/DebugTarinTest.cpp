/*
 * Checks a debug mode's menu and two of the tests it starts: one that puts errors from the main
 * thread and a worker, and one that has a list of words judged. Each case steps the mode by hand,
 * and most state changes show only in a later step. The fixture loads the error manager first and
 * finalises it last; a mode is local to its case, so it is gone before the manager is.
 */
#include "APP/Mode/Debug/Tarin/DebugTarin.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
using testing::HasSubstr;
namespace ErrorLog = Sys::ErrorLog;
using Pad = DeveloperInput;

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

constexpr PadWords kNothing{};
constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

class DebugTarinTest : public test::SystemFixture {
protected:
    DebugTarinTest() {
        errors->Load();
        // ASSERT macros cannot be used in a constructor, so a load that does not finish is
        // reported with EXPECT and the case still runs.
        EXPECT_TRUE(RunFramesUntil([&] { return errors->IsLoaded(); }));
    }
    ~DebugTarinTest() override {
        // The fixture gives up its own reference first, so that it does not hold the manager past
        // Finalize.
        errors.reset();
        ErrorLog::Manager::Finalize();
    }

    /// From the menu, the item under the cursor after `downs` moves.
    static void Start(DebugTarin& mode, int downs) {
        // The menu gets one step without input before the first press. The cursor starts on item
        // 0, so the number of moves down is the item's number.
        mode.Step(kNothing);
        for (int down = 0; down < downs; ++down) {
            mode.Step(Pressed(Pad::kPadDown));
        }
        mode.Step(Pressed(DebugTarin::kKeyDecide));
        ASSERT_EQ(mode.GetState(), DebugTarin::kStateRunning);
    }

    // Member initialisers run before the constructor's body, so the manager exists by the time
    // Load is called on it.
    std::shared_ptr<ErrorLog::Manager> errors = ErrorLog::Manager::Initialize();
};

TEST_F(DebugTarinTest, TheMenuWrapsAndEveryTestWordIsFiveFullWidthCharacters) {
    DebugTarin mode;
    mode.Step(kNothing);
    mode.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(mode.GetCursor(), DebugTarin::kItemWords);
    mode.Step(Pressed(Pad::kPadDown));
    EXPECT_EQ(mode.GetCursor(), DebugTarin::kItemBookKeep);
    for (const char* word : DebugTarin::kTestWords) {
        // A full-width character takes three bytes in UTF-8, so five of them make 15. Shorter
        // words are filled up with the full-width space.
        EXPECT_EQ(std::string_view(word).size(), 15u) << word;
    }
}

TEST_F(DebugTarinTest, TheThreadTestPutsErrorsFromBothThreadsAndReturnsOnlyOnceTheWorkerHasEnded) {
    DebugTarin mode;
    Start(mode, DebugTarin::kItemThread);
    mode.Step(kNothing);
    ASSERT_TRUE(mode.IsWorkerRunning());
    mode.Step(Pressed(DebugTarin::kKeyDecide));
    EXPECT_EQ(errors->GetCount(ErrorLog::kDisp), 1u) << "the main thread's entry";
    EXPECT_EQ(errors->GetCount(ErrorLog::kSend), 1u);

    mode.Step(Pressed(DebugTarin::kKeyWorkerError));
    // The worker puts its entries in its own time, so the count is waited for rather than read
    // straight after the key. It may still be growing, hence a lower bound here and the capacity
    // as the upper one.
    ASSERT_TRUE(test::WaitUntil([&] { return errors->GetCount(ErrorLog::kDisp) >= 2; }));
    mode.Step(kNothing);
    const std::size_t afterWorker = errors->GetCount(ErrorLog::kDisp);
    EXPECT_LE(afterWorker, ErrorLog::Manager::kCapacity);

    // Cancel only asks the worker to end. The mode stays in the running state until it has, and
    // the wait has to keep stepping it, as the state changes in Step.
    mode.Step(Pressed(DebugTarin::kKeyCancel));
    EXPECT_EQ(mode.GetState(), DebugTarin::kStateRunning);
    ASSERT_TRUE(test::WaitUntil([&] {
        mode.Step(kNothing);
        return mode.GetState() == DebugTarin::kStateMenu;
    }));
    EXPECT_FALSE(mode.IsWorkerRunning());
}

TEST_F(DebugTarinTest, TheExitChordDuringTheThreadTestStopsTheWorkerBeforeTheModeGoes) {
    auto mode = std::make_unique<DebugTarin>();
    Start(*mode, DebugTarin::kItemThread);
    mode->Step(kNothing);
    ASSERT_TRUE(mode->IsWorkerRunning());
    // The chord's own step still returns no mode; the change to the debug menu comes from the next
    // one.
    EXPECT_EQ(mode->Step(kExitChord), kModeNone);
    EXPECT_EQ(mode->Step(kNothing), kModeDebugMenu);
    mode->term();
    // Asked between term and the destruction, while the mode can still tell whether its worker
    // runs.
    EXPECT_FALSE(mode->IsWorkerRunning());
    mode.reset();
}

TEST_F(DebugTarinTest, TheWordTestLogsEveryWordOnceAllAreJudgedAndWaitsForCancel) {
    std::filesystem::create_directories("data");
    std::filesystem::copy(test::BuildPath("tree/data/Filter"), "data/Filter");
    DebugTarin mode;
    Start(mode, DebugTarin::kItemWords);
    std::string log;
    ASSERT_TRUE(RunFramesUntil([&] {
        log += test::CaptureEveryLevel([&] { mode.Step(kNothing); });
        return log.find("35:") != std::string::npos;
    }));
    // Numbers are padded to two places, which is why the first line starts with a blank.
    EXPECT_THAT(log, HasSubstr(" 1:ＦＵＣＫ　:ＮＧ"));
    EXPECT_THAT(log, HasSubstr("34:ＫＩＬＬ　:ＯＫ"));
    EXPECT_THAT(log, HasSubstr("35:ＩＤＩＯＴ:ＯＫ"));
    EXPECT_EQ(test::CaptureEveryLevel([&] { mode.Step(kNothing); }), "") << "logged once";
    mode.Step(Pressed(DebugTarin::kKeyCancel));
    mode.Step(kNothing);
    EXPECT_EQ(mode.GetState(), DebugTarin::kStateMenu);
}

}  // namespace
