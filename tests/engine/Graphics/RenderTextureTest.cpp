/*
 * Drives render targets through the public qo calls and checks the pixels, depths and GL state
 * that come back. A test usually makes targets by index, begins one, draws inside a qoDrawBegin
 * and qoDrawEnd bracket, ends it, and then shows it as a sprite or a copy, or reads it back.
 * Commands are recorded on the test's thread and may be drawn later, so results are looked at
 * after a frame has been finished, and anything a callback points to must live that long. Several
 * tests hold the draw thread on purpose, to see what happens to targets that are released, made
 * anew or overwritten while an earlier frame still needs them. Others count the textures kept from
 * released targets, which a new target of the same size and formats may take over.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <semaphore>
#include <set>
#include <thread>

#include "engine/Display/DriverLock.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Texture/TargetStorage.h"
#include "platform/Gl/Gl.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

using testing::Each;

// Targets and textures are named by indices that the tests choose. An index must be free when a
// target is made under it, which is why tests that loop release a target before they make it
// again.
constexpr std::uint32_t kFirst = 0x70000001;
constexpr std::uint32_t kSecond = 0x70000002;
constexpr std::uint32_t kDepth = 0x70000010;
// Stands where a call takes a depth index but no shared depth is wanted, and serves as an index
// under which no target exists.
constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;
constexpr std::uint32_t kProgram = 0x60000001;
// A format joins two numbers: the colour format in the low bits and the depth format from bit 16
// upwards. Either may be left out.
constexpr std::uint32_t kColourAndDepth = qoTargetRgba8 | qoTargetDepth24Stencil8;

/// Holds the draw thread at a point of a frame until it is let go.
class DrawThreadHold {
public:
    /// At this point of the frame being recorded.
    void Record() {
        // The callback is given this object's address, so the hold must outlive the frame it was
        // recorded in.
        qoDrawCallback(
            [](void* hold) {
                // Tells the test first and blocks second. The other way round WaitReached would
                // run into its timeout, as the tests open the gate only after it has returned.
                static_cast<DrawThreadHold*>(hold)->m_reached.release();
                static_cast<DrawThreadHold*>(hold)->m_gate.acquire();
            },
            this);
    }
    // Gives up after a minute, so that a draw thread that never gets there fails the test instead
    // of hanging it. A success uses up the signal: each Record answers one wait.
    [[nodiscard]] bool WaitReached() { return m_reached.try_acquire_for(std::chrono::seconds(60)); }
    // A permit given before the draw thread arrives is kept, and the thread then passes without
    // stopping. Call it once for each Record, as a binary semaphore holds no more than one permit.
    void Release() { m_gate.release(); }

private:
    // Both semaphores start empty, so whichever side comes first waits for the other.
    std::binary_semaphore m_gate{0};
    std::binary_semaphore m_reached{0};
};

/// A program for sprites that covers the whole target, whatever the sprite says.
std::string Filling(std::string_view fragment) {
    // Doubling the corners takes those at -0.5 and 0.5 to -1 and 1, the edges of clip space. The
    // caller's fragment source is appended straight after the #fragment marker and declares its
    // own outputs.
    return R"(
        #vertex
        layout(location = 0) in vec2 corner;
        void main() { gl_Position = vec4(corner * 2.0, 0.0, 1.0); }
        #fragment
    )" + std::string(fragment);
}

// The helpers are static so that the lambdas handed to DrawInto and Render can call them without
// capturing the test.
class RenderTextureTest : public GraphicsTest {
protected:
    // A smaller z is nearer: what is drawn at 5 hides what is drawn at 50. Draws left at the
    // default of 10 all lie at one depth.
    static void Draw(Area area, qoColor color, float z = 10) {
        const qoSprite sprite = Patch(area, color, z);
        qoDrawSprite(&sprite);
    }

    // The sprite has neither place nor size, since the program sets the positions itself. A
    // program built by Filling must have been loaded as kProgram before.
    static void Fill(std::uint32_t texture) {
        const qoSprite sprite = {.flags = qoSpriteOwnProgram, .texture = texture, .program = kProgram};
        qoDrawSprite(&sprite);
    }

    /// Begins the target, draws into it without clearing, and leaves it begun.
    static void DrawInto(std::uint32_t target, const std::function<void()>& draw) {
        // A failed assertion returns from this helper alone: nothing is drawn, and the calling
        // test runs on with the failure noted. The caller has to end the target, either itself or
        // through a helper that reads and then ends it.
        ASSERT_TRUE(qoRenderTextureBegin(target));
        qoDrawBegin();
        draw();
        qoDrawEnd();
    }

    // qoDrawClear takes no values, so the colour and the depth are set just before it. A depth of
    // 1 is the far end; targets with reversed depth have to be given 0.
    static void Clear(qoColor color, float depth = 1) {
        qoDrawSetClearColor(color.r, color.g, color.b, color.a);
        qoDrawSetClearDepth(depth);
        qoDrawClear(qoClearAll);
    }

    // Reads the begun target, ends it and finishes the frame before the values are returned, so
    // the target must be begun again for another read. The selector names the colour buffer by its
    // number from 0. Values start as untouched, which lets a test tell what the read did not
    // write.
    template <class Value>
    static std::vector<Value> FinishAndReadRaw(std::size_t count, std::uint32_t selector, Value untouched = {}) {
        std::vector<Value> values(count, untouched);
        // The size is in bytes, and a destination too small for the whole picture is left as it
        // was.
        qoDrawReadPixels(values.data(), count * sizeof(Value), selector);
        qoRenderTextureEnd();
        EXPECT_TRUE(FinishFrame());
        return values;
    }
};

TEST_F(RenderTextureTest, ASceneDrawnIntoATargetAppearsAsASpriteEvenWhenReleasedMeanwhile) {
    // The same scene goes through a plain target, two multisampled ones and a mipmapped one. The
    // unary plus promotes the enumerators to integers, so that the braced list has one element
    // type.
    for (const std::uint32_t flags : {0u, +qoTargetSamples2, +qoTargetSamples8Coverage16, +qoTargetMipmapped}) {
        ASSERT_TRUE(qoRenderTextureCreate(kFirst, 16, 8, kColourAndDepth, flags));
        DrawInto(kFirst, [] {
            Clear({0, 0, 1, 1});
            Draw({0, 0, 4, 2}, {1, 0, 0, 1});
        });
        // A narrow scissor must not cut the resolve short.
        qoDrawSetScissor(0, 0, 1, 1);
        qoDrawBegin();
        qoDrawEnd();
        qoRenderTextureEnd();

        const Picture picture = Render([] {
            const qoSprite sprite = {.position = {20, 30, 10}, .width = 16, .height = 8, .texture = kFirst};
            // The sprite is recorded before the release, in the same frame, so the target's
            // picture has to survive until this frame has been drawn.
            qoDrawSprite(&sprite);
            qoRenderTextureRelease(kFirst);
        });
        // The window is 128 by 64, which the pixel counts of the other tests rely on.
        ASSERT_EQ(picture.width, 128);
        EXPECT_EQ(picture.Bounds(kBlue), (Area{20, 30, 16, 8})) << flags;
        // The red patch was drawn at the target's top, yet appears in the last two rows of the
        // sprite: 30 + 8 - 2 = 36.
        EXPECT_EQ(picture.Bounds(kRed), (Area{20, 36, 4, 2})) << "a target's rows run from the bottom";
        EXPECT_FALSE(qoRenderTextureBegin(kFirst));
        // The size query takes null for both results, which makes it a plain test of whether an
        // index still exists.
        EXPECT_FALSE(qoTextureGetSize(kFirst, nullptr, nullptr));
    }
}

// Some later tests declare a constant of the same name and value for themselves, which hides this
// one there.
constexpr std::uint32_t kThird = 0x70000003;

TEST_F(RenderTextureTest, AFramesEndDrawnAfterTheNextHandOverStillReadsItsOwnFramesPicture) {
    for (const std::uint32_t target : {kFirst, kSecond, kThird}) {
        ASSERT_TRUE(qoRenderTextureCreate(target, 16, 8, kColourAndDepth, 0));
    }
    // Each frame paints the first target, and its end copies that into a target of its own. Targets drawn in the last
    // few frames make a frame be drawn whole, so they are drawn until they no longer do.
    // A frame may say where it starts to overwrite what the frame before's end reads; one that does not waits for that
    // end before its first command. The end may be held up, so that the next frame could overtake it.
    const auto frame = [](qoColor colour, std::uint32_t copy, bool marked = false,
                          std::binary_semaphore* gate = nullptr) {
        if (marked) {
            // Has to come before the first target is painted, as that is the point from which the
            // previous end could lose what it reads.
            qoDrawMarkOverwrite();
        }
        DrawInto(kFirst, [&] { Clear(colour); });
        qoRenderTextureEnd();
        // Splits the frame: what is recorded from here on, the held callback and the copy, belongs
        // to its end.
        qoDrawMarkEnd();
        if (gate != nullptr) {
            // Held up as at a wait for queued work, with the driver lock given back, so that the next frame may go on.
            qoDrawCallback(
                [](void* held) {
                    // The lock stays given back as long as this object lives, so it must be
                    // declared before the wait and in the same scope.
                    const QO::System::DriverLock::Release release(QO::System::DriverLock::Meanwhile::CallsGl);
                    static_cast<std::binary_semaphore*>(held)->acquire();
                },
                gate);
        }
        // Reads the first target, which the following frame paints in another colour. The copy
        // therefore shows which of the two came first.
        DrawInto(copy, [] {
            Clear({0, 0, 0, 1});
            const qoSprite sprite = {.position = {0, 0, 10}, .width = 16, .height = 8, .texture = kFirst};
            qoDrawSprite(&sprite);
        });
        qoRenderTextureEnd();
    };
    // Runs all four pairings of a first present that waits or not with frames that mark their
    // overwrite or not.
    for (const auto& [waited, marked] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        // The settling frames leave blue in both copies, so a red or a green one can come only
        // from the two frames under test.
        for (int settling = 0; settling < 10; ++settling) {
            frame({0, 0, 1, 1}, kSecond);
            frame({0, 0, 1, 1}, kThird);
            ASSERT_TRUE(FinishFrame());
        }
        // Not waited for, the first frame's end is drawn when the second is handed over, after that has been recorded,
        // or meanwhile by a thread of its own.
        std::binary_semaphore gate{0};
        frame({1, 0, 0, 1}, kSecond, marked, &gate);
        ASSERT_EQ(qoDrawPresent(waited), 0);
        // The gate is opened from another thread because this one may itself be blocked behind the
        // held end while it records or presents the next frame.
        std::thread opener([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gate.release();
        });
        // Not waited for either, so that it may start while the end before it is held up.
        bool presented = false;
        // A present that does not return 0 has dropped the frame, so it is recorded afresh for
        // each attempt. 400 attempts with 5 ms between them allow at least two seconds.
        for (int attempt = 0; attempt < 400 && !presented; ++attempt) {
            frame({0, 1, 0, 1}, kThird, marked);
            presented = qoDrawPresentNoWait() == 0;
            if (!presented) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // Joined before anything is checked: a fatal assertion in between would return from the
        // test and destroy a joinable thread, which ends the whole program.
        opener.join();
        EXPECT_TRUE(presented);
        // Shows the two copies side by side, the first frame's at x 0 and the second frame's at x
        // 16.
        const Picture picture = Render([] {
            for (const auto& [target, x] : {std::pair{kSecond, 0.0f}, std::pair{kThird, 16.0f}}) {
                const qoSprite sprite = {.position = {x, 0, 10}, .width = 16, .height = 8, .texture = target};
                qoDrawSprite(&sprite);
            }
        });
        // Had the second frame's paint overtaken the held end, this copy would be green as well.
        EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 16, 8})) << waited << marked;
        EXPECT_EQ(picture.Bounds(kGreen), (Area{16, 0, 16, 8})) << "the next frame painted over it later";
    }
}

TEST_F(RenderTextureTest, FramesWhoseEndsTheEndThreadDrawsShowWhatOneContextShows) {
    // Each frame paints the first target, and its end blends that into a trail kept in the second and shows the trail.
    const auto frame = [](int number, std::set<std::thread::id>* threads) {
        // A set keeps an id once, however many frames note it, so its size is the number of
        // threads that drew.
        const auto note = [](void* seen) {
            static_cast<std::set<std::thread::id>*>(seen)->insert(std::this_thread::get_id());
        };
        // Noted once in the body of the frame and once after the end mark. The ids differ if
        // another thread draws the end.
        qoDrawCallback(note, threads);
        // Both the shade and the white bar depend on the frame's number. The bar starts at number
        // % 16 and is 3 wide, so in frame 15 it is cut off at the target's right edge.
        const float shade = static_cast<float>(number) / 32.0f;
        DrawInto(kFirst, [&] {
            Clear({shade, 1.0f - shade, 0.5f, 1.0f});
            Draw({number % 16, 0, 3, 8}, {1, 1, 1, 1});
        });
        qoRenderTextureEnd();
        qoDrawMarkEnd();
        qoDrawCallback(note, threads);
        // The second target is not cleared here. A quarter of the new picture is mixed into three
        // quarters of the old trail, so an end that is lost, repeated or out of order also changes
        // the pictures after it.
        DrawInto(kSecond, [] {
            const qoSprite sprite = {.position = {0, 0, 10},
                                     .width = 16,
                                     .height = 8,
                                     .color = {1, 1, 1, 0.25f},
                                     .flags = qoBlendAlpha,
                                     .texture = kFirst};
            qoDrawSprite(&sprite);
        });
        qoRenderTextureEnd();
        Clear({0, 0, 0, 1});
        qoDrawBegin();
        // Enlarged four times, the trail covers 64 by 32 pixels of the window, which takes in the
        // pixel at (8, 8) checked at the end.
        const qoSprite trail = {
            .position = {0, 0, 10}, .width = 16, .height = 8, .scaleX = 4, .scaleY = 4, .texture = kSecond};
        qoDrawSprite(&trail);
        qoDrawEnd();
    };
    std::vector<Picture> pictures;
    // The first pass uses the fixture as it was started, the second restarts it with one context.
    // The first pass's picture is what the second has to match.
    for (const bool single : {false, true}) {
        if (single) {
            Stop();
            // The variable has to be set before Start and is removed straight after, so that later
            // tests do not inherit it.
            setenv("__QO_SINGLE_DRAW_CONTEXT", "1", 1);
            Start();
            unsetenv("__QO_SINGLE_DRAW_CONTEXT");
        }
        // Made in each pass, after any restart, so that both passes begin with targets of their
        // own.
        for (const std::uint32_t target : {kFirst, kSecond}) {
            ASSERT_TRUE(qoRenderTextureCreate(target, 16, 8, kColourAndDepth, 0));
        }
        // Gives the trail a known black start, on which the first frame's blend can build.
        DrawInto(kSecond, [] { Clear({0, 0, 0, 1}); });
        qoRenderTextureEnd();
        ASSERT_TRUE(FinishFrame());
        // Not waited for, so that the ends may be held or handed over; a dropped frame is recorded again.
        std::set<std::thread::id> threads;
        for (int number = 0; number < 32; ++number) {
            int attempt = 0;
            // Leaves the loop when a frame is accepted, or at attempt 400, which the assertion
            // below then reports.
            for (;; ++attempt) {
                frame(number, &threads);
                if (qoDrawPresentNoWait() == 0 || attempt == 400) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ASSERT_LT(attempt, 400);
        }
        // The set and the screenshot are used only after this wait, when the callbacks have run
        // and the last end has been drawn.
        qoDrawWaitIdle();
        pictures.push_back(TakeScreenshot());
        EXPECT_EQ(threads.size(), single ? 1u : 2u) << "the ends go to the end thread" << single;
    }
    ASSERT_EQ(pictures[0].pixels.size(), pictures[1].pixels.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both pixel arrays.
    EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels);
    // Guards the comparison above, which two black pictures would pass too.
    EXPECT_NE(pictures[0].At(8, 8), kBlack) << "the trail is shown";
}

TEST_F(RenderTextureTest, ATargetReleasedInAFrameWhoseEndIsHeldLivesUntilThatEndHasReadIt) {
    for (const std::uint32_t target : {kFirst, kSecond}) {
        ASSERT_TRUE(qoRenderTextureCreate(target, 16, 8, kColourAndDepth, 0));
    }
    // The end copies the first target into the second; the targets settle first, so that the last frame may be held.
    const auto frame = [](qoColor colour) {
        // Paints the colour that the end is to copy. The settling frames use blue and the last one
        // red, so a red copy can come only from the last.
        DrawInto(kFirst, [&] { Clear(colour); });
        qoRenderTextureEnd();
        qoDrawMarkEnd();
        DrawInto(kSecond, [] {
            Clear({0, 0, 0, 1});
            const qoSprite sprite = {.position = {0, 0, 10}, .width = 16, .height = 8, .texture = kFirst};
            qoDrawSprite(&sprite);
        });
        qoRenderTextureEnd();
    };
    for (int settling = 0; settling < 10; ++settling) {
        frame({0, 0, 1, 1});
        ASSERT_TRUE(FinishFrame());
    }
    frame({1, 0, 0, 1});
    // Released after the copy was recorded but before the frame is handed over, so the index goes
    // while the picture is still needed.
    qoRenderTextureRelease(kFirst);
    // Does not wait, which leaves room for the end to be held while the next target is made.
    ASSERT_EQ(qoDrawPresent(false), 0);
    // A target made meanwhile on the released one's storage clears it only after the held end.
    ASSERT_TRUE(qoRenderTextureCreate(kThird, 16, 8, kColourAndDepth, 0));
    // The release gave two textures to the store, and the new target of the same size and formats
    // took both.
    EXPECT_EQ(QO::Texture::TargetStorage::KeptTextures(), 0u) << "it took the colour and the depth";
    const Picture picture = Render([] {
        const qoSprite sprite = {.position = {0, 0, 10}, .width = 16, .height = 8, .texture = kSecond};
        qoDrawSprite(&sprite);
    });
    // Red shows that the copy was made before the new target's clear reached the shared storage.
    // Blue would be the picture of a settling frame.
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 16, 8}));
    EXPECT_FALSE(qoTextureGetSize(kFirst, nullptr, nullptr));
}

TEST_F(RenderTextureTest, ATargetReleasedInAFrameThatWaitsForTheDrawThreadLivesUntilThatFrameHasReadIt) {
    for (const std::uint32_t target : {kFirst, kSecond}) {
        ASSERT_TRUE(qoRenderTextureCreate(target, 16, 8, kColourAndDepth, 0));
    }
    // The frame paints the first target and its end copies that into the second.
    const auto frame = [](qoColor colour) {
        DrawInto(kFirst, [&] { Clear(colour); });
        qoRenderTextureEnd();
        qoDrawMarkEnd();
        DrawInto(kSecond, [] {
            Clear({0, 0, 0, 1});
            const qoSprite sprite = {.position = {0, 0, 10}, .width = 16, .height = 8, .texture = kFirst};
            qoDrawSprite(&sprite);
        });
        qoRenderTextureEnd();
    };
    for (int settling = 0; settling < 10; ++settling) {
        // Settles as in the test before, with blue in both targets.
        frame({0, 0, 1, 1});
        ASSERT_TRUE(FinishFrame());
    }
    DrawThreadHold hold;
    // The hold goes into a frame of its own. With the draw thread stopped in it, the next frame
    // can be handed over but not drawn.
    hold.Record();
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    ASSERT_TRUE(hold.WaitReached());
    // Recorded and handed over while the draw thread stands still, so its copy is certain to be
    // outstanding when the first target's storage is given away.
    frame({1, 0, 0, 1});
    qoRenderTextureRelease(kFirst);
    // A result of 0 means that the frame was accepted and waits. A dropped frame would leave the
    // blue copy of the settling frames.
    EXPECT_EQ(qoDrawPresentNoWait(), 0);
    // Made while that frame waits, on the released one's storage: its clear comes after the copy.
    ASSERT_TRUE(qoRenderTextureCreate(kThird, 16, 8, kColourAndDepth, 0));
    // The gate opens only after the third target has taken the storage, since an earlier release
    // could let the copy finish first and prove nothing.
    hold.Release();
    const Picture picture = Render([] {
        const qoSprite sprite = {.position = {0, 0, 10}, .width = 16, .height = 8, .texture = kSecond};
        qoDrawSprite(&sprite);
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 16, 8}));
    EXPECT_FALSE(qoTextureGetSize(kFirst, nullptr, nullptr));
}

TEST_F(RenderTextureTest, ACopyOfATargetLiesUnderWhatIsBlendedAfterItAndOverWhatCameBefore) {
    // As large as the window, which a copy requires. The second target is smaller, so that its
    // copy is refused.
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 128, 64, kColourAndDepth, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 16, 8, kColourAndDepth, 0));
    DrawInto(kFirst, [] {
        Clear({0, 0, 1, 1});
        Draw({0, 0, 4, 2}, {1, 0, 0, 1});
    });
    qoRenderTextureEnd();

    // Both start as the opposite of what is expected, so a draw function that is not run fails the
    // test.
    bool copied = false;
    bool otherSizeCopied = true;
    const Picture picture = Render([&] {
        Draw({0, 0, 128, 64}, {0, 1, 0, 1});
        // Recorded before the copy, yet it has to end up above it: the blended sprite is drawn
        // after the opaque things of the bracket.
        qoSprite over = Patch({100, 40, 8, 8}, {0, 1, 0, 1});
        over.flags |= qoBlendAlpha;
        qoDrawSprite(&over);
        copied = qoRenderTextureDrawCopy(kFirst);
        otherSizeCopied = qoRenderTextureDrawCopy(kSecond);
    });
    ASSERT_TRUE(copied);
    EXPECT_FALSE(otherSizeCopied) << "only a target of the viewport's size is copied";
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 4, 2})) << "the copy keeps the rows where the target has them";
    // Of the window's 8192 pixels, 8 are the red patch and 64 the blended square. The opaque green
    // beneath is covered completely.
    EXPECT_EQ(picture.Count(kBlue), 128 * 64 - 8 - 64);
    EXPECT_EQ(picture.Bounds(kGreen), (Area{100, 40, 8, 8})) << "a blended draw comes after the opaque copy";
}

// The same draws into a target in the window's rows and into an ordinary one: a part of the picture in the top left
// corner, and a fill of the whole target through a scissor and a viewport over a part of it.
TEST_F(RenderTextureTest, ATargetInTheWindowsRowsIsCopiedAsAnyOtherAndReadUpsideDown) {
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 128, 64, kColourAndDepth, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 128, 64, kColourAndDepth, qoTargetWindowRows));
    for (const std::uint32_t target : {kFirst, kSecond}) {
        // The same commands go to both targets, so any difference below comes from the order of
        // their rows.
        DrawInto(target, [] {
            Clear({0, 0, 1, 1});
            Draw({0, 0, 4, 2}, {1, 0, 0, 1});
        });
        // The viewport moves the 32 by 32 sprite to the lower right, at (96, 32), and the scissor
        // keeps 8 by 8 of it. The 64 green pixels show that both were placed alike in the two
        // targets.
        qoDrawSetViewport(96, 32, 32, 32, 0, 1);
        qoDrawSetScissor(100, 40, 8, 8);
        qoDrawBegin();
        Draw({0, 0, 32, 32}, {0, 1, 0, 1});
        qoDrawEnd();
        qoRenderTextureEnd();
    }
    QO::ColourBuffer colour;
    // The last argument is the number of the colour buffer within the target.
    ASSERT_TRUE(qoRenderTextureCopyColorDescription(&colour, kSecond, 0));
    EXPECT_TRUE(colour.windowRows);

    const Picture copy = Render([] { qoRenderTextureDrawCopy(kFirst); });
    const Picture copyOfRows = Render([] { EXPECT_TRUE(qoRenderTextureDrawCopy(kSecond)); });
    EXPECT_EQ(copy.Bounds(kRed), (Area{0, 0, 4, 2}));
    EXPECT_EQ(copy.Count(kGreen), 64);
    // Copied to the window, both kinds of target look the same. They differ when they are read as
    // textures, as the sprites below show.
    EXPECT_EQ(copyOfRows.pixels, copy.pixels);

    const auto asSprite = [](std::uint32_t texture) {
        return Render([=] {
            const qoSprite sprite = {.position = {0, 0, 10}, .width = 128, .height = 64, .texture = texture};
            qoDrawSprite(&sprite);
        });
    };
    const Picture sprite = asSprite(kFirst);
    const Picture spriteOfRows = asSprite(kSecond);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Row 0 of one picture is row 63 of the other. The red patch lies in rows 0 and 1 of
            // the target with the window's rows and in rows 62 and 63 of the ordinary one.
            ASSERT_EQ(spriteOfRows.At(x, y), sprite.At(x, 63 - y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(spriteOfRows.Bounds(kRed), (Area{0, 0, 4, 2}))
        << "a texture of the window's rows reads them from the top";
}

TEST_F(RenderTextureTest, EveryCopyShowsWhatTheTargetHoldsThen) {
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 128, 64, kColourAndDepth, 0));
    // Each picture is copied in two frames: a later copy of the same picture may be made from what an earlier kept.
    for (const qoColor color : {qoColor{0, 0, 1, 1}, qoColor{1, 0, 0, 1}, qoColor{0, 0, 1, 1}}) {
        // Red comes between two blue pictures, so a copy kept from the picture before would show
        // the wrong fill.
        DrawInto(kFirst, [&] {
            Clear(color);
            Draw({0, 0, 4, 2}, {0, 1, 0, 1});
        });
        qoRenderTextureEnd();
        const Pixel fill = color.r > 0 ? kRed : kBlue;
        // The second round draws nothing new into the target and has to give the same picture.
        for (int copy = 0; copy < 2; ++copy) {
            const Picture picture = Render([] { qoRenderTextureDrawCopy(kFirst); });
            // The whole window of 8192 pixels but for the 8 of the green patch.
            EXPECT_EQ(picture.Count(fill), 128 * 64 - 8);
            EXPECT_EQ(picture.Bounds(kGreen), (Area{0, 0, 4, 2}))
                << "the copy keeps the rows where the target has them";
        }
    }
}

TEST_F(RenderTextureTest, AStencilVolumeMarksOnlyWhatLiesInsideIt) {
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 32, 8, kColourAndDepth, qoTargetSamples4));
    ASSERT_TRUE(qoRenderTextureBegin(kFirst));
    const Picture picture = Render([] {
        // Three squares side by side: one in front of the volume, one inside it and one behind it.
        Draw({0, 0, 8, 8}, {0, 0, 1, 1}, 10);
        Draw({8, 0, 8, 8}, {0, 0, 1, 1}, 30);
        Draw({16, 0, 8, 8}, {0, 0, 1, 1}, 50);

        // The volume reaches from 20 to 40; a sprite that is scaled negatively shows its back.
        qoSprite face = Patch({0, 0, 32, 8}, {0, 1, 0, 1}, 20);
        // At depth 10 both faces fail the depth test and their counts cancel, at 30 only the back
        // one fails, and at 50 neither does, so a count is left at 30 alone. If the front face
        // wrote its depth of 20, the back one would fail behind it at 50 too.
        face.flags |= qoStencilCountFailing << qoSpriteStencilShift | qoSpriteNoDepthWrite;
        qoDrawSprite(&face);
        // Scaled by -1 from x 32, the face reaches back to x 0 and so covers the same pixels as
        // the front one.
        face.position = {32, 0, 40};
        face.scaleX = -1;
        qoDrawSprite(&face);

        // Nearer than everything else, so that the stencil alone decides where the red shade
        // appears.
        qoSprite shade = Patch({0, 0, 32, 8}, {1, 0, 0, 1}, 2);
        shade.flags |= qoStencilInside << qoSpriteStencilShift;
        qoDrawSprite(&shade);
    });
    EXPECT_EQ(picture.Bounds(kRed), (Area{8, 0, 8, 8}));
    // The squares in front and behind, 64 pixels each, stay blue. The faces are green and must
    // leave no colour.
    EXPECT_EQ(picture.Count(kBlue), 128);
}

TEST_F(RenderTextureTest, EveryFormatIsDrawnAndReadWithoutAnError) {
    // Indexed by the colour format less one, so the formats have to be consecutive from 1, and a
    // new last format needs an entry here.
    constexpr std::size_t kBytesPerPixel[] = {4, 4, 8, 4, 8, 4, 2, 2, 1, 2, 4};
    for (std::uint32_t colour = qoTargetRgba8; colour <= qoTargetLuminance32F; ++colour) {
        SCOPED_TRACE(colour);
        // Goes through the depth formats 1 to 7 along with the colours: colour 1 gets depth 2,
        // colour 6 gets 7, and colour 7 starts again at 1.
        const std::uint32_t depth = (colour % 7 + 1) << 16;
        ASSERT_TRUE(qoRenderTextureCreate(kFirst, 3, 2, colour | depth, 0));
        // The target has 3 by 2 pixels, so this is the size of a read whose rows are packed
        // without padding.
        const std::size_t size = 6 * kBytesPerPixel[colour - 1];
        DrawInto(kFirst, [] { Clear({1, 1, 1, 1}); });
        // One byte short, the read must write nothing rather than a part.
        EXPECT_THAT(FinishAndReadRaw<std::uint8_t>(size - 1, 0, 0x55), Each(0x55)) << "too small a destination";
        DrawInto(kFirst, [] {});
        const std::vector<std::uint8_t> bytes = FinishAndReadRaw<std::uint8_t>(size + 1, 0, 0x55);
        // One byte too long, the buffer must keep exactly its last byte. This also needs the clear
        // to 1 to give no byte of 0x55 in any format.
        EXPECT_EQ(std::ranges::count(bytes, 0x55), 1);
        // Frees the index for the next format.
        qoRenderTextureRelease(kFirst);
    }
}

// Begun by its colour buffer alone, a target takes what is drawn whatever its depth holds, and its depth keeps what it
// held. A multisampled or mipmapped colour buffer is not begun so.
TEST_F(RenderTextureTest, ATargetBegunByItsColourAloneNeitherTestsNorChangesItsDepth) {
    constexpr int kPixels = 128 * 64;
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 128, 64, kColourAndDepth, 0));
    // A depth of 0.5 lies in front of a sprite at z 10, so a draw that tests its depth is hidden
    // and one that does not shows.
    DrawInto(kFirst, [] { Clear({0, 0, 1, 1}, 0.5f); });
    qoRenderTextureEnd();
    ASSERT_TRUE(qoRenderTextureBeginColourAlone(kFirst));
    qoDrawBegin();
    // Drawn at the same z as the green patch below, which makes the way the target was begun the
    // only difference between the two.
    Draw({0, 0, 4, 2}, {1, 0, 0, 1});
    qoDrawEnd();
    qoRenderTextureEnd();

    DrawInto(kFirst, [] { Draw({100, 40, 8, 8}, {0, 1, 0, 1}); });
    // Depth is read as 32-bit values in which the largest, 4294967295, stands for 1.
    std::vector<std::uint32_t> depths(kPixels);
    qoDrawReadPixels(depths.data(), depths.size() * sizeof(std::uint32_t), qoReadDepth);
    qoRenderTextureEnd();
    EXPECT_TRUE(FinishFrame());
    const Picture picture = Render([] { qoRenderTextureDrawCopy(kFirst); });
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 4, 2}));
    EXPECT_EQ(picture.Count(kGreen), 0) << "begun as usual, the target tests its depth";
    EXPECT_EQ(picture.Count(kBlue), kPixels - 8);
    // If the red draw had written its depth, its 8 pixels would differ from the rest.
    EXPECT_EQ(std::ranges::count(depths, depths.front()), kPixels) << "the depth is as it was cleared";
    EXPECT_NEAR(depths.front() / 4294967295.0, 0.5, 1e-3);

    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 16, 8, kColourAndDepth, qoTargetSamples4));
    EXPECT_FALSE(qoRenderTextureBeginColourAlone(kSecond));
    ASSERT_TRUE(qoRenderTextureCreate(kThird, 16, 8, kColourAndDepth, qoTargetMipmapped));
    EXPECT_FALSE(qoRenderTextureBeginColourAlone(kThird));
    EXPECT_FALSE(qoRenderTextureBeginColourAlone(kNoIndex));
}

TEST_F(RenderTextureTest, ADepthOnlyTargetLeavesTheWindowAlone) {
    ASSERT_TRUE(qoRenderTextureCreate(kDepth, 2, 1, qoTargetDepth24, 0));
    EXPECT_TRUE(qoTextureGetSize(kDepth, nullptr, nullptr));
    // Paints the window blue first. The red clear and the red sprite meant for the depth target
    // would show if they reached it.
    Clear({0, 0, 1, 1});
    DrawInto(kDepth, [] {
        Clear({1, 0, 0, 1});
        // Just beyond the near plane, so the sprite is not clipped. It covers the first of the two
        // pixels, and the other keeps the cleared depth of 1.
        Draw({0, 0, 1, 1}, {1, 0, 0, 1}, 1.0001f);
    });
    std::uint32_t depths[2] = {};
    qoDrawReadPixels(depths, sizeof(depths), qoReadDepth);
    qoRenderTextureEnd();
    // Finishes the frame, so this comes before the depths are looked at.
    EXPECT_EQ(FinishAndRead().Count(kBlue), 128 * 64);
    EXPECT_NEAR(depths[0] / 4294967295.0, 0.5, 1e-3) << "the near plane lies at a depth of one half";
    EXPECT_NEAR(depths[1] / 4294967295.0, 1.0, 1e-6);
}

TEST_F(RenderTextureTest, ReversedDepthStillShowsWhatIsNearest) {
    const struct {
        std::uint32_t depthFormat;
        std::uint32_t flags;
        bool reversed;
    } cases[] = {
        {qoTargetDepth32F, 0, true},
        {qoTargetDepth32F, qoTargetDepthNeverReversed, false},
        {qoTargetDepth16, qoTargetDepthAlwaysReversed, true},
    };
    for (const bool zeroToOne : {false, true}) {
        qoCameraSetDepthRangeMode(zeroToOne);
        // With the planes at 1 and 100, the sprites at 5, 50 and 90 all lie within the range.
        qoCameraSetPerspective(QO::kQuarterTurn, 1, 1, 100);
        for (const auto& each : cases) {
            ASSERT_TRUE(qoRenderTextureCreate(kFirst, 4, 4, qoTargetRgba8 | each.depthFormat, each.flags));
            DrawInto(kFirst, [&] {
                // The clear must leave the farthest depth, which is 0 when reversed and 1
                // otherwise. With the other value the tested sprites would be hidden.
                Clear({}, each.reversed ? 0 : 1);
                qoSprite anyDepth = Patch({0, 0, 4, 4}, {0, 0, 1, 1}, 90);
                anyDepth.flags |= qoSpriteNoDepthTest;
                qoDrawSprite(&anyDepth);
                // The near sprite comes first, so the far green one has to fail the depth test. A
                // comparison the wrong way round would leave something other than 16 red pixels.
                Draw({0, 0, 4, 4}, {1, 0, 0, 1}, 5);
                Draw({0, 0, 4, 4}, {0, 1, 0, 1}, 50);
            });
            EXPECT_EQ(FinishAndRead().Count(kRed), 16) << each.flags;
            qoRenderTextureRelease(kFirst);
        }
    }
}

TEST_F(RenderTextureTest, SeveralColourBuffersAreDrawnAtOnce) {
    // The second output is 7.5, a value that a buffer limited to the range 0 to 1 could not hold.
    LoadProgram(kProgram, Filling(R"(
        layout(location = 0) out vec4 first;
        layout(location = 1) out vec4 second;
        void main() { first = vec4(1.0, 0.0, 0.0, 1.0); second = vec4(7.5); }
    )"));
    const std::uint32_t indices[] = {kFirst, kSecond};
    const std::uint32_t formats[] = {qoTargetRgba8, qoTargetR32F};
    // Both indices name one group with two colour buffers, and each buffer has a format of its
    // own.
    ASSERT_TRUE(qoRenderTextureCreateMultipleEx(2, indices, kNoIndex, 2, 2, formats, qoTargetSamples4));
    QO::ColourBuffer second;
    // Asked for through the first index with buffer number 1. Although the group was made with a
    // flag for four samples, this buffer has no multisample object.
    ASSERT_TRUE(qoRenderTextureCopyColorDescription(&second, kFirst, 1));
    EXPECT_EQ(second.multisample, 0u);

    // Begun through the second index, the group still has both buffers drawn: the reads below find
    // 7.5 in buffer 1 and red in the first.
    DrawInto(kSecond, [] { Fill(kWhiteTexture); });
    EXPECT_THAT(FinishAndReadRaw<float>(4, 1), Each(7.5f));
    DrawInto(kSecond, [] {});
    // The values start as -1 and stay so, as the read of a missing buffer writes nothing.
    EXPECT_THAT(FinishAndReadRaw<float>(4, 2, -1), Each(-1)) << "there is no third buffer";
    DrawInto(kSecond, [] {});
    EXPECT_EQ(FinishAndRead().Count(kRed), 4);
}

TEST_F(RenderTextureTest, ASpriteFillsFurtherTargetsThroughFurtherOutputs) {
    constexpr std::uint32_t kThird = 0x70000003;
    constexpr std::uint32_t kLarger = 0x70000004;
    LoadProgram(kProgram, Filling(R"(
        layout(location = 0) out vec4 first;
        layout(location = 1) out vec4 second;
        layout(location = 2) out vec4 third;
        void main() { first = vec4(1.0, 0.0, 0.0, 1.0); second = vec4(0.0, 1.0, 0.0, 1.0); third = vec4(0.0, 0.0, 1.0, 1.0); }
    )"));
    // Unlike a group made together, these are separate targets that a sprite joins for one draw.
    for (const std::uint32_t target : {kFirst, kSecond, kThird}) {
        ASSERT_TRUE(qoRenderTextureCreate(target, 2, 2, qoTargetRgba8, 0));
    }
    ASSERT_TRUE(qoRenderTextureCreate(kLarger, 4, 4, qoTargetRgba8, 0));
    const auto read = [](std::uint32_t target) {
        // An empty draw begins the target again without changing it, so that it can be read.
        DrawInto(target, [] {});
        return FinishAndRead();
    };
    const auto fill = [](std::initializer_list<std::uint32_t> more) {
        DrawInto(kFirst, [&] {
            Clear({0, 0, 0, 1});
            qoSprite sprite = {.flags = qoSpriteOwnProgram, .texture = kWhiteTexture, .program = kProgram};
            // The order matters: the first entry receives the program's output 1 and the second
            // output 2. Entries not copied here keep their initial value.
            std::ranges::copy(more, sprite.moreTargets);
            qoDrawSprite(&sprite);
        });
        qoRenderTextureEnd();
    };
    for (const std::uint32_t target : {kSecond, kThird}) {
        // Black to start with, so that a colour found later must have come through a further
        // output.
        DrawInto(target, [] { Clear({0, 0, 0, 1}); });
        qoRenderTextureEnd();
    }

    fill({kThird, kSecond});
    EXPECT_EQ(read(kFirst).Count(kRed), 4);
    EXPECT_EQ(read(kThird).Count(kGreen), 4) << "in the order given";
    EXPECT_EQ(read(kSecond).Count(kBlue), 4);

    // The fill before left this target blue. It is cleared again to show that the next one does
    // not touch it.
    DrawInto(kSecond, [] { Clear({0, 0, 0, 1}); });
    qoRenderTextureEnd();
    // The larger target spoils the whole join: the second one, which would fit, stays black as
    // well.
    fill({kSecond, kLarger});
    EXPECT_EQ(read(kFirst).Count(kRed), 4) << "a target of another size leaves the draw to the begun one";
    EXPECT_EQ(read(kSecond).Count(test::kBlack), 4);

    DrawInto(kFirst, [] {
        qoSprite sprite = {.flags = qoSpriteOwnProgram, .texture = kWhiteTexture, .program = kProgram};
        sprite.moreTargets[0] = kSecond;
        qoDrawSprite(&sprite);
        // Covers the begun target's red with blue. The second target keeps its green, which shows
        // that the join lasted for one sprite only.
        Draw({0, 0, 2, 2}, {0, 0, 1, 1});
    });
    EXPECT_EQ(FinishAndRead().Count(kBlue), 4) << "what follows the sprite draws into the begun target again";
    EXPECT_EQ(read(kSecond).Count(kGreen), 4);
}

// A joined clear is ordered among the early list's draws, as an opaque sprite over the viewport that writes the same
// values through every output would be: what is drawn before it is gone, what is drawn after it stays, and only the
// targets named are cleared with the begun one. A target that cannot join leaves the clear to the begun one.
TEST_F(RenderTextureTest, AJoinedClearClearsTheBegunTargetAndTheFurtherOnesInItsPlaceAmongTheDraws) {
    constexpr std::uint32_t kThird = 0x70000003;
    constexpr std::uint32_t kFourth = 0x70000004;
    constexpr std::uint32_t kLarger = 0x70000005;
    for (const std::uint32_t target : {kFirst, kSecond, kThird, kFourth}) {
        ASSERT_TRUE(qoRenderTextureCreate(target, 2, 2, qoTargetRgba8, 0));
    }
    // Of another size than the rest, this is the target that cannot join.
    ASSERT_TRUE(qoRenderTextureCreate(kLarger, 4, 4, qoTargetRgba8, 0));
    const auto read = [](std::uint32_t target) {
        DrawInto(target, [] {});
        return FinishAndRead();
    };
    const auto redden = [](std::initializer_list<std::uint32_t> targets) {
        for (const std::uint32_t target : targets) {
            DrawInto(target, [] { Clear({1, 0, 0, 1}); });
            qoRenderTextureEnd();
        }
    };

    // All four start red, so red afterwards means that the clear did not reach a target.
    redden({kFirst, kSecond, kThird, kFourth});
    DrawInto(kFirst, [] {
        // Must be gone afterwards. Had the clear been moved ahead of the draws, two green pixels
        // would be left instead of one.
        Draw({0, 0, 1, 1}, {0, 1, 0, 1});
        const std::uint32_t more[] = {kThird, kSecond};
        qoDrawClearJoined(0.0f, 0.0f, 1.0f, 1.0f, more, 2);
        Draw({1, 1, 1, 1}, {0, 1, 0, 1});
    });
    const test::Picture first = FinishAndRead();
    // The clear covers all four pixels, and the sprite drawn after it takes one of them back.
    EXPECT_EQ(first.Count(kBlue), 3);
    EXPECT_EQ(first.Count(kGreen), 1) << "drawn after the clear";
    EXPECT_EQ(read(kSecond).Count(kBlue), 4);
    EXPECT_EQ(read(kThird).Count(kBlue), 4);
    EXPECT_EQ(read(kFourth).Count(kRed), 4) << "not named";

    redden({kFirst, kSecond});
    DrawInto(kFirst, [] {
        const std::uint32_t more[] = {kSecond, kLarger};
        qoDrawClearJoined(0.0f, 1.0f, 0.0f, 1.0f, more, 2);
    });
    EXPECT_EQ(FinishAndRead().Count(kGreen), 4) << "a target of another size leaves the clear to the begun one";
    // The second target would fit, but a join that fails for one target fails for all the further
    // ones.
    EXPECT_EQ(read(kSecond).Count(kRed), 4);

    redden({kFirst});
    // Without further targets it clears the begun one, so a null list with a count of 0 is
    // allowed.
    DrawInto(kFirst, [] { qoDrawClearJoined(0.0f, 0.0f, 0.0f, 0.0f, nullptr, 0); });
    EXPECT_EQ(FinishAndRead().Count({0, 0, 0, 0}), 4) << "no further target";
}

// The blends of a picture that keeps a glow of one byte beside it, and of one that keeps the glow in its alpha and
// gives its colour's alpha as a second output: the colour comes out the same, and the alpha holds what the glow held,
// to the byte for opaque and added layers and within a few steps where layers are mixed, whose one-byte target rounds
// apart.
TEST_F(RenderTextureTest, AnAlphaThatBlendsByTheSecondOutputKeepsWhatAGlowOfItsOwnKept) {
    constexpr std::uint32_t kGlowBeside = 0x60000002;
    constexpr std::uint32_t kGlowInAlpha = 0x60000003;
    constexpr std::uint32_t kPicture = 0x70000005;
    constexpr std::uint32_t kGlow = 0x70000006;
    constexpr std::uint32_t kSide = 32;
    constexpr std::uint32_t kPixels = kSide * kSide;
    // Values that differ from pixel to pixel and layer to layer (the sprite's colour), with glows beyond 1 too.
    const std::string values = R"(
        uniform vec4 color;
        vec4 Colour() {
            vec2 at = gl_FragCoord.xy / 8.0;
            return fract(vec4(at.x * color.x, at.y * color.y, (at.x + at.y) * color.z, at.x * at.y * color.w + 0.1));
        }
        float Glow() { return fract(dot(gl_FragCoord.xy, color.yx) / 37.0) * 1.25; }
    )";
    // The glow output carries the picture's alpha as its own, so that both buffers are blended by
    // the same alpha.
    LoadProgram(kGlowBeside, Filling(values + R"(
        layout(location = 0) out vec4 picture;
        layout(location = 1) out vec4 glow;
        void main() { picture = Colour(); glow = vec4(vec3(Glow()), picture.a); }
    )"));
    // Both outputs go to location 0, and index 1 makes the second a blend source rather than a
    // colour to be stored. The alpha channel is thus free for the glow, while the blend still gets
    // the colour's alpha.
    LoadProgram(kGlowInAlpha, Filling(values + R"(
        layout(location = 0, index = 0) out vec4 picture;
        layout(location = 0, index = 1) out vec4 cover;
        void main() { vec4 colour = Colour(); picture = vec4(colour.rgb, Glow()); cover = vec4(colour.a); }
    )"));
    const std::uint32_t beside[] = {kPicture, kGlow};
    const std::uint32_t formats[] = {qoTargetRgba8, qoTargetLuminance8};
    ASSERT_TRUE(qoRenderTextureCreateMultipleEx(2, beside, kNoIndex, kSide, kSide, formats, 0));
    // The flag marks a target whose alpha holds a value of its own and is blended by the second
    // output.
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, kSide, kSide, qoTargetRgba8, qoTargetSecondSourceAlpha));

    struct Argb {  ///< As a read packs a pixel of four bytes.
        std::uint8_t a, r, g, b;
    };
    struct Case {
        std::uint32_t blend;
        int steps;  ///< How far the alpha may lie from the glow.
    };
    // The alpha may have a blend of its own, shifted above the colour's. Blends that only add must
    // match exactly, while those that mix may lie 3 steps of 255 apart.
    const Case cases[] = {
        {qoBlendAlpha, 3},
        {qoBlendAdd, 0},
        {qoBlendAdd | qoBlendAdd << qoSpriteAlphaBlendShift, 0},
        {qoBlendAlpha | qoBlendPremultiplied << qoSpriteAlphaBlendShift, 3},
        {qoBlendAdd | qoBlendPremultiplied << qoSpriteAlphaBlendShift, 0},
    };
    const qoColor layers[] = {{1.3f, 0.7f, 2.1f, 0.9f}, {0.6f, 1.9f, 0.8f, 1.7f}, {2.3f, 1.1f, 1.4f, 0.5f}};
    for (const Case& each : cases) {
        // An opaque layer, then two of the blend.
        const auto draw = [&](std::uint32_t target, std::uint32_t program) {
            // Each layer begins the target anew. The first clears it and is drawn without a blend,
            // so nothing from the case before remains.
            for (std::size_t layer = 0; layer < std::size(layers); ++layer) {
                DrawInto(target, [&] {
                    if (layer == 0) {
                        Clear({0, 0, 0, 0});
                    }
                    // The layer's colour reaches the program as its color uniform, from which the
                    // pixel values are computed.
                    const qoSprite sprite = {.color = layers[layer],
                                             .flags = qoSpriteOwnProgram | qoSpriteUseColor | qoSpriteNoDepthTest |
                                                      (layer == 0 ? 0 : each.blend),
                                             .texture = kWhiteTexture,
                                             .program = program};
                    qoDrawSprite(&sprite);
                });
                qoRenderTextureEnd();
            }
        };
        draw(kPicture, kGlowBeside);
        // The reads end the target, so it is begun again for each of its two buffers.
        DrawInto(kPicture, [] {});
        const std::vector<Argb> picture = FinishAndReadRaw<Argb>(kPixels, 0);
        DrawInto(kPicture, [] {});
        const std::vector<std::uint8_t> glow = FinishAndReadRaw<std::uint8_t>(kPixels, 1);
        draw(kSecond, kGlowInAlpha);
        DrawInto(kSecond, [] {});
        const std::vector<Argb> inAlpha = FinishAndReadRaw<Argb>(kPixels, 0);

        int farthest = 0;
        std::set<int> glows;
        for (std::uint32_t at = 0; at < kPixels; ++at) {
            // The colour has to be equal to the byte in every case. The allowed steps are for the
            // alpha alone.
            ASSERT_EQ(std::tie(inAlpha[at].r, inAlpha[at].g, inAlpha[at].b),
                      std::tie(picture[at].r, picture[at].g, picture[at].b))
                << "blend " << std::hex << each.blend << std::dec << ", pixel " << at;
            // Bytes are promoted to int before they are subtracted, so a negative difference does
            // not wrap round.
            farthest = std::max(farthest, std::abs(inAlpha[at].a - glow[at]));
            glows.insert(glow[at]);
        }
        EXPECT_LE(farthest, each.steps) << "blend " << std::hex << each.blend;
        // Guards against a comparison that passes only because the glow is the same nearly
        // everywhere.
        EXPECT_GT(glows.size(), 50u) << "the glows differ from pixel to pixel";
    }
}

// A picture that keeps a value of its programs' own in its alpha, begun to keep the colour's alpha instead, blends and
// keeps that alpha as a target without the flag does, and its programs are told so; begun as usual, it keeps the value.
TEST_F(RenderTextureTest, ATargetBegunWithTheColoursAlphaBlendsAsOneThatKeepsNoValueOfItsOwn) {
    constexpr std::uint32_t kValueInAlpha = 0x60000004;
    constexpr std::uint32_t kSide = 16;
    constexpr std::uint32_t kPixels = kSide * kSide;
    // The program learns through the uniform whether the alpha is to hold its own value or the
    // colour's alpha. It gives the colour's alpha as the second output in both cases.
    LoadProgram(kValueInAlpha, Filling(R"(
        uniform vec4 color;
        uniform float cTargetSecondSourceAlpha;
        layout(location = 0, index = 0) out vec4 picture;
        layout(location = 0, index = 1) out vec4 cover;
        void main() {
            vec2 at = gl_FragCoord.xy / 4.0;
            vec4 colour = fract(vec4(at.x * color.x, at.y * color.y, (at.x + at.y) * color.z, at.x * color.w + 0.1));
            picture = vec4(colour.rgb, cTargetSecondSourceAlpha > 0.5 ? fract(at.y * color.x) : colour.a);
            cover = vec4(colour.a);
        }
    )"));
    // The first target has no flag and serves as the model. The second is made with the flag and
    // then begun in either way.
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, kSide, kSide, qoTargetRgba8, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, kSide, kSide, qoTargetRgba8, qoTargetSecondSourceAlpha));

    struct Argb {
        std::uint8_t a, r, g, b;
        // Lets whole vectors of pixels be compared.
        bool operator==(const Argb&) const = default;
    };
    const qoColor layers[] = {{1.3f, 0.7f, 2.1f, 0.9f}, {0.6f, 1.9f, 0.8f, 1.7f}, {2.3f, 1.1f, 1.4f, 0.5f}};
    const auto draw = [&](std::uint32_t target, bool colourAlpha, std::uint32_t blend) {
        for (std::size_t layer = 0; layer < std::size(layers); ++layer) {
            // Chosen for each layer, as every layer begins the target again.
            ASSERT_TRUE(colourAlpha ? qoRenderTextureBeginWithColourAlpha(target) : qoRenderTextureBegin(target));
            qoDrawBegin();
            if (layer == 0) {
                Clear({0, 0, 0, 0});
            }
            const qoSprite sprite = {
                .color = layers[layer],
                .flags = qoSpriteOwnProgram | qoSpriteUseColor | qoSpriteNoDepthTest | (layer == 0 ? 0 : blend),
                .texture = kWhiteTexture,
                .program = kValueInAlpha};
            qoDrawSprite(&sprite);
            qoDrawEnd();
            qoRenderTextureEnd();
        }
        // Leaves the target begun for the read that follows each call.
        DrawInto(target, [] {});
    };
    for (const std::uint32_t blend :
         {+qoBlendAlpha, +qoBlendAdd, qoBlendAlpha | qoBlendPremultiplied << qoSpriteAlphaBlendShift}) {
        draw(kFirst, false, blend);
        const std::vector<Argb> plain = FinishAndReadRaw<Argb>(kPixels, 0);
        // The same target is drawn twice, first to match the model and then to differ from it. The
        // first layer clears it each time, so the order has no influence.
        draw(kSecond, true, blend);
        EXPECT_EQ(FinishAndReadRaw<Argb>(kPixels, 0), plain) << "blend " << std::hex << blend;
        draw(kSecond, false, blend);
        const std::vector<Argb> valued = FinishAndReadRaw<Argb>(kPixels, 0);
        EXPECT_NE(valued, plain) << "begun as usual, the alpha keeps the value; blend " << std::hex << blend;
    }
}

TEST_F(RenderTextureTest, AJoinedSpriteLeavesTheBegunTargetsFramebufferAsItWas) {
    constexpr std::uint32_t kThird = 0x70000003;
    constexpr std::uint32_t kFourth = 0x70000004;
    constexpr std::uint32_t kRecycled = 0x70000005;
    LoadProgram(kProgram, Filling(R"(
        layout(location = 0) out vec4 first;
        layout(location = 1) out vec4 second;
        layout(location = 2) out vec4 third;
        layout(location = 3) out vec4 fourth;
        void main() {
            first = vec4(1.0, 0.0, 0.0, 1.0);
            second = vec4(0.0, 1.0, 0.0, 1.0);
            third = vec4(0.0, 0.0, 1.0, 1.0);
            fourth = vec4(1.0);
        }
    )"));
    for (const std::uint32_t target : {kFirst, kSecond, kThird, kFourth}) {
        ASSERT_TRUE(qoRenderTextureCreate(target, 2, 2, qoTargetRgba8, 0));
    }
    QO::ColourBuffer first;
    // Gives the GL names of the target's own framebuffer and texture, with which the state after
    // the joined draw is compared.
    ASSERT_TRUE(qoRenderTextureCopyColorDescription(&first, kFirst, 0));
    // One slot for the begun target and one for each of the three further ones.
    constexpr int kSlots = 4;
    struct Bindings {
        // No query here gives -1 for these, so a callback that has not run is noticed.
        GLint framebuffer = -1;
        GLint readBuffer = -1;
        std::array<GLint, kSlots> attached;  ///< What each colour attachment holds.
        std::array<GLint, kSlots> drawBuffers;
    };
    const auto fill = [](std::initializer_list<std::uint32_t> more, Bindings* after) {
        DrawInto(kFirst, [&] {
            Clear({0, 0, 0, 1});
            qoSprite sprite = {.flags = qoSpriteOwnProgram, .texture = kWhiteTexture, .program = kProgram};
            std::ranges::copy(more, sprite.moreTargets);
            qoDrawSprite(&sprite);
            // Queries the bindings after the joined sprite and before the target is ended, so it
            // sees what the sprite left behind. The result is written through the pointer when the
            // frame is drawn, so it may be read only after that.
            qoDrawCallbackLate(
                [](void* out) {
                    auto& bindings = *static_cast<Bindings*>(out);
                    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bindings.framebuffer);
                    glGetIntegerv(GL_READ_BUFFER, &bindings.readBuffer);
                    for (int slot = 0; slot < kSlots; ++slot) {
                        glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + slot,
                                                                 GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT,
                                                                 &bindings.attached[slot]);
                        glGetIntegerv(GL_DRAW_BUFFER0 + slot, &bindings.drawBuffers[slot]);
                    }
                },
                after);
        });
        // Ends the target but not the frame. The callers finish the frame before they look at the
        // bindings.
        qoRenderTextureEnd();
    };
    const auto read = [](std::uint32_t target) {
        DrawInto(target, [] {});
        return FinishAndRead();
    };
    const auto expectAsItWas = [&](const Bindings& after, const char* what) {
        EXPECT_EQ(after.framebuffer, static_cast<GLint>(first.framebuffer)) << what;
        EXPECT_EQ(after.readBuffer, GL_COLOR_ATTACHMENT0_EXT) << what;
        EXPECT_EQ(after.attached[0], static_cast<GLint>(first.texture)) << what;
        EXPECT_EQ(after.drawBuffers[0], GL_COLOR_ATTACHMENT0_EXT) << what;
        for (int slot = 1; slot < kSlots; ++slot) {
            // Slots 1 to 3 were in use during the joined draw. Left attached, they would let later
            // draws into the begun target reach the others.
            EXPECT_EQ(after.attached[slot], 0) << what << ": the other targets' buffers are taken off again";
            EXPECT_EQ(after.drawBuffers[slot], GL_NONE) << what;
        }
    };

    Bindings after;
    // Fills every slot, so that each further attachment has something to be taken off.
    fill({kSecond, kThird, kFourth}, &after);
    ASSERT_TRUE(FinishFrame());
    expectAsItWas(after, "three further targets");
    EXPECT_EQ(read(kFirst).Count(kRed), 4);
    EXPECT_EQ(read(kSecond).Count(kGreen), 4);
    EXPECT_EQ(read(kThird).Count(kBlue), 4);
    EXPECT_EQ(read(kFourth).Count(test::kWhite), 4);

    // A target made on the released one's storage is joined as itself.
    qoRenderTextureRelease(kSecond);
    // The released target's storage has the same size and format as the target made next, which
    // can therefore take it over.
    ASSERT_TRUE(FinishFrame());
    ASSERT_TRUE(qoRenderTextureCreate(kRecycled, 2, 2, qoTargetRgba8, 0));
    // Painted blue first, so that the green found below must have come from the joined sprite.
    DrawInto(kRecycled, [] { Clear({0, 0, 1, 1}); });
    qoRenderTextureEnd();
    fill({kRecycled}, &after);
    EXPECT_EQ(read(kFirst).Count(kRed), 4);
    EXPECT_EQ(read(kRecycled).Count(kGreen), 4);
    expectAsItWas(after, "one further target");
}

// A joined set's framebuffer is kept from draw to draw; a target of the set that goes and is made again, whose name GL
// may give out again, is drawn into as the new one.
TEST_F(RenderTextureTest, AJoinedSpriteDrawsIntoATargetMadeAgainSinceItsSetWasLastDrawn) {
    LoadProgram(kProgram, Filling(R"(
        layout(location = 0) out vec4 first;
        layout(location = 1) out vec4 second;
        void main() { first = vec4(1.0, 0.0, 0.0, 1.0); second = vec4(0.0, 1.0, 0.0, 1.0); }
    )"));
    // Painted black, so that nothing of an earlier round's green can be mistaken for a new draw.
    const auto make = [](std::uint32_t target) {
        ASSERT_TRUE(qoRenderTextureCreate(target, 2, 2, qoTargetRgba8, 0));
        DrawInto(target, [] { Clear({0, 0, 0, 1}); });
        qoRenderTextureEnd();
    };
    const auto fill = [] {
        DrawInto(kFirst, [] {
            qoSprite sprite = {.flags = qoSpriteOwnProgram, .texture = kWhiteTexture, .program = kProgram};
            sprite.moreTargets[0] = kSecond;
            qoDrawSprite(&sprite);
        });
        qoRenderTextureEnd();
    };
    const auto read = [](std::uint32_t target) {
        DrawInto(target, [] {});
        return FinishAndRead();
    };
    make(kFirst);
    for (int round = 0; round < 3; ++round) {
        make(kSecond);
        EXPECT_EQ(read(kSecond).Count(test::kBlack), 4) << "round " << round;
        // Drawn twice, so that the second draw finds the set as the first left it.
        fill();
        fill();
        EXPECT_EQ(read(kFirst).Count(kRed), 4) << "round " << round;
        EXPECT_EQ(read(kSecond).Count(kGreen), 4) << "round " << round;
        qoRenderTextureRelease(kSecond);
        ASSERT_TRUE(FinishFrame());
        // Deletes the released texture. Otherwise the next round would take the same storage back,
        // and GL would have no name to give out again.
        QO::Texture::TargetStorage::Empty();
    }
}

TEST_F(RenderTextureTest, TargetsShareADepthBufferUntilOneIsReleased) {
    // Both targets are made with the same depth index, and the second joins the depth that the
    // first one made.
    ASSERT_TRUE(qoRenderTextureCreateMultiple(1, &kFirst, kDepth, 4, 4, kColourAndDepth, 0));
    ASSERT_TRUE(qoRenderTextureCreateMultiple(1, &kSecond, kDepth, 4, 4, kColourAndDepth, 0));
    QO::ColourBuffer newest;
    // Asked for by the shared depth's index, the description is that of the target made last with
    // it.
    ASSERT_TRUE(qoRenderTextureCopyColorDescription(&newest, kDepth, 0));
    EXPECT_EQ(newest.index, kSecond);

    // Clears the colour alone, since the depths that the other target left are what this draw is
    // tested against.
    const auto drawBehind = [] {
        qoDrawSetClearColor(0, 0, 0, 1);
        qoDrawClear(qoClearColor);
        Draw({0, 0, 4, 4}, {1, 0, 0, 1}, 50);
    };
    DrawInto(kFirst, [] {
        Clear({});
        // Writes a near depth into one column of four pixels, in the buffer that both targets
        // share.
        Draw({0, 0, 1, 4}, {1, 1, 1, 1}, 5);
    });
    qoRenderTextureEnd();
    DrawInto(kSecond, drawBehind);
    // Released while the second target is begun and the frame is still open. The draws recorded
    // before it still count.
    qoRenderTextureRelease(kFirst);
    // The column of four hides the red sprite behind it: 16 - 4 = 12.
    EXPECT_EQ(FinishAndRead().Count(kRed), 12);
    EXPECT_EQ(QO::Texture::TargetStorage::KeptTextures(), 1u)
        << "the depth, which the second's framebuffer still holds, is not kept for another target";

    const QO::DepthBuffer* depth = nullptr;
    // The release of one sharer takes the depth from the other too, and its index no longer
    // exists.
    EXPECT_FALSE(qoRenderTextureGetDepthTarget(&depth, kSecond));
    EXPECT_FALSE(qoTextureGetSize(kDepth, nullptr, nullptr));
    DrawInto(kSecond, drawBehind);
    // Without a depth buffer nothing hides the sprite, and all 16 pixels are red.
    EXPECT_EQ(FinishAndRead().Count(kRed), 16);
}

TEST_F(RenderTextureTest, ATargetMadeOnAReleasedOnesStorageStartsAsANewOneDoes) {
    using QO::Texture::TargetStorage::KeptTextures;
    // Gives the 128 colours followed by the 128 depths. Both start as 0x55, so a read that wrote
    // nothing is not taken for zeros.
    const auto readBack = [](std::uint32_t target) {
        DrawInto(target, [] {});
        std::vector<std::uint32_t> depths(16 * 8, 0x55);
        qoDrawReadPixels(depths.data(), depths.size() * sizeof(std::uint32_t), qoReadDepth);
        std::vector<std::uint32_t> colours = FinishAndReadRaw<std::uint32_t>(16 * 8, 0, 0x55);
        // The depths may be added only now, after the read above has finished the frame.
        colours.insert(colours.end(), depths.begin(), depths.end());
        return colours;
    };
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 16, 8, kColourAndDepth, 0));
    EXPECT_THAT(readBack(kFirst), Each(0u)) << "a new target";
    // Leaves a colour and a depth that are not zero, so that remains in the storage would be
    // found.
    DrawInto(kFirst, [] { Clear({1, 0, 0, 1}, 0.25f); });
    qoRenderTextureEnd();
    ASSERT_TRUE(FinishFrame());

    // The frame draws the old target before it is released, and the new one after it has taken the old storage.
    const auto drawSprite = [](std::uint32_t texture, float x) {
        qoDrawBegin();
        const qoSprite sprite = {.position = {x, 0, 10}, .width = 16, .height = 8, .texture = texture};
        qoDrawSprite(&sprite);
        qoDrawEnd();
    };
    Clear({0, 0, 0, 1});
    drawSprite(kFirst, 0);
    qoRenderTextureRelease(kFirst);
    EXPECT_EQ(KeptTextures(), 2u) << "its colour and its depth";
    qoDrawBegin();
    // Made inside a bracket, this target gets new textures, and the count stays at two.
    ASSERT_TRUE(qoRenderTextureCreate(kThird, 16, 8, kColourAndDepth, 0));
    qoDrawEnd();
    EXPECT_EQ(KeptTextures(), 2u) << "nothing is taken inside a bracket";
    // Adds two textures to the store, which makes four. The second target then takes two of them,
    // and two are left.
    qoRenderTextureRelease(kThird);
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 16, 8, kColourAndDepth, 0));
    EXPECT_EQ(KeptTextures(), 2u) << "the third target's are left";
    drawSprite(kSecond, 32);
    const Picture picture = FinishAndRead();
    // The second target's sprite at x 32 must add no red: the old picture is gone for it, although
    // the same frame still shows it at x 0.
    EXPECT_EQ(picture.Bounds(kRed), (Area{0, 0, 16, 8}));
    int width = 0;
    int height = 0;
    EXPECT_TRUE(qoTextureGetSize(kSecond, &width, &height));
    // Checks both sides at once: 16 * 100 + 8 = 1608.
    EXPECT_EQ(width * 100 + height, 1608);
    EXPECT_THAT(readBack(kSecond), Each(0u)) << "a target on recycled storage";

    // A frame dropped with the clear in it leaves the clear to the next frame that draws into the target.
    ASSERT_TRUE(qoRenderTextureCreate(kThird, 16, 8, kColourAndDepth, 0));
    EXPECT_EQ(KeptTextures(), 0u);
    // Fills the storage with values other than zero again before it is given back.
    DrawInto(kSecond, [] { Clear({1, 0, 0, 1}, 0.25f); });
    qoRenderTextureEnd();
    ASSERT_TRUE(FinishFrame());
    qoRenderTextureRelease(kSecond);
    DrawThreadHold hold;
    hold.Record();
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    // From here the draw thread stands still, so one more frame can wait and any after that is
    // dropped.
    ASSERT_TRUE(hold.WaitReached());
    EXPECT_EQ(qoDrawPresentNoWait(), 0) << "a frame waits while the one before is drawn";
    // Takes over the storage, which puts its clear into the frame that the next present drops.
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 16, 8, kColourAndDepth, 0));
    // A result of 1 means dropped: one frame is being drawn and another is waiting already.
    EXPECT_EQ(qoDrawPresentNoWait(), 1);
    hold.Release();
    EXPECT_THAT(readBack(kSecond), Each(0u)) << "after a dropped frame";
    qoRenderTextureRelease(kThird);

    // Another size or format takes nothing; stopping deletes what is kept.
    qoRenderTextureRelease(kSecond);
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 8, 8, kColourAndDepth, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kThird, 16, 8, qoTargetRgba16F, 0));
    // Two textures from each of the two released targets. The new ones differ in size or in format
    // and take none of them.
    EXPECT_EQ(KeptTextures(), 4u);
    qoRenderTextureStop();
    EXPECT_EQ(KeptTextures(), 0u);
}

TEST_F(RenderTextureTest, ReleasedTargetsKeepABoundedStoreWhoseOldestMakeRoomOnceNoFrameDrawsThem) {
    using QO::Texture::TargetStorage::KeptTextures;
    using QO::Texture::TargetStorage::kMaxTextures;
    constexpr std::uint32_t kMany = 0x71000000;
    const auto createAll = [](std::uint32_t first, std::size_t count) {
        // The indices run on from the first, and each target has a colour texture alone, so
        // targets and kept textures count the same.
        for (std::uint32_t index = first; index < first + count; ++index) {
            ASSERT_TRUE(qoRenderTextureCreate(index, 2, 2, qoTargetRgba8, 0));
        }
    };
    const auto releaseAll = [](std::uint32_t first, std::size_t count) {
        for (std::uint32_t index = first; index < first + count; ++index) {
            qoRenderTextureRelease(index);
        }
    };
    const auto createOtherShape = [] {
        for (std::uint32_t index = kMany; index < kMany + kMaxTextures; ++index) {
            ASSERT_TRUE(qoRenderTextureCreate(index, 4, 2, qoTargetRgba8, 0));
        }
    };
    // One more than the store holds.
    createAll(kMany, kMaxTextures + 1);
    releaseAll(kMany, kMaxTextures + 1);
    EXPECT_EQ(KeptTextures(), kMaxTextures) << "the last is deleted: the others were given in this very frame";

    // While the draw thread is still on the frame that gave them, presents that drop theirs free nothing.
    DrawThreadHold hold;
    hold.Record();
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    ASSERT_TRUE(hold.WaitReached());
    EXPECT_EQ(qoDrawPresentNoWait(), 0) << "a frame waits while the one before is drawn";
    // Presents alone must not make the kept textures look old enough to be freed. What counts is
    // whether the frame that gave them has been drawn.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(qoDrawPresentNoWait(), 1);
    }
    // Offered while the store is full of textures that the held frame may still need, these find
    // no room.
    createOtherShape();
    releaseAll(kMany, kMaxTextures);
    hold.Release();
    ASSERT_TRUE(FinishFrame());
    createAll(kMany, 1);
    // That one could be taken shows that the 2 by 2 textures are still the ones kept.
    EXPECT_EQ(KeptTextures(), kMaxTextures - 1) << "a 2 x 2 target takes one of the first";
    // Fills the store up again with the old shape before the second half.
    qoRenderTextureRelease(kMany);

    // Other shapes, given once that frame has been drawn, take the places of the oldest; none of the old shape is left.
    ASSERT_TRUE(FinishFrame());
    // This time the frame that gave the 2 by 2 textures is finished, so the releases that follow
    // may push them out.
    createOtherShape();
    releaseAll(kMany, kMaxTextures);
    EXPECT_EQ(KeptTextures(), kMaxTextures);
    createAll(kMany, 1);
    EXPECT_EQ(KeptTextures(), kMaxTextures) << "a 2 x 2 target finds nothing to take";

    // The bytes are bounded too: of seven 16 MB textures, six are kept.
    ASSERT_TRUE(FinishFrame());
    // Starts the count of bytes from nothing.
    QO::Texture::TargetStorage::Empty();
    constexpr std::uint32_t kLarge = 0x72000000;
    for (std::uint32_t index = kLarge; index < kLarge + 7; ++index) {
        // 2048 * 2048 pixels of 4 bytes are 16,777,216 bytes. Six of them reach the limit exactly,
        // so a seventh does not fit although the number of textures is small.
        ASSERT_TRUE(qoRenderTextureCreate(index, 2048, 2048, qoTargetRgba8, 0));
    }
    releaseAll(kLarge, 7);
    EXPECT_EQ(KeptTextures(), 6u);
    EXPECT_EQ(QO::Texture::TargetStorage::KeptBytes(), QO::Texture::TargetStorage::kMaxBytes);
}

// Releases targets in a finished frame, in the one being recorded and in one still being drawn,
// and drops the kept storage after each. GL is asked for the textures' names, to tell a deleted
// texture from one merely no longer counted.
TEST_F(RenderTextureTest,
       DroppingTheKeptStorageWaitsForHandedFramesDeletesWhatTheyGaveAndKeepsWhatTheRecordedFrameGave) {
    using QO::Texture::TargetStorage::KeptBytes;
    using QO::Texture::TargetStorage::KeptTextures;
    // Has to be asked before the target is released, as the index leads nowhere afterwards.
    const auto colourTexture = [](std::uint32_t target) {
        const QO::ColourBuffer* colour = nullptr;
        EXPECT_TRUE(qoRenderTextureGetColorTarget(&colour, target));
        return colour != nullptr ? colour->texture : 0u;
    };
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 16, 8, kColourAndDepth, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 8, 8, qoTargetRgba8, 0));
    const GLuint first = colourTexture(kFirst);
    const GLuint second = colourTexture(kSecond);
    qoRenderTextureRelease(kFirst);
    ASSERT_TRUE(FinishFrame());
    qoRenderTextureRelease(kSecond);
    // The first target gave its colour and its depth, the second its colour alone.
    ASSERT_EQ(KeptTextures(), 3u);

    qoRenderTextureDropKept();
    // The frame being recorded may still draw the second target, so that texture has to stay until
    // the frame has been handed over.
    EXPECT_EQ(KeptTextures(), 1u) << "the second target was released in the frame being recorded";
    EXPECT_EQ(KeptBytes(), 8u * 8u * 4u);
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(second));
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 16, 8, kColourAndDepth, 0));
    EXPECT_EQ(KeptTextures(), 1u) << "nothing of the first target's shape is left to take";
    qoRenderTextureRelease(kFirst);

    // With the frame that gave them finished, the second target's texture and the first's new ones
    // may all go.
    ASSERT_TRUE(FinishFrame());
    qoRenderTextureDropKept();
    EXPECT_EQ(KeptTextures(), 0u);
    EXPECT_EQ(KeptBytes(), 0u);
    EXPECT_FALSE(glIsTexture(second));

    // A frame that the draw thread has been handed and is still drawing is waited for, and what it gave goes too.
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 16, 8, kColourAndDepth, 0));
    ASSERT_TRUE(FinishFrame());
    qoRenderTextureRelease(kFirst);
    DrawThreadHold hold;
    hold.Record();
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    ASSERT_TRUE(hold.WaitReached());
    // The drop below blocks this thread until the held frame is drawn, so the gate has to be
    // opened by another.
    std::thread letGo([&hold] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        hold.Release();
    });
    qoRenderTextureDropKept();
    // The thread refers to the hold on this stack, so it has to be finished before the test
    // returns.
    letGo.join();
    EXPECT_EQ(KeptTextures(), 0u);
}

TEST_F(RenderTextureTest, ACubeIsDrawnFaceByFace) {
    // Samples the cube in the directions -x, +y and -z and puts one face into each channel of the
    // pixel.
    LoadProgram(kProgram, Filling(R"(
        layout(binding = 0) uniform samplerCube sky;
        layout(location = 0) out vec4 pixel;
        void main() {
            pixel = vec4(texture(sky, vec3(-1, 0, 0)).r, texture(sky, vec3(0, 1, 0)).r, texture(sky, vec3(0, 0, -1)).r, 1);
        }
    )"));
    ASSERT_TRUE(qoRenderTextureCreateTextureTarget(kFirst, 4, 4, kColourAndDepth, 0));
    for (int face = 0; face < 6; ++face) {
        ASSERT_TRUE(qoRenderTextureBeginCube(kFirst, face));
        // Each face gets a red of its own, from 0 for face 0 to 1 for face 5, so that a mixed-up
        // face would show.
        Clear({face / 5.0f, 0, 0, 1});
        qoRenderTextureEnd();
    }
    // In GL's order of faces, -x is face 1, +y face 2 and -z face 5: 1/5 of 255 is 51, 2/5 is 102
    // and 5/5 is 255.
    EXPECT_EQ(Render([] { Fill(kFirst); }).At(0, 0), (Pixel{51, 102, 255}));
}

TEST_F(RenderTextureTest, MipLevelsFollowWhatIsDrawn) {
    // Level 3 of an 8 by 8 texture is a single pixel, the mean of the whole picture.
    LoadProgram(kProgram, Filling(R"(
        layout(binding = 1) uniform sampler2D picture;
        layout(location = 0) out vec4 pixel;
        void main() { pixel = textureLod(picture, vec2(0.5), 3.0); }
    )"));
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 8, 8, qoTargetRgba8, qoTargetMipmapped));
    DrawInto(kFirst, [] {
        Clear({0, 0, 0, 1});
        Draw({0, 0, 2, 8}, {1, 0, 0, 1});
    });
    qoRenderTextureEnd();
    // The target is bound by the parameter's name, apart from the white texture that the sprite
    // itself carries.
    qoShaderSetParamByName4(kProgram, "picture", kFirst, 0);
    // Two of the eight columns are red, so the mean is 255 / 4, about 64. Levels not renewed after
    // the draw would give another value.
    EXPECT_TRUE(Render([] { Fill(kWhiteTexture); }).At(0, 0).LooksLike({64, 0, 0}));
}

// Renewing a target's mip levels takes the active unit; a later draw of the same frame that reads another texture
// there must have it back.
TEST_F(RenderTextureTest, ADrawAfterATargetsMipLevelsWereRenewedReadsItsOwnTexture) {
    constexpr std::uint32_t kRedTexture = 0x20000001;
    LoadTexture(kRedTexture, 1, 1, {kRed});
    LoadProgram(kProgram, Filling(R"(
        layout(binding = 1) uniform sampler2D picture;
        layout(location = 0) out vec4 pixel;
        void main() { pixel = texture(picture, vec2(0.5)); }
    )"));
    // Set once for both fills, which are to read the red texture from the same unit.
    qoShaderSetParamByName4(kProgram, "picture", kRedTexture, 0);
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 8, 8, qoTargetRgba8, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 8, 8, qoTargetRgba8, qoTargetMipmapped));
    // Puts the red texture on its unit before the mipmapped target is drawn, so that the last draw
    // could wrongly take it as still bound.
    DrawInto(kFirst, [] { Fill(kWhiteTexture); });
    qoRenderTextureEnd();
    DrawInto(kSecond, [] { Clear({0, 1, 0, 1}); });
    qoRenderTextureEnd();
    // Green here would mean that the unit still held the target whose levels were renewed in
    // between.
    const Picture picture = Render([] { Fill(kWhiteTexture); });
    EXPECT_EQ(picture.At(0, 0), kRed);
}

TEST_F(RenderTextureTest, TargetsMadeTogetherAreDrawnAndReadOnceTheirGroupEnds) {
    qoRenderTextureBeginCreating();
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, 4, 4, qoTargetRgba8, 0));
    // Groups may be nested. The second target is made in the inner one, with samples and a depth,
    // and has to be usable like the first.
    qoRenderTextureBeginCreating();
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 8, 4, kColourAndDepth, qoTargetSamples4));
    qoRenderTextureEndCreating();
    qoRenderTextureEndCreating();
    qoRenderTextureEndCreating();  // One end too many changes nothing.
    // Made after the surplus end, this target shows that the count of open groups did not go
    // wrong.
    ASSERT_TRUE(qoRenderTextureCreate(kThird, 2, 2, qoTargetRgba8, 0));

    // The pixel counts are the targets' areas: 4 by 4, 8 by 4 and 2 by 2.
    for (const auto& [target, colour, pixels] :
         {std::tuple{kFirst, qoColor{1, 0, 0, 1}, 16}, {kSecond, {0, 0, 1, 1}, 32}, {kThird, {1, 0, 0, 1}, 4}}) {
        DrawInto(target, [colour] { Clear(colour); });
        const Picture picture = FinishAndRead();
        EXPECT_EQ(picture.Count(colour.b > 0 ? kBlue : kRed), pixels) << std::hex << target;
    }
}

// The software rasteriser would keep a picture drawn while other work was queued in a scene that later frames never
// begin again, and make every draw that reads it wait for the whole queue.
TEST_F(RenderTextureTest, AKeptTargetIsDrawnOnlyOnceWhatWasQueuedBeforeItHasBeenDrawn) {
    constexpr int kSide = 512;
    constexpr int kLayers = 200;  ///< Long enough to be drawn still when the kept target is bound without a wait.
    ASSERT_TRUE(qoRenderTextureCreate(kFirst, kSide, kSide, qoTargetRgba8, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kSecond, 8, 8, qoTargetRgba8, 0));
    // Carries the fence from the first callback to the second. It lives on the stack until the
    // frame has been finished below.
    struct Queued {
        GLsync fence = nullptr;
        bool drawn = false;
    } queued;
    DrawInto(kFirst, [] {
        for (int layer = 0; layer < kLayers; ++layer) {
            Draw({0, 0, kSide, kSide}, {1, 0, 0, 1});
        }
    });
    // Recorded after the long pass, so the fence is signalled once all of its layers have been
    // drawn.
    qoDrawCallback(
        [](void* queued) { static_cast<Queued*>(queued)->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); },
        &queued);
    qoRenderTextureEnd();
    // Begins the second target as a kept one, which has to wait for the work queued before it.
    ASSERT_TRUE(qoRenderTextureBeginKept(kSecond));
    qoDrawCallback(
        [](void* queued) {
            Queued& seen = *static_cast<Queued*>(queued);
            // With a timeout of 0 the call only asks: GL_TIMEOUT_EXPIRED means that the layers
            // were still being drawn when the kept target was bound.
            seen.drawn = glClientWaitSync(seen.fence, 0, 0) != GL_TIMEOUT_EXPIRED;
            glDeleteSync(seen.fence);
        },
        &queued);
    qoDrawBegin();
    Clear({0, 0, 1, 1});
    qoDrawEnd();
    // Finishes the frame, so the flag written by the second callback can be read afterwards.
    const Picture picture = FinishAndRead();
    EXPECT_TRUE(queued.drawn) << "the kept target was bound while the long pass before it was still being drawn";
    EXPECT_EQ(picture.Count(kBlue), 64);
}

TEST_F(RenderTextureTest, ARefusedTargetLeavesNothingBehind) {
    // The first index is free and the second belongs to a texture. The first must not stay behind
    // as a target of its own, which the size query below checks.
    const std::uint32_t secondIsTaken[] = {kFirst, kWhiteTexture};
    EXPECT_FALSE(qoRenderTextureCreateMultiple(2, secondIsTaken, kNoIndex, 4, 4, qoTargetRgba8, 0));
    // Here it is the depth's index that is taken.
    EXPECT_FALSE(qoRenderTextureCreateMultiple(1, &kFirst, kWhiteTexture, 4, 4, kColourAndDepth, 0));
    // The colour formats end at 11 and the depth formats at 7, so 12 and 8 are the first values
    // beyond them.
    EXPECT_FALSE(qoRenderTextureCreate(kFirst, 4, 4, 12, 0));
    EXPECT_FALSE(qoRenderTextureCreate(kFirst, 4, 4, qoTargetRgba8 | 8 << 16, 0));
    // A side of zero is refused, and so is one of 1048576 pixels.
    EXPECT_FALSE(qoRenderTextureCreate(kFirst, 0, 4, qoTargetRgba8, 0));
    EXPECT_FALSE(qoRenderTextureCreate(kFirst, 1 << 20, 4, qoTargetRgba8, 0));
    EXPECT_FALSE(qoTextureGetSize(kFirst, nullptr, nullptr));
    EXPECT_FALSE(qoRenderTextureBegin(kFirst));
    // The begin before it failed, so this end finds no target begun and must do no harm to what
    // follows.
    qoRenderTextureEnd();

    // Fills all 256 places. That every one succeeds also shows that the refused attempts above
    // used none up.
    for (std::uint32_t i = 0; i < 256; ++i) {
        ASSERT_TRUE(qoRenderTextureCreate(kFirst + i, 1, 1, qoTargetRgba8, 0));
    }
    EXPECT_FALSE(qoRenderTextureCreate(kFirst + 256, 1, 1, qoTargetRgba8, 0));
    // The refusal of one target too many leaves the existing ones usable.
    ASSERT_TRUE(qoRenderTextureBegin(kFirst));
    qoRenderTextureEnd();
    // Gives one place back, after which the index just refused is accepted.
    qoRenderTextureRelease(kFirst);
    EXPECT_TRUE(qoRenderTextureCreate(kFirst + 256, 1, 1, qoTargetRgba8, 0));
}

}  // namespace
}  // namespace test
