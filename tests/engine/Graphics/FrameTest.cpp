// Draw lists, the hand-over of frames, frame memory and the geometry thread.
#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <deque>
#include <initializer_list>
#include <optional>
#include <semaphore>
#include <thread>

#include "engine/Display/DrawContext.h"
#include "engine/Draw/CommandBuffer.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Draw/Geometry.h"
#include "engine/Draw/MatrixPalette.h"
#include "engine/Draw/RequestManager.h"
#include "engine/Target/RenderTexture.h"
#include "platform/Gl/Gl.h"
#include "platform/Gl/RasterSwitch.h"
#include "tests/Support/TestSupport.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;

namespace RasterSwitch = platform::Gl::RasterSwitch;

/// Holds up the thread that passes it until it is opened.
class Gate {
public:
    static void Pass(void* gate) {
        static_cast<Gate*>(gate)->m_entered.release();
        static_cast<Gate*>(gate)->m_open.acquire();
    }
    void Open() { m_open.release(); }
    /// Until a thread stands at the gate.
    [[nodiscard]] bool WaitEntered() { return m_entered.try_acquire_for(std::chrono::seconds(60)); }

private:
    std::binary_semaphore m_open{0};
    std::binary_semaphore m_entered{0};
};

struct CallJob {
    void Execute() const { function(argument); }

    qoDrawFunction function;
    void* argument;
};

class FrameTest : public GraphicsTest {
protected:
    /// The argument for Note that adds `value` to m_notes.
    void* Noting(int value) { return &m_pending.emplace_back(this, value); }

    static void Note(void* argument) {
        const auto [test, value] = *static_cast<std::pair<FrameTest*, int>*>(argument);
        test->m_notes.push_back(value);
        test->m_threads.push_back(std::this_thread::get_id());
    }

    static constexpr int kFrameNoted = 100;

    /// Adds kFrameNoted and the number of frames presented so far to m_notes.
    static void NoteFrameNumber(void* test) {
        static_cast<FrameTest*>(test)->m_notes.push_back(kFrameNoted + static_cast<int>(qoDrawGetFrameNumber()));
        static_cast<FrameTest*>(test)->m_threads.push_back(std::this_thread::get_id());
    }

    /// A frame that is not waited for, looked at or read back leaves its end for later: the end thread draws it
    /// meanwhile, or without one the draw thread at the next hand-over. The others are drawn whole at once.
    void CheckWhichFramesLeaveTheirEnd(bool endThread);

    /// Where the draw thread stands still: in a frame drawn whole, in a first part, or in a held end, which it draws
    /// once it has taken the next frame. An end that the end thread has does not keep the draw thread.
    enum class Busy { WholeFrame, FirstPart, HeldEnd };
    void CheckThatAFrameWaitsWhileTheDrawThreadIsBusy(std::initializer_list<Busy> rows);

    static void Overflow() {
        qoSysBufferInfo info;
        qoSysGetBufferInfo(&info);
        void* memory = nullptr;
        EXPECT_EQ(qoDrawAllocCommand(info.free, &memory), 1) << "ending exactly at the end overflows";
        std::memset(memory, 0xAB, info.free);
    }

    std::deque<std::pair<FrameTest*, int>> m_pending;
    std::vector<int> m_notes;
    std::vector<std::thread::id> m_threads;  ///< That of each note.
};

/// Draws with one context only.
class SingleContextFrameTest : public FrameTest {
protected:
    void SetUp() override {
        setenv("__QO_SINGLE_DRAW_CONTEXT", "1", 1);
        FrameTest::SetUp();
        unsetenv("__QO_SINGLE_DRAW_CONTEXT");
    }
};

