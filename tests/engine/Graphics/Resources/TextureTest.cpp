/*
 * Builds texture files in memory, loads them into banks of the texture pool, and checks the
 * outcome by return codes, GL object names and pixels read back from small rendered frames. Most
 * tests follow one path: a writer or a word list makes the bytes, a load call puts the pictures
 * under indices, a quad samples an index, and the rendered picture is compared with known colours.
 * The later tests work below that path, on object references, unit bindings, the per-thread find
 * and the replacement of the buffer itself. Pool, index base, log sink and GL state are shared by
 * the whole process or thread, so a test has to release or restore what would disturb the next
 * one.
 */
#include <thread>

#include "engine/Core/Print.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/GLContext.h"
#include "engine/Program/Program.h"
#include "engine/Program/SamplerState.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/TexturePool.h"
#include "engine/Texture/UnitBindings.h"
#include "tests/engine/Graphics/Resources/Quads.h"

namespace test {
namespace {

using namespace QO::Texture;
using tools::Color;
using tools::Image;
using tools::TextureWriter;

constexpr std::uint32_t kIndex = 0x20000000;
constexpr int kBank = 7;

/// Red, green, blue and white quarters, split along the lines 4 pixels from the left and 8 from the top.
Image Quarters(int width, int height) {
    return Image(width, height, [](int x, int y) {
        const Color colors[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
        // The comparisons serve as indices: the pixel (5, 3) reads colors[0][1], green, and (2,
        // 10) reads colors[1][0], blue.
        return colors[y >= 8][x >= 4];
    });
}

// The index is stored in the file, so callers load it with a first index of 0 and no flags. Two
// calls give files that compete for the same index, and a different `side` gives one that cannot
// replace the other's pixels.
common::Bytes OnePicture(Pixel pixel, int side = 4) {
    return TextureWriter().Add(Plain(side, side, pixel), {.index = kIndex}).Write();
}

class TextureTest : public GraphicsTest {
protected:
    /// What `expression` samples from `picture` at `uv`, over the top left `width` x `height` pixels.
    static Picture Sample(std::uint32_t index, int width, int height,
                          const std::string& expression = "texture(picture, uv)",
                          const std::string& sampler = "sampler2D") {
        using QO::Shader::SamplerState;
        // Every call loads its program under this same number, which is why the shader bank is
        // released before returning; the texture itself stays loaded and belongs to the caller.
        constexpr std::uint32_t kProgram = 0x60000000;
        UsePixelCamera();
        LoadProgram(kProgram, ProgramShowing(expression, "layout(binding = 1) uniform " + sampler + " picture;"));
        // Nearest filtering keeps the colours on both sides of an edge from blending, so that
        // callers can compare exact areas and counts.
        qoShaderSetParamByName4(
            kProgram, "picture", index,
            SamplerState{.magnify = SamplerState::Filter::Nearest, .minify = SamplerState::Filter::Nearest}.LowWord());
        // The quad covers as many pixels as the caller asks for. When that equals the picture's
        // size, each pixel centre falls on one texel centre.
        LoadModel(1, {{.meshes = {Quad({0, 0, width, height}, {.shader = kProgram})}}});
        const Picture picture = Render([] { qoModelDraw(1); });
        qoModelRelease(1);
        qoShaderReleaseBank(0);
        return picture;
    }

    // For 7 x 19 this expects green in 3 x 8 pixels, blue in 4 x 11 and white in 33 pixels. A row
    // or column that was lost, shifted or repeated changes at least one of these.
    static void ExpectQuarters(const Picture& picture, int width, int height) {
        EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 4, 8}));
        EXPECT_EQ(picture.Bounds(kGreen), (Area{4, 0, width - 4, 8}));
        EXPECT_EQ(picture.Bounds(kBlue), (Area{0, 8, 4, height - 8}));
        EXPECT_EQ(picture.Count(kWhite), (width - 4) * (height - 8));
    }
};

