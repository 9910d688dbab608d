/*
 * Works the sound test screen with key presses and single frames, on the fixture of a drive
 * cabinet. One test takes the game volume to both of its ends and then times the silent test with
 * a clock it moves itself. The other records the step of the speaker test after each frame until
 * the step is back at 0.
 */
#include "APP/Mode/TestMode/Devices/SoundTest.h"
#include "tests/APP/Mode/TestMode/Devices/DeviceScreenFixture.h"

namespace test {
namespace {

using Mode::TestModeSoundTest;

constexpr int kTextGameVolume = 149;

/// Its monotonic clock moves by hand; its wall clock goes back.
class HandClock final : public common::Clock {
public:
    TimePoint Now() const override { return m_start + elapsed; }
    // After 3 seconds of elapsed time this clock has gone back 300, so a screen that timed its
    // silence by the wall clock would not see it end.
    UtcTime Utc() const override { return System().Utc() - elapsed * 100; }
    void SleepFor(Duration duration) override { elapsed += duration; }

    Duration elapsed{};

private:
    TimePoint m_start = System().Now();
};

using SoundScreen = DeviceScreenTest<Role::Drive>;

TEST_F(SoundScreen, VolumesStopAtTheirEndsAndSilenceEndsAfterThreeSecondsOnTheMonotonicClock) {
    HandClock clock;
    TestModeSoundTest test(clock);
    for (const auto& [start, key, end] :
         {std::tuple{15, Sys::Device::kSwitchUp, 15}, std::tuple{0, Sys::Device::kSwitchDown, 0},
          std::tuple{14, Sys::Device::kSwitchUp, 15}}) {
        settings.mGameVol = static_cast<uint8_t>(start);
        test.OnEnter(settings);
        Choose(test, kTextGameVolume);
        Press(test, key);
        EXPECT_EQ(settings.mGameVol, end) << start;
        Press(test, Sys::Device::kSwitchEnter);
    }

    Press(test, Sys::Device::kSwitchService);
    ASSERT_EQ(test.GetStep(), 1) << "test 0, the silence, runs";
    // At 2990 ms the silence still runs; the 10 ms below make exactly 3000, which is already
    // enough to end it.
    clock.SleepFor(std::chrono::milliseconds(2990));
    Step(test);
    EXPECT_EQ(test.GetStep(), 1);
    clock.SleepFor(std::chrono::milliseconds(10));
    Step(test);
    EXPECT_EQ(test.GetStep(), 0);
}

TEST_F(SoundScreen, ASpeakerTestWhoseTonesFindNoVoiceStillGoesThroughEverySpeakerAndEnds) {
    constexpr int kTextTestNumber = 152;
    TestModeSoundTest test;
    test.OnEnter(settings);
    Choose(test, kTextTestNumber);
    Press(test, Sys::Device::kSwitchUp);
    Press(test, Sys::Device::kSwitchEnter);
    ASSERT_EQ(test.GetTest(), 1) << "the four speakers of the drive";
    Press(test, Sys::Device::kSwitchService);
    std::vector<int> steps = {test.GetStep()};
    // By now the step is already 2. The limit of 20 frames ends the loop even if the step never
    // comes back to 0.
    for (int frame = 0; frame < 20 && steps.back() != 0; ++frame) {
        Step(test);
        steps.push_back(test.GetStep());
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 0})) << "a tone, then its end, by speaker";
}

}  // namespace
}  // namespace test
