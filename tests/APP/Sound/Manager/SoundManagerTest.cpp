/*
 * Drives the sound manager frame by frame and judges it mostly by what reaches the speakers: peak
 * level, pitch and loudest channel. Race tests call LoadRace first, which installs callbacks that
 * copy m_car and m_rival whenever the manager asks; a test then changes those fields and steps to
 * make the change heard. Music tests swap pieces for steady tones, so that the pitch tells which
 * one is playing. The last test needs no sound and feeds altered text straight to the table
 * parsers.
 */
#include <complex>

#include "APP/Sound/Engine/EngineTables.h"
#include "APP/Sound/Manager/RaceSoundSource.h"
#include "tests/APP/Sound/Manager/RunningSound.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

using namespace QO::Sound2;
using testing::HasSubstr;

namespace {

/// The frequency between these two at which most is heard.
int StrongestHertz(const std::vector<float>& samples, int from, int to) {
    std::pair<double, int> best;
    // Pairs compare by strength first and then by frequency, so a tie goes to the higher
    // frequency. Silent or empty input ties everywhere and returns the upper bound.
    for (int hertz = from; hertz <= to; ++hertz) {
        std::complex<double> sum;
        // Every eighth sample leaves 6000 a second, plenty for the 50 to 200 Hz searched here. The
        // index still counts original samples, so the division by 48000 holds: at 200 Hz each step
        // turns the phase by 8 * 200 / 48000, a thirtieth of a circle.
        for (size_t i = 0; i < samples.size(); i += 8) {
            sum += std::polar(1.0, 2 * M_PI * hertz * i / 48000) * double{samples[i]};
        }
        best = std::max(best, {std::abs(sum), hertz});
    }
    return best.second;
}

class Sounds : public test::SystemFixture {
protected:
    void LoadRace() {
        m_sound->SetRaceSource({
            .listener =
                [](rk::SSoundListener* listener) {
                    // The comma operator copies the state first and then yields true as the
                    // callback's result. This listener looks along -z with y up, so +x is to its
                    // right and +z behind it.
                    return *listener = {.vFront = {0, 0, -1}, .vTop = {0, 1, 0}}, true;
                },
            .player = [this](rk::SEngineSoundState* state) { return *state = m_car, true; },
            .rival = [this](int, rk::SSoundRival* rival) { return *rival = m_rival, true; },
        });
        ASSERT_TRUE(m_sound->loadRaceBank() && m_sound->loadEngineBank(0));
        // The load calls only begin the work, so frames must run until both banks report ready.
        m_sound.StepUntil([this] { return m_sound->isRaceBankReady() && m_sound->isEngineBankReady(0); });
    }

    /// An event lasts for one frame.
    void Pulse(int32_t& event) {
        event = 1;
        m_sound.Step(1);
        event = 0;
    }

    int EngineHertz(float revolutions) {
        m_car.fRevs = revolutions;
        // Two frames here and two more in Listen let the new revolutions take effect before the 80
        // blocks are measured. The value stays in m_car, so a later Listen hears the same engine
        // speed.
        m_sound.Step(2);
        return StrongestHertz(m_sound.Listen(80).speakers[kFrontLeft], 50, 200);
    }

