/*
 * Brings up the renderer, shaders, fonts, messages and movie player for a test, draws single
 * frames and reads them back as pictures, and writes small movies for tests to play. The
 * constructor builds two scenes: one for the glyph cache, which stays off until a test asks for
 * it, and one for the screen. DrawFrame queues the test's draws and the layer manager's, waits for
 * the draw thread and puts the pixels in order. The destructor first lets the draw thread finish,
 * then takes the parts down in an order that respects what they use of each other.
 */
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

#include <fstream>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Shader/Shader.h"
#include "APP/System/File/LoadRequest.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "engine/Draw/Draw.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

/// The renderer's buffers take 55 MB of it. The rest holds at once what the fonts and a screen load together: the
/// file thread reads ahead of the frames that register and free what it has read, as far as the machine's load lets
/// it, and in a smaller heap a font's pages now and then found no room and were not shown.
constexpr std::size_t kLayoutHeapSize = 128 << 20;

constexpr int kWidth = 1360;
constexpr int kHeight = 768;

// The values are scene numbers and also index kSceneCapacities, so both must keep the same order.
enum Scene { kTextScene, kScreenScene };
constexpr int kSceneCapacities[] = {256, 256};

constexpr Sys::FadeOverlay kFade = {
    .initialize = [] { Sys::Fade::Initialize(); },
    .finalize = Sys::Fade::Finalize,
    .draw = [] { Sys::Fade::Draw(kWidth, kHeight); },
};

// A new value of get_scene_inout restarts the age, and the third call of step with it raises a
// flag: 1 leads to the in flag, a larger value to the out flag. The calls give ages 1, 2 and 3,
// and 3 is the first to pass. Setting the same value again restarts nothing.
constexpr const char* kInOutScript = R"(
    var seen = 0;
    var age = 0;
    _global.frames = 0;
    function step() {
        _global.frames = _global.frames + 1;
        if (_global.get_scene_inout != undefined && _global.get_scene_inout != seen) {
            seen = _global.get_scene_inout;
            age = 0;
        }
        age = age + 1;
        _global.get_scene_flag_in = seen == 1 && age >= 3 ? 1 : 0;
        _global.get_scene_flag_out = seen > 1 && age >= 3 ? 1 : 0;
    }
    flash.external.ExternalInterface.addCallback("flash_function", this, step);
)";

}  // namespace

LayoutFixture::LayoutFixture() : SystemFixture(kLayoutHeapSize) {
    for (const char* folder : {"data/Common", "data/Font", "data/Shader", "data/MsgDB", "data/Flash"}) {
        // A folder that the build tree does not have is skipped, so a test that needs none of its
        // files still runs.
        if (const auto source = BuildPath("tree") / folder; exists(source)) {
            rig::LinkTree(source, folder);
        }
    }
    PrepareDisplay({.width = 0, .height = 0});
    Sys::Shader::Initialize();
    Sys::Render::Initialize({}, kFade);
    Sys::Performance::Initialize();
    // The loader gets a way to make a GL context that shares objects with the main one; the shared
    // pointer's deleter destroys it with its last owner.
    LoadRequest::SetGraphics(
        {[] { return std::shared_ptr<void>(qoGLContextCreateShared(), qoGLContextDestroy); }, qoGLWait});
    Sys::Util::SysTextureLoadBankFile("sim:data/Common/Texture/Global.qot", Sys::Util::kGlobalTextureBank,
                                      Sys::Util::kWhiteTexture, QO::Texture::kNumberFromFirst);
    // The font takes its painter from Shader, so Shader has to be initialised before it.
    Sys::Font::Initialize(Sys::Shader::GetFontPainter());
    Sys::Flash::Initialize();
    Sys::Shader::Load(0);
    auto& messages = Sys::MessageDBManager::GetInstance();
    messages.LoadMessageDataBase(messages.kResidentTablePath, nullptr);
    // Loading goes on across frames, and the messages need their Update in each of them. EXPECT is
    // used because an ASSERT cannot return from a constructor.
    EXPECT_TRUE(RunFramesUntil([&] {
        messages.Update();
        return !Sys::Shader::IsLoading() && messages.IsReady();
    }));

    Sys::Render& render = *Sys::Render::GetInstance();
    render.createScene(kSceneCapacities);
    // The text scene has no target of its own until UseGlyphCache or its variant sets one, so it
    // must not draw before that.
    render.SetSceneEnable(kTextScene, false);
    constexpr qoColor kBackground = {0.0f, 0.0f, 0.0f, 1.0f};
    // The screen starts each frame opaque black, so a pixel that nothing draws counts as dark in
    // the tests.
    render.SetSceneClear(kScreenScene, qoClearAll, &kBackground, 1.0f);
}

LayoutFixture::~LayoutFixture() {
    // The frames that the draw thread was handed still draw the movies, with their fonts and programs.
    qoDrawWaitIdle();
    // Registered draws may refer to objects local to the test body, which are gone by now, so they
    // are dropped before anything else.
    LayoutLayerMgr::GetInstance().Clear();
    LoadRequest::Finalize();
    Mode::GameInfo::Finalize();
    Sys::MessageDBManager::Finalize();
    Sys::Flash::Finalize();
    Sys::Font::Finalize();
    Sys::Performance::Finalize();
    // Shader goes in two steps around the renderer: its programs before Render is finalised, the
    // rest after it, as it was also initialised before Render.
    Sys::Shader::ReleasePrograms();
    Sys::Render::Finalize();
    Sys::Shader::Finalize();
}

