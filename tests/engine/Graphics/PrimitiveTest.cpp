// At a distance of 32 from the fixture's camera a unit is one pixel, and the origin lies at the pixel (64, 32).
#include <cstring>
#include <span>
#include <thread>
#include <utility>

#include "tests/engine/Graphics/Fixture/GraphicsTest.h"
#include "tests/engine/Graphics/Fixture/GuardedBytes.h"

namespace test {
namespace {

constexpr qoColor kOpaqueRed = {1, 0, 0, 1};
constexpr qoColor kOpaqueGreen = {0, 1, 0, 1};
constexpr qoColor kOpaqueBlue = {0, 0, 1, 1};
constexpr std::uint32_t kQuarters = 0x70000001;  ///< Red, green above blue, white.
constexpr std::uint32_t kProgram = 0x60000001;

// The inputs at locations 0, 3 and 8 are the position, colour and texture coordinates of a
// qoVertexColorUv vertex. The gain starts at one, so a test that does not set it sees the texture
// times the vertex colour and nothing else.
constexpr std::string_view kPolygonProgram = R"(
    #vertex
    uniform mat4 transform : MATRIX_WORLDVIEWPROJECTION;
    layout(location = 0) in vec3 position;
    layout(location = 3) in vec4 vertexColor;
    layout(location = 8) in vec2 vertexUv;
    out vec4 tint;
    out vec2 uv;
    void main() { gl_Position = vec4(position, 1.0) * transform; tint = vertexColor; uv = vertexUv; }
    #fragment
    layout(binding = 0) uniform sampler2D picture;
    uniform vec4 gain = vec4(1.0);
    in vec4 tint;
    in vec2 uv;
    layout(location = 0) out vec4 pixel;
    void main() { pixel = texture(picture, uv) * tint * gain; }
)";

using Quad = std::array<qoSpriteVertex, 4>;

/// A counter-clockwise strip that fills this area of the picture, whatever its distance.
Quad WorldQuad(Area area, qoColor color, float distance = 32) {
    // Scaling the whole position by distance / 32 moves a corner along its line of sight, so its
    // pixel stays and its depth changes. Pixel (60, 8) is (-4, 24, -32) at a distance of 32 and
    // (-8, 48, -64) at 64, which both project to the same place.
    const auto corner = [&](int x, int y, float u, float v) {
        return qoSpriteVertex{qoVector3{x - 64.0f, 32.0f - y, -32} * (distance / 32), 0, color, u, v};
    };
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    // Top left, bottom left, top right, bottom right: as a strip, the first triangle runs
    // counter-clockwise and so faces the camera. Tests that reorder these corners or index them
    // rely on this order.
    return {corner(area.x, area.y, 0, 0), corner(area.x, bottom, 0, 1), corner(right, area.y, 1, 0),
            corner(right, bottom, 1, 1)};
}

class PrimitiveTest : public GraphicsTest {
protected:
    // The base fixture is set up first; after that each test here can name kQuarters and kProgram
    // without loading them.
    void SetUp() override {
        GraphicsTest::SetUp();
        LoadTexture(kQuarters, 2, 2, {kRed, kGreen, kBlue, kWhite});
        LoadProgram(kProgram, kPolygonProgram);
    }

    // The sprite is taken by value, so the added flags do not reach the caller's sprite and a test
    // can draw the same one again with others.
    static void Draw(qoSprite sprite, std::uint32_t flags = 0) {
        sprite.flags |= flags;
        qoDrawSprite(&sprite);
    }

    // Everything not named keeps its default. With no flags the polygon is opaque, tests depth and
    // hides its back, and a test adds just the bits that it is about.
    static qoPolygon Polygon(std::uint32_t flags = 0) {
        return {.vertexType = qoVertexColorUv, .flags = flags, .program = kProgram, .texture = kWhiteTexture};
    }

    static void Draw(const Quad& quad, const qoPolygon& polygon) { qoDrawPolygon(&polygon, quad.data(), 4); }

