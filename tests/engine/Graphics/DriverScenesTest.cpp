// The draw thread keeps the scenes that it has in flight below the software rasteriser's limit, past which that driver
// draws a context's scenes one at a time for good, and can still have every scene of its context begun anew.
#include <malloc.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/Display/DriverLock.h"
#include "engine/Display/DriverScenes.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Texture/GLFormat.h"
#include "platform/Gl/Gl.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

using QO::System::DriverScenes::kDriverScenes;

/// The C heap's bytes in use, where the software rasteriser keeps its pixels and its scenes.
std::ptrdiff_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::ptrdiff_t>(heap.uordblks + heap.hblkhd);
}

/// Targets of the draw thread's context, made and deleted there.
struct Targets {
    enum Target { kBusy, kPixel, kOtherPixel, kCount };
    static constexpr int kBusySide = 64;

    std::array<GLuint, kCount> textures = {};
    std::array<GLuint, kCount> framebuffers = {};
    bool renewed = false;
    int renewedScenes = 0;  ///< That the draw thread's next renewal begins.
};

void Make(void* argument) {
    Targets& targets = *static_cast<Targets*>(argument);
    glGenTextures(Targets::kCount, targets.textures.data());
    glGenFramebuffersEXT(Targets::kCount, targets.framebuffers.data());
    for (int target = 0; target < Targets::kCount; ++target) {
        const int side = target == Targets::kBusy ? Targets::kBusySide : 1;
        qoTextureStorageCreate2D(targets.textures[target], GL_TEXTURE_2D, GL_RGBA8, side, side);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, targets.framebuffers[target]);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, targets.textures[target],
                                  0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

/// Keeps the raster threads busy for a while: the scenes begun behind it are all in flight at once.
void DrawLongPass(const Targets& targets) {
    constexpr int kLayers = 4000;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, targets.framebuffers[Targets::kBusy]);
    glViewport(0, 0, Targets::kBusySide, Targets::kBusySide);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (int layer = 0; layer < kLayers; ++layer) {
        glRecti(-1, -1, 1, 1);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDisable(GL_BLEND);
    glFlush();
}

/// A long pass, and behind it `scenes` one-pixel targets, one after another, each change of target noted as the
/// engine's targets note theirs: left alone, all of them would be in flight at once.
void DrawBehindPass(const Targets& targets, int scenes) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    DrawLongPass(targets);
    for (int scene = 0; scene < scenes; ++scene) {
        QO::System::DriverScenes::NoteTargetChange();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT,
                             targets.framebuffers[scene % 2 == 0 ? Targets::kPixel : Targets::kOtherPixel]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glFlush();
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

/// Twice as many targets as the driver makes scenes.
void DrawMany(void* argument) {
    DrawBehindPass(*static_cast<const Targets*>(argument), 2 * kDriverScenes);
}

/// A few targets behind the pass, all in flight at once.
constexpr int kFewScenes = 4;
void DrawFew(void* argument) {
    DrawBehindPass(*static_cast<const Targets*>(argument), kFewScenes);
}

/// Scenes that each draw with a texture of their own, which is deleted as they are drawn, and that end without any
/// change of target: each as the driver lock is given back, as a wait gives it.
struct HeldTextures {
    static constexpr int kScenes = 24;
    static constexpr int kSide = 512;
    static constexpr std::ptrdiff_t kBytes = std::ptrdiff_t{kSide} * kSide * 4;

    Targets targets;
    std::array<GLuint, kScenes> textures = {};
    int side = kSide;
    std::thread::id drawnOn;
};

void DrawHeldTextures(void* argument) {
    HeldTextures& held = *static_cast<HeldTextures*>(argument);
    held.drawnOn = std::this_thread::get_id();
    glGenTextures(HeldTextures::kScenes, held.textures.data());
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(held.side) * held.side * 4, 0x40);
    for (const GLuint texture : held.textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, held.side, held.side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    DrawLongPass(held.targets);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, held.targets.framebuffers[Targets::kPixel]);
    glViewport(0, 0, 1, 1);
    glEnable(GL_TEXTURE_2D);
    for (const GLuint texture : held.textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        const QO::System::DriverLock::Release release(QO::System::DriverLock::Meanwhile::CallsGl);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(HeldTextures::kScenes, held.textures.data());
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void NoteThread(void* argument) {
    *static_cast<std::thread::id*>(argument) = std::this_thread::get_id();
}

void Renew(void* argument) {
    QO::System::DriverScenes::AskToRenew();
    static_cast<Targets*>(argument)->renewed = QO::System::DriverScenes::RenewIfAsked();
}

void CountRenewed(void* argument) {
    static_cast<Targets*>(argument)->renewedScenes = QO::System::DriverScenes::RenewedScenes();
}

void Delete(void* argument) {
    Targets& targets = *static_cast<Targets*>(argument);
    glDeleteFramebuffersEXT(Targets::kCount, targets.framebuffers.data());
    glDeleteTextures(Targets::kCount, targets.textures.data());
}

class DriverScenesTest : public GraphicsTest {
protected:
    /// A frame whose end, which is not waited for, goes to the end thread and draws there.
    static void InEnd(qoDrawFunction function, HeldTextures& held) {
        qoDrawMarkEnd();
        qoDrawCallback(function, &held);
        ASSERT_EQ(qoDrawPresentNoWait(), 0);
        qoDrawWaitIdle();
    }

    template <typename Argument>
    static void InFrame(qoDrawFunction function, Argument& argument) {
        qoDrawCallback(function, &argument);
        ASSERT_TRUE(FinishFrame());
    }
};

TEST_F(DriverScenesTest, EverySceneIsBegunAnewAfterMoreTargetsThanTheDriverHasScenes) {
    Targets targets;
    InFrame(&Make, targets);
    InFrame(&DrawMany, targets);
    InFrame(&Renew, targets);
    InFrame(&Delete, targets);
    EXPECT_TRUE(targets.renewed) << "the driver had the draw thread's scenes drawn one at a time";
}

TEST_F(DriverScenesTest, ARenewalBeginsAsManyScenesAsWereInFlightAndAFewMore) {
    // A scene that the driver makes costs a block of the heap, and another the first time that it is begun again, and
    // it keeps both for good: a context that had few scenes in flight gets few more from its renewals.
    using QO::System::DriverScenes::kMostInFlight;
    using QO::System::DriverScenes::kOtherScenes;
    Targets targets;
    InFrame(&Make, targets);
    InFrame(&DrawFew, targets);
    InFrame(&CountRenewed, targets);
    // The pass is in flight with them, and the last target is ended by the frame's flush.
    EXPECT_EQ(targets.renewedScenes, 1 + kFewScenes + kOtherScenes);
    const std::ptrdiff_t before = HeapInUse();
    InFrame(&Renew, targets);
    InFrame(&Renew, targets);
    const std::ptrdiff_t after = HeapInUse();
    EXPECT_TRUE(targets.renewed);
    constexpr std::ptrdiff_t kSceneBytes = 128 * 1024;
    EXPECT_LT(after - before, (kOtherScenes + 1 + kFewScenes) * kSceneBytes)
        << "bytes of the heap that two renewals made";

    // However long the queue, no more are counted than are let in flight.
    InFrame(&DrawMany, targets);
    InFrame(&CountRenewed, targets);
    EXPECT_EQ(targets.renewedScenes, kMostInFlight + kOtherScenes);
    InFrame(&Delete, targets);
}

TEST_F(DriverScenesTest, ARenewalBeginsAnewTheScenesThatFlushesWithoutATargetChangeEnded) {
    // Each scene keeps its deleted texture until a scene is begun in it again: a renewal that began fewer scenes than
    // were in flight would leave the others' textures in the heap.
    // A first round with textures of a pixel gives the context its scenes, and the driver what it makes once for such
    // draws.
    HeldTextures held;
    InFrame(&Make, held.targets);
    held.side = 1;
    InFrame(&DrawHeldTextures, held);
    InFrame(&Renew, held.targets);
    const std::ptrdiff_t before = HeapInUse();
    held.side = HeldTextures::kSide;
    InFrame(&DrawHeldTextures, held);
    InFrame(&Renew, held.targets);
    const std::ptrdiff_t left = HeapInUse() - before;
    EXPECT_TRUE(held.targets.renewed);
    EXPECT_LT(left, HeldTextures::kScenes * HeldTextures::kBytes / 4) << "bytes of the deleted textures' heap left";
    InFrame(&Delete, held.targets);
}

TEST_F(DriverScenesTest, TheEndThreadBeginsItsScenesAnewWhileFramesAreDrawnWhole) {
    // A menu's frames are drawn whole by the draw thread: the end thread is handed nothing then, and its scenes would
    // keep what the last race's ends drew with.
    HeldTextures held;
    std::thread::id drawThread;
    InFrame(&Make, held.targets);
    InFrame(&NoteThread, drawThread);
    held.side = 1;
    InEnd(&DrawHeldTextures, held);
    ASSERT_NE(held.drawnOn, drawThread) << "the end went to the end thread";
    qoGLRenewScenes();
    InFrame(&NoteThread, drawThread);
    const std::ptrdiff_t before = HeapInUse();
    held.side = HeldTextures::kSide;
    InEnd(&DrawHeldTextures, held);
    qoGLRenewScenes();
    InFrame(&NoteThread, drawThread);
    InFrame(&NoteThread, drawThread);
    const std::ptrdiff_t left = HeapInUse() - before;
    EXPECT_LT(left, HeldTextures::kScenes * HeldTextures::kBytes / 4) << "bytes of the deleted textures' heap left";
    InFrame(&Delete, held.targets);
}

}  // namespace
}  // namespace test