// Neither 7 nor 19 is a multiple of 4, so a DXT picture ends in partly used blocks: 2 across and 5
// down. A 16-bit row has 14 bytes, which does not match GL's default row alignment of 4 either.
TEST_F(TextureTest, OddSizedPicturesLoadOnAWorkerWholeOrPaced) {
    qoTextureSetLoadPacing(0, 70);
    qoTextureSetBandPacing(0, 40);
    for (const std::uint32_t flags : {0u, kPaced}) {
        for (const PixelCode code :
             {PixelCode::Dxt1, PixelCode::Dxt3, PixelCode::Dxt5, PixelCode::Bgr565, PixelCode::Argb1555,
              PixelCode::Argb4444, PixelCode::Bgra8888, PixelCode::Rgba16F}) {
            SCOPED_TRACE(testing::Message() << "code " << static_cast<int>(code) << ", flags " << flags);
            // The pass without flags reads version 2 files and the paced pass version 1, so both
            // layouts are loaded without a third loop.
            const common::Bytes file =
                TextureWriter().Add(Quarters(7, 19), {.index = kIndex, .format = code}).Write(flags ? 1 : 2);
            // GL calls need a context that is current on their own thread, and a shared one makes
            // the texture visible to the main thread. The error is read here because GL keeps
            // errors per context, and the join ensures that the load has ended before the main
            // thread samples.
            std::thread([&] {
                qoGLContext* context = qoGLContextCreateShared();
                EXPECT_EQ(qoTextureLoadBank(file, 0, flags, kBank), 1);
                EXPECT_EQ(glGetError(), 0u);
                qoGLContextDestroy(context);
            }).join();
            ExpectQuarters(Sample(kIndex, 7, 19), 7, 19);
            qoTextureReleaseBank(kBank);
        }
    }
}

TEST_F(TextureTest, EveryPixelCodeKeepsItsChannels) {
    using enum PixelCode;
    // The source is (204, 102, 34, 153), multiples of 17 that four bits hold exactly. Codes
    // without a channel read it as GL fills it in: 0 for colour, 255 for alpha. The signed code
    // stretches 0..255 to -1..1: 204 becomes 0.6, drawn as 153, while 102 becomes -0.2 and is
    // clamped to 0. One bit of alpha turns 153 into 255.
    const struct {
        PixelCode code;
        Pixel expected;
    } cases[] = {
        {Dxt5, {204, 102, 34, 153}},
        {Dxt3, {204, 102, 34, 153}},
        {Dxt1, {204, 102, 34, 255}},
        {HiLo8, {204, 102, 0, 255}},
        {SignedHiLo8, {153, 0, 0, 255}},
        {Luminance8, {204, 204, 204, 255}},
        {Argb1555Third, {204, 102, 34, 255}},
        {Argb4444, {204, 102, 34, 153}},
        {Alpha16, {0, 0, 0, 153}},
        {Alpha32F, {0, 0, 0, 153}},
        {Bgra8888Second, {204, 102, 34, 153}},
        {LuminanceAlpha16, {204, 204, 204, 153}},
        {LuminanceAlpha16F, {204, 204, 204, 153}},
        {Rgba32F, {204, 102, 34, 153}},
        {LuminanceAlpha8, {204, 204, 204, 153}},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        const auto file = TextureWriter().Add(Plain(3, 3, {204, 102, 34, 153}), {.format = code}).Write();
        // The file names no index of its own; kNumberFromFirst gives its one picture the index
        // passed here.
        ASSERT_EQ(qoTextureLoadBank(file, kIndex, kNumberFromFirst, kBank), 1);
        const Pixel pixel = Sample(kIndex, 3, 3).At(2, 2);
        // Five bits cannot hold these colours exactly: 102 is stored as 12 of 31 and comes back as
        // about 99, hence the tolerance of 4. Alpha is held to a closer limit of 1.
        EXPECT_TRUE(pixel.LooksLike(expected, 4)) << pixel;
        EXPECT_NEAR(pixel.a, expected.a, 1);
        qoTextureReleaseBank(kBank);
    }
}