    /// The texture's four colours, each 8 x 8 pixels large.
    static qoSprite Quarters(float x, float y) {
        // Two texels a side at a scale of 8 make a sprite of 16 x 16 pixels, with red at the top
        // left, green to its right and blue below it.
        return {.position = {x, y, 10}, .width = 2, .height = 2, .scaleX = 8, .scaleY = 8, .texture = kQuarters};
    }
};

// Pivots are numbered down the columns: pivot / 3 is the column and pivot % 3 the row, each step
// moving the sprite by half its size. Pivot 5 is column 1, row 2, so the 16 x 8 patch at (40, 30)
// lands at (40 - 8, 30 - 8) = (32, 22).
TEST_F(PrimitiveTest, ASpriteHangsFromItsPivot) {
    for (std::uint32_t pivot = qoPivotTopLeft; pivot <= qoPivotBottomRight; ++pivot) {
        qoSprite sprite = Patch({40, 30, 16, 8}, kOpaqueRed);
        sprite.pivot = pivot;
        const Area expected = {40 - 8 * static_cast<int>(pivot / 3), 30 - 4 * static_cast<int>(pivot % 3), 16, 8};
        EXPECT_EQ(Render([&] { Draw(sprite); }).Bounds(kRed), expected) << pivot;
    }
    EXPECT_EQ(qoDisplayGetCounter(), 64u);
    // Nine sprites have been placed by now; the current matrix must show no trace of them, or the
    // next draw would start from a shifted origin.
    EXPECT_EQ(qoMatrixCurrent(), qoMatrix::Identity());
}

TEST_F(PrimitiveTest, ASpriteShowsItsSourceScaledTurnedAndMoved) {
    Picture picture = Render([] { Draw(Quarters(10, 20)); });
    EXPECT_EQ(picture.Bounds(kRed), (Area{10, 20, 8, 8}));
    EXPECT_EQ(picture.Bounds(kGreen), (Area{18, 20, 8, 8}));
    EXPECT_EQ(picture.Bounds(kBlue), (Area{10, 28, 8, 8}));

    qoSprite turned = Quarters(10, 20);
    turned.rotation = QO::kQuarterTurn;
    // The matrix's y axis points up while a sprite's position counts down, so -5 lowers the sprite
    // from row 20 to row 25, and x becomes 40. The quarter turn is counter-clockwise on the
    // screen: green, which lay 8 to 16 pixels along the row, now stands 8 to 16 pixels above the
    // pivot, in rows 9 to 16.
    qoMatrixTranslate(30, -5, 0);
    picture = Render([&] { Draw(turned); });
    EXPECT_EQ(picture.Bounds(kGreen), (Area{40, 9, 8, 8}));
    // The current matrix outlasts a Render, so without this the sprites below would be shifted
    // too.
    qoMatrixIdentity();

    qoSprite shifted = Quarters(0, 0);
    // The source now starts at the second texel, and pixel 12 lies in the third. Clamped, that
    // repeats the green edge; with qoSpriteRepeatS it wraps round to the red first texel.
    shifted.u = 1;
    EXPECT_EQ(Render([&] { Draw(shifted); }).At(12, 4), kGreen);
    EXPECT_EQ(Render([&] { Draw(shifted, qoSpriteRepeatS); }).At(12, 4), kRed);
    // The centre of pixel 7 is at 7.5 / 8 = 0.9375 texels, which is 0.4375 of the way from red's
    // centre to green's. That gives 0.5625 * 255 = 143 of red and 0.4375 * 255 = 112 of green;
    // vertically the sample is clamped to the top row, so no blue comes in.
    EXPECT_TRUE(Render([] { Draw(Quarters(0, 0), qoSpriteLinearFilter); }).At(7, 0).LooksLike({143, 112, 0}));

    qoSprite inWorld = Quarters(-20, 10);
    // At a distance of 64 a unit is half a pixel. The corner (-20, 10) falls on the pixel (64 -
    // 10, 32 - 5) = (54, 27), each texel is 4 pixels large, and blue starts one texel lower, at
    // row 31.
    inWorld.position.z = -64;
    EXPECT_EQ(Render([&] { qoDrawSprite3D(&inWorld); }).Bounds(kBlue), (Area{54, 31, 4, 4}));
}

// For each preset the expected colour is worked out by hand. For qoBlendAlpha red is 0.2 * 0.5 +
// 0.8 * 0.5 = 0.5 and alpha 0.5 * 0.5 + 0.25 * 0.5 = 0.375; results outside 0 to 1 are clamped, as
// blue is for qoBlendSubtract, where 0 - 0.5 gives 0. Preset 15 leaves the source as it is.
TEST_F(PrimitiveTest, BlendPresetsCombineSourceAndTarget) {
    // The target is (0.8, 0.4, 0.0, 0.25) and the source (0.2, 0.4, 1.0, 0.5).
    const struct {
        std::uint32_t preset;
        qoColor result;
    } cases[] = {
        {qoBlendAlpha, {0.5f, 0.4f, 0.5f, 0.375f}},
        {qoBlendAdd, {0.9f, 0.6f, 0.5f, 0.5f}},
        {qoBlendSubtract, {0.7f, 0.2f, 0, 0}},
        {qoBlendScale, {0.4f, 0.2f, 0, 0.125f}},
        {qoBlendScaledSubtract, {0.3f, 0, 0, 0}},
        {qoBlendTargetAlpha, {0.65f, 0.4f, 0.25f, 0.3125f}},
        {qoBlendTargetAlphaAdd, {0.85f, 0.5f, 0.25f, 0.375f}},
        {qoBlendTargetAlphaSubtract, {0.75f, 0.3f, 0, 0.125f}},
        {qoBlendTargetAlphaMask, {0.05f, 0.1f, 0.25f, 0.25f}},
        {qoBlendMultiply, {0.16f, 0.16f, 0, 0}},
        {qoBlendPremultiplied, {0.6f, 0.6f, 1, 0.625f}},
        {qoBlendSum, {1, 0.8f, 1, 0.75f}},
        {15, {0.2f, 0.4f, 1, 0.5f}},
    };
    // Adding a half rounds to the nearest byte: 0.375 is 95.625 and becomes 96, where a bare cast
    // would give 95.
    const auto byte = [](float value) { return static_cast<std::uint8_t>(value * 255 + 0.5f); };
    for (const auto& [preset, result] : cases) {
        const Pixel pixel =
            Render([&] {
                // The source is drawn first in the call, yet it is blended and so goes to the
                // sorted list, which comes after the opaque target below. The preset is given
                // twice, once for the colour and once, shifted, for the alpha.
                Draw(Patch({0, 0, 4, 4}, {0.2f, 0.4f, 1, 0.5f}), preset | preset << qoSpriteAlphaBlendShift);
                Draw(Patch({0, 0, 4, 4}, {0.8f, 0.4f, 0, 0.25f}));
            }).At(1, 1);
        EXPECT_TRUE(pixel.LooksLike({byte(result.r), byte(result.g), byte(result.b)})) << preset << ": " << pixel;
        // The colour check above is given three channels, so alpha is compared by itself, with a
        // margin of 2 for rounding.
        EXPECT_NEAR(pixel.a, byte(result.a), 2) << preset;
    }
}

// A smaller z is nearer. Red that passes at z 10 and writes its depth hides the blue at 20; red
// that is cut by its alpha test, or writes no depth, lets the blue through. With the reference 255
// an alpha of 1 is not greater and fails, while 0.4, or 102, is less than 128 and passes.
TEST_F(PrimitiveTest, AlphaTestsAndDepthFlagsLastForTheirOwnDraw) {
    const struct {
        std::uint32_t flags;
        float alpha;
        std::uint32_t reference;
        float z;
        Pixel result;
    } cases[] = {
        {qoSpriteAlphaNotZero, 0, 0, 10, kBlue},
        {qoSpriteAlphaNotZero, 0.1f, 0, 10, kRed},
        {qoSpriteAlphaOne, 0.9f, 0, 10, kBlue},
        {qoSpriteAlphaOne, 1, 0, 10, kRed},
        {qoAlphaGreater << qoSpriteAlphaFunctionShift, 1, 255, 10, kBlue},
        {qoAlphaLess << qoSpriteAlphaFunctionShift, 0.4f, 128, 10, kRed},
        {qoSpriteNoDepthWrite, 1, 0, 10, kBlue},
        {0, 1, 0, 40, kBlue},
        {qoSpriteNoDepthTest, 1, 0, 40, kBlue},
        {qoSpriteNoDepthTest | qoSpriteNoDepthWrite, 1, 0, 40, kBlue},
        {0, 1, 0, 0, kBlue},
    };
    for (const auto& each : cases) {
        const Picture picture = Render([&] {
            Draw(Patch({0, 0, 8, 4}, kOpaqueGreen, 30));
            qoSprite sprite = Patch({0, 0, 8, 4}, {1, 0, 0, each.alpha}, each.z);
            sprite.alphaReference = each.reference;
            Draw(sprite, each.flags);
            // The blue has an alpha of zero, so it would vanish if the sprite's alpha test were
            // still in force.
            Draw(Patch({0, 0, 4, 4}, {0, 0, 1, 0}, 20));
            // White lies behind the blue at 20. It shows if the blue was drawn without writing its
            // depth or if the depth test stayed off, that is, if a flag of the sprite before had
            // lasted.
            Draw(Patch({0, 0, 4, 4}, {1, 1, 1, 1}, 25));
        });
        EXPECT_TRUE(picture.At(1, 1).LooksLike(each.result)) << each.flags << ": " << picture.At(1, 1);
        if (each.z == 40) {
            // Pixel 6 is beyond the blue and the white, which are 4 wide, so it shows the contest
            // of red and green alone: red at 40 is behind green at 30 and wins just where its
            // depth test is off.
            EXPECT_EQ(picture.At(6, 1), each.flags != 0 ? kRed : kGreen);
        }
    }
}

TEST_F(PrimitiveTest, FlagsChooseTheListAndDepthOrdersTheSortedOne) {
    // Drawn front to back, each hiding a little less of the next than the last.
    constexpr std::uint32_t kOver = qoBlendAlpha | qoPolygonNoDepthTest;
    // None of the blended draws tests depth, so the order of drawing alone decides what covers
    // what. The quads all start at column 0 and each is 4 pixels wider than the one before, so
    // every band of 4 pixels shows the topmost quad that reaches it.
    const Picture picture = Render([] {
        Draw(WorldQuad({0, 0, 4, 4}, {1, 1, 1, 1}, 90), Polygon(kOver | qoPolygonLateList));
        Draw(WorldQuad({0, 0, 8, 4}, kOpaqueRed, 10), Polygon(kOver));
        qoPolygon biased = Polygon(kOver);
        // The bias is taken off the distance: 50 - 30 sorts as 20, between red at 10 and green at
        // 30.
        biased.sortBias = 30;
        Draw(WorldQuad({0, 0, 12, 4}, {1, 1, 0, 1}, 50), biased);
        Draw(WorldQuad({0, 0, 16, 4}, kOpaqueGreen, 30), Polygon(kOver));
        const qoVector4 far = {0, 0, -80, 1};
        qoPolygon centred = Polygon(kOver | qoPolygonOwnCenter);
        // The polygon is sorted by this centre, 80 away, and not by its vertices at 5, so it is
        // drawn first of the sorted ones and lies under them.
        centred.center = &far;
        Draw(WorldQuad({0, 0, 20, 4}, {0, 1, 1, 1}, 5), centred);
        // With both list flags set the middle list wins: blue lies under the sorted draws, not
        // over them with the white of the late list.
        Draw(WorldQuad({0, 0, 24, 4}, kOpaqueBlue, 5), Polygon(kOver | qoPolygonLateList | qoPolygonMiddleList));
        // Without blending the late flag does not lift the draw: magenta is at the bottom, though
        // it is as near as any.
        Draw(WorldQuad({0, 0, 28, 4}, {1, 0, 1, 1}, 5), Polygon(qoPolygonLateList));
    });
    const Pixel expected[] = {kWhite, kRed, {255, 255, 0}, kGreen, {0, 255, 255}, kBlue, {255, 0, 255}};
    for (int band = 0; band < 7; ++band) {
        EXPECT_EQ(picture.At(4 * band + 1, 1), expected[band]) << band;
    }
}

TEST_F(PrimitiveTest, LinesJoinTheirPoints) {
    // The half puts the line through the centres of a pixel row, so that it does not fall on the
    // border between two. From 10 to 30 it covers the 20 pixels 10 to 29; the pixel at its end is
    // not drawn.
    const qoLinePoint onScreen[] = {{{10, 20.5f, 10}, 0, kOpaqueRed}, {{30, 20.5f, 0}, 0, kOpaqueRed}};
    const qoLinePoint inWorld[] = {{{0.5f, 0, -32}, 0, kOpaqueGreen}, {{0.5f, 10, -32}, 0, kOpaqueGreen}};
    const qoLinePoint added[] = {{{0, 50.5f, 10}, 0, kOpaqueBlue}, {{8, 50.5f, 10}, 0, kOpaqueBlue}};
    const Picture picture = Render([&] {
        qoDrawLines2D(onScreen, 2, 0);
        qoDrawLines(inWorld, 2, 0);
        qoDrawLines2D(added, 2, qoBlendAdd);
        // Queued last but opaque, so it is on the target before the blended line adds its blue:
        // yellow plus blue is the white looked for below.
        Draw(Patch({0, 50, 8, 1}, {1, 1, 0, 1}, 20));
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{10, 20, 20, 1}));
    EXPECT_EQ(picture.Bounds(kGreen), (Area{64, 22, 1, 10}));
    EXPECT_EQ(picture.Bounds(kWhite), (Area{0, 50, 8, 1}));
}

// The texture coordinates of these strips count texels: u from 0 to 2 spans both columns, and v
// from 0 to 1 the top row. Each texel is then 8 x 8 pixels on the screen, with green from column
// 12. The red vertex colour would turn that green black if it were applied.
TEST_F(PrimitiveTest, StripsAreWhiteUnlessToldToUseTheirColours) {
    const Quad inWorld = WorldQuad({60, 8, 10, 6}, kOpaqueRed);
    const Quad onScreen = {{{{4, 6, 10}, 0, kOpaqueRed, 0, 0},
                            {{20, 6, 10}, 0, kOpaqueRed, 2, 0},
                            {{4, 14, 10}, 0, kOpaqueRed, 0, 1},
                            {{20, 14, 10}, 0, kOpaqueRed, 2, 1}}};
    Picture picture = Render([&] { qoDrawSpritePolygon2D(onScreen.data(), 4, kQuarters, 0); });
    EXPECT_EQ(picture.Bounds(kGreen), (Area{12, 6, 8, 8}));
    picture = Render([&] { qoDrawSpritePolygon3D(inWorld.data(), 4, kWhiteTexture, qoSpriteUseColor); });
    EXPECT_EQ(picture.Bounds(kRed), (Area{60, 8, 10, 6}));
}

TEST_F(PrimitiveTest, ParticlesFaceTheCameraOrTheirOwnWay) {
    const qoVector3 eye = {32, 0, 0};
    const qoVector3 origin;
    const qoVector3 up = {0, 1, 0};
    // From x = 32 the camera looks down the x axis, so screen right is -z. The particle at (0, 4,
    // -10) is centred on the pixel (64 + 10, 32 - 4) = (74, 28).
    qoCameraLookAt(&eye, &origin, &up);
    // Particles take no account of the current matrix: a shift by 500 would carry them out of the
    // picture.
    qoMatrixTranslate(500, 0, 0);
    qoParticle particle = {.position = {0, 4, -10}, .right = 2, .bottom = 2, .scaleX = 2, .color = kOpaqueRed};

    Picture picture = Render([&] { qoDrawParticles(&particle, 1, kQuarters, 8, 8, 0); });
    // The particle is 8 * 2 = 16 wide and 8 high round (74, 28), so its top right quarter starts
    // at (74, 24). Green shows as it is because the red colour is not used without
    // qoSpriteUseColor.
    EXPECT_EQ(picture.Bounds(kGreen), (Area{74, 24, 8, 4}));
    EXPECT_EQ(particle.cornerColors[2], (qoColor{1, 1, 1, 1}));

    // A quarter turn about y points the particle's face along +x, at the camera; the opposite turn
    // below points it away.
    particle.rotationY = QO::kQuarterTurn;
    picture = Render([&] { qoDrawParticlesOriented(&particle, 1, kWhiteTexture, 8, 8, qoSpriteUseColor); });
    EXPECT_EQ(picture.Bounds(kRed), (Area{66, 24, 16, 8}));
    particle.rotationY = -QO::kQuarterTurn;
    picture = Render([&] { qoDrawParticlesOriented(&particle, 1, kWhiteTexture, 8, 8, qoSpriteUseColor); });
    EXPECT_EQ(picture.Count(kRed), 0) << "its back is culled";

    // The depth offset brings the second in front of the first.
    qoParticle pair[] = {{.position = {1, 0, 0}}, {.depthOffset = -1, .flags = qoParticleCornerColors}};
    // The corner colours are taken up through the particle's own flag; the draw is given no flags
    // at all.
    std::ranges::fill(pair[1].cornerColors, kOpaqueBlue);
    // The first particle is 31 from the eye and the second 32, so without the offset of -1 the
    // first would cover the blue.
    EXPECT_EQ(Render([&] { qoDrawParticles(pair, 2, kWhiteTexture, 8, 8, 0); }).At(64, 32), kBlue);
}

// Red comes from two quads in one padded buffer, 2 * 64 = 128 pixels, and green from a quad whose
// vertices and indices lie in memory taken from the draw system, 6 * 6 = 36 pixels.
TEST_F(PrimitiveTest, PolygonsTakeStridesIndicesAndDataInPlace) {
    struct Padded {
        qoSpriteVertex vertex;
        char padding[16];
    };
    std::vector<Padded> padded;
    for (const Area area : {Area{0, 0, 8, 8}, Area{16, 0, 8, 8}}) {
        for (const qoSpriteVertex& vertex : WorldQuad(area, kOpaqueRed)) {
            padded.push_back({vertex});
        }
    }
    const Picture picture = Render([&] {
        qoPolygon polygon = Polygon(qoBlendAlpha);
        // Each vertex is followed by 16 bytes of padding; without the stride the second vertex
        // would be read from them.
        polygon.stride = sizeof(Padded);
        // The restart index ends the first strip. Without it, triangles would join the two quads
        // and fill the gap between them.
        const std::uint16_t twoStrips[] = {0, 1, 2, 3, qoRestartIndex, 4, 5, 6, 7};
        qoDrawPolygonIndexed(&polygon, padded.data(), 8, twoStrips, 9);
        padded.clear();

        qoDrawVertexAddress indexAddress;
        auto* quad = static_cast<Quad*>(qoDrawPolygonAllocVertices(nullptr, qoVertexColorUv, 4));
        *quad = WorldQuad({40, 10, 6, 6}, kOpaqueGreen);
        // WorldQuad gives its corners in strip order, but a quad wants them round its edge, so the
        // last two change places.
        std::ranges::copy(std::array{0, 1, 3, 2}, qoDrawPolygonAllocIndices(&indexAddress, 4));
        polygon = Polygon(qoPolygonVerticesInPlace | qoPolygonIndicesInPlace);
        polygon.kind = qoQuads;
        polygon.indexAddress = &indexAddress;
        // The index pointer is null because qoPolygonIndicesInPlace takes the indices from
        // indexAddress.
        qoDrawPolygonIndexed(&polygon, quad, 4, nullptr, 4);
    });
    EXPECT_EQ(picture.Count(kRed), 128);
    EXPECT_EQ(picture.Count(kGreen), 36);
}

// A point covers the square of its program's size round its centre, pixel for pixel where an even size is centred on a
// pixel's corner, and is dropped whole where its centre lies outside the view, though its square reaches into it. The
// post passes draw cells of up to 64 pixels on a side as points, which the driver draws whole.
TEST_F(PrimitiveTest, PointsCoverTheirSquareAndAreDroppedByTheirCentre) {
    constexpr std::uint32_t kPointProgram = 0x60000002;
    LoadProgram(kPointProgram, R"(
        #vertex
        layout(location = 0) in vec3 position;  // in pixels from the top left, and the side
        void main() {
            gl_Position = vec4(position.x / 64.0 - 1.0, 1.0 - position.y / 32.0, 0.0, 1.0);
            gl_PointSize = position.z;
        }
        #fragment
        layout(location = 0) out vec4 pixel;
        void main() { pixel = vec4(1.0); }
    )");
    // The points are handed over as qoVertexUv vertices with no stride set, so this struct has to
    // keep that type's size and layout. The third float of place is the side in pixels.
    struct Point {
        float place[4];
        float uv[4];
    };
    const auto draw = [](std::span<const Point> points) {
        return Render([&] {
            qoPolygon polygon = {.kind = qoPoints,
                                 .vertexType = qoVertexUv,
                                 .flags = qoPolygonCullNone | qoPolygonNoDepthTest | qoPolygonNoDepthWrite,
                                 .program = kPointProgram,
                                 .texture = kWhiteTexture};
            qoDrawPolygon(&polygon, points.data(), static_cast<int>(points.size()));
        });
    };
    // The first three squares lie wholly inside and give 16, 4 and 256 pixels. The last two have
    // centres at x = 130 and y = -2, outside the view, though their squares of 8 reach 2 pixels
    // into it; drawn, they would raise the count.
    const Point points[] = {{{10, 10, 4}}, {{21, 5, 2}}, {{64, 48, 16}}, {{130, 20, 8}}, {{20, -2, 8}}};
    const Picture picture = draw(points);
    EXPECT_EQ(picture.Count(kWhite), 16 + 4 + 256);
    for (const Area square : {Area{8, 8, 4, 4}, Area{20, 4, 2, 2}, Area{56, 40, 16, 16}}) {
        int inside = 0;
        for (int y = square.y; y < square.y + square.height; ++y) {
            for (int x = square.x; x < square.x + square.width; ++x) {
                inside += picture.At(x, y) == kWhite;
            }
        }
        EXPECT_EQ(inside, square.width * square.height) << square.x << ", " << square.y;
    }
    // The square runs from column 32 to 96 and over all 64 rows, the largest that fits the height
    // of the picture.
    const Point cell[] = {{{64, 32, 64}}};
    EXPECT_EQ(draw(cell).Count(kWhite), 64 * 64);
}

TEST_F(PrimitiveTest, PolygonsCullSampleAndOffsetAsTheirRecordSays) {
    const Quad front = WorldQuad({0, 0, 16, 16}, {1, 1, 1, 1});
    // Changing places within each pair mirrors the strip: the same area, but clockwise, so that
    // the camera sees its back.
    const Quad back = {front[1], front[0], front[3], front[2]};
    for (const auto& [flags, showsFront, showsBack] :
         {std::tuple{0u, true, false}, {qoPolygonCullFront, false, true}, {qoPolygonCullNone, true, true}}) {
        EXPECT_EQ(Render([&] { Draw(front, Polygon(flags)); }).At(4, 4) == kWhite, showsFront);
        EXPECT_EQ(Render([&] { Draw(back, Polygon(flags)); }).At(4, 4) == kWhite, showsBack);
    }

    Quad twice = front;
    // Here u counts whole textures, so 16 pixels show the texture twice, the second time mirrored:
    // red, green, green, red, each 4 wide. The two greens meet and make one area from column 4 to
    // 12.
    twice[2].u = twice[3].u = 2;
    qoPolygon mirrored = Polygon();
    mirrored.texture = kQuarters;
    mirrored.sampler = qoWrapMirroredRepeat | 1 << qoSamplerMagnifyShift | 1 << qoSamplerMinifyShift;
    EXPECT_EQ(Render([&] { Draw(twice, mirrored); }).Bounds(kGreen), (Area{4, 0, 8, 8}));

    qoPolygon behind = Polygon();
    // The offset pushes the green quad away from the camera. It lies at the red one's distance and
    // is drawn after it, and has to lose to it; the blue quad then covers columns 12 to 16, which
    // leaves green 8 to 12.
    behind.depthOffset = 4;
    const Picture picture = Render([&] {
        Draw(WorldQuad({0, 0, 8, 8}, kOpaqueRed), Polygon());
        Draw(WorldQuad({0, 0, 16, 8}, kOpaqueGreen), behind);
        Draw(WorldQuad({12, 0, 4, 8}, kOpaqueBlue), Polygon());
    });
    EXPECT_EQ(picture.At(4, 4), kRed);
    EXPECT_EQ(picture.Bounds(kGreen), (Area{8, 0, 4, 8}));
}

// Primitive draws read their vertices where they lie, whatever GL buffer another path has left bound.
TEST_F(PrimitiveTest, EachPrimitiveDrawReadsItsOwnVerticesThoughABufferIsLeftBound) {
    // Static, because the callbacks are plain functions that can capture nothing, and they run
    // after the calls that queue them have returned.
    static GLuint s_buffer = 0;
    const Picture picture = Render([] {
        qoDrawCallbackEarly(
            [](void*) {
                const std::vector<float> junk(256, 0.0f);
                glGenBuffers(1, &s_buffer);
                // Left bound on purpose. While a buffer is bound here, GL takes a vertex pointer
                // as an offset into that buffer, so a draw that did not unbind it would not reach
                // its own vertices.
                glBindBuffer(GL_ARRAY_BUFFER, s_buffer);
                glBufferData(GL_ARRAY_BUFFER, junk.size() * sizeof(float), junk.data(), GL_STATIC_DRAW);
            },
            nullptr);
        Draw(Patch({0, 0, 8, 8}, kOpaqueRed));
        Draw(WorldQuad({16, 0, 8, 8}, kOpaqueGreen), Polygon());
        Draw(Patch({32, 0, 8, 8}, kOpaqueBlue));
        // All draws here are opaque and so stay in order with the callbacks: the buffer is deleted
        // after the last of them.
        qoDrawCallbackEarly(
            [](void*) {
                glBindBuffer(GL_ARRAY_BUFFER, 0);
                glDeleteBuffers(1, &s_buffer);
            },
            nullptr);
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 8, 8}));
    EXPECT_EQ(picture.Bounds(kGreen), (Area{16, 0, 8, 8}));
    EXPECT_EQ(picture.Bounds(kBlue), (Area{32, 0, 8, 8}));
}

