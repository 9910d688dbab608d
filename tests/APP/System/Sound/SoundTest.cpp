/*
 * Runs the sound service against an output that the tests advance by hand. The fixture writes a
 * bank of two tones, starts the service and shuts it down again around each test. Loads are
 * asynchronous: a request is accepted first, and its outcome shows in a later update, so the tests
 * keep stepping frames until the state they wait for appears. They follow a bank through loading,
 * playing and reloading, check the refusals and their log lines, and tie looping sounds to request
 * ids.
 */
#include "APP/System/Sound/Sound.h"

#include <gmock/gmock.h>

#include "tests/APP/Sound/Support/SteppedOutput.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr int kBank = 2;
// The tone numbers are the positions in the constructor's array: 0 is the 220 tone with its loop,
// 1 the 440 tone without one.
constexpr int kLoopingTone = 0;
constexpr int kShortTone = 1;  ///< Ends by itself after a tenth of a second.

class SoundService : public test::SystemFixture {
protected:
    SoundService() {
        tools::SoundTone shortTone = test::SineTone(440);
        // Without a loop start the tone runs out even when it is started with playSeLoop(), which
        // the last test waits for.
        shortTone.loopStart.reset();
        const tools::SoundTone tones[] = {test::SineTone(220), shortTone};
        test::WriteFile("bank.qob", WriteSoundBank(1, tones));

        const common::Bytes config = tools::WriteSoundConfig(test::PlainSoundConfig());
        const common::Bytes config3D = tools::WriteSound3DConfig({}, {});
        // The counts set the limits tested below: with 8 banks, number 8 is the first invalid one,
        // and with 32 request ids, id 32 is.
        EXPECT_TRUE(Sys::Sound::Initialize(
            {.bankCount = 8, .requestIdCount = 32, .streamCount = 1, .config = config, .config3D = config3D}));
    }
    // The output advances only through Step() or WhileRunning(), so a call that needs blocks mixed
    // while it runs has to go through the latter.
    ~SoundService() override { m_output.WhileRunning(Sys::Sound::Finalize); }

    static Sys::Sound& Service() { return *Sys::Sound::GetInstance(); }

    /// Frames of the game, three blocks each.
    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            Service().update();
            m_output.Mix(3);
        }
    }

    void LoadBank() {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Service().loadBank(kBank, "sim:bank.qob"));
        // The predicate itself steps the game, because a bank becomes ready only as frames pass.
        EXPECT_TRUE(test::WaitUntil([this] {
            Step();
            return Service().readyBank(kBank);
        }));
    }

    test::SteppedOutput m_output;
};

TEST_F(SoundService, BankMovesFromLoadingToReadyAndIsReloadedInPlace) {
    ASSERT_TRUE(Service().loadBank(kBank, "sim:bank.qob"));
    EXPECT_THAT(test::CaptureLog([] { EXPECT_FALSE(Service().playSe(kBank, kShortTone)); }), IsEmpty())
        << "a bank that is loading plays nothing, silently";
    EXPECT_THAT(test::CaptureLog([] { EXPECT_FALSE(Service().loadBank(kBank, "sim:bank.qob")); }),
                HasSubstr("Sys::Sound::loadBank() : Bank 2 is loading now"));
    EXPECT_FALSE(Service().unloadBank(kBank)) << "a bank that is loading cannot be unloaded";
    EXPECT_TRUE(test::WaitUntil([this] {
        Step();
        return Service().readyBank(kBank);
    }));
    EXPECT_TRUE(Service().playSe(kBank, kShortTone));

    // A ready bank may be loaded again without unloading it first, unlike one that is still
    // loading, which was refused above.
    m_output.WhileRunning([] { EXPECT_TRUE(Service().loadBank(kBank, "sim:bank.qob")); });
    EXPECT_FALSE(Service().readyBank(kBank)) << "unloaded, and loading again";
    EXPECT_TRUE(test::WaitUntil([this] {
        Step();
        return Service().readyBank(kBank);
    }));
}

