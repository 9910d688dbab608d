/*
 * Plays sounds from files through a stream whose own thread reads ahead while the test steps the
 * output. Two threads are at work, so the tests wait for a state or a fill level before they check
 * anything, and the callbacks write to atomics. Where a test needs exact samples it mixes block by
 * block; where it needs just the end, it lets the output run freely. The last two tests do without
 * the fixture: one looks at the stream table alone, the other records through the real driver
 * module.
 */
#include <atomic>

#include "sound/Mixer/kvusCore.h"
#include "tests/sound/LibraryFixture.h"

using namespace QO::Sound2;

namespace {

// One stream over a bank of two tones: entry 0 is a looping sine of 100 Hz, and entry 1 a sine of
// 200 Hz that ends after 100 ms. The different pitches let a test hear which entry is playing.
class SoundStream : public SoundLibrary {
protected:
    // The library has to be running before the streams start, and the buffer is set before it is
    // allocated.
    void SetUp() override {
        SoundLibrary::SetUp();
        ASSERT_EQ(qoSound2StreamInit(1), kOk);
        ASSERT_EQ(qoSound2StreamSetBuffer(0, 4001, 0, 0, 0, 4), kOk);
        ASSERT_EQ(qoSound2StreamAllocate(), kOk);

        tools::SoundTone once = test::SineTone(200);
        once.loopStart.reset();
        m_bank = WriteSoundBank(1, std::vector{test::SineTone(100), once});
        test::WriteFile("music.qob", m_bank);
    }

    // Static, so that lambdas without captures can call it.
    static bool Reaches(qoSound2StreamState state) {
        return test::WaitUntil([state] { return qoSound2StreamGetState(0) == state; });
    }

    /// Stepped blocks come faster than real ones, so each waits for the stream's thread.
    std::vector<float> MixFed(int blocks) {
        std::vector<float> samples;
        for (int block = 0; block < blocks; ++block) {
            // Waits for more than one whole block, so that the mix never catches up with the
            // reader and leaves a gap the test would take for a fault. The check is not fatal
            // because the function returns a value.
            EXPECT_TRUE(test::WaitUntil([] { return qoSound2StreamGetBufferedSamples(0) > kvus::kBlockFrames; }));
            const test::Heard heard = m_output.Mix(1);
            samples.insert(samples.end(), heard.speakers[kFrontLeft].begin(), heard.speakers[kFrontLeft].end());
        }
        return samples;
    }

    // Stepped output stands still between calls, and a stream cannot play to its end then. The
    // output runs by itself for as long as this waits.
    void RunToIdle() {
        m_output.WhileRunning([] { EXPECT_TRUE(Reaches(kqoSound2StreamIdle)); });
    }