// Indices past a polygon's vertices read nothing there, though the memory after its vertices holds more of them.
TEST_F(PrimitiveTest, IndicesPastAPolygonsVerticesReadNothingBeyondThem) {
    const Picture picture = Render([] {
        // One allocation holds both quads, so the green one lies right behind the red one's four
        // vertices.
        auto* quads = static_cast<Quad*>(qoDrawPolygonAllocVertices(nullptr, qoVertexColorUv, 8));
        quads[0] = WorldQuad({0, 0, 8, 8}, kOpaqueRed);
        quads[1] = WorldQuad({16, 0, 8, 8}, kOpaqueGreen);
        const std::uint16_t twoStrips[] = {0, 1, 2, 3, qoRestartIndex, 4, 5, 6, 7};
        const qoPolygon polygon = Polygon(qoPolygonVerticesInPlace);
        // The polygon is said to have 4 vertices, while the indices after the restart go on to 7.
        // If those were followed into the memory behind, the green quad would appear.
        qoDrawPolygonIndexed(&polygon, quads, 4, twoStrips, 9);
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 8, 8}));
    EXPECT_EQ(picture.Count(kGreen), 0);
}

// Nor is the driver told of a vertex past a polygon's last: its vertices lie in place right before memory that cannot
// be read, and its strip has more indices than vertices, so that the driver reads every vertex that it is told of.
TEST_F(PrimitiveTest, AnIndexedPolygonReadsNoVertexPastItsLast) {
    const Quad quad = WorldQuad({0, 0, 8, 8}, kOpaqueRed);
    const GuardedBytes vertices(sizeof(quad));
    std::memcpy(vertices.Bytes().data(), quad.data(), sizeof(quad));
    // The strip is drawn twice over. The repeated 3 and 0 make triangles without area that lead
    // back to the start, and the second pass begins at an even place, so its triangles keep their
    // facing and are not culled.
    const std::uint16_t twice[] = {0, 1, 2, 3, 3, 0, 0, 1, 2, 3};
    const qoPolygon polygon = Polygon(qoPolygonVerticesInPlace);
    const Picture picture =
        Render([&] { qoDrawPolygonIndexed(&polygon, vertices.Bytes().data(), 4, twice, std::size(twice)); });
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 8, 8}));
}

