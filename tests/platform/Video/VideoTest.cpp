#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "common/Clock.h"
#include "platform/Video/Video.h"
#include "tools/Clip/Writer/ClipWriter.h"

namespace {

/// A small clip of three frames at 30 a second.
common::Bytes SmallClip() {
    return tools::WriteClip({.width = 16, .height = 8, .framesPerSecond = 30, .frameCount = 3},
                            [](int, std::span<tools::ClipPixel> pixels) {
                                std::ranges::fill(pixels, tools::ClipPixel{9, 90, 200});
                            });
}

/// Through a file named after the test, since the tests run side by side in one directory.
std::unique_ptr<platform::Video> Open(const common::Bytes& clip, common::Clock& clock, std::string& error) {
    const std::string file = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".avi";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
    return platform::BinkOpen(file, clock, error);
}

}  // namespace

TEST(Video, FramesAreDueAtTheirRate) {
    common::ManualClock clock;
    std::string error;
    const auto video = Open(SmallClip(), clock, error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->GetSummary().frameCount, 3);
    video->Rewind();
    EXPECT_TRUE(video->IsDue());
    video->NextFrame();
    EXPECT_FALSE(video->IsDue());
    clock.Advance(std::chrono::milliseconds(34));
    EXPECT_TRUE(video->IsDue());
}

// A frame time of some 136 years: the times of its frames in nanoseconds would not fit the clock.
TEST(Video, ClipWhoseFramesLastForYearsIsRefused) {
    common::Bytes clip = SmallClip();
    tools::SetClipFrameTime(clip, 0xFFFFFFFF, 1);
    common::ManualClock clock;
    std::string error;
    EXPECT_FALSE(Open(clip, clock, error));
    EXPECT_FALSE(error.empty());
}
