// The root of the card tools: a menu of five entries, known only by counting presses, each starting one sub-mode that
// the root drives as the framework drives a mode: the terminal's UI, the two layout samples, the user unlock and the
// take-over of a previous title's car. The sub-mode's exit chord brings the menu back; the menu's leaves for the
// debug menu. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugCorrowT final : public DeveloperMode {
public:
    static constexpr ModeId kId = kModeDebugCardTools;

    enum Entry : int {
        kEntryTerminal = 0,
        kEntrySample2D = 1,
        kEntrySample2 = 2,
        kEntryUserUnlock = 3,
        kEntryPreviousCard = 4,
        kEntryCount = 5,
    };

    /// Of the driver of the sub-mode.
    enum Step : int { kStepMenu = 0, kStepCreated = 1, kStepWaiting = 2, kStepRunning = 3, kStepEnding = 5 };

    /// Makes the sub-mode of an entry; tests give makers of their own.
    using Maker = std::unique_ptr<Base> (*)(int entry);
    static std::unique_ptr<Base> MakeEntry(int entry);

    explicit DebugCorrowT(Maker maker = &MakeEntry) : m_maker(maker) {}
    ~DebugCorrowT() override;

    void term() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    /// Shared by every visit of the root.
    static int GetCursor() { return s_nsCursor; }
    int GetStep() const { return m_niStep; }
    Base* GetSubMode() const { return m_pSubMode.get(); }

private:
    void EndSubMode();

    static inline std::int16_t s_nsCursor = kEntryTerminal;
    Maker m_maker;
    int m_niStep = kStepMenu;
    std::unique_ptr<Base> m_pSubMode;
};

}  // namespace Mode