// Both quads are white and use one program, so the gain is all that tells them apart. If its value
// were read when the queue is drawn, both would be blue.
TEST_F(PrimitiveTest, EachDrawKeepsTheParameterValuesOfItsCall) {
    const Picture picture = Render([] {
        qoShaderSetParam(kProgram, "gain", &kOpaqueRed.r);
        Draw(WorldQuad({0, 0, 4, 4}, {1, 1, 1, 1}), Polygon());
        qoShaderSetParam(kProgram, "gain", &kOpaqueBlue.r);
        Draw(WorldQuad({8, 0, 4, 4}, {1, 1, 1, 1}), Polygon());
    });
    EXPECT_EQ(picture.At(1, 1), kRed);
    EXPECT_EQ(picture.At(9, 1), kBlue);
}

TEST_F(PrimitiveTest, ASpritesOwnProgramIsGivenItsValues) {
    LoadProgram(kProgram + 1, R"(
        #vertex
        uniform mat4 transform;
        layout(location = 0) in vec2 corner;
        void main() { vec4 p = vec4(corner, 0.0, 1.0) * transform; gl_Position = vec4(p.xy * p.w, p.zw); }
        #fragment
        uniform vec4 color;
        uniform vec2 textureSize;
        layout(location = 0) out vec4 pixel;
        void main() { pixel = vec4(color.g, 0.0, textureSize.x / 2.0, 1.0); }
    )");
    qoSprite sprite = Patch({3, 4, 5, 6}, kOpaqueGreen);
    sprite.program = kProgram + 1;
    sprite.texture = kQuarters;
    // Green's g of 1 gives red, and the texture's width of 2 halved gives blue: magenta proves
    // that both values arrived.
    EXPECT_EQ(Render([&] { Draw(sprite, qoSpriteOwnProgram); }).Bounds({255, 0, 255}), (Area{3, 4, 5, 6}));
    // Back to the default texture, for which the program is given a width of 0: the blue goes, and
    // the 5 * 6 = 30 pixels are pure red.
    sprite.texture = qoSprite().texture;
    EXPECT_EQ(Render([&] { Draw(sprite, qoSpriteOwnProgram); }).Count(kRed), 30);
}

