#include "APP/Mode/Framework/ModeSwitch.h"

#include <gmock/gmock.h>
#include <malloc.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "engine/Display/DriverScenes.h"
#include "engine/Draw/Draw.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/TargetStorage.h"
#include "engine/Texture/UnitBindings.h"
#include "platform/Shader/ShaderProgram.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace {

using namespace Mode;
using testing::ElementsAre;
using testing::HasSubstr;

/// Is ready at its second poll, stays for one frame, and then names `next`.
class TracedMode final : public Base {
public:
    TracedMode(std::string& trace, ModeId next) : m_trace(trace), m_next(next) { m_trace += "create "; }
    ~TracedMode() override { m_trace += "delete "; }

    void init() override { m_trace += "init "; }
    void term() override { m_trace += "term>" + std::to_string(GameInfo::GetInstance().GetModeIds().next) + " "; }
    void draw() override { m_trace += "draw "; }

    bool wait() override {
        m_trace += "wait ";
        return std::exchange(m_bPolled, true);
    }

    ModeId ctrl() override {
        m_trace += "ctrl ";
        return std::exchange(m_bRan, true) ? m_next : kModeNone;
    }

private:
    std::string& m_trace;
    ModeId m_next;
    bool m_bPolled = false;
    bool m_bRan = false;
};

/// Makes a render target as it starts, of the same shape as every other such mode's, and releases it as it goes.
class TargetMode final : public Base {
public:
    TargetMode(std::uint32_t target, ModeId next, std::vector<std::size_t>& keptAtStart)
        : m_target(target), m_next(next), m_keptAtStart(keptAtStart) {}
    ~TargetMode() override { qoRenderTextureRelease(m_target); }

    void init() override {
        m_keptAtStart.push_back(QO::Texture::TargetStorage::KeptTextures());
        EXPECT_TRUE(qoRenderTextureCreate(m_target, 64, 32, qoTargetRgba8 | qoTargetDepth24Stencil8, 0));
    }
    bool wait() override { return true; }
    ModeId ctrl() override { return std::exchange(m_bRan, true) ? m_next : kModeNone; }

private:
    std::uint32_t m_target;
    ModeId m_next;
    std::vector<std::size_t>& m_keptAtStart;
    bool m_bRan = false;
};

/// Prepares its program in every frame that it draws, as a mode's draws do; at its start, notes which of the programs
/// are still linked.
class ProgramMode final : public Base {
public:
    ProgramMode(const platform::ShaderProgram* drawn, std::vector<const platform::ShaderProgram*> looked,
                std::vector<bool>& linkedAtStart, ModeId next)
        : m_pDrawn(drawn), m_looked(std::move(looked)), m_linkedAtStart(linkedAtStart), m_next(next) {}

    void init() override {
        for (const platform::ShaderProgram* program : m_looked) {
            m_linkedAtStart.push_back(program->Name() != 0);
        }
    }
    bool wait() override { return true; }
    ModeId ctrl() override { return std::exchange(m_bRan, true) ? m_next : kModeNone; }
    void draw() override {
        std::string log;
        EXPECT_TRUE(m_pDrawn->Prepare(log)) << log;
    }

private:
    const platform::ShaderProgram* m_pDrawn;
    std::vector<const platform::ShaderProgram*> m_looked;
    std::vector<bool>& m_linkedAtStart;
    ModeId m_next;
    bool m_bRan = false;
};

/// What the draw thread's context holds on the units that `TextureMode` draws with, as the next mode starts.
struct UnitNames {
    GLint plane = -1;
    GLint cube = -1;
};

constexpr int kPlaneUnit = 3;
constexpr int kCubeUnit = 5;

/// Draws with a texture of its own on two units of the draw thread, as a mode's draws leave them, and deletes it as it
/// goes; or, with `seen`, asks at its start what those units hold.
class TextureMode final : public Base {
public:
    TextureMode(ModeId next, UnitNames* seen) : m_next(next), m_pSeen(seen) {}
    ~TextureMode() override { glDeleteTextures(static_cast<GLsizei>(m_names.size()), m_names.data()); }

