// The screen's depth and stencil are cleared only for frames that use them after the clear, and a frame that uses
// them sees them as cleared all the same.
#include <chrono>
#include <functional>
#include <semaphore>
#include <thread>
#include <vector>

#include "engine/Display/DriverLock.h"
#include "engine/Draw/RequestManager.h"
#include "platform/Gl/Gl.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

constexpr qoColor kOpaqueRed = {1, 0, 0, 1};
constexpr qoColor kOpaqueGreen = {0, 1, 0, 1};
constexpr Area kLeft = {0, 0, 8, 4};
constexpr float kNear = 10.0f;
constexpr float kFar = 40.0f;

std::uint32_t Stencil(qoStencil preset) {
    return preset << qoSpriteStencilShift;
}

/// The depth and stencil of one pixel of the screen, read past the frame's plan.
struct Buffers {
    float depth = 0.0f;
    int stencil = -1;
};

class ClearTest : public GraphicsTest {
protected:
    static void Draw(qoSprite sprite, std::uint32_t flags = 0) {
        sprite.flags |= flags;
        qoDrawSprite(&sprite);
    }

    static void Clear(std::uint32_t flags) {
        qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        qoDrawSetClearDepth(1.0f);
        qoDrawClear(flags);
    }

    static Picture DrawAndRead(const std::function<void()>& draw) {
        qoDrawBegin();
        draw();
        qoDrawEnd();
        return FinishAndRead();
    }

    /// Leaves near depth and a stencil of 1 over the left patch.
    static void MarkLeft() {
        Render([] { Draw(Patch(kLeft, kOpaqueGreen, kNear), Stencil(qoStencilMark)); });
    }

