#include <algorithm>
#include <array>
#include <functional>
#include <limits>

#include "APP/System/Render/Render.h"
#include "APP/System/Render/Sprite.h"
#include "engine/qo.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace {

constexpr int kTargetScene = 0;
constexpr int kScreenScene = 1;
constexpr std::array<int, 2> kCapacities = {16, 16};
constexpr std::uint32_t kTarget = 0x50000001;
constexpr std::uint32_t kWhite = 0x7F000000;
constexpr int kPatchSide = 100;
constexpr std::size_t kMemorySize = 64 << 20;
constexpr std::size_t kVertexRingSize = 3 << 20;

/// A view matrix as a camera that looks straight down leaves it: its first row is 0, and it moves far away.
qoMatrix LeftOverView() {
    qoMatrix view = qoMatrix::Identity();
    view.m[0][0] = 0.0f;
    view.m[3][0] = 19379.0f;
    view.m[3][2] = -118707.0f;
    return view;
}

class SceneDrawTest : public testing::Test {
protected:
    SceneDrawTest() {
        test::PrepareDisplay({.width = 0, .height = 0});
        qoMemoryInit({.mainSize = kMemorySize, .vertexRingSize = kVertexRingSize});
        Sys::Render::Initialize({});
        constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
        EXPECT_EQ(qoTextureLoadFromMemoryPointer(&kOpaqueWhite, kWhite, 1, 1, kFormatRgba8, 0, 0), 1);
        EXPECT_TRUE(qoRenderTextureCreate(kTarget, 64, 64, qoTargetRgba8 | qoTargetDepth24Stencil8, 0));
        Sys::Render& render = *Sys::Render::GetInstance();
        render.createScene(kCapacities);
        render.SetSceneTarget(kTargetScene, kTarget, 0, Sys::RenderScene::kOwnBegin, 64, 64);
        constexpr qoColor kBackground = {0.0f, 0.0f, 0.0f, 1.0f};
        render.SetSceneClear(kScreenScene, qoClearAll, &kBackground, 1.0f);
    }
    ~SceneDrawTest() override {
        qoDrawWaitIdle();
        Sys::Render::Finalize();
    }

    /// A frame with a white patch on the screen; answers how many of the window's pixels are white.
    static int CountWhite(const std::function<void()>& before) {
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        before();
        Sys::Util::SpriteParam patch;
        patch.position = {100.0f, 100.0f, 10.0f};
        patch.width = kPatchSide;
        patch.height = kPatchSide;
        patch.flags = qoSpriteNoDepthTest;
        patch.texture = kWhite;
        Sys::Util::SysSpriteDraw(patch, kScreenScene);

        std::vector<std::array<std::uint8_t, 4>> pixels(static_cast<std::size_t>(render.GetWidth()) *
                                                        render.GetHeight());
        render.GetPostPacket().Push(
            [&pixels] {
                qoDrawEnd();
                qoDrawReadPixels(pixels.data(), pixels.size() * sizeof(pixels.front()), 0);
                qoDrawBegin();
            },
            std::numeric_limits<float>::lowest());
        render.end(true);
        qoDrawWaitIdle();
        return static_cast<int>(std::ranges::count(pixels, std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    }
};

// A mode that draws no pass of its own between its world and the screen relies on this: the race texture on its
// screen stayed black under what a camera had left on the matrix.
TEST_F(SceneDrawTest, ScreenSpritesAreNotPlacedOnAMatrixThatEarlierCodeLeft) {
    const std::function<void()> leftOvers[] = {
        [] {},
        [] {
            const qoMatrix view = LeftOverView();
            qoMatrixSet(&view);
        },
        [] {
            Sys::Render::PushDrawCallback(kTargetScene, [] {
                const qoMatrix view = LeftOverView();
                qoMatrixPush();
                qoMatrixSet(&view);
            });
        },
    };
    for (std::size_t leftOver = 0; leftOver < std::size(leftOvers); ++leftOver) {
        EXPECT_EQ(CountWhite(leftOvers[leftOver]), kPatchSide * kPatchSide) << "left over " << leftOver;
    }
}

// A target scene that queues nothing is not begun at all, unless it clears its colour: what an earlier frame drew there
// stays for the frames that read it, and a clear still empties it.
TEST_F(SceneDrawTest, ATargetSceneWithNothingQueuedKeepsItsPictureUnlessItClears) {
    Sys::Render& render = *Sys::Render::GetInstance();
    const int screen = render.GetWidth() * render.GetHeight();
    struct Case {
        std::uint32_t clearFlags;
        int white;
    };
    const Case cases[] = {{0, screen}, {qoClearColor, kPatchSide * kPatchSide}};
    for (const Case& each : cases) {
        render.SetSceneClear(kTargetScene, 0, nullptr, 1.0f);
        render.BeginFrame();
        Sys::Util::SpriteParam fill;
        fill.width = 200;
        fill.height = 200;
        fill.position = {0.0f, 0.0f, 10.0f};
        fill.flags = qoSpriteNoDepthTest;
        fill.texture = kWhite;
        Sys::Util::SysSpriteDraw(fill, kTargetScene);
        render.end(true);
        qoDrawWaitIdle();

        constexpr qoColor kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
        render.SetSceneClear(kTargetScene, each.clearFlags, &kBlack, 1.0f);
        EXPECT_EQ(CountWhite([] { Sys::Util::SysTextureDrawScreen(kTarget, kScreenScene, false, false); }), each.white)
            << "clear flags " << each.clearFlags;
    }
}

}  // namespace