    void init() override {
        if (m_pSeen != nullptr) {
            qoDrawCallback(&TextureMode::Look, m_pSeen);
            return;
        }
        glGenTextures(static_cast<GLsizei>(m_names.size()), m_names.data());
        qoTextureStorageCreate2D(m_names[0], GL_TEXTURE_2D, GL_RGBA8, 4, 4);
        qoTextureStorageCreateCube(m_names[1], GL_RGBA8, 4, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        glFinish();
    }
    bool wait() override { return true; }
    ModeId ctrl() override { return std::exchange(m_bRan, true) ? m_next : kModeNone; }
    void draw() override {
        if (m_pSeen == nullptr) {
            qoDrawCallback(&TextureMode::Bind, m_names.data());
        }
    }

private:
    static void Bind(void* names) {
        const GLuint* const textures = static_cast<const GLuint*>(names);
        glActiveTexture(GL_TEXTURE0 + kPlaneUnit);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glActiveTexture(GL_TEXTURE0 + kCubeUnit);
        glBindTexture(GL_TEXTURE_CUBE_MAP, textures[1]);
        glActiveTexture(GL_TEXTURE0);
        QO::Texture::UnitBindings::Forget();  // bound and made active behind the engine's back
    }

    static void Look(void* seen) {
        UnitNames& names = *static_cast<UnitNames*>(seen);
        glActiveTexture(GL_TEXTURE0 + kPlaneUnit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &names.plane);
        glActiveTexture(GL_TEXTURE0 + kCubeUnit);
        glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &names.cube);
        glActiveTexture(GL_TEXTURE0);
        QO::Texture::UnitBindings::Forget();
    }

    ModeId m_next;
    UnitNames* m_pSeen;
    std::array<GLuint, 2> m_names = {};
    bool m_bRan = false;
};

/// The C heap's bytes in use, where the software rasteriser keeps its pixels and its scenes.
std::size_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

/// What `ScenesMode` notes: the heap in use as the mode that draws a window-sized target starts, and as the mode after
/// it starts.
struct HeapAtStarts {
    std::size_t drawing = 0;
    std::size_t after = 0;
};

/// Draws, in one frame of the draw thread, many small targets one after another, each flushed and noted as the engine's
/// targets note their changes, as a race's picture does, and then a target of its own with depth and stencil, which it
/// deletes as it goes: a window-sized one with `kDrawsWindowSized`, else a small one, so that the driver has made for
/// it what the window-sized one needs but the pixels. Notes the heap in use at its start, where `at` says.
class ScenesMode final : public Base {
public:
    enum Role { kDrawsSmall, kDrawsWindowSized, kAfter };

    ScenesMode(Role role, ModeId next, HeapAtStarts& at) : m_role(role), m_next(next), m_at(at) {}
    ~ScenesMode() override {
        glDeleteFramebuffersEXT(static_cast<GLsizei>(m_framebuffers.size()), m_framebuffers.data());
        glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    }

    void init() override {
        // The frames before, in which the drawing threads renewed their scenes, have been drawn.
        qoDrawWaitIdle();
        if (m_role == kAfter) {
            m_at.after = HeapInUse();
            return;
        }
        if (m_role == kDrawsWindowSized) {
            m_at.drawing = HeapInUse();
        }
        glGenTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
        glGenFramebuffersEXT(static_cast<GLsizei>(m_framebuffers.size()), m_framebuffers.data());
        qoTextureStorageCreate2D(m_textures[kColour], GL_TEXTURE_2D, GL_RGBA8, m_sides.width, m_sides.height);
        qoTextureStorageCreate2D(m_textures[kDepth], GL_TEXTURE_2D, GL_DEPTH24_STENCIL8, m_sides.width, m_sides.height);
        qoTextureStorageCreate2D(m_textures[kSmall], GL_TEXTURE_2D, GL_RGBA8, kSmallSide, kSmallSide);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffers[kOwn]);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, m_textures[kColour], 0);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_textures[kDepth],
                                  0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffers[kSmallOne]);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, m_textures[kSmall], 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glFinish();
    }
    bool wait() override { return true; }
    ModeId ctrl() override { return std::exchange(m_bRan, true) ? m_next : kModeNone; }
    void draw() override {
        if (m_role != kAfter && !std::exchange(m_bDrawn, true)) {
            qoDrawCallback(&ScenesMode::Draw, this);
        }
    }

    static constexpr int kWindowWidth = 1360;
    static constexpr int kWindowHeight = 768;

