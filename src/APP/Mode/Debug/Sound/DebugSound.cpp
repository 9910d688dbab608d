/*
 * Plays music tracks and the tones of several sound banks, with the names read from tables on
 * disk. init loads the name tables at once and requests the banks, wait holds the mode for two of
 * them, and term sees the other loads to their end before unloading. Each frame Step runs one
 * sub-mode, the selection, the music player or the tone player, then the exit chord, then the
 * volume keys. The chosen bank and number are shared by the sub-modes and by draw, which shows
 * them with the matching name.
 */
#include "APP/Mode/Debug/Sound/DebugSound.h"

#include <string>

#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Sound/Sound.h"
#include "APP/System/Thread/Sleep.h"
#include "sound/Api/Banks.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

constexpr const char* kBgmNamesPath = "sim:data/SOUND/qoSound2ToneStrBGM.bin";
constexpr int kNoFade = 0;
constexpr int kMusicStream = 0;
constexpr int kMusicFadeMs = 1000;
// Together these give each bank about two seconds in term: 2000 sleeps of 1000 microseconds.
constexpr int kBankWaitSteps = 2000;
constexpr std::uint32_t kBankWaitMicroseconds = 1000;

std::string ToneNamesPath(std::string_view bank) {
    return "sim:data/SOUND/qoSound2ToneStr" + std::string(bank) + ".bin";
}

std::string BankPath(std::string_view bank) {
    return "sim:data/SOUND/" + std::string(bank) + ".qob";
}

// `failure` is a format string and must take exactly one string, the path. After a failure the
// data is freed and the mode goes on without that table.
void LoadTable(const std::string& path, Sys::File::Handle& handle, const char* failure) {
    Sys::File::InitHandle(handle);
    Sys::File::LoadSync(path, handle);
    if (handle.result != Sys::File::Handle::kSucceeded) {
        Sys::Printf(Sys::kLogError, failure, path.c_str());
        Sys::File::FreeData(handle);
    }
}

/// Up and down both may apply; the result wraps within 0 and last.
int StepNumber(const PadWords& words, int number, int last) {
    // Pressing both leaves the number as it was. With a last of 4, up from 0 gives 4 and down from
    // 4 gives 0.
    if ((words.pressed & Pad::kPadUp) != 0) {
        --number;
    }
    if ((words.pressed & Pad::kPadDown) != 0) {
        ++number;
    }
    if (number < 0) {
        return last;
    }
    return number > last ? 0 : number;
}

}  // namespace

DebugSound::DebugSound() {
    // FreeTables passes every handle to FreeData, both in init and in the destructor, so the
    // handles must be set up before either can run.
    Sys::File::InitHandle(m_bgmNames);
    for (Sys::File::Handle& names : m_toneNames) {
        Sys::File::InitHandle(names);
    }
}

DebugSound::~DebugSound() {
    FreeTables();
}

void DebugSound::init() {
    m_niSubMode = kSelect;
    m_niCursor = kLineBgm;
    m_niNumber = 0;
    m_niBank = 0;
    // Tables left from an earlier init are freed before LoadTable sets up their handles again.
    FreeTables();
    LoadTable(kBgmNamesPath, m_bgmNames, "failed %s load\n");
    for (int bank = 0; bank < kBankCount; ++bank) {
        LoadTable(ToneNamesPath(kBanks[bank].name), m_toneNames[bank], "failed %s load\n");
    }
    if (Sys::Sound* sound = Sys::Sound::GetInstance()) {
        for (const ToneBank& bank : kBanks) {
            // The resident bank is neither loaded nor unloaded by this mode; term skips it in the
            // same way.
            if (bank.number != kResidentBank) {
                sound->loadBank(bank.number, BankPath(bank.name).c_str());
            }
        }
    }
    // The volumes start from the manager's present settings, so the first key press continues from
    // what is heard. Without a manager the members keep their earlier values.
    if (const SoundManager* manager = SoundManager::GetInstance()) {
        const Volumes& volumes = manager->GetVolumes();
        m_niVolumeMode = volumes.mode;
        m_niAttractVolume = volumes.attract;
        m_niGameVolume = volumes.game;
        m_niUserBgmVolume = volumes.userBGM;
        m_niUserSeVolume = volumes.userSE;
    }
}

