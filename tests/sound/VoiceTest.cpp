/*
 * Keys on tones from small banks and measures what comes out of each speaker: pitch, level, fades,
 * group limits, ducking, reverb and 3D placement. Step moves the library's clock and the mixer
 * together, while Listen takes one step and then mixes sixteen blocks with no further update, so
 * fades stand still while they are measured. Times in the tests are therefore counted in updates
 * of 16 ms, and Listen adds one. The later tests cover damaged images, full tables and calls that
 * come at the wrong time.
 */
#include "platform/SoundDriver/qsAdrv.h"
#include "sound/Mixer/kvusCore.h"
#include "tests/sound/LibraryFixture.h"

using namespace QO::Sound2;
using test::SineTone;

namespace {

// The share of each front speaker when a sound is centred: the square root of one half, so that
// the two together keep the power of one.
constexpr float kHalfPower = 0.7071f;

// Further elements are the tone records that follow this one in the bank, so a chained tone must
// be registered with its followers right behind it.
tools::SoundTone With(ToneParameters parameters, int furtherElements = 0) {
    tools::SoundTone tone = SineTone(500);
    tone.parameters = parameters;
    tone.furtherElements = furtherElements;
    return tone;
}

// The tone is recorded at 24000 Hz, so hearing 500 Hz also proves the conversion to the output's
// rate.
TEST_F(SoundLibrary, PlaysATonePitchedPannedAndAtItsLevel) {
    Register({SineTone(500, 0.5f, 24000)});
    const qoSound2Handle handle = KeyOn(0);
    test::Heard heard = Listen();
    EXPECT_NEAR(heard.Hertz(kFrontLeft), 500, 1);
    EXPECT_NEAR(heard.Peak(kFrontLeft), 0.5f * kHalfPower, 0.005f);
    EXPECT_NEAR(heard.Peak(kFrontRight), 0.5f * kHalfPower, 0.005f);
    EXPECT_EQ(heard.Peak(kRearLeft) + heard.Peak(kCentre) + heard.Peak(kLowFrequency), 0);

    // Volume 0.5 is -25 dB on the level curve; the buses add -5 dB and a fifth.
    qoSound2SetVolPanPitch(handle, 0.5f, 110, 500);
    // The voice's 500 cents and the bus's 700 make 1200, an octave, so 500 Hz become 1000. The
    // levels add up to -30 dB, a factor of 0.03162. At 110 degrees the rear right speaker gets all
    // of it, so no half-power share applies.
    qoSound2BusSet(kMasterBus, -5, 0, 700);
    heard = Listen();
    EXPECT_EQ(heard.Loudest(), kRearRight);
    EXPECT_NEAR(heard.Hertz(kRearRight), 1000, 2);
    EXPECT_NEAR(heard.Peak(kRearRight), 0.5f * 0.03162f, 0.0003f);

    // Silence does not end a voice: it goes on unheard and its handle stays good.
    qoSound2SetMasterVolume(0);
    EXPECT_EQ(Listen().Peak(kRearRight), 0);
    EXPECT_TRUE(qoSound2IsHandleActive(handle));
}

TEST_F(SoundLibrary, ResamplesWithoutSeamsUpToThePitchLimit) {
    Register({SineTone(100)});
    const qoSound2Handle handle = KeyOn(0);
    // The limit is a factor of 4, or 2400 cents. At 9000 cents the tone therefore stays at 400 Hz.
    for (const auto& [cents, hertz] : {std::pair{-333, 82.5f}, {0, 100}, {777, 156.6f}, {2401, 400.2f}, {9000, 400}}) {
        qoSound2SetPitch(handle, cents);
        const test::Heard heard = Listen();
        const std::vector<float>& samples = heard.speakers[kFrontLeft];
        EXPECT_NEAR(heard.Hertz(kFrontLeft), hertz, 0.5f) << cents;
        for (size_t i = 2; i < samples.size(); ++i) {
            // Predicts each sample as a straight line through the two before it. A sine strays
            // from that by at most its peak times the square of its step: at 400 Hz this is 0.3536
            // * 0.0524^2 = 0.00097, just inside the tolerance. A jump between two blocks would go
            // beyond it.
            ASSERT_NEAR(samples[i], 2 * samples[i - 1] - samples[i - 2], 0.0012f) << cents << " cents, frame " << i;
        }
    }
}

// Two voices of 0.9 on the same speaker add up to 1.8, which has to stop at 1.0 and not wrap
// round.
TEST_F(SoundLibrary, SaturatesAtFullScale) {
    Register({{.samples = std::vector(1000, 0.9f), .loopStart = 0, .parameters = {.pan = -30}}});
    KeyOn(0);
    KeyOn(0);
    EXPECT_THAT(Listen().speakers[kFrontLeft], testing::Each(1.0f));
}

TEST_F(SoundLibrary, VagToneSoundsLikeItsSamplesAndFreesItsVoiceAtTheEnd) {
    tools::SoundTone tone = SineTone(500);
    tone.asVag = true;
    // Without a loop the tone ends after its 100 ms, which is what frees the voice.
    tone.loopStart.reset();
    Register({tone});
    uint32_t ms = 0;
    EXPECT_EQ(qoSound2GetToneLengthById(1, 0, &ms), kOk);
    EXPECT_EQ(ms, 100u);

    const qoSound2Handle handle = KeyOn(0);
    // Listening takes 3 + 16 blocks, 4864 frames at 48 kHz, just more than the tone's 4800. The
    // steps that follow give the library the updates in which it notices the end.
    const test::Heard heard = Listen();
    EXPECT_NEAR(heard.Hertz(kFrontLeft), 500, 2);
    EXPECT_NEAR(heard.Peak(kFrontLeft), 0.5f * kHalfPower, 0.005f);
    Step(2);
    EXPECT_TRUE(qoSound2IsHandleEnded(handle));
}

TEST_F(SoundLibrary, FadesInAndReleasesOverTheTonesTimes) {
    // Both times are ten updates of 16 ms, and panning to 30 puts the whole sound on the front
    // right speaker.
    Register({With({.pan = 30, .fadeInMs = 160, .releaseMs = 160})});
    const qoSound2Handle handle = KeyOn(0);
    EXPECT_EQ(Listen().Peak(kFrontRight), 0);
    Step(4);
    // This is the sixth update since the key-on. The first one left the fade at 0, so five tenths
    // are done: half of the peak of 0.5.
    EXPECT_NEAR(Listen().Peak(kFrontRight), 0.25f, 0.005f);
    Step(5);
    EXPECT_EQ(qoSound2KeyOff(handle), kOk);
    Step(7);
    // Eight updates after the key-off, two tenths of the release are left: 0.5 * 0.2 = 0.1. Three
    // more go past its end, and the handle is no longer known.
    EXPECT_NEAR(Listen().Peak(kFrontRight), 0.1f, 0.005f);
    EXPECT_TRUE(qoSound2IsHandleReleased(handle));
    Step(3);
    EXPECT_EQ(qoSound2KeyOff(handle), kBadHandle);
}

TEST_F(SoundLibrary, FullGroupGivesUpTheVoiceThatIsMissedLeast) {
    tools::SoundConfig config = test::PlainSoundConfig();
    // Group 0 holds two voices and may steal. Group 1 holds one and may not.
    config.groups = {{2}, {1, 1}};
    Configure(config);
    // The long release keeps a released voice in its group, so it can still be the one given up.
    Register({With({.priority = 60, .releaseMs = 1000}), With({.priority = 50}), With({.group = 1}),
              With({.probability = 0})});

    const qoSound2Handle oldest = KeyOn(0);
    const qoSound2Handle second = KeyOn(0);
    // KeyOn expects kOk here as well: a tone that finds no place is not an error, it just gets a
    // handle that is not active.
    EXPECT_FALSE(qoSound2IsHandleActive(KeyOn(1))) << "a lower priority steals nothing";
    // Equal priority is enough to steal, and the oldest voice goes first.
    const qoSound2Handle third = KeyOn(0);
    EXPECT_FALSE(qoSound2IsHandleActive(oldest));
    qoSound2KeyOff(third);
    KeyOn(0);
    EXPECT_TRUE(qoSound2IsHandleActive(second)) << "a releasing voice goes before an older one";

    EXPECT_TRUE(qoSound2IsHandleActive(KeyOn(2)));
    EXPECT_FALSE(qoSound2IsHandleActive(KeyOn(2))) << "this group forbids stealing";
    qoSound2KeyOffGroup(0);
    // A probability of 0 means that the tone never starts, whatever room there is.
    EXPECT_FALSE(qoSound2IsHandleActive(KeyOn(3)));
}

TEST_F(SoundLibrary, ChainedElementsWaitForTheirDelayOrForTheRelease) {
    // The first record takes the two after it as its further elements. The second waits for the
    // key-off, and the third starts 100 ms after the key-on.
    Register({With({.pan = -30, .elementMode = ElementMode::NextWaitsForRelease}, 2), With({.pan = 30}),
              With({.pan = 110, .startDelayMs = 100})});
    const qoSound2Handle handle = KeyOn(0);
    // With the update inside Listen this makes six, 96 ms, so the third element is not due yet.
    // The next Listen brings the seventh, 112 ms, and it is heard.
    Step(5);
    test::Heard heard = Listen();
    EXPECT_GT(heard.Peak(kFrontLeft), 0.4f);
    EXPECT_LT(heard.Peak(kFrontRight) + heard.Peak(kRearRight), 0.001f);
    EXPECT_GT(Listen().Peak(kRearRight), 0.4f);

    // The release ends the two elements that were sounding and lets the waiting one begin.
    qoSound2KeyOff(handle);
    heard = Listen();
    EXPECT_GT(heard.Peak(kFrontRight), 0.4f);
    EXPECT_LT(heard.Peak(kFrontLeft) + heard.Peak(kRearRight), 0.001f);
}

TEST_F(SoundLibrary, PauseAllHoldsPausableTonesAndPauseByHandleOutlastsIt) {
    // The second tone has no flags set, which makes it one that PauseAll leaves playing.
    Register({With({.pan = -30}), With({.pan = 30, .flags = 0})});
    const qoSound2Handle pausable = KeyOn(0);
    KeyOn(1);
    EXPECT_EQ(qoSound2PauseAll(), kOk);
    EXPECT_EQ(qoSound2PauseAll(), kFailed);
    // A pausable tone keyed on while everything is paused starts out paused, and the resume sets
    // it going.
    EXPECT_TRUE(qoSound2IsHandlePaused(KeyOn(0)));
    const test::Heard heard = Listen();
    EXPECT_LT(heard.Peak(kFrontLeft), 0.001f);
    EXPECT_GT(heard.Peak(kFrontRight), 0.4f);

    // This voice is now paused twice over, and the resume lifts just one of the two. The level of
    // 0.5 at the end comes from the other voice alone; both together would be louder.
    qoSound2PauseHandle(pausable);
    qoSound2ResumeAll();
    EXPECT_TRUE(qoSound2IsHandlePaused(pausable));
    EXPECT_NEAR(Listen().Peak(kFrontLeft), 0.5f, 0.01f);
}

TEST_F(SoundLibrary, HandleFadesArriveExactly) {
    Register({SineTone(500)});
    qoSound2Handle handle = 0;
    float volume = 0;
    ASSERT_EQ(qoSound2KeyOnFadeIn(0, 0, 1, 1000, &handle), kOk);
    // 62 updates are 992 ms, one short of the fade's 1000. The 63rd passes the end at 1008 ms, and
    // the volume must then be exactly 1 and not a little more.
    Step(62);
    EXPECT_FALSE(qoSound2IsFadeDone(handle));
    Step();
    qoSound2GetVolume(handle, &volume);
    EXPECT_EQ(volume, 1);

    qoSound2FadeOutAndOff(handle, 100);
    Step(10);
    EXPECT_TRUE(qoSound2IsHandleEnded(handle));
}

TEST_F(SoundLibrary, SendLeavesAReverbTailUnlessTheEffectBusIsMuted) {
    Register({With({.sendDecibel = 0})});
    // The muted round comes first, so it cannot pick up a tail left over from the other.
    for (const bool muted : {true, false}) {
        muted ? qoSound2FxBusMuteOn(0, 10) : qoSound2FxBusMuteOff(0, 10);
        Step();
        const qoSound2Handle handle = KeyOn(0);
        Step(5);
        qoSound2KeyOff(handle);
        // The dry tone is over by now, so what is still heard can come only from the effect.
        Step(2);
        EXPECT_EQ(Listen().Peak(kFrontLeft) > 0.01f, !muted);
    }
}

TEST_F(SoundLibrary, DuckerPullsItsTargetDownWhileItsSourceSounds) {
    tools::SoundConfig config = test::PlainSoundConfig();
    // Both entries have the same target, yet the offsets below follow the first alone: -12 dB
    // reached in 0.16 s, which is ten updates. After five it is at -6. The second entry adds
    // nothing, or the target would be lower.
    config.duckers = {{1, 2, -20, 0.16f, 0.32f, -12}, {1, 2, -20, 0, 1, -6}};
    Configure(config);
    Register({With({.pan = 30, .bus = 2}), With({.pan = -30, .bus = 3})});
    KeyOn(0);
    const qoSound2Handle voiceOver = KeyOn(1);
    Step(5);
    EXPECT_NEAR(qoSound2BusGetDuckOffset(2), -6, 0.01f);
    Step(10);
    // A factor of 0.2512 is -12 dB, the full depth of the first ducker.
    EXPECT_NEAR(Listen().Peak(kFrontRight), 0.5f * 0.2512f, 0.002f);

    // The voice goes on at volume 0, so the ducker must follow what is heard and not whether a
    // voice exists. The release of 0.32 s is twenty updates; eleven are stepped for each half to
    // allow for a delay at its start.
    qoSound2SetVolume(voiceOver, 0);
    Step(11);
    EXPECT_NEAR(qoSound2BusGetDuckOffset(2), -6, 0.01f);
    Step(11);
    EXPECT_EQ(qoSound2BusGetDuckOffset(2), 0);
}

TEST_F(SoundLibrary, ToneCirclingTheListenerMovesRoundTheSpeakers) {
    Register({SineTone(500)});
    const qoSound2Listener listener{.front = {0, 0, -1}};
    const qoSound2Vector still;
    qoSound2Handle handle = 0;
    ASSERT_EQ(qoSound2_3DKeySetOnHandle(0, 0, 0, 0, &listener, &still, &still, 0, &handle), kOk);

    // Each place is seven units away, at 30, 110, -110 and -30 degrees. Those are the speakers'
    // own angles, so a single speaker carries the whole level.
    const std::pair<qoSound2Vector, Speaker> kPlaces[] = {{{3.5f, 0, -6.06f}, kFrontRight},
                                                          {{6.58f, 0, 2.39f}, kRearRight},
                                                          {{-6.58f, 0, 2.39f}, kRearLeft},
                                                          {{-3.5f, 0, -6.06f}, kFrontLeft}};
    for (const auto& [position, speaker] : kPlaces) {
        ASSERT_EQ(qoSound2_3DSetUpdate(handle, 1, 0, &listener, &position, &still, 0), kOk);
        const test::Heard heard = Listen();
        EXPECT_EQ(heard.Loudest(), speaker);
        EXPECT_NEAR(heard.Peak(speaker), 0.5f * 0.883f, 0.005f) << "seven units away";
    }

    const qoSound2Vector ahead = {0, 0, -7};
    const qoSound2Vector approaching = {0, 0, 2.72f};
    qoSound2_3DSetPosition(handle, &listener, &ahead, &approaching, 0);
    // An approach at half the speed of sound gives a ratio of 1 + 2.72 / 5.44 = 1.5, and 500 Hz
    // become 750.
    EXPECT_NEAR(Listen().Hertz(kFrontLeft), 750, 2);

    // The same kind of listener makes Place itself answer kFailed. Through a handle the failure is
    // reported as kPlacementFailed.
    const qoSound2Listener broken{.front = {0, 1, 0}};
    EXPECT_EQ(qoSound2_3DSetPosition(handle, &broken, &ahead, &still, 0), kPlacementFailed);
}

TEST_F(SoundLibrary, FreedBankIsNoLongerRead) {
    // Repeated because the fault it looks for depends on what the mixing thread is doing at the
    // moment of the call. Every round finds slot 0 free again.
    for (int round = 0; round < 20; ++round) {
        Register({SineTone(500)});
        m_output.WhileRunning([this] {
            const qoSound2Handle handle = KeyOn(0);
            qoSound2Update(16);
            // The image is destroyed right after this call, while the output is still running.
            // BankFree must therefore have ended the bank's voices by the time it returns, or the
            // mixer would read freed memory.
            EXPECT_EQ(qoSound2BankFree(0), kOk);
            m_images.clear();
            EXPECT_TRUE(qoSound2IsHandleEnded(handle));
        });
    }
}

TEST_F(SoundLibrary, RefusesImagesThatPointOutsideThemselves) {
    const common::Bytes good = WriteSoundBank(7, std::vector{SineTone(500)});
    // Offset of the tone record. With one tone in the bank, a single offset word lies between the
    // header and the record.
    constexpr size_t kTone = sizeof(BankHeader) + sizeof(uint32_t);
    const struct {
        size_t offset;
        uint32_t value;
        qoSound2Result result;
    } kDamages[] = {
        {0, 0x010301, kBadBankVersion},
        {0, 0x010202, kBadBankKind},
        {offsetof(BankHeader, toneCount), 3000, kFailed},
        {offsetof(BankHeader, waveSize), 0xFFFFFFFF, kFailed},
        {sizeof(BankHeader), 0xFFFFFF00, kFailed},
        {kTone + offsetof(ToneRecord, waveOffset), 2, kFailed},
        {kTone + offsetof(ToneRecord, loopStart), 2, kFailed},
        {kTone + offsetof(ToneRecord, subHeaderSize), 100000, kFailed},
        {kTone + offsetof(ToneRecord, furtherElements), 1, kFailed},
    };
    for (const auto& damage : kDamages) {
        common::Bytes image = good;
        std::memcpy(&image[damage.offset], &damage.value, sizeof(damage.value));
        EXPECT_EQ(qoSound2BankRegister(image, nullptr), damage.result) << "at " << damage.offset;
    }
    // A refused image must not take up a slot.
    EXPECT_EQ(qoSound2GetBankCount(), 0);

    tools::SoundConfig config = test::PlainSoundConfig();
    const common::Bytes whole = WriteSoundConfig(config);
    EXPECT_EQ(qoSound2SetConfig(std::span(whole).first(whole.size() - 1)), kFailed);
    // The bus now has one of its own descendants as its parent. The configuration is accepted all
    // the same, so the walk up the parents has to end by itself.
    config.buses[0].parent = 3;
    Configure(config);
    EXPECT_EQ(qoSound2BusGetTotalVol(3), 0) << "a circle of buses ends";
    config.groups.resize(kGroupMax + 1);
    EXPECT_EQ(qoSound2SetConfig(WriteSoundConfig(config)), kBadGroup);
}

TEST_F(SoundLibrary, BankStackAndSlotsShareOneTable) {
    // The images are kept in a list, whose elements do not move when more are added, so a
    // registered bank stays where it is.
    common::Bytes& image = m_images.emplace_back(WriteSoundBank(7, std::vector{SineTone(500)}));
    int slot = -1;
    EXPECT_EQ(qoSound2BankPush(image, &slot), kOk);
    // Counts from 1 because the pushed bank already holds a slot. With the table full, registering
    // and pushing fail with different codes.
    for (int more = 1; more < kBankMax; ++more) {
        ASSERT_EQ(qoSound2BankRegister(image, &slot), kOk);
    }
    EXPECT_EQ(qoSound2BankRegister(image, &slot), kBankTableFull);
    EXPECT_EQ(qoSound2BankPush(image, &slot), kBankSlotInUse);
    EXPECT_EQ(qoSound2BankFreeLast(), kOk);
    // The registered banks are still there, but they were not pushed, so the stack is empty after
    // one free.
    EXPECT_EQ(qoSound2BankFreeLast(), kBankStackEmpty);
    // All the banks share the id 7. The pushed one in slot 0 is gone, so the search finds the
    // next, in slot 1.
    EXPECT_EQ(qoSound2GetBankSlotById(7), 1);

    qoSound2Handle handle = 0;
    EXPECT_EQ(qoSound2KeyOnHandleById(8, 0, &handle), kUnknownBankId);
    EXPECT_EQ(qoSound2KeyOnHandleById(7, 0, nullptr), kNullHandleOutput);
    EXPECT_EQ(qoSound2KeyOnHandleById(7, 0, &handle), kOk);
    EXPECT_EQ(handle, 2u);
}

// No fixture here, as these calls must answer while nothing has been started.
TEST(SoundLibraryLifecycle, EndsOnlyWhatHasBegun) {
    EXPECT_EQ(qoSound2Term(), kNotInitialized);
    EXPECT_EQ(qoSound2Update(16), kNotInitialized);
    EXPECT_EQ(qoSound2GetHwMixerMax(qsAdrvControls::kMaster), 0u) << "no device is open";
}

TEST_F(SoundLibrary, RefusesWhatComesOutOfTurnAndIgnoresNumbersBeyondItsTables) {
    EXPECT_EQ(qoSound2Init(WriteSoundConfig(test::PlainSoundConfig())), kAlreadyInitialized);
    EXPECT_EQ(qoSound2Update(0), kFailed);
    EXPECT_EQ(qoSound2LoadConfigFile("data/SOUND/config.bin"), kFailed);

    // The numbers just outside the table on both sides. The outputs start at 1, so a sum of 0 also
    // proves that the getter wrote both of them.
    for (const int control : {-1, qsAdrvControls::kCount}) {
        qoSound2SetHwMixer(control, 1, 1);
        uint32_t left = 1;
        uint32_t right = 1;
        qoSound2GetHwMixer(control, &left, &right);
        EXPECT_EQ(qoSound2GetHwMixerMax(control) + left + right, 0u) << control;
    }
    // The largest integer is included because adding to it or scaling it before the range check
    // would overflow. Feeding such a channel takes none of the bytes.
    for (const int channel : {-1, kvus::kChannelCount, INT32_MAX}) {
        kvusCoreChannelSetPitch(channel, 2);
        kvusCoreChannelSetMatrixCell(channel, 1, 0, 0);
        kvusCoreChannelStart(channel);
        EXPECT_FALSE(kvusCoreChannelIsActive(channel)) << channel;
        EXPECT_EQ(kvusCoreChannelFeed(channel, common::Bytes(4), kvus::FeedEnd::Final), 0u) << channel;
    }
    EXPECT_EQ(kvusCoreGetChannelsInUse(), 0);

    tools::SoundConfig config = test::PlainSoundConfig();
    // One mode more than the table holds.
    config.outputModes.resize(kOutputModeMax + 1);
    EXPECT_EQ(qoSound2SetConfig(WriteSoundConfig(config)), kBadOutputMode);
}

}  // namespace
