#include <gtest/gtest.h>

#include <vector>

#include "rig/Shop/PictureFigures.h"

namespace rig {
namespace {

struct Fill {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

/// A 100 x 100 picture of one colour with a square of another in its top left corner.
std::vector<std::uint8_t> Picture(Fill ground, Fill figure, int figureSide) {
    constexpr int kSide = 100;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Fill& fill = x < figureSide && y < figureSide ? figure : ground;
            rgb.insert(rgb.end(), {fill.r, fill.g, fill.b});
        }
    }
    return rgb;
}

TEST(PictureFigures, TellAFigureFromItsGroundWhateverTheGroundsLight) {
    constexpr Fill kGrey = {128, 128, 128};
    constexpr Fill kBlack = {0, 0, 0};
    constexpr Fill kWhite = {255, 255, 255};
    constexpr Fill kDarkRed = {90, 20, 20};
    struct Case {
        Fill ground;
        Fill figure;
        int side;
        double bright;
        double detail;
    };
    const Case cases[] = {
        {kGrey, kGrey, 0, 1.0, 0.0},        // Grey edge to edge: bright, and nothing on it.
        {kGrey, kDarkRed, 20, 0.96, 0.04},  // A figure on grey.
        {kBlack, kWhite, 10, 0.01, 0.01},   // A light figure on black.
        {kWhite, kWhite, 0, 1.0, 0.0},
        {kGrey, {132, 130, 129}, 50, 1.0, 0.0},  // A shade that the eye does not part from the ground.
    };
    for (const Case& c : cases) {
        const PictureFigures figures = MeasurePicture(Picture(c.ground, c.figure, c.side));
        EXPECT_DOUBLE_EQ(figures.brightShare, c.bright) << c.side;
        EXPECT_DOUBLE_EQ(figures.detailShare, c.detail) << c.side;
    }
    EXPECT_DOUBLE_EQ(MeasurePicture({}).detailShare, 0.0);
}

}  // namespace
}  // namespace rig
