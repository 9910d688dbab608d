#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Texture/FineCopy.h"
#include "tests/engine/Graphics/Resources/Quads.h"

namespace test {
namespace {

constexpr std::uint32_t kProgram = 0x60000000;
constexpr std::uint32_t kPicture = 0x20000000;
constexpr std::uint32_t kClampWord = 0x200222;   // Linear, clamped to the border, without mip-maps.
constexpr std::uint32_t kBorderWord = 0x200666;  // The same read within 0 to 1, which no copy serves.
constexpr int kWindowWidth = 128;
constexpr int kWindowHeight = 64;
/// Coordinates from 0 to 1 both ways, both ends included, two to each texel of a copy 8 times as fine.
constexpr int kPoints = 513;
constexpr float kAmplified = 16.0f;

/// The pool of light that a head light throws, as the effects paint it: brightest at the middle, black at the edges.
std::vector<Pixel> Beam(int side, Pixel colour) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double u = (x + 0.5) / side * 2.0 - 1.0;
            const double v = (y + 0.5) / side * 2.0 - 1.0;
            const double fall = std::max(0.0, 1.0 - std::sqrt(u * u + v * v));
            const double light = 0.4 * fall * fall;
            const auto scale = [&](int channel) { return static_cast<std::uint8_t>(channel * light + 0.5); };
            pixels.push_back({scale(colour.r), scale(colour.g), scale(colour.b), scale(255)});
        }
    }
    return pixels;
}

/// Draws, at every point of a grid over the picture, how far the read through the clamp's word lies from the same
/// read that no copy serves, amplified, around the middle grey; the alpha's in every channel of a second pass.
class FineCopyTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        UsePixelCamera();
        LoadModel(1, {{.meshes = {Quad({0, 0, kWindowWidth, kWindowHeight}, {.shader = kProgram})}}});
        LoadModel(2, {{.meshes = {Quad({0, 0, kWindowWidth, kWindowHeight}, {.shader = kProgram + 1})}}});
        const std::string declarations = R"(
            layout(binding = 3) uniform sampler2D picture;
            layout(binding = 4) uniform sampler2D reference;
            uniform vec4 tile;
            vec4 Difference() {
                vec2 at = (tile.xy + gl_FragCoord.xy - 0.5) / tile.zw;
                return (textureLod(picture, at, 0.0) - textureLod(reference, at, 0.0)) * )" +
                                         std::to_string(kAmplified) + R"( + 0.5;
            })";
        LoadProgram(kProgram, ProgramShowing("vec4(Difference().rgb, 1.0)", declarations));
        LoadProgram(kProgram + 1, ProgramShowing("vec4(Difference().aaa, 1.0)", declarations));
    }

    void TearDown() override {
        QO::Texture::FineCopy::SetEnabled(true);
        GraphicsTest::TearDown();
    }

    /// The largest distance found, in 255ths.
    static double LargestDifference() {
        double largest = 0.0;
        for (int model = 1; model <= 2; ++model) {
            const std::uint32_t program = kProgram + model - 1;
            for (int top = 0; top < kPoints; top += kWindowHeight) {
                for (int left = 0; left < kPoints; left += kWindowWidth) {
                    qoShaderParamSet4(qoShaderGetParam(program, "picture"), kPicture, kClampWord);
                    qoShaderParamSet4(qoShaderGetParam(program, "reference"), kPicture, kBorderWord);
                    const float tile[] = {static_cast<float>(left), static_cast<float>(top), kPoints - 1.0f,
                                          kPoints - 1.0f};
                    qoShaderParamSet(qoShaderGetParam(program, "tile"), tile);
                    const Picture picture = Render([model] { qoModelDraw(model); });
                    for (int y = 0; y < kWindowHeight && top + y < kPoints; ++y) {
                        for (int x = 0; x < kWindowWidth && left + x < kPoints; ++x) {
                            // Rows are read from the top, the grid counts from the bottom.
                            const Pixel pixel = picture.At(x, kWindowHeight - 1 - y);
                            for (const int channel : {pixel.r, pixel.g, pixel.b}) {
                                largest = std::max(largest, std::abs(channel - 127.5) / kAmplified);
                            }
                        }
                    }
                }
            }
        }
        return largest;
    }
};

TEST_F(FineCopyTest, APictureReadThroughItsCopyIsItsLinearReadWithinTwoStepsEverywhereUpToItsBorder) {
    struct Case {
        const char* name;
        int side;
        std::vector<Pixel> pixels;
    };
    const Case cases[] = {
        {"the head lights' beam", 32, Beam(32, {255, 200, 120})},
        // Its edges fade into the black border over the last half texel, where a copy without the border would not.
        {"a dim picture of one colour", 16, std::vector<Pixel>(16 * 16, {12, 9, 6, 12})},
    };
    for (const Case& picture : cases) {
        SCOPED_TRACE(picture.name);
        LoadTexture(kPicture, picture.side, picture.side, picture.pixels);
        const double largest = LargestDifference();
        // A step of the output's rounding, seen through the amplification, is a sixteenth.
        EXPECT_LE(largest, 2.0 + 1.0 / kAmplified);
        EXPECT_GT(largest, 0.25) << "the copy is read, and differs from the picture by its rounding";

        QO::Texture::FineCopy::SetEnabled(false);
        EXPECT_LE(LargestDifference(), 1.0 / kAmplified) << "switched off, the picture is read as it is";
        QO::Texture::FineCopy::SetEnabled(true);
        qoTextureReleaseBank(0);
    }
}