TEST_F(FrameTest, ListsRunInTheirOrder) {
    qoDrawCallbackEarly(Note, Noting(-1));
    qoDrawBegin();
    qoDrawCallbackLate(Note, Noting(8));
    qoDrawCallbackSorted(Note, Noting(7), 3.0f);
    qoDrawCallbackSorted(Note, Noting(4), 1.0f);
    qoDrawBegin();
    qoDrawCallbackSorted(Note, Noting(6), 2.0f);
    qoDrawCallbackSorted(Note, Noting(5), 1.0f);
    qoDrawCallbackMiddle(Note, Noting(3));
    qoDrawCallbackEarly(Note, Noting(2));
    qoDrawCallback(Note, Noting(1));
    qoDrawEnd();
    qoDrawEnd();
    qoDrawCallbackLate(Note, Noting(-2));
    qoDrawCallback(Note, Noting(9));
    qoDrawBegin();
    qoDrawCallbackEarly(Note, Noting(10));
    qoDrawEnd();
    ASSERT_TRUE(FinishFrame());
    EXPECT_THAT(m_notes, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
}

TEST_F(FrameTest, TheSortedListIsStableAndDropsWhatExceedsIt) {
    const auto keyOf = [](int value) { return value * 7919 % 101; };
    std::vector<int> expected;
    qoDrawBegin();
    for (int value = 0; value < 4100; ++value) {
        qoDrawCallbackSorted(Note, Noting(value), static_cast<float>(keyOf(value)));
        expected.push_back(value);
    }
    qoDrawEnd();
    ASSERT_TRUE(FinishFrame());
    expected.resize(4095);
    std::ranges::stable_sort(expected, {}, keyOf);
    EXPECT_EQ(m_notes, expected);
}

/// An early draw with a state key, over a surface or none, which calls its function where it runs.
struct KeyedDraw final : qoDrawCommand {
    KeyedDraw(qoDrawFunction function, void* argument, std::uint64_t key, const void* surface = nullptr)
        : m_function(function), m_pArgument(argument), m_uiKey(key), m_pSurface(surface) {}
    void Execute() override { m_function(m_pArgument); }
    std::uint64_t GetStateKey() const override { return m_uiKey; }
    const void* GetSurface() const override { return m_pSurface; }

    qoDrawFunction m_function;
    void* m_pArgument;
    std::uint64_t m_uiKey;
    const void* m_pSurface;
};

constexpr std::uint64_t kKeepsPlace = 0;
constexpr std::uint64_t kOneState = 11;
constexpr std::uint64_t kOtherState = 12;

struct KeyedRow {
    int value;
    std::uint64_t key;
    const void* surface = nullptr;
};

TEST_F(FrameTest, TheEarlyListPutsDrawsOfOneStateTogetherWithoutMovingAnyPastADrawThatKeepsItsPlace) {
    const KeyedRow draws[] = {{1, kOneState},   {2, kOtherState}, {3, kOneState}, {4, kKeepsPlace}, {5, kOneState},
                              {6, kOtherState}, {7, kOtherState}, {8, kOneState}, {9, kKeepsPlace}};
    qoDrawBegin();
    for (const auto& [value, key, surface] : draws) {
        qoDrawAppendEarly(qoDrawNew<KeyedDraw>(Note, Noting(value), key, surface));
    }
    qoDrawCallbackMiddle(Note, Noting(10));
    qoDrawEnd();
    ASSERT_TRUE(FinishFrame());
    EXPECT_THAT(m_notes, ElementsAre(1, 3, 2, 4, 5, 8, 6, 7, 9, 10));
}

TEST_F(FrameTest, TheEarlyListMovesNoDrawBeforeAnEarlierOneOverItsSurface) {
    // Two meshes of one model, or two passes over one mesh: where their depths are equal, the later draw shows.
    const int model = 0;
    const int otherModel = 0;
    const KeyedRow draws[] = {{1, kOtherState, &otherModel}, {2, kOneState, &model},
                              {3, kOtherState, &model},      {4, kOtherState},
                              {5, kOneState, &otherModel},   {6, kOneState}};
    qoDrawBegin();
    for (const auto& [value, key, surface] : draws) {
        qoDrawAppendEarly(qoDrawNew<KeyedDraw>(Note, Noting(value), key, surface));
    }
    qoDrawEnd();
    ASSERT_TRUE(FinishFrame());
    // 3 stays after 2, while 4 joins its set; 5 may join 2's, as 1, the draw over its surface before it, is placed.
    EXPECT_THAT(m_notes, ElementsAre(1, 4, 2, 5, 6, 3));
}

TEST_F(FrameTest, TheEarlyListKeepsItsOrderInATargetWithoutDepth) {
    // Without a depth test, each draw covers the ones before it wherever they meet.
    constexpr std::uint32_t kColourOnly = 0x70000021;
    constexpr std::uint32_t kWithDepth = 0x70000022;
    ASSERT_TRUE(qoRenderTextureCreate(kColourOnly, 8, 8, qoTargetRgba8, 0));
    ASSERT_TRUE(qoRenderTextureCreate(kWithDepth, 8, 8, qoTargetRgba8 | qoTargetDepth24Stencil8, 0));
    const KeyedRow draws[] = {{1, kOneState}, {2, kOtherState}, {3, kOneState}};
    const auto drawInto = [&](std::uint32_t target, int offset) {
        ASSERT_TRUE(qoRenderTextureBegin(target));
        qoDrawBegin();
        for (const auto& [value, key, surface] : draws) {
            qoDrawAppendEarly(qoDrawNew<KeyedDraw>(Note, Noting(offset + value), key, surface));
        }
        qoDrawEnd();
        qoRenderTextureEnd();
    };
    drawInto(kColourOnly, 0);
    drawInto(kWithDepth, 10);
    // The window, which has depth, groups again once the targets are ended.
    qoDrawBegin();
    for (const auto& [value, key, surface] : draws) {
        qoDrawAppendEarly(qoDrawNew<KeyedDraw>(Note, Noting(20 + value), key, surface));
    }
    qoDrawEnd();
    ASSERT_TRUE(FinishFrame());
    EXPECT_THAT(m_notes, ElementsAre(1, 2, 3, 11, 13, 12, 21, 23, 22));
    qoRenderTextureRelease(kColourOnly);
    qoRenderTextureRelease(kWithDepth);
}

TEST_F(FrameTest, AnOverflowDropsItsFrameButSparesItsJobsAndTheNextFrame) {
    // A job that is still to read what the frame holds, when the overflow comes.
    Gate gate;
    int* seen = qoDrawNew<int>(42);
    std::atomic<int> result = 0;
    std::pair check = {seen, &result};
    qoGeometryPostJob(CallJob{Gate::Pass, &gate});
    qoGeometryPostJob(CallJob{[](void* argument) {
                                  const auto [from, to] = *static_cast<decltype(check)*>(argument);
                                  *to = *from;
                              },
                              &check});

    qoDrawBegin();
    qoDrawCallbackEarly(Note, Noting(1));
    Overflow();
    qoDrawCallback(Note, Noting(2));
    qoDrawEnd();
    gate.Open();
    EXPECT_EQ(qoDrawPresent(true), 1);
    EXPECT_EQ(result, 42);

    const Picture picture = Render([&] {
        const qoSprite patch = Patch({4, 4, 8, 8}, {1, 0, 0, 1});
        qoDrawSprite(&patch);
        qoDrawCallback(Note, Noting(3));
    });
    EXPECT_EQ(picture.Count(kRed), 64);
    EXPECT_THAT(m_notes, ElementsAre(3));
}

TEST_F(FrameTest, ANearlyFullFrameOpensNoSideLists) {
    qoSysBufferInfo info;
    qoSysGetBufferInfo(&info);
    void* memory = nullptr;
    ASSERT_EQ(qoDrawAllocCommand(info.free - 0x8400 + 1, &memory), 0);
    qoDrawBegin();
    qoDrawCallbackEarly(Note, Noting(1));
    qoDrawCallback(Note, Noting(2));
    qoDrawEnd();
    ASSERT_TRUE(FinishFrame());
    EXPECT_THAT(m_notes, ElementsAre(2));
}

void FrameTest::CheckThatAFrameWaitsWhileTheDrawThreadIsBusy(std::initializer_list<Busy> rows) {
    constexpr int kDropped = 99;
    for (const Busy busy : rows) {
        m_notes.clear();
        std::vector<int> expected;
        const auto record = [&](int note) {
            qoDrawCallback(Note, Noting(note));
            qoDrawMarkEnd();
            qoDrawCallback(Note, Noting(note + 1));
            expected.insert(expected.end(), {note, note + 1});
        };
        Gate taken;
        taken.Open();
        Gate gate;
        qoDrawCallback(Gate::Pass, &taken);
        qoDrawCallback(Note, Noting(1));
        if (busy == Busy::HeldEnd) {
            qoDrawMarkEnd();
        }
        qoDrawCallback(Gate::Pass, &gate);
        if (busy == Busy::FirstPart) {
            qoDrawMarkEnd();
        }
        qoDrawCallback(Note, Noting(2));
        expected.insert(expected.end(), {1, 2});
        ASSERT_EQ(qoDrawPresentNoWait(), 0);
        ASSERT_TRUE(taken.WaitEntered());
        if (busy == Busy::HeldEnd) {
            record(3);
            ASSERT_EQ(qoDrawPresentNoWait(), 0) << "taken while the first part is rasterised";
        }
        ASSERT_TRUE(gate.WaitEntered()) << static_cast<int>(busy);
        record(5);
        EXPECT_EQ(qoDrawPresentNoWait(), 0) << "it waits while the one before is drawn: " << static_cast<int>(busy);
        // Enough commands to reach over the first frame's, were its memory used again this soon.
        for (int command = 0; command < 64; ++command) {
            qoDrawCallback(Note, Noting(kDropped));
        }
        EXPECT_EQ(qoDrawPresentNoWait(), 1) << "a frame still waits: " << static_cast<int>(busy);
        const std::uint64_t number = qoDrawGetFrameNumber();
        qoDrawCallback(Note, Noting(20));
        expected.push_back(20);
        gate.Open();
        ASSERT_TRUE(FinishFrame());
        EXPECT_EQ(m_notes, expected) << static_cast<int>(busy);
        EXPECT_EQ(qoDrawGetFrameNumber(), number + 1);
    }
}

TEST_F(FrameTest, AFrameWaitsWhileTheDrawThreadIsBusyAndOneMoreIsDropped) {
    CheckThatAFrameWaitsWhileTheDrawThreadIsBusy({Busy::WholeFrame, Busy::FirstPart});
}

TEST_F(SingleContextFrameTest, AFrameWaitsWhileTheDrawThreadIsBusyOrHoldsAnEndAndOneMoreIsDropped) {
    CheckThatAFrameWaitsWhileTheDrawThreadIsBusy({Busy::WholeFrame, Busy::FirstPart, Busy::HeldEnd});
}

void FrameTest::CheckWhichFramesLeaveTheirEnd(bool endThread) {
    enum class Way { NotWaited, Waited, ReadBack, LookedAt };
    struct Row {
        Way way;
        bool held;
    };
    constexpr Row kRows[] = {
        {Way::NotWaited, true},
        {Way::Waited, false},
        {Way::ReadBack, false},
        {Way::LookedAt, false},
    };
    for (const Row& row : kRows) {
        m_notes.clear();
        m_threads.clear();
        if (row.way == Way::LookedAt) {
            RasterSwitch::SetOnDemand(true);
            RasterSwitch::Look();
        }
        qoDrawCallback(Note, Noting(1));
        qoDrawMarkEnd();
        qoDrawCallback(NoteFrameNumber, this);
        if (row.way == Way::ReadBack) {
            qoDrawRequireRaster();
        }
        // Presenting counts the frame before the draw thread starts on it; the next present counts once more.
        const int number = static_cast<int>(qoDrawGetFrameNumber());
        ASSERT_EQ(qoDrawPresent(row.way == Way::Waited), 0);
        if (row.way == Way::LookedAt) {
            ASSERT_TRUE(WaitUntil(RasterSwitch::IsPictureReady));
            EXPECT_THAT(m_notes, ElementsAre(1, kFrameNoted + number + 1)) << "the picture looked at is finished";
            RasterSwitch::SetOnDemand(false);
        }
        qoDrawCallback(Note, Noting(2));
        ASSERT_TRUE(FinishFrame());
        // The end thread draws an end meanwhile, before or after the next frame is presented.
        const int at = kFrameNoted + number;
        const auto end = row.held ? (endThread ? AnyOf(at + 1, at + 2) : AnyOf(at + 2, at + 2)) : AnyOf(at + 1, at + 1);
        EXPECT_THAT(m_notes, ElementsAre(1, end, 2)) << static_cast<int>(row.way);
        ASSERT_EQ(m_threads.size(), 3u);
        EXPECT_EQ(m_threads[1] != m_threads[0], row.held && endThread) << static_cast<int>(row.way);
        EXPECT_EQ(m_threads[2], m_threads[0]) << "the next frame's first part is the draw thread's";
    }
}

TEST_F(FrameTest, OnlyAFrameThatIsNotWaitedForLookedAtOrReadLeavesItsEndToTheEndThread) {
    CheckWhichFramesLeaveTheirEnd(true);
}

TEST_F(SingleContextFrameTest, OnlyAFrameThatIsNotWaitedForLookedAtOrReadLeavesItsEndForTheNextHandOver) {
    CheckWhichFramesLeaveTheirEnd(false);
}

TEST_F(FrameTest, AHeldEndIsOnTheScreenWhenTheDrawThreadCountsAsIdleOrStops) {
    for (const bool stop : {false, true}) {
        m_notes.clear();
        qoDrawCallback(Note, Noting(1));
        qoDrawMarkEnd();
        qoDrawSetClearColor(stop ? 0.0f : 1.0f, stop ? 1.0f : 0.0f, 0.0f, 1.0f);
        qoDrawClear(qoClearAll);
        qoDrawCallback(Note, Noting(2));
        ASSERT_EQ(qoDrawPresentNoWait(), 0);
        if (stop) {
            qoDrawStop();
        } else {
            qoDrawWaitIdle();
        }
        EXPECT_THAT(m_notes, ElementsAre(1, 2)) << stop;
        EXPECT_EQ(TakeScreenshot().At(5, 5), stop ? kGreen : kRed) << stop;
    }
}

TEST_F(FrameTest, AWaitingFrameAndItsHeldEndAreOnTheScreenWhenTheDrawThreadCountsAsIdleOrStops) {
    for (const bool stop : {false, true}) {
        m_notes.clear();
        Gate taken;
        taken.Open();
        Gate gate;
        // The first frame's end stands at the gate once the second frame has been taken.
        qoDrawCallback(Gate::Pass, &taken);
        qoDrawCallback(Note, Noting(1));
        qoDrawMarkEnd();
        qoDrawCallback(Gate::Pass, &gate);
        qoDrawCallback(Note, Noting(2));
        ASSERT_EQ(qoDrawPresentNoWait(), 0);
        ASSERT_TRUE(taken.WaitEntered());
        qoDrawCallback(Note, Noting(3));
        ASSERT_EQ(qoDrawPresentNoWait(), 0);
        ASSERT_TRUE(gate.WaitEntered());
        // The end thread may stand at the gate before the draw thread has taken the second frame, which it takes
        // before it waits for that end; until then a frame that is not waited for is dropped, and is recorded again.
        const auto presentWaiting = [&] {
            qoDrawCallback(Note, Noting(4));
            qoDrawMarkEnd();
            qoDrawSetClearColor(stop ? 0.0f : 1.0f, stop ? 1.0f : 0.0f, 0.0f, 1.0f);
            qoDrawClear(qoClearAll);
            qoDrawCallback(Note, Noting(5));
            return qoDrawPresentNoWait() == 0;
        };
        EXPECT_TRUE(WaitUntil(presentWaiting)) << "a frame waits while the draw thread is busy with the one before";
        const std::jthread opener([&] {
            qoSleep(50);
            gate.Open();
        });
        if (stop) {
            qoDrawStop();
        } else {
            qoDrawWaitIdle();
        }
        EXPECT_THAT(m_notes, ElementsAre(1, 2, 3, 4, 5)) << stop;
        EXPECT_EQ(TakeScreenshot().At(5, 5), stop ? kGreen : kRed) << stop;
    }
}

TEST_F(FrameTest, AFrameDrawnWholeIsOnTheScreenWhenTheDrawThreadCountsAsIdle) {
    struct Unhook {
        ~Unhook() { QO::System::DrawContext::Get().SetBeforeSwap(nullptr, nullptr); }
    } unhook;
    // A slow swap.
    QO::System::DrawContext::Get().SetBeforeSwap([](void*) { qoSleep(100); }, nullptr);
    for (const auto& [colour, pixel] : {std::pair{qoColor{1, 0, 0, 1}, kRed}, std::pair{qoColor{0, 1, 0, 1}, kGreen}}) {
        qoDrawSetClearColor(colour.r, colour.g, colour.b, colour.a);
        qoDrawClear(qoClearAll);
        ASSERT_TRUE(FinishFrame());
        EXPECT_EQ(TakeScreenshot().At(5, 5), pixel);
    }
}

TEST_F(FrameTest, NothingOfTheNextFrameIsSentWhileTheHeldEndsSwapIsUnderWay) {
    struct Swap {
        /// Holds the first swap until the gate opens.
        static void Hold(void* swap) {
            auto& self = *static_cast<Swap*>(swap);
            if (!self.held.exchange(true)) {
                self.entered.release();
                Gate::Pass(&self.gate);
            } else if (!self.shown) {
                // Before the second swap the window shows what the first one put there.
                self.shown = TakeScreenshot().At(5, 5);
            }
        }
        /// Sends what the draw thread has of the next frame on to the raster threads.
        static void NoteSent(void* swap) {
            glFlush();
            static_cast<Swap*>(swap)->nextSent = true;
        }

        std::atomic<bool> held = false;
        std::atomic<bool> nextSent = false;
        std::optional<Pixel> shown;
        std::binary_semaphore entered{0};
        Gate gate;
    } swap;
    struct Unhook {
        ~Unhook() { QO::System::DrawContext::Get().SetBeforeSwap(nullptr, nullptr); }
    } unhook;
    QO::System::DrawContext::Get().SetBeforeSwap(Swap::Hold, &swap);
    qoDrawCallback(Note, Noting(1));
    qoDrawMarkEnd();
    qoDrawSetClearColor(1, 0, 0, 1);
    qoDrawClear(qoClearAll);
    qoDrawCallback(Note, Noting(2));
    ASSERT_EQ(qoDrawPresentNoWait(), 0);
    // Drawn whole, straight into the window's back buffer that the held end's swap has yet to copy out.
    qoDrawSetClearColor(0, 1, 0, 1);
    qoDrawClear(qoClearAll);
    qoDrawCallback(Swap::NoteSent, &swap);
    // Handed over once the first part is sent; the draw thread then finishes the held end and asks for its flip.
    ASSERT_EQ(qoDrawPresent(true), 0);
    const bool swapping = swap.entered.try_acquire_for(std::chrono::seconds(60));
    const bool sentDuringSwap =
        swapping && WaitUntil([&] { return swap.nextSent.load(); }, std::chrono::milliseconds(300));
    swap.gate.Open();
    ASSERT_TRUE(swapping);
    ASSERT_TRUE(FinishFrame());
    EXPECT_FALSE(sentDuringSwap);
    EXPECT_TRUE(swap.nextSent);
    EXPECT_THAT(m_notes, ElementsAre(1, 2));
    EXPECT_EQ(swap.shown, kRed);
    EXPECT_EQ(TakeScreenshot().At(5, 5), kGreen);
}

TEST_F(FrameTest, FramesAfterTheStopAreDropped) {
    qoDrawStop();
    for (int frame = 0; frame < 2; ++frame) {
        qoDrawCallback(Note, Noting(frame));
        EXPECT_FALSE(FinishFrame());
    }
    EXPECT_THAT(m_notes, IsEmpty());
}

TEST_F(FrameTest, AFramesJobsRunBeforeItsFirstCommand) {
    Gate gate;
    qoDrawCallback(Note, Noting(2));
    qoGeometryPostJob(CallJob{Gate::Pass, &gate});
    qoGeometryPostJob(CallJob{Note, Noting(1)});
    EXPECT_EQ(qoDrawPresent(true), 0);
    qoSleep(20);
    gate.Open();
    qoDrawWaitIdle();
    EXPECT_THAT(m_notes, ElementsAre(1, 2));
}

TEST_F(FrameTest, PostingWaitsWhenEveryJobRecordIsInFlight) {
    Gate gate;
    qoGeometryPostJob(CallJob{Gate::Pass, &gate});
    for (int job = 1; job < 512; ++job) {
        qoGeometryPostJob(CallJob{Note, Noting(job)});
    }
    EXPECT_EQ(qoGeometryRequestAlloc(), nullptr);
    std::jthread late([last = Noting(512)] { qoGeometryPostJob(CallJob{Note, last}); });
    gate.Open();
    late.join();

    constexpr std::uint64_t kBeyond32Bits = 1ull << 32;
    qoGeometryMarkFrame(kBeyond32Bits);
    qoGeometryWaitFrame(kBeyond32Bits - 1);
    EXPECT_EQ(m_notes.size(), 512u);
    EXPECT_TRUE(std::ranges::is_sorted(m_notes));
}

TEST_F(FrameTest, TheVertexRingGoesRoundItsFourParts) {
    ASSERT_TRUE(qoVertexRingReset(512000));
    qoDrawVertexAddress address;
    auto* first = static_cast<std::byte*>(qoDrawVertexAlloc(1, &address));
    EXPECT_EQ(address.address, first);
    EXPECT_EQ(qoDrawVertexRingGetFree(), 128000u - 128);

    std::size_t offset = 0;
    auto* inPlace = static_cast<std::byte*>(qoDrawVertexRingLock(&offset));
    qoDrawVertexRingUnlock(inPlace + 130);
    EXPECT_EQ(offset, 128u);
    EXPECT_EQ(qoDrawVertexAlloc(128000 - 384), first + 384);
    EXPECT_EQ(qoDrawVertexAlloc(1), nullptr);

    for (const std::size_t part : {1, 2, 3, 0}) {
        ASSERT_TRUE(FinishFrame());
        EXPECT_EQ(qoDrawVertexAlloc(1), first + part * 128000);
    }
}

TEST_F(FrameTest, TheCommandBufferHandsOutWholeUnitsOfOnePart) {
    qoDrawCommandBuffer buffer;
    ASSERT_TRUE(buffer.Create(0x200000 + 511));
    EXPECT_EQ(buffer.GetPartSize(), 0x80000u);
    auto* first = static_cast<std::byte*>(buffer.Allocate(1));
    EXPECT_EQ(buffer.Allocate(129), first + 128);
    buffer.Unlock(static_cast<std::byte*>(buffer.Lock()) + 1);
    EXPECT_EQ(buffer.Allocate(128), first + 512);
    for (const std::size_t part : {1, 2, 3, 0}) {
        buffer.Swap();
        EXPECT_EQ(buffer.Allocate(1), first + part * 0x80000);
    }
    EXPECT_FALSE(buffer.Create(std::size_t{1} << 31));
}

TEST_F(FrameTest, APaletteCopiesItsNodesWithTheirNormalMatrices) {
    std::vector<qoMatrix> nodes(6, qoMatrix::Identity());
    nodes[4] = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {7, 8, 9, 1}}};
    nodes[5].m[1][1] = 0;
    const qoMatrix scaled = nodes[4];
    QO::MatrixPalette built;
    built.Build(nodes.data(), 3, 5);
    nodes[4] = {};

    QO::MatrixPalette reused;
    reused.Reuse(built.matrices, 3, 5);
    EXPECT_EQ(reused.Matrix(4), scaled);
    EXPECT_NEAR(reused.NormalMatrix(4).m[1][1], 0.5f, 1e-6f);
    EXPECT_EQ(reused.NormalMatrix(4).Row(3), scaled.Row(3));
    EXPECT_EQ(reused.NormalMatrix(5), nodes[5]) << "a singular matrix stays as it is";
    EXPECT_EQ(qoMatrixCurrent(), qoMatrix::Identity());
}