// Each level and face has a colour of its own, so data that lands in a neighbour's place shows up
// as the wrong colour. The small pacing values are set before the load, which asks for pacing by
// its flag.
TEST_F(TextureTest, MipLevelsAndCubeFacesGoToTheirPlaces) {
    qoTextureSetLoadPacing(0, 64);
    qoTextureSetBandPacing(0, 32);
    const Pixel colors[] = {kRed, kGreen, kBlue, kWhite, {255, 255, 0}, {0, 255, 255}};
    std::vector<Image> levels;
    std::vector<Image> faces;
    for (int i = 0; i < 6; ++i) {
        // The levels run 32 x 8, 16 x 4, 8 x 2, 4 x 1, 2 x 1 and 1 x 1. From the fifth on, 8 >> i
        // is 0, and the maximum keeps the height at 1.
        levels.push_back(Plain(32 >> i, std::max(8 >> i, 1), colors[i]));
        faces.push_back(Plain(8, 8, colors[i]));
    }
    const auto file = TextureWriter().AddLevels(levels, {.format = PixelCode::Dxt1}).AddCube(faces).Write();
    ASSERT_EQ(qoTextureLoadBank(file, kIndex, kNumberFromFirst | kPaced, kBank), 2);

    // Pixel i of the six has its centre at (i + 0.5) / 6, so the floor yields exactly level i.
    const Picture byLevel = Sample(kIndex, 6, 1, "textureLod(picture, vec2(0.9), floor(uv.x * 6.0))");
    // The identity matrix supplies an axis as its column and the parity supplies the sign, in GL's
    // face order +X, -X, +Y, -Y, +Z, -Z. Pixel 3 has uv.x = 0.583: column 1, odd, therefore -Y.
    const Picture byFace =
        Sample(kIndex + 1, 6, 1,
               "texture(picture, mat3(1.0)[int(uv.x * 3.0)] * (int(uv.x * 6.0) % 2 == 0 ? 1.0 : -1.0))", "samplerCube");
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(byLevel.At(i, 0).LooksLike(colors[i])) << "level " << i;
        EXPECT_TRUE(byFace.At(i, 0).LooksLike(colors[i])) << "face " << i;
    }
}

// Spelling out the words checks the reader independently of TextureWriter. The sizes must agree
// with each other: the first picture's 100 bytes are a 96 byte header and 4 bytes of pixels, and
// the header includes 32 bytes of extension in two 16 byte entries. The second has 84 = 80 + 4,
// with a single entry of 16.
TEST_F(TextureTest, LoadsAHandWrittenFile) {
    // Version 1; a 2 x 1 picture of code 8 with its index in the second entry, then a 1 x 1 picture of code 14.
    const common::Bytes file = Words({
        Word("QTLX"),
        0x00020001,
        0,
        0,
        100,
        0,
        4,
        96,
        0x08000100,
        0x00010002,
        0,
        0,
        0,
        0,
        0,
        0,
        Word("eXt\0"),
        0,
        32,
        0,
        Word("ABCD"),
        0,
        9,
        0,
        Word("GIDX"),
        0,
        kIndex,
        0,
        0xF800001F,
        84,
        0,
        4,
        80,
        0x0E000100,
        0x00010001,
        0,
        0,
        0,
        0,
        0,
        0,
        Word("eXt\0"),
        0,
        16,
        0,
        Word("GIDX"),
        0,
        kIndex + 1,
        0,
        0x102030FF,
    });
    ASSERT_EQ(qoTextureLoadBank(file, 0, 0, kBank), 2) << qoResourceGetRefusal();
    const Picture picture = Sample(kIndex, 2, 1);
    // The low half of the word, 0x001F, is the left pixel, so this code keeps red in its lowest
    // five bits.
    EXPECT_EQ(picture.At(0, 0), kRed);
    EXPECT_EQ(picture.At(1, 0), kBlue);
    EXPECT_EQ(Sample(kIndex + 1, 1, 1).At(0, 0), (Pixel{0x30, 0x20, 0x10}));
}

// The file gives its pictures index 9, index 10 without an image, and no index, so one file covers
// numbering from an argument, numbering from the file and a failure partway through.
TEST_F(TextureTest, NumbersPicturesByFlagBaseAndThread) {
    const auto file =
        TextureWriter().Add(Plain(2, 3, kRed), {.index = 9}).AddEmpty({.index = 10}).Add(Plain(1, 1, kRed)).Write();
    qoTextureSetIndexBase(kIndex);
    qoTextureSetDefaultBank(kBank);
    EXPECT_EQ(qoTextureLoad(file, 5, kNumberFromFirst), 3);
    // The flag overrides the indices in the file: base + first 5 + position 2.
    EXPECT_EQ(qoTextureGetIndex(kBank, 2), kIndex + 7);
    EXPECT_EQ(qoTextureGetSize(kIndex + 6, nullptr, nullptr), 0) << "a picture without an image has no texture";
    // The index base belongs to the thread that set it; a new thread starts from 0.
    std::thread([] { EXPECT_EQ(qoTextureGetIndexBase(), 0u); }).join();

    // Without the flag the file's own indices count, and the last picture was given none. The load
    // reports that, yet the two pictures before it stay in bank 8, the first at base + 9.
    EXPECT_EQ(qoTextureLoadBank(file, 0, 0, 8), kLoadBadIndex);
    EXPECT_EQ(qoTextureGetCount(8), 2);
    Info* info = nullptr;
    ASSERT_EQ(qoTextureGetInfo(kIndex + 9, &info), 1);
    EXPECT_EQ(std::tuple(info->format, info->width, info->height), std::tuple(GL_RGBA8, 2, 3));
    qoTextureReleaseInfo(info);

    // The base is not added to this first index: the picture is found at 0x70000000, not at
    // 0x90000000.
    EXPECT_EQ(qoTextureLoadBank(file, 0x70000000, kNumberFromFirst, 9), 3);
    EXPECT_EQ(qoTextureGetIndex(9, 0), 0x70000000u);
    qoTextureReleaseAll();
    MemoryUsage usage;
    qoTextureGetMemoryUsage(&usage);
    EXPECT_EQ(usage.free, usage.total);
    // Releasing everything emptied the bank as well, so there is nothing left for this call to
    // release.
    EXPECT_EQ(qoTextureReleaseBank(kBank), QO::kBadArgument);
    qoTextureSetIndexBase(0);
}

