// The smallest developer modes: a mode that switches to itself, the hook of a system test, a screen that loads the
// shader banks and leaves a few frames after the exit chord, and a timing of an empty performance section.
// Each leaves for the debug menu on the exit chord. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

/// Goes back into itself every 601st frame, so that the mode switch is soaked until the exit chord. Its page counts
/// the frames down to the switch.
class DebugTest final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(18);
    static constexpr int kFramesPerVisit = 600;

    DebugTest() : DeveloperMode("DebugTest") {}

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;
    std::string DescribePage() const;

private:
    int m_niFrames = 0;
};

/// The hook of a system test: the pressed chord key brackets a test in the log, and with the chord held leaves.
class DebugSystem final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(34);

    DebugSystem() : DeveloperMode("DebugSystem") {}

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

private:
};

/// Loads the shader banks, draws a grey screen, and leaves four frames after the exit chord, counting them in the log.
class DebugTovrin final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(21);
    static constexpr int kExitFrames = 4;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;
    int GetExitCount() const { return mExitCount; }

private:
    int mExitCount = 0;  ///< 0 while no exit is under way, then the frames since the chord.
};

/// Times an empty performance section once, at init. Its page shows the time measured and the frames since.
class DebugPerformance final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(38);
    static constexpr const char* kSectionName = "LoadFUNC";

    DebugPerformance() : DeveloperMode("DebugPerformance") {}

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;
    std::string DescribePage() const;

private:
    int m_niFrames = 0;
    std::optional<float> m_sectionTime;  ///< Microseconds; none without the performance counters.
};

}  // namespace Mode