private:
    enum Texture { kColour, kDepth, kSmall };
    enum Framebuffer { kOwn, kSmallOne };
    struct Sides {
        int width;
        int height;
    };
    static constexpr int kSmallSide = 512;
    static constexpr int kBurst = 40;  ///< Targets drawn one after another, each flushed: more than are drawn at once.

    static void Quads(int count) {
        glBegin(GL_QUADS);
        for (int each = 0; each < count; ++each) {
            glVertex2f(-1.0f, -1.0f);
            glVertex2f(1.0f, -1.0f);
            glVertex2f(1.0f, 1.0f);
            glVertex2f(-1.0f, 1.0f);
        }
        glEnd();
    }

    static void Draw(void* mode) {
        const ScenesMode& self = *static_cast<const ScenesMode*>(mode);
        GLint bound = 0;
        GLint program = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glUseProgram(0);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, self.m_framebuffers[kSmallOne]);
        glViewport(0, 0, kSmallSide, kSmallSide);
        for (int each = 0; each < kBurst; ++each) {
            Quads(8);
            QO::System::DriverScenes::NoteTargetChange();
            glFlush();
        }
        QO::System::DriverScenes::NoteTargetChange();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, self.m_framebuffers[kOwn]);
        glViewport(0, 0, self.m_sides.width, self.m_sides.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        Quads(1);
        glFlush();
        glPopAttrib();
        glUseProgram(static_cast<GLuint>(program));
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
    }

    Role m_role;
    ModeId m_next;
    HeapAtStarts& m_at;
    Sides m_sides = m_role == kDrawsWindowSized ? Sides{kWindowWidth, kWindowHeight} : Sides{64, 32};
    std::array<GLuint, 3> m_textures = {};
    std::array<GLuint, 2> m_framebuffers = {};
    bool m_bRan = false;
    bool m_bDrawn = false;
};

class ModeSwitching : public testing::Test {
protected:
    void Register(ModeId id, ModeId next) {
        m_modes.Register(id, [this, next] { return std::make_shared<TracedMode>(m_trace, next); });
    }

    /// What each frame did, until the loop ended or `limit` had passed.
    std::vector<std::string> Run(ModeId first, size_t limit) {
        ModeSwitch modes(first, m_modes);
        std::vector<std::string> frames;
        for (bool goesOn = true; goesOn && frames.size() < limit;) {
            m_trace.clear();
            modes.RunMode();
            goesOn = modes.Step();
            frames.push_back(m_trace + (modes.IsFramePrepared() ? "" : "unprepared") + (goesOn ? "" : "end"));
        }
        return frames;
    }

    std::string m_trace;
    ModeFactory m_modes;
};

TEST_F(ModeSwitching, TakesEachStepInItsOwnFrame) {
    Register(kModeStartUp, kModeWarning);
    Register(kModeWarning, kModeExit);
    Sys::Fade::Initialize();
    Sys::Fade::SetFade(Sys::Fade::kBlackOut);

    EXPECT_THAT(Run(kModeStartUp, 15),
                ElementsAre("init ", "wait ", "wait ", "ctrl draw ", "ctrl unprepared", "unprepared", "term>1 ", "", "",
                            "delete ", "create ", "init ", "wait ", "wait ", "ctrl draw "));
    const ModeIds ids = GameInfo::GetInstance().GetModeIds();
    EXPECT_THAT((std::array{ids.previous, ids.current, ids.next}), ElementsAre(kModeStartUp, kModeWarning, kModeNone));
    EXPECT_EQ(Sys::Fade::GetType(), Sys::Fade::kBlackIn);
    Sys::Fade::Finalize();
}

TEST_F(ModeSwitching, EndsTheLoopSilentlyOnExitAndWithALineOnAnIdWithoutAClass) {
    for (const int next : {72, 5, 71, 73, -2}) {
        Register(kModeStartUp, static_cast<ModeId>(next));
        std::vector<std::string> frames;
        const std::string log = test::CaptureLog([&] { frames = Run(kModeStartUp, 100); });
        ASSERT_EQ(frames.size(), 11u) << next;
        EXPECT_EQ(frames[9] + frames[10], "delete end");
        EXPECT_EQ(log.find("no mode " + std::to_string(next)) != std::string::npos, next != kModeExit) << log;
    }
    EXPECT_THAT(test::CaptureLog([&] { EXPECT_THAT(Run(kModeTest, 100), ElementsAre("end")); }),
                HasSubstr("no mode 2"));
}

using ModeSwitchingWithTargets = test::GraphicsTest;

TEST_F(ModeSwitchingWithTargets, TheNextModeStartsWithNoneOfTheOldModesTargetsKept) {
    std::vector<std::size_t> keptAtStart;
    ModeFactory modes;
    modes.Register(kModeStartUp, [&] { return std::make_shared<TargetMode>(0x70000001, kModeWarning, keptAtStart); });
    modes.Register(kModeWarning, [&] { return std::make_shared<TargetMode>(0x70000002, kModeExit, keptAtStart); });
    {
        ModeSwitch switcher(kModeStartUp, modes);
        for (int frame = 0; frame < 40; ++frame) {
            switcher.RunMode();
            const bool goesOn = switcher.Step();
            ASSERT_TRUE(test::FinishFrame());
            if (!goesOn) {
                break;
            }
        }
    }
    EXPECT_THAT(keptAtStart, ElementsAre(0u, 0u)) << "the second mode's target is made anew";
}