// Beyond 0 and 1 the clamp reads what it reads at the edge, where half or a quarter of the read is the border's.
TEST_F(FineCopyTest, BeyondItsEdgesAPictureReadThroughItsCopyIsItsClampedReadWithinTwoSteps) {
    constexpr double kBeyondAmplified = 8.0;
    LoadTexture(kPicture, 16, 16, std::vector<Pixel>(16 * 16, {12, 9, 6, 12}));
    LoadProgram(kProgram + 3,
                ProgramShowing("textureLod(picture, At() * 2.0 - 0.5, 0.0) * " + std::to_string(kBeyondAmplified),
                               R"(
                    layout(binding = 3) uniform sampler2D picture;
                    uniform vec4 tile;
                    vec2 At() { return (tile.xy + gl_FragCoord.xy - 0.5) / tile.zw; })"));
    LoadModel(4, {{.meshes = {Quad({0, 0, kWindowWidth, kWindowHeight}, {.shader = kProgram + 3})}}});
    // From -0.5 to 1.5 both ways.
    const auto read = [] {
        std::vector<Pixel> pixels;
        for (int top = 0; top < kPoints; top += kWindowHeight) {
            for (int left = 0; left < kPoints; left += kWindowWidth) {
                qoShaderParamSet4(qoShaderGetParam(kProgram + 3, "picture"), kPicture, kClampWord);
                const float tile[] = {static_cast<float>(left), static_cast<float>(top), kPoints - 1.0f,
                                      kPoints - 1.0f};
                qoShaderParamSet(qoShaderGetParam(kProgram + 3, "tile"), tile);
                const Picture picture = Render([] { qoModelDraw(4); });
                for (int y = 0; y < kWindowHeight && top + y < kPoints; ++y) {
                    for (int x = 0; x < kWindowWidth && left + x < kPoints; ++x) {
                        pixels.push_back(picture.At(x, kWindowHeight - 1 - y));
                    }
                }
            }
        }
        return pixels;
    };
    const std::vector<Pixel> copied = read();
    QO::Texture::FineCopy::SetEnabled(false);
    const std::vector<Pixel> asked = read();
    ASSERT_EQ(copied.size(), asked.size());
    double largest = 0.0;
    for (std::size_t at = 0; at < asked.size(); ++at) {
        ASSERT_GT(asked[at].a, 0) << "at " << at << ": the clamp blends the border in, and never reads it alone";
        for (const auto channel : {&Pixel::r, &Pixel::g, &Pixel::b, &Pixel::a}) {
            largest = std::max(largest, std::abs(copied[at].*channel - asked[at].*channel) / kBeyondAmplified);
        }
    }
    EXPECT_LE(largest, 2.0 + 1.0 / kBeyondAmplified);
    EXPECT_GT(largest, 0.0) << "the copy is read";
}

TEST_F(FineCopyTest, APictureTooSharpForACopyIsReadAsItIs) {
    std::vector<Pixel> squares;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            squares.push_back((x + y) % 2 == 0 ? kWhite : kBlack);
        }
    }
    LoadTexture(kPicture, 8, 8, squares);
    EXPECT_LE(LargestDifference(), 1.0 / kAmplified);
}

