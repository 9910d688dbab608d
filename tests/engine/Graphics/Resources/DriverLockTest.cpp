// The lock that keeps loaders' GL calls apart from the draw thread's, alone and with textures loaded on a worker; when
// the work that drew into a texture is known to be done; and that a draw on another context that samples it comes
// after.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "engine/Display/DriverLock.h"
#include "engine/Display/GLContext.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Target/TargetCommands.h"
#include "engine/Target/TargetState.h"
#include "engine/Texture/TexturePool.h"
#include "engine/Texture/UnitBindings.h"
#include "tests/Support/TestSupport.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"
#include "tests/engine/Graphics/Resources/Quads.h"

namespace test {
namespace {

namespace DriverLock = QO::System::DriverLock;
using namespace std::chrono_literals;

/// What the threads of one test did, in order.
class Log {
public:
    void Add(const char* step) {
        const std::lock_guard lock(m_mutex);
        m_steps.push_back(step);
    }

    std::vector<std::string> Steps() {
        const std::lock_guard lock(m_mutex);
        return m_steps;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_steps;
};

TEST(DriverLockTest, AWaiterGoesInAtTheHoldersYieldOrWhileTheHolderWaitsAndNeverBeside) {
    enum class Gap { Yield, Release };
    for (const Gap gap : {Gap::Yield, Gap::Release}) {
        SCOPED_TRACE(gap == Gap::Yield ? "yield" : "release");
        Log log;
        std::binary_semaphore holding{0};
        std::atomic<bool> waiterDone = false;
        std::thread holder([&] {
            const DriverLock::Hold hold;
            {
                const DriverLock::Hold nested;  // a thread that holds it already goes on
                EXPECT_TRUE(DriverLock::IsHeld());
            }
            EXPECT_TRUE(DriverLock::IsHeld());
            holding.release();
            ASSERT_TRUE(WaitUntil(DriverLock::IsAwaited, 10s));
            std::this_thread::sleep_for(50ms);
            EXPECT_FALSE(waiterDone) << "the waiter went in beside the holder";
            log.Add("holder before the gap");
            if (gap == Gap::Yield) {
                DriverLock::Yield();
            } else {
                const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
                EXPECT_FALSE(DriverLock::IsHeld());
                EXPECT_TRUE(WaitUntil([&] { return waiterDone.load(); }, 10s)) << "the waiter did not go in";
            }
            EXPECT_TRUE(DriverLock::IsHeld());
            log.Add("holder after the gap");
        });
        holding.acquire();
        std::thread waiter([&] {
            const DriverLock::Hold hold;
            log.Add("waiter");
            waiterDone = true;
        });
        holder.join();
        waiter.join();
        EXPECT_THAT(log.Steps(), testing::ElementsAre("holder before the gap", "waiter", "holder after the gap"));
        EXPECT_FALSE(DriverLock::IsAwaited());
    }
}

TEST(DriverLockTest, AKeepLetsNoWaiterInAcrossTheWaitsAndYieldsInside) {
    std::binary_semaphore holding{0};
    std::atomic<bool> waiterDone = false;
    std::thread holder([&] {
        const DriverLock::Hold hold;
        const DriverLock::Keep keep;
        holding.release();
        ASSERT_TRUE(WaitUntil(DriverLock::IsAwaited, 10s));
        {
            const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
            EXPECT_TRUE(DriverLock::IsHeld());
            std::this_thread::sleep_for(50ms);
        }
        DriverLock::Yield();
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(waiterDone) << "the waiter went in inside the keep";
    });
    holding.acquire();
    std::thread waiter([&] {
        const DriverLock::Hold hold;
        waiterDone = true;
    });
    holder.join();
    waiter.join();
    EXPECT_TRUE(waiterDone);
    EXPECT_FALSE(DriverLock::IsHeld());
}

TEST(DriverLockTest, YieldAndReleaseDoNothingOnAThreadThatDoesNotHoldIt) {
    DriverLock::Yield();
    {
        const DriverLock::Release release(DriverLock::Meanwhile::CallsGl);
        EXPECT_FALSE(DriverLock::IsHeld());
    }
    EXPECT_FALSE(DriverLock::IsHeld());
    const DriverLock::Hold hold;
    EXPECT_TRUE(DriverLock::IsHeld());
}

constexpr int kBank = 7;
constexpr std::uint32_t kFirstIndex = 0x20000000;

/// A worker with its own shared GL context, as the game's loader has, that loads textures on request.
class Loader {
public:
    Loader()
        : m_thread([this] {
              qoGLContext* context = qoGLContextCreateShared();
              m_ready.release();
              for (;;) {
                  m_asked.acquire();
                  if (m_bStopping) {
                      break;
                  }
                  m_job();
                  m_bDone = true;
              }
              qoGLContextDestroy(context);
          }) {
        m_ready.acquire();
    }