    common::Bytes m_bank;
};

TEST_F(SoundStream, LoopsWithoutAGapAndFadesOutOverItsBlocks) {
    // Atomic, as the callback may run on a thread other than the one that reads the count.
    std::atomic<int> loops = 0;
    qoSound2StreamSetLoopCallback(
        0, [](int, void* count) { ++*static_cast<std::atomic<int>*>(count); }, &loops);
    ASSERT_EQ(qoSound2StreamStartEx(0, "music.qob", 0, 0), kOk);
    EXPECT_EQ(qoSound2StreamStartEx(0, "music.qob", 0, 0), kFailed);
    ASSERT_TRUE(Reaches(kqoSound2StreamPlaying));

    // The first two blocks are thrown away. The phase checked below starts one block into the
    // tone, not two, so the sound lags one block behind the mix.
    MixFed(2);
    const std::vector<float> samples = MixFed(100);
    for (size_t i = 0; i < samples.size(); ++i) {
        // A period is 480 frames, 100 Hz at 48 kHz, and the tone of 4800 frames holds ten whole
        // periods. A clean loop therefore continues the same sine, while one lost or doubled frame
        // would shift everything after it. The peak is 0.5 * 0.7071, a centred sound shared by two
        // speakers.
        ASSERT_NEAR(samples[i], 0.3536f * std::sin(2 * M_PI * (i + kvus::kBlockFrames) / 480), 0.0002f) << i;
    }
    EXPECT_EQ(loops, 5);

    // At 48 kHz with blocks of 256 frames, 1000 ms are 187.5 blocks. The stream still plays after
    // 186 and has left that state after 187. A second fade is refused while the first one runs.
    EXPECT_EQ(qoSound2StreamFadeOut(0, 1000), kOk);
    EXPECT_EQ(qoSound2StreamFadeOut(0, 1000), kFailed);
    MixFed(186);
    EXPECT_EQ(qoSound2StreamGetState(0), kqoSound2StreamPlaying);
    MixFed(1);
    EXPECT_NE(qoSound2StreamGetState(0), kqoSound2StreamPlaying);
    RunToIdle();
    EXPECT_EQ(qoSound2StreamStop(0), kStreamIdle);
}

TEST_F(SoundStream, CuedStreamWaitsPlaysAndReportsItsEnd) {
    std::atomic<bool> ended = false;
    qoSound2StreamSetEndCallback(
        0, [](int, void* flag) { *static_cast<std::atomic<bool>*>(flag) = true; }, &ended);
    EXPECT_EQ(qoSound2StreamGetEntryCount(0, "music.qob", 0), 2);
    // Cues entry 1 at sample 2400, which is 50 ms into the tone. The remaining 50 ms are what the
    // buffer fills up to, while the length still reports the whole 100 ms.
    ASSERT_EQ(qoSound2StreamCueExPos(0, "music.qob", 0, 1, 2400), kOk);
    ASSERT_TRUE(Reaches(kqoSound2StreamCued));
    ASSERT_TRUE(test::WaitUntil([] { return qoSound2StreamGetBufferedTime(0) == 50; }));
    EXPECT_EQ(qoSound2StreamGetLength(0), 100);
    // A cued stream holds its data but gives no sound, even when blocks are mixed.
    EXPECT_EQ(m_output.Mix(3).Peak(kFrontLeft), 0);

    qoSound2StreamSetPan(0, -110);
    qoSound2StreamPlay(kEveryStream);
    // Eight blocks are 2048 frames, fewer than the 2400 left, so the measured stretch contains no
    // silence from the end.
    const test::Heard heard = m_output.Mix(8);
    EXPECT_EQ(heard.Loudest(), kRearLeft);
    EXPECT_NEAR(heard.Hertz(kRearLeft), 200, 2);
    RunToIdle();
    EXPECT_TRUE(ended);
}

TEST_F(SoundStream, BadSourcesEndWithTheirCode) {
    // Offset of the first tone's channel count. The bank has two tones, so two offset words lie
    // between its header and the first tone record.
    constexpr size_t kChannels = sizeof(BankHeader) + 2 * sizeof(uint32_t) + sizeof(ToneRecord) + 2;
    // The shortened copies must be written before the channel count is overwritten below, or they
    // would fail for the wrong reason. The good music.qob is already on disk and keeps its
    // contents.
    test::WriteFile("cut-short.qob", std::span(m_bank).first(6000));
    test::WriteFile("tiny.qob", std::span(m_bank).first(500));
    test::WriteFile("text.txt", std::string(2000, 'x'));
    m_bank[kChannels] = 0;
    test::WriteFile("no-channels.qob", m_bank);

    const struct {
        const char* path;
        int entry;
        qoSound2Result error;
    } kCases[] = {
        {"missing.qob", 0, kStreamFileNotOpened}, {"music.qob", 2, kBadStreamEntry},
        {"tiny.qob", 0, kStreamReadFailed},       {"cut-short.qob", 0, kStreamReadFailed},
        {"text.txt", -1, kUnknownStreamKind},     {"no-channels.qob", 0, kUnusableStreamFormat},
    };
    for (const auto& each : kCases) {
        // Starting succeeds even for a missing file, because the source is examined later on the
        // stream's thread. The reason is therefore asked for once the stream is idle again.
        ASSERT_EQ(qoSound2StreamStartEx(0, each.path, 0, each.entry), kOk);
        RunToIdle();
        EXPECT_EQ(qoSound2StreamGetLastError(0), each.error) << each.path;
    }

    // Takes every mixer channel, so that a good file finds no voice to play on.
    while (kvusCoreChannelAlloc() != kvus::kNoChannel) {
    }
    qoSound2StreamStartEx(0, "music.qob", 0, 0);
    RunToIdle();
    EXPECT_EQ(qoSound2StreamGetLastError(0), kNoVoice);
}

TEST_F(SoundStream, SurvivesBeingStartedAndStoppedAtAnyMoment) {
    m_output.WhileRunning([] {
        for (int round = 0; round < 100; ++round) {
            ASSERT_EQ(qoSound2StreamStartExFadeIn(0, "music.qob", 0, 0, 50), kOk);
            // Odd rounds wait until the stream plays, and even ones stop it at whatever stage it
            // has reached. The next round starts it again at once, so a start right after a stop
            // must be accepted.
            ASSERT_TRUE(round % 2 == 0 || Reaches(kqoSound2StreamPlaying));
            qoSound2BusSetVolFade(kMasterBus, -round, 20);
            qoSound2Update(16);
            qoSound2StreamSetPitch(0, round);
            qoSound2StreamStop(0);
        }
    });
    RunToIdle();
    // A channel lost in any of the hundred rounds would still be counted here.
    EXPECT_EQ(kvusCoreGetChannelsInUse(), 0);
}

TEST_F(SoundStream, AnswersForStreamsThatAreNotThereOrNotPlaying) {
    EXPECT_EQ(qoSound2StreamInit(1), kAlreadyInitialized);
    EXPECT_EQ(qoSound2StreamGetLastError(99), kBadStream);
    EXPECT_EQ(qoSound2StreamGetLastError(99), kOk) << "told once";
    EXPECT_EQ(qoSound2StreamGetLastError(-1), kBadStream);
    // The fixture made a single stream, so number 1 does not exist. It counts as ready and not
    // busy, which keeps a caller that polls it from waiting for ever.
    EXPECT_FALSE(qoSound2StreamIsBusy(1));
    EXPECT_TRUE(qoSound2StreamIsReady(1));

    // Stopping every stream succeeds even when none is playing, while stopping a single idle one
    // says so.
    EXPECT_EQ(qoSound2StreamStop(kEveryStream), kOk);
    EXPECT_EQ(qoSound2StreamStop(0), kStreamIdle);
    EXPECT_EQ(qoSound2StreamFadeOut(0, 100), kStreamIdle);
    EXPECT_EQ(qoSound2StreamSetVolumeFade(0, 0.5f, 100), kFailed);
    const float gains[kSpeakerCount] = {};
    EXPECT_EQ(qoSound2StreamSetMatrixRow(0, gains, kSpeakerCount, kSpeakerCount), kFailed);
    EXPECT_EQ(qoSound2StreamSetMatrix(0, nullptr, kSpeakerCount), kFailed);
    EXPECT_EQ(qoSound2StreamGetLastError(0), kFailed);
    EXPECT_EQ(qoSound2StreamGetLastError(0), kOk);
}

// One stream more than the maximum is refused. Zero is accepted but leaves the table as good as
// never started: later calls, the term included, answer kNotInitialized.
TEST(SoundStreamTable, HoldsUpToEightStreams) {
    EXPECT_EQ(qoSound2StreamInit(kStreamMax + 1), kFailed);
    EXPECT_EQ(qoSound2StreamInit(0), kOk);
    EXPECT_EQ(qoSound2StreamGetCount(), 0);
    EXPECT_EQ(qoSound2StreamGetLastError(0), kNotInitialized);
    EXPECT_EQ(qoSound2StreamTerm(), kNotInitialized);
}

TEST(SoundDriver, KeepsTimeWithoutADeviceAndRecordsThroughItsControls) {
    const test::ScratchDirectory directory;
    std::filesystem::create_symlink(test::BuildPath("tree/qsAdrv.dll"), "qsAdrv.dll");
    // With no device the driver has to keep the pace itself, and what it would have played goes
    // into the recording.
    test::WriteFile("site.conf", "sound.device = none\nsound.recording = out.wav\n");
    common::Bytes bank = WriteSoundBank(
        1,
        std::vector{tools::SoundTone{.samples = std::vector(100, 0.5f), .loopStart = 0, .parameters = {.pan = -110}}});

    ASSERT_EQ(qoSound2Init(WriteSoundConfig(test::PlainSoundConfig())), kOk);
    constexpr int kSurround = 3;
    // Sets the left side of this control to half its maximum and the right side to nothing. The
    // tone is panned to the rear left, so the left half is the one that shows in the result.
    qoSound2SetHwMixer(kSurround, qoSound2GetHwMixerMax(kSurround) / 2, 0);
    qoSound2Handle handle = 0;
    qoSound2BankRegister(bank, nullptr);
    qoSound2KeyOnHandle(0, 0, &handle);
    const uint32_t start = kvusCoreGetBlockCount();
    // Blocks are counted from after the key-on, so the recording is sure to hold some that were
    // mixed with the tone.
    ASSERT_TRUE(test::WaitUntil([start] { return kvusCoreGetBlockCount() > start + 5; }));
    // The library ends before the file is read, so that the recording is closed. The check that
    // the data reaches exactly to the end of the file depends on this.
    qoSound2Term();

    const std::string file = test::ReadFile("out.wav");
    const std::optional<WaveInfo> wave = ReadRiffWave(common::AsBytes(file));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->dataOffset + wave->dataSize, file.size());
    using Frame = std::array<int16_t, kSpeakerCount>;
    const auto frames =
        common::ByteReader(common::AsBytes(file)).At(wave->dataOffset).ReadArray<Frame>(wave->dataSize / sizeof(Frame));
    // A sample of 0.5 at half the control's range is 0.25 of full scale, and 0.25 * 32768 = 8192.
    // It stands in the fifth place, the rear left speaker.
    EXPECT_THAT(frames, testing::Contains(Frame{0, 0, 0, 0, 8192, 0}));
}

}  // namespace