TEST_F(ModeSwitchingWithTargets, TheNextModeStartsWithNoneOfTheOldModesTexturesOnTheDrawThreadsUnits) {
    // The driver would keep a deleted texture's pixels for as long as a unit of another context holds it.
    UnitNames seen;
    ModeFactory modes;
    modes.Register(kModeStartUp, [] { return std::make_shared<TextureMode>(kModeWarning, nullptr); });
    modes.Register(kModeWarning, [&seen] { return std::make_shared<TextureMode>(kModeExit, &seen); });
    {
        ModeSwitch switcher(kModeStartUp, modes);
        for (int frame = 0; frame < 40; ++frame) {
            switcher.RunMode();
            const bool goesOn = switcher.Step();
            ASSERT_TRUE(test::FinishFrame());
            if (!goesOn) {
                break;
            }
        }
    }
    EXPECT_EQ(seen.plane, 0) << "the old mode's texture on unit " << kPlaneUnit;
    EXPECT_EQ(seen.cube, 0) << "the old mode's cube map on unit " << kCubeUnit;
}

TEST_F(ModeSwitchingWithTargets, TheNextModeStartsWithTheOldModesTargetsGivenBackByTheDrawingThreadsScenes) {
    // The driver keeps the scenes of a context, and with them what they drew last, for as long as that context has
    // fewer in flight than it once had: a mode whose picture draws one target would keep the last race's. The first
    // mode draws as the second does, so that the contexts have their scenes and the driver its programs for it by then,
    // and only what the second mode leaves counts.
    HeapAtStarts at;
    ModeFactory modes;
    modes.Register(kModeStartUp,
                   [&] { return std::make_shared<ScenesMode>(ScenesMode::kDrawsSmall, kModeWarning, at); });
    modes.Register(kModeWarning,
                   [&] { return std::make_shared<ScenesMode>(ScenesMode::kDrawsWindowSized, kModeAttract, at); });
    modes.Register(kModeAttract, [&] { return std::make_shared<ScenesMode>(ScenesMode::kAfter, kModeExit, at); });
    {
        ModeSwitch switcher(kModeStartUp, modes);
        for (int frame = 0; frame < 60; ++frame) {
            switcher.RunMode();
            const bool goesOn = switcher.Step();
            ASSERT_TRUE(test::FinishFrame());
            if (!goesOn) {
                break;
            }
        }
    }
    ASSERT_NE(at.drawing, 0u) << "the mode that draws its target started";
    ASSERT_NE(at.after, 0u) << "the mode after it started";
    constexpr std::ptrdiff_t kTargetBytes = ScenesMode::kWindowWidth * ScenesMode::kWindowHeight * 8;
    const std::ptrdiff_t left = static_cast<std::ptrdiff_t>(at.after) - static_cast<std::ptrdiff_t>(at.drawing);
    EXPECT_LT(left, kTargetBytes / 4) << "bytes of the heap still in use after the mode that drew its target";
}

TEST_F(ModeSwitchingWithTargets, TheNextModeStartsWithTheProgramsThatTheOldModeDidNotDrawParked) {
    constexpr std::string_view kVertex = "#version 420 compatibility\nvoid main() { gl_Position = gl_Vertex; }\n";
    platform::ShaderProgram drawn;
    platform::ShaderProgram idle;
    std::string log;
    ASSERT_TRUE(drawn.Link(kVertex, "#version 420 compatibility\nvoid main() { gl_FragColor = vec4(1.0); }\n", log))
        << log;
    ASSERT_TRUE(idle.Link(kVertex, "#version 420 compatibility\nvoid main() { gl_FragColor = vec4(0.5); }\n", log))
        << log;
    // Both drawn in the period before the first mode, which a change of mode ended.
    ASSERT_TRUE(drawn.Prepare(log) && idle.Prepare(log)) << log;
    platform::ShaderProgram::ParkUnused();

    std::vector<bool> linkedAtStart;
    ModeFactory modes;
    const std::vector<const platform::ShaderProgram*> looked = {&drawn, &idle};
    modes.Register(kModeStartUp,
                   [&] { return std::make_shared<ProgramMode>(&drawn, looked, linkedAtStart, kModeWarning); });
    modes.Register(kModeWarning,
                   [&] { return std::make_shared<ProgramMode>(&drawn, looked, linkedAtStart, kModeExit); });
    {
        ModeSwitch switcher(kModeStartUp, modes);
        for (int frame = 0; frame < 40; ++frame) {
            switcher.RunMode();
            const bool goesOn = switcher.Step();
            ASSERT_TRUE(test::FinishFrame());
            if (!goesOn) {
                break;
            }
        }
    }
    EXPECT_THAT(linkedAtStart, ElementsAre(true, true, true, false))
        << "the first mode starts with both, the second with the one that the first drew";
    drawn.Delete();
    idle.Delete();
}

}  // namespace