TEST_F(SoundService, RefusesWhatIsNotThere) {
    // Each call must return false and log its line; the numbers in the text are the arguments of
    // the call.
    const struct {
        std::function<bool()> call;
        const char* line;
    } kCases[] = {
        {[] { return Service().loadBank(8, "sim:bank.qob"); }, "Sys::Sound::loadBank() : Invalid bank no 8"},
        {[] { return Service().loadBank(0, nullptr); }, "Sys::Sound::loadBank() : Filename is NULL"},
        {[] { return Service().unloadBank(3); }, "Sys::Sound::unloadBank() : Bank 3 is not reggisted"},
        {[] { return Service().readyBank(-1); }, "Sys::Sound::readyBank() : Invalid bank no -1"},
        {[] { return Service().registerBank(0, {}); }, "Sys::Sound::registerBank() : Invalid buffer address"},
        {[] { return Service().playSeLoop(kBank, kLoopingTone, 32); },
         "Sys::Sound::playSeLoop() : Invalid request id 32 bank:2 tone:0"},
        {[] { return Service().update3DSeLoop(5, 1, 0, {}, {}, 0); },
         "Sys::Sound::update3DSeLoop() : Invalid request id 5"},
    };
    LoadBank();
    for (const auto& each : kCases) {
        EXPECT_THAT(test::CaptureLog([&] { EXPECT_FALSE(each.call()); }), HasSubstr(each.line)) << each.line;
    }
    EXPECT_FALSE(Service().setDecibel(5, -6)) << "an id without a loop";
    EXPECT_EQ(Service().GetSeLoopVoice(32), Sys::Sound::kNoVoice);

    // The request for a missing file is accepted, as the file is only looked for later.
    ASSERT_TRUE(Service().loadBank(0, "sim:missing.qob"));
    // The file thread answers in its own time; the frame that sees its answer reports the failure.
    const std::string log = test::CaptureLog([this] {
        EXPECT_TRUE(test::WaitUntil([this] {
            Step();
            return !Service().isBankLoading(0);
        }));
    });
    EXPECT_THAT(log, HasSubstr("Sys::Sound::update() : bank file load failed 0"));
    EXPECT_THAT(log, HasSubstr("sim:missing.qob cannot be read")) << "a cabinet's log names the file to restore";
    EXPECT_FALSE(Service().readyBank(0));
}

TEST_F(SoundService, RequestIdKeepsOneLoopUntilItIsStopped) {
    LoadBank();
    ASSERT_TRUE(Service().playSeLoop(kBank, kLoopingTone, 7));
    const qoSound2Handle voice = Service().GetSeLoopVoice(7);
    EXPECT_NE(voice, Sys::Sound::kNoVoice);
    // A different tone is asked for on purpose: the call succeeds, yet the unchanged voice handle
    // shows that nothing new was started.
    EXPECT_TRUE(Service().playSeLoop(kBank, kShortTone, 7)) << "the running loop goes on";
    EXPECT_EQ(Service().GetSeLoopVoice(7), voice);
    EXPECT_TRUE(Service().setPitch(7, 100));
    m_output.WhileRunning([] { EXPECT_TRUE(Service().stopSeLoop(7)); });
    EXPECT_EQ(Service().GetSeLoopVoice(7), Sys::Sound::kNoVoice);
    EXPECT_FALSE(Service().stopSeLoop(7));

    ASSERT_TRUE(Service().playSeLoop(kBank, kShortTone, 7));
    EXPECT_TRUE(test::WaitUntil([this] {
        Step();
        return !qoSound2IsHandleActive(Service().GetSeLoopVoice(7));
    }));
    EXPECT_FALSE(Service().stopSeLoop(7)) << "its sound had ended by itself";
    EXPECT_EQ(Service().GetSeLoopVoice(7), Sys::Sound::kNoVoice) << "and the id is free again";
    EXPECT_TRUE(Service().playSeLoop(kBank, kLoopingTone, 7));
    // The handle differs from that of the first loop, though the id and the tone are the same.
    EXPECT_NE(Service().GetSeLoopVoice(7), voice);
}

}  // namespace