TEST(FineCopy, TakesTheFewestTexelsThatHoldTheReadAndNoMoreThanItsLargestSide) {
    const auto bytes = [](const std::vector<Pixel>& pixels) {
        std::vector<std::uint8_t> rgba;
        for (const Pixel pixel : pixels) {
            rgba.insert(rgba.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
        return rgba;
    };
    const std::vector<Pixel> beam = Beam(32, kWhite);
    EXPECT_EQ(QO::Texture::FineCopy::Make(bytes(beam), 32, 32).scale, 8);
    EXPECT_EQ(QO::Texture::FineCopy::Make(bytes(Beam(64, kWhite)), 64, 64).scale, 4) << "half as steep";
    // The same beam in a corner of a picture twice as large would need a copy of 512 x 512.
    std::vector<Pixel> cornered(64 * 64, Pixel{0, 0, 0, 0});
    for (int y = 0; y < 32; ++y) {
        std::copy_n(beam.begin() + y * 32, 32, cornered.begin() + y * 64);
    }
    EXPECT_TRUE(QO::Texture::FineCopy::Make(bytes(cornered), 64, 64).rgba.empty());
}

TEST(FineCopy, APictureOfTheBordersColourIsCopiedTexelForTexel) {
    const QO::Texture::FineCopy::Copy copy =
        QO::Texture::FineCopy::Make(std::vector<std::uint8_t>(64 * 64 * 4), 64, 64);
    EXPECT_EQ(copy.scale, 1);
    EXPECT_EQ(copy.rgba.size(), 64u * 64u * 4u);
}

TEST_F(FineCopyTest, TheCopyFollowsThePictureWhenItsPixelsAreReplacedAndGoesWithIt) {
    // Dim enough for a copy, whose edges fade into the border.
    constexpr Pixel kDim = {12, 9, 6, 12};
    constexpr Pixel kOther = {4, 12, 14, 8};
    LoadTexture(kPicture, 16, 16, std::vector<Pixel>(16 * 16, kDim));
    LoadProgram(kProgram + 2, ProgramShowing("textureLod(picture, vec2(0.5), 0.0)",
                                             "layout(binding = 3) uniform sampler2D picture;"));
    LoadModel(3, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram + 2})}}});
    const auto drawn = [] {
        qoShaderParamSet4(qoShaderGetParam(kProgram + 2, "picture"), kPicture, kClampWord);
        return Render([] { qoModelDraw(3); }).At(4, 4);
    };
    const auto countNames = [] {
        int count = 0;
        for (GLuint name = 1; name < 4096; ++name) {  // Each thread's context keeps its own largest name.
            count += glIsTexture(name) ? 1 : 0;
        }
        return count;
    };
    const int names = countNames();
    EXPECT_TRUE(drawn().LooksLike(kDim, 1)) << drawn();
    const std::vector<Pixel> bright(16 * 16, kOther);
    ASSERT_EQ(qoTextureUpdateFromMemoryPointer(bright.data(), kPicture), 1);
    EXPECT_TRUE(drawn().LooksLike(kOther, 1)) << drawn();

    EXPECT_EQ(countNames(), names + 1) << "one copy, made again for the new pixels";
    EXPECT_EQ(qoTextureDeleteAll(), static_cast<std::uint32_t>(GL_NO_ERROR));
    EXPECT_EQ(countNames(), 0);
}

// The copy is made from the picture on the unit that it is read on, which may hold the picture already while another
// unit is the active one.
TEST_F(FineCopyTest, ACopyIsMadeFromThePictureThatItsUnitHeldAlready) {
    constexpr std::uint32_t kOther = kPicture + 1;
    constexpr Pixel kDim = {12, 9, 6, 12};
    LoadTexture(kPicture, 16, 16, std::vector<Pixel>(16 * 16, kDim));
    LoadTexture(kOther, 16, 16, std::vector<Pixel>(16 * 16, {4, 12, 14, 8}));
    LoadProgram(kProgram + 2, ProgramShowing("textureLod(picture, vec2(0.5), 0.0)",
                                             "layout(binding = 3) uniform sampler2D picture;"));
    LoadModel(3, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram + 2}, -5.0f)}}});
    // Read as it is on unit 3, then the other picture on unit 4; then through its copy on unit 3.
    const auto draw = [] {
        qoShaderParamSet4(qoShaderGetParam(kProgram, "picture"), kPicture, kBorderWord);
        qoShaderParamSet4(qoShaderGetParam(kProgram, "reference"), kOther, kBorderWord);
        qoModelDraw(1);
        qoShaderParamSet4(qoShaderGetParam(kProgram + 2, "picture"), kPicture, kClampWord);
        qoModelDraw(3);
    };
    const Pixel drawn = Render(draw).At(4, 4);
    EXPECT_TRUE(drawn.LooksLike(kDim, 1)) << drawn;
}

TEST_F(FineCopyTest, ATargetIsReadAsItWasDrawnEvenAfterItsPixelsWereReplaced) {
    constexpr std::uint32_t kTarget = 0x70000001;
    // Dim enough for a copy, were it a picture.
    const std::vector<Pixel> dim(16 * 16, {12, 9, 6, 12});
    ASSERT_TRUE(qoRenderTextureCreate(kTarget, 16, 16, qoTargetRgba8, 0));
    ASSERT_EQ(qoTextureUpdateFromMemoryPointer(dim.data(), kTarget), 1);
    LoadProgram(kProgram + 2, ProgramShowing("textureLod(picture, vec2(0.5), 0.0)",
                                             "layout(binding = 3) uniform sampler2D picture;"));
    LoadModel(3, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram + 2})}}});
    const auto drawn = [] {
        qoShaderParamSet4(qoShaderGetParam(kProgram + 2, "picture"), kTarget, kClampWord);
        return Render([] { qoModelDraw(3); }).At(4, 4);
    };
    const Pixel replaced = drawn();
    ASSERT_GT(replaced.a, 0) << "the replaced pixels are read";

    ASSERT_TRUE(qoRenderTextureBegin(kTarget));
    qoDrawBegin();
    qoDrawSetClearColor(0.0f, 16 / 255.0f, 0.0f, 16 / 255.0f);
    qoDrawClear(qoClearAll);
    qoDrawEnd();
    qoRenderTextureEnd();
    ASSERT_TRUE(FinishFrame());
    const Pixel cleared = drawn();
    EXPECT_TRUE(cleared.LooksLike({0, 16, 0, 16}, 1)) << cleared << ", where the replaced pixels read " << replaced;
}

}  // namespace
}  // namespace test
