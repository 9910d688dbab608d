/*
 * Exercises the display from start to shutdown: window size and scaling, worker threads, blank
 * timing, error printing, draw areas, uploads and on-demand drawing. Most tests use the
 * DisplayTest fixture: they queue draw calls, finish the frame, then compare pixels, counters or
 * printed text. Settings and environment switches are put in place before a Restart(), which
 * brings the display up again under them. The timer, vertex layout and death tests use no fixture,
 * so they start no display in the test process. The blank speed, the on-demand switch and the
 * environment are process-wide state rather than members of a test.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/Display/DrawContext.h"
#include "platform/Gl/BlankTimer.h"
#include "platform/Gl/RasterSwitch.h"
#include "platform/Site/SiteSettings.h"
#include "tests/Support/TestSupport.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

namespace RasterSwitch = platform::Gl::RasterSwitch;
using namespace std::chrono_literals;

// The argument must point to a std::atomic<int>, since the cast cannot check it. The increment is
// atomic because the test thread reads the counter while callbacks may still be arriving.
void Count(void* counter) {
    ++*static_cast<std::atomic<int>*>(counter);
}

// Passes the colour on unclamped, so a test can ask for components outside 0 to 1.
void ClearTo(float red, float green, float blue) {
    qoDrawSetClearColor(red, green, blue, 1.0f);
    qoDrawClear(qoClearAll);
}

// Only the size is queried; x and y keep Area's defaults, which the callers compare with 0.
Area WindowArea() {
    Area area;
    qoDisplayGetDrawableSize(&area.width, &area.height);
    return area;
}

// Linux lists one directory per live thread of the process here, and the empty braces are the end
// iterator.
std::ptrdiff_t CountThreads() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

/// Sets an environment switch for one test.
class Switch {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; the callers pass
    // literals. The destructor removes the variable and does not bring back an earlier value.
    explicit Switch(const char* name) : m_name(name) { setenv(name, "1", 1); }
    ~Switch() { unsetenv(m_name); }

private:
    const char* m_name;
};

class DisplayTest : public GraphicsTest {
protected:
    // Start() takes no settings, so they go through m_settings between the two calls. Without an
    // argument this returns to the default settings, not to those of the previous run.
    void Restart(const GraphicsSettings& settings = {}) {
        Stop();
        m_settings = settings;
        Start();
    }
};

// A width of 0 gives the whole 1360 x 768 screen, and a height of 0 gives 640 x 480 whatever the
// width. The colour shows clamping and rounding: 1.5 becomes 255, -0.2 becomes 0, and 0.5 * 255 =
// 127.5 becomes 128.
TEST_F(DisplayTest, TheFullScreenWindowShowsTheClearColour) {
    Restart({.width = 0});
    EXPECT_EQ(WindowArea(), (Area{0, 0, 1360, 768}));
    ClearTo(1.5f, -0.2f, 0.5f);
    // The second frame is not begun before the first has been flipped.
    ASSERT_TRUE(FinishFrame());
    ClearTo(1.5f, -0.2f, 0.5f);
    ASSERT_TRUE(FinishFrame());
    EXPECT_EQ(TakeScreenshot().Count({255, 0, 128}), 1360 * 768);

    Restart({.width = 100, .height = 0});
    EXPECT_EQ(WindowArea(), (Area{0, 0, 640, 480}));
}

TEST_F(DisplayTest, APictureOfAnotherSizeFillsTheScreenInItsOwnShape) {
    struct Case {
        int width, height;  ///< Of the picture, on the 1360 x 768 screen.
        Area shown;         ///< Where it is seen.
    };
    // The picture is scaled by the smaller of the two ratios and centred. For 1360 x 1536 that is
    // 768 / 1536 = 0.5, so it is 680 wide with a bar of (1360 - 680) / 2 = 340 on each side.
    const Case cases[] = {
        {680, 384, {0, 0, 1360, 768}},     // the same shape, half the size
        {1360, 1536, {340, 0, 680, 768}},  // taller: bars beside it
        {2720, 768, {0, 192, 1360, 384}},  // wider: bars above and below
    };
    for (const Case& shape : cases) {
        SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
        Restart({.width = shape.width, .height = shape.height, .fullScreen = true});
        // The drawable size is that of the picture, not of the screen it is scaled to.
        EXPECT_EQ(WindowArea(), (Area{0, 0, shape.width, shape.height}));
        // A picture of blue with a red quarter at its top left.
        for (int frame = 0; frame < 2; ++frame) {
            ClearTo(0.0f, 0.0f, 1.0f);
            const qoSprite patch = Patch({0, 0, shape.width / 2, shape.height / 2}, {1, 0, 0, 1});
            qoDrawBegin();
            qoDrawSprite(&patch);
            qoDrawEnd();
            ASSERT_TRUE(FinishFrame());
        }
        const Picture screen = TakeScreenshot();
        const Area& shown = shape.shown;
        // The scaling filters the edge between red and blue, but not the bars' edges.
        const int quarter = shown.width / 2 * (shown.height / 2);
        // The red patch has two inner edges, together half of width plus height long. The
        // tolerance therefore allows about two filtered pixels for each pixel of edge.
        EXPECT_NEAR(screen.Count(kRed), quarter, shown.width + shown.height);
        EXPECT_EQ(screen.At(shown.x + 1, shown.y + 1), kRed);
        EXPECT_EQ(screen.At(shown.x + shown.width - 2, shown.y + shown.height - 2), kBlue);
        // This count is exact: a picture edge blended into a bar would change the number of pure
        // black pixels.
        EXPECT_EQ(screen.Count(kBlack), 1360 * 768 - shown.width * shown.height);
        EXPECT_NE(screen.At(shown.x, shown.y + shown.height - 1), kBlack);
        EXPECT_NE(screen.At(shown.x + shown.width - 1, shown.y), kBlack);
    }
}

TEST_F(DisplayTest, ShutdownJoinsEveryThread) {
    // The first run is not counted: a driver or a sanitizer may keep threads of its own.
    Stop();
    const std::ptrdiff_t before = CountThreads();
    Start();
    ASSERT_TRUE(FinishFrame());
    EXPECT_GE(CountThreads(), before + 5);
    Stop();
    // Polled, because a joined thread's entry in /proc can outlast the join for a moment.
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= before; }));
}

TEST(DisplayDeathTest, WithoutADisplayTheProcessEndsWithCode1) {
    // The threadsafe style runs the test binary again for the child, instead of continuing in a
    // fork of a process that may already have threads. DISPLAY is changed only in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto start = [] {
        setenv("DISPLAY", "/nowhere:0", 1);
        qoInit(64, 64, 0, 0, 1);
    };
    EXPECT_EXIT(start(), testing::ExitedWithCode(1), "");
}

TEST_F(DisplayTest, AFrameLastsItsIntervalOfBlanks) {
    constexpr int kFrames = 20;
    for (const int interval : {3, 1}) {
        qoDisplayReconfigure(0, 0, 0, 0, interval);
        EXPECT_FLOAT_EQ(qoTimeGetFrameRate(), 59.94f / interval);
        std::atomic<int> blanks = 0;
        qoDrawSetVSyncCallback(Count, &blanks);
        // Runs kFrames + 1 times, because the first present can fall anywhere within an interval.
        // At interval 3 the 21 presents must span at least 20 * 3 - 1 = 59 blanks.
        for (int frame = 0; frame <= kFrames; ++frame) {
            qoDrawPresent(true);
        }
        // The counter is local to this pass of the loop, so the callback is taken off before the
        // counter goes out of scope.
        qoDrawSetVSyncCallback(nullptr, nullptr);
        EXPECT_GE(blanks, kFrames * interval - 1);
    }
}

TEST(BlankTimerTest, BlanksStayOnTheirGrid) {
    using platform::Gl::BlankTimer;
    BlankTimer::SetSpeed(1.0);
    const BlankTimer::Clock::time_point start;
    const BlankTimer timer(50.0, start);
    // The next blank is strictly later than the time given: at 50 Hz a time exactly on the grid
    // yields the one 20 ms on. The case an hour later shows that no rounding error builds up over
    // 180000 periods.
    EXPECT_EQ(timer.NextAfter(start), start + 20ms);
    EXPECT_EQ(timer.NextAfter(start + 21ms), start + 40ms);
    EXPECT_EQ(timer.NextAfter(start + 1h + 19ms), start + 1h + 20ms);
}

TEST(BlankTimerTest, RunsAsFastAsTheSiteSays) {
    using platform::Gl::BlankTimer;
    constexpr double kBlanksPerSecond = 50.0 / 3;  // 60 ms, which each speed divides evenly.
    const struct {
        const char* line;
        std::chrono::milliseconds period;
    } kCases[] = {
        {"", 60ms},
        {"simulated.blank_speed = 2\n", 30ms},
        {"simulated.blank_speed = 4\n", 15ms},
        {"simulated.blank_speed = 6\n", 10ms},
        {"simulated.blank_speed = 9\n", 10ms},  // At most six times as fast.
        {"simulated.blank_speed = 0\n", 60ms},
        {"simulated.blank_speed = fast\n", 60ms},
    };
    const ScratchDirectory scratch;
    // A speed of 0 leaves the choice to the site settings, which the cases below then vary.
    BlankTimer::SetSpeed(0.0);
    for (const auto& [line, period] : kCases) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the timer is made. Each pass replaces the previous content.
        std::ofstream(platform::kSiteSettingsFile) << "board.serial = 280810000001\n" << line;
        const BlankTimer::Clock::time_point start;
        EXPECT_EQ(BlankTimer(kBlanksPerSecond, start).NextAfter(start), start + period) << line;
    }
    // A speed that a test sets holds whatever the site says.
    std::ofstream(platform::kSiteSettingsFile) << "simulated.blank_speed = 4\n";
    BlankTimer::SetSpeed(1.0);
    EXPECT_EQ(BlankTimer(kBlanksPerSecond, {}).NextAfter({}), BlankTimer::Clock::time_point{} + 60ms);
}

TEST_F(DisplayTest, GlErrorsArePrintedWithTheNumberOfTheirFrame) {
    // The printed number advances only with frames that had errors: the clean frame between the
    // two bad ones takes none, so the second line carries first + 1. The codes are GL_INVALID_ENUM
    // and GL_INVALID_VALUE.
    const int first = QO::System::DrawContext::Get().statistics.framesWithErrors + 1;
    testing::internal::CaptureStdout();
    qoDrawCallback([](void*) { glEnable(0); }, nullptr);
    FinishFrame();
    FinishFrame();
    qoDrawCallback([](void*) { glLineWidth(-1.0f); }, nullptr);
    FinishFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GLX(" + std::to_string(first) + "): 0x0500\nGLX(" + std::to_string(first + 1) + "): 0x0501\n");
    m_niExpectedErrorFrames = 2;
}

TEST_F(DisplayTest, RenderTimeIsMeasuredUnlessSwitchedOff) {
    const auto measure = [] {
        const qoSprite patch = Patch({0, 0, 128, 64}, {1, 0, 0, 1});
        qoDrawCallback([](void*) { qoSleep(2); }, nullptr);
        EXPECT_EQ(Render([&] { qoDrawSprite(&patch); }).At(0, 0), kRed);
        return qoDrawGetRenderTime();
    };
    // The sleep in the callback puts a floor under the result: qoSleep(2) has to show up as at
    // least 2000.
    EXPECT_GE(measure(), 2000u);

    const Switch queries("__QO_OLD_RENDER_TIME_METHOD");
    const Switch glxWait("__QO_ENABLE_WAIT_GLX0");
    const Switch flush("__QO_ENABLE_FLUSH0");
    Restart();
    EXPECT_GT(measure(), 0u);

    // The three switches above are still set, so this also shows that switching the measurement
    // off wins over them.
    const Switch off("__QO_DISABLE_RENDER_TIME");
    Restart();
    EXPECT_EQ(measure(), 0u);
}

TEST_F(DisplayTest, ViewportAndScissorConfineTheDraws) {
    // Both count from the bottom left corner; a picture counts from the top.
    const struct {
        Area viewport;
        std::optional<Area> scissor;
        Area drawn;
    } cases[] = {
        {{100, 0, 2000, 16}, {}, {100, 48, 28, 16}},
        {{0, 0, 128, 64}, Area{8, 4, 16, 100}, {8, 0, 16, 60}},
        {{-10, 0, 100, 64}, {}, {0, 0, 90, 64}},
        {{0, 0, 128, 64}, Area{-50, 0, 20, 64}, {}},
    };
    // On the 128 x 64 screen, a viewport 16 high at the bottom starts at row 64 - 16 = 48 from the
    // top, and from x = 100 only 28 columns remain. The third case has no scissor and expects the
    // full 90 columns, so the second case's scissor must not carry over.
    for (const auto& [viewport, scissor, drawn] : cases) {
        qoDrawSetViewport(viewport.x, viewport.y, viewport.width, viewport.height, 0, 1);
        if (scissor) {
            qoDrawSetScissor(scissor->x, scissor->y, scissor->width, scissor->height);
        }
        const qoSprite everywhere = Patch({-500, -500, 4000, 4000}, {1, 0, 0, 1});
        EXPECT_EQ(Render([&] { qoDrawSprite(&everywhere); }).Bounds(kRed), drawn);
    }
}

// With depth, the red patch at 5 hides the green one at 50 although green is drawn later. Without
// depth, only the order counts.
TEST_F(DisplayTest, WithoutADepthBufferTheLastDrawWins) {
    const auto draw = [] {
        const qoSprite nearer = Patch({0, 0, 8, 8}, {1, 0, 0, 1}, 5);
        const qoSprite farther = Patch({0, 0, 8, 8}, {0, 1, 0, 1}, 50);
        qoDrawSprite(&nearer);
        qoDrawSprite(&farther);
    };
    EXPECT_EQ(Render(draw).At(0, 0), kRed);
    Restart({.displayOptions = qoDisplayNoDepth});
    EXPECT_EQ(Render(draw).At(0, 0), kGreen);
}

TEST_F(DisplayTest, WhatALoaderThreadMakesIsDrawn) {
    constexpr std::uint32_t kTexture = 0x70000001;
    constexpr std::uint32_t kTarget = 0x70000002;
    // The context is made and destroyed on this thread, and the join ensures that both textures
    // exist before the main thread uses them. They outlive the loader's context because its
    // objects are shared.
    std::thread([] {
        qoGLContextDestroy(nullptr);
        qoGLContext* context = qoGLContextCreateShared();
        ASSERT_NE(context, nullptr);
        LoadTexture(kTexture, 1, 1, {kBlue});
        EXPECT_TRUE(qoRenderTextureCreate(kTarget, 8, 8, qoTargetRgba8, 0));
        qoGLContextDestroy(context);
    }).join();

    qoSprite sprite = Patch({0, 0, 8, 8}, {1, 1, 1, 1});
    sprite.texture = kTexture;
    ASSERT_TRUE(qoRenderTextureBegin(kTarget));
    EXPECT_EQ(Render([&] { qoDrawSprite(&sprite); }).Count(kBlue), 64);
}

TEST_F(DisplayTest, SlicedUploadsArriveWhole) {
    const std::string data = "twenty-three characters";
    // Covers a slice of 0, an uneven split (four slices of 5 and one of 3), an exact fit, and a
    // slice larger than the data.
    for (const std::size_t slice : {0, 5, 23, 64}) {
        GLuint name = 0;
        EXPECT_EQ(QO::System::UploadSliced(name, data.data(), GL_ARRAY_BUFFER, data.size(), 0, slice), data.size());
        std::string read(data.size(), '?');
        glGetNamedBufferSubData(name, 0, read.size(), read.data());
        EXPECT_EQ(read, data) << slice;
        QO::System::DeleteBuffer(name);
    }
}

TEST(VertexLayoutTest, BuiltInFormatsHaveTheirStridesAndOrder) {
    std::vector<std::uint32_t> strides;
    for (std::uint32_t format = 0; format <= 26; ++format) {
        strides.push_back(QO::System::GetBuiltInLayout(format).stride);
    }
    EXPECT_THAT(strides, testing::ElementsAre(20, 32, 24, 36, 44, 48, 56, 60, 28, 40, 32, 44, 52, 56, 64, 68, 0, 32, 16,
                                              48, 64, 48, 48, 32, 64, 32, 0));
    const QO::System::VertexLayout& fullest = QO::System::GetBuiltInLayout(15);
    std::vector<std::pair<GLuint, std::uint32_t>> places;
    // Only the first count entries belong to the layout. They are in order of offset, not of
    // location, and the last one, at 60, leaves 8 bytes up to the stride of 68.
    for (const auto& attribute : std::span(fullest.attributes).first(fullest.count)) {
        places.emplace_back(attribute.location, attribute.offset);
    }
    EXPECT_EQ(places, (decltype(places){{0, 0}, {2, 12}, {3, 24}, {15, 28}, {14, 40}, {8, 52}, {9, 60}}));
}

TEST_F(DisplayTest, DeletingAllTexturesLeavesNoName) {
    ASSERT_TRUE(qoRenderTextureCreate(0x70000001, 8, 8, qoTargetRgba8 | qoTargetDepth24, 0));
    const GLuint largest = QO::System::DrawContext::Get().statistics.largestTextureName;
    // Ensures that the loop below has names to check; the largest name is noted before the
    // deletion.
    ASSERT_GE(largest, 3u);
    EXPECT_EQ(qoTextureDeleteAll(), static_cast<std::uint32_t>(GL_NO_ERROR));
    EXPECT_EQ(qoTextureGetCount(kWhiteTextureBank), 0);
    for (GLuint name = 1; name <= largest; ++name) {
        EXPECT_FALSE(glIsTexture(name));
    }
}

TEST_F(DisplayTest, OnDemandOnlyFramesThatAreLookedAtReachTheWindow) {
    // Asks for one picture, which is not ready until a frame drawn after the request has reached
    // the window.
    const auto look = [](float red, float green) {
        RasterSwitch::Look();
        EXPECT_FALSE(RasterSwitch::IsPictureReady());
        ClearTo(red, green, 0);
        FinishFrame();
        EXPECT_TRUE(WaitUntil(RasterSwitch::IsPictureReady));
    };
    RasterSwitch::SetOnDemand(true);
    look(1, 0);
    std::atomic<int> callbacks = 0;
    for (int frame = 0; frame < 3; ++frame) {
        ClearTo(0, 0, 1);
        qoDrawCallback(Count, &callbacks);
        ASSERT_TRUE(FinishFrame());
    }
    EXPECT_EQ(callbacks, 3);
    // The three blue frames finished and ran their callbacks, but nobody looked, so the window
    // still shows the red one.
    EXPECT_EQ(TakeScreenshot().At(5, 5), kRed);
    look(0, 1);
    EXPECT_EQ(TakeScreenshot().At(5, 5), kGreen);
}

TEST_F(DisplayTest, OnDemandATextureComposedOnceIsKeptAndOneRedrawnEveryFrameIsNot) {
    constexpr std::uint32_t kComposed = 0x70000001;
    constexpr std::uint32_t kScene = 0x70000002;
    const auto fill = [](std::uint32_t target, float red, float green) {
        ASSERT_TRUE(qoRenderTextureBegin(target));
        ClearTo(red, green, 0);
        qoRenderTextureEnd();
        FinishFrame();
    };
    const auto read = [](std::uint32_t target) {
        EXPECT_TRUE(qoRenderTextureBegin(target));
        return FinishAndRead().At(0, 0);
    };
    RasterSwitch::SetOnDemand(true);
    ASSERT_TRUE(qoRenderTextureCreate(kComposed, 8, 8, qoTargetRgba8, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kScene, 8, 8, qoTargetRgba8, 0));
    for (int frame = 0; frame < 12; ++frame) {
        fill(kScene, 1, 0);
    }
    fill(kScene, 0, 1);
    fill(kComposed, 0, 1);
    // After twelve fills in a row the target counts as redrawn every frame, so its green fill is
    // not carried out and red remains. The target filled just once keeps its green.
    EXPECT_EQ(read(kScene), kRed);
    EXPECT_EQ(read(kComposed), kGreen);
}

}  // namespace
}  // namespace test
