// Tries the play state's title checks one value at a time, browses the title table, and draws default ghosts by
// level. It shows a cleared screen: the checks report in their own log lines. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugMerrowM final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(65);

    enum Page : int {
        kPageTop = 0,
        kPageTitleTests = 1,
        kPageBrowser = 2,
        kPageStory = 3,
        kPageTimeAttack = 4,
        kPageTarget = 5,
        kPageBattle = 6,
        kPageLast = 9,  ///< Pages 7 to 9 answer only the exit chord.
    };

    enum Key : std::uint32_t {
        kKeyDecide = 0x0002,
        kKeyReset = 0x0004,
        kKeyLower = 0x0008,        ///< In the browser, the way back.
        kKeyRandomGhost = 0x0080,  ///< On every page.
    };

    static constexpr int kStoryClearBits = 20;
    static constexpr int kGhostLevel = 10;

    void init() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetPage() const { return m_niPage; }
    int GetCursor() const { return m_niCursor; }
    int GetGroup() const { return m_niGroup; }
    int GetEntry() const { return m_niEntry; }
    bool IsAuto() const { return m_bAuto; }
    /// Story clear bits set so far, shared by every visit.
    static int GetStoryBitCount();

private:
    void StepTop(const PadWords& words);
    void StepTitleTests(const PadWords& words);
    void StepBrowser(const PadWords& words);
    void StepStory(const PadWords& words);
    void StepTimeAttack(const PadWords& words);
    void StepTarget(const PadWords& words);
    void StepBattle(const PadWords& words);
    void Reset();
    /// Moves the cursor by up and down within first..last, wrapping.
    void MoveCursor(const PadWords& words, int first, int last);

    int m_niPage = kPageTop;
    int m_niCursor = 1;
    int m_niGroup = 0;  ///< Of the title table, 0 to 18.
    int m_niEntry = 0;
    bool m_bAuto = false;
    int m_niShownRandom = 0;  ///< 0 to 9.
};

}  // namespace Mode