// A prime bracket draws nothing, yet its frame is rasterised when nobody looks, so that the driver meets its draws; the
// draws after it have the scissor that was set before, and a bracket that is open already refuses one.
TEST_F(FrameTest, APrimeBracketIsRasterisedShowsNothingAndPutsTheScissorBack) {
    const Area whole = {0, 0, m_settings.width, m_settings.height};
    const Area left = {0, 0, m_settings.width / 2, m_settings.height};
    RasterSwitch::SetOnDemand(true);
    std::array<GLint, 4> box = {-1, -1, -1, -1};
    ASSERT_TRUE(qoDrawPrimeBegin());
    EXPECT_FALSE(qoDrawPrimeBegin());
    const qoSprite hidden = Patch(whole, {1, 0, 0, 1});
    qoDrawSprite(&hidden);
    qoDrawCallback([](void* out) { glGetIntegerv(GL_SCISSOR_BOX, static_cast<GLint*>(out)); }, box.data());
    qoDrawPrimeEnd();
    ASSERT_TRUE(FinishFrame());
    RasterSwitch::SetOnDemand(false);
    EXPECT_EQ(box[2], 0);
    EXPECT_EQ(box[3], 0);

    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    EXPECT_FALSE(qoDrawPrimeBegin());
    qoDrawEnd();
    ASSERT_TRUE(qoDrawPrimeBegin());
    qoDrawSprite(&hidden);
    qoDrawPrimeEnd();
    float width = 0.0f;
    float height = 0.0f;
    qoDrawGetScissor(nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, static_cast<float>(whole.width));
    EXPECT_EQ(height, static_cast<float>(whole.height));
    qoDrawBegin();
    const qoSprite shown = Patch(left, {0, 1, 0, 1});
    qoDrawSprite(&shown);
    qoDrawEnd();
    const Picture picture = FinishAndRead();
    EXPECT_EQ(picture.At(1, 1), kGreen);
    EXPECT_EQ(picture.At(whole.width - 2, whole.height - 2), kBlack);
}

}  // namespace
}  // namespace test
