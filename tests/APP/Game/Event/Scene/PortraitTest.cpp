// The speakers' portraits: a person's face and shoulders in the look's colours, the hair as its style wants it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "tools/EventScene/Portrait.h"

namespace {

constexpr int kSize = 128;

const tools::PortraitLook kLook = {
    .skin = {220, 160, 120},
    .hair = {40, 30, 20},
    .eyes = {40, 110, 160},
    .coat = {30, 90, 160},
    .backdrop = {30, 40, 70},
};

/// The pixel under a point of the picture's layout, where the square runs from -1 to 1 and y points down.
tools::Color At(const tools::Image& image, float x, float y) {
    return image.Get(static_cast<int>((x + 1.0f) * 0.5f * kSize), static_cast<int>((y + 1.0f) * 0.5f * kSize));
}

/// Within a shading's reach of the colour's hue: every channel in proportion to the others.
bool IsShadeOf(tools::Color seen, tools::Color colour) {
    const float k = static_cast<float>(seen.r + seen.g + seen.b) / static_cast<float>(colour.r + colour.g + colour.b);
    return std::abs(seen.r - colour.r * k) < 20 && std::abs(seen.g - colour.g * k) < 20 &&
           std::abs(seen.b - colour.b * k) < 20 && k > 0.5f && k < 1.3f;
}

TEST(Portrait, PaintsAFaceWithEyesHairAndShouldersInTheLooksColours) {
    const tools::Image portrait = tools::PaintPortrait(kLook, kSize);
    ASSERT_EQ(portrait.Width(), kSize);
    ASSERT_EQ(portrait.Height(), kSize);

    struct Case {
        const char* what;
        float x;
        float y;
        tools::Color colour;
    };
    const Case cases[] = {
        {"cheek", -0.25f, 0.04f, kLook.skin},
        {"forehead", 0.0f, -0.2f, kLook.skin},
        {"crown", 0.0f, -0.45f, kLook.hair},
        {"shoulder", -0.7f, 0.9f, kLook.coat},
        {"beside the head", -0.75f, -0.6f, kLook.backdrop},
    };
    for (const Case& c : cases) {
        const tools::Color seen = At(portrait, c.x, c.y);
        EXPECT_TRUE(IsShadeOf(seen, c.colour))
            << c.what << ": " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    }
    // Eyes with a dark pupil in an iris of their colour (blue here, where the skin is red), and a dark line of the
    // mouth.
    for (const float side : {-1.0f, 1.0f}) {
        const tools::Color pupil = At(portrait, side * 0.145f, -0.04f);
        EXPECT_LT(pupil.r + pupil.g + pupil.b, 100) << side;
        const tools::Color iris = At(portrait, side * (0.145f - 0.024f), -0.04f);
        EXPECT_GT(iris.b, iris.r + 40) << side;
    }
    const tools::Color mouth = At(portrait, 0.0f, 0.273f);
    EXPECT_LT(mouth.r + mouth.g + mouth.b, At(portrait, 0.0f, 0.35f).r);
}

TEST(Portrait, LongHairFallsOverTheEarsWhereShortHairLeavesThemBare) {
    tools::PortraitLook look = kLook;
    const tools::Image cropped = tools::PaintPortrait(look, kSize);
    look.style = tools::HairStyle::kLong;
    const tools::Image long_ = tools::PaintPortrait(look, kSize);
    for (const float side : {-1.0f, 1.0f}) {
        EXPECT_TRUE(IsShadeOf(At(cropped, side * 0.37f, 0.02f), kLook.skin)) << side;
        EXPECT_TRUE(IsShadeOf(At(long_, side * 0.4f, 0.3f), kLook.hair)) << side;
    }
}

TEST(Portrait, HairStylesAreNamedShortSweptAndLong) {
    EXPECT_EQ(tools::ParseHairStyle("short"), tools::HairStyle::kShort);
    EXPECT_EQ(tools::ParseHairStyle("swept"), tools::HairStyle::kSwept);
    EXPECT_EQ(tools::ParseHairStyle("long"), tools::HairStyle::kLong);
    EXPECT_THROW(tools::ParseHairStyle("bald"), std::invalid_argument);
}

}  // namespace