    ~Loader() {
        m_bStopping = true;
        m_asked.release();
        m_thread.join();
    }

    void Start(std::function<void()> job) {
        m_job = std::move(job);
        m_bDone = false;
        m_asked.release();
    }

    bool IsDone() const { return m_bDone; }

private:
    std::function<void()> m_job;
    std::atomic<bool> m_bDone = false;
    std::atomic<bool> m_bStopping = false;
    std::binary_semaphore m_ready{0};
    std::binary_semaphore m_asked{0};
    std::thread m_thread;
};

class LoaderTest : public GraphicsTest {
protected:
    static void LoadPlain(std::uint32_t index, Pixel pixel, int side, int bank = kBank) {
        static std::vector<std::vector<Pixel>> s_kept;  // the pixels stay the caller's
        const std::vector<Pixel>& pixels = s_kept.emplace_back(static_cast<std::size_t>(side) * side, pixel);
        EXPECT_EQ(qoTextureLoadFromMemoryPointer(pixels.data(), index, side, side, kFormatRgba8, 0, bank), 1);
    }

    static qoSprite Showing(std::uint32_t index, float x) {
        return {.position = {x, 0.0f, 10.0f}, .width = 4.0f, .height = 4.0f, .texture = index};
    }
};

/// Holds up the draw thread inside a frame until it is opened.
struct Gate {
    static void Pass(void* argument) {
        auto& gate = *static_cast<Gate*>(argument);
        gate.entered.release();
        gate.open.acquire();
    }

