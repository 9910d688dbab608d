// The menu flows that the time-attack and story sub-modes drive: course selection and the other start screens, and the
// screens after a story race. They are built with the game's menu screens; the start-up code installs them here.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

class LayoutScript;
class ScriptCommonMenu;

namespace Mode {

class MenuNetUtil;

class TimeAttackFlow {
public:
    virtual ~TimeAttackFlow() = default;

    /// The network utility and the second script may be null (the warning mode has neither).
    virtual void Start(ScriptCommonMenu* commonMenu, MenuNetUtil* net, LayoutScript* script) = 0;
    virtual void Update() = 0;
    virtual bool IsLoading() = 0;
    virtual bool IsEnd() const = 0;
    virtual void Remove() = 0;
    virtual bool IsRemoving() const = 0;
};

/// What a screen step leaves: 1 decided, 2 back (the episode selection only), 3 out of time.
enum FlowStepResult : int { kFlowNone, kFlowDecided, kFlowBack, kFlowTimeUp };

class StoryStartFlow {
public:
    enum Screen : int { kStory, kEpisode, kTimeOfDay };

    virtual ~StoryStartFlow() = default;

    virtual void Start(ScriptCommonMenu* commonMenu) = 0;
    virtual void Term() = 0;
    virtual void Update() = 0;
    virtual bool IsLoading() = 0;
    virtual void WaitCommonMenu() = 0;
    virtual bool IsReady() const = 0;
    /// True once the screen has played in, main and out.
    virtual bool StepScreen(int screen) = 0;
    /// Loads "setting" into the script and waits for its end.
    virtual bool RunSettingScript(LayoutScript& script) = 0;
    virtual void Finish() = 0;
    virtual int GetStepResult() const = 0;
};

class StoryEndFlow {
public:
    enum Screen : int { kTuningPoints, kTuningEffect, kEpisodeFinish, kMusicReward, kMeterReward };

    virtual ~StoryEndFlow() = default;

    virtual void Start(ScriptCommonMenu* commonMenu) = 0;
    virtual void Term() = 0;
    virtual void Update() = 0;
    virtual bool IsLoading() = 0;
    virtual void WaitCommonMenu() = 0;
    virtual bool IsReady() const = 0;
    /// The episode finish plays its event with the second script, which may be null.
    virtual bool StepScreen(int screen, LayoutScript* script) = 0;
    virtual void ApplyRewards() = 0;
    virtual int GetStepResult() const = 0;
};

struct SubModeLinks {
    static SubModeLinks& Get();

    // The screens' flows, which the start-up code installs.
    std::function<std::unique_ptr<TimeAttackFlow>()> createTimeAttack;
    std::function<std::unique_ptr<StoryStartFlow>()> createStoryStart;
    std::function<std::unique_ptr<StoryEndFlow>()> createStoryEnd;
};

}  // namespace Mode