// The second load succeeds and counts as a holder of the index, but its green pixels are not used.
// The texture therefore outlives bank 1, still red, and goes when bank 2 lets go.
TEST_F(TextureTest, BanksShareAnIndexAndTheFirstPictureWins) {
    ASSERT_EQ(qoTextureLoadBank(OnePicture(kRed), 0, 0, 1), 1);
    ASSERT_EQ(qoTextureLoadBank(OnePicture(kGreen), 0, 0, 2), 1);
    EXPECT_EQ(qoTextureReleaseBank(1), QO::kOk);
    EXPECT_EQ(Sample(kIndex, 1, 1).At(0, 0), kRed);
    qoTextureReleaseBank(2);
    EXPECT_EQ(qoTextureGetSize(kIndex, nullptr, nullptr), 0);
}

TEST_F(TextureTest, ReplacesPixelsOnlyWithOnesThatFit) {
    // A reload needs a texture already under the index; it does not create one.
    EXPECT_EQ(qoTextureReload(OnePicture(kRed), 0, 0), kLoadFailed);
    ASSERT_EQ(qoTextureLoadBank(OnePicture(kRed), 0, 0, kBank), 1);
    EXPECT_EQ(qoTextureReload(OnePicture(kGreen), 0, 0), 1);
    EXPECT_EQ(qoTextureReload(OnePicture(kBlue, 2), 0, 0), kLoadFailed);
    EXPECT_EQ(qoTextureLoadFromMemoryPointer(&kBlue, kIndex, 1, 1, kFormatRgba8, 0, kBank), kLoadFailed);
    // Green and a count of 1 show that the refused calls, a 2 x 2 picture for a 4 x 4 texture and
    // a second load of a taken index, changed nothing.
    EXPECT_EQ(Sample(kIndex, 1, 1).At(0, 0), kGreen);
    EXPECT_EQ(qoTextureGetCount(kBank), 1);

    // The bytes run alpha, red, green, blue: opaque red, then opaque blue.
    const std::uint8_t argb[2][4] = {{255, 255, 0, 0}, {255, 0, 0, 255}};
    EXPECT_EQ(qoTextureLoadFromMemoryPointer(argb, kIndex + 1, 1, 1, 140, 0, kBank), kLoadBadFormat);
    ASSERT_EQ(qoTextureLoadFromMemoryPointer(argb[0], kIndex + 1, 1, 1, kFormatArgb8, 0, kBank), 1);
    EXPECT_EQ(qoTextureUpdateFromMemoryPointer(argb[1], kIndex + 1), 1);
    EXPECT_EQ(Sample(kIndex + 1, 1, 1).At(0, 0), kBlue);
}

TEST_F(TextureTest, AFixedIndexIsEmptyUntilLoadedAndAfterItsRelease) {
    constexpr std::uint32_t kFixed = 0xFFFFFFF5;
    // Starting at -1 proves that the call wrote the 0. Unlike an ordinary index, a fixed one is
    // found even with nothing loaded.
    int width = -1;
    EXPECT_EQ(qoTextureGetSize(kFixed, &width, nullptr), 1);
    EXPECT_EQ(width, 0);
    const auto file = TextureWriter().Add(Quarters(8, 16), {.mipmaps = true}).Write();
    ASSERT_EQ(qoTextureLoadBank(file, kFixed, kNumberFromFirst, kBank), 1);
    ExpectQuarters(Sample(kFixed, 8, 16), 8, 16);
    qoTextureReleaseBank(kBank);
    qoTextureGetSize(kFixed, &width, nullptr);
    EXPECT_EQ(width, 0);
}

