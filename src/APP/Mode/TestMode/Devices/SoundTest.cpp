/*
 * Runs the sound test screen, where the two volumes are set with a preview tone and a numbered
 * test plays silence, speaker tones or music. m_niStep drives it: at 0 Update lets the menu run,
 * and above 0 it advances the chosen test through RunStep until that sets the step back to 0 or
 * the service switch cancels it. The menu is not updated while a test runs, so the test number
 * stays put under the step. Without a sound manager the steps and timings still run, only
 * silently.
 */
#include "APP/Mode/TestMode/Devices/SoundTest.h"

#include <chrono>

#include "APP/Device/Input/GameInput.h"
#include "APP/Mode/TestMode/Devices/SubScreens.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Sound/Sound.h"
#include "sound/Api/Voices.h"

namespace Mode {
namespace {

using Colour = TestModeColour;

// The ids of the rows also serve as their keys in GetValue, SetValue, IsDecided and MoveCursorTo,
// so two rows with values must not share one.
constexpr int kTextTitle = 9;
constexpr int kTextVolumes = 148;
constexpr int kTextGameVolume = 149;
constexpr int kTextAttractVolume = 150;
constexpr int kTextTests = 151;
constexpr int kTextTestNumber = 152;
constexpr int kTextStartHint = 153;
constexpr int kTextPlaying = 154;
constexpr int kTextSilence = 155;
constexpr int kTextGameMusic = 166;
constexpr int kTextAttractMusic = 167;
constexpr int kTextMusicVolume = 168;
constexpr int kTextLevels[] = {169, 170, 171};  ///< Low, middle and high, for steps 1 and 2, 3, and 4.

constexpr int kToneBank = 2;
constexpr int kPreviewTone = 83;
constexpr int kSilenceSeconds = 3;
constexpr int kRiseSeconds[] = {5, 10, 15};  ///< Of the rising game music: middle, high, end.
constexpr int kMusicSeconds = 15;

// Passed to SetVolumeMode to choose which of the two volumes applies to what is played next.
enum VolumeMode { kAttractVolume = 0, kGameVolume = 1 };

constexpr int kVolumes[] = {
    TestModeStdMenu::TwoDigits(0),  TestModeStdMenu::TwoDigits(1),  TestModeStdMenu::TwoDigits(2),
    TestModeStdMenu::TwoDigits(3),  TestModeStdMenu::TwoDigits(4),  TestModeStdMenu::TwoDigits(5),
    TestModeStdMenu::TwoDigits(6),  TestModeStdMenu::TwoDigits(7),  TestModeStdMenu::TwoDigits(8),
    TestModeStdMenu::TwoDigits(9),  TestModeStdMenu::TwoDigits(10), TestModeStdMenu::TwoDigits(11),
    TestModeStdMenu::TwoDigits(12), TestModeStdMenu::TwoDigits(13), TestModeStdMenu::TwoDigits(14),
    TestModeStdMenu::TwoDigits(15),
};
constexpr int kTestNumbers[] = {
    TestModeStdMenu::TwoDigits(0), TestModeStdMenu::TwoDigits(1), TestModeStdMenu::TwoDigits(2),
    TestModeStdMenu::TwoDigits(3), TestModeStdMenu::TwoDigits(4),
};

/// What each test does.
struct SoundTestKind {
    // Silence and the music kinds leave tones and texts at zero; RunStep and Draw read them for
    // Speakers alone.
    enum Kind { Silence, Speakers, RisingGameMusic, GameMusic, AttractMusic };
    Kind kind;
    int tones[4] = {};  ///< Of the speakers, in turn; 0 ends them.
    // Shown while the tone of the same index is being tested.
    int texts[4] = {};
};

// The index is the test number on the screen, so the order here is what the operator chooses from.
constexpr SoundTestKind kDriveTests[] = {
    {SoundTestKind::Silence},
    {SoundTestKind::Speakers, {81, 82, 83, 84}, {156, 157, 158, 159}},
    {SoundTestKind::Speakers, {85, 86, 87}, {160, 161, 162}},
    {SoundTestKind::RisingGameMusic},
    {SoundTestKind::AttractMusic},
};
// There is no rising test here, so the numbers shift: 3 is the attract music on a terminal but the
// rising game music in the list above.
constexpr SoundTestKind kTerminalTests[] = {
    {SoundTestKind::Silence},
    {SoundTestKind::Speakers, {81, 82, 83}, {163, 164, 165}},
    {SoundTestKind::GameMusic},
    {SoundTestKind::AttractMusic},
};
/// By speaker: what its step logs when its tone starts, and when it has ended.
constexpr const char* kSpeakerLogs[][2] = {
    {"TestSound Left Bgm Play\n", "Finish TestSound Left Bgm Play\n"},
    {"TestSound Right Bgm Play\n", "Finish TestSound Right Bgm Play\n"},
    {"TestSound LR Bgm Play\n", "Finish TestSound LR Bgm Play\n"},
    {"TestSound Woofer Bgm Play\n", "Finish TestSound Woofer Bgm Play\n"},
};

std::span<const SoundTestKind> Tests() {
    // The two arrays differ in length and so in type; the explicit span gives both branches a
    // common one.
    return TestModeStdMenu::IsTerminal() ? std::span<const SoundTestKind>(kTerminalTests) : kDriveTests;
}

constexpr auto MakeRows(std::span<const int> tests) {
    return std::array<TestModeItem, 9>{
        TestModeItem::Caption(kTextVolumes),
        TestModeItem::Choice(kTextGameVolume, kVolumes, TestModeStdMenu::TwoDigits(10)),
        TestModeItem::Choice(kTextAttractVolume, kVolumes, TestModeStdMenu::TwoDigits(10)),
        TestModeItem::Blank(),
        TestModeItem::Caption(kTextTests),
        TestModeItem::Choice(kTextTestNumber, tests, TestModeStdMenu::TwoDigits(0)),
        TestModeItem::Caption(kTextStartHint),
        TestModeItem::Blank(),
        TestModeItem::Line(kTextExit),
    };
}
// The choice offers as many numbers as there are tests, 0 to 4 here and 0 to 3 for the terminal,
// so adding a test also needs an entry in kTestNumbers.
constexpr auto kDriveRows = MakeRows(std::span(kTestNumbers).first(std::size(kDriveTests)));
constexpr auto kTerminalRows = MakeRows(std::span(kTestNumbers).first(std::size(kTerminalTests)));

SoundManager* Sounds() {
    return SoundManager::GetInstance();
}

}  // namespace

TestModeSoundTest::TestModeSoundTest(const common::Clock& clock)
    : m_clock(clock), m_stepStart(clock.Now()), m_uiPreview(Sys::Sound::kNoVoice) {
    // Must follow the same condition as Tests(), or the numbers offered would not match the tests
    // run.
    SetItems(IsTerminal() ? kTerminalRows : kDriveRows);
    SetPage(kTextTitle);
    m_bNotice = true;
}

void TestModeSoundTest::OnEnter(Sys::Setting::SettingData& settings) {
    SetValue(kTextGameVolume, settings.mGameVol);
    SetValue(kTextAttractVolume, settings.mAttractVol);
    SetValue(kTextTestNumber, 0);
    // Read back from the rows, so that the remembered volume equals the one shown and the first
    // UpdateVolume sees a change only if the operator made one.
    m_niGameVolume = GetValue(kTextGameVolume);
    m_niAttractVolume = GetValue(kTextAttractVolume);
    m_niStep = 0;
    m_uiPreview = Sys::Sound::kNoVoice;
    MoveCursorTo(kTextExit);
}

void TestModeSoundTest::StoreSetting(Sys::Setting::SettingData& settings) {
    // Limited before the narrowing cast. The volumes reach the settings only here; UpdateVolume
    // changes just the sound manager and the rows.
    settings.mGameVol = static_cast<uint8_t>(std::min(GetValue(kTextGameVolume), kMaxVolume));
    settings.mAttractVol = static_cast<uint8_t>(std::min(GetValue(kTextAttractVolume), kMaxVolume));
}

int TestModeSoundTest::GetTest() const {
    return GetValue(kTextTestNumber);
}

double TestModeSoundTest::Elapsed() const {
    return std::chrono::duration<double>(m_clock.Now() - m_stepStart).count();
}

/// Without a sound manager the voices are not there to ask.
bool TestModeSoundTest::IsPreviewPlaying() const {
    return Sounds() != nullptr && qoSound2IsHandleActive(m_uiPreview);
}

void TestModeSoundTest::StopPreview() {
    if (IsPreviewPlaying()) {
        qoSound2KeyStop(m_uiPreview);
    }
}

// The handle of the started voice goes into m_uiPreview, which is how IsPreviewPlaying and
// StopPreview find it later. Volume previews and speaker tests share that one handle, so a playing
// tone has to be stopped or finished before the next.
void TestModeSoundTest::PlayTone(int tone) {
    Restart();
    if (SoundManager* sounds = Sounds()) {
        sounds->playSeHandle(kToneBank, tone, &m_uiPreview);
    }
}

// Applies a changed volume and plays a tone at it. The last value tells a real step from a wrap:
// from kMaxVolume to 0 is held at kMaxVolume, from 0 to kMaxVolume at 0, and both then count as no
// change.
void TestModeSoundTest::UpdateVolume(int item, int& last, bool game) {
    int value = GetValue(item);
    // The volume stops at its ends, where the list would wrap.
    if (last == kMaxVolume && value == 0) {
        value = kMaxVolume;
    } else if (last == 0 && value == kMaxVolume) {
        value = 0;
    }
    // Writes a held value back to the row, which would otherwise show the wrapped one.
    SetValue(item, value);
    if (value == last) {
        return;
    }
    last = value;
    Sys::Printf(Sys::kLogInfo, game ? "Change Game Vol %d\n" : "Change Attr Vol %d\n", value);
    if (SoundManager* sounds = Sounds()) {
        // The volume and its mode are set before the tone starts, so that the preview is heard at
        // the new level.
        game ? sounds->SetVolumeGame(value) : sounds->SetVolumeAttract(value);
        sounds->SetVolumeMode(game ? kGameVolume : kAttractVolume);
    }
    StopPreview();
    // At volume 0 the old tone is stopped and no new one is started.
    if (value > 0) {
        PlayTone(kPreviewTone);
    }
}

void TestModeSoundTest::UpdateIdle() {
    TestModeStdMenu::Update();
    if (IsDecided(kTextGameVolume)) {
        UpdateVolume(kTextGameVolume, m_niGameVolume, true);
    } else if (IsDecided(kTextAttractVolume)) {
        UpdateVolume(kTextAttractVolume, m_niAttractVolume, false);
    }
    if (IsPanelPressed(Sys::Device::GameInput::kPanelService)) {
        Sys::Printf(Sys::kLogInfo, "Enter Bgm Play %d\n", GetTest());
        // A volume preview may still be sounding; it would spoil the silence test and overlap the
        // first tone of the others.
        StopPreview();
        // The test's first step runs on the next Update, since this one ends here.
        m_niStep = 1;
        Restart();
    }
}

void TestModeSoundTest::Update() {
    if (m_niStep == 0) {
        return UpdateIdle();
    }
    if (IsPanelPressed(Sys::Device::GameInput::kPanelService)) {
        StopPreview();
        if (SoundManager* sounds = Sounds()) {
            sounds->stopBGM(0);
            // Undoes the music level that the rising test sets with SetVolumeUserBGM. The cancel
            // does not look at the kind of test, so it stops tone and music alike.
            sounds->ResetVolumeUser();
        }
        Sys::Printf(Sys::kLogInfo, "Cancel Bgm Play\n");
        m_niStep = 0;
        return;
    }
    RunStep();
}

// Each speaker takes two steps: an odd one starts its tone, the even one after it waits for the
// end. Steps 1 and 2 give speaker 0, steps 3 and 4 speaker 1; with three speakers lastStep is 6,
// and the end of the third tone sets the step to 0.
void TestModeSoundTest::RunSpeakers(const int (&tones)[4], int lastStep) {
    const int speaker = (m_niStep - 1) / 2;
    if (m_niStep % 2 == 1) {
        Sys::Printf(Sys::kLogInfo, "%s", kSpeakerLogs[speaker][0]);
        // Once per test is enough, as nothing changes the mode while the tones follow each other.
        if (m_niStep == 1 && Sounds() != nullptr) {
            Sounds()->SetVolumeMode(kGameVolume);
        }
        PlayTone(tones[speaker]);
        ++m_niStep;
    } else if (!IsPreviewPlaying()) {
        // A tone that found no voice has ended as well, so that the test cannot stall.
        Sys::Printf(Sys::kLogInfo, "%s", kSpeakerLogs[speaker][1]);
        m_niStep = m_niStep == lastStep ? 0 : m_niStep + 1;
    }
}

void TestModeSoundTest::RunStep() {
    // The limit keeps the index inside the list, whatever number the row holds.
    const SoundTestKind& test = Tests()[std::min<std::size_t>(GetTest(), Tests().size() - 1)];
    SoundManager* sounds = Sounds();
    switch (test.kind) {
    case SoundTestKind::Silence:
        if (Elapsed() >= kSilenceSeconds) {
            Sys::Printf(Sys::kLogInfo, "Finish Silent Bgm Play\n");
            m_niStep = 0;
        }
        break;
    case SoundTestKind::Speakers: {
        // The fourth tone is 0 where only three are listed, which makes the last step 6 instead of
        // 8.
        const int speakers = test.tones[3] != 0 ? 4 : 3;
        RunSpeakers(test.tones, 2 * speakers);
        break;
    }
    case SoundTestKind::RisingGameMusic:
    case SoundTestKind::GameMusic: {
        const bool rising = test.kind == SoundTestKind::RisingGameMusic;
        if (m_niStep == 1) {
            Sys::Printf(Sys::kLogInfo, rising ? "TestSound Game Bgm Play(min)\n" : "TestSound Game Bgm Play\n");
            // Advanced whether or not there is a sound manager, so the music starts once and the
            // time limit can end the test.
            m_niStep = 2;
            Restart();
            m_niMusic = SoundManager::GetRandomBGMID();
            if (sounds != nullptr) {
                sounds->SetVolumeMode(kGameVolume);
                if (rising) {
                    // Set before playBGM, so that the music begins at the lowest of its three
                    // levels.
                    sounds->SetVolumeUserBGM(1);
                }
                sounds->playBGM(m_niMusic, 0);
            }
        } else if (!rising && Elapsed() >= kMusicSeconds) {
            Sys::Printf(Sys::kLogInfo, "Finish TestSound Game Bgm Play\n");
            m_niStep = 0;
            if (sounds != nullptr) {
                sounds->stopBGM(0);
            }
        } else if (rising && Elapsed() >= kRiseSeconds[m_niStep - 2]) {
            static constexpr const char* kRiseLogs[] = {"TestSound Game Bgm Play(mid)\n",
                                                        "TestSound Game Bgm Play(max)\n"};
            if (m_niStep < 4) {
                Sys::Printf(Sys::kLogInfo, "%s", kRiseLogs[m_niStep - 2]);
                if (sounds != nullptr) {
                    // The current step is also the new level, so this has to come before the
                    // increment.
                    sounds->SetVolumeUserBGM(m_niStep);
                }
                ++m_niStep;
            } else {
                Sys::Printf(Sys::kLogInfo, "Finish TestSound Game Bgm Play\n");
                m_niStep = 0;
                if (sounds != nullptr) {
                    sounds->stopBGM(0);
                    // Needed only after the rising test, the one that changes the user level.
                    sounds->ResetVolumeUser();
                }
            }
        }
        break;
    }
    case SoundTestKind::AttractMusic:
        if (m_niStep == 1) {
            Sys::Printf(Sys::kLogInfo, "TestSound Attract Bgm Play\n");
            m_niStep = 2;
            Restart();
            m_niMusic = SoundManager::GetRandomMovieBGMID();
            if (sounds != nullptr) {
                sounds->SetVolumeMode(kAttractVolume);
                sounds->playBGM(m_niMusic, 0);
            }
        } else if (Elapsed() >= kMusicSeconds) {
            Sys::Printf(Sys::kLogInfo, "Finish TestSound Attract Bgm Play\n");
            m_niStep = 0;
            if (sounds != nullptr) {
                sounds->stopBGM(0);
            }
        }
        break;
    }
}

void TestModeSoundTest::Draw() {
    TestModeStdMenu::Draw();
    SetTextColour(Colour::White);
    Print(132, 180, "●");
    Print(132, 276, "●");
    if (m_niStep == 0) {
        return;
    }
    const int x = m_niListX + m_niValueColumn + 80;
    SetTextColour(Colour::Red);
    Print(x, 300, kTextPlaying);
    const SoundTestKind& test = Tests()[std::min<std::size_t>(GetTest(), Tests().size() - 1)];
    switch (test.kind) {
    case SoundTestKind::Silence:
        Print(x, 324, kTextSilence);
        break;
    case SoundTestKind::Speakers:
        // Both steps of a speaker give the same index, so its text stays up from the start of the
        // tone to its end.
        Print(x, 324, test.texts[(m_niStep - 1) / 2]);
        break;
    case SoundTestKind::RisingGameMusic: {
        // The line is put together from separate texts, each placed by the measured width of those
        // before it, so that it fits whatever their lengths.
        const int music = TextWidthOf(kTextGameMusic);
        const int volume = TextWidthOf(kTextMusicVolume);
        Print(x, 324, kTextGameMusic);
        Print(x + music, 324, kTextMusicVolume);
        Print(x + music + volume, 324, "：");
        // Step 1 is drawn before the music has started and would give -1; it shows the low level,
        // as step 2 does.
        Print(x + music + volume + TextWidth("：") + 20, 324, kTextLevels[std::max(0, m_niStep - 2)]);
        break;
    }
    case SoundTestKind::GameMusic:
        Print(x, 324, kTextGameMusic);
        break;
    case SoundTestKind::AttractMusic:
        Print(x, 324, kTextAttractMusic);
        break;
    }
}

}  // namespace Mode
