/*
 * Drives the versus states of the debug net manager by keys and by time, with a cabinet that is
 * alone on its link. Each step is one frame: it takes the keys, runs the current state and may set
 * the next one in the net manager, where the tests read it back. Choices count down and, when time
 * runs out, act on the current selection as if it had been accepted. Being alone matters, since
 * states that wait for others pass at once.
 */
#include "APP/Mode/Debug/Network/DebugNetManager.h"

#include <gmock/gmock.h>

#include "APP/Game/Link/NetManager.h"
#include "APP/System/Protobuf/message.pb.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
namespace pb = k529::protobuf;
using Manager = DebugNetManager;
using Pad = DeveloperInput;

constexpr int kFramesPerSecond = Manager::Impl::kFramesPerSecond;
constexpr std::uint32_t kAdvance = Manager::kKeyAdvance;

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

/// A cabinet alone on its link: nobody else is in a versus, and nobody makes it wait.
class DebugNetManagerTest : public test::SystemFixture {
protected:
    // Built from net, which is declared first and so exists before mode does.
    DebugNetManagerTest() : net(NetManager::GetInstance()), mode(net) { mode.init(); }
    // Runs after each test, also after the one that has already called term() itself.
    ~DebugNetManagerTest() override { mode.term(); }

    int State() const { return net->GetModeState(); }

    /// Frames with no key, until the state is another or `frames` have passed.
    void Idle(int frames) {
        // Each frame must also keep the mode from leaving. A failed assertion ends only this
        // helper, not the test that called it.
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_EQ(mode.Step({}), kModeNone);
        }
    }

    void Press(std::uint32_t bits) { ASSERT_EQ(mode.Step(Pressed(bits)), kModeNone); }

    std::shared_ptr<NetManager> net;
    Manager mode;
};

TEST_F(DebugNetManagerTest, TheBattleChoiceCountsDownFifteenSecondsAndWithoutAKeyDenies) {
    EXPECT_EQ(State(), pb::ModeState_None);
    Press(Manager::kKeyAdvance);
    EXPECT_EQ(State(), pb::ModeState_Vs_SelectBattle);
    EXPECT_EQ(mode.GetImpl().GetSelection(), 0);
    EXPECT_EQ(mode.GetImpl().GetRemainingSeconds(), 15);
    // The press already started the countdown at 15, so one second of frames brings it to 14 and
    // 14 more end it. Selection 0 is the denial, which is why no key means deny.
    Idle(kFramesPerSecond);
    EXPECT_EQ(mode.GetImpl().GetRemainingSeconds(), 14) << "once a second";
    Idle(14 * kFramesPerSecond);
    EXPECT_EQ(State(), pb::ModeState_Vs_Deny);
    // The state changes in the frame that ends the countdown, but the timer reads kNoTimer only
    // after the new state has had a frame.
    Idle(1);
    EXPECT_EQ(mode.GetImpl().GetRemainingSeconds(), Manager::Impl::kNoTimer);
}

TEST_F(DebugNetManagerTest, ThePageShowsTheStateTheChoiceAndTheSecondsLeft) {
    using testing::HasSubstr;
    EXPECT_THAT(mode.DescribePage(), HasSubstr("ModeState_None"));
    Press(Manager::kKeyAdvance);
    EXPECT_THAT(mode.DescribePage(), HasSubstr("ModeState_Vs_SelectBattle"));
    EXPECT_THAT(mode.DescribePage(), HasSubstr("DENY"));
    EXPECT_THAT(mode.DescribePage(), HasSubstr("15 s"));
    Press(Pad::kPadRight);
    EXPECT_THAT(mode.DescribePage(), HasSubstr("ALLOW"));
    // The selection made before the end is the one that counts: with ALLOW chosen, running out of
    // time allows.
    Idle(15 * kFramesPerSecond);
    ASSERT_EQ(State(), pb::ModeState_Vs_Allow);
    EXPECT_THAT(mode.DescribePage(), HasSubstr("ModeState_Vs_Allow")) << "the state that the countdown's end set";
}

TEST_F(DebugNetManagerTest, AcceptingAloneAllowsAndTheToggleSwitchesOnlyBetweenDenyAndAllow) {
    Press(Manager::kKeyAdvance);
    Press(Pad::kPadRight);
    Press(Pad::kPadRight);
    EXPECT_EQ(mode.GetImpl().GetSelection(), 1) << "a yes-or-no choice stops at 1";
    Press(Manager::kKeyAdvance);
    EXPECT_EQ(State(), pb::ModeState_Vs_Allow) << "nobody else is in a versus";
    Press(Manager::kKeyToggle);
    EXPECT_EQ(State(), pb::ModeState_Vs_Deny);
    Press(Manager::kKeyToggle);
    EXPECT_EQ(State(), pb::ModeState_Vs_Allow);
    Press(Manager::kKeyAdvance);
    EXPECT_EQ(State(), pb::ModeState_Vs_Allow) << "nothing to advance";
}

