#include "APP/Mode/Debug/Sound/DebugMovie.h"
#include "APP/Mode/Debug/Sound/DebugSound.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "APP/System/Sound/Sound.h"
#include "tests/APP/Sound/Manager/RunningSound.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
using testing::HasSubstr;
using Pad = DeveloperInput;

constexpr PadWords kNothing{};
constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

class SoundModesTest : public test::SystemFixture {
protected:
    Sys::Sound& Service() const { return *Sys::Sound::GetInstance(); }

    void Enter(Base& mode) {
        mode.init();
        sound.StepUntil([&] { return mode.wait(); });
    }

    /// Unloading a bank waits for its voices, which the stepped output must let go.
    void Leave(Base& mode) {
        sound.output.WhileRunning([&] { mode.term(); });
    }

    RunningSound sound;
};

TEST_F(SoundModesTest, TheTonePlayerLoopsTheChosenBanksTonesAndTheModeLeavesTheResidentBankLoaded) {
    DebugSound mode;
    Enter(mode);
    sound.StepUntil([&] { return Service().readyBank(kRaceBank); });
    ASSERT_GT(mode.GetToneCount(2), 1) << "RACE's names";
    mode.Step(Pressed(Pad::kPadDown));
    ASSERT_EQ(mode.GetCursor(), DebugSound::kLineToneBank);
    mode.Step(Pressed(DebugSound::kKeyUserSeVolume));
    mode.Step(Pressed(DebugSound::kKeyUserSeVolume));
    ASSERT_EQ(mode.GetBank(), 2);
    mode.Step(Pressed(DebugSound::kKeyPlay));
    ASSERT_EQ(mode.GetSubMode(), DebugSound::kTonePlayer);
    mode.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(mode.GetNumber(), mode.GetToneCount(2) - 1) << "up from the first tone to the last";
    mode.Step(Pressed(DebugSound::kKeyPlay));
    EXPECT_NE(Service().GetSeLoopVoice(DebugSound::kLoopRequest), Sys::Sound::kNoVoice);
    EXPECT_EQ(mode.Step(kExitChord), kModeDebugMenu);
    sound.Step(2);
    EXPECT_EQ(Service().GetSeLoopVoice(DebugSound::kLoopRequest), Sys::Sound::kNoVoice) << "stopped on the chord";
    Leave(mode);
    EXPECT_FALSE(Service().readyBank(kRaceBank));
    EXPECT_TRUE(Service().readyBank(kSystemBank));
}

TEST_F(SoundModesTest, ABankWithoutItsFilesIsSilentAndItsToneNumberStaysAtZero) {
    std::filesystem::remove("data/SOUND/qoSound2ToneStrMOVIE.bin");
    std::filesystem::remove("data/SOUND/MOVIE.qob");
    DebugSound mode;
    const std::string log = test::CaptureEveryLevel([&] { Enter(mode); });
    EXPECT_THAT(log, HasSubstr("3 failed sim:data/SOUND/qoSound2ToneStrMOVIE.bin load"));
    mode.Step(Pressed(Pad::kPadDown));
    mode.Step(Pressed(DebugSound::kKeyPlay));
    ASSERT_EQ(mode.GetBank(), 0);
    mode.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(mode.GetNumber(), 0);
    mode.Step(Pressed(DebugSound::kKeyPlay));
    EXPECT_EQ(Service().GetSeLoopVoice(DebugSound::kLoopRequest), Sys::Sound::kNoVoice);
    mode.Step(Pressed(DebugSound::kKeyBack));
    EXPECT_EQ(mode.GetSubMode(), DebugSound::kSelect);
    Leave(mode);
}

