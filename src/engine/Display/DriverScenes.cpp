#include "engine/Display/DriverScenes.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/Core/Print.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/GLContext.h"
#include "engine/Memory/Memory.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/UnitBindings.h"
#include "platform/Gl/Gl.h"

namespace QO::System::DriverScenes {
namespace {

/// The pass that keeps the raster threads busy covers one of their tiles, so that it holds one of them, the others
/// waiting; each layer adds to every pixel, so that none hides the one below. 1000 layers take that thread about 5 ms,
/// sending them and the scenes behind about 2 ms.
constexpr int kPassSide = 64;
constexpr int kFirstPassLayers = 1000;
constexpr int kPassTries = 3;  ///< Each four times as long as the one before.
constexpr int kLongerPass = 4;

/// Until the first checkpoint after a renewal, which waits for the queue: those of the last checkpoint, and those
/// since.
constexpr int kFewestInFlight = 2 * kScenesPerCheckpoint;

std::atomic<std::uint32_t> g_asked = 0;

/// A thread's checkpoints, oldest at `next`.
struct Checkpoints {
    std::array<GLsync, kCheckpoints> fences = {};
    int next = 0;
    int sinceLast = 0;  ///< Target changes since the last checkpoint.
    /// The scenes that target changes ended that may have been in flight at once since the last renewal, or since the
    /// thread began. With at most that many in flight, the driver begins each scene in one of the first that many.
    int mostInFlight = kFewestInFlight;
};
thread_local Checkpoints t_checkpoints;

/// A context's own: framebuffers are not shared between contexts.
struct Scratch {
    enum Target { kPass, kPixel, kOtherPixel, kTargets };
    std::array<GLuint, kTargets> textures = {};
    std::array<GLuint, kTargets> framebuffers = {};
    std::uint32_t answered = 0;
};
thread_local Scratch t_scratch;

/// Anew where they have been deleted with every other texture.
void MakeTargets(Scratch& scratch) {
    if (scratch.textures[Scratch::kPass] != 0 && glIsTexture(scratch.textures[Scratch::kPass]) == GL_TRUE) {
        return;
    }
    constexpr std::array<int, Scratch::kTargets> kSides = {kPassSide, 1, 1};
    if (scratch.framebuffers[Scratch::kPass] != 0) {
        glDeleteFramebuffersEXT(Scratch::kTargets, scratch.framebuffers.data());
    }
    glGenTextures(Scratch::kTargets, scratch.textures.data());
    glGenFramebuffersEXT(Scratch::kTargets, scratch.framebuffers.data());
    for (int target = 0; target < Scratch::kTargets; ++target) {
        qoTextureStorageCreate2D(scratch.textures[target], GL_TEXTURE_2D, GL_RGBA8, kSides[target], kSides[target]);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scratch.framebuffers[target]);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, scratch.textures[target],
                                  0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    Texture::UnitBindings::Forget();
}

/// The pass of `layers`, and the scenes behind it. Answers whether the pass was still being drawn once the last of
/// them had been begun: the raster threads draw the scenes in the order in which they were flushed, so each was begun
/// while all before it were in flight, and went into a scene that the driver kept idle, or a new one.
bool BeginEach(const Scratch& scratch, int scenes, int layers) {
    // With none of this context's scenes in flight, the driver makes no more than are begun here.
    qoGLWaitForQueue();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scratch.framebuffers[Scratch::kPass]);
    glViewport(0, 0, kPassSide, kPassSide);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4ub(1, 1, 1, 1);
    for (int layer = 0; layer < layers; ++layer) {
        glRecti(-1, -1, 1, 1);
    }
    glDisable(GL_BLEND);
    // The fence would otherwise come before the vertices that are still gathered.
    glFlush();
    const GLsync pass = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    for (int scene = 1; scene < scenes; ++scene) {
        // A scene that only clears is begun as the next target flushes it, or as the flush below does.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT,
                             scratch.framebuffers[scene % 2 == 0 ? Scratch::kPixel : Scratch::kOtherPixel]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glFlush();
    const bool inFlight = glClientWaitSync(pass, 0, 0) == GL_TIMEOUT_EXPIRED;
    glDeleteSync(pass);
    return inFlight;
}

}  // namespace

void NoteTargetChange() {
    // Outside the driver lock a fence would start the queued work.
    Checkpoints& checkpoints = t_checkpoints;
    if (!DriverLock::IsHeld() || ++checkpoints.sinceLast < kScenesPerCheckpoint) {
        return;
    }
    checkpoints.sinceLast = 0;
    // The fences are signalled in the order in which they were put in. Until the next checkpoint, the scenes in flight
    // are at most those since the oldest of the fences kept then that is unsignalled, and those since the newest: the
    // oldest kept now goes, once it is signalled.
    int unsignalled = 0;
    for (const GLsync fence : checkpoints.fences) {
        unsignalled += fence != nullptr && glClientWaitSync(fence, 0, 0) == GL_TIMEOUT_EXPIRED ? 1 : 0;
    }
    const int inFlight = (std::min(unsignalled, kCheckpoints - 1) + 2) * kScenesPerCheckpoint;
    checkpoints.mostInFlight = std::max(checkpoints.mostInFlight, inFlight);
    GLsync& oldest = checkpoints.fences[checkpoints.next];
    checkpoints.next = (checkpoints.next + 1) % kCheckpoints;
    if (oldest != nullptr) {
        if (glClientWaitSync(oldest, 0, 0) == GL_TIMEOUT_EXPIRED) {
            qoGLWaitForFence(oldest);
        }
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void AskToRenew() {
    g_asked.fetch_add(1, std::memory_order_acq_rel);
}

bool RenewIfAsked() {
    Scratch& scratch = t_scratch;
    const std::uint32_t asked = g_asked.load(std::memory_order_acquire);
    if (asked == scratch.answered) {
        return true;
    }
    scratch.answered = asked;
    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    GLint program = 0;
    GLint fixedUnits = 0;
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &readFramebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &fixedUnits);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    MakeTargets(scratch);
    glUseProgram(0);
    for (const GLenum state : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_CULL_FACE,
                               GL_LIGHTING, GL_FOG, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE}) {
        glDisable(state);
    }
    for (GLint unit = 0; unit < fixedUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The pass and the scenes behind it are in flight at once, well below the driver's limit.
    static_assert((kCheckpoints + 1) * kScenesPerCheckpoint + kOtherScenes < kDriverScenes - 1);
    Checkpoints& checkpoints = t_checkpoints;
    const int scenes = checkpoints.mostInFlight + kOtherScenes;
    bool renewed = false;
    for (int tried = 0, layers = kFirstPassLayers; tried < kPassTries && !renewed; ++tried, layers *= kLongerPass) {
        renewed = BeginEach(scratch, scenes, layers);
    }
    checkpoints.mostInFlight = kFewestInFlight;

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glActiveTexture(static_cast<GLenum>(activeUnit));
    glUseProgram(static_cast<GLuint>(program));
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(drawFramebuffer));
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(readFramebuffer));
    // What the scenes let go of lies free in the heaps of the threads that made it, which give back only their tops
    // by themselves.
    qoMemoryReturnFree();
    if (!renewed) {
        qoLog(qoLogLevel::Warning, "QO::System::DriverScenes: the scenes of a context were not all begun anew\n");
    }
    return renewed;
}

}  // namespace QO::System::DriverScenes

void qoGLRenewScenes() {
    QO::System::DriverScenes::AskToRenew();
}
