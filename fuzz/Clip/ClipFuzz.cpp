// Any bytes as a full-screen clip, opened and played as the movie player plays it: a clip that opens tells a size
// that its pictures fill, and every picture is copied into a buffer of exactly that size. An empty corpus is seeded
// with a small clip from the content tools' writer.
#include <cstdlib>
#include <fstream>

#include "common/Clock.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"
#include "platform/Video/Video.h"
#include "tools/Clip/Writer/ClipWriter.h"

namespace {

constexpr char kClipFile[] = "clip.bik";
constexpr int kLargestSide = 4096;  ///< Pixels; a clip that claims more is refused before it is played.
constexpr int kFramesPlayed = 8;
constexpr std::size_t kBytesPerPixel = 4;

using fuzz::Require;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const tools::ClipFormat format{.width = 16, .height = 8, .frameCount = 3};
    const common::Bytes clip = tools::WriteClip(format, [](int frame, std::span<tools::ClipPixel> pixels) {
        for (std::size_t n = 0; n < pixels.size(); ++n) {
            pixels[n] = {static_cast<std::uint8_t>(n * 16), static_cast<std::uint8_t>(frame * 80), 0};
        }
    });
    // Frames that claim to last for years once made the times of the frames overflow.
    common::Bytes everlasting = clip;
    tools::SetClipFrameTime(everlasting, 0xFFFFFFFF, 1);
    fuzz::WriteSeeds(*argc, *argv, {clip, everlasting});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(kClipFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    common::ManualClock clock;
    std::string error;
    const std::unique_ptr<platform::Video> video = platform::BinkOpen(kClipFile, clock, error);
    if (!video) {
        Require(!error.empty());
        return 0;
    }
    const platform::Video::Summary summary = video->GetSummary();
    Require(summary.width > 0 && summary.height > 0 && summary.width <= kLargestSide && summary.height <= kLargestSide);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(summary.width) * summary.height * kBytesPerPixel);
    video->Rewind();
    for (int frame = 0; frame < kFramesPlayed && frame < summary.frameCount; ++frame) {
        video->DecodeFrame();
        if (!video->ShouldSkip()) {
            video->CopyFrame(pixels);
        }
        video->NextFrame();
    }
    return 0;
}