    std::binary_semaphore entered{0};
    std::binary_semaphore open{0};
};

TEST_F(LoaderTest, AnUploadWaitsWhileTheDrawThreadSendsAFramePartAndGoesInBetweenItsParts) {
    // In one context, so that a frame's end is held; a second would send it at once, from a thread of its own.
    Stop();
    setenv("__QO_SINGLE_DRAW_CONTEXT", "1", 1);
    Start();
    unsetenv("__QO_SINGLE_DRAW_CONTEXT");
    UsePixelCamera();
    Loader loader;

    Gate gate;
    qoDrawCallback(Gate::Pass, &gate);
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    ASSERT_TRUE(gate.entered.try_acquire_for(60s));
    loader.Start([] { LoadPlain(kFirstIndex, kRed, 16); });
    EXPECT_TRUE(WaitUntil(DriverLock::IsAwaited, 10s)) << "the upload did not wait for the lock";
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(loader.IsDone()) << "the upload went in while the draw thread was sending";
    gate.open.release();
    ASSERT_TRUE(FinishFrame());
    ASSERT_TRUE(WaitUntil([&] { return loader.IsDone(); }, 60s));

    // A frame whose end is held: the draw thread stands between its two parts until the next hand-over.
    std::atomic<bool> doneBeforeEnd = false;
    qoDrawCallback([](void*) {}, nullptr);
    qoDrawMarkEnd();
    qoDrawCallback([](void* done) { *static_cast<std::atomic<bool>*>(done) = true; }, &doneBeforeEnd);
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    loader.Start([] { LoadPlain(kFirstIndex + 1, kGreen, 16); });
    ASSERT_TRUE(WaitUntil([&] { return loader.IsDone(); }, 60s));
    EXPECT_FALSE(doneBeforeEnd) << "the upload waited for the held end";
    ASSERT_TRUE(FinishFrame());
    EXPECT_TRUE(doneBeforeEnd);

    const Picture picture = Render([] {
        for (const auto& [index, x] : {std::pair{kFirstIndex, 0.0f}, std::pair{kFirstIndex + 1, 8.0f}}) {
            const qoSprite sprite = Showing(index, x);
            qoDrawSprite(&sprite);
        }
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 4, 4}));
    EXPECT_EQ(picture.Bounds(kGreen), (Area{8, 0, 4, 4}));
}

// A frame part is flushed only at its targets and marks, except where another thread waits for the lock: that thread
// gets in within a bounded number of commands, and not only once the whole part has been sent. So it does in a frame
// drawn whole and in the first part of a frame whose end goes to the end thread.
TEST_F(LoaderTest, AWaiterGoesInWithinALongFramePart) {
    constexpr int kCommands = 600;  ///< After the gate: several times what the draw thread sends before it yields.
    Loader loader;
    for (const bool endMarked : {false, true}) {
        SCOPED_TRACE(endMarked ? "a first part before a marked end" : "a frame drawn whole");
        std::atomic<bool> gotIn = false;
        struct Seen {
            std::atomic<bool>* gotIn;
            bool atEnd = false;
        } seen{&gotIn};

        Gate gate;
        qoDrawCallback(Gate::Pass, &gate);
        for (int each = 0; each < kCommands; ++each) {
            qoDrawCallback([](void*) {}, nullptr);
        }
        qoDrawCallback(
            [](void* argument) {
                auto& seen = *static_cast<Seen*>(argument);
                seen.atEnd = seen.gotIn->load();
            },
            &seen);
        if (endMarked) {
            qoDrawMarkEnd();
            qoDrawCallback([](void*) {}, nullptr);
        }
        ASSERT_EQ(qoDrawPresentNoWait(), 0);
        ASSERT_TRUE(gate.entered.try_acquire_for(60s));
        loader.Start([&] {
            const DriverLock::Hold hold;
            gotIn = true;
        });
        ASSERT_TRUE(WaitUntil(DriverLock::IsAwaited, 10s)) << "the waiter did not wait for the lock";
        gate.open.release();
        ASSERT_TRUE(FinishFrame());
        ASSERT_TRUE(WaitUntil([&] { return loader.IsDone(); }, 60s));
        EXPECT_TRUE(seen.atEnd) << "the waiter got in only after the frame part had been sent";
    }
}

// Sections stream in while the race is drawn: paced uploads and releases on the worker, and frames that bind what was
// loaded, so that each side's calls walk the other's queued work.
TEST_F(LoaderTest, TexturesStreamInWhileFramesThatDrawThemAreSent) {
    constexpr int kTextures = 48;
    constexpr int kKept = 8;              ///< The newest are kept; older ones are released.
    constexpr int kFirstStreamBank = 10;  ///< One bank a texture.
    UsePixelCamera();
    qoTextureSetLoadPacing(0, 4096);
    qoTextureSetBandPacing(0, 2048);
    Loader loader;
    std::atomic<int> loaded = 0;
    loader.Start([&] {
        for (int texture = 0; texture < kTextures; ++texture) {
            if (texture >= kKept) {
                qoTextureReleaseBank(kFirstStreamBank + texture - kKept);
            }
            LoadPlain(kFirstIndex + texture, texture % 2 != 0 ? kGreen : kRed, 64, kFirstStreamBank + texture);
            loaded = texture + 1;
        }
    });
    int frames = 0;
    while (!loader.IsDone()) {
        const int newest = loaded;
        qoDrawBegin();
        for (int texture = std::max(0, newest - kKept / 2); texture < newest; ++texture) {
            for (int copy = 0; copy < 8; ++copy) {
                const qoSprite sprite = Showing(kFirstIndex + texture, static_cast<float>(4 * (copy % 8)));
                qoDrawSprite(&sprite);
            }
        }
        qoDrawEnd();
        qoDrawMarkEnd();
        qoDrawPresentNoWait();
        ++frames;
    }
    qoDrawWaitIdle();
    EXPECT_GT(frames, 1);
    const Picture picture = Render([] {
        const qoSprite sprite = Showing(kFirstIndex + kTextures - 1, 0.0f);
        qoDrawSprite(&sprite);
    });
    EXPECT_EQ(picture.Bounds(kGreen), (Area{0, 0, 4, 4}));
}

/// A render texture, blue and 4 pixels a side unless told, that this test makes and deletes by hand, in the calling
/// thread's context.
struct HandMadeTarget {
    /// Of the texture `name` where it is not 0, a name that GL has given out and that names no texture yet.
    explicit HandMadeTarget(GLuint name = 0, int side = 4) : texture(name) {
        const std::vector<Pixel> blue(static_cast<std::size_t>(side) * side, kBlue);
        if (texture == 0) {
            glGenTextures(1, &texture);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffersEXT(1, &framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        QO::Texture::UnitBindings::Forget();
        set.colours[0].format = GL_RGBA8;
        set.colours[0].width = side;
        set.colours[0].height = side;
        set.colours[0].framebuffer = framebuffer;
        set.colours[0].texture = texture;
        set.colourCount = 1;
    }

    ~HandMadeTarget() {
        QO::System::ForgetJoinedFramebuffersOf(texture);
        glDeleteFramebuffersEXT(1, &framebuffer);
        glDeleteTextures(1, &texture);
        QO::Texture::UnitBindings::Forget();
    }

    GLuint texture = 0;
    GLuint framebuffer = 0;
    QO::System::TargetSet set;
};

class SenderTest : public GraphicsTest {};

TEST_F(SenderTest, ABindSkipsTheQueueOnlyOnceTheLastDrawIntoItsTextureIsDoneForEitherSender) {
    namespace UnitBindings = QO::Texture::UnitBindings;
    // The sender draws with the lock held while the reader, in a context of its own, looks between its steps.
    std::binary_semaphore step{0};
    std::binary_semaphore looked{0};
    std::atomic<GLuint> drawn = 0;
    std::atomic<GLuint> beside = 0;
    const auto sendStep = [&] {
        step.release();
        looked.acquire();
    };
    std::thread sender([&] {
        qoGLContext* context = qoGLContextCreateShared();
        {
            const QO::System::OwnTargetState own;
            QO::System::TargetState& targets = QO::System::TargetState::Get();
            const HandMadeTarget target;
            const HandMadeTarget other;
            drawn = target.texture;
            beside = other.texture;
            {
                const DriverLock::Hold hold;
                targets.SetTargets(target.set);
                glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                sendStep();  // 1: still being drawn
                targets.SetTargets(other.set);
                sendStep();  // 2: switched away
                targets.SetTargets(target.set);
                sendStep();  // 3: drawn into again
                targets.EndTarget();
                sendStep();  // 4: ended
                // Drawn into as a further target of a draw into the other, it loses its fence, and is fenced with
                // the other at its end.
                targets.SetTargets(other.set);
                QO::System::TargetSet both = other.set;
                both.colours[1] = target.set.colours[0];
                both.colourCount = 2;
                { const QO::System::JoinedFramebuffer joined(&both); }
                sendStep();  // 5: drawn beside the other, which is still being drawn
                targets.EndTarget();
                sendStep();  // 6: the other ended, with one fence for both
                targets.SetTargets(target.set);
                sendStep();  // 7: one of the two drawn into again
                targets.EndTarget();
            }
            targets.Restore();
        }
        qoGLContextDestroy(context);
    });

    qoGLContext* context = qoGLContextCreateShared();
    const auto nextStep = [&] { step.acquire(); };
    const auto done = [&](GLuint name) { return WaitUntil([&] { return UnitBindings::IsDrawnWorkDone(name); }, 10s); };

    nextStep();
    // Whatever the sender has flushed is done once this context's own fence is; its draw is not flushed.
    qoGLWaitForQueue();
    EXPECT_FALSE(UnitBindings::IsDrawnWorkDone(drawn)) << "done before the target was switched";
    looked.release();

    nextStep();
    EXPECT_TRUE(done(drawn)) << "no fence at the switch";
    std::vector<Pixel> pixels(16);
    glActiveTexture(GL_TEXTURE0);
    UnitBindings::Bind(0, GL_TEXTURE_2D, drawn);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels.front(), kRed);
    EXPECT_EQ(pixels.back(), kRed);
    glBindTexture(GL_TEXTURE_2D, 0);
    UnitBindings::Forget();
    looked.release();

    nextStep();
    EXPECT_FALSE(UnitBindings::IsDrawnWorkDone(drawn)) << "the fence outlived a new draw";
    looked.release();

    nextStep();
    EXPECT_TRUE(done(drawn)) << "no fence at the end";
    looked.release();

    nextStep();
    EXPECT_FALSE(UnitBindings::IsDrawnWorkDone(drawn)) << "a further target kept its fence";
    looked.release();

    nextStep();
    EXPECT_TRUE(done(beside));
    EXPECT_TRUE(done(drawn)) << "a further target has no fence at the end of the target it was drawn beside";
    looked.release();

    nextStep();
    EXPECT_FALSE(UnitBindings::IsDrawnWorkDone(drawn)) << "the shared fence outlived a new draw";
    EXPECT_TRUE(UnitBindings::IsDrawnWorkDone(beside)) << "the other lost the fence that the two shared";
    looked.release();

    sender.join();
    qoGLContextDestroy(context);
}

// Two textures whose names share the bits that their fences are kept by, ended together: the one fenced later keeps a
// fence that answers, and that fence stays alive for the textures fenced after it.
TEST_F(SenderTest, TexturesEndedTogetherWhoseNamesShareTheirFencesEntryKeepALiveFence) {
    namespace UnitBindings = QO::Texture::UnitBindings;
    bool laterDone = false;
    bool nextDone = false;
    std::thread sender([&] {
        qoGLContext* context = qoGLContextCreateShared();
        {
            const QO::System::OwnTargetState own;
            QO::System::TargetState& targets = QO::System::TargetState::Get();
            const HandMadeTarget first;
            // Names come in order: take them until one shares the first's entry.
            std::vector<GLuint> between;
            GLuint name = 0;
            do {
                glGenTextures(1, &name);
                between.push_back(name);
            } while (name % UnitBindings::kFencedNames != first.texture % UnitBindings::kFencedNames &&
                     between.size() <= 2 * UnitBindings::kFencedNames);
            between.pop_back();
            const HandMadeTarget later(name);
            const HandMadeTarget next;
            QO::System::TargetSet both = first.set;
            both.colours[1] = later.set.colours[0];
            both.colourCount = 2;
            {
                const DriverLock::Hold hold;
                targets.SetTargets(first.set);
                { const QO::System::JoinedFramebuffer joined(&both); }
                targets.EndTarget();
                laterDone = WaitUntil([&] { return UnitBindings::IsDrawnWorkDone(later.texture); }, 10s);
                targets.SetTargets(later.set);  // lets the shared fence go
                targets.SetTargets(next.set);   // fences the later name again
                targets.EndTarget();
                targets.SetTargets(first.set);
                targets.EndTarget();  // takes the later name's entry, and lets its fence go
                nextDone = WaitUntil([&] { return UnitBindings::IsDrawnWorkDone(next.texture); }, 10s);
            }
            targets.Restore();
            glDeleteTextures(static_cast<GLsizei>(between.size()), between.data());
        }
        qoGLContextDestroy(context);
    });
    sender.join();
    EXPECT_TRUE(laterDone) << "the later name's fence went with the earlier's";
    EXPECT_TRUE(nextDone) << "a fence in use was handed out again";
}

TEST_F(SenderTest, AClearOfARecycledTargetsStorageTakesAwayTheFenceOfItsLastDraw) {
    namespace UnitBindings = QO::Texture::UnitBindings;
    bool fenced = false;
    bool fencedAfterClear = true;
    std::vector<Pixel> pixels(16);
    std::thread sender([&] {
        qoGLContext* context = qoGLContextCreateShared();
        {
            const QO::System::OwnTargetState own;
            QO::System::TargetState& targets = QO::System::TargetState::Get();
            const HandMadeTarget target;
            {
                const DriverLock::Hold hold;
                targets.SetTargets(target.set);
                glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                targets.EndTarget();
                fenced = WaitUntil([&] { return UnitBindings::IsDrawnWorkDone(target.texture); }, 10s);
                QO::ClearStorageCommand clear;
                clear.Add({.name = target.texture, .buffers = GL_COLOR_BUFFER_BIT});
                clear.Execute();
                fencedAfterClear = UnitBindings::IsDrawnWorkDone(target.texture);
                glActiveTexture(GL_TEXTURE0);
                UnitBindings::Bind(0, GL_TEXTURE_2D, target.texture);
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                glBindTexture(GL_TEXTURE_2D, 0);
                UnitBindings::Forget();
            }
            targets.Restore();
        }
        qoGLContextDestroy(context);
    });
    sender.join();
    EXPECT_TRUE(fenced) << "no fence at the end of the draw";
    EXPECT_FALSE(fencedAfterClear) << "the fence of the draw before the clear outlived it";
    EXPECT_EQ(pixels.front(), (Pixel{.r = 0, .g = 0, .b = 0, .a = 0})) << "the clear did not reach the texture";
}

/// Covers the bound target, in the colour given, added to what it holds where `added` (the driver would drop the
/// covers below an opaque one unrasterised), and with the texture on unit 0 where `textured`.
void DrawCover(Pixel colour, bool added, bool textured) {
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (added) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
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
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

// The draw thread and the end thread share the textures that they draw into, and bind them without a wait of their
// own. What orders a draw on one context that samples such a texture after the other's draw into it is that each
// sender flushes as it gives the driver lock back, and the driver rasterises every context's scenes in the order in
// which they were flushed. Here one context draws a long picture of a new colour into a large target, ends it and
// gives the lock back; the other takes the lock at once, binds the texture, draws it onto a small target of its own
// and reads that back. A read before the long picture is rasterised whole shows the colour of the round before.
TEST_F(SenderTest, ADrawSamplingWhatTheOtherContextDrewBeforeItGaveTheLockBackSeesItWhole) {
    namespace UnitBindings = QO::Texture::UnitBindings;
    constexpr int kRounds = 40;
    constexpr int kSide = 1024;
    constexpr int kLayers = 32;  ///< Covers of the large target a round: milliseconds to rasterise.
    constexpr std::array<Pixel, 3> kColours = {kRed, kGreen, kWhite};
    std::atomic<GLuint> drawn = 0;
    std::counting_semaphore<1> ready{0};
    std::counting_semaphore<1> roundDrawn{0};
    std::counting_semaphore<1> roundRead{0};
    std::thread writer([&] {
        qoGLContext* context = qoGLContextCreateShared();
        {
            const QO::System::OwnTargetState own;
            QO::System::TargetState& targets = QO::System::TargetState::Get();
            const HandMadeTarget target(0, kSide);
            drawn = target.texture;
            glFinish();
            ready.release();
            for (int round = 0; round < kRounds; ++round) {
                roundRead.acquire();
                {
                    const DriverLock::Hold hold;
                    targets.SetTargets(target.set);
                    glViewport(0, 0, kSide, kSide);
                    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
                    glClear(GL_COLOR_BUFFER_BIT);
                    for (int layer = 0; layer < kLayers; ++layer) {
                        DrawCover(kColours[round % kColours.size()], true, false);
                    }
                    targets.EndTarget();
                }
                roundDrawn.release();
            }
            glFinish();
            targets.Restore();
        }
        qoGLContextDestroy(context);
    });

    qoGLContext* context = qoGLContextCreateShared();
    std::vector<std::string> wrong;
    {
        const QO::System::OwnTargetState own;
        QO::System::TargetState& targets = QO::System::TargetState::Get();
        const HandMadeTarget copy;
        ready.acquire();
        for (int round = 0; round < kRounds; ++round) {
            roundRead.release();
            roundDrawn.acquire();
            std::vector<Pixel> pixels(16);
            {
                const DriverLock::Hold hold;
                targets.SetTargets(copy.set);
                glViewport(0, 0, 4, 4);
                UnitBindings::Bind(0, GL_TEXTURE_2D, drawn);
                DrawCover(kWhite, false, true);
                glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                glBindTexture(GL_TEXTURE_2D, 0);
                UnitBindings::Forget();
                targets.EndTarget();
            }
            const Pixel expected = kColours[round % kColours.size()];
            for (const Pixel& pixel : pixels) {
                if (pixel != expected) {
                    wrong.push_back("round " + std::to_string(round) + ": " + std::to_string(pixel.r) + " " +
                                    std::to_string(pixel.g) + " " + std::to_string(pixel.b));
                    break;
                }
            }
        }
        targets.Restore();
    }
    writer.join();
    qoGLContextDestroy(context);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " rounds read early, first " << wrong.front();
}

}  // namespace
}  // namespace test
