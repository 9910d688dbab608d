// The fixture of the tests that run races.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <set>

#include "rig/Driver/Driver.h"
#include "rig/Driver/RaceSetups.h"
#include "tests/Support/TestSupport.h"

namespace rk {

inline constexpr int kFramesPerSecond = 60;
inline constexpr int kCountDownFrames = 4 * kFramesPerSecond + 2;

inline ERaceState State() {
    SSeqState state;
    rkGetState(&state);
    return state.eState;
}

/// The record of a getter that must answer.
template <class Record>
Record Get(bool (*getter)(Record*)) {
    Record record;
    EXPECT_TRUE(getter(&record));
    return record;
}

/// What the library prints during `action`.
inline std::string Printed(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

/// Works in a directory of its own, which holds the story texts.
class RaceTest : public testing::Test {
protected:
    using Controls = std::function<SSeqInput()>;

    RaceTest() {
        std::filesystem::create_directory("data");
        std::filesystem::copy(test::BuildPath("tree/data/Vorna"), "data/Vorna");
    }
    ~RaceTest() override { rkSeqEnd(); }

    /// Ends any race before. Returns what the set-up printed.
    static std::string Start(const SConfig& config) {
        return Printed([&] {
            rkSeqEnd();
            rkSeqInit(&config);
        });
    }

    static Controls Driving(const rig::DrivingStyle& style = {}) {
        return [driver = rig::Driver(style)]() mutable { return driver.Drive(); };
    }

    static Controls Holding(const SSeqInput& input) {
        return [input] { return input; };
    }

    static void RunFor(int frames, const Controls& controls) {
        for (int frame = 0; frame < frames; ++frame) {
            const SSeqInput input = controls();
            rkSeqExecNoInput(&input);
        }
    }

    /// Until the race is over or suspended, which its time limit sees to.
    static ERaceState Finish(
        const Controls& controls, const std::function<void()>& afterFrame = [] {}) {
        constexpr int kLongestRace = 1100 * kFramesPerSecond;
        for (int frame = 0; frame < kLongestRace && !IsRaceOver(State()) && State() != ERaceState::Suspend; ++frame) {
            RunFor(1, controls);
            afterFrame();
        }
        return State();
    }

private:
    test::ScratchDirectory m_directory;
};

}  // namespace rk
