#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/SoundDriver/Recording/SoundRecording.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::SoundFrame;

constexpr int kRate = 48000;
constexpr std::uintmax_t kHeaderSize = 44;
constexpr int kPeriodFrames = 256;

/// A period in which the front left channel holds `level` (of 32767).
std::vector<SoundFrame> Period(int level) {
    SoundFrame frame{};
    frame[kqsAdrvFrontLeft] = level << 16;
    return std::vector<SoundFrame>(kPeriodFrames, frame);
}

/// The data size that the file's header states, and the front left samples after it.
struct Read {
    uint32_t dataSize = 0;
    std::vector<int16_t> frontLeft;
};

Read ReadBack(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[kHeaderSize];
    in.read(header, sizeof header);
    Read read;
    std::memcpy(&read.dataSize, header + 40, sizeof read.dataSize);
    std::array<int16_t, kqsAdrvChannelCount> frame;
    while (in.read(reinterpret_cast<char*>(frame.data()), sizeof frame)) {
        read.frontLeft.push_back(frame[0]);
    }
    return read;
}

/// Lets files grow only to `bytes`; a write beyond fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = bytes, .rlim_max = m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }

private:
    rlimit m_saved{};
    void (*m_previous)(int) = nullptr;
};

TEST(SoundRecording, AWriteThatFailsLosesItsFramesOnlyAndTheRecordingGoesOn) {
    const test::ScratchDirectory scratch;
    const fs::path path = scratch.Path() / "recording.wav";
    platform::SoundRecording recording(path.string(), kRate);
    recording.Write(Period(1000));
    recording.Write(Period(2000));
    ASSERT_EQ(recording.GetDataSize(), 2u * kPeriodFrames * 12);
    {
        // Room for a part of the next period only, as on a disk that is full for a moment.
        const FileSizeLimit limit(fs::file_size(path) + 100);
        recording.Write(Period(3000));
        recording.Write(Period(3000));
    }
    EXPECT_EQ(recording.GetDataSize(), 2u * kPeriodFrames * 12);
    EXPECT_EQ(fs::file_size(path), kHeaderSize + recording.GetDataSize()) << "no part of a frame is left behind";

    recording.Write(Period(4000));
    const Read read = ReadBack(path);
    EXPECT_EQ(read.dataSize, 3u * kPeriodFrames * 12);
    ASSERT_EQ(read.frontLeft.size(), 3u * kPeriodFrames);
    EXPECT_EQ(read.frontLeft.front(), 1000);
    EXPECT_EQ(read.frontLeft[kPeriodFrames], 2000);
    EXPECT_EQ(read.frontLeft.back(), 4000) << "the frames after the failure are recorded";
}

}  // namespace
