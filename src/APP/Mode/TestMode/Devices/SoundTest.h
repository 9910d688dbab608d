// The sound test: the game and attract volumes, with a preview tone at each change, and tests that play each speaker
// in turn, a game or an attract music, or three seconds of silence. The service switch starts and cancels a test;
// while one runs the cursor stays where it is. Its steps are timed on the monotonic clock.
#pragma once

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "common/Clock.h"
#include "sound/Api/Types.h"

namespace Mode {

class TestModeSoundTest final : public TestModeStdMenu {
public:
    static constexpr int kMaxVolume = 15;

    explicit TestModeSoundTest(const common::Clock& clock = common::Clock::System());

    void Update() override;
    const char* GetName() const override { return "TestModeSoundTest"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    /// 0 while idle, else the step of the running test, 1 to 8.
    int GetStep() const { return m_niStep; }
    int GetTest() const;

private:
    void UpdateIdle();
    void UpdateVolume(int item, int& last, bool game);
    void RunStep();
    void RunSpeakers(const int (&tones)[4], int lastStep);
    bool IsPreviewPlaying() const;
    void StopPreview();
    void PlayTone(int tone);
    double Elapsed() const;
    void Restart() { m_stepStart = m_clock.Now(); }

    const common::Clock& m_clock;
    int m_niStep = 0;
    common::Clock::TimePoint m_stepStart;
    qoSound2Handle m_uiPreview;
    int m_niMusic = 0;
    int m_niGameVolume = 0;  ///< As last applied, to see a change.
    int m_niAttractVolume = 0;
};

}  // namespace Mode
