// Plays any piece of music and, as a loop, any tone of the six tone banks, and steps the volume settings. It loads the
// names of the tones and five of the banks, and frees them when it ends. It shows what is chosen, its name and the
// volumes. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/File/File.h"

namespace Mode {

class DebugSound final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(33);

    enum SubMode : int { kSelect, kBgmPlayer, kTonePlayer };
    enum Line : int { kLineBgm = 1, kLineToneBank = 2 };

    enum Key : std::uint32_t {
        kKeyBack = 0x0001,
        kKeyPlay = 0x0002,
        kKeyStop = 0x0004,
        kKeyVolumeMode = 0x0008,
        kKeyGameVolume = 0x0010,
        kKeyUserSeVolume = 0x0020,  ///< Also the next bank.
        kKeyAttractVolume = 0x0040,
        kKeyUserBgmVolume = 0x0080,  ///< Also the bank before.
    };

    struct ToneBank {
        int number;             ///< The sound service's bank.
        std::string_view name;  ///< Of its file and of its table of names.
    };
    static constexpr int kBankCount = 6;
    static constexpr std::array<ToneBank, kBankCount> kBanks = {{
        {1, "MOVIE"},
        {2, "SYSTEM"},  // Always loaded: this mode neither loads nor unloads it.
        {3, "RACE"},
        {4, "MISSFIRE"},
        {5, "OTHERCAR"},
        {6, "RIVALCAR"},
    }};
    static constexpr int kResidentBank = 2;
    static constexpr int kLastBgm = 102;
    static constexpr int kLoopRequest = 0;

    DebugSound();
    ~DebugSound() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetSubMode() const { return m_niSubMode; }
    int GetCursor() const { return m_niCursor; }
    int GetNumber() const { return m_niNumber; }
    int GetBank() const { return m_niBank; }
    int GetToneCount(int bank) const;

private:
    void StepSelect(const PadWords& words);
    void StepBgm(const PadWords& words);
    void StepTones(const PadWords& words);
    void StepVolumes(const PadWords& words);
    void FreeTables();

    int m_niSubMode = kSelect;
    int m_niCursor = kLineBgm;
    int m_niNumber = 0;  ///< Of the piece of music, or of the tone.
    int m_niBank = 0;    ///< Into kBanks.
    Sys::File::Handle m_bgmNames;
    std::array<Sys::File::Handle, kBankCount> m_toneNames;

    // Copies of the sound manager's volume settings.
    int m_niVolumeMode = 0;
    int m_niAttractVolume = 0;
    int m_niGameVolume = 0;
    int m_niUserBgmVolume = 0;
    int m_niUserSeVolume = 0;
};

}  // namespace Mode