bool DebugSound::wait() {
    const Sys::Sound* sound = Sys::Sound::GetInstance();
    if (sound == nullptr) {
        return true;
    }
    // A bank that could not be read (the sound service logs it) would keep the mode waiting for ever: it stays silent
    // instead.
    for (const int bank : {kBanks[0].number, kResidentBank}) {
        // Only a bank that is still loading holds the mode back. The other banks may still be on
        // their way when Step begins, which is why term has to wait for them.
        if (!sound->readyBank(bank) && sound->isBankLoading(bank)) {
            return false;
        }
    }
    return true;
}

void DebugSound::term() {
    if (Sys::Sound* sound = Sys::Sound::GetInstance()) {
        for (const ToneBank& bank : kBanks) {
            if (bank.number == kResidentBank) {
                continue;
            }
            // A bank that arrived after the mode ends would stay loaded: its load is seen to its end.
            for (int wait = 0; wait < kBankWaitSteps && sound->isBankLoading(bank.number); ++wait) {
                VXL::Sleep(kBankWaitMicroseconds);
                sound->update();
            }
            // A bank that failed, or is still loading when the wait runs out, is not ready and is
            // left alone.
            if (sound->readyBank(bank.number)) {
                sound->unloadBank(bank.number);
            }
        }
    }
    FreeTables();
}

void DebugSound::FreeTables() {
    Sys::File::FreeData(m_bgmNames);
    for (Sys::File::Handle& names : m_toneNames) {
        Sys::File::FreeData(names);
    }
}

int DebugSound::GetToneCount(int bank) const {
    // A negative count from the table reader becomes 0, so callers need to test only for an empty
    // bank.
    return std::max(qoSound2ToneStrGetCount(m_toneNames[bank].GetBytes()), 0);
}

ModeId DebugSound::Step(const PadWords& words) {
    switch (m_niSubMode) {
    case kBgmPlayer:
        StepBgm(words);
        break;
    case kTonePlayer:
        StepTones(words);
        break;
    default:
        StepSelect(words);
        break;
    }
    // The chord is tested after the sub-mode, so music started by a key in this same frame is
    // stopped as well. Leaving skips the volume keys.
    if (DeveloperInput::IsExitChord(words)) {
        if (SoundManager* manager = SoundManager::GetInstance()) {
            manager->stopBGM(kNoFade);
            manager->stopAllSeLoop();
        }
        return kModeDebugMenu;
    }
    StepVolumes(words);
    return kModeNone;
}

void DebugSound::StepSelect(const PadWords& words) {
    if ((words.pressed & Pad::kPadUp) != 0) {
        --m_niCursor;
    }
    if ((words.pressed & Pad::kPadDown) != 0) {
        ++m_niCursor;
    }
    // The cursor wraps between the two lines, music and tone bank.
    if (m_niCursor > kLineToneBank) {
        m_niCursor = kLineBgm;
    } else if (m_niCursor <= 0) {
        m_niCursor = kLineToneBank;
    }
    // On the tone bank line, the two user volume keys step through the banks, wrapping at both
    // ends.
    if (m_niCursor == kLineToneBank) {
        if ((words.pressed & kKeyUserBgmVolume) != 0) {
            --m_niBank;
        }
        if ((words.pressed & kKeyUserSeVolume) != 0) {
            ++m_niBank;
        }
        if (m_niBank < 0) {
            m_niBank = kBankCount - 1;
        } else if (m_niBank >= kBankCount) {
            m_niBank = 0;
        }
    }
    // The number goes back to 0 because the last one may lie beyond the end of the newly chosen
    // list. The player sub-mode first runs in the next frame, so this press does not start a
    // sound.
    if ((words.pressed & kKeyPlay) != 0) {
        m_niSubMode = m_niCursor == kLineBgm ? kBgmPlayer : kTonePlayer;
        m_niNumber = 0;
    }
}

void DebugSound::StepBgm(const PadWords& words) {
    // The number is stepped before the play key is read, so a direction and play pressed together
    // start the new track.
    m_niNumber = StepNumber(words, m_niNumber, kLastBgm);
    SoundManager* manager = SoundManager::GetInstance();
    Sys::Sound* sound = Sys::Sound::GetInstance();
    if ((words.pressed & kKeyPlay) != 0) {
        if (manager != nullptr) {
            manager->playBGM(m_niNumber, kNoFade);
        }
    } else if ((words.pressed & kKeyStop) != 0) {
        if (sound != nullptr) {
            // Stop fades the music out over a second, while going back to the selection cuts it at
            // once.
            sound->stopStream(kMusicStream, kMusicFadeMs);
        }
    } else if ((words.pressed & kKeyBack) != 0) {
        if (sound != nullptr) {
            sound->stopStream(kMusicStream, kNoFade);
        }
        m_niSubMode = kSelect;
    }
}

