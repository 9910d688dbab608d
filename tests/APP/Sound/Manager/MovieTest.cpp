/*
 * Writes a three-frame clip into a scratch directory and plays it against a clock that moves only
 * when a test advances it, with the sound manager running alongside. SetUp starts the file service
 * first because the sound manager needs it, and TearDown goes in reverse. Each frame has one plain
 * colour, so a single pixel tells which frame is showing.
 */
#include "APP/Sound/Movie/MoviePlayer.h"
#include "APP/System/File/File.h"
#include "tests/APP/Sound/Manager/RunningSound.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"
#include "tools/Clip/Writer/ClipWriter.h"

using namespace std::chrono_literals;

namespace {

constexpr test::Pixel kFrameColours[] = {test::kRed, test::kGreen, test::kBlue};

class Movies : public test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(Sys::File::Initialize());
        m_sound.emplace();
        m_clip = tools::WriteClip({50, 32, 10, 3}, [](int frame, std::span<tools::ClipPixel> pixels) {
            const test::Pixel colour = kFrameColours[frame];
            std::fill(pixels.begin(), pixels.end(), tools::ClipPixel{colour.r, colour.g, colour.b});
        });
        test::WriteFile("data/Movie/Ending.bik", m_clip);
    }

    void TearDown() override {
        m_sound.reset();
        Sys::File::Finalize();
        GraphicsTest::TearDown();
    }

    static test::Pixel Shown(const MoviePlayer& player) {
        qoSprite sprite = Patch({0, 0, 50, 32}, {1, 1, 1, 1});
        sprite.texture = player.GetTexture();
        return test::Render([&] { qoDrawSprite(&sprite); }).At(25, 16);
    }

    test::ScratchDirectory m_directory;
    std::optional<RunningSound> m_sound;
    common::ManualClock m_clock;
    common::Bytes m_clip;
};

TEST_F(Movies, PlaysAtItsOwnRateWithItsMusicEndsAndPlaysAgain) {
    constexpr int kEndingMusic = 91;
    MoviePlayer player(0x6F000000, 240, m_clock);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(player.Open(MoviePlayer::kEnding));
        EXPECT_FALSE(player.Open(MoviePlayer::kEnding));
        ASSERT_TRUE(player.Start());
        EXPECT_EQ(player.GetWidth(), 50);
        EXPECT_TRUE((*m_sound)->isBGMRequested(kEndingMusic));
        for (const test::Pixel colour : kFrameColours) {
            EXPECT_TRUE(player.IsPlaying());
            // Five steps of 20 ms make the 100 ms that a frame lasts at 10 frames a second. The
            // last Update of each round runs 80, 180 and 280 ms after Start, still inside the
            // frame being checked.
            for (int update = 0; update < 5; ++update) {
                player.Update();
                m_clock.Advance(20ms);
            }
            EXPECT_TRUE(Shown(player).LooksLike(colour, 8)) << Shown(player) << " for " << colour;
        }
        EXPECT_FALSE(player.IsPlaying());
        // The manager must be stepped to drop the request. Without this wait, the second run could
        // mistake the first run's request for its own.
        m_sound->StepUntil([this] { return !(*m_sound)->isBGMRequested(kEndingMusic); });
    }
}

TEST_F(Movies, DamagedFileIsRefusedOrEnds) {
    MoviePlayer player(0x6F000000, 240, m_clock);
    EXPECT_FALSE(player.Open(MoviePlayer::kImage));
    // Cuts the clip to 0, 97, 194 bytes and so on, never the whole. A cut file may be refused, or
    // must end within 1000 ms, against the 300 ms of the full clip.
    for (size_t size = 0; size < m_clip.size(); size += 97) {
        test::WriteFile("data/Movie/Ending.bik", std::span(m_clip).first(size));
        if (player.Open(MoviePlayer::kEnding) && player.Start()) {
            for (int update = 0; update < 10; ++update) {
                player.Update();
                m_clock.Advance(100ms);
            }
            EXPECT_FALSE(player.IsPlaying()) << size;
        }
    }
}

}  // namespace