TEST_F(TextureTest, AQueuedDrawKeepsItsTextureWhileTheIndexIsLoadedAnew) {
    ASSERT_EQ(qoTextureLoadBank(OnePicture(kRed), 0, 0, kBank), 1);
    // The GL name is taken now, because the index will lead to a different object after the second
    // load.
    const GLuint name = qoTextureObjectFind(kIndex)->GetName();
    const Picture picture = Render([&] {
        qoSprite sprite = {.position = {0.0f, 0.0f, 10.0f}, .width = 4.0f, .height = 4.0f, .texture = kIndex};
        qoDrawSprite(&sprite);
        qoTextureReleaseBank(kBank);
        // The bank has let go, but the sprite queued above has yet to be drawn and keeps the
        // texture alive. It is gone once the frame is done, as the last check shows.
        EXPECT_TRUE(glIsTexture(name));
        ASSERT_EQ(qoTextureLoadBank(OnePicture(kGreen), 0, 0, kBank), 1);
        sprite.position.x = 8.0f;
        qoDrawSprite(&sprite);
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 4, 4}));
    EXPECT_EQ(picture.Bounds(kGreen), (Area{8, 0, 4, 4}));
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureTest, DrawsDoNotFindATextureThatIsStillBeingMade) {
    Object* texture = qoTextureObjectCreate(kIndex, {.format = kFormatRgba8, .width = 1, .height = 1});
    // The test holds its own reference, and the Release at the end must return 0: the finds in
    // between leave no reference behind.
    texture->AddRef();
    EXPECT_EQ(FindForFrame(kIndex), nullptr);
    EXPECT_EQ(texture->UploadMemory(&kRed), QO::kOk);
    EXPECT_EQ(FindForFrame(kIndex), texture);
    EXPECT_EQ(texture->Release(), 0);
}

// A unit that already holds the texture a draw reads is not sent it again; storage made for a new texture in the
// middle of a frame (as a render target's is) takes the active unit, and the next draw must bind its own again.
TEST_F(TextureTest, ADrawAfterStorageWasMadeMidFrameReadsItsOwnTextureAgain) {
    using QO::Shader::SamplerState;
    constexpr std::uint32_t kProgram = 0x60000000;
    ASSERT_EQ(qoTextureLoadBank(OnePicture(kRed), 0, 0, kBank), 1);
    UsePixelCamera();
    LoadProgram(kProgram, ProgramShowing("texture(picture, uv)", "layout(binding = 1) uniform sampler2D picture;"));
    qoShaderSetParamByName4(
        kProgram, "picture", kIndex,
        SamplerState{.magnify = SamplerState::Filter::Nearest, .minify = SamplerState::Filter::Nearest}.LowWord());
    LoadModel(1, {{.meshes = {Quad({0, 0, 8, 8}, {.shader = kProgram})}}});
    LoadModel(2, {{.meshes = {Quad({16, 0, 8, 8}, {.shader = kProgram})}}});

    GLuint made = 0;
    const Picture picture = Render([&made] {
        qoModelDraw(1);
        // The callback runs when the frame reaches it, not here, so `made` has to live until
        // Render returns.
        qoDrawCallbackEarly(  // among the opaque draws, in their order
            [](void* name) {
                glGenTextures(1, static_cast<GLuint*>(name));
                qoTextureStorageCreate2D(*static_cast<GLuint*>(name), GL_TEXTURE_2D, GL_RGBA8, 4, 4);
            },
            &made);
        qoModelDraw(2);
        qoDrawCallbackEarly([](void* name) { glDeleteTextures(1, static_cast<GLuint*>(name)); }, &made);
    });
    EXPECT_NE(made, 0u);
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 24, 8}));
    // The bounds span both quads and the gap between them; 128 red pixels mean that both 8 x 8
    // quads are full and the gap is empty.
    EXPECT_EQ(picture.Count(kRed), 2 * 8 * 8);
    qoModelRelease(1);
    qoModelRelease(2);
    qoShaderReleaseBank(0);
    qoTextureReleaseBank(kBank);
}

