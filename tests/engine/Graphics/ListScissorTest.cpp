// A list's own scissor cuts the draws that follow in that list, and only those, without a new bracket.
#include "engine/Draw/Draw.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

constexpr qoColor kOpaqueRed = {1, 0, 0, 1};
constexpr qoColor kOpaqueGreen = {0, 1, 0, 1};
constexpr qoColor kOpaqueBlue = {0, 0, 1, 1};
constexpr Area kWhole = {0, 0, 128, 64};

class ListScissorTest : public GraphicsTest {
protected:
    /// Screen draws count rows from the top, the scissor from the bottom, as the screen keeps them.
    static Area FromTop(Area cut) { return {cut.x, 64 - cut.y - cut.height, cut.width, cut.height}; }

    static void Draw(qoSprite sprite, std::uint32_t flags = 0) {
        sprite.flags |= flags;
        qoDrawSprite(&sprite);
    }
};

TEST_F(ListScissorTest, CutsOnlyTheDrawsOfItsListUntilItEnds) {
    constexpr Area kCut = {16, 8, 32, 16};
    constexpr Area kStrip = {100, 0, 8, 64};
    const Picture picture = Render([&] {
        qoDrawSetListScissor(qoDrawList::Early, kCut.x, kCut.y, kCut.width, kCut.height);
        Draw(Patch(kWhole, kOpaqueRed, 30.0f));
        // Blended, so on the sorted list: whole, though it is drawn inside the cut and spliced in after it has ended.
        Draw(Patch({0, 0, 8, 64}, kOpaqueBlue, 20.0f), qoBlendAlpha);
        qoDrawEndListScissor(qoDrawList::Early);
        Draw(Patch(kStrip, kOpaqueGreen, 20.0f));
    });
    EXPECT_EQ(picture.Count(kRed), kCut.width * kCut.height);
    EXPECT_EQ(picture.Bounds(kRed), FromTop(kCut));
    EXPECT_EQ(picture.Count(kGreen), kStrip.width * kStrip.height);
    EXPECT_EQ(picture.Count(kBlue), 8 * 64);
    EXPECT_EQ(picture.At(80, 10), kBlack);
}

TEST_F(ListScissorTest, StaysInsideTheBracketsScissorAndNeedsAnOpenBracket) {
    // Outside a bracket it does nothing; inside, it takes only as much as the bracket's own scissor holds.
    qoDrawSetListScissor(qoDrawList::Early, 0, 0, 8, 8);
    qoDrawEndListScissor(qoDrawList::Early);
    qoDrawSetScissor(0, 0, 64, 64);
    const Picture picture = Render([] {
        qoDrawSetListScissor(qoDrawList::Early, 32, 0, 64, 64);
        Draw(Patch(kWhole, kOpaqueRed));
        qoDrawEndListScissor(qoDrawList::Early);
    });
    qoDrawSetScissor(0, 0, 128, 64);
    EXPECT_EQ(picture.Bounds(kRed), FromTop({32, 0, 32, 64}));
}

}  // namespace
}  // namespace test