    /// A frame like the finishing pass of a race: it clears everything and then draws without depth or stencil, after
    /// `afterClear` if there is one. Its callback says that it reads nothing, so what it reads is what the frame's own
    /// draws would have met.
    Buffers DrawWithoutDepth(const std::function<void()>& afterClear = {}) {
        Buffers seen;
        Clear(qoClearAll);
        if (afterClear) {
            afterClear();
        }
        qoDrawBegin();
        Draw(Patch({16, 0, 8, 4}, kOpaqueRed, kFar), qoSpriteNoDepthTest | qoSpriteNoDepthWrite);
        qoDrawEnd();
        qoDrawCallbackNoDraw(
            [](void* buffers) {
                auto& read = *static_cast<Buffers*>(buffers);
                GLint size[4] = {};
                glGetIntegerv(GL_VIEWPORT, size);
                const GLint row = size[3] - 2;
                glReadPixels(1, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &read.depth);
                GLubyte stencil = 0;
                glReadPixels(1, row, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
                read.stencil = stencil;
            },
            &seen);
        const Picture picture = FinishAndRead();
        EXPECT_EQ(picture.At(1, 1), kBlack) << "the colour is cleared all the same";
        EXPECT_EQ(picture.At(17, 1), kRed);
        return seen;
    }
};

TEST_F(ClearTest, AFrameThatDrawsWithoutDepthOrStencilLeavesThemUncleared) {
    MarkLeft();
    const Buffers seen = DrawWithoutDepth();
    EXPECT_LT(seen.depth, 0.99f);
    EXPECT_EQ(seen.stencil, 1);

    // A callback that may draw keeps the clear.
    MarkLeft();
    Clear(qoClearAll);
    qoDrawCallback([](void*) {}, nullptr);
    const Buffers kept = DrawWithoutDepth();
    EXPECT_EQ(kept.depth, 1.0f);
    EXPECT_EQ(kept.stencil, 0);

    // So does a read of the screen's depth, bottom row first.
    MarkLeft();
    std::vector<std::uint32_t> depths(static_cast<std::size_t>(m_settings.width * m_settings.height));
    Clear(qoClearAll);
    qoDrawReadPixels(depths.data(), depths.size() * sizeof(std::uint32_t), qoReadDepth);
    FinishAndRead();
    const std::size_t topLeft = static_cast<std::size_t>((m_settings.height - 2) * m_settings.width + 1);
    EXPECT_NEAR(depths[topLeft] / 4294967295.0, 1.0, 1e-6);
}

// Each frame that follows one whose clear was left out must meet the cleared buffers: a far patch shows through where
// the near one was, and a draw inside the stencil draws nothing.
TEST_F(ClearTest, AFrameThatUsesDepthOrStencilAfterOneThatDidNotSeesThemCleared) {
    const struct {
        const char* what;
        std::uint32_t clear;  ///< Before the draws; 0 for none.
        std::uint32_t flags;  ///< Of the far patch.
    } cases[] = {
        {"cleared, then tested", qoClearAll, 0},
        {"tested without a clear", 0, 0},
        {"depth cleared, stencil tested", qoClearColor | qoClearDepth, Stencil(qoStencilInsideAnyDepth)},
        {"stencil cleared, depth tested", qoClearColor | qoClearStencil, 0},
    };
    for (const auto& each : cases) {
        MarkLeft();
        DrawWithoutDepth();
        if (each.clear != 0) {
            Clear(each.clear);
        }
        const Picture picture = DrawAndRead([&] {
            Draw(Patch(kLeft, kOpaqueRed, kFar), each.flags);
            Draw(Patch({0, 0, 4, 4}, kOpaqueGreen, kNear), Stencil(qoStencilInside));
            Draw(Patch({4, 0, 4, 4}, kOpaqueGreen, 50.0f));
        });
        const bool stencilTested = (each.flags & Stencil(qoStencilInsideAnyDepth)) != 0;
        EXPECT_EQ(picture.At(1, 1), stencilTested ? kBlack : kRed) << each.what;
        EXPECT_EQ(picture.At(5, 1), stencilTested ? kGreen : kRed) << each.what;
    }
}

// What is drawn into a render texture uses that target's depth, not the screen's; what is drawn after it on the screen
// uses the screen's again.
TEST_F(ClearTest, ARenderTexturesDrawsKeepOnlyItsOwnClear) {
    constexpr std::uint32_t kTexture = 0x70000001;
    ASSERT_TRUE(qoRenderTextureCreate(kTexture, 16, 8, qoTargetRgba8 | qoTargetDepth24Stencil8, 0));
    const auto drawInto = [] {
        ASSERT_TRUE(qoRenderTextureBegin(kTexture));
        Clear(qoClearAll);
        qoDrawBegin();
        Draw(Patch({0, 0, 16, 8}, kOpaqueGreen, kNear));
        qoDrawEnd();
        qoRenderTextureEnd();
    };
    MarkLeft();
    const Buffers seen = DrawWithoutDepth(drawInto);
    EXPECT_LT(seen.depth, 0.99f);
    EXPECT_EQ(seen.stencil, 1);

    MarkLeft();
    Clear(qoClearAll);
    drawInto();
    const Picture picture = DrawAndRead([] { Draw(Patch(kLeft, kOpaqueRed, kFar)); });
    EXPECT_EQ(picture.At(1, 1), kRed);
}

// A frame's end may be sent by a thread of its own while the next frame starts. A clear that such an end leaves out is
// owed from there, and the next frame that draws with the screen's depth before clearing it pays it only after that
// end.
TEST_F(ClearTest, AFramePaysAClearOnlyAfterTheEndThatLeftItOut) {
    struct Gate {
        std::binary_semaphore entered{0};
        std::binary_semaphore open{0};
    } gate;
    MarkLeft();
    qoDrawMarkEnd();
    qoDrawCallbackNoDraw(
        [](void* held) {
            // Held up as at a wait for queued work, with the driver lock given back, so that the next frame may go on.
            const QO::System::DriverLock::Release release(QO::System::DriverLock::Meanwhile::CallsGl);
            static_cast<Gate*>(held)->entered.release();
            static_cast<Gate*>(held)->open.acquire();
        },
        &gate);
    Clear(qoClearAll);
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    if (!gate.entered.try_acquire_for(std::chrono::seconds(60))) {
        gate.open.release();
        FAIL() << "the end never started";
    }
    // The end stands before its clear. Marked as overwriting what that end reads only from here on, this frame could
    // start before the end is sent; its payment must not.
    qoDrawMarkOverwrite();
    qoDrawBegin();
    Draw(Patch(kLeft, kOpaqueRed, kFar));
    qoDrawEnd();
    qoDrawMarkEnd();
    EXPECT_EQ(qoDrawPresentNoWait(), 0);
    const std::jthread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.open.release();
    });
    qoDrawWaitIdle();
    EXPECT_EQ(TakeScreenshot().At(1, 1), kRed);
}

// A clear that leaves part of the screen as it was is made as it is asked for.
TEST_F(ClearTest, OnlyAClearOfTheWholeScreenIsLeftOut) {
    MarkLeft();
    // The scissor of the last bracket holds for the clear that opens the next frame.
    qoDrawSetScissor(0, 0, 64, 64);
    qoDrawBegin();
    qoDrawEnd();
    qoDrawSetScissor(0, 0, 128, 64);
    const Buffers seen = DrawWithoutDepth();
    EXPECT_EQ(seen.depth, 1.0f);
    EXPECT_EQ(seen.stencil, 0);
}

}  // namespace
}  // namespace test