// A unit that already holds the texture asked for is left as it is, and so is the active unit, whose every change
// costs the next draw a look at all of its textures; how the texture is read still goes to that texture.
TEST_F(TextureTest, ABindOfAHeldTextureKeepsTheActiveUnitAndItsSamplingReachesIt) {
    std::array<Object*, 2> textures{};
    for (int each = 0; each < 2; ++each) {
        textures[each] = qoTextureObjectCreate(kIndex + each, {.format = kFormatRgba8, .width = 1, .height = 1});
        textures[each]->AddRef();
        ASSERT_EQ(textures[each]->UploadMemory(&kRed), QO::kOk);
    }
    constexpr Sampling kNearest = {.magFilter = GL_NEAREST, .minFilter = GL_NEAREST};
    constexpr Sampling kLinear = {.magFilter = GL_LINEAR, .minFilter = GL_LINEAR};
    // Looks at a texture through unit 7, apart from the two units under test. It moves the active
    // unit, so it may be called only after the active unit has been checked.
    const auto magnifyOf = [](const Object* texture) {
        constexpr int kAsideUnit = 7;
        glActiveTexture(GL_TEXTURE0 + kAsideUnit);
        glBindTexture(GL_TEXTURE_2D, texture->GetName());
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        return filter;
    };
    {
        const QO::System::DriverLock::Hold hold;
        textures[0]->BindToUnit(0, kNearest);
        textures[1]->BindToUnit(1, kNearest);
        // Unit 1 is active at this point. A bind that did not notice that unit 0 already holds
        // this texture would make unit 0 active again.
        textures[0]->BindToUnit(0, kNearest);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GL_TEXTURE1) << "the bind of what unit 0 held changed the active unit";

        // The texture is the same but the sampling is new. Unit 1 is still active and holds the
        // other texture, so a parameter set through the active unit's binding would reach the
        // wrong one.
        textures[0]->BindToUnit(0, kLinear);
        EXPECT_EQ(magnifyOf(textures[0]), GL_LINEAR);
        EXPECT_EQ(magnifyOf(textures[1]), GL_NEAREST) << "the other unit's texture took the sampling";
        // The lookups above bound textures with plain GL calls, so what is remembered about the
        // units is dropped.
        UnitBindings::Forget();
    }
    for (Object* texture : textures) {
        EXPECT_EQ(texture->Release(), 0);
    }
}

TEST_F(TextureTest, AFindForAFrameIsTheObjectThatTheIndexHoldsNow) {
    // The two indices share the place where a thread remembers its last find.
    constexpr std::uint32_t kOther = kIndex + 16;
    std::array<Object*, 2> textures{};
    for (const std::uint32_t index : {kIndex, kOther}) {
        Object* texture = qoTextureObjectCreate(index, {.format = kFormatRgba8, .width = 1, .height = 1});
        texture->AddRef();
        ASSERT_EQ(texture->UploadMemory(&kRed), QO::kOk);
        textures[index == kOther] = texture;
    }
    // Alternating the finds makes each index displace the other's remembered result; the second
    // round shows that a displaced entry is not mistaken for a match.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(FindForFrame(kIndex), textures[0]);
        EXPECT_EQ(FindForFrame(kOther), textures[1]);
    }
    EXPECT_EQ(QO::Shader::FindForFrame(kIndex), nullptr) << "the programs' directory has no such index";

    EXPECT_EQ(textures[0]->Release(), 0);
    // The find just before remembered this object. A remembered result must not outlive the
    // object, or the caller would get a dangling pointer.
    EXPECT_EQ(FindForFrame(kIndex), nullptr);
    // The new thread has remembered nothing yet, so it has to find the object in the directory.
    std::jthread([&] { EXPECT_EQ(FindForFrame(kOther), textures[1]); }).join();
    EXPECT_EQ(FindForFrame(kOther), textures[1]);
    EXPECT_EQ(textures[1]->Release(), 0);
    EXPECT_EQ(FindForFrame(kOther), nullptr);
}

TEST_F(TextureTest, AFullBufferRefusesAndRecovers) {
    qoTextureReleaseAll();
    ASSERT_EQ(qoTextureCreateBuffer(0, 3), 1);
    const Image image = Plain(1, 1, kRed);
    const auto file = TextureWriter().Add(image).Add(image).Add(image).Write();
    // Of the 3 entries only 2 take pictures here, so the third picture fails. The two before it
    // remain in the bank until it is released, which frees their entries for the last load.
    EXPECT_EQ(qoTextureLoadBank(file, kIndex, kNumberFromFirst, kBank), kLoadFailed);
    EXPECT_EQ(qoTextureGetCount(kBank), 2);
    EXPECT_EQ(qoTextureLoadBank(file, kIndex, kNumberFromFirst, kBank), kLoadFailed) << "no entry is left";
    qoTextureReleaseBank(kBank);
    EXPECT_EQ(qoTextureGetSize(kIndex + 1, nullptr, nullptr), 0);
    EXPECT_EQ(qoTextureLoadBank(OnePicture(kRed), 0, 0, kBank), 1);
}

