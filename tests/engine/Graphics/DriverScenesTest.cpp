// The draw thread keeps the scenes that it has in flight below the software rasteriser's limit, past which that driver
// draws a context's scenes one at a time for good, and can still have every scene of its context begun anew.
#include <array>

#include "engine/Display/DriverScenes.h"
#include "engine/Draw/Draw.h"
#include "engine/Texture/GLFormat.h"
#include "platform/Gl/Gl.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

using QO::System::DriverScenes::kDriverScenes;

/// Targets of the draw thread's context, made and deleted there.
struct Targets {
    enum Target { kBusy, kPixel, kOtherPixel, kCount };
    static constexpr int kBusySide = 64;

    std::array<GLuint, kCount> textures = {};
    std::array<GLuint, kCount> framebuffers = {};
    bool renewed = false;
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

/// A long pass, and behind it twice as many one-pixel targets as the driver makes scenes, one after another, each
/// change of target noted as the engine's targets note theirs: left alone, all of them would be in flight at once.
void DrawMany(void* argument) {
    const Targets& targets = *static_cast<const Targets*>(argument);
    constexpr int kLayers = 4000;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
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
    glFlush();
    for (int scene = 0; scene < 2 * kDriverScenes; ++scene) {
        QO::System::DriverScenes::NoteTargetChange();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT,
                             targets.framebuffers[scene % 2 == 0 ? Targets::kPixel : Targets::kOtherPixel]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glFlush();
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void Renew(void* argument) {
    QO::System::DriverScenes::AskToRenew();
    static_cast<Targets*>(argument)->renewed = QO::System::DriverScenes::RenewIfAsked();
}

void Delete(void* argument) {
    Targets& targets = *static_cast<Targets*>(argument);
    glDeleteFramebuffersEXT(Targets::kCount, targets.framebuffers.data());
    glDeleteTextures(Targets::kCount, targets.textures.data());
}

class DriverScenesTest : public GraphicsTest {
protected:
    static void InFrame(qoDrawFunction function, Targets& targets) {
        qoDrawCallback(function, &targets);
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

}  // namespace
}  // namespace test