TEST_F(PrimitiveTest, AWholeTargetSpriteShadesEveryPixelAsItsQuadWould) {
    // A picture's pass: the program puts the corners over the whole target and reads its texture where they say,
    // once at each texel's centre and once half a texel across, where the filter weighs two texels alike.
    LoadProgram(kProgram + 1, R"(
        #vertex
        layout(location = 0) in vec2 corner;
        noperspective out vec2 uv;
        void main() { gl_Position = vec4(corner * 2.0, 0.0, 1.0); uv = corner + 0.5; }
        #fragment
        layout(binding = 0) uniform sampler2D picture;
        noperspective in vec2 uv;
        layout(location = 0) out vec4 pixel;
        void main() {
            vec4 centre = texelFetch(picture, ivec2(uv * vec2(128.0, 64.0)), 0);
            vec4 across = texture(picture, uv + vec2(0.5 / 128.0, 0.0));
            pixel = vec4(centre.rg, across.b, 1.0);
        }
    )");
    constexpr std::uint32_t kRamps = kQuarters + 1;
    std::vector<Pixel> ramps;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Red names the column, 2 * x up to 254, and green the row, 4 * y up to 252. Blue
            // jumps by 37 modulo 256 from one texel to the next, so that a small error in the
            // filter's weights changes the blended value.
            ramps.push_back({static_cast<std::uint8_t>(2 * x), static_cast<std::uint8_t>(4 * y),
                             static_cast<std::uint8_t>((x * 37 + y * 11) % 256)});
        }
    }
    LoadTexture(kRamps, 128, 64, ramps);
    qoSprite sprite = {.width = 128, .height = 64, .texture = kRamps, .program = kProgram + 1};
    const auto pass = [&](std::uint32_t flags) {
        return Render([&] { Draw(sprite, qoSpriteOwnProgram | qoSpriteLinearFilter | flags); });
    };
    const Picture quad = pass(0);
    const Picture triangle = pass(qoSpriteWholeTarget);
    int misplaced = 0;
    int differing = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Red comes from the texel fetched at the pixel's own centre, so it must be twice the
            // column.
            misplaced += triangle.At(x, y).r != 2 * x;
            differing += triangle.At(x, y) != quad.At(x, y);
        }
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(differing, 0);
    // Rows 0 and 63 must differ, or two equally flat pictures would pass the comparison above.
    EXPECT_NE(triangle.At(5, 0).g, triangle.At(5, 63).g);
}