TEST_F(TextureTest, ReleasingTheBufferDestroysTheTexturesStillLoadedButTheFixedOnes) {
    constexpr std::uint32_t kHeld = kIndex + 1;
    constexpr std::uint32_t kFixed = 0xFFFFFFF5;
    constexpr std::uint32_t kBankedFixed = 0xFFFFFFF6;
    ASSERT_EQ(qoTextureLoadBank(OnePicture(kRed), 0, 0, kBank), 1);
    ASSERT_EQ(qoTextureLoadBank(TextureWriter().Add(Plain(1, 1, kRed), {.index = kBankedFixed}).Write(), 0, 0, kBank),
              1);
    // Held as a model holds the textures of its layers, in no bank.
    std::array<Object*, 2> unbanked{};
    for (const std::uint32_t index : {kHeld, kFixed}) {
        Object* texture = qoTextureObjectCreate(index, {.format = kFormatRgba8, .width = 1, .height = 1});
        ASSERT_NE(texture, nullptr);
        texture->AddRef();
        ASSERT_EQ(texture->UploadMemory(&kGreen), QO::kOk);
        // Slot 0 takes kHeld and slot 1 kFixed.
        unbanked[index == kFixed] = texture;
    }
    // A fixed texture that a bank holds goes with the bank, as a bank release would let it go.
    const GLuint names[] = {qoTextureObjectFind(kIndex)->GetName(), unbanked[0]->GetName(),
                            qoTextureObjectFind(kBankedFixed)->GetName()};
    const GLuint fixedName = unbanked[1]->GetName();

    qoDrawStop();
    // References do not protect a texture inside the buffer: unbanked[0] is destroyed although the
    // test still holds it, so the pointer must not be used or released from here on. That is why
    // the GL names were collected beforehand.
    ASSERT_EQ(qoTextureReleaseBuffer(), 1);
    for (const GLuint name : names) {
        EXPECT_FALSE(glIsTexture(name)) << "texture " << name << " outlived its buffer";
    }
    EXPECT_EQ(qoTextureGetSize(kHeld, nullptr, nullptr), 0);
    ASSERT_EQ(qoTextureObjectFind(kFixed), unbanked[1]) << "a fixed texture lives outside the buffer";
    EXPECT_TRUE(glIsTexture(fixedName));
    EXPECT_EQ(unbanked[1]->Release(), 0);
    EXPECT_FALSE(glIsTexture(fixedName));
}

TEST_F(TextureTest, ReplacingTheBufferReleasesTheRenderTargetsAsReleasingItDoes) {
    constexpr std::uint32_t kTarget = kIndex + 2;
    ASSERT_TRUE(qoRenderTextureCreate(kTarget, 4, 4, qoTargetRgba8, 0));
    const GLuint name = qoTextureObjectFind(kTarget)->GetName();
    ASSERT_TRUE(glIsTexture(name));

    qoDrawStop();
    // Creating a buffer while one exists replaces it, and the render target in the old one must go
    // along with its texture.
    ASSERT_EQ(qoTextureCreateBuffer(0, 8), 1);
    const QO::ColourBuffer* colour = nullptr;
    EXPECT_FALSE(qoRenderTextureGetColorTarget(&colour, kTarget)) << "the target kept a texture of the old buffer";
    EXPECT_FALSE(glIsTexture(name));
    ASSERT_TRUE(qoRenderTextureCreate(kTarget, 4, 4, qoTargetRgba8, 0)) << "the index is free in the new buffer";
}

// The latest log line. It is global because the sink is a plain function with no pointer to carry
// state, and a lambda that captured something would not convert to one.
std::string g_log;

