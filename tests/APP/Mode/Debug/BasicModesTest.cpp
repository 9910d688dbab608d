/*
 * Checks the basic developer modes by stepping them frame by frame and comparing their answers,
 * page texts and log lines. Step answers kModeNone to stay or the id of the mode to go to, and the
 * logs are captured around single calls to show in which frame something happens. The performance
 * test also switches the shared counters on and off again.
 */
#include "APP/Mode/Debug/Basic/BasicModes.h"

#include <gmock/gmock.h>

#include "APP/Mode/Debug/Modes/DeveloperModes.h"
#include "APP/Mode/Framework/ModeSwitch.h"
#include "APP/System/Render/Performance.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
using testing::HasSubstr;
using testing::Not;
using Pad = DeveloperInput;

constexpr PadWords kNothing{};
constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

TEST(DebugTest, SwitchesToItselfOnThe601stFrameAndTheChordWinsOverTheSwitch) {
    DebugTest test;
    // The 600 steps of a visit all answer none, so the switch comes on the 601st. Both objects are
    // brought to that point, one to switch and one to be given the chord instead.
    for (int frame = 0; frame < DebugTest::kFramesPerVisit; ++frame) {
        ASSERT_EQ(test.Step(kNothing), kModeNone) << frame;
    }
    DebugTest chorded;
    for (int frame = 0; frame < DebugTest::kFramesPerVisit; ++frame) {
        chorded.Step(kNothing);
    }
    EXPECT_EQ(chorded.Step(kExitChord), kModeDebugMenu);
    EXPECT_THAT(test::CaptureEveryLevel([&] { EXPECT_EQ(test.Step(kNothing), DebugTest::kId); }),
                HasSubstr("1 CHANGE MODE::@0"));
}

TEST(DebugTest, ThePageCountsTheFramesDownToTheSwitch) {
    DebugTest test;
    EXPECT_THAT(test.DescribePage(), HasSubstr("600"));
    // The page shows what is left of the visit: 600 - 100 = 500.
    for (int frame = 0; frame < 100; ++frame) {
        test.Step(kNothing);
    }
    EXPECT_THAT(test.DescribePage(), HasSubstr("500"));
}

TEST(DebugTest, ASwitchTracesTermDeleteCreateInitWaitInOrder) {
    const ModeFactory modes = MakeDeveloperModes();
    // Created outside the capture, so its own CREATE line is not in the log.
    auto first = modes.Create(DebugTest::kId);
    std::shared_ptr<Base> second;
    const std::string log = test::CaptureEveryLevel([&] {
        first->term();
        // The old mode must be gone before the new one is made. Assigning the new one over it
        // would put CREATE ahead of DELETE.
        first.reset();
        second = modes.Create(DebugTest::kId);
        second->init();
        second->wait();
    });
    EXPECT_EQ(log,
              "1 MODE TERM   :: [ DebugTest ]\n1 MODE DELETE :: [ DebugTest ]\n1 MODE CREATE :: [ DebugTest ]\n"
              "1 MODE INIT   :: [ DebugTest ]\n1 MODE WAIT   :: [ DebugTest ]\n");
}

TEST(DebugSystem, TheChordKeyBracketsATestAloneAndLeavesWithTheHeldKey) {
    DebugSystem system;
    // The press key without the hold key runs one whole test inside a single step, so both lines
    // come from this call.
    std::string log = test::CaptureEveryLevel(
        [&] { EXPECT_EQ(system.Step({.held = Pad::kPadChordPress, .pressed = Pad::kPadChordPress}), kModeNone); });
    EXPECT_THAT(log, HasSubstr("1 TEST START----------\n1 TEST END------------\n"));
    log = test::CaptureEveryLevel([&] {
        EXPECT_EQ(system.Step({.held = Pad::kPadChordHold}), kModeNone);
        // The chord contains the same press key, yet it must leave without starting a test.
        EXPECT_EQ(system.Step(kExitChord), kModeDebugMenu);
    });
    EXPECT_THAT(log, Not(HasSubstr("TEST START")));
}

TEST(DebugTovrin, LeavesFourFramesAfterTheChordCountingThemAndIgnoresASecondChord) {
    DebugTovrin tovrin;
    EXPECT_EQ(tovrin.Step(kNothing), kModeNone);
    std::vector<ModeId> answers;
    const std::string log = test::CaptureEveryLevel([&] {
        // The chord comes in every frame, but the count runs 1, 2, 3, 4 without starting again,
        // and the fifth step leaves.
        for (int frame = 0; frame < 5; ++frame) {
            answers.push_back(tovrin.Step(kExitChord));
            if (answers.back() == kModeNone) {
                tovrin.draw();
            }
        }
    });
    EXPECT_EQ(answers, (std::vector<ModeId>{kModeNone, kModeNone, kModeNone, kModeNone, kModeDebugMenu}));
    EXPECT_EQ(log,
              "1 draw ExitCount = 1\n1 mExitCount = 1\n1 draw ExitCount = 2\n1 mExitCount = 2\n1 draw ExitCount = 3\n1 "
              "mExitCount = 3\n"
              "1 draw ExitCount = 4\n1 mExitCount = 4\n1 Exit\n");
}

TEST(DeveloperModes, EveryEngineToolIsRegisteredAndLeavesOnTheChord) {
    const ModeFactory modes = MakeDeveloperModes();
    for (const ModeId id : {DebugTest::kId, DebugSystem::kId, DebugTovrin::kId, DebugPerformance::kId}) {
        EXPECT_TRUE(modes.Has(id)) << id;
    }
    // Only this mode is stepped here; the other three are given the chord in the tests above.
    DebugPerformance performance;
    EXPECT_EQ(performance.Step(kNothing), kModeNone);
    EXPECT_EQ(performance.Step(kExitChord), kModeDebugMenu);
}

TEST(DebugPerformance, ThePageShowsTheSectionsTimeOnlyWhenTheCountersMeasuredIt) {
    DebugPerformance unmeasured;
    test::CaptureEveryLevel([&] { unmeasured.init(); });
    EXPECT_THAT(unmeasured.DescribePage(), HasSubstr("not measured"));

    // The counters are shared state: the first page had to be made before this call, and they are
    // ended again so that later tests start without them.
    ASSERT_TRUE(Sys::Performance::Initialize());
    DebugPerformance performance;
    performance.init();
    performance.Step(kNothing);
    performance.Step(kNothing);
    // The text is taken while the counters still run and is judged after they have ended.
    const std::string page = performance.DescribePage();
    Sys::Performance::Finalize();
    EXPECT_THAT(page, HasSubstr(" us"));
    EXPECT_THAT(page, Not(HasSubstr("not measured")));
    // Two steps since init, so the page must say 2.
    EXPECT_THAT(page, testing::ContainsRegex("FRAMES SINCE +2 *\n"));
}

}  // namespace