TEST_F(SoundModesTest, VolumeKeysStepTheManagersSettingsAndStartAgainPastTheirTops) {
    DebugSound mode;
    Enter(mode);
    const int attract = sound->GetVolumes().attract;
    for (int step = attract; step < 15; ++step) {
        mode.Step(Pressed(DebugSound::kKeyAttractVolume));
    }
    EXPECT_EQ(sound->GetVolumes().attract, 15);
    mode.Step(Pressed(DebugSound::kKeyAttractVolume));
    EXPECT_EQ(sound->GetVolumes().attract, 0);
    const int user = sound->GetVolumes().userBGM;
    mode.Step(Pressed(DebugSound::kKeyUserBgmVolume));
    EXPECT_EQ(sound->GetVolumes().userBGM, user == 3 ? 0 : user + 1);
    mode.Step(Pressed(DebugSound::kKeyVolumeMode));
    EXPECT_EQ(sound->GetVolumes().mode, 0);
    mode.Step(Pressed(DebugSound::kKeyVolumeMode));
    EXPECT_EQ(sound->GetVolumes().mode, 1);
    Leave(mode);
}

TEST_F(SoundModesTest, TheEngineSoundRisesAt45AFrameAndSendsThePressAndTheRelease) {
    DebugEngineSound mode;
    Enter(mode);
    EXPECT_TRUE(Service().readyBank(DebugEngineSound::kEngineBank));
    qoInputPadState pad;
    pad.kind = QO::Input::kPad;
    pad.pressed = DebugEngineSound::kKeyCarScreen;
    mode.Step(pad);
    pad.pressed = DebugEngineSound::kKeyStart;
    mode.Step(pad);
    ASSERT_TRUE(DebugEngineSound::IsPlaying());
    pad.pressed = 0;
    pad.analog[QO::Input::kAxis3Negative] = INT16_MAX;
    int frames = 0;
    for (; DebugEngineSound::GetSpeed() < DebugEngineSound::kMaxSpeed && frames < 1000; ++frames) {
        mode.Step(pad);
    }
    EXPECT_EQ(frames, 156);
    mode.Step(pad);
    EXPECT_EQ(DebugEngineSound::GetSpeed(), DebugEngineSound::kMaxSpeed);
    pad.pressed = DebugEngineSound::kKeyStop;
    mode.Step(pad);
    EXPECT_FALSE(DebugEngineSound::IsPlaying());
    pad.held = Pad::kPadChordHold;
    pad.pressed = Pad::kPadChordPress;
    EXPECT_EQ(mode.Step(pad), kModeDebugMenu);
    Leave(mode);
    EXPECT_FALSE(Service().readyBank(DebugEngineSound::kEngineBank));
}

TEST_F(SoundModesTest, WithoutItsBanksTheEngineSoundIsReadyAndLeavesOnTheChord) {
    std::filesystem::remove("data/SOUND/ENGINE.qob");
    DebugEngineSound mode;
    Enter(mode);
    qoInputPadState chord;
    chord.held = Pad::kPadChordHold;
    chord.pressed = Pad::kPadChordPress;
    EXPECT_EQ(mode.Step(qoInputPadState{}), kModeNone);
    EXPECT_EQ(mode.Step(chord), kModeDebugMenu);
    Leave(mode);
}

TEST_F(SoundModesTest, AMovieThatCannotBeOpenedIsTriedEachFrameUntilTheChord) {
    DebugMovie mode;
    mode.init();
    mode.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(mode.GetMovie(), DebugMovie::kLastMovie);
    mode.Step(Pressed(Pad::kPadDown));
    EXPECT_EQ(mode.GetMovie(), 0);
    const std::string log = test::CaptureEveryLevel([&] {
        mode.Step(Pressed(DebugMovie::kKeyStart));
        mode.Step(kNothing);
        mode.Step(kNothing);
    });
    EXPECT_EQ(mode.GetState(), DebugMovie::kRestart);
    EXPECT_THAT(log, HasSubstr("DebugMovie: movie 0 cannot be opened"));
    EXPECT_EQ(mode.Step(kExitChord), kModeDebugMenu);
    Leave(mode);
}

}  // namespace
