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

/// For a fence wait with no time limit.
constexpr GLuint64 kWaitForever = ~GLuint64{0};

std::atomic<std::uint32_t> g_asked = 0;

/// A thread's fences, one put in at each end of a scene, behind it: those still unsignalled, oldest first from
/// `oldest`, are the scenes in flight. Kept only on the threads that begin frames.
struct InFlight {
    std::array<GLsync, kMostInFlight> fences = {};
    std::array<SceneEnd, kMostInFlight> sites = {};
    int oldest = 0;
    int count = 0;
    /// The most that were in flight at once since the thread began. Its context has had as many scenes as that at
    /// least, and keeps them: the driver makes no more than are in flight at once.
    int most = 0;
    EndsBySite mostBySite = {};
    bool counts = false;
};
thread_local InFlight t_inFlight;

void Retire(InFlight& inFlight) {
    glDeleteSync(inFlight.fences[inFlight.oldest]);
    inFlight.fences[inFlight.oldest] = nullptr;
    inFlight.oldest = (inFlight.oldest + 1) % kMostInFlight;
    --inFlight.count;
}

/// For the log: how many of the scenes in flight when the most were each place had ended.
void NoteMost(InFlight& inFlight) {
    inFlight.most = inFlight.count;
    inFlight.mostBySite = {};
    for (int each = 0; each < inFlight.count; ++each) {
        ++inFlight.mostBySite[static_cast<int>(inFlight.sites[(inFlight.oldest + each) % kMostInFlight])];
    }
}

/// A context's own: framebuffers are not shared between contexts.
struct Scratch {
    enum Target { kPass, kPixel, kOtherPixel, kTargets };
    std::array<GLuint, kTargets> textures = {};
    std::array<GLuint, kTargets> framebuffers = {};
    std::uint32_t answered = 0;
    bool renewed = false;  ///< Whether the context's scenes have been begun anew once.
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

int RenewedScenes() {
    return t_inFlight.most + kOtherScenes;
}

EndsBySite MostInFlightBySite() {
    return t_inFlight.mostBySite;
}

void NoteSceneEnd(SceneEnd site, Waits waits) {
    InFlight& inFlight = t_inFlight;
    if (!inFlight.counts) {
        return;
    }
    // The fences are signalled in the order in which they were put in.
    while (inFlight.count > 0 && glClientWaitSync(inFlight.fences[inFlight.oldest], 0, 0) != GL_TIMEOUT_EXPIRED) {
        Retire(inFlight);
    }
    if (inFlight.count == kMostInFlight) {
        if (waits == Waits::kGivingLockBack) {
            // The work is sent on already: the fence's own flush, or the one before this.
            const DriverLock::Release release(DriverLock::Meanwhile::MakesNoGlCall);
            glClientWaitSync(inFlight.fences[inFlight.oldest], 0, kWaitForever);
        }
        Retire(inFlight);
    }
    const int newest = (inFlight.oldest + inFlight.count) % kMostInFlight;
    inFlight.fences[newest] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    inFlight.sites[newest] = site;
    ++inFlight.count;
    if (inFlight.count > inFlight.most) {
        NoteMost(inFlight);
    }
}

void NoteTargetChange() {
    // Outside the driver lock a fence would start the queued work.
    if (DriverLock::IsHeld()) {
        NoteSceneEnd(SceneEnd::kTargetChange);
    }
}

void AskToRenew() {
    g_asked.fetch_add(1, std::memory_order_acq_rel);
}

std::uint32_t CountAsks() {
    return g_asked.load(std::memory_order_acquire);
}

void CountFromHere() {
    t_inFlight.counts = true;
}

bool RenewIfAsked() {
    Scratch& scratch = t_scratch;
    const std::uint32_t asked = g_asked.load(std::memory_order_acquire);
    if (asked == scratch.answered) {
        return true;
    }
    scratch.answered = asked;
    // A context that has had no scene in flight, such as the end thread's in a shop that has shown only its attract,
    // has no scenes to begin anew, and would only get new ones.
    if (t_inFlight.most == 0 && !scratch.renewed) {
        return true;
    }
    scratch.renewed = true;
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

    bool renewed = false;
    for (int tried = 0, layers = kFirstPassLayers; tried < kPassTries && !renewed; ++tried, layers *= kLongerPass) {
        renewed = BeginEach(scratch, RenewedScenes(), layers);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glActiveTexture(static_cast<GLenum>(activeUnit));
    glUseProgram(static_cast<GLuint>(program));
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(drawFramebuffer));
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(readFramebuffer));
    // What the scenes let go of lies free in the heaps of the threads that made it, and the free end of this thread's
    // heap goes back by no other thread's trim.
    qoMemoryReturnFreeWithLocked();
    const EndsBySite& by = t_inFlight.mostBySite;
    const auto Ended = [&](SceneEnd site) { return by[static_cast<int>(site)]; };
    qoLog(qoLogLevel::Information,
          "QO::System::DriverScenes: %d scenes begun anew; the most in flight were %d, ended by target changes %d, "
          "waiters let in %d, the lock given back %d, parts sent %d, frames begun %d\n",
          RenewedScenes(), t_inFlight.most, Ended(SceneEnd::kTargetChange), Ended(SceneEnd::kWaiterLetIn),
          Ended(SceneEnd::kLockGivenBack), Ended(SceneEnd::kPartSent), Ended(SceneEnd::kFrameBegun));
    if (!renewed) {
        qoLog(qoLogLevel::Warning, "QO::System::DriverScenes: the scenes of a context were not all begun anew\n");
    }
    return renewed;
}

}  // namespace QO::System::DriverScenes

void qoGLRenewScenes() {
    QO::System::DriverScenes::AskToRenew();
}