    RunningSound m_sound;
    rk::SEngineSoundState m_car;
    rk::SSoundRival m_rival;
};

TEST_F(Sounds, VolumeSettingsBecomeBusLevels) {
    m_sound.Step(1);
    EXPECT_NEAR(qoSound2BusGetVol(1), -4.914f, 0.001f);
    EXPECT_NEAR(qoSound2BusGetVol(2), -0.484f, 0.001f);
    EXPECT_FALSE(m_sound->SetVolumeGame(16) || m_sound->SetVolumeUserSE(-1) || m_sound->SetVolumeEventBGM(NAN));

    m_sound->playSe(kSystemBank, kToneSouTestRearL);
    const test::Heard heard = m_sound.Listen();
    EXPECT_EQ(heard.Loudest(), kRearLeft);
    EXPECT_GT(heard.Peak(kRearLeft), 0.05f);

    m_sound->SetVolumeGame(0);
    EXPECT_EQ(m_sound.Listen().Peak(kRearLeft), 0);
    // The tone started above is still sounding. It comes back here without another playSe, though
    // the game volume is still 0.
    m_sound->SetVolumeMode(kVolumeAttract);
    EXPECT_GT(m_sound.Listen().Peak(kRearLeft), 0.05f);
    EXPECT_EQ(qoSound2BusGetVol(4), -99) << "this one follows the game volume in every mode";
}

TEST_F(Sounds, NextPieceStartsWhenTheOneBeforeHasFaded) {
    RunningSound::ReplaceMusic("SYS_06B", 200);
    RunningSound::ReplaceMusic("KQ8_03B", 400);
    // Waits first for a sign of a new stream, either its starting state or a play time under 50,
    // and then for it to play. Checking for the playing state alone could be satisfied by the old
    // piece.
    const auto stepUntilNextStarts = [this] {
        m_sound.StepUntil(
            [] { return qoSound2StreamGetState(0) == kqoSound2StreamStarting || qoSound2StreamGetPlayTime(0) < 50; });
        m_sound.StepUntil([] { return qoSound2StreamGetState(0) == kqoSound2StreamPlaying; });
    };
    const std::string log = test::CaptureLog([&] {
        EXPECT_TRUE(m_sound->playBGM(kBgmResult, 0));
        EXPECT_FALSE(m_sound->playBGM(kBgmResult, 0));
        EXPECT_NEAR(m_sound.HearMusic(), 200, 1);

        // The request for 9 replaces 8 while the first piece is still fading, so 8 is never
        // started. HearMusic mixes without calling update(), which keeps the measurement from
        // moving the manager on to the next piece.
        EXPECT_TRUE(m_sound->playBGM(8, 350) && m_sound->playBGM(9, 350));
        EXPECT_FALSE(m_sound->isBGMRequested(8));
        EXPECT_NEAR(m_sound.HearMusic(), 200, 1) << "it is still fading";
        stepUntilNextStarts();
        EXPECT_NEAR(m_sound.HearMusic(), 400, 1);

        m_sound->playBGM(kBgmNone, 350);
        m_sound->playBGM(kBgmResult, 0);
        stepUntilNextStarts();
        EXPECT_NEAR(m_sound.HearMusic(), 200, 1) << "asked for while the silence was still fading in";
    });
    EXPECT_EQ(log, "");
}

TEST_F(Sounds, PreviewReturnsToThePieceAfter180Frames) {
    RunningSound::ReplaceMusic("KQ8_01B", 200);
    RunningSound::ReplaceMusic("KQ7_02B", 400);
    m_sound->playBGM(7, 0);
    m_sound.HearMusic();
    m_sound.output.WhileRunning([this] { EXPECT_TRUE(m_sound->playPreviewBGM(30)); });
    // Makes 179 updates, so the preview must still be heard afterwards. HearMusic adds none, and
    // the single update() below is the 180th, which brings back piece 7 at 200 Hz.
    for (int frame = 1; frame < 180; ++frame) {
        m_sound->update();
    }
    EXPECT_NEAR(m_sound.HearMusic(), 400, 1);
    m_sound.output.WhileRunning([this] { m_sound->update(); });
    EXPECT_NEAR(m_sound.HearMusic(), 200, 1);
    EXPECT_FALSE(m_sound->stopPreviewBGM());
}

TEST_F(Sounds, EveryPieceHasItsFileTitleAndType) {
    for (int id = 0; id < kBgmNone; ++id) {
        const std::string log = test::CaptureLog([&] {
            m_sound.output.WhileRunning([&] { m_sound->playPreviewBGM(id); });
            // Loading ends either with a ready stream or with one that is no longer busy. Only the
            // second means failure, which the assertion below reports with the id and the captured
            // log.
            m_sound.StepUntil([] { return qoSound2StreamIsReady(0) || !qoSound2StreamIsBusy(0); });
        });
        ASSERT_TRUE(qoSound2StreamIsBusy(0)) << id << log;
    }
    EXPECT_EQ(m_sound->GetBGMInfo(90).title, "♪05.MOVIE_BGM_B01");
    EXPECT_EQ(m_sound->GetBGMInfo(86).type, kMovieBgm);
    EXPECT_EQ(m_sound->GetBGMInfo(105).title, "No BGM... 105");
    EXPECT_EQ(SoundManager::GetBGMID(kRaceBgm, 16), 23);
    EXPECT_EQ(SoundManager::GetBGMID(kSystemMovieBgm, 2), 0);
}

TEST_F(Sounds, EnginePitchRisesDipsAtAGearChangeAndRecovers) {
    LoadRace();
    ASSERT_TRUE(m_sound->startPlayerEngineCtrl(0, 0, 0, 2, 1, false));
    const int idle = EngineHertz(600);
    EXPECT_NEAR(idle, 64, 2);
    const float closed = m_sound.Listen().Peak(kFrontLeft);
    Pulse(m_car.bAccelPressed);
    m_sound.Step(20);
    EXPECT_GT(m_sound.Listen().Peak(kFrontLeft), 1.3f * closed);

    EXPECT_NEAR(EngineHertz(3000), 86, 2);
    EXPECT_NEAR(EngineHertz(7600), 156, 2);
    const float open = m_sound.Listen().Peak(kFrontLeft);
    Pulse(m_car.bUpshift);
    // With the frame in Pulse and the two in Listen, the level is taken six frames after the
    // upshift begins. The revolutions are still 7600, so the drop comes from the gear change and
    // not from engine speed.
    m_sound.Step(3);
    EXPECT_LT(m_sound.Listen().Peak(kFrontLeft), 0.85f * open);
    EXPECT_NEAR(EngineHertz(5300), 116, 3);
    m_sound.Step(60);
    EXPECT_NEAR(EngineHertz(7600), 156, 2);
    EXPECT_NEAR(m_sound.Listen().Peak(kFrontLeft), open, 0.2f * open);

    m_sound->stopPlayerEngineCtrl(0);
    m_sound.Step(10);
    EXPECT_EQ(m_sound.Listen().Peak(kFrontLeft), 0);
}

TEST_F(Sounds, TunedEngineBangsAndTheTunnelEchoesWithoutAnErrorLine) {
    constexpr uint32_t kMisfireBankId = 4;
    LoadRace();
    const std::string log = test::CaptureLog([this] {
        m_sound->setReverb(true);
        m_sound->startPlayerEngineCtrl(0, 66, 9, 2, 1, false);
        m_car.fRevs = 8000;
        bool hasBanged = false;
        for (int lift = 0; lift < 5; ++lift) {
            Pulse(m_car.bAccelPressed);
            m_sound.Step(10);
            Pulse(m_car.bAccelReleased);
            for (int frame = 0; frame < 40; ++frame) {
                m_sound.Step(1);
                // The result is kept across all 200 frames, since a bang may be short and need not
                // follow every lift of the pedal.
                hasBanged = hasBanged || qoSound2IsBankKeyOn(kMisfireBankId);
            }
        }
        EXPECT_TRUE(hasBanged);
        m_sound->stopPlayerEngineCtrl(0);
        m_sound.Step(10);
        // The engine has stopped, so what remains is the echo. The untuned engine test waits the
        // same ten frames without reverb and expects exact silence.
        EXPECT_GT(m_sound.Listen().Peak(kFrontLeft), 0.001f);
    });
    EXPECT_EQ(log, "");
}

TEST_F(Sounds, CrashWaitsForItsOwnSoundAndRumbleDoesNot) {
    const auto voices = [] {
        int count = 0;
        for (int voice = 0; voice < kVoiceMax; ++voice) {
            count += qoSound2GetVoiceHandle(voice) != 0;
        }
        return count;
    };
    LoadRace();
    m_sound->startPlayerEngineCtrl(0, 0, 0, 2, 0, false);
    m_sound.Step(1);
    for (const auto& [shot, expected] : {std::pair{m_car.kCrash, 1}, {m_car.kRumble, 2}}) {
        // Counted afresh for each sound, so a crash voice still playing is not taken for a rumble.
        const int before = voices();
        for (int edge = 0; edge < 2; ++edge) {
            Pulse(m_car.aOneShot[shot].bTrigger);
            // A frame with the trigger back at 0 makes the next pulse a new edge. The second crash
            // edge must add no voice while the first still sounds, whereas the second rumble edge
            // adds another.
            m_sound.Step(1);
        }
        EXPECT_EQ(voices() - before, expected);
    }
}

TEST_F(Sounds, RivalIsHeardWhereItDrives) {
    LoadRace();
    ASSERT_TRUE(m_sound->startRivalEngineCtrl(0, 66));
    EXPECT_FALSE(m_sound->startRivalEngineCtrl(3, 0) || m_sound->startRivalEngineCtrl(-1, 0) ||
                 m_sound->stopRivalEngineCtrl(3));
    // Seen from the listener set in LoadRace, -190 on x is left and 70 on z is behind. The later
    // position, 100 and -170, is right and ahead.
    m_rival = {.vPosition = {-190, 0, 70}, .fVolume = 1};
    EXPECT_EQ(m_sound.Listen().Loudest(), kRearLeft);
    m_rival.vPosition = {100, 0, -170};
    EXPECT_EQ(m_sound.Listen().Loudest(), kFrontRight);
    m_sound->stopRivalEngineCtrl(0);
    EXPECT_EQ(m_sound.Listen().Peak(kFrontRight), 0);
}

TEST_F(Sounds, DamagedFilesAreNamedAndTheRaceGoesOn) {
    const std::string bank = test::ReadFile("data/SOUND/RACE.qob");
    // The bank was read into memory first because Replace removes the file. Only its first 5000
    // bytes go back, yet LoadRace must still see the race bank become ready, or its wait fails.
    RunningSound::Replace("RACE.qob", common::AsBytes(bank).first(5000));
    std::filesystem::remove("data/SOUND/BGM/SYS_01B.qob");
    const std::string log = test::CaptureLog([this] {
        LoadRace();
        m_sound->playBGM(kBgmEntry, 0);
        // A piece whose file is gone must have its request dropped, not stay requested for good.
        m_sound.StepUntil([this] { return !m_sound->isBGMRequested(kBgmEntry); });
        m_sound->startPlayerEngineCtrl(0, 0, 0, 2, 1, false);
        m_sound.Step(2);
        EXPECT_GT(m_sound.Listen(30).Peak(kFrontLeft), 0.01f);
    });
    EXPECT_THAT(log, HasSubstr("qoSound2BankRegister() failed 80000000"));
    EXPECT_THAT(log, HasSubstr("BGM/SYS_01B.qob 8000000d"));
}

TEST(EngineTables, RefuseWhatIsCutShortOrPointsNowhere) {
    const std::string good = test::ReadFile(test::BuildPath("tree/data/SOUND/emtis.tbl"));
    const auto with = [&good](std::string_view from, std::string_view to) {
        // Changes the first match in a copy, leaving the good text intact for the next case. If
        // the text is not found, replace throws, so a changed table file cannot make a refusal
        // pass unnoticed.
        return std::string(good).replace(good.find(from), from.size(), to);
    };
    EXPECT_TRUE(Engine::ParseSoundTables(with("EMTIS 1 0", "EMTIS 1 0 and more")));
    EXPECT_FALSE(Engine::ParseSoundTables(with("EMTIS 1 0", "EMTIS 1 1")));
    EXPECT_FALSE(Engine::ParseSoundTables(with("0 0 0 1 2 3 4 5 6 7", "0 1 0 1 2 3 4 5 6 7")));
    EXPECT_FALSE(Engine::ParseSoundTables(with("1 1 1 1 1 1 1 0 0", "-1 1 1 1 1 1 1 0 0")));
    EXPECT_FALSE(Engine::ParseSoundTables(good.substr(0, good.size() - 6)));
    // A map is refused when its second line is 0 with nothing after it, and also when the row that
    // follows holds just two numbers.
    EXPECT_FALSE(Engine::ParseEngineMap("KQ8_ENGMAP\n0\n"));
    EXPECT_FALSE(Engine::ParseEngineMap("KQ8_ENGMAP\n1\n0 0\n"));
}

}  // namespace