TEST_F(TextureTest, LyingFilesAreRefusedByTheLoaderAndTheFullCheck) {
    qoSetLogSink([](qoLogLevel, const char* format, std::va_list arguments) {
        char line[200];
        std::vsnprintf(line, sizeof(line), format, arguments);
        g_log = line;
    });
    const TextureWriter writer = TextureWriter().Add(Quarters(8, 16), {.index = kIndex, .mipmaps = true});
    const common::Bytes good = writer.Write();
    // Each case breaks one field of a valid file and names the log line expected for it. Offsets
    // and sizes close to 2^32 check that sums do not wrap: in 32 bits, 0xFFFFFFF0 + 0x20 would be
    // 0x10 and look as if it fitted.
    const struct {
        common::Bytes file;
        const char* line;
    } cases[] = {
        {Patched(good, 0, 'q'), "no QTLX"},
        {Patched<std::uint8_t>(good, 4, 3), "unknown version 3"},
        {Patched<std::uint32_t>(good, 20, 1), "ClutSize is not 0"},
        {Patched<std::uint32_t>(good, 24, 100), "too short: ImageSize"},
        {Patched<std::uint16_t>(good, 28, 48), "too short: picture_header"},  // No room for the level sizes.
        {Patched<std::uint8_t>(good, 33, 17), "bad picture size"},
        {Patched<std::uint16_t>(good, 36, 9), "too short: ImageSize"},  // Wider than level 0 has bytes for.
        {Patched<std::uint32_t>(good, 48, 0xFFFFFFF0), "too short: ImageOffset"},
        {Patched<std::uint32_t>(good, 68, 0xFFFFFF00), "too short: ImageSize"},  // A level's size.
        {Patched<std::uint32_t>(writer.Write(1), 16, 0), "too short: TotalSize"},
    };
    for (const auto& [file, line] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(qoTextureLoadBank(file, 0, 0, kBank), kLoadBadFormat);
        EXPECT_STRNE(qoResourceGetRefusal(), "");
        EXPECT_FALSE(CheckFile(file));
        EXPECT_EQ(g_log, std::string(" texture_data: ") + line + "\n");
    }
    // Every shorter prefix, the empty one included, must be refused, wherever the cut falls.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const common::Bytes cut(good.begin(), good.begin() + size);
        ASSERT_EQ(qoTextureLoadBank(cut, 0, 0, kBank), kLoadBadFormat) << size;
    }
    EXPECT_EQ(qoTextureLoadBank(Patched<std::uint8_t>(writer.Write(1), 5, 12), 0, 0, kBank), kLoadBadFormat);
    // This changes the byte of the pixel code. The layout stays valid, so the result is a failed
    // load and not a bad format.
    EXPECT_EQ(qoTextureLoadBank(Patched<std::uint8_t>(good, 35, 9), 0, 0, kBank), kLoadFailed);
    EXPECT_EQ(qoTextureGetCount(kBank), 0);

    common::Bytes longer = good;
    longer.resize(good.size() + 4);
    // Four bytes too many are reported in the log but do not fail the check.
    EXPECT_TRUE(CheckFile(longer));
    EXPECT_EQ(g_log, " texture_data: too large: remains=4\n");
    // Moves the file up by 4 bytes, over the spare ones at the end. The span then holds exactly
    // the good bytes, and its start address is the one thing wrong with it.
    std::shift_right(longer.begin(), longer.end(), 4);
    EXPECT_FALSE(CheckFile(std::span(longer).subspan(4)));
    EXPECT_TRUE(g_log.starts_with(" texture_data: bad align("));
    // Otherwise later tests would go on logging into g_log.
    qoSetLogSink(nullptr);
}

// The first DXT1 case has 2048 bytes per row of blocks, so 32 block rows fit in 65536, or 128
// pixel rows. At 1200 wide, 27 block rows or 108 pixel rows would fit, but the result is the power
// of two below, 64. RGBA8 takes 4800 bytes a row and gets 13 without such rounding. With no
// ChunkSize the whole height is one band.
TEST(TextureBands, FollowTheBandSizeOnlyInAChunkedUpload) {
    const Pacing paced = {.ChunkSize = 16, .BandSize = 65536};
    EXPECT_EQ(Transfer(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT).BandRows(1024, 1024, paced), 128);
    EXPECT_EQ(Transfer(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT).BandRows(1200, 1024, paced), 64);
    EXPECT_EQ(Transfer(GL_RGBA8).BandRows(1200, 1024, paced), 13);
    EXPECT_EQ(Transfer(GL_RGBA8).BandRows(1200, 1024, {.BandSize = 65536}), 1024);
    EXPECT_EQ(Transfer(GL_LUMINANCE8).BandRows(3, 1024, {.ChunkSize = 16, .BandSize = 30}), 1024);
}

}  // namespace
}  // namespace test