void LayoutFixture::UseGlyphCache() {
    // A default WorkParam carries the texture index and size of the glyph cache, so the target
    // made here is the one the movie player uses.
    const Sys::Flash::WorkParam cache;
    EXPECT_TRUE(qoRenderTextureCreate(cache.textureIndex, cache.width, cache.height, qoTargetRgba8, 0));
    Sys::Render& render = *Sys::Render::GetInstance();
    render.SetSceneTarget(kTextScene, cache.textureIndex, 0, Sys::RenderScene::kOwnBegin, cache.width, cache.height);
    constexpr qoColor kUnused = {};
    // A clear mask of 0 leaves the texture as it is, so glyphs printed in earlier frames stay in
    // the cache; the colour and depth given are not used.
    render.SetSceneClear(kTextScene, 0, &kUnused, 1.0f);
    render.SetSceneEnable(kTextScene, true);
}

void LayoutFixture::UseGlyphCacheWithNearDepth() {
    const Sys::Flash::WorkParam cache;
    EXPECT_TRUE(qoRenderTextureCreate(cache.textureIndex, cache.width, cache.height,
                                      qoTargetRgba8 | qoTargetDepth24Stencil8, 0));
    Sys::Render& render = *Sys::Render::GetInstance();
    render.SetSceneTarget(kTextScene, cache.textureIndex, 0, Sys::RenderScene::kOwnBegin, cache.width, cache.height);
    constexpr qoColor kUnused = {};
    // Colour is not in the mask, so cached glyphs stay. With the depth at 0.0, a glyph printed
    // with an ordinary less-than depth test would fail it and be missing.
    render.SetSceneClear(kTextScene, qoClearDepth | qoClearStencil, &kUnused, 0.0f);
    render.SetSceneEnable(kTextScene, true);
}

void LayoutFixture::DropGlyphCache() {
    // The scene is switched off before its target is released, or it would go on drawing into a
    // texture that is gone.
    Sys::Render::GetInstance()->SetSceneEnable(kTextScene, false);
    qoRenderTextureRelease(Sys::Flash::GetCacheTextureIndex());
}

Picture LayoutFixture::DrawFrame(const std::function<void()>& control) {
    Picture picture = {kWidth, kHeight, std::vector<Pixel>(kWidth * kHeight)};
    Sys::Render& render = *Sys::Render::GetInstance();
    Sys::Flash::Update();
    render.BeginFrame();
    control();
    render.PushDrawCallback(kScreenScene, [] { LayoutLayerMgr::GetInstance().Draw(); });
    // Runs on the draw thread and writes through a reference into the local picture, so DrawFrame
    // may not touch or return the picture until qoDrawWaitIdle has come back.
    const auto read = [&picture] {
        qoDrawEnd();
        qoDrawReadPixels(picture.pixels.data(), picture.pixels.size() * sizeof(Pixel), 0);
        qoDrawBegin();
    };
    render.GetPostPacket().Push(read, std::numeric_limits<float>::lowest());
    render.end(true);
    qoDrawWaitIdle();

    // The rows arrive from the bottom, and each pixel's alpha first.
    for (Pixel& pixel : picture.pixels) {
        // The fields arrive shifted by one: r holds alpha, g red, b green and a blue. Opaque blue
        // comes as 255, 0, 0, 255 and becomes 0, 0, 255, 255.
        pixel = {pixel.g, pixel.b, pixel.a, pixel.r};
    }
    // Swaps row y with row 767 - y. Half the height is enough, from 0 with 767 to 383 with 384;
    // going on would turn the picture back.
    for (int y = 0; y < kHeight / 2; ++y) {
        const auto row = picture.pixels.begin() + y * kWidth;
        std::swap_ranges(row, row + kWidth, picture.pixels.end() - (y + 1) * kWidth);
    }
    return picture;
}

void LayoutFixture::Keep(const Picture& picture, const std::string& name) {
    if (const char* folder = std::getenv("CABINET_SHOTS")) {
        std::ofstream file(std::filesystem::path(folder) / (name + ".ppm"), std::ios::binary);
        file << "P6 " << picture.width << ' ' << picture.height << " 255\n";
        for (const Pixel pixel : picture.pixels) {
            // The channels are bytes and are streamed as raw characters, as the binary P6 format
            // wants them. Alpha is left out.
            file << pixel.r << pixel.g << pixel.b;
        }
    }
}

void LayoutFixture::SaveMovie(tools::movie::MovieWriter& writer, const tools::movie::Timeline& root,
                              const std::string& name) {
    constexpr std::uint32_t kFirstNumber = 0xF000;  // Beyond the game's own.
    // Each movie of a test gets the next number, 0xF000, then 0xF001, so two movies loaded
    // together do not share one.
    writer.Write(root, kFirstNumber + m_uiMovies++).Save("data/Flash/" + name);
}

void LayoutFixture::SaveInOutMovie(const std::string& name, const ostrel::Rectangle& box, ostrel::Color color,
                                   const std::string& text, const std::string& script) {
    const auto channel = [](int value) { return static_cast<std::uint8_t>(value); };
    // A 4 x 4 image of one colour is enough, since the picture is stretched over the box.
    const tools::Image fill(4, 4, tools::Color{channel(color.red), channel(color.green), channel(color.blue)});
    tools::movie::MovieWriter writer(name);
    tools::movie::Timeline root;
    // The test's script follows the protocol's in the same text, so it can use its variables, such
    // as seen and age.
    root.Add({writer.Picture(writer.AddImage("box.tga", fill), box)}).Run({kInOutScript + script});
    if (!text.empty()) {
        root.Add({writer.StaticText(text, 28), tools::movie::At(box.xmin + 10, box.ymin + 40)});
    }
    SaveMovie(writer, root, name);
}

}  // namespace test
