// The root of the car data check: a menu of two entries, each of which starts the check, which the root then runs as
// the framework runs a mode, on the root's own pad words. The check's own answer ends it five frames later, and the
// menu comes back. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugRootCarDataCheck final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(70);
    /// The phases of a check's run.
    enum Phase : int { kEnding = 0, kWaiting = 6, kRunning = 7 };
    static constexpr int kEntryCount = 2;
    static constexpr int kEndingFrames = 5;

    /// Makes the check that an entry starts; the game's by default.
    using MakeCheck = std::function<std::unique_ptr<DeveloperMode>()>;
    DebugRootCarDataCheck();
    explicit DebugRootCarDataCheck(MakeCheck make);
    ~DebugRootCarDataCheck() override;

    void init() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetCursor() const { return m_niCursor; }
    int GetPhase() const { return m_niPhase; }
    const DeveloperMode* GetCheck() const { return m_pCheck.get(); }

private:
    MakeCheck m_make;
    std::unique_ptr<DeveloperMode> m_pCheck;
    int m_niPhase = kRunning;
    int m_niCursor = 0;
    int m_niEndingFrames = 0;
};

}  // namespace Mode