// Each preset's work is seen in what later draws may cover. The mark on columns 0 to 15 loses 0 to
// 3 to the erasing draw, and the counting draw adds 20 to 23.
TEST_F(PrimitiveTest, StencilPresetsMaskLaterDraws) {
    const auto stencil = [](qoStencil preset) { return preset << qoSpriteStencilShift; };
    const Picture picture = Render([&] {
        Draw(Patch({0, 0, 16, 4}, kOpaqueBlue), stencil(qoStencilMark));
        Draw(Patch({0, 0, 4, 4}, kOpaqueBlue), stencil(qoStencilErase));
        Draw(Patch({20, 0, 4, 4}, kOpaqueGreen), stencil(qoStencilCountPassing) | qoSpriteNoDepthWrite);
        // Red is at 50, behind the blue, but this preset asks just for the mark: of columns 0 to 7
        // it gets 4 to 7.
        Draw(Patch({0, 0, 8, 4}, kOpaqueRed, 50), stencil(qoStencilInsideAnyDepth));
        // White needs both the mark and the depth test. Columns 4 to 15 are marked but hold nearer
        // depths, while 20 to 23 were marked without a depth write, so white shows only there.
        Draw(Patch({0, 0, 64, 4}, {1, 1, 1, 1}, 60), stencil(qoStencilInside));
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{4, 0, 4, 4}));
    EXPECT_EQ(picture.Bounds(kWhite), (Area{20, 0, 4, 4}));
    EXPECT_EQ(picture.Count(kGreen), 0);
}