void DebugSound::StepTones(const PadWords& words) {
    const int count = GetToneCount(m_niBank);
    // A bank without names has no tone to choose.
    m_niNumber = count > 0 ? StepNumber(words, m_niNumber, count - 1) : 0;
    Sys::Sound* sound = Sys::Sound::GetInstance();
    if ((words.pressed & kKeyPlay) != 0) {
        if (sound != nullptr && count > 0) {
            // All tones use one loop request, so the running one is stopped before the next starts
            // and two tones do not overlap.
            sound->stopSeLoop(kLoopRequest);
            sound->playSeLoop(kBanks[m_niBank].number, m_niNumber, kLoopRequest);
        }
    } else if ((words.pressed & kKeyStop) != 0) {
        if (sound != nullptr) {
            sound->stopSeLoop(kLoopRequest);
        }
    } else if ((words.pressed & kKeyBack) != 0) {
        if (sound != nullptr) {
            sound->stopSeLoop(kLoopRequest);
        }
        m_niSubMode = kSelect;
    }
}

void DebugSound::StepVolumes(const PadWords& words) {
    SoundManager* manager = SoundManager::GetInstance();
    if (manager == nullptr) {
        return;
    }
    if ((words.pressed & kKeyVolumeMode) != 0) {
        m_niVolumeMode = m_niVolumeMode != 0 ? 0 : 1;
        manager->SetVolumeMode(m_niVolumeMode);
    }
    // A value beyond the top is refused, and the setting starts again from 0.
    const auto step = [&](std::uint32_t key, int& volume, bool (SoundManager::*set)(int)) {
        // A key only raises its volume; the way down is to pass the top and start from 0. The
        // member is set to 0 along with the manager, so the page shows the value in force.
        if ((words.pressed & key) != 0) {
            ++volume;
            if (!(manager->*set)(volume)) {
                volume = 0;
                (manager->*set)(volume);
            }
        }
    };
    step(kKeyAttractVolume, m_niAttractVolume, &SoundManager::SetVolumeAttract);
    step(kKeyGameVolume, m_niGameVolume, &SoundManager::SetVolumeGame);
    step(kKeyUserBgmVolume, m_niUserBgmVolume, &SoundManager::SetVolumeUserBGM);
    step(kKeyUserSeVolume, m_niUserSeVolume, &SoundManager::SetVolumeUserSE);
}

void DebugSound::draw() {
    static constexpr const char* kTitles[] = {"SOUND TEST", "SOUND TEST: MUSIC", "SOUND TEST: TONES"};
    // The sub-mode is the index here, so the titles must stand in the order of the sub-mode
    // values.
    ToolPage page(kTitles[m_niSubMode]);
    const ToneBank& bank = kBanks[m_niBank];
    if (m_niSubMode == kSelect) {
        page.AddRow("MUSIC", "", m_niCursor == kLineBgm);
        page.AddRow("TONE BANK", std::string(bank.name) + " (" + std::to_string(GetToneCount(m_niBank)) + " tones)",
                    m_niCursor == kLineToneBank);
    } else {
        const bool isMusic = m_niSubMode == kBgmPlayer;
        // Music names share one table, while each bank has its own; the number is looked up in the
        // table of the running sub-mode.
        const common::ByteSpan names = isMusic ? m_bgmNames.GetBytes() : m_toneNames[m_niBank].GetBytes();
        page.AddRow(isMusic ? "MUSIC" : std::string(bank.name), std::to_string(m_niNumber), true);
        page.AddRow("NAME", std::string(qoSound2ToneStrGetName(names, m_niNumber)), false);
    }
    page.AddRow("VOLUMES",
                "mode " + std::to_string(m_niVolumeMode) + "  game " + std::to_string(m_niGameVolume) + "  attract " +
                    std::to_string(m_niAttractVolume) + "  music " + std::to_string(m_niUserBgmVolume) + "  effects " +
                    std::to_string(m_niUserSeVolume),
                false);
    ToolPage::DrawText(page.GetText());
}

}  // namespace Mode
