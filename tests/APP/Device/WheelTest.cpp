/*
 * Runs the force feedback effect against a simulated wheel board and compares the commands, power
 * state and logged errors that come out. Effects set targets, FFBIo carries them to the board, and
 * the tests step frames until the expected state shows on either side. Line faults and board
 * failures are injected through the simulated wheel. The last test has no started board and drives
 * the time limit with a manual clock.
 */
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

class WheelTest : public DriveTest {
protected:
    // The member initializer of effect runs before this body, so the effect exists before the
    // board is started.
    WheelTest() { StartBoard(); }

    void Check() {
        effect->StartCheck();
        // IsReady also becomes true when the check has failed, so the error state has to be looked
        // at separately.
        ASSERT_TRUE(RunUntil([this] { return effect->IsReady(); }));
        ASSERT_FALSE(effect->IsError());
    }

    void Drive() {
        effect->SetDirect(1, 1, 0.5f, -1);
        effect->TorqueOn(false);
        ASSERT_TRUE(RunUntil([this] { return hardware.Wheel()->GetLastCommand().position == 1023; }));
    }

    std::shared_ptr<FFBEffect> effect = FFBEffect::Create();
};

TEST_F(WheelTest, ChecksFadesAndSwitchesOff) {
    hardware.Wheel()->SetLineFault(LineFault::Noise);
    Check();
    EXPECT_EQ(hardware.Wheel()->GetPowerOnCount(), 1);
    EXPECT_FALSE(hardware.Wheel()->IsPowered());

    effect->SetGainA(2);
    effect->SetTorque(-1);
    effect->TorqueOn(true);
    ASSERT_TRUE(RunUntil([] { return FFBIo::GetInstance()->GetStrengthA() > 0; }));
    int frames = 1;
    // The ++frames > 0 part holds on each poll and is there to count. The first frame with any
    // strength counts as 1, so the ramp up to 127 spans 60 frames, about two steps of strength per
    // frame.
    ASSERT_TRUE(RunUntil([&] { return ++frames > 0 && FFBIo::GetInstance()->GetStrengthA() == 127; }));
    EXPECT_EQ(frames, 60);
    EXPECT_TRUE(RunUntil([this] { return hardware.Wheel()->GetLastCommand().torque == -128; }));

    effect->TorqueOff(true);
    EXPECT_TRUE(RunUntil([this] { return !hardware.Wheel()->IsPowered(); }));
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(WheelTest, FollowsItsTargetAndLosesPowerWithTheLastEffect) {
    Drive();
    // Half strength is 0.5 * 127 = 63.5, cut to 63.
    EXPECT_EQ(hardware.Wheel()->GetLastCommand().strengthB, 63);
    EXPECT_TRUE(RunUntil([this] { return effect->GetHandlePosition() == 1023; }));
    effect->SetDirect(-1, 1, 1, 0);
    // The target jumps to the other end, but the first new position the board acknowledges is 96
    // below 1023, that is 927: the travel is limited per step.
    ASSERT_TRUE(RunUntil([] { return FFBIo::GetInstance()->GetAckPosition() != 1023; }));
    EXPECT_EQ(FFBIo::GetInstance()->GetAckPosition(), 1023 - 96);

    effect->Vibrate(0.5f, 4, 0);
    // Half of the torque range -128 to 127 gives -64 and 63. The sign flips from frame to frame,
    // and the fourth frame is back at 0.
    for (const int torque : {-64, 63, -64, 0}) {
        Frame();
        EXPECT_EQ(FFBIo::GetInstance()->GetTorque(), torque);
    }
    // No frame runs between the reset and the check, so destroying the effect must cut the power
    // at once.
    effect.reset();
    EXPECT_FALSE(hardware.Wheel()->IsPowered());
}

TEST_F(WheelTest, ErrorsDropTheMotorAndAResetRecovers) {
    Drive();
    hardware.Wheel()->Fail("E08");
    ASSERT_TRUE(RunUntil([this] { return !hardware.Wheel()->IsPowered(); }));
    effect->Reset();
    Check();

    Drive();
    hardware.Wheel()->SetLineFault(LineFault::Unplugged);
    RushUntil([this] { return LoggedErrors().size() > 1; });
    EXPECT_TRUE(effect->IsError());
    // The log is not emptied between the two failures, so the list covers the whole test and its
    // order counts.
    EXPECT_EQ(LoggedErrors(), (std::vector{2206, 2212}));
}

TEST_F(WheelTest, ABoardThatRestartsDuringStartUpBecomesReady) {
    hardware.Wheel()->Restart();
    ASSERT_TRUE(RunUntil([] { return FFBIo::GetInstance()->IsReady(); }));
    Check();
}

TEST_F(WheelTest, TheMotorCheckPassesOrFails) {
    FFBIo& board = *FFBIo::GetInstance();
    const auto finished = [&] { return board.GetMotorCheckResult() != FFBIo::MotorCheck::Running; };
    board.RequestMotorCheck();
    ASSERT_TRUE(RunUntil(finished));
    EXPECT_EQ(board.GetMotorCheckResult(), FFBIo::MotorCheck::Passed);
    // Index 0 is the newest reply, so joining 1 and 0 gives the replies in the order they came:
    // C01, then C06.
    EXPECT_EQ(board.GetReplyText(1) + board.GetReplyText(0), "C01C06");

    hardware.Wheel()->SetLineFault(LineFault::Unplugged);
    // The result still says Passed from the first run. The request has to set it back to Running,
    // or finished would hold at once and the wait would end on the old result.
    board.RequestMotorCheck();
    RushUntil(finished);
    EXPECT_EQ(board.GetMotorCheckResult(), FFBIo::MotorCheck::Failed);
    EXPECT_FALSE(board.IsMotorOn());
}

// The link keeps its last steps and replies newest first; the oldest goes, and a text longer than its room is whole.
TEST(RecentTexts, KeepsTheNewestInOrderAndTextsOfAnyLength) {
    RecentTexts texts;
    EXPECT_TRUE(texts.empty());
    const std::string longText(3 * RecentTexts::kRoom, 'x');
    texts.PushNewest(longText);
    EXPECT_EQ(texts.front(), longText);
    // Three more texts than fit push out the long one and the steps 1 to 3. The front is then
    // kLength + 3 and the last entry is 4.
    for (std::size_t step = 1; step <= RecentTexts::kLength + 3; ++step) {
        texts.PushNewest(std::to_string(step));
    }
    ASSERT_EQ(texts.size(), RecentTexts::kLength);
    for (std::size_t index = 0; index < RecentTexts::kLength; ++index) {
        EXPECT_EQ(texts[index], std::to_string(RecentTexts::kLength + 3 - index)) << index;
    }
}

TEST_F(DriveTest, TheWheelCheckGivesUpAfterAMinuteWithoutAnIoBoard) {
    // The clock is declared first because locals are destroyed in reverse order, so it outlives
    // the controller that was given it.
    common::ManualClock clock;
    const auto controller = ForceFeedBack::GetInstance(clock);
    const auto effect = FFBEffect::Create();
    effect->StartCheck();
    clock.Advance(std::chrono::seconds(59));
    Frame();
    EXPECT_FALSE(effect->IsError());
    clock.Advance(std::chrono::seconds(1));
    // The 59 seconds before plus this one make the full minute. The check then counts as ready and
    // in error together, so a caller waiting for IsReady is not stuck.
    EXPECT_EQ(RushUntil([&] { return effect->IsReady(); }), 2);
    EXPECT_TRUE(effect->IsError());
}

}  // namespace
}  // namespace test