TEST_F(PrimitiveTest, WhatCannotBeDrawnQueuesNothing) {
    constexpr std::uint32_t kMissing = 0x12345678;
    const Quad quad = WorldQuad({0, 0, 8, 8}, kOpaqueRed);
    const Picture picture = Render([&] {
        for (const auto field : {&qoSprite::texture, &qoSprite::pivot, &qoSprite::program}) {
            qoSprite sprite = Patch({0, 0, 8, 8}, kOpaqueRed);
            sprite.*field = kMissing;
            // The sprite's program matters only when the flag asks for it, so the flag goes with
            // that field alone.
            Draw(sprite, field == &qoSprite::program ? qoSpriteOwnProgram : 0);
        }
        for (const auto field : {&qoPolygon::texture, &qoPolygon::program, &qoPolygon::kind, &qoPolygon::vertexType}) {
            qoPolygon polygon = Polygon();
            polygon.*field = kMissing;
            Draw(quad, polygon);
        }
        qoParticle particle = {.position = {0, 0, -32}, .pivot = 9};
        qoDrawParticles(&particle, 1, kWhiteTexture, 8, 8, 0);
        qoDrawSpritePolygon3D(quad.data(), 4, kMissing, 0);
        qoDrawLines2D(nullptr, 0, 0);

        // Takes all that is left of the vertex memory, so that the two sound draws after it find
        // no room. It has to come after the bad records, which would otherwise fail for want of
        // memory and not for their own fault.
        qoDrawVertexAlloc(qoDrawVertexRingGetFree());
        Draw(Patch({0, 0, 8, 8}, kOpaqueRed));
        Draw(quad, Polygon());
    });
    EXPECT_EQ(picture.Count(kBlack), 128 * 64);
}