TEST_F(DebugNetManagerTest, AChallengerLeadsThroughTheEntryIntoTheRunAreaChoice) {
    Press(Manager::kKeyAdvance);
    Press(Pad::kPadRight);
    Press(Manager::kKeyAdvance);
    ASSERT_EQ(State(), pb::ModeState_Vs_Allow);
    Press(Manager::kKeyChallenger);
    EXPECT_EQ(State(), pb::ModeState_Vs_SyncEntry) << "the end of the challenge runs in the same frame";
    Idle(1);
    EXPECT_EQ(State(), pb::ModeState_Vs_SelectRunArea) << "nobody is waited for";
    // One frame for the new choice before the first key, after which twelve presses stop at 9, the
    // last of ten areas.
    Idle(1);
    for (int press = 0; press < 12; ++press) {
        Press(Pad::kPadRight);
    }
    EXPECT_EQ(mode.GetImpl().GetSelection(), 9) << "ten run areas";
    Press(Pad::kPadLeft);
    EXPECT_EQ(mode.GetImpl().GetSelection(), 8);
    Press(Manager::kKeyAdvance);
    EXPECT_EQ(State(), pb::ModeState_Vs_DecideRunArea);
}

TEST_F(DebugNetManagerTest, ARepeatingCursorKeyHoldsBackEveryOtherKey) {
    Press(Manager::kKeyAdvance);
    ASSERT_EQ(State(), pb::ModeState_Vs_SelectBattle);
    // Advance is freshly pressed here, but Up is repeating, and the cursor key wins: the choice is
    // not accepted in this frame.
    mode.Step({.held = Pad::kPadUp | kAdvance, .pressed = kAdvance, .repeat = Pad::kPadUp});
    EXPECT_EQ(State(), pb::ModeState_Vs_SelectBattle);
}

TEST_F(DebugNetManagerTest, TheCountdownsOfARaceLeadToTheContinueChoice) {
    // From the time-zone choice on, each state runs out by itself.
    net->SetModeState(pb::ModeState_Vs_SelectRamp);
    // A state and the seconds until it gives way to the next row's state; a negative number ends
    // the walk there.
    struct Expected {
        pb::ModeState state;
        int seconds;
    };
    const Expected kWalk[] = {
        {pb::ModeState_Vs_SelectRamp, 6},
        {pb::ModeState_Vs_DecideRamp, 0},
        {pb::ModeState_Vs_SelectTimezone, 15},
        {pb::ModeState_Vs_DecideTimezone, -1},
    };
    for (const Expected& row : kWalk) {
        ASSERT_EQ(State(), row.state);
        if (row.seconds < 0) {
            break;
        }
        // The extra frame matters most for a state of 0 seconds, which still needs one frame to
        // move on. The next row's check also shows that it did not run further than one state.
        Idle(row.seconds * kFramesPerSecond + 1);
    }
    // Set by hand, since the walk stops before the race. From here 20 seconds lead to its end, one
    // frame to the question and 10 seconds more to its answer.
    net->SetModeState(pb::ModeState_Vs_Race);
    Idle(20 * kFramesPerSecond + 1);
    EXPECT_EQ(State(), pb::ModeState_Vs_RaceEnd);
    Idle(1);
    EXPECT_EQ(State(), pb::ModeState_Vs_Continue);
    Idle(10 * kFramesPerSecond + 1);
    EXPECT_EQ(State(), pb::ModeState_Vs_ContinueYes) << "selection 0 goes on";
    Idle(1);
    EXPECT_EQ(State(), pb::ModeState_Vs_Allow) << "alone in the entry";
}

TEST_F(DebugNetManagerTest, TheExitChordLeavesAtOnceWithoutAStepAndTermClearsTheState) {
    Press(Manager::kKeyAdvance);
    // Advance goes down together with the chord; had it acted, the battle choice would have been
    // accepted in this step.
    EXPECT_EQ(mode.Step({.held = Pad::kPadChordHold | kAdvance, .pressed = Pad::kPadChordPress | kAdvance}),
              kModeDebugMenu);
    EXPECT_EQ(State(), pb::ModeState_Vs_SelectBattle) << "no key acted";
    mode.term();
    EXPECT_EQ(State(), pb::ModeState_None);
}

}  // namespace
