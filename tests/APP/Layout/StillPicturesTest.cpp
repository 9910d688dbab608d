#include <gmock/gmock.h>

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {
namespace {

using namespace tools::movie;

constexpr ostrel::Color kGrey = {40, 40, 40, 255};
constexpr int kFadingFrame = 10;
constexpr int kMovingFrame = 20;

/// A backdrop named still: a grey box over the screen with a picture of red, green and blue quarters on it, which is
/// at half its opacity from kFadingFrame, moves down by two pixels at kMovingFrame, whole again, and then stands.
class StillPicturesTest : public LayoutFixture {
protected:
    StillPicturesTest() {
        MovieWriter writer("STILL");
        const tools::Image quarters(64, 64, [](int x, int y) {
            return y >= 32 ? tools::Color{0, 0, 255} : x < 32 ? tools::Color{255, 0, 0} : tools::Color{0, 255, 0};
        });
        const Character picture = writer.Picture(writer.AddImage("quarters.tga", quarters), {0, 0, 128, 128});
        Timeline backdrop;
        backdrop.Add({writer.Box({0, 0, 2000, 2000}, kGrey)}).Add({picture, At(10, 10)});

        Timeline root;
        root.Add({.character = writer.Sprite(backdrop), .name = "_still_backdrop"});
        for (int frame = 0; frame < kFadingFrame; ++frame) {
            root.NextFrame();
        }
        Pose faded;
        faded.tint.multipliers.alpha = ostrel::ColorTransform::kOne / 2;
        root.Move(0, faded);
        for (int frame = kFadingFrame; frame < kMovingFrame; ++frame) {
            root.NextFrame();
        }
        root.Move(0, At(0, 2)).Run({"stop();"});
        SaveMovie(writer, root, "TEST/STILL");

        movie.Create();
        EXPECT_TRUE(WaitUntil([this] { return !movie.IsLoading(); }));
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(true);
        LayoutLayerMgr::GetInstance().Regist([this] { movie.Draw(); }, LayoutLayerMgr::kUser2);
    }

    Picture Frame() {
        return DrawFrame([this] { movie.Update(); });
    }

    FlashCommonInOut movie{"TEST/STILL"};
};

TEST_F(StillPicturesTest, ABackdropShowsItsKeptPictureTexelForPixelUntilItMoves) {
    const Picture drawn = Frame();
    Frame();
    const Picture kept = Frame();
    EXPECT_TRUE(kept.At(40, 40).LooksLike(kRed));
    EXPECT_TRUE(kept.At(110, 40).LooksLike(kGreen));
    EXPECT_TRUE(kept.At(40, 110).LooksLike(kBlue));
    EXPECT_TRUE(kept.At(300, 300).LooksLike({kGrey.red, kGrey.green, kGrey.blue}));
    EXPECT_EQ(kept.pixels, drawn.pixels);

    // Its author promised that it would not change: the kept picture shows what was drawn.
    EXPECT_TRUE(movie.SetImage("quarters.tga", 0x12345678));
    EXPECT_TRUE(Frame().At(40, 40).LooksLike(kRed));

    Picture moved;
    for (int frame = 0; frame <= kMovingFrame; ++frame) {
        moved = Frame();
    }
    EXPECT_TRUE(moved.At(40, 42).LooksLike(kWhite)) << "drawn anew where it moved to";
}

TEST_F(StillPicturesTest, ABackdropThatFadesAsAWholeShowsItsKeptPictureAtTheFadesOpacity) {
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(movie.SetImage("quarters.tga", 0x12345678));
    Picture faded;
    for (int frame = 3; frame <= kFadingFrame; ++frame) {
        faded = Frame();
    }
    // Half of the kept red over the black of the screen; the quarters drawn anew would be white.
    EXPECT_TRUE(faded.At(40, 40).LooksLike({128, 0, 0}, 3));
    EXPECT_TRUE(faded.At(300, 300).LooksLike({20, 20, 20}, 3));
}

/// A backdrop whose last piece is a veil of a quarter's opacity: faded at half, its kept picture shows half of what the
/// backdrop shows, not a share of the veil's alpha.
TEST_F(LayoutFixture, AKeptBackdropUnderAVeilFadesAsAWhole) {
    MovieWriter writer("VEIL");
    Timeline backdrop;
    backdrop.Add({writer.Box({0, 0, 2000, 2000}, kGrey)}).Add({writer.Box({0, 0, 2000, 2000}, {255, 255, 255, 64})});
    Timeline root;
    root.Add({.character = writer.Sprite(backdrop), .name = "_still_veil"});
    root.NextFrame().NextFrame().NextFrame();
    Pose faded;
    faded.tint.multipliers.alpha = ostrel::ColorTransform::kOne / 2;
    root.Move(0, faded).Run({"stop();"});
    SaveMovie(writer, root, "TEST/VEIL");
    FlashCommonInOut movie{"TEST/VEIL"};
    movie.Create();
    ASSERT_TRUE(WaitUntil([&] { return !movie.IsLoading(); }));
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(true);
    LayoutLayerMgr::GetInstance().Regist([&] { movie.Draw(); }, LayoutLayerMgr::kUser2);

    // 40 + (255 - 40) x 64 / 255 is 94, and half of it over the black of the screen 47.
    const Picture whole = DrawFrame([&] { movie.Update(); });
    EXPECT_TRUE(whole.At(100, 100).LooksLike({94, 94, 94}, 2));
    Picture half;
    for (int frame = 1; frame <= 6; ++frame) {
        half = DrawFrame([&] { movie.Update(); });
    }
    EXPECT_TRUE(half.At(100, 100).LooksLike({47, 47, 47}, 3));
}

}  // namespace
}  // namespace test