TEST_F(PrimitiveTest, ADrawOutlivesTheReleaseOfItsTextureAndProgram) {
    const Picture picture = Render([] {
        Draw(Quarters(0, 0));
        Draw(WorldQuad({40, 0, 4, 4}, {1, 1, 0, 1}), Polygon());
        qoTextureReleaseBank(0);
        qoShaderReleaseBank(0);
        // The released number is given to a black texture at once. A draw that looked its texture
        // up again when it is carried out would come out black.
        LoadTexture(kQuarters, 1, 1, {kBlack});
    });
    EXPECT_EQ(picture.Count(kGreen), 64);
    EXPECT_EQ(picture.Count({255, 255, 0}), 16);
}

TEST_F(PrimitiveTest, ThreadsThatDrawAtOnceKeepTheirOwnValues) {
    const auto fillRows = [](int firstRow, qoColor color) {
        // Each thread sets a matrix of its own before it draws, so neither depends on what the
        // other or the test has set.
        qoMatrixIdentity();
        for (int i = 0; i < 128 * 8; ++i) {
            // Each patch is a single pixel: i = 130 lands in column 2 of the thread's second row.
            // The 1024 draws of a thread fill its 8 rows exactly, so a value mixed up between the
            // threads leaves a wrong count.
            Draw(Patch({i % 128, firstRow + i / 128, 1, 1}, color));
        }
    };
    const Picture picture = Render([&] {
        // A jthread joins when it goes out of scope, so both threads have finished drawing before
        // the function given to Render returns.
        const std::jthread red(fillRows, 0, kOpaqueRed);
        const std::jthread green(fillRows, 8, kOpaqueGreen);
    });
    EXPECT_EQ(picture.Count(kRed), 128 * 8);
    EXPECT_EQ(picture.Bounds(kGreen), (Area{0, 8, 128, 8}));
}

// The race picture reaches the screen as a sprite of the screen's own size. There each pixel's centre falls on its
// texel's centre, so that either filter must give every texel as it is, turned upside down or not.
class ScreenSizedSpriteTest : public GraphicsTest {
protected:
    // Set in the constructor, which runs before SetUp, so that the fixture starts with the
    // screen's own size in place of a fixed width.
    ScreenSizedSpriteTest() { m_settings.width = 0; }
};

TEST_F(ScreenSizedSpriteTest, AtItsOwnSizeEitherFilterGivesEachTexelAsItIs) {
    constexpr int kWidth = 1360;
    constexpr int kHeight = 768;
    constexpr std::uint32_t kNoise = 0x70000002;
    std::vector<Pixel> noise(static_cast<std::size_t>(kWidth) * kHeight);
    std::uint32_t seed = 12345;
    for (Pixel& pixel : noise) {
        // The product wraps modulo 2 to the 32nd, as unsigned arithmetic does, so the noise is the
        // same on each run. The lowest byte is left out of the pixel because the low bits of such
        // a generator repeat soonest.
        seed = seed * 1664525u + 1013904223u;
        pixel = {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                 static_cast<std::uint8_t>(seed >> 8)};
    }
    LoadTexture(kNoise, kWidth, kHeight, noise);
    for (const auto& [flipped, filter] : {std::pair{false, qoSpriteLinearFilter}, std::pair{true, qoSpriteLinearFilter},
                                          std::pair{false, 0u}, std::pair{true, 0u}}) {
        // Turned over, the sprite hangs from the bottom edge and its scale of -1 makes it grow
        // upwards.
        qoSprite sprite = {.position = {0, flipped ? static_cast<float>(kHeight) : 0.0f, 11},
                           .width = kWidth,
                           .height = kHeight,
                           .scaleY = flipped ? -1.0f : 1.0f,
                           .flags = filter,
                           .texture = kNoise};
        const Picture picture = Render([&] { qoDrawSprite(&sprite); });
        // Stops the test here if the picture is not of the expected width, since the loops below
        // read kWidth pixels in each row.
        ASSERT_EQ(picture.width, kWidth);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Turned over, the top row of the screen shows the last row of the texture: y = 0
                // reads row 767.
                const int row = flipped ? kHeight - 1 - y : y;
                differing += picture.At(x, y) != noise[static_cast<std::size_t>(row) * kWidth + x];
            }
        }
        EXPECT_EQ(differing, 0) << flipped << " " << filter;
    }
}

}  // namespace
}  // namespace test
